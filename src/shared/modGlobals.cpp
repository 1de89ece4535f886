/*
 * Puts the program-wide state back to its start: pointers become null, value groups are replaced
 * by default-made ones.
 */
#include "shared/modGlobals.h"

void ResetGlobals()
{
    // No component is deleted here, so whoever created one needs its own hold on it.
    SignedOn = nullptr;
    PatientFinder = nullptr;
    KeyFilter = nullptr;
    CodeLookup = nullptr;
    MedicineList = nullptr;
    SupplyList = nullptr;
    MedicineInfo = nullptr;
    LabResultBrowser = nullptr;
    AccountStatement = nullptr;
    StatementConnection = nullptr;
    DiagnosisCodeFinder = nullptr;
    WardRequest = nullptr;
    WardResults = nullptr;
    DiscountCalculator = nullptr;
    TissueExamRequest = nullptr;
    FileSystem = nullptr;

    Session = {};
    HospitalInfo = {};
    CurrentPatient = {};
    InquiryPatient = {};
    Registration = {};
    DialogAnswers = {};
    ValidatedUser = {};
    ReportDates = {};
    ActiveReport = nullptr;
    Displayer = {};
    ExamChecks = {};
    RemarksAnswer = {};
    SentRequests = {};
    HeaderInfo = {};
    PatientDiscount = {};
    Charging = {};

    LabTabFormat = nullptr;
    HeartViewer = nullptr;
    SharedRecordset = nullptr;
}

void ClearCurrentPatientDetails()
{
    // The cast limits the assignment to the base part; the hospital and admission numbers, list
    // rows and reload flags stay.
    static_cast<CurrentPatientDetails&>(CurrentPatient) = {};
}
