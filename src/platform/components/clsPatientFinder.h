#pragma once
#include "base/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <map>
#include <optional>

class Connection;
class QWidget;
class clsPatientFinder;

// The hospital's master patient index: patients, in-patient admissions and out-patient visits,
// read and stored through the shared connection it is handed. A date that is not there ("0" in
// the hospital's records) is a null QDate / QDateTime.

struct clsCodeRecord
{
    QString code;
    QString Description;
};

struct clsAddressRecord
{
    QString HouseStreet;
    QString Barangay;
    QString Town;
    QString Province;
    QString ZipCode;  // the town code
    QString CompleteAddress;
};

struct clsAccountRecord
{
    QString AccountNumber;  // a company's account, or the patient's own hospital number
    QString company;        // the company's name; empty for a personal account
};

struct clsDoctorRecord
{
    QString code;
    QString CompleteName;
};

class clsPatient
{
public:
    explicit clsPatient(clsPatientFinder* owner) : m_owner(owner) {}

    QString HospitalNumber;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString sex;  // "M" / "F"
    QDate BirthDate;
    QString age;
    QString BloodType;
    clsCodeRecord Nationality;
    clsCodeRecord CivilStatus;
    clsAddressRecord Address;
    clsAccountRecord Account;
    // The patient's allergies, each a code or empty.
    clsCodeRecord Allergy1, Allergy2, Allergy3, Allergy4, Allergy5;
    QString BarangayCaptain;

    // Loads the patient of that hospital number; False (and the fields emptied) when none.
    bool LoadPatient(const QString& hospitalNumber);
    // Stores the fields a registration sets: names, sex, birth date, age, nationality and civil
    // status codes, street, barangay, town code, account number and barangay captain. With an
    // empty hospital number the patient is new and gets the next number, readable afterwards.
    // Runs inside the shared connection's transaction when one is open. Raises DbError.
    void Update();
    void clear();

private:
    bool read(const QString& hospitalNumber);
    clsPatientFinder* m_owner;
};

struct clsRoomRecord
{
    QString RoomID;
    QString RoomClassID;
    std::optional<Money> RoomRate;  // none when the room has no rate
    clsCodeRecord Station;
    clsCodeRecord Accomodation;
    // The room as text (charge cancellation writes it): the room ID.
    QString text() const { return RoomID; }
};

struct clsHistoryRecord
{
    QString AdmittingDiagnosis;
    QString ChiefComplaint;
    QString AdmittingImpression;
};

class clsAdmission
{
public:
    explicit clsAdmission(clsPatientFinder* owner) : Patient(owner), m_owner(owner) {}

    QString IDNumber;
    QString HospitalNumber;
    clsPatient Patient;
    QString age;
    QDateTime AdmissionDate;
    QDateTime DischargeDate;
    QDateTime BillingDate;  // a billing date closes the account
    clsCodeRecord HowAdmitted;
    clsHistoryRecord History;
    clsDoctorRecord AttendingDoctor1;
    clsDoctorRecord AttendingDoctor2;
    clsDoctorRecord AdmittingDoctor;
    clsRoomRecord Room;
    // False: that department serves the admission on a cash basis.
    bool OkeyLab = false, OkeyXray = false, OkeyUltra = false, OkeyCT = false, OkeyHS = false,
         OkeyNU = false, OkeyPT = false, OkeyRTS = false, OkeyAU = false, OkeyPH = false, OkeyCS = false;

    bool load(const QString& admissionNumber);
    // Reads the same admission again.
    bool Refresh();
    void clear();

private:
    bool read(const QString& admissionNumber);
    clsPatientFinder* m_owner;
};

struct clsOPDHistoryRecord
{
    QString ChiefComplaint;
    clsCodeRecord HowAdmitted;
};

class clsOutPatientRecord
{
public:
    explicit clsOutPatientRecord(clsPatientFinder* owner) : Patient(owner), m_owner(owner) {}

    QString IDNumber;
    QString HospitalNumber;
    QDateTime AdmissionDate;
    QDateTime DischargeDate;
    QDateTime BillingDate;
    clsAccountRecord Account;
    clsPatient Patient;
    clsOPDHistoryRecord OPDHistory;

    // Opens the visit of that admission number and hospital number; False when there is none.
    bool OpenOutPatient(const QString& admissionNumber, const QString& hospitalNumber);
    void clear();

private:
    bool read(const QString& admissionNumber, const QString& hospitalNumber);
    clsPatientFinder* m_owner;
};

// What the index read while a moment of reading was open, each record under the number (or numbers)
// it was asked for: the record as read, or none when there was none.
struct clsPatientReadings
{
    std::map<QString, std::optional<clsPatient>> masters;             // by hospital number
    std::map<QString, std::optional<clsAdmission>> admissions;        // by admission number
    std::map<QString, std::optional<clsOutPatientRecord>> visits;     // by admission and hospital number
};

class clsPatientFinder
{
public:
    // One moment of reading, as long as it lives: a record the index has read in it is taken again
    // as it was read instead of being read again (an opening of a record reads one patient's master
    // record in several places), and a record read before the moment may be handed to it. A moment
    // opened inside another is that one.
    class SameMoment
    {
    public:
        explicit SameMoment(clsPatientFinder& index, clsPatientReadings handedOver = {});
        ~SameMoment();
        SameMoment(const SameMoment&) = delete;
        SameMoment& operator=(const SameMoment&) = delete;
        // What the moment has read so far, to hand to the next one.
        const clsPatientReadings& readings() const { return *m_index.m_moment; }

    private:
        clsPatientFinder& m_index;
        bool m_outer;
    };
    // The open moment's readings, or none.
    clsPatientReadings* moment() { return m_moment ? &*m_moment : nullptr; }

    clsPatientFinder();
    ~clsPatientFinder();

    // Works on the connection it is handed (the shared one); True when that connection reaches the
    // master patient index.
    bool InitConnection(Connection* connection, const QString& mtsServerName);
    Connection* connection() const { return m_connection; }
    QString MTSServerName() const { return m_server; }
    // Owner of the picking dialogs.
    void setOwnerWindow(QWidget* owner) { m_owner = owner; }
    QWidget* ownerWindow() const { return m_owner; }

    // By hospital number: True when the master file holds it; PatientMaster is then that patient.
    bool ValidatePatient(const QString& hospitalNumber);
    // By name, each the start of the name ("" matches any): the matches are offered in the
    // picking dialog; True when the user picked one.
    bool ValidatePatient(const QString& lastName, const QString& firstName, const QString& middleName);
    // By admission number; with an empty one, the confined patients are offered to pick from.
    bool ValidateAdmission(const QString& admissionNumber);

    clsPatient PatientMaster;
    clsAdmission Admission;
    struct clsPatientClass
    {
        explicit clsPatientClass(clsPatientFinder* owner) : clsOutPatient(owner) {}
        clsOutPatientRecord clsOutPatient;
    } PatientClass;

private:
    Connection* m_connection = nullptr;
    QString m_server;
    QWidget* m_owner = nullptr;
    std::optional<clsPatientReadings> m_moment;
};
