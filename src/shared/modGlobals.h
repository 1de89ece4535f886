#pragma once
// The program-wide state: variables every window reads and writes in place of passing values
// between windows. They live for the whole run, start empty and are never saved.
#include "base/Money.h"

#include <QString>
#include <array>
#include <optional>

class clsSignedOn;
class clsPatientFinder;
class clsKeyFilter;
class clsCodeLookup;
class clsMedicineList;
class clsMedicine;
class clsLabResultBrowser;
class clsStatement;
class clsStatementConnection;
class clsDiagnosisCodeFinder;
class clsWardRequest;
class clsWardResults;
class clsDiscountCalculator;
class clsTissueExamRequest;
class clsFileSystem;
class clsLabTabFormat;
class clsHeartViewer;
class Recordset;
struct ReportRequest;

// --- outside components: created at start-up, released at shutdown -----------------------------
inline clsSignedOn* SignedOn = nullptr;
inline clsPatientFinder* PatientFinder = nullptr;
inline clsKeyFilter* KeyFilter = nullptr;
inline clsCodeLookup* CodeLookup = nullptr;
// The generic-name list when ByGeneric is set (it is a kind of clsMedicineList), else the plain list.
inline clsMedicineList* MedicineList = nullptr;
inline clsMedicineList* SupplyList = nullptr;
inline clsMedicine* MedicineInfo = nullptr;
inline clsLabResultBrowser* LabResultBrowser = nullptr;
inline clsStatement* AccountStatement = nullptr;
inline clsStatementConnection* StatementConnection = nullptr;
inline clsDiagnosisCodeFinder* DiagnosisCodeFinder = nullptr;
inline clsWardRequest* WardRequest = nullptr;
inline clsWardResults* WardResults = nullptr;
inline clsDiscountCalculator* DiscountCalculator = nullptr;
inline clsTissueExamRequest* TissueExamRequest = nullptr;
inline clsFileSystem* FileSystem = nullptr;

// Each group below is one struct whose members start at their defaults, so putting a group back to
// its start is one assignment (`CurrentPatient = {}`) and a new member cannot be missed by it.

// --- unit and sign-on ----------------------------------------------------------------------------
struct SessionState
{
    bool IsConnected = false;
    QString UnitDeptCode;
    QString UnitDeptName;
    // The server's date and time as last read by Get_ServerDate, "MM/dd/yyyy hh:mm:ss AP".
    QString ServerDate;
};
inline SessionState Session;

// --- hospital settings (Get_HospitalInfo) -------------------------------------------------------
struct HospitalSettings
{
    QString HospitalName;
    QString HospitalAddress;
    bool ByGeneric = false;
    QString MTSServerName;
    QString HospitalPhone;
    bool IsLBDirectCharging = false;
    bool IsXRDirectCharging = false;
    bool IsUSDirectCharging = false;
    bool IsCTDirectCharging = false;
    bool IsHSDirectCharging = false;
    // A second address line that nothing fills: always empty.
    QString HospitalAddress2;
};
inline HospitalSettings HospitalInfo;

// --- current patient ------------------------------------------------------------------------------
// The result tabs of the record window, in their order; each has a reload flag.
namespace ResultTab {
enum : int { Xray, Ultrasound, CTScan, Laboratory, HeartStation, RehabMedicine, Nuclear, Pulmonary, Neurology, Count };
}

// What is emptied before a patient's details are loaded (ClearCurrentPatientDetails).
struct CurrentPatientDetails
{
    QString CurrentPatientName;
    QString CurrentAddress;
    QString CurrentAge;
    QString CurrentSex;
    QString CurrentRoomClass;
    QString CurrentRoomID;
    // The admission's room rate; none for out-patients and cash patients.
    std::optional<Money> CurrentRoomRate;
    QString CurrentAdmissionDate;
    QString CurrentDischargeDate;
    QString CurrentAccountNum;
    QString CurrentAccountName;
};

struct CurrentPatientContext : CurrentPatientDetails
{
    QString CurrentHospNum;
    QString CurrentAdmissionNum;
    QString CurrentHemoNum;
    QString ListPatientName;
    QString CurrentOPDStatus;
    QString CurrentPatientType;
    int SelectedRow = 0;
    int ListRow = 0;
    QString CurrentClassText;
    // By ResultTab: the tab loads its results again at its next selection.
    std::array<bool, ResultTab::Count> ReloadResults{};
};
inline CurrentPatientContext CurrentPatient;

// --- the patient the "&Inquiry" menu acts on ------------------------------------------------------
// Kept when a patient is opened from the hemodialysis list: a later row click, arrow key or reload
// of a list rewrites the current patient, and the record window's loads empty its details, but the
// ledger and the statement of account stay with the patient opened.
struct InquiryPatientState : CurrentPatientDetails
{
    QString HospNum;       // trimmed
    QString AdmissionNum;  // trimmed
};
inline InquiryPatientState InquiryPatient;

// --- registration pick and outcome ----------------------------------------------------------------
struct RegistrationState
{
    QString RegIDNum;
    QString RegOPDStatus;
    QString RegClassification;
    bool PatientRegistered = false;
};
inline RegistrationState Registration;

// --- question dialogs -----------------------------------------------------------------------------
struct QuestionAnswers
{
    QString MessageChoice;
    bool SendRequestsNow = false;
};
inline QuestionAnswers DialogAnswers;

// --- access code ------------------------------------------------------------------------------------
struct ValidatedUserState
{
    QString ValidatedUserID;
    QString ValidatedUserName;
    QString SavedByUserID;
    QString SavedByUserName;
};
inline ValidatedUserState ValidatedUser;

// --- report dates -----------------------------------------------------------------------------------
struct ReportDateState
{
    QString ReportDateFrom;
    QString ReportDateTo;
    QString ReportDateMode;
    QString ReportYear;
};
inline ReportDateState ReportDates;

// --- the open report: owned here, emptied by ClearActiveReport ----------------------------------------
inline ReportRequest* ActiveReport = nullptr;

// --- displayer window -----------------------------------------------------------------------------------
struct DisplayerState
{
    bool DisplayerRowPicked = false;
    bool DisplayerLoading = false;
    QString DisplayerHighlight;
};
inline DisplayerState Displayer;

// --- exam look-ups and checks -----------------------------------------------------------------------------
struct ExamCheckState
{
    QString SpecimenCode;
    bool ManySpecimens = false;
    QString TransplantID;
    QString DialysisID;
    QString TransplantText;
    QString DialysisText;
    QString PendingMsgHead;
    QString PendingMsgTail;
};
inline ExamCheckState ExamChecks;

// --- the exam being ordered and the per-exam details dialog's answers ------------------------------------
struct RemarksAnswerState
{
    // The price of the exam being ordered; none when the exam has no price.
    std::optional<Money> ExamAmount;
    QString StatFlag;
    QString RequestRemarks;
    qint16 RequestQuantity = 0;
    bool AMPickUp = false;
    QString StudyCode;
};
inline RemarksAnswerState RemarksAnswer;

// --- requests just sent -------------------------------------------------------------------------------------
struct SentRequestState
{
    QString LastReferenceNum;
    QString LastRequestNum;
    // The number of this workstation's last committed send, whose staging rows the next send clears.
    QString LastSendID;
    bool CashFinalOnce = false;
};
inline SentRequestState SentRequests;

// --- what the record window's header load keeps -----------------------------------------------------------
struct HeaderInfoState
{
    QString HeaderAddress;
    QString HeaderDepartment;
    QString AttendingDoctor1Code;
    QString AttendingDoctor2Code;
    QString AdmittingDoctorCode;
    QString CurrentDietID;
};
inline HeaderInfoState HeaderInfo;

// --- the current out-patient's discount ---------------------------------------------------------------------
struct PatientDiscountState
{
    QString PatientDiscountName;
    QString PatientDiscountType;
    QString PatientMSSClass;
};
inline PatientDiscountState PatientDiscount;

// --- charge posting and cash assessment ---------------------------------------------------------------------
struct ChargingState
{
    bool ChargeSlipTaken = false;
    QString ChargeLocationID;
    // The columns the charge entry box skips: those of the last department code accepted since the
    // program started (a window's load leaves them); none before the first.
    std::array<qint16, 6> ChargeSkippedColumns{};
};
inline ChargingState Charging;

// --- result viewers: created when first needed, released at shutdown ----------------------------------------
inline clsLabTabFormat* LabTabFormat = nullptr;
inline clsHeartViewer* HeartViewer = nullptr;
inline Recordset* SharedRecordset = nullptr;

// Empties the current patient's details (name, address, age, sex, room, dates, account), so
// nothing of one patient survives into the loading of the next.
void ClearCurrentPatientDetails();

// Puts every variable back to its starting value (tests start each case from an empty program).
void ResetGlobals();
