/*
 * Reads admissions, master records and out-patient visits of the patient index through three
 * prepared SELECT statements. Each look-up trims its key, binds it to the statement's question
 * marks, gives nullopt when no row comes back and otherwise copies the first row into a plain
 * record by column alias. The admission and the master statement share one column list, so that
 * one function can fill the patient part from either. Nothing is kept between calls.
 */
#include "record/RecordPatientIndex.h"

#include "shared/Database.h"
#include "shared/DateText.h"

namespace {

// Takes the place of %1 in the two statements below, which must name the master table m and the
// civil status table c. patientOf reads these aliases, so a renaming has to be made in both
// places. The master's age is called MasterAge because the admission statement selects an Age of
// its own.
const QString kPatientColumns = QStringLiteral(
    "m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName, m.Sex AS Sex, "
    "IFNULL(c.CivilStatus, '') AS CivilStatus, m.BirthDate AS BirthDate, m.Age AS MasterAge");

// An admission without a master record gives no row, because that join is an inner one. The left
// joins keep the admission when its room, civil status or a doctor is not found; an unmatched
// doctor makes the joined name null, which IFNULL turns into empty text.
const QString kAdmission = QStringLiteral(
    "SELECT %1, a.Age AS Age, a.AdmittingDiagnosis AS AdmittingDiagnosis, a.ChiefComplaint AS ChiefComplaint, "
    "a.AdmittingImpression AS AdmittingImpression, a.RoomID AS RoomID, r.RoomClassID AS RoomClassID, "
    "a.AdmDate AS AdmDate, a.DcrDate AS DcrDate, a.HowAdmitted AS HowAdmitted, "
    "a.AttendingDoctor1 AS Doctor1Code, "
    "TRIM(IFNULL(d1.FirstName || ' ' || d1.MiddleName || ' ' || d1.LastName, '')) AS Doctor1, "
    "TRIM(IFNULL(d2.FirstName || ' ' || d2.MiddleName || ' ' || d2.LastName, '')) AS Doctor2, "
    "TRIM(IFNULL(d3.FirstName || ' ' || d3.MiddleName || ' ' || d3.LastName, '')) AS AdmittingDoctor "
    "FROM PATIENT_DATA..tbPatient a "
    "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
    "LEFT JOIN BUILD_FILE..tbCoCivilStatus c ON c.CivilStatusID = m.CivilStatusID "
    "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = a.RoomID "
    "LEFT JOIN BUILD_FILE..tbCoDoctor d1 ON d1.DoctorID = a.AttendingDoctor1 "
    "LEFT JOIN BUILD_FILE..tbCoDoctor d2 ON d2.DoctorID = a.AttendingDoctor2 "
    "LEFT JOIN BUILD_FILE..tbCoDoctor d3 ON d3.DoctorID = a.AdmittingDoctor "
    "WHERE a.IDNum = ?").arg(kPatientColumns);

const QString kMaster = QStringLiteral(
    "SELECT %1, m.BloodType AS BloodType FROM PATIENT_DATA..tbMaster m "
    "LEFT JOIN BUILD_FILE..tbCoCivilStatus c ON c.CivilStatusID = m.CivilStatusID WHERE m.HospNum = ?")
                              .arg(kPatientColumns);

const QString kOutPatient = QStringLiteral(
    "SELECT AdmDate, DcrDate, ChiefComplaint, HowAdmitted FROM PATIENT_DATA..tbOutpatient "
    "WHERE IDNum = ? AND HospNum = ?");

// Empty text gives an invalid date without being parsed.
QDateTime dateOf(const Recordset& rs, const QString& field)
{
    const QString text = rs.text(field);
    return text.isEmpty() ? QDateTime() : DateText::parse(text);
}

// Reads the row the recordset stands on, so the caller checks eof first.
PatientRecord patientOf(const Recordset& rs)
{
    PatientRecord p;
    p.LastName = rs.text(QStringLiteral("LastName"));
    p.FirstName = rs.text(QStringLiteral("FirstName"));
    p.MiddleName = rs.text(QStringLiteral("MiddleName"));
    p.sex = rs.text(QStringLiteral("Sex"));
    p.CivilStatus = rs.text(QStringLiteral("CivilStatus"));
    p.BirthDate = dateOf(rs, QStringLiteral("BirthDate"));
    p.age = rs.text(QStringLiteral("MasterAge"));
    return p;
}

} // namespace

namespace RecordPatientIndex {

std::optional<AdmissionRecord> ValidateAdmission(const QString& idNum)
{
    Recordset rs = Db().OpenRecordset(kAdmission, {idNum.trimmed()});
    if (rs.eof())
        return std::nullopt;
    AdmissionRecord a;
    a.Patient = patientOf(rs);
    // The admission's own age; the master's stays apart in Patient.age.
    a.age = rs.text(QStringLiteral("Age"));
    a.AdmittingDiagnosis = rs.text(QStringLiteral("AdmittingDiagnosis"));
    a.ChiefComplaint = rs.text(QStringLiteral("ChiefComplaint"));
    a.AdmittingImpression = rs.text(QStringLiteral("AdmittingImpression"));
    a.RoomID = rs.text(QStringLiteral("RoomID"));
    a.RoomClassID = rs.text(QStringLiteral("RoomClassID"));
    a.AdmissionDate = dateOf(rs, QStringLiteral("AdmDate"));
    a.DischargeDate = dateOf(rs, QStringLiteral("DcrDate"));
    a.HowAdmitted = rs.text(QStringLiteral("HowAdmitted"));
    a.AttendingDoctor1Code = rs.text(QStringLiteral("Doctor1Code"));
    a.AttendingDoctor1 = rs.text(QStringLiteral("Doctor1"));
    a.AttendingDoctor2 = rs.text(QStringLiteral("Doctor2"));
    a.AdmittingDoctor = rs.text(QStringLiteral("AdmittingDoctor"));
    return a;
}

// Nullopt means that there is no master record; a record without a blood type still gives a value.
std::optional<QString> BloodType(const QString& hospNum)
{
    Recordset rs = Db().OpenRecordset(kMaster, {hospNum.trimmed()});
    if (rs.eof())
        return std::nullopt;
    return rs.text(QStringLiteral("BloodType"));
}

// The visit must match both numbers, bound in the order of the statement's question marks.
std::optional<OutPatientRecord> OpenOutPatient(const QString& idNum, const QString& hospNum)
{
    Recordset rs = Db().OpenRecordset(kOutPatient, {idNum.trimmed(), hospNum.trimmed()});
    if (rs.eof())
        return std::nullopt;
    OutPatientRecord v;
    v.AdmissionDate = dateOf(rs, QStringLiteral("AdmDate"));
    v.DischargeDate = dateOf(rs, QStringLiteral("DcrDate"));
    v.ChiefComplaint = rs.text(QStringLiteral("ChiefComplaint"));
    v.HowAdmitted = rs.text(QStringLiteral("HowAdmitted"));
    return v;
}

std::optional<PatientRecord> LoadPatient(const QString& hospNum)
{
    Recordset rs = Db().OpenRecordset(kMaster, {hospNum.trimmed()});
    if (rs.eof())
        return std::nullopt;
    return patientOf(rs);
}

} // namespace RecordPatientIndex
