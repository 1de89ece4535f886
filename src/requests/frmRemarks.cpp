/*
 * Collects the details that go with a requested exam: priority, specimen, transplant and dialysis
 * status, quantity, remarks and study account. ShowFor passes a laboratory exam in through the
 * globals ExamID and DeptID, which Form_Load and the click handlers read and Command1_Click
 * clears. The answers go back through the globals RemarksAnswer and ExamChecks, so a caller finds
 * them there once ShowFor returns. For other departments the specimen controls stay disabled and
 * the study row hidden. The specimen and study lists are panels inside the dialog, laid over its
 * fields while one is being chosen.
 */
#include "requests/frmRemarks.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "base/MsgBox.h"
#include "common/DataList.h"
#include "common/RecordWindow.h"
#include "platform/components/clsKeyFilter.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Recordset.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"
#include "shared/modRequestChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The specimens an exam may take: the code hidden, the description under one wide caption.
const DataList kSpecimenList{{{"", 0, "code"}, {"            List of Specimens", 5000, "Description", DataList::Kind::FreeText}},
                             DataList::Fill::FirstIntoBlankRow,
                             0};

// The order of the two columns matters: the list takes them by position, and mshflexStudy_DblClick
// reads the account from grid column 1 and the company from column 2.
const QString kStudyAccountsSql = QStringLiteral(R"sql(
SELECT AccountNum AS Account, Company AS Company
FROM BUILD_FILE..tbCoCompany
WHERE labactive = 1
ORDER BY Company
)sql");

constexpr int kRemarksLimit = 100;
const QString kLaboratory = QStringLiteral("LB");
const QString kMessage = QStringLiteral("Message");

// An open charge record decides which admission is meant; the current patient stands in when none
// is loaded.
QString admissionShown()
{
    const RecordWindow* record = RecordWindow::loadedInstance(RecordWindow::Kind::Charge);
    return record ? record->txtId->text() : CurrentPatient.CurrentAdmissionNum;
}

QWidget* recordWindow() { return RecordWindow::loadedInstance(RecordWindow::Kind::Charge); }

} // namespace

// Form_Load reads the globals, not these arguments, so they are set before it runs. For another
// department they are left alone and the specimen controls are disabled instead.
void frmRemarks::ShowFor(const QString& examId, const QString& deptId)
{
    frmRemarks dialog(QApplication::activeWindow());
    if (deptId == kLaboratory) {
        ExamID = examId;
        DeptID = deptId;
    } else {
        dialog.lblSpecimen->setEnabled(false);
        dialog.cmdSpecimen->setEnabled(false);
    }
    // A failed load ends here, and the dialog is never shown half filled.
    if (!runGuarded(QStringLiteral("frmRemarks_Load"), [&] { dialog.Form_Load(); }))
        return;
    ShowModal(&dialog);
}

frmRemarks::frmRemarks(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRemarks"));
    setWindowTitle(QStringLiteral("Remarks Entry"));
    setFixedSize(twipsSize(5580, 4140));
    // No way out but Enter: Escape does not close the dialog.
    stayOnEscape(this);
    setFont(formFont(9.75, false, QStringLiteral("Arial")));

    ControlBuilder b(this);
    b.label(QString(), QStringLiteral("Exmination Type"), 120, 120, 1440, 255);
    // Index 0 is Routine and 1 is Stat; the handlers below rely on this order.
    Option1 = b.optionArray(QStringLiteral("Option1"), {QStringLiteral("Routine"), QStringLiteral("Stat")}, 1560, 80,
                            1100, 315, 1150);
    for (QRadioButton* option : Option1)
        option->setFont(formFont(11.25, false, QStringLiteral("Arial")));
    Option1[0]->setChecked(true);
    chkAMPickUp = b.checkBox(QStringLiteral("chkAMPickUp"), QStringLiteral("In AM Pick UP"), 3900, 120, 1560, 255);

    b.label(QString(), QStringLiteral("Specimen"), 120, 540, 1400, 255);
    lblSpecimen = b.label(QStringLiteral("lblSpecimen(1)"), QString(), 1560, 520, 3300, 300);
    lblSpecimen->setFrameShape(QFrame::Box);
    lblSpecimen->setAutoFillBackground(true);
    lblSpecimen->setStyleSheet(QStringLiteral("background: white"));
    cmdSpecimen = b.button(QStringLiteral("cmdSpecimen"), QStringLiteral("..."), 4920, 520, 450, 300);

    b.label(QString(), QStringLiteral("Transplant"), 120, 960, 1400, 255);
    cboTransplant = b.comboBox(QStringLiteral("cboTransplant"), 1560, 930, 2400, 315);
    cboTransplant->setEditable(true);
    cboTransplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    b.label(QString(), QStringLiteral("Dialysis"), 120, 1380, 1400, 255);
    cboDialysis = b.comboBox(QStringLiteral("cboDialysis"), 1560, 1350, 2400, 315);
    cboDialysis->setEditable(true);
    cboDialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});

    b.label(QString(), QStringLiteral("Quantity"), 120, 1800, 1400, 255);
    txtQuantity = b.textBox(QStringLiteral("txtQuantity"), 1560, 1770, 900, 330);
    // The quantity follows its arrows; the box only shows it.
    setShowOnly(txtQuantity);
    txtQuantity->setAlignment(Qt::AlignCenter);
    txtQuantity->setFont(formFont(11.25, true, QStringLiteral("Arial")));
    txtQuantity->setStyleSheet(QStringLiteral("color: #000080"));
    // The spin box is just wide enough for its arrows; the number appears in txtQuantity, which
    // follows valueChanged.
    udQuantity = b.add<QSpinBox>(QStringLiteral("udQuantity"), 2460, 1770, 255, 330);
    udQuantity->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // The upper limit is the largest value a qint16 holds, the type Command1_Click converts the
    // quantity to.
    udQuantity->setRange(1, 32767);
    // Stays off until Form_Load finds that the exam allows a quantity to be entered.
    udQuantity->setEnabled(false);
    connect(udQuantity, &QSpinBox::valueChanged, this, [this](int value) { txtQuantity->setText(QString::number(value)); });

    QLabel* remarksCaption =
        b.label(QString(), QStringLiteral("Remarks ( Excluding Additional Requests )"), 120, 2220, 4000, 255);
    remarksCaption->setFont(formFont(9.75, true, QStringLiteral("Arial")));
    txtRemarks = b.memo(QStringLiteral("txtRemarks"), 120, 2490, 5280, 660);
    txtRemarks->setFont(formFont(9, false, QStringLiteral("Arial")));
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRemarks->installEventFilter(this);

    lblStudyCaption = b.label(QStringLiteral("lblStudy(0)"), QStringLiteral("LAB Study Code"), 120, 3300, 1440, 255);
    lblStudy = b.label(QStringLiteral("lblStudy(2)"), QString(), 1560, 3270, 2400, 300);
    lblStudy->setFrameShape(QFrame::Box);
    lblStudy->setStyleSheet(QStringLiteral("background: white"));
    cmdStudy = b.button(QStringLiteral("cmdStudy"), QStringLiteral("..."), 4020, 3270, 450, 300);
    cmdStudy->setFont(formFont(9.75, true, QStringLiteral("Arial")));
    Command1 = b.button(QStringLiteral("Command1"), QStringLiteral("Enter"), 4320, 3660, 1080, 375);
    // Enter answers the dialog from any control that gives the key no meaning of its own (the
    // remarks box takes it as a new line).
    Command1->setDefault(true);

    // A child panel over the fields, hidden until cmdSpecimen_Click raises it.
    Picture1 = b.frame(QStringLiteral("Picture1"), 1560, 820, 3900, 1800);
    Picture1->setStyleSheet(QStringLiteral("#Picture1 { background: #0000FF }"));
    ControlBuilder p = b.on(Picture1);
    p.label(QString(), QStringLiteral("Click on the list to Select a Specimen"), 60, 30, 3780, 255)
        ->setStyleSheet(QStringLiteral("color: yellow"));
    mshflexSpecimen = p.add<MSHFlexGrid>(QStringLiteral("mshflexSpecimen"), 60, 300, 3780, 1440);
    Picture1->hide();

    pctStudy = b.frame(QStringLiteral("pctStudy"), 120, 820, 5340, 2400);
    ControlBuilder s = b.on(pctStudy);
    s.label(QString(), QStringLiteral("List of Account Codes for Laboratory Study"), 60, 30, 5220, 255)
        ->setStyleSheet(QStringLiteral("color: #000080"));
    mshflexStudy = s.add<MSHFlexGrid>(QStringLiteral("mshflexStudy"), 60, 300, 5220, 2040);
    // The focus can sit on the grid or on the view inside it, so both are watched for losing it.
    mshflexStudy->installEventFilter(this);
    mshflexStudy->view()->installEventFilter(this);
    pctStudy->hide();

    connect(cmdSpecimen, &QPushButton::clicked, this, guarded(QString(), [this] { cmdSpecimen_Click(); }));
    // A click on a specimen takes it and closes the list: the arrows only move through it.
    mshflexSpecimen->setKeyClicks(MSHFlexGrid::ClickOnEnterOnly);
    connect(mshflexSpecimen, &MSHFlexGrid::Click, this, guarded(QString(), [this] { mshflexSpecimen_Click(); }));
    connect(cmdStudy, &QPushButton::clicked, this, [this] { cmdStudy_Click(); });
    connect(mshflexStudy, &MSHFlexGrid::DblClick, this, [this] { mshflexStudy_DblClick(); });
    // The clicked signal comes from the user's clicks and not from setChecked, so code that sets
    // the box does not run the handler.
    connect(chkAMPickUp, &QCheckBox::clicked, this, guarded(QString(), [this] { chkAMPickUp_Click(); }));
    connect(Command1, &QPushButton::clicked, this, guarded(QString(), [this] { Command1_Click(); }));
    // No control box: Enter is the only way out.
    Forms::setTitleBar(this, {.closeBox = false});
}

void frmRemarks::showStudyRow(bool shown)
{
    lblStudyCaption->setVisible(shown);
    lblStudy->setVisible(shown);
    cmdStudy->setVisible(shown);
}

void frmRemarks::clearSpecimenList()
{
    layoutDataList(*mshflexSpecimen, kSpecimenList);
}

void frmRemarks::Form_Load()
{
    // The answers are globals that outlive the dialog, so those of the previous request are
    // cleared before this one starts.
    RemarksAnswer.StudyCode.clear();
    showStudyRow(false);
    // Enables the control for the laboratory and otherwise keeps what ShowFor set: a disabled
    // control stays disabled.
    lblSpecimen->setEnabled(DeptID == kLaboratory || lblSpecimen->isEnabled());
    cmdSpecimen->setEnabled(DeptID == kLaboratory || cmdSpecimen->isEnabled());
    RemarksAnswer.RequestRemarks.clear();
    clearSpecimenList();

    // The boxes show the status of the admission this dialog is for: read afresh, so an earlier
    // patient's texts never stand in for an admission with no status stored yet.
    ExamChecks.TransplantID = QStringLiteral("0");
    ExamChecks.DialysisID = QStringLiteral("0");
    ExamChecks.TransplantText = QStringLiteral("Non_Transplant");
    ExamChecks.DialysisText = QStringLiteral("None");
    // Runs after the defaults are set, so a stored status replaces them and a missing one leaves
    // them standing.
    Get_PatientOtherInfo(admissionShown(), recordWindow());
    // The status text is spelled with an underscore and the box entry with a hyphen. Without this
    // swap the box would show a text that Command1_Click does not recognise.
    cboTransplant->setEditText(ExamChecks.TransplantText == QLatin1String("Non_Transplant") ? QStringLiteral("Non-Transplant")
                                                                                            : ExamChecks.TransplantText);
    cboDialysis->setEditText(ExamChecks.DialysisText);

    // Set by hand because the spin box starts at its minimum of 1: setting it to 1 again changes
    // nothing, and valueChanged is not sent.
    txtQuantity->setText(QStringLiteral("1"));
    udQuantity->setValue(1);
    RemarksAnswer.AMPickUp = false;
    if (DeptID != kLaboratory)
        return;

    // Kept in a member for chkAMPickUp_Click. It stays empty for other departments, which tells
    // that handler there is no exam priority to apply.
    m_labExamId = ExamID.trimmed();
    lblSpecimen->setText(Get_LabSpecimen(m_labExamId));
    // Opens the specimen list at once for an exam with several specimens, and leaves it closed
    // otherwise.
    cmdSpecimen_Click();
    Set_ExamPriority(m_labExamId, {Option1[0], Option1[1]});
    // The different background shows that the quantity can be changed; for other exams it stays at
    // 1.
    if (Check_AllowQtyEntry(ExamID)) {
        udQuantity->setEnabled(true);
        txtQuantity->setStyleSheet(QStringLiteral("color: #000080; background: #A2C19F"));
    }

    mshflexStudy->Clear();
    Recordset rs = Db().OpenRecordset(kStudyAccountsSql);
    // The study accounts as the query names them: code and description.
    fillDataList(*mshflexStudy, rs, DataList{{{nullptr, 1000, 0}, {nullptr, 10000, 1, DataList::Kind::FreeText}}, DataList::Fill::Bound, 0});
    showStudyRow(true);
}

// Also called by Form_Load and by Command1_Click when the specimen is missing. The list is emptied
// first, so no rows of an earlier call remain, and it opens only when there is a choice to make.
void frmRemarks::cmdSpecimen_Click()
{
    clearSpecimenList();
    if (!ExamChecks.ManySpecimens) {
        Picture1->hide();
        return;
    }
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {ExamID.trimmed()});
    fillDataList(*mshflexSpecimen, rs, kSpecimenList);
    Picture1->show();
    Picture1->raise();
}

void frmRemarks::mshflexSpecimen_Click()
{
    const int row = mshflexSpecimen->Row();
    // Row 0 is the heading, so a click there chooses nothing and leaves the list open.
    if (row < 1)
        return;
    // Column 1 is the hidden code and column 2 the description. Both are set together because
    // Command1_Click asks for both.
    ExamChecks.SpecimenCode = mshflexSpecimen->TextMatrix(row, 1);
    lblSpecimen->setText(mshflexSpecimen->TextMatrix(row, 2));
    Picture1->hide();
}

void frmRemarks::cmdStudy_Click()
{
    pctStudy->show();
    pctStudy->raise();
    // The panel closes when the grid loses the focus, so the grid has to be given it first.
    mshflexStudy->setFocus();
}

void frmRemarks::mshflexStudy_DblClick()
{
    const int row = mshflexStudy->Row();
    // Answering No also drops an account chosen earlier, so the code and the label stay in step.
    // The panel closes either way.
    if (MsgBox(QStringLiteral("Are you sure that this lab exam. is covered by this Lab. Study Account?"),
               vbYesNo | vbQuestion, kMessage) == vbYes) {
        RemarksAnswer.StudyCode = mshflexStudy->TextMatrix(row, 1);
        lblStudy->setText(mshflexStudy->TextMatrix(row, 2));
    } else {
        RemarksAnswer.StudyCode.clear();
        lblStudy->clear();
    }
    pctStudy->hide();
}

// Ticking replaces the remarks with a fixed text, selects Routine and locks Stat. Unticking
// empties the remarks, including anything typed after the tick.
void frmRemarks::chkAMPickUp_Click()
{
    if (chkAMPickUp->isChecked()) {
        txtRemarks->setPlainText(QStringLiteral("In AM PICK UP"));
        Option1[0]->setChecked(true);
        Option1[1]->setEnabled(false);
        RemarksAnswer.AMPickUp = true;
        return;
    }
    txtRemarks->clear();
    // Stat is unlocked first, then Set_ExamPriority has the last word on both buttons for a
    // laboratory exam.
    Option1[1]->setEnabled(true);
    if (!m_labExamId.isEmpty())
        Set_ExamPriority(m_labExamId, {Option1[0], Option1[1]});
    RemarksAnswer.AMPickUp = false;
}

void frmRemarks::Command1_Click()
{
    // A laboratory request needs both the specimen's code and its text. If one is missing the
    // dialog stays open, and the list is offered again where the exam has several.
    if (DeptID == kLaboratory && (ExamChecks.SpecimenCode.isEmpty() || lblSpecimen->text().isEmpty())) {
        MsgBox(QStringLiteral("Please Select Specimen!"), vbExclamation, kMessage);
        cmdSpecimen_Click();
        return;
    }
    RemarksAnswer.StatFlag = Option1[1]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    RemarksAnswer.RequestRemarks = txtRemarks->toPlainText();
    // The box is editable. A text that is neither of the two entries leaves TransplantID as
    // Form_Load left it; the same holds for the dialysis box below, where "Post-Dialysis" gives
    // "2".
    const QString transplant = cboTransplant->currentText().trimmed();
    if (transplant == QLatin1String("Non-Transplant"))
        ExamChecks.TransplantID = QStringLiteral("0");
    else if (transplant == QLatin1String("Transplant"))
        ExamChecks.TransplantID = QStringLiteral("1");
    const QString dialysis = cboDialysis->currentText().trimmed();
    if (dialysis == QLatin1String("None"))
        ExamChecks.DialysisID = QStringLiteral("0");
    else if (dialysis == QLatin1String("Pre-Dialysis"))
        ExamChecks.DialysisID = QStringLiteral("1");
    else if (dialysis == QLatin1String("Post-Dialysis"))
        ExamChecks.DialysisID = QStringLiteral("2");
    const QString admission = admissionShown();
    // Stored first and read back next, so ExamChecks ends up with what is on file for the
    // admission.
    Update_OtherInfo(admission);
    Get_PatientOtherInfo(admission, recordWindow());
    RemarksAnswer.AMPickUp = chkAMPickUp->isChecked();
    // The conversion cannot overflow, since the arrows stop at 32767.
    RemarksAnswer.RequestQuantity = qint16(txtQuantity->text().toInt());
    // ShowFor sets these for the laboratory only. Left filled, they would make the next dialog for
    // another department behave as a laboratory one.
    ExamID.clear();
    DeptID.clear();
    accept();
}

bool frmRemarks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtRemarks && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Keys without a single printable character, such as the arrows, Backspace (8) and Enter
        // (13), go to the box untouched.
        if (typed.size() != 1 || typed.at(0).unicode() < 32)
            return false;
        // At 100 characters a further key is swallowed, unless text is selected, because the key
        // then replaces it: 100 with 5 selected becomes 96.
        if (txtRemarks->toPlainText().size() >= kRemarksLimit && !txtRemarks->textCursor().hasSelection())
            return true;
        // The hospital's records keep no apostrophe in remarks: one typed is kept as a backquote.
        const int ascii = typed.at(0).unicode();
        // Other characters are put in upper case, by the key filter or, when there is none, by Qt:
        // "a" (97) becomes "A" (65).
        const int use = ascii == '\'' ? int('`') : (KeyFilter ? KeyFilter->AllUppers(ascii) : int(QChar(char16_t(ascii)).toUpper().unicode()));
        // Inserting replaces a selection just as typing does. Returning true keeps the box from
        // adding the original character as well.
        txtRemarks->insertPlainText(QString(QChar(char16_t(use))));
        return true;
    }
    if ((watched == mshflexStudy || watched == mshflexStudy->view()) && event->type() == QEvent::FocusOut) {
        // Focus passing between the grid and its view stays inside the panel and leaves it open;
        // focus going anywhere else closes it.
        if (!pctStudy->isAncestorOf(QApplication::focusWidget()))
            pctStudy->hide();
    }
    return QDialog::eventFilter(watched, event);
}

// A press that reaches the dialog itself, outside the controls that handle their own clicks,
// closes both lists without choosing anything.
void frmRemarks::mousePressEvent(QMouseEvent* event)
{
    Picture1->hide();
    pctStudy->hide();
    QDialog::mousePressEvent(event);
}

void frmRemarks::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog opens for the keyboard: the control that has the focus shows it.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

