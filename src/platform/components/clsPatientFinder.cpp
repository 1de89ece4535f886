/*
 * Finds patients, admissions and out-patient visits, fills record objects from the database and
 * stores patient master records. InitConnection must first accept a connection, which is borrowed,
 * and each record asks its owner for it and for the open moment. While a SameMoment lives, a load
 * repeats what was read earlier under the same key, misses included, instead of querying again.
 * Refresh goes round those readings and Update drops the ones it makes stale. The Validate methods
 * decide between a direct load and a pick list, and leave the result in PatientMaster or
 * Admission.
 */
#include "platform/components/clsPatientFinder.h"

#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"
#include "platform/components/frmPickList.h"
#include "platform/server/Connection.h"
#include "base/DbError.h"
#include "platform/server/ServerFunctions.h"
#include "base/DateText.h"
#include "base/Money.h"
#include "base/MsgBox.h"

namespace {

// The lookups are left joins, so a patient whose code matches no lookup row is still found, with
// the code filled in and the name NULL.
const QString kPatientSql = QStringLiteral(R"sql(
SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, AGEON(m.BirthDate, GETDATE(), m.Age) AS Age,
       m.BloodType,
       m.NationalityID, n.Nationality, m.CivilStatusID, cs.CivilStatus,
       m.HouseStreet, m.Barangay, m.ZipCode, a.Town, a.Province,
       m.AccountNum, c.Company, m.Allergy1, m.Allergy2, m.Allergy3, m.Allergy4, m.Allergy5, m.BarangayCaptain
FROM PATIENT_DATA..tbMaster m
LEFT JOIN BUILD_FILE..tbCoNationality n ON n.NationalityID = m.NationalityID
LEFT JOIN BUILD_FILE..tbCoCivilStatus cs ON cs.CivilStatusID = m.CivilStatusID
LEFT JOIN BUILD_FILE..tbCoAddress a ON a.ZipCode = m.ZipCode
LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = m.AccountNum
WHERE m.HospNum = ?)sql");

// The doctor table is joined three times, and the prefixes D1, D2 and D3 of the name columns are
// what doctorName is given to build its field names. The account is the admission's own, not the
// master record's. A missing room, doctor or company does not hide the admission.
const QString kAdmissionSql = QStringLiteral(R"sql(
SELECT p.IDNum, p.HospNum, p.AdmDate, p.DcrDate, p.BillingDate, AGEON(pm.BirthDate, GETDATE(), p.Age) AS Age,
       p.HowAdmitted,
       p.AdmittingDiagnosis, p.ChiefComplaint, p.AdmittingImpression,
       p.AttendingDoctor1, d1.LastName AS D1Last, d1.FirstName AS D1First, d1.MiddleName AS D1Middle,
       p.AttendingDoctor2, d2.LastName AS D2Last, d2.FirstName AS D2First, d2.MiddleName AS D2Middle,
       p.AdmittingDoctor, d3.LastName AS D3Last, d3.FirstName AS D3First, d3.MiddleName AS D3Middle,
       p.RoomID, r.RoomClassID, r.RoomRate, r.StationID, s.Station, r.Accomodation,
       p.AccountNum, c.Company,
       p.OkeyLab, p.OkeyXray, p.OkeyUltra, p.OkeyCT, p.OkeyHS, p.OkeyNU, p.OkeyPT, p.OkeyRTS,
       p.OkeyAU, p.OkeyPH, p.OkeyCS
FROM PATIENT_DATA..tbPatient p
LEFT JOIN PATIENT_DATA..tbMaster pm ON pm.HospNum = p.HospNum
LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID
LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID
LEFT JOIN BUILD_FILE..tbCoDoctor d1 ON d1.DoctorID = p.AttendingDoctor1
LEFT JOIN BUILD_FILE..tbCoDoctor d2 ON d2.DoctorID = p.AttendingDoctor2
LEFT JOIN BUILD_FILE..tbCoDoctor d3 ON d3.DoctorID = p.AdmittingDoctor
LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = p.AccountNum
WHERE p.IDNum = ?)sql");

// A visit of the hospital's own out-patient records; else, for a number the hospital never issued,
// the hemodialysis unit's own registration of a charge out-patient (the unit draws that number
// when it registers a patient who has no visit of the day): a visit of the unit from the day it
// was registered, on the registration's account, with no discharge or billing date.
const QString kOutPatientSql = QStringLiteral(R"sql(
SELECT o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate, o.AccountNum, c.Company,
       o.ChiefComplaint, o.HowAdmitted
FROM PATIENT_DATA..tbOutpatient o
LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = o.AccountNum
WHERE o.IDNum = ?1 AND o.HospNum = ?2
UNION ALL
SELECT h.IDNum, h.HospNum, h.AdmDate, NULL, NULL, h.AccountNum, c.Company, h.Complaints, NULL
FROM HEMODIALYSIS..tbHemoMaster h
LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = h.AccountNum
WHERE h.IDNum = ?1 AND h.HospNum = ?2 AND h.OPDStatus = 'H' AND IFNULL(h.PatientType, '') <> 'I'
  AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutpatient v WHERE v.IDNum = ?1)
LIMIT 1)sql");

// Typed names are matched as the start of the stored ones; the typed text is a value, and its
// wildcard characters are matched as themselves.
const QString kNameSearchSql = QStringLiteral(R"sql(
SELECT m.HospNum AS "Hospital #",
       m.LastName || ', ' || TRIM(m.FirstName || ' ' || m.MiddleName) AS "Patient Name",
       MDY(m.BirthDate) AS "Birth Date", m.Sex AS "Sex",
       TRIM(COALESCE(m.HouseStreet, '') || ' ' || COALESCE(m.Barangay, '') || ' ' || COALESCE(a.Town, '')) AS "Address"
FROM PATIENT_DATA..tbMaster m
LEFT JOIN BUILD_FILE..tbCoAddress a ON a.ZipCode = m.ZipCode
WHERE m.LastName LIKE ? ESCAPE '\' AND m.FirstName LIKE ? ESCAPE '\' AND m.MiddleName LIKE ? ESCAPE '\'
ORDER BY m.LastName, m.FirstName, m.MiddleName, m.HospNum
LIMIT 500)sql");

// Confined means that no discharge date is set. The join to the master file is an inner one, so an
// admission without a master record is not offered.
const QString kConfinedSql = QStringLiteral(R"sql(
SELECT p.IDNum AS "Admission #", m.LastName || ', ' || TRIM(m.FirstName || ' ' || m.MiddleName) AS "Patient Name",
       p.HospNum AS "Hospital #", p.RoomID AS "Room", MDYTIME(p.AdmDate) AS "Admission Date"
FROM PATIENT_DATA..tbPatient p
JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum
WHERE NOT DATESET(p.DcrDate) AND m.LastName LIKE ? ESCAPE '\'
ORDER BY m.LastName, m.FirstName, p.AdmDate
LIMIT 500)sql");

const QString kPatientExistsSql = QStringLiteral(R"sql(SELECT 1 FROM PATIENT_DATA..tbMaster WHERE HospNum = ?)sql");
// Served by the end of the master file's numeric index, whose binary collation it names.
const QString kNextHospNumSql = QStringLiteral(R"sql(
SELECT COALESCE(MAX(CAST(HospNum AS INTEGER) COLLATE BINARY), 100000) + 1 AS NextNum FROM PATIENT_DATA..tbMaster
WHERE HospNum <> '' AND HospNum NOT GLOB '*[^0-9]*')sql");
// HospNum comes first here and last in the update, so the two value lists in Update differ in
// order. DateCreated is written only on this insert.
const QString kInsertPatientSql = QStringLiteral(R"sql(
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age,
    NationalityID, CivilStatusID, HouseStreet, Barangay, ZipCode, AccountNum, BarangayCaptain, DateCreated)
VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE()))sql");
const QString kUpdatePatientSql = QStringLiteral(R"sql(
UPDATE PATIENT_DATA..tbMaster SET LastName = ?, FirstName = ?, MiddleName = ?, Sex = ?, BirthDate = ?, Age = ?,
    NationalityID = ?, CivilStatusID = ?, HouseStreet = ?, Barangay = ?, ZipCode = ?, AccountNum = ?,
    BarangayCaptain = ?
WHERE HospNum = ?)sql");

// A NULL field becomes an invalid QDateTime, which is how the records show that a date is not set.
QDateTime dateTimeOf(const Recordset& rs, const QString& field)
{
    return rs.isNull(field) ? QDateTime() : DateText::parse(rs.text(field));
}

// Builds "Last, First Middle" from the columns that start with the prefix. Last "X", First "Y" and
// no Middle give "X, Y", as the outer trim removes the space left by the missing part. Without a
// last name only the given names are returned, and with none of the three the result is empty.
QString doctorName(const Recordset& rs, const QString& prefix)
{
    const QString last = rs.text(prefix + QStringLiteral("Last")).trimmed();
    const QString given = (rs.text(prefix + QStringLiteral("First")).trimmed() + u' '
                           + rs.text(prefix + QStringLiteral("Middle")).trimmed()).trimmed();
    if (last.isEmpty())
        return given;
    return given.isEmpty() ? last : last + QStringLiteral(", ") + given;
}

// Turns a missing connection into a DbError the caller can report, in place of a null dereference.
Connection& require(Connection* c)
{
    if (!c)
        throw DbError(QStringLiteral("The patient index is not connected."));
    return *c;
}

// A record of the open moment read once: taken again from what the moment read under that key,
// else read and kept there. Without a moment, read.
template <typename Record, typename Read>
bool readInMoment(clsPatientReadings* moment, std::map<QString, std::optional<Record>> clsPatientReadings::*kept,
                  const QString& key, Record& record, Read&& read)
{
    if (!moment)
        return read();
    // `kept` is a pointer to member that selects the map for this kind of record, so one template
    // serves masters, admissions and visits.
    auto& readings = moment->*kept;
    if (const auto it = readings.find(key); it != readings.end()) {
        // An entry without a value is a remembered miss: the record is emptied and False returned,
        // as a query that finds nothing would do.
        if (it->second)
            record = *it->second;
        else
            record.clear();
        return it->second.has_value();
    }
    // If the read throws, nothing is kept under the key and the next load queries again.
    const bool found = read();
    // The record is kept as a copy, so what the caller later changes in its own record does not
    // alter the reading.
    readings[key] = found ? std::optional<Record>(record) : std::nullopt;
    return found;
}

} // namespace

// --- patient -------------------------------------------------------------------------------------

void clsPatient::clear()
{
    *this = clsPatient(m_owner);
}

bool clsPatient::LoadPatient(const QString& hospitalNumber)
{
    // Trimmed so that " 123 " and "123" share one reading. It is also a copy: read() clears this
    // record, and the caller may have passed the record's own HospitalNumber.
    const QString key = hospitalNumber.trimmed();
    return readInMoment(m_owner->moment(), &clsPatientReadings::masters, key, *this, [&] { return read(key); });
}

bool clsPatient::read(const QString& hospitalNumber)
{
    // The query runs before clear(), so a DbError leaves the record as it was, while a patient not
    // found leaves it empty.
    Recordset rs = require(m_owner->connection()).OpenRecordset(kPatientSql, {hospitalNumber});
    clear();
    if (rs.eof())
        return false;
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    LastName = rs.text(QStringLiteral("LastName"));
    FirstName = rs.text(QStringLiteral("FirstName"));
    MiddleName = rs.text(QStringLiteral("MiddleName"));
    sex = rs.text(QStringLiteral("Sex"));
    BirthDate = dateTimeOf(rs, QStringLiteral("BirthDate")).date();
    age = rs.text(QStringLiteral("Age"));
    BloodType = rs.text(QStringLiteral("BloodType"));
    Nationality = {rs.text(QStringLiteral("NationalityID")), rs.text(QStringLiteral("Nationality"))};
    CivilStatus = {rs.text(QStringLiteral("CivilStatusID")), rs.text(QStringLiteral("CivilStatus"))};
    Address.HouseStreet = rs.text(QStringLiteral("HouseStreet"));
    Address.Barangay = rs.text(QStringLiteral("Barangay"));
    Address.ZipCode = rs.text(QStringLiteral("ZipCode"));
    Address.Town = rs.text(QStringLiteral("Town"));
    Address.Province = rs.text(QStringLiteral("Province"));
    QStringList parts;
    // Blank parts are skipped so that no stray commas appear: street "12 A", no barangay, town "B"
    // and province "C" give "12 A, B, C". The zip code is not part of the text.
    for (const QString& part : {Address.HouseStreet, Address.Barangay, Address.Town, Address.Province})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    Address.CompleteAddress = parts.join(QStringLiteral(", "));
    Account = {rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("Company"))};
    Allergy1.code = rs.text(QStringLiteral("Allergy1"));
    Allergy2.code = rs.text(QStringLiteral("Allergy2"));
    Allergy3.code = rs.text(QStringLiteral("Allergy3"));
    Allergy4.code = rs.text(QStringLiteral("Allergy4"));
    Allergy5.code = rs.text(QStringLiteral("Allergy5"));
    BarangayCaptain = rs.text(QStringLiteral("BarangayCaptain"));
    rs.Close();
    return true;
}

// Stores the record under its hospital number, updating the row when the number is on file and
// inserting it otherwise. A record without a number is given the next free one, which the caller
// finds in HospitalNumber afterwards.
void clsPatient::Update()
{
    Connection& c = require(m_owner->connection());
    // An invalid birth date is bound as NULL, which read() turns back into an invalid date.
    const QVariant birth = BirthDate.isValid() ? QVariant(BirthDate.toString(DateText::kStorageDateFormat)) : QVariant();
    // Kept as one lambda so that the same steps run inside the caller's transaction or inside one
    // opened here. Finding the number and writing the row belong in the same transaction.
    auto store = [&] {
        bool exists = false;
        if (!HospitalNumber.trimmed().isEmpty()) {
            Recordset rs = c.OpenRecordset(kPatientExistsSql, {HospitalNumber.trimmed()});
            // A number that was given but is not on file is not an error: the patient is inserted
            // under it.
            exists = !rs.eof();
        } else {
            // The highest all-digit number plus one: after 100250 comes 100251, and with no such
            // number on file the first is 100001. Numbers holding other characters are left out of
            // the maximum.
            Recordset next = c.OpenRecordset(kNextHospNumSql);
            HospitalNumber = next.text(QStringLiteral("NextNum"));
        }
        if (exists) {
            c.Execute(kUpdatePatientSql, {LastName, FirstName, MiddleName, sex, birth, age, Nationality.code,
                                          CivilStatus.code, Address.HouseStreet, Address.Barangay, Address.ZipCode,
                                          Account.AccountNumber, BarangayCaptain, HospitalNumber.trimmed()});
        } else {
            c.Execute(kInsertPatientSql, {HospitalNumber.trimmed(), LastName, FirstName, MiddleName, sex, birth, age,
                                          Nationality.code, CivilStatus.code, Address.HouseStreet, Address.Barangay,
                                          Address.ZipCode, Account.AccountNumber, BarangayCaptain});
        }
    };
    // What a moment read of this patient is no longer what is stored.
    if (clsPatientReadings* moment = m_owner->moment()) {
        moment->masters.erase(HospitalNumber.trimmed());
        // Each admission and visit carries a copy of its patient and is keyed by admission number,
        // not by patient, so all of them are dropped. If the store then fails, the only cost is
        // reading them again.
        moment->admissions.clear();
        moment->visits.clear();
    }
    // Inside the caller's transaction the work is only added to it. Commit and rollback stay with
    // the caller, and so does putting back a number assigned here if it rolls back.
    if (c.InTransaction()) {
        store();
        return;
    }
    const QString numberBefore = HospitalNumber;
    try {
        InTransaction(c, store);
    } catch (...) {
        // Without this, a failed insert would leave the assigned number in the record, and the
        // next Update would take it as one the caller had given instead of asking for a fresh one.
        HospitalNumber = numberBefore;
        throw;
    }
}

// --- admission -------------------------------------------------------------------------------------

void clsAdmission::clear()
{
    *this = clsAdmission(m_owner);
}

// An admission taken from the moment comes with the patient it was read with, so neither table is
// queried again.
bool clsAdmission::load(const QString& admissionNumber)
{
    const QString key = admissionNumber.trimmed();
    return readInMoment(m_owner->moment(), &clsPatientReadings::admissions, key, *this, [&] { return read(key); });
}

bool clsAdmission::read(const QString& admissionNumber)
{
    Connection& c = require(m_owner->connection());
    Recordset rs = c.OpenRecordset(kAdmissionSql, {admissionNumber});
    clear();
    if (rs.eof())
        return false;
    IDNumber = rs.text(QStringLiteral("IDNum"));
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    // The result is not checked: an admission whose master record is missing still loads, with an
    // empty Patient. This has to come before the account is set, since loading replaces the whole
    // Patient. The moment has its own copy of the master by then, which keeps the master's
    // account.
    Patient.LoadPatient(HospitalNumber);
    // The admission's own account is the one its charges go to.
    Patient.Account = {rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("Company"))};
    age = rs.text(QStringLiteral("Age"));
    AdmissionDate = dateTimeOf(rs, QStringLiteral("AdmDate"));
    DischargeDate = dateTimeOf(rs, QStringLiteral("DcrDate"));
    BillingDate = dateTimeOf(rs, QStringLiteral("BillingDate"));
    // The query returns only this one text and no separate name for it, so it fills both parts;
    // the accommodation below is treated the same way.
    HowAdmitted = {rs.text(QStringLiteral("HowAdmitted")), rs.text(QStringLiteral("HowAdmitted"))};
    History = {rs.text(QStringLiteral("AdmittingDiagnosis")), rs.text(QStringLiteral("ChiefComplaint")),
               rs.text(QStringLiteral("AdmittingImpression"))};
    AttendingDoctor1 = {rs.text(QStringLiteral("AttendingDoctor1")), doctorName(rs, QStringLiteral("D1"))};
    AttendingDoctor2 = {rs.text(QStringLiteral("AttendingDoctor2")), doctorName(rs, QStringLiteral("D2"))};
    AdmittingDoctor = {rs.text(QStringLiteral("AdmittingDoctor")), doctorName(rs, QStringLiteral("D3"))};
    Room.RoomID = rs.text(QStringLiteral("RoomID"));
    Room.RoomClassID = rs.text(QStringLiteral("RoomClassID"));
    // A NULL rate, as when the room is not on file, stays distinct from a rate of zero.
    Room.RoomRate = rs.isNull(QStringLiteral("RoomRate")) ? std::nullopt
                                                         : std::optional(rs.money(QStringLiteral("RoomRate")));
    Room.Station = {rs.text(QStringLiteral("StationID")), rs.text(QStringLiteral("Station"))};
    Room.Accomodation = {rs.text(QStringLiteral("Accomodation")), rs.text(QStringLiteral("Accomodation"))};
    // Any non-zero number is True; a value that does not convert to a number gives 0 and so False.
    auto flag = [&](const char* name) { return rs.Fields(QString::fromLatin1(name)).toInt() != 0; };
    OkeyLab = flag("OkeyLab");
    OkeyXray = flag("OkeyXray");
    OkeyUltra = flag("OkeyUltra");
    OkeyCT = flag("OkeyCT");
    OkeyHS = flag("OkeyHS");
    OkeyNU = flag("OkeyNU");
    OkeyPT = flag("OkeyPT");
    OkeyRTS = flag("OkeyRTS");
    OkeyAU = flag("OkeyAU");
    OkeyPH = flag("OkeyPH");
    OkeyCS = flag("OkeyCS");
    rs.Close();
    return true;
}

bool clsAdmission::Refresh()
{
    // Nothing is loaded, so there is no number to read again. The same holds after a Refresh that
    // found nothing, because that empties the record.
    if (IDNumber.isEmpty())
        return false;
    // Read again, whatever a moment read before.
    const QString key = IDNumber.trimmed();
    // The number is passed as a copy because read() clears IDNumber. Only the admission itself is
    // sure to be queried: its patient goes through LoadPatient, which may take the moment's
    // reading.
    const bool found = read(key);
    // The fresh result replaces the moment's reading, a miss included, so later loads in the same
    // moment agree with this one.
    if (clsPatientReadings* moment = m_owner->moment())
        moment->admissions[key] = found ? std::optional<clsAdmission>(*this) : std::nullopt;
    return found;
}

// --- out-patient visit -------------------------------------------------------------------------------

void clsOutPatientRecord::clear()
{
    *this = clsOutPatientRecord(m_owner);
}

bool clsOutPatientRecord::OpenOutPatient(const QString& admissionNumber, const QString& hospitalNumber)
{
    const QString number = admissionNumber.trimmed();
    const QString patient = hospitalNumber.trimmed();
    // The line break keeps the two numbers apart in the key: "12" with "3" and "1" with "23" would
    // otherwise both become "123". Both belong in the key because the query matches on both.
    return readInMoment(m_owner->moment(), &clsPatientReadings::visits, number + u'\n' + patient, *this,
                        [&] { return read(number, patient); });
}

bool clsOutPatientRecord::read(const QString& admissionNumber, const QString& hospitalNumber)
{
    Connection& c = require(m_owner->connection());
    // The query uses numbered parameters, so these two values serve both halves of the union and
    // the check between them.
    Recordset rs = c.OpenRecordset(kOutPatientSql, {admissionNumber, hospitalNumber});
    clear();
    if (rs.eof())
        return false;
    IDNumber = rs.text(QStringLiteral("IDNum"));
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    AdmissionDate = dateTimeOf(rs, QStringLiteral("AdmDate"));
    DischargeDate = dateTimeOf(rs, QStringLiteral("DcrDate"));
    BillingDate = dateTimeOf(rs, QStringLiteral("BillingDate"));
    Account = {rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("Company"))};
    OPDHistory.ChiefComplaint = rs.text(QStringLiteral("ChiefComplaint"));
    OPDHistory.HowAdmitted = {rs.text(QStringLiteral("HowAdmitted")), rs.text(QStringLiteral("HowAdmitted"))};
    rs.Close();
    // As with an admission, a missing master record does not fail the load. The visit's account
    // stays in its own Account field, and Patient.Account remains that of the master record.
    Patient.LoadPatient(HospitalNumber);
    return true;
}

// --- the index ---------------------------------------------------------------------------------------

clsPatientFinder::clsPatientFinder() : PatientMaster(this), Admission(this), PatientClass(this) {}

// Opens a moment, or joins the one already open. m_outer is settled before anything is assigned,
// so only the outermost object counts as the owner. In a joined moment merge() moves over just the
// keys not yet present: if "123" was already read, the handed-over "123" is ignored.
clsPatientFinder::SameMoment::SameMoment(clsPatientFinder& index, clsPatientReadings handedOver)
    : m_index(index), m_outer(!index.m_moment)
{
    if (m_outer) {
        index.m_moment = std::move(handedOver);
        return;
    }
    // What the open moment read stands; what is handed over adds to it.
    index.m_moment->masters.merge(handedOver.masters);
    index.m_moment->admissions.merge(handedOver.admissions);
    index.m_moment->visits.merge(handedOver.visits);
}

clsPatientFinder::SameMoment::~SameMoment()
{
    // Only the outermost object ends the moment, so an inner one leaves the readings to the code
    // around it. The objects must therefore end in the reverse order of their making, as nested
    // scopes do, and before the index itself.
    if (m_outer)
        m_index.m_moment.reset();
}

clsPatientFinder::~clsPatientFinder() { ComponentSeam::record(QStringLiteral("release clsPatientFinder")); }

bool clsPatientFinder::InitConnection(Connection* connection, const QString& mtsServerName)
{
    const QString call = QStringLiteral("clsPatientFinder.InitConnection");
    ComponentSeam::record(call);
    if (ComponentSeam::refused(call) || !connection)
        return false;
    // The connection is adopted only after the master table proves reachable. Any failure up to
    // here leaves the former connection and server name in place.
    if (!reachesTable(*connection, QStringLiteral("PATIENT_DATA..tbMaster")))
        return false;
    m_connection = connection;
    m_server = mtsServerName;
    return true;
}

bool clsPatientFinder::ValidatePatient(const QString& hospitalNumber)
{
    // A blank number leaves PatientMaster untouched, whereas a number that is not on file empties
    // it.
    if (hospitalNumber.trimmed().isEmpty())
        return false;
    return PatientMaster.LoadPatient(hospitalNumber);
}

bool clsPatientFinder::ValidatePatient(const QString& lastName, const QString& firstName, const QString& middleName)
{
    Connection& c = require(m_connection);
    const QVariantList values{likeStart(lastName), likeStart(firstName), likeStart(middleName)};
    Recordset matches = c.OpenRecordset(kNameSearchSql, values);
    // This first query only tells whether there is anything to show; the dialog runs it again for
    // its rows.
    const bool any = !matches.eof();
    matches.Close();
    if (!any)
        return false;
    // Even a single match is confirmed by the user: a new patient may share a known one's name.
    frmPickList dialog(
        QStringLiteral("Patient Master File"),
        [&c, values](const QString&) { return c.OpenRecordset(kNameSearchSql, values); }, false, m_owner);
    // A cancel, or a pick without a key, leaves PatientMaster as it was. The row source above
    // ignores the text it is given, so the rows stay bound to the three names passed in.
    if (ShowModal(&dialog) != QDialog::Accepted || dialog.PickedKey().isEmpty())
        return false;
    // The key picked is expected to be the hospital number, the first column of the name search.
    return PatientMaster.LoadPatient(dialog.PickedKey());
}

bool clsPatientFinder::ValidateAdmission(const QString& admissionNumber)
{
    Connection& c = require(m_connection);
    // A number goes straight to the load, and no dialog opens even when it is not found; the list
    // is only for a blank number.
    if (!admissionNumber.trimmed().isEmpty())
        return Admission.load(admissionNumber);
    // Here the typed text does drive the query, as the start of the last name, and the first
    // column is the admission number that is loaded below.
    frmPickList dialog(
        QStringLiteral("Confined Patients"),
        [&c](const QString& typed) { return c.OpenRecordset(kConfinedSql, {likeStart(typed)}); }, true, m_owner);
    if (ShowModal(&dialog) != QDialog::Accepted || dialog.PickedKey().isEmpty())
        return false;
    return Admission.load(dialog.PickedKey());
}
