#include "platform/components/clsCodeLookup.h"

#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"
#include "platform/components/frmPickList.h"
#include "platform/server/Connection.h"
#include "base/DbError.h"
#include "base/MsgBox.h"

namespace {

// One kind of code: the list it is picked from and where a pick goes. The list's first field is
// the code; `byCode` reads one code, `candidates` the codes and names that begin with a text.
struct CodeKind
{
    int kind;
    QString caption;
    QString byCode;
    QString candidates;
    void (*take)(clsCodeLookup&, const Recordset&);
};

const QString kAddressByCodeSql = QStringLiteral(R"sql(
SELECT ZipCode AS "Code", Town AS "Town", Province AS "Province" FROM BUILD_FILE..tbCoAddress WHERE ZipCode = ?)sql");
const QString kAddressCandidatesSql = QStringLiteral(R"sql(
SELECT ZipCode AS "Code", Town AS "Town", Province AS "Province" FROM BUILD_FILE..tbCoAddress
WHERE ZipCode LIKE ? ESCAPE '\' OR Town LIKE ? ESCAPE '\' OR Town LIKE ? ESCAPE '\'
ORDER BY Town, Province LIMIT 500)sql");

const QString kCompanyByCodeSql = QStringLiteral(R"sql(
SELECT AccountNum AS "Account No.", Company AS "Company" FROM BUILD_FILE..tbCoCompany WHERE AccountNum = ?)sql");
const QString kCompanyCandidatesSql = QStringLiteral(R"sql(
SELECT AccountNum AS "Account No.", Company AS "Company" FROM BUILD_FILE..tbCoCompany
WHERE AccountNum LIKE ? ESCAPE '\' OR Company LIKE ? ESCAPE '\' OR Company LIKE ? ESCAPE '\'
ORDER BY Company LIMIT 500)sql");

const QString kNationalityByCodeSql = QStringLiteral(R"sql(
SELECT NationalityID AS "Code", Nationality AS "Nationality" FROM BUILD_FILE..tbCoNationality WHERE NationalityID = ?)sql");
const QString kNationalityCandidatesSql = QStringLiteral(R"sql(
SELECT NationalityID AS "Code", Nationality AS "Nationality" FROM BUILD_FILE..tbCoNationality
WHERE NationalityID LIKE ? ESCAPE '\' OR Nationality LIKE ? ESCAPE '\' OR Nationality LIKE ? ESCAPE '\'
ORDER BY Nationality LIMIT 500)sql");

const QString kCivilStatusByCodeSql = QStringLiteral(R"sql(
SELECT CivilStatusID AS "Code", CivilStatus AS "Civil Status" FROM BUILD_FILE..tbCoCivilStatus WHERE CivilStatusID = ?)sql");
const QString kCivilStatusCandidatesSql = QStringLiteral(R"sql(
SELECT CivilStatusID AS "Code", CivilStatus AS "Civil Status" FROM BUILD_FILE..tbCoCivilStatus
WHERE CivilStatusID LIKE ? ESCAPE '\' OR CivilStatus LIKE ? ESCAPE '\' OR CivilStatus LIKE ? ESCAPE '\'
ORDER BY CivilStatus LIMIT 500)sql");

const QString kDietByCodeSql = QStringLiteral(R"sql(
SELECT DietID AS "Code", Diet AS "Diet", Remarks AS "Remarks" FROM BUILD_FILE..tbCoDiet WHERE DietID = ?)sql");
const QString kDietCandidatesSql = QStringLiteral(R"sql(
SELECT DietID AS "Code", Diet AS "Diet", Remarks AS "Remarks" FROM BUILD_FILE..tbCoDiet
WHERE DietID LIKE ? ESCAPE '\' OR Diet LIKE ? ESCAPE '\' OR Diet LIKE ? ESCAPE '\'
ORDER BY Diet LIMIT 500)sql");

const QString kDosageByCodeSql = QStringLiteral(R"sql(
SELECT DosageID AS "Code", Dosage AS "Dosage", Frequency AS "Frequency" FROM BUILD_FILE..tbCoDosage WHERE DosageID = ?)sql");
const QString kDosageCandidatesSql = QStringLiteral(R"sql(
SELECT DosageID AS "Code", Dosage AS "Dosage", Frequency AS "Frequency" FROM BUILD_FILE..tbCoDosage
WHERE DosageID LIKE ? ESCAPE '\' OR Dosage LIKE ? ESCAPE '\' OR Dosage LIKE ? ESCAPE '\'
ORDER BY Dosage LIMIT 500)sql");

const CodeKind kKinds[] = {
    {clsCodeLookup::Address, QStringLiteral("Towns and Provinces"), kAddressByCodeSql, kAddressCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         c.AddressRecord = {rs.text(0), rs.text(1), rs.text(2)};
     }},
    {clsCodeLookup::Company, QStringLiteral("Companies"), kCompanyByCodeSql, kCompanyCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         c.CompanyRecord = {rs.text(0), rs.text(1)};
     }},
    {clsCodeLookup::Diet, QStringLiteral("Diets"), kDietByCodeSql, kDietCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         c.DietRecord = {rs.text(0), rs.text(1), rs.text(2)};
     }},
    {clsCodeLookup::Nationality, QStringLiteral("Nationalities"), kNationalityByCodeSql, kNationalityCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         c.NationalityRecord = {rs.text(0), rs.text(1)};
     }},
    {clsCodeLookup::CivilStatus, QStringLiteral("Civil Status"), kCivilStatusByCodeSql, kCivilStatusCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         c.CivilStatusRecord = {rs.text(0), rs.text(1)};
     }},
    {clsCodeLookup::Dosage, QStringLiteral("Dosages"), kDosageByCodeSql, kDosageCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         c.DosageRecord = {rs.text(0), rs.text(1), rs.text(2)};
     }},
};

const CodeKind* kindOf(int kind)
{
    for (const CodeKind& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// The name may begin with the text, or one of its later words may ("CITY" finds "GAPAN CITY").
Recordset candidates(Connection& c, const CodeKind& kind, const QString& text)
{
    const QString start = likeStart(text);
    return c.OpenRecordset(kind.candidates, {start, start, QStringLiteral("% ") + start});
}

} // namespace

clsCodeLookup::clsCodeLookup() = default;
clsCodeLookup::~clsCodeLookup() { ComponentSeam::record(QStringLiteral("release clsCodeLookup")); }

void clsCodeLookup::Initialize_Classes()
{
    ComponentSeam::record(QStringLiteral("clsCodeLookup.Initialize_Classes"));
    m_initialized = true;
}

void clsCodeLookup::setConnection(Connection* connection)
{
    ComponentSeam::record(QStringLiteral("clsCodeLookup.Connection"));
    m_connection = connection;
}

bool clsCodeLookup::SearchListing(const QString& text, int kind)
{
    const CodeKind* k = kindOf(kind);
    if (!k)
        return false;
    if (!m_connection || !m_initialized)
        throw DbError(QStringLiteral("The code look-up is not connected."));
    Connection& c = *m_connection;
    auto takeCode = [&](const QString& code) {
        Recordset rs = c.OpenRecordset(k->byCode, {code});
        if (rs.eof())
            return false;
        k->take(*this, rs);
        return true;
    };
    const QString typed = text.trimmed();
    if (!typed.isEmpty() && takeCode(typed))
        return true;
    Recordset found = candidates(c, *k, typed);
    const int count = found.RecordCount();
    if (count == 1) {
        k->take(*this, found);
        return true;
    }
    if (count == 0 || !m_searchMode)
        return false;
    found.Close();
    frmPickList::Look look;
    look.searchCaption = QStringLiteral("&Search");
    frmPickList pick(
        k->caption, [&c, k](const QString& search) { return candidates(c, *k, search); }, true, look, m_owner);
    pick.txtSearch->setText(typed);
    pick.Load_List();
    if (ShowModal(&pick) != QDialog::Accepted || pick.PickedKey().isEmpty())
        return false;
    return takeCode(pick.PickedKey());
}
