/*
 * Turns a typed text into one record of a chosen kind of code, driven by a table that gives each
 * kind its two queries and the function that fills its record. SearchListing tries the text as a
 * full code, then as the beginning of codes and names, and offers a pick list when several match
 * and search mode is on. Success on any of these paths ends in the by-code query, so a record is
 * filled in one way. A search of a known kind needs both Initialize_Classes and setConnection
 * called before it, in either order.
 */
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
    // The number SearchListing is called with. It must be unique in the table, since kindOf stops
    // at the first match.
    int kind;
    QString caption;
    QString byCode;
    // Takes three patterns in this order: for the code, for the start of the name, and for a later
    // word of the name.
    QString candidates;
    // Copies the by-code row into the component's record. Codes and names are read by position, so
    // a change to the column order of byCode must be made here too.
    void (*take)(clsCodeLookup&, const Recordset&);
    // The statements also take a department after the other values: this one, or, with
    // bySection, the component's OtherSectionID.
    QString department = {};
    // Looked at only when department is empty.
    bool bySection = false;
};

const QString kAddressByCodeSql = QStringLiteral(R"sql(
SELECT ZipCode AS "Code", Town AS "Town", Province AS "Province" FROM BUILD_FILE..tbCoAddress WHERE ZipCode = ?)sql");
// The province is shown and orders towns of the same name, but it is not searched. The limit keeps
// an empty or very short text from loading the whole table.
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

// Doctors still in practice.
const QString kDoctorByCodeSql = QStringLiteral(R"sql(
SELECT DoctorID AS "Code", LastName AS "Last Name", FirstName AS "First Name" FROM BUILD_FILE..tbCoDoctor
WHERE DoctorID = ? AND Status = 'A')sql");
// The brackets are needed: AND binds tighter than OR, so without them a match on the last name
// would also bring in doctors whose Status is not 'A'. First names are shown but not searched.
const QString kDoctorCandidatesSql = QStringLiteral(R"sql(
SELECT DoctorID AS "Code", LastName AS "Last Name", FirstName AS "First Name" FROM BUILD_FILE..tbCoDoctor
WHERE Status = 'A' AND (DoctorID LIKE ? ESCAPE '\' OR LastName LIKE ? ESCAPE '\' OR LastName LIKE ? ESCAPE '\')
ORDER BY LastName, FirstName LIMIT 500)sql");

const QString kDietByCodeSql = QStringLiteral(R"sql(
SELECT DietID AS "Code", Diet AS "Diet", Remarks AS "Remarks" FROM BUILD_FILE..tbCoDiet WHERE DietID = ?)sql");
const QString kDietCandidatesSql = QStringLiteral(R"sql(
SELECT DietID AS "Code", Diet AS "Diet", Remarks AS "Remarks" FROM BUILD_FILE..tbCoDiet
WHERE DietID LIKE ? ESCAPE '\' OR Diet LIKE ? ESCAPE '\' OR Diet LIKE ? ESCAPE '\'
ORDER BY Diet LIMIT 500)sql");

const QString kDosageByCodeSql = QStringLiteral(R"sql(
SELECT DosageID AS "Code", Dosage AS "Dosage", Frequency AS "Frequency" FROM BUILD_FILE..tbCoDosage WHERE DosageID = ?)sql");
// Frequency helps to tell equal dosages apart in the list; it is not searched.
const QString kDosageCandidatesSql = QStringLiteral(R"sql(
SELECT DosageID AS "Code", Dosage AS "Dosage", Frequency AS "Frequency" FROM BUILD_FILE..tbCoDosage
WHERE DosageID LIKE ? ESCAPE '\' OR Dosage LIKE ? ESCAPE '\' OR Dosage LIKE ? ESCAPE '\'
ORDER BY Dosage LIMIT 500)sql");

// The exam kinds: the list offers code, name (and section); a pick reads the whole record by its
// code, rates included. Inactive exams are not offered.
const QString kLabExamByCodeSql = QStringLiteral(R"sql(
SELECT LabexamID AS "Code", LabExam AS "Examination", LabSectionID AS "Section", RateA, RateB, RateC, RateD, RateE
FROM BUILD_FILE..tbcoLabExam WHERE LabexamID = ? AND Status = 'A')sql");
// The rates are left out here, so a row of this list cannot fill the record; the chosen code is
// read again with the by-code query.
const QString kLabExamCandidatesSql = QStringLiteral(R"sql(
SELECT LabexamID AS "Code", LabExam AS "Examination", LabSectionID AS "Section" FROM BUILD_FILE..tbcoLabExam
WHERE Status = 'A' AND (LabexamID LIKE ? ESCAPE '\' OR LabExam LIKE ? ESCAPE '\' OR LabExam LIKE ? ESCAPE '\')
ORDER BY LabExam LIMIT 500)sql");

// X-ray and ultrasound exams share the departments' catalogue; the kind binds its department.
const QString kDeptExamByCodeSql = QStringLiteral(R"sql(
SELECT ExamID AS "Code", Description AS "Examination", RateA, RateB, RateC, RateD, RateE
FROM BUILD_FILE..tbCoExam WHERE ExamID = ? AND Status = 'A' AND RevenueID = ?)sql");
// The department's placeholder must stay after the three patterns, because withDepartment puts its
// value last. An X-ray search for "CH" binds "CH%", "CH%", "% CH%" and "XR".
const QString kDeptExamCandidatesSql = QStringLiteral(R"sql(
SELECT ExamID AS "Code", Description AS "Examination" FROM BUILD_FILE..tbCoExam
WHERE Status = 'A'
  AND (ExamID LIKE ? ESCAPE '\' OR Description LIKE ? ESCAPE '\' OR Description LIKE ? ESCAPE '\')
  AND RevenueID = ?
ORDER BY Description LIMIT 500)sql");

// A code that belongs to another section gives no row, even when it is typed in full.
const QString kOtherServiceByCodeSql = QStringLiteral(R"sql(
SELECT OtherRevenueID AS "Code", OtherRevenue AS "Service", RateA, RateB, RateC, RateD, RateE
FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = ? AND Status = 'A' AND OtherSectionID = ?)sql");
const QString kOtherServiceCandidatesSql = QStringLiteral(R"sql(
SELECT OtherRevenueID AS "Code", OtherRevenue AS "Service" FROM BUILD_FILE..tbCoOtherRevenue
WHERE Status = 'A'
  AND (OtherRevenueID LIKE ? ESCAPE '\' OR OtherRevenue LIKE ? ESCAPE '\' OR OtherRevenue LIKE ? ESCAPE '\')
  AND OtherSectionID = ?
ORDER BY OtherRevenue LIMIT 500)sql");

// Keeps a rate that is null in the catalogue apart from a rate of zero: the first gives no value,
// the second a price.
std::optional<Money> rateField(const Recordset& rs, const char* name)
{
    if (rs.isNull(QLatin1String(name)))
        return std::nullopt;
    return rs.money(QLatin1String(name));
}

// The rates are read by column name, so the by-code query of a kind that calls this must return
// RateA to RateE under these names.
void takeRates(clsRoomClassRates& rates, const Recordset& rs)
{
    rates.RateA = rateField(rs, "RateA");
    rates.RateB = rateField(rs, "RateB");
    rates.RateC = rateField(rs, "RateC");
    rates.RateD = rateField(rs, "RateD");
    rates.RateE = rateField(rs, "RateE");
}

// Must stand below the statements: the table copies their strings as it is built, and objects in
// one source file are built from top to bottom. The order of the entries themselves does not
// matter.
const CodeKind kKinds[] = {
    {clsCodeLookup::Address, QStringLiteral("Towns and Provinces"), kAddressByCodeSql, kAddressCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         c.AddressRecord = {rs.text(0), rs.text(1), rs.text(2)};
     }},
    {clsCodeLookup::Doctor, QStringLiteral("Doctors"), kDoctorByCodeSql, kDoctorCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         c.DoctorRecord = {rs.text(0), rs.text(1), rs.text(2)};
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
    {clsCodeLookup::LabExam, QStringLiteral("Laboratory Examinations"), kLabExamByCodeSql, kLabExamCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         // The record inherits the rates, so a brace list would begin with them and not with
         // ResultCode. It is emptied and then filled field by field.
         c.LabExamRecord = {};
         c.LabExamRecord.ResultCode = rs.text(0);
         c.LabExamRecord.LabExam = rs.text(1);
         c.LabExamRecord.LabSectionID = rs.text(2);
         takeRates(c.LabExamRecord, rs);
     }},
    {clsCodeLookup::XRayExam, QStringLiteral("X-Ray Examinations"), kDeptExamByCodeSql, kDeptExamCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         c.XRayExamRecord = {};
         c.XRayExamRecord.ResultCode = rs.text(0);
         c.XRayExamRecord.XrayExam = rs.text(1);
         takeRates(c.XRayExamRecord, rs);
     },
     QStringLiteral("XR")},
    {clsCodeLookup::UltrasoundExam, QStringLiteral("Ultrasound Examinations"), kDeptExamByCodeSql,
     kDeptExamCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         c.UltrasoundRecord = {};
         c.UltrasoundRecord.ResultCode = rs.text(0);
         c.UltrasoundRecord.UltraExam = rs.text(1);
         takeRates(c.UltrasoundRecord, rs);
     },
     QStringLiteral("US")},
    {clsCodeLookup::OtherService, QStringLiteral("Services"), kOtherServiceByCodeSql, kOtherServiceCandidatesSql,
     [](clsCodeLookup& c, const Recordset& rs) {
         // One row fills two records: the code alone here, and the code, name and rates in
         // OtherRevenue.
         c.OtherRevenueRecord = {rs.text(0)};
         c.OtherRevenue = {};
         c.OtherRevenue.ResultCode = rs.text(0);
         c.OtherRevenue.OtherRevenue = rs.text(1);
         takeRates(c.OtherRevenue, rs);
     },
     {},
     true},
};

// Null for a number the table lacks, such as 2. The pointer stays valid while the program runs, so
// the pick list's search function may keep it.
const CodeKind* kindOf(int kind)
{
    for (const CodeKind& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// The name may begin with the text, or one of its later words may ("CITY" finds "GAPAN CITY").
// The department a kind's statements take last, if any.
QVariantList withDepartment(const CodeKind& kind, QVariantList values, const QString& section)
{
    // A fixed department wins over the section, and a kind with neither gets its values back
    // unchanged. The number of values must equal the number of placeholders: for a by-code query
    // one for a diet, two for an X-ray exam.
    if (!kind.department.isEmpty())
        values << kind.department;
    else if (kind.bySection)
        values << section;
    return values;
}

Recordset candidates(Connection& c, const CodeKind& kind, const QString& text, const QString& section)
{
    // "CITY" gives "CITY%" for the code and the start of the name, and "% CITY%" for a later word,
    // whose leading space keeps "CAPACITY" out. Empty text gives "%", which matches any code, so
    // the list starts with the first 500 rows.
    const QString start = likeStart(text);
    return c.OpenRecordset(kind.candidates, withDepartment(kind, {start, start, QStringLiteral("% ") + start}, section));
}

} // namespace

clsCodeLookup::clsCodeLookup() = default;
clsCodeLookup::~clsCodeLookup() { ComponentSeam::record(QStringLiteral("release clsCodeLookup")); }

// The letter must match exactly: "a" or "A " gives none. None can therefore mean an unknown class
// as well as a class without a price.
std::optional<Money> clsRoomClassRates::forRoomClass(const QString& roomClass) const
{
    if (roomClass == QLatin1String("A"))
        return RateA;
    if (roomClass == QLatin1String("B"))
        return RateB;
    if (roomClass == QLatin1String("C"))
        return RateC;
    if (roomClass == QLatin1String("D"))
        return RateD;
    if (roomClass == QLatin1String("E"))
        return RateE;
    return std::nullopt;
}

void clsCodeLookup::Initialize_Classes()
{
    ComponentSeam::record(QStringLiteral("clsCodeLookup.Initialize_Classes"));
    m_initialized = true;
}

void clsCodeLookup::setConnection(Connection* connection)
{
    ComponentSeam::record(QStringLiteral("clsCodeLookup.Connection"));
    // The pointer is kept without ownership, so the connection must outlive the searches made
    // through it. Setting null makes the next search of a known kind throw.
    m_connection = connection;
}

bool clsCodeLookup::SearchListing(const QString& text, int kind)
{
    // Checked before the connection, so an unknown kind returns false even on a component that is
    // not connected.
    const CodeKind* k = kindOf(kind);
    if (!k)
        return false;
    if (!m_connection || !m_initialized)
        throw DbError(QStringLiteral("The code look-up is not connected."));
    Connection& c = *m_connection;
    const QString section = m_otherSection.trimmed();
    // Reads one code in full and fills the kind's record. When there is no such row the record
    // keeps what an earlier search left in it, so callers must go by the returned value and not by
    // the record.
    auto takeCode = [&](const QString& code) {
        Recordset rs = c.OpenRecordset(k->byCode, withDepartment(*k, {code}, section));
        if (rs.eof())
            return false;
        k->take(*this, rs);
        return true;
    };
    const QString typed = text.trimmed();
    // A full code comes before longer ones that begin with it: with codes "1", "10" and "11",
    // typing "1" takes "1" and no list is shown.
    if (!typed.isEmpty() && takeCode(typed))
        return true;
    Recordset found = candidates(c, *k, typed, section);
    const int count = found.RecordCount();
    // A single match is taken as a pick is: its whole record, by its code.
    if (count == 1)
        return takeCode(found.text(0));
    // Without search mode several matches count as not found, and the caller cannot tell this from
    // no match at all.
    if (count == 0 || !m_searchMode)
        return false;
    // The pick list runs the same query for itself on this connection, so these rows are no longer
    // needed.
    found.Close();
    frmPickList::Look look;
    look.searchCaption = QStringLiteral("&Search");
    // Each search in the list runs the candidates query anew with the text given to it. The
    // connection is held by reference, which is sound because the list is a local that ends before
    // this method does.
    frmPickList pick(
        k->caption, [&c, k, section](const QString& search) { return candidates(c, *k, search, section); }, true, look,
        m_owner);
    // Set before the list is loaded, so that the first load can start from what was typed.
    pick.txtSearch->setText(typed);
    pick.Load_List();
    // An accepted dialog without a key, as when no row was chosen, counts as no pick.
    if (ShowModal(&pick) != QDialog::Accepted || pick.PickedKey().isEmpty())
        return false;
    // Still false when the code can no longer be read, for example because its row was removed
    // while the list was open.
    return takeCode(pick.PickedKey());
}
