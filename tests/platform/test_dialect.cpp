/*
 * Pins down how SQL using database..table or database.owner.table names is rewritten so that one
 * quoted name carries both database and table, and how stored procedure names become lookup keys.
 * Cases sit in a table that a parameterised test walks, comparing the translated text with the
 * expected text character by character. The functions named in the cases must be registered with
 * Dialect before translation, which the suite's set-up does. The procedure key test stands on its
 * own and compares keys with each other, not with a fixed spelling.
 */
#include "platform/server/Dialect.h"

#include <gtest/gtest.h>

namespace {
struct DialectCase
{
    const char* name;
    const char* in;
    const char* out;
};

// A table in a FROM or JOIN gets an alias equal to its bare name, so tbPatient2.DietID still
// resolves once the table is called "PATIENT_DATA..tbPatient2". UPDATE, INSERT and CREATE targets
// get the quotes but no alias, and an alias already written is kept.
const DialectCase kCases[] = {
    {"two dots", "Select * from PATIENT_DATA..tbHospitalInfo",
     "Select * from \"PATIENT_DATA..tbHospitalInfo\" AS \"tbHospitalInfo\""},
    {"bare table name qualifies its columns",
     "select tbPatient2.DietID from PATIENT_DATA..tbPatient2 where idnum = ?",
     "select tbPatient2.DietID from \"PATIENT_DATA..tbPatient2\" AS \"tbPatient2\" where idnum = ?"},
    {"join without aliases",
     "select * from BILLING..tbA LEFT JOIN BILLING..tbB ON tbA.x = tbB.x",
     "select * from \"BILLING..tbA\" AS \"tbA\" LEFT JOIN \"BILLING..tbB\" AS \"tbB\" ON tbA.x = tbB.x"},
    {"alias kept", "select h.x from HEMODIALYSIS..tbHemoMaster h, HEMODIALYSIS..tbX AS y",
     "select h.x from \"HEMODIALYSIS..tbHemoMaster\" h, \"HEMODIALYSIS..tbX\" AS y"},
    {"update and delete keep their names", "UPDATE STATION..tbA SET a = 1; DELETE FROM STATION..tbB WHERE b = 2",
     "UPDATE \"STATION..tbA\" SET a = 1; DELETE FROM \"STATION..tbB\" AS \"tbB\" WHERE b = 2"},
    {"dbo owner", "select x from Station.dbo.tbX where a = 1",
     "select x from \"STATION..tbX\" AS \"tbX\" where a = 1"},
    {"lower-case database", "select * from hemodialysis..tbHemoMaster",
     "select * from \"HEMODIALYSIS..tbHemoMaster\" AS \"tbHemoMaster\""},
    {"scalar function with owner", "select Station.dbo.fncAllowQtyEntry(?) AS AllowQty",
     "select STATION__fncAllowQtyEntry(?) AS AllowQty"},
    {"scalar function two dots", "select PATIENT_DATA..fn_GetOldHospNum(?) as OldHospNum",
     "select PATIENT_DATA__fn_GetOldHospNum(?) as OldHospNum"},
    {"literal left alone", "select 'HEMODIALYSIS..x' from BILLING..tbA",
     "select 'HEMODIALYSIS..x' from \"BILLING..tbA\" AS \"tbA\""},
    {"escaped quote in literal", "select 'it''s CARDIO..x' , CARDIO..y.col from CARDIO..y",
     "select 'it''s CARDIO..x' , \"CARDIO..y\".col from \"CARDIO..y\" AS \"y\""},
    {"isnull and len", "select ISNULL(a, '') , len(b) from REPORTS..t",
     "select IFNULL(a, '') , LENGTH(b) from \"REPORTS..t\" AS \"t\""},
    {"brackets", "select [Last Name] from [PATIENT_DATA]..[tbPatient]",
     "select \"Last Name\" from \"PATIENT_DATA..tbPatient\" AS \"tbPatient\""},
    {"column named like a database", "select p.Password from Password..tbUser p",
     "select p.Password from \"Password..tbUser\" p"},
    {"table followed by its column list", "INSERT INTO HEMODIALYSIS..tbNotes (Note) VALUES (?)",
     "INSERT INTO \"HEMODIALYSIS..tbNotes\" (Note) VALUES (?)"},
    {"create table", "CREATE TABLE BILLING..tbX(a TEXT)", "CREATE TABLE \"BILLING..tbX\"(a TEXT)"},
    {"comment left alone", "select 1 -- LABORATORY..x\n", "select 1 -- LABORATORY..x\n"},
    {"double quote inside brackets", "select [a\"b] from [PATIENT_DATA]..[tb\"X]",
     "select \"a\"\"b\" from \"PATIENT_DATA..tb\"\"X\" AS \"tb\"\"X\""},
    {"closing bracket written twice", "select [a]]b] , \"c\"\"d\" from REPORTS..t",
     "select \"a]b\" , \"c\"\"d\" from \"REPORTS..t\" AS \"t\""},
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its name.
void PrintTo(const DialectCase& c, std::ostream* os) { *os << c.name; }

class DialectTranslation : public ::testing::TestWithParam<DialectCase>
{
protected:
    // Runs once before the first case. The two scalar function cases depend on it: they expect
    // STATION__fncAllowQtyEntry, joined by two underscores and unquoted, where a table name would
    // be quoted.
    static void SetUpTestSuite()
    {
        Dialect::addFunction("STATION", "fncAllowQtyEntry");
        Dialect::addFunction("PATIENT_DATA", "fn_GetOldHospNum");
    }
};

TEST_P(DialectTranslation, TurnsServerNamesIntoStoredNames)
{
    EXPECT_EQ(Dialect::translate(QString::fromUtf8(GetParam().in)).toStdString(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, DialectTranslation, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores here and
                             // wants unique names, so two cases must not differ in punctuation
                             // alone. "two dots" becomes "two_dots".
                             std::string n = info.param.name;
                             for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(ProcedureKey, AcceptsBothNamingFormsCaseInsensitively)
{
    // The two spellings differ in letter case and in the dbo owner, yet must give one key.
    EXPECT_EQ(Dialect::procedureKey("hemodialysis..sp_Get_Hemodialysis_Request"),
              Dialect::procedureKey("HEMODIALYSIS.dbo.SP_GET_HEMODIALYSIS_REQUEST"));
    // A name without a database, or with an unknown one, has an empty key.
    EXPECT_TRUE(Dialect::procedureKey("sp_alone").isEmpty());
    EXPECT_TRUE(Dialect::procedureKey("NOSUCHDB..sp_x").isEmpty());
}
} // namespace
