#pragma once
#include "base/Money.h"

#include <QString>
#include <optional>

class Connection;
class QWidget;

// What a pick of each kind leaves in the component.
struct clsAddressLookupRecord
{
    QString ResultCode;  // the town code
    QString Town;
    QString Province;
};

struct clsNationalityRecord
{
    QString ResultCode;
    QString Nationality;
};

struct clsCivilStatusRecord
{
    QString ResultCode;
    QString CivilStatus;
};

struct clsCompanyRecord
{
    QString AccountNumber;
    QString CompanyName;
};

struct clsDoctorLookupRecord
{
    QString ResultCode;  // the doctor's code
    QString LastName;
    QString FirstName;
};

struct clsDietRecord
{
    QString ResultCode;
    QString Diet;
    QString Remarks;   // the diet's standing remarks
};

struct clsDosageRecord
{
    QString ResultCode;
    QString Dosage;
    QString Frequency;
};

// An exam's or service's price for each room class, "A" to "E"; none where the catalogue has none.
struct clsRoomClassRates
{
    std::optional<Money> RateA, RateB, RateC, RateD, RateE;
    // The rate of a room class letter; none for any other text.
    std::optional<Money> forRoomClass(const QString& roomClass) const;
};

struct clsLabExamRecord : clsRoomClassRates
{
    QString ResultCode;
    QString LabExam;
    QString LabSectionID;
};

struct clsXRayExamRecord : clsRoomClassRates
{
    QString ResultCode;
    QString XrayExam;
};

struct clsUltrasoundRecord : clsRoomClassRates
{
    QString ResultCode;
    QString UltraExam;
};

// The service picked among another department's (OtherSectionID); its name and rates are in
// OtherRevenue.
struct clsOtherRevenueRecord
{
    QString ResultCode;
};

struct clsOtherRevenue : clsRoomClassRates
{
    QString ResultCode;
    QString OtherRevenue;
};

// Code searches by kind (addresses, nationalities, civil status, companies, doctors, ...) on the
// connection it is given.
class clsCodeLookup
{
public:
    // The kinds of code it searches, as the callers number them.
    enum Kind : int { Address = 0, Doctor = 1, Company = 3, Diet = 6, Nationality = 7, CivilStatus = 13, Dosage = 16 };
    enum ExamKind : int { LabExam = 18, OtherService = 21, UltrasoundExam = 27, XRayExam = 29 };

    clsCodeLookup();
    ~clsCodeLookup();

    QString MTS_Server() const { return m_server; }
    void setMTS_Server(const QString& server) { m_server = server; }
    // True: a search shows the component's pick list when more than one code matches.
    bool SearchMode() const { return m_searchMode; }
    void setSearchMode(bool on) { m_searchMode = on; }
    // Makes the component's record holders ready; searches need it first.
    void Initialize_Classes();
    bool Initialized() const { return m_initialized; }
    Connection* connection() const { return m_connection; }
    void setConnection(Connection* connection);
    QString CompanyName() const { return m_company; }
    void setCompanyName(const QString& name) { m_company = name; }
    // The department whose services the other-services kind searches.
    QString OtherSectionID() const { return m_otherSection; }
    void setOtherSectionID(const QString& section) { m_otherSection = section; }
    // Owner of the pick list.
    void setOwnerWindow(QWidget* owner) { m_owner = owner; }

    // Finds the code of `kind` that the text names: a code typed in full is taken at once; else
    // the codes and names that begin with the text are the candidates, one is taken, several are
    // offered in the pick list (in search mode). True when a code was taken; the record of that
    // kind then holds it. A kind the component does not know finds nothing. Raises DbError.
    bool SearchListing(const QString& text, int kind);

    clsAddressLookupRecord AddressRecord;
    clsNationalityRecord NationalityRecord;
    clsCivilStatusRecord CivilStatusRecord;
    clsCompanyRecord CompanyRecord;
    clsDoctorLookupRecord DoctorRecord;
    clsDietRecord DietRecord;
    clsDosageRecord DosageRecord;
    clsLabExamRecord LabExamRecord;
    clsXRayExamRecord XRayExamRecord;
    clsUltrasoundRecord UltrasoundRecord;
    clsOtherRevenueRecord OtherRevenueRecord;
    clsOtherRevenue OtherRevenue;

private:
    QString m_server;
    bool m_searchMode = false;
    bool m_initialized = false;
    Connection* m_connection = nullptr;
    QString m_company;
    QString m_otherSection;
    QWidget* m_owner = nullptr;
};
