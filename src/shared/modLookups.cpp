/*
 * Small look-ups and text helpers shared by the windows. A look-up sends trimmed codes or the
 * exam's code through Db(), reads the first row and stops early when there is none; database
 * failures pass to the caller as DbError. Specimen, transplant and dialysis answers also go into
 * the shared ExamChecks, so the order of calls matters: Update_OtherInfo sends the two IDs that
 * ExamChecks holds at that moment, which Get_PatientOtherInfo loads.
 */
#include "shared/modLookups.h"

#include "platform/server/ServerFunctions.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QAbstractButton>
#include <QProgressBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace {

const QString kOldHospNumSql = QStringLiteral(R"sql(SELECT OldHospNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?)sql");
const QString kOldHospNumCallSql = QStringLiteral(R"sql(SELECT PATIENT_DATA.dbo.fn_GetOldHospNum(?) AS OldHospNum)sql");

// The server's clock decides: Saturday (weekday 7, Sunday being 1) and after 17:00:00 are stat.
const QString kExamPrioritySql = QStringLiteral(R"sql(
SELECT IFNULL(stat, '') AS stat, CAST(strftime('%w', GETDATE()) AS INTEGER) + 1 AS WeekDayNum,
       CASE WHEN GETDATE() > date(GETDATE()) || ' 17:00:00' THEN 'T' ELSE 'F' END AS AfterFive
FROM BUILD_FILE..tbcoLabExam WHERE LabexamID = ?)sql");

const QString kPackageRatesSql = QStringLiteral(R"sql(
SELECT RateA, RateB, RateC, RateD, RateE FROM INVENTORY..tbInvPackage WHERE packageid = ?)sql");

// The outer join keeps an admission that has no known package. Missing IDs arrive as '0', which
// codeText turns into "Non_Transplant" and "None".
const QString kOtherInfoSql = QStringLiteral(R"sql(
SELECT IFNULL(p.transplantID, '0') AS transplantID, IFNULL(p.dialysisID, '0') AS dialysisID,
       IFNULL(e.Description, '') AS Description
FROM PATIENT_DATA..tbPatient2 p
LEFT OUTER JOIN BUILD_FILE..tbExecPackageCode e ON e.PackageID = p.PackageId
WHERE p.IDNum = ?)sql");

// The old hospital number is a function of the patient index's database.
[[maybe_unused]] const bool kFunctionsRegistered = [] {
    // Runs while static variables are initialised; the constant exists only to trigger it.
    ServerFunctions::add(QStringLiteral("PATIENT_DATA..fn_GetOldHospNum"), 1,
                         [](Connection& c, const QVariantList& a) -> QVariant {
                             // Uses the connection handed in, not Db(). A hospital number without
                             // a master row yields an invalid variant.
                             Recordset rs = c.query(kOldHospNumSql, {a.value(0)});
                             return rs.eof() ? QVariant() : rs.Fields(0);
                         });
    return true;
}();

// A field read as text that may not be Null: the server's own complaint when it is.
QString requiredText(const Recordset& rs, const QString& field)
{
    if (rs.isNull(field))
        throw DbError(QStringLiteral("Invalid use of Null"), 94);
    return rs.text(field);
}

// Picks the wording for a code, ignoring blanks around it. An unknown code keeps the previous
// wording, and so does "2" when the caller passes no third text, as for transplants.
QString codeText(const QString& code, const QString& zero, const QString& one, const QString& two,
                 const QString& previous)
{
    const QString c = code.trimmed();
    if (c == QLatin1String("0"))
        return zero;
    if (c == QLatin1String("1"))
        return one;
    if (c == QLatin1String("2") && !two.isEmpty())
        return two;
    return previous;
}

// The latest admission date comes first because Get_Account reads one row only. The outer join
// keeps accounts that have no company.
const QString kAccountRowsSql = QStringLiteral(R"sql(
SELECT m.AccountNum, m.HospNum, c.Company FROM HEMODIALYSIS..tbHemoMaster m
LEFT OUTER JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = m.AccountNum
WHERE m.HospNum = ? AND m.IDNum = ? ORDER BY m.AdmDate DESC)sql");

} // namespace

void Init_ProgressBar(QProgressBar* bar, qint16 start, qint16 count)
{
    // With nothing to count the bar keeps the range it had.
    if (count == 0 || !bar)
        return;
    // Both ends count: start 1 and count 10 give 10 steps, start 0 and count 10 give 11. The sum
    // is done in int so that leaving the 16-bit range can be detected: start 0 and count 32767
    // give 32768, which raises Overflow.
    const int maximum = int(count) - int(start) + 1;
    if (maximum > 32767 || maximum < -32768)
        throw DbError(QStringLiteral("Overflow"), 6);
    bar->setMinimum(0);
    bar->setMaximum(maximum);
}

// Changes the caller's variable as well as returning the text: an invalid or Null value becomes
// one blank, anything else its text form.
QString Check_Null(QVariant& value)
{
    if (!value.isValid() || value.isNull())
        value = QStringLiteral(" ");
    else
        value = value.toString();
    return value.toString();
}

void Put_ClinicalText(QTextEdit* rtbClinical, const QString& text, qint16 size, const QString& fontName, quint32 colour,
                         bool italic, bool underline)
{
    QTextCursor cursor = rtbClinical->textCursor();
    // Starts from the box's current format: the bold the composer set on the selection stays.
    QTextCharFormat format = rtbClinical->currentCharFormat();
    format.setFontFamilies({fontName});
    // The colour number holds red in its lowest byte, then green, then blue: 0x0000FF is pure red
    // and 0xFF0000 pure blue.
    format.setForeground(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
    format.setFontPointSize(size);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    // insertText replaces the selection, so the selected text is put back in front of the new
    // text. Both parts then carry the one format built above.
    const QString selected = cursor.selectedText();
    cursor.insertText(selected + text, format);
    rtbClinical->setTextCursor(cursor);
}

// Right-aligns the trimmed text: " 42 " at width 5 becomes three blanks and "42". Alignment 1 is
// the one handled; any other value gives an empty text.
QString Pad_Left(const QString& text, qint16 width, qint16 alignment)
{
    if (alignment != 1)
        return {};
    const QString t = text.trimmed();
    if (t.size() < width)
        return QString(width - t.size(), u' ') + t;
    // Text that already fills the width is neither cut nor trimmed.
    return text;
}

// The left-aligned counterpart: "AB" at width 4 becomes "AB" and two blanks, while longer text
// comes back unchanged.
QString padRight(const QString& text, int width)
{
    const QString t = text.trimmed();
    if (t.size() < width)
        return t + QString(width - t.size(), u' ');
    return text;
}

QString Get_LabSpecimen(const QString& examId)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {examId.trimmed()});
    const int rows = rs.RecordCount();
    // Set on every call, so the flag of the exam looked up before cannot linger. Several specimens
    // give an empty code and name, which a caller can tell from no specimen at all: code "0" and
    // "None".
    ExamChecks.ManySpecimens = rows > 1;
    if (rows > 1) {
        ExamChecks.SpecimenCode = QString();
        return {};
    }
    if (rows == 0) {
        ExamChecks.SpecimenCode = QStringLiteral("0");
        return QStringLiteral("None");
    }
    ExamChecks.SpecimenCode = rs.text(QStringLiteral("code"));
    return rs.text(QStringLiteral("Description"));
}

void Set_ExamPriority(const QString& examId, const std::vector<QAbstractButton*>& Option1)
{
    Recordset rs = Db().OpenRecordset(kExamPrioritySql, {examId});
    // An unknown exam leaves both buttons as they are.
    if (rs.eof())
        return;
    const QString flag = rs.text(QStringLiteral("stat"));
    const int weekday = rs.Fields(QStringLiteral("WeekDayNum")).toInt();
    const QString afterFive = rs.text(QStringLiteral("AfterFive"));
    rs.Close();
    // The list must hold the routine button first and the stat button second; at() throws when
    // either is missing.
    QAbstractButton* routine = Option1.at(0);
    QAbstractButton* stat = Option1.at(1);
    // "Y" and "N" fix the choice by disabling the other button. Each branch also enables its own
    // button, since an earlier exam may have disabled it.
    if (flag == QLatin1String("Y")) {
        stat->setChecked(true);
        routine->setEnabled(false);
        stat->setEnabled(true);
    } else if (flag == QLatin1String("N")) {
        routine->setChecked(true);
        stat->setEnabled(false);
        routine->setEnabled(true);
    } else {
        routine->setEnabled(true);
        stat->setEnabled(true);
        // Here the clock only proposes and the user may still change it. Saturday 10:00 and
        // Tuesday 18:30 start as stat; Tuesday 10:00 and Sunday 10:00 start as routine.
        if (weekday == 7 || afterFive == QLatin1String("T"))
            stat->setChecked(true);
        else
            routine->setChecked(true);
    }
}

QString Get_ARCode(const QString& deptCode, const QString& moduleCode, const QString& kind)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..sp_Get_ARCodes"),
                                      {deptCode.trimmed(), moduleCode.trimmed(), kind.trimmed()});
    return rs.eof() ? QString() : rs.text(QStringLiteral("ARCode"));
}

QString Get_RoomClass(const QString& roomId)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..sp_Nurse_Get_RoomClassification"), {roomId.trimmed()});
    // An unknown room gives an empty text, but a room whose class is Null raises error 94.
    return rs.eof() ? QString() : requiredText(rs, QStringLiteral("RoomClassID"));
}

QString Get_PackageRate(const QString& packageId, const QString& roomClass)
{
    Recordset rs = Db().OpenRecordset(kPackageRatesSql, {packageId.trimmed()});
    if (rs.eof())
        return {};
    static const QStringList classes = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                        QStringLiteral("D"), QStringLiteral("E")};
    const int column = classes.indexOf(roomClass.trimmed());  // exact: a lower-case letter picks nothing
    if (column < 0)
        return {};
    // "B " is trimmed to "B" and reads RateB. Only the five listed letters get this far, so the
    // built name is always a column of the query.
    const QString field = QStringLiteral("Rate") + classes.at(column);
    // Handed on as the server prints a number: the charging windows put it into a price cell.
    return pesoText(rs.money(field), PesoForm::SignPosition);
}

void Update_OtherInfo(const QString& admissionNum)
{
    // The IDs come from the shared state, not from the admission passed in, so they must be set
    // for this same admission first.
    Db().ExecuteProcedure(QStringLiteral("STATION..sp_Nurse_Update_OtherInfo"),
                          {admissionNum, ExamChecks.TransplantID, ExamChecks.DialysisID, QStringLiteral("I")});
}

void Get_PatientOtherInfo(const QString& admissionNum, QWidget* recordWindow)
{
    Recordset rs = Db().OpenRecordset(kOtherInfoSql, {admissionNum.trimmed()});
    // Without a row the title and the shared IDs and texts stay as they were.
    if (rs.eof())
        return;
    ExamChecks.TransplantID = rs.text(QStringLiteral("transplantID"));
    ExamChecks.DialysisID = rs.text(QStringLiteral("dialysisID"));
    const QString package = rs.text(QStringLiteral("Description")).trimmed();
    // A caller without a window passes null and gets only the shared values updated.
    if (recordWindow) {
        recordWindow->setWindowTitle(package.isEmpty()
                                         ? QStringLiteral("Clinical Procedures")
                                         : QString(40, u' ') + QStringLiteral(" Executive Package Type : ") + package);
    }
    // The texts follow the IDs just read, and the current text goes in as the fallback for an
    // unknown code.
    ExamChecks.TransplantText = codeText(ExamChecks.TransplantID, QStringLiteral("Non_Transplant"), QStringLiteral("Transplant"), {},
                              ExamChecks.TransplantText);
    ExamChecks.DialysisText = codeText(ExamChecks.DialysisID, QStringLiteral("None"), QStringLiteral("Pre-Dialysis"),
                            QStringLiteral("Post-Dialysis"), ExamChecks.DialysisText);
}

QString Get_PatientClassification(const QString& hospNum, const QString& admissionNum, const QString& patientType)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_Get_Patient_Classification"),
                                      {hospNum.trimmed(), admissionNum.trimmed(), patientType.trimmed()});
    if (rs.eof())
        return {};
    // Only the first letter counts, in upper case: "opd" gives "O".
    return requiredText(rs, QStringLiteral("PatientType")).left(1).toUpper();
}

QString Get_OldHospNum(const QString& hospNum)
{
    Recordset rs = Db().OpenRecordset(kOldHospNumCallSql, {hospNum.trimmed()});
    return rs.eof() ? QString() : rs.text(QStringLiteral("OldHospNum"));
}

RegistrationAccount Get_Account(const QString& hospNum, const QString& admissionNum)
{
    Recordset rs = Db().OpenRecordset(kAccountRowsSql, {hospNum.trimmed(), admissionNum.trimmed()});
    if (rs.eof())
        return {};
    const QString account = rs.text(QStringLiteral("AccountNum"));
    // An account that is Null, empty or the patient's own hospital number means the patient pays:
    // hospital number "1001" with account "1001" reads "Personal". Any other account is described
    // by its company's name, and the number is handed back as read in both cases.
    const bool personal =
        rs.isNull(QStringLiteral("AccountNum")) || account.isEmpty() || account == rs.text(QStringLiteral("HospNum"));
    return {account, personal ? QStringLiteral("Personal") : rs.text(QStringLiteral("Company"))};
}

QString Get_AccountRemarks(const QString& hospNum, const QString& admissionNum)
{
    // This and Get_AccountNum each run the query anew; a caller that needs both values gets them
    // from one Get_Account call.
    return Get_Account(hospNum, admissionNum).remark;
}

QString Get_AccountNum(const QString& hospNum, const QString& admissionNum)
{
    return Get_Account(hospNum, admissionNum).number;
}
