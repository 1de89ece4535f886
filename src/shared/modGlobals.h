#pragma once
// The program-wide state: variables every window reads and writes in place of passing values
// between windows. They live for the whole run, start empty and are never saved.
#include <QString>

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

// --- unit and sign-on ----------------------------------------------------------------------------
inline bool IsConnected = false;
inline QString UnitDeptCode;
inline QString UnitDeptName;

// The server's date and time as last read by Get_ServerDate, "MM/dd/yyyy hh:mm:ss AP".
inline QString ServerDate;

// --- hospital settings (Get_HospitalInfo) -------------------------------------------------------
inline QString HospitalName;
inline QString HospitalAddress;
inline bool ByGeneric = false;
inline QString MTSServerName;
inline QString HospitalPhone;
inline bool IsLBDirectCharging = false;
inline bool IsXRDirectCharging = false;
inline bool IsUSDirectCharging = false;
inline bool IsCTDirectCharging = false;
inline bool IsHSDirectCharging = false;
// A second address line that nothing fills: always empty.
inline QString HospitalAddress2;

// --- current patient ------------------------------------------------------------------------------
inline QString CurrentHospNum;
inline QString CurrentAdmissionNum;
inline QString CurrentHemoNum;
inline QString ListPatientName;
inline QString CurrentOPDStatus;
inline QString CurrentPatientType;
inline int SelectedRow = 0;
inline int ListRow = 0;
inline QString CurrentPatientName;
inline QString CurrentAddress;
inline QString CurrentAge;
inline QString CurrentSex;
inline QString CurrentRoomClass;
inline QString CurrentRoomID;
inline QString CurrentRoomRate;
inline QString CurrentAdmissionDate;
inline QString CurrentDischargeDate;
inline QString CurrentAccountNum;
inline QString CurrentAccountName;
inline QString CurrentClassText;
inline bool ReloadXrayResults = false;
inline bool ReloadUltrasoundResults = false;
inline bool ReloadCTResults = false;
inline bool ReloadLabResults = false;
inline bool ReloadHeartResults = false;
inline bool ReloadPTResults = false;
inline bool ReloadNuclearResults = false;
inline bool ReloadPulmoResults = false;
inline bool ReloadNeuroResults = false;

// --- registration pick and outcome ----------------------------------------------------------------
inline QString RegIDNum;
inline QString RegOPDStatus;
inline QString RegClassification;
inline bool PatientRegistered = false;

// --- question dialogs -----------------------------------------------------------------------------
inline QString MessageChoice;
inline bool SendRequestsNow = false;

// --- access code ------------------------------------------------------------------------------------
inline QString ValidatedUserID;
inline QString ValidatedUserName;
inline QString SavedByUserID;
inline QString SavedByUserName;

// --- report dates -----------------------------------------------------------------------------------
inline QString ReportDateFrom;
inline QString ReportDateTo;
inline QString ReportDateMode;
inline QString ReportYear;

// --- the open report ----------------------------------------------------------------------------------
inline ReportRequest* ActiveReport = nullptr;

// --- displayer window -----------------------------------------------------------------------------------
inline bool DisplayerRowPicked = false;
inline bool DisplayerLoading = false;
inline QString DisplayerHighlight;

// --- exam look-ups and checks -----------------------------------------------------------------------------
inline QString SpecimenCode;
inline bool ManySpecimens = false;
inline QString TransplantID;
inline QString DialysisID;
inline QString TransplantText;
inline QString DialysisText;
inline QString PendingMsgHead;
inline QString PendingMsgTail;

// --- set and read only by the other subsystems -------------------------------------------------------------
inline QString ExamAmount;
inline QString StatFlag;
inline QString RequestRemarks;
inline qint16 RequestQuantity = 0;
inline bool AMPickUp = false;
inline QString StudyCode;
inline QString LastReferenceNum;
inline QString LastRequestNum;
inline bool CashFinalOnce = false;
inline QString HeaderAddress;
inline QString HeaderDepartment;
inline QString AttendingDoctor1Code;
inline QString AttendingDoctor2Code;
inline QString AdmittingDoctorCode;
inline QString CurrentDietID;
inline QString PatientDiscountName;
inline QString PatientDiscountType;
inline QString PatientMSSClass;
inline bool ChargeSlipTaken = false;
inline QString ChargeLocationID;
inline clsLabTabFormat* LabTabFormat = nullptr;
inline clsHeartViewer* HeartViewer = nullptr;
inline Recordset* SharedRecordset = nullptr;

// Empties the current patient's details (name, address, age, sex, room, dates, account), so
// nothing of one patient survives into the loading of the next.
void ClearCurrentPatientDetails();

// Puts every variable back to its starting value (tests start each case from an empty program).
void ResetGlobals();
