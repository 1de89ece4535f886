/*
 * Sends a laboratory request form to the report printer from two sources: the STAT requests of one
 * send (Save_LabRequestForm) or the exams already posted on a charge slip
 * (Reprint_LabRequestForm). Both read their rows first, run the clean-up procedure for the
 * signed-on employee, save one form line per row and finish in Print_LabRequestForm. The header
 * mixes the patient passed in with shared state: PatientFinder, Session, HospitalInfo and the
 * texts in ExamChecks, which must be set before printing. Reprint_ChargeSlip wraps the reprint
 * with error guarding and a message when there is nothing to print.
 */
#include "requests/LabRequestForm.h"

#include "base/Controls.h"
#include "base/DateText.h"
#include "common/RecordWindow.h"
#include "platform/components/clsPatientFinder.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"

namespace {

const QString kCountStatRequests = QStringLiteral(R"sql(
SELECT COUNT(*) AS Exams FROM STATION..tbNurse_StatRequest WHERE UserID = ? AND SendID = ?
)sql");


// What the patient index holds of the open record's admission and patient.
QString accountNumber() { return PatientFinder ? PatientFinder->PatientMaster.Account.AccountNumber.trimmed() : QString(); }
// Without a PatientFinder this is empty, so callers pass on a blank instead of dereferencing null.
QString attendingDoctorCode() { return PatientFinder ? PatientFinder->Admission.AttendingDoctor1.code : QString(); }
QString accommodation() { return PatientFinder ? PatientFinder->Admission.Room.Accomodation.Description : QString(); }

// One exam line of the user's form.
struct FormLine
{
    // Filled by position from seven strings, so two swapped values still compile; a change of
    // order here must be made in both callers too.
    QString exam, specimen, section, nurse, priority, requestNum, chargeDate;
};

// Account number and attending doctor come from PatientFinder, not from the line, so it must hold
// the same patient as the form. The signed-on employee goes in twice, as fourth and as last
// argument; l.nurse is separate, because a reprint takes it from the posted row.
void saveFormLine(const FormLine& l)
{
    const QString user = SignedOnEmployeeCode();
    Db().ExecuteProcedure(QStringLiteral("LABORATORY..Lab_SaveRequestForm"),
                          {QStringLiteral("NS"), l.exam, l.specimen, user, l.section, l.nurse, l.priority,
                           accountNumber(), l.requestNum, attendingDoctorCode(), l.chargeDate, user});
}

// A form that carries one STAT exam goes to the laboratory as STAT, whichever line came first.
QString formPriority(QString current, const QString& lineFlag)
{
    // Once "Y" is reached, later lines cannot lower it: flags N, Y, N give N, Y, Y. The flag is
    // returned untrimmed, which is why Print_LabRequestForm trims it before comparing.
    return lineFlag.trimmed() == QLatin1String("Y") ? lineFlag : current;
}

} // namespace

RequestFormOutput sendOutput()
{
    // The file name starts with a backslash because it is appended directly to App_Path().
    return {QStringLiteral("\\LabRequestForm.RPT"), QStringLiteral("LABORATORY REQUEST FORM"), true};
}

void Save_StatRequest(const QString& code, const QString& specimen, const QString& section, const QString& stat,
                      const QString& sendDate, const QString& sendID)
{
    Db().ExecuteProcedure(QStringLiteral("STATION..sp_Nurse_SaveStatRequest"),
                          {code, specimen, section, SignedOnEmployeeCode(), stat, Session.UnitDeptCode, sendDate, sendID});
}

bool Has_StatRequests(const QString& userCode, const QString& sendID)
{
    // A COUNT without GROUP BY yields one row even when nothing matches, so the field is read
    // without an eof test.
    Recordset rs = Db().OpenRecordset(kCountStatRequests, {userCode, sendID});
    const bool any = rs.Fields("Exams").toInt() > 0;
    rs.Close();
    return any;
}

// The two IDs are treated independently. One that matches no case, an empty one included, leaves
// its text in ExamChecks as it was.
void Set_TransplantDialysisText(const QString& transplantID, const QString& dialysisID)
{
    const QString t = transplantID.trimmed();
    if (t == QLatin1String("0"))
        ExamChecks.TransplantText = QStringLiteral("Non_Transplant");
    else if (t == QLatin1String("1"))
        ExamChecks.TransplantText = QStringLiteral("Transplant");
    const QString d = dialysisID.trimmed();
    if (d == QLatin1String("0"))
        ExamChecks.DialysisText = QStringLiteral("None");
    else if (d == QLatin1String("1"))
        ExamChecks.DialysisText = QStringLiteral("Pre-Dialysis");
    else if (d == QLatin1String("2"))
        ExamChecks.DialysisText = QStringLiteral("Post-Dialysis");
}

// Takes what the window's boxes show at the moment of the call; only the patient type comes from
// the record itself. The values are matched to the fields by position.
RequestFormPatient formPatientOf(const RecordWindow& record)
{
    return {record.txtPno->text(), record.txtId->text(), record.txtPatient->text(), record.txtAge->text(),
            record.txtSex->text(), record.txtRoom->text(), record.txtDoctor2->text(), record.patient().PatientType};
}

FormPrint Save_LabRequestForm(const RequestFormPatient& patient, const QString& sendID)
{
    Set_TransplantDialysisText(ExamChecks.TransplantID, ExamChecks.DialysisID);
    const QString user = SignedOnEmployeeCode().trimmed();
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..sp_Nurse__GetLabStatRequest_RequestNumber"),
                                      {patient.IDNum.trimmed(), user, SentRequests.LastReferenceNum.trimmed(), sendID});
    // Tested before the clean-up, so a send without rows leaves the user's saved form lines alone.
    if (rs.eof())
        return FormPrint::NoLines;
    Db().ExecuteProcedure(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {SignedOnEmployeeCode()});
    // Starts from the first row; the loop then raises it if a later row is STAT. The section ends
    // up as that of the last row.
    QString priority = rs.text("Stat");
    QString section;
    for (; !rs.eof(); rs.MoveNext()) {
        priority = formPriority(priority, rs.text("Stat"));
        section = rs.text("SectionID");
        saveFormLine({rs.text("ExamID"), rs.text("SpecimenID"), section, SignedOnEmployeeCode(), rs.text("Stat"),
                      rs.text("RequestNum"), Session.ServerDate});
    }
    rs.Close();
    // The lines are already saved by now, so NotPrinted speaks only of the report, not of the
    // data.
    return Print_LabRequestForm(patient, SentRequests.LastReferenceNum, priority, section, sendOutput())
               ? FormPrint::Printed
               : FormPrint::NotPrinted;
}

bool Print_LabRequestForm(const RequestFormPatient& patient, const QString& chargeSlip, const QString& priorityFlag,
                          const QString& section, const RequestFormOutput& output)
{
    // The values carry no names, so their position alone identifies them; the empty string holds a
    // place and must stay, or everything after it shifts. Any flag other than "Y" prints as
    // ROUTINE, and any patient type other than exactly "I" as Out-Patient.
    const QVariantList values{HospitalInfo.HospitalAddress,
                              HospitalInfo.HospitalPhone,
                              patient.HospNum,
                              patient.IDNum,
                              patient.PatientName,
                              patient.Age,
                              patient.Sex,
                              patient.Room,
                              accommodation(),
                              chargeSlip,
                              QString(),
                              priorityFlag.trimmed() == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"),
                              ExamChecks.TransplantText,
                              ExamChecks.DialysisText,
                              patient.Doctor,
                              patient.PatientType == QLatin1String("I") ? QStringLiteral("In-Patient")
                                                                         : QStringLiteral("Out-Patient"),
                              SignedOnEmployeeCode(),
                              section};
    // The report is shown only if it opened; either step failing gives false.
    return Open_Report(App_Path() + output.reportFile, values) && Show_Report(false, output.title, output.directPrint);
}

FormPrint Reprint_LabRequestForm(const RequestFormPatient& patient, const QString& chargeSlip,
                            const RequestFormOutput& output)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
                                      {patient.IDNum, Session.UnitDeptCode, chargeSlip, QStringLiteral("1")});
    if (rs.eof())
        return FormPrint::NoLines;
    Db().ExecuteProcedure(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {SignedOnEmployeeCode()});
    QString priority = rs.text("Type");
    // Replaces the texts in ExamChecks with those of the posted exams, read from the first row
    // while the recordset still stands on it. Print_LabRequestForm takes them from there.
    Set_TransplantDialysisText(rs.text("TRANSPLANT"), rs.text("DIALYSIS"));
    QString section;
    for (; !rs.eof(); rs.MoveNext()) {
        priority = formPriority(priority, rs.text("Type"));
        section = rs.text("Section");
        // Unlike a fresh send, nurse and charge date are those of the posted row; the date is
        // parsed and rewritten as server date text.
        saveFormLine({rs.text("code"), rs.text("Specimen"), section, rs.text("NURSE"), rs.text("Type"),
                      rs.text("RequestNum"), DateText::serverDateText(DateText::parse(rs.text("CHARGE DATE")))});
    }
    rs.Close();
    return Print_LabRequestForm(patient, chargeSlip.trimmed(), priority, section, output) ? FormPrint::Printed
                                                                                       : FormPrint::NotPrinted;
}

// False means only that the guarded reprint failed. Finding no lines, or a report that did not
// print, still returns true.
bool Reprint_ChargeSlip(const RequestFormPatient& patient, const QString& chargeSlip, const RequestFormOutput& output)
{
    const QString slip = chargeSlip.trimmed();
    // Starting at NoLines lets an empty slip skip the query and still reach the message below,
    // which words the two cases differently.
    FormPrint printed = FormPrint::NoLines;
    if (!slip.isEmpty()
        && !runGuarded(QString(), [&] { printed = Reprint_LabRequestForm(patient, slip, output); }))
        return false;
    if (printed == FormPrint::NoLines)
        MsgBox(slip.isEmpty() ? QStringLiteral("There is no charge slip of laboratory exams to re-print.")
                              : QStringLiteral("No laboratory exam is posted on charge slip ") + slip + QStringLiteral("."),
               vbInformation, QStringLiteral("Message"));
    return true;
}
