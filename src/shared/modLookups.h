#pragma once
// Small look-ups in the hospital's databases that windows of every subsystem call, and the few
// helpers without database access that go with them. They keep no state; what outlives a call goes
// into the shared variables (SpecimenCode, ManySpecimens, TransplantID, DialysisID, TransplantText,
// DialysisText). A failing database call raises DbError for the caller to report.
#include <QString>
#include <QVariant>
#include <vector>

class QAbstractButton;
class QProgressBar;
class QTextEdit;
class QWidget;

// Sets the bar's range for a load of `count` rows numbered from `start`; count 0 leaves it alone.
void Init_ProgressBar(QProgressBar* bar, qint16 start, qint16 count);
// A Null becomes one blank, anything else its text, in the caller's variable; returns that text.
QString Check_Null(QVariant& value);
// Appends a styled run to the clinical summary box of the record window in use, which the caller
// hands over; colour is a 32-bit value with its bytes in blue-green-red order.
void Put_ClinicalText(QTextEdit* rtbClinical, const QString& text, qint16 size, const QString& fontName,
                      quint32 colour, bool italic, bool underline);
// Right-aligns the trimmed text in `width` characters (alignment 1 only; any other gives empty text).
// Text whose trimmed length reaches the width comes back exactly as passed.
QString Pad_Left(const QString& text, qint16 width, qint16 alignment);
// Left-aligns the trimmed text in `width` characters, for fixed-width cells; text whose trimmed length
// reaches the width comes back exactly as passed.
QString padRight(const QString& text, int width);

QString Get_LabSpecimen(const QString& examId);
// Option1: the details dialog's "Routine" (0) and "Stat" (1) buttons.
void Set_ExamPriority(const QString& examId, const std::vector<QAbstractButton*>& Option1);
QString Get_ARCode(const QString& deptCode, const QString& moduleCode, const QString& kind);
QString Get_RoomClass(const QString& roomId);
QString Get_PackageRate(const QString& packageId, const QString& roomClass);
// Stores the transplant and dialysis codes for the admission shown in the record window.
void Update_OtherInfo(const QString& admissionNum);
// Writes the transplant and dialysis codes of an admission to the shared variables and sets the
// record window's caption from the patient's executive package.
void Get_PatientOtherInfo(const QString& admissionNum, QWidget* recordWindow);
QString Get_PatientClassification(const QString& hospNum, const QString& admissionNum, const QString& patientType);
QString Get_OldHospNum(const QString& hospNum);
QString Get_AccountRemarks(const QString& hospNum, const QString& admissionNum);
QString Get_AccountNum(const QString& hospNum, const QString& admissionNum);
// Both of the registration's account at once, from one reading of its rows.
struct RegistrationAccount
{
    QString number;  // Get_AccountNum's
    QString remark;  // Get_AccountRemarks'
};
RegistrationAccount Get_Account(const QString& hospNum, const QString& admissionNum);
