#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

// What the record header load reads of the patient index: an admission, an out-patient visit, a
// patient master record. Each look-up gives nothing when the record does not exist and raises
// DbError when the database fails. Dates that the index holds as zero come back invalid.
struct PatientRecord
{
    QString LastName, FirstName, MiddleName;
    QString sex;
    QString CivilStatus;   // the civil status's description
    QDateTime BirthDate;
    QString age;
};

struct AdmissionRecord
{
    PatientRecord Patient;
    QString AdmittingDiagnosis, ChiefComplaint, AdmittingImpression;
    QString age;
    QString RoomID, RoomClassID;
    QDateTime AdmissionDate, DischargeDate;
    QString HowAdmitted;   // the manner of admission's description
    QString AttendingDoctor1Code;
    // Complete names of the doctors.
    QString AttendingDoctor1, AttendingDoctor2, AdmittingDoctor;
};

struct OutPatientRecord
{
    QDateTime AdmissionDate, DischargeDate;
    QString ChiefComplaint;
    QString HowAdmitted;
};

namespace RecordPatientIndex {

std::optional<AdmissionRecord> ValidateAdmission(const QString& idNum);
std::optional<QString> BloodType(const QString& hospNum);
std::optional<OutPatientRecord> OpenOutPatient(const QString& idNum, const QString& hospNum);
std::optional<PatientRecord> LoadPatient(const QString& hospNum);

} // namespace RecordPatientIndex
