/*
 * Takes a cytology or a surgical pathology request for a patient, stores it through a laboratory
 * procedure and prints the matching form. The constructor builds both entry frames on the same
 * spot, and Form_Load then fills the combo boxes, whose change signals make Show_FormType reveal
 * one frame. That frame's visibility is the state cmdSave_Click goes by when it chooses what to
 * save. Both saves follow one order: take a control number into its box, store the request, then
 * print from the same boxes.
 */
#include "requests/frmCytology.h"

#include "base/Controls.h"
#include "base/DateText.h"
#include "base/Forms.h"
#include "base/MsgBox.h"
#include "base/Twips.h"
#include "platform/components/clsSignedOn.h"
#include "platform/controls/DatePicker.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kControlNumber = QStringLiteral("LABORATORY..Lab_RequestForm_GenerateControlNumber");
const QString kSaveCytology = QStringLiteral("LABORATORY..Lab_RequestForm_Cytology_SaveRequest");
const QString kSaveSurgical = QStringLiteral("LABORATORY..Lab_RequestForm_Surgical_SaveRequest");

// Free texts go to the laboratory with a backquote for every apostrophe.
QString freeText(const QString& text)
{
    return QString(text).replace(QLatin1Char('\''), QLatin1Char('`'));
}
QString freeText(const QLineEdit* box) { return freeText(box->text()); }

} // namespace

frmCytology::frmCytology(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCytology"));
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(twipsSize(9600, 8400));

    ControlBuilder b(this);
    cboFormType = b.comboBox(QStringLiteral("cboFormType"), 120, 120, 5000, 315);

    fraPatient = b.frame(QStringLiteral("fraPatient"), 120, 540, 9360, 435);
    ControlBuilder p = b.on(fraPatient);
    p.label(QString(), QStringLiteral("Patient Type:"), 60, 75, 1100, 255);
    cboPatientType = p.comboBox(QStringLiteral("cboPatientType"), 1200, 45, 2500, 315);
    p.label(QString(), QStringLiteral("Adm. # / Last Name:"), 3860, 75, 1660, 255);
    txtIDNum = p.textBox(QStringLiteral("txtIDNum"), 5520, 45, 2500, 315);

    fraDemoGraphics = b.frame(QStringLiteral("fraDemoGraphics"), 120, 1020, 9360, 1380);
    ControlBuilder d = b.on(fraDemoGraphics);
    // Puts a caption and its box side by side, the caption 30 twips lower to line up with the
    // text. For txtAge the caption starts at 7020 and the box at 7020 + 500 = 7520, ending at
    // 8120, just before the Sex caption at 8160.
    auto boxAt = [&d](const QString& name, const QString& caption, int left, int top, int labelWidth, int width) {
        d.label(QString(), caption, left, top + 30, labelWidth, 255);
        return d.textBox(name, left + labelWidth, top, width, 315);
    };
    txthospNum = boxAt(QStringLiteral("txthospNum"), QStringLiteral("Hosp. #:"), 60, 60, 800, 1400);
    txtName = boxAt(QStringLiteral("txtName"), QStringLiteral("Name:"), 2400, 60, 600, 3900);
    txtAge = boxAt(QStringLiteral("txtAge"), QStringLiteral("Age:"), 7020, 60, 500, 600);
    txtSex = boxAt(QStringLiteral("txtSex"), QStringLiteral("Sex:"), 8160, 60, 500, 500);
    txtRoom = boxAt(QStringLiteral("txtRoom"), QStringLiteral("Room:"), 60, 480, 800, 1400);
    txtWard = boxAt(QStringLiteral("txtWard"), QStringLiteral("Ward:"), 2400, 480, 600, 1500);
    txtdrID = boxAt(QStringLiteral("txtdrID"), QStringLiteral("Physician:"), 4560, 480, 900, 700);
    txtdrName = d.textBox(QStringLiteral("txtdrName"), 6180, 480, 3060, 315);
    txtControlNum = boxAt(QStringLiteral("txtControlNum"), QStringLiteral("Control #:"), 60, 900, 800, 1400);
    txtCompany = boxAt(QStringLiteral("txtCompany"), QStringLiteral("Company:"), 2400, 900, 900, 5940);
    // These boxes show the patient's data and are not typed in; Form_Load opens the control number
    // again in edit mode.
    for (QLineEdit* box : {txtIDNum, txthospNum, txtName, txtAge, txtSex, txtRoom, txtWard, txtdrID, txtdrName,
                           txtControlNum, txtCompany})
        setShowOnly(box);

    fraCytology = b.frame(QStringLiteral("fraCytology"), 120, 2460, 9360, 5220);
    ControlBuilder c = b.on(fraCytology);
    c.label(QString(), QStringLiteral("Specimen"), 60, 60, 3000, 255);
    txtSpecimen = c.textBox(QStringLiteral("txtSpecimen"), 60, 330, 5000, 315);
    PreCytology = c.checkBox(QStringLiteral("PreCytology"), QStringLiteral("Previous Cytology"), 5400, 330, 1900, 315);
    c.label(QString(), QStringLiteral("Date:"), 7380, 360, 500, 255);
    dtpPreCytology = dateBox(c, QStringLiteral("dtpPreCytology"), DateText::kShortDateFormat,
                             QStringLiteral("the previous cytology's date"), 7900, 330, 1380, 315);
    // Follows the Previous Cytology box through the toggled connection below, so it starts
    // disabled like the unticked box.
    dtpPreCytology->setEnabled(false);
    c.label(QString(), QStringLiteral("Brief Clinical History"), 60, 750, 3000, 255);
    txtHistory = c.memo(QStringLiteral("txtHistory"), 60, 1020, 9200, 1900);
    c.label(QString(), QStringLiteral("X-Ray Findings"), 60, 3000, 3000, 255);
    txtXRFindings = c.textBox(QStringLiteral("txtXRFindings"), 60, 3270, 9200, 315);
    c.label(QString(), QStringLiteral("Clinical Impression"), 60, 3690, 3000, 255);
    txtImpression = c.textBox(QStringLiteral("txtImpression"), 60, 3960, 9200, 315);
    c.label(QString(), QStringLiteral("Remarks"), 60, 4380, 3000, 255);
    txtRemarks = c.textBox(QStringLiteral("txtRemarks"), 60, 4650, 9200, 315);

    // Has the same position and size as fraCytology, so the two must never be shown together;
    // Show_FormType hides one whenever it shows the other.
    fraSurgical = b.frame(QStringLiteral("fraSurgical"), 120, 2460, 9360, 5220);
    ControlBuilder s = b.on(fraSurgical);
    struct Line
    {
        // The address of the member pointer, so that the loop can store the box it creates in the
        // right member.
        QLineEdit** box;
        const char* name;
        const char* caption;
    };
    const Line lines[] = {
        {&txtTissue, "txtTissue", "Source of Tissue:"},
        {&txtOperationType, "txtOperationType", "Type of Operation:"},
        {&txtOperationFindings, "txtOperationFindings", "Findings of Operation:"},
        {&txtPreOperartion, "txtPreOperartion", "Previous Operation/s:"},
        {&txtPrexrDate, "txtPrexrDate", "Previous Radiation therapy and dates:"},
        {&txtMestrualHistory, "txtMestrualHistory", "Menstrual History:"},
        {&txtPastDieseases, "txtPastDieseases",
         "Pertinet Clinical Data(Past dieseases, Present illness, and duration):"},
        {&txtClincalDiag, "txtClincalDiag", "Clinical Diagnosis:"},
        {&txtQuestions, "txtQuestions", "Any questions desired to be answered by pathological examination:"},
    };
    // Each caption and box pair takes 570 twips. The ninth starts at 60 + 8 * 570 = 4620 and its
    // box ends at 5160, inside the frame's 5220; a tenth would not fit.
    int top = 60;
    for (const Line& line : lines) {
        s.label(QString(), QString::fromLatin1(line.caption), 60, top, 9200, 255);
        *line.box = s.textBox(QString::fromLatin1(line.name), 60, top + 255, 9200, 285);
        top += 570;
    }
    // Matches form type 0, cytology, which Form_Load selects first.
    fraSurgical->hide();
    fraSurgical->setEnabled(false);

    cmdSave = b.button(QStringLiteral("cmdSave"), QStringLiteral("Save and Print"), 6600, 7800, 1400, 435);
    cmdClose = b.button(QStringLiteral("cmdClose"), QStringLiteral("Close"), 8080, 7800, 1400, 435);
    // Keeps Enter in a text box from pressing Save and Print or Close.
    for (QPushButton* button : {cmdSave, cmdClose})
        button->setAutoDefault(false);
    // Stays off until Form_Load has finished, so nothing can be saved before the form type and
    // patient type are set.
    cmdSave->setEnabled(false);

    connect(cboFormType, &QComboBox::currentIndexChanged, this, [this] { Show_FormType(cboFormType->currentIndex()); });
    // A change of patient type empties the admission number, whether the user or the code made the
    // change.
    connect(cboPatientType, &QComboBox::currentIndexChanged, this, [this] {
        Show_FormType(cboFormType->currentIndex());
        txtIDNum->clear();
    });
    connect(PreCytology, &QCheckBox::toggled, dtpPreCytology, &QWidget::setEnabled);
    connect(cmdSave, &QPushButton::clicked, this, &frmCytology::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // No control box: Save and Print and Close are the ways out.
    Forms::setTitleBar(this, {.closeBox = false});
}

// Selecting the patient type fires the handler that clears txtIDNum, so a caller has to fill that
// box after this call, not before. The form-type list is still empty at that moment; its index of
// -1 is ignored by Show_FormType.
void frmCytology::Form_Load()
{
    cboPatientType->addItems({QStringLiteral("Walk In Patients"), QStringLiteral("OPD/Regular Patients"),
                              QStringLiteral("Confined Patients")});
    cboPatientType->setCurrentIndex(2);
    cboPatientType->setEnabled(false);
    // Adding items to an empty combo box already moves its index from -1 to 0 and so shows the
    // cytology frame; the explicit selection after it then changes nothing.
    cboFormType->addItems(
        {QStringLiteral("Cytology Examination Request"), QStringLiteral("Surgical Pathology Consultation Request")});
    cboFormType->setCurrentIndex(0);
    // In edit mode the patient frame is locked and the control number becomes the box to type in.
    // Focus is moved there only if the box is already on screen.
    if (m_editMode) {
        fraPatient->setEnabled(false);
        setShowOnly(txtControlNum, false);
        if (txtControlNum->isVisible())
            txtControlNum->setFocus();
    }
    cmdSave->setEnabled(true);
}

// Any index other than 0 or 1 leaves the frames as they are, which covers the -1 of a combo box
// without a selection.
void frmCytology::Show_FormType(int index)
{
    if (index != 0 && index != 1)
        return;
    QFrame* shown = index == 0 ? fraCytology : fraSurgical;
    QFrame* hidden = index == 0 ? fraSurgical : fraCytology;
    shown->setEnabled(true);
    shown->show();
    hidden->hide();
}

void frmCytology::cmdSave_Click()
{
    // The calls run one by one: a number taken stays used, a request stored stays stored.
    runGuarded(QString(), [this] {
        // Asks whether the frame would show within this dialog, so the answer depends on the last
        // Show_FormType and not on whether the dialog itself is on screen.
        if (fraCytology->isVisibleTo(this))
            Save_CytologyRequest();
        else
            Save_SurgicalRequest();
    });
}

// The kind is "0" for cytology and "1" for surgical. The number goes into txtControlNum, where
// both the save and the print read it; if the procedure returns no row, the box keeps what it
// held.
void frmCytology::takeControlNumber(const QString& kind)
{
    Recordset rs = Db().CallProcedure(kControlNumber, {kind});
    if (!rs.eof())
        txtControlNum->setText(rs.text(QStringLiteral("CNumber")));
}

void frmCytology::Save_CytologyRequest()
{
    // Has to come first, because the values below read the control number from its box.
    takeControlNumber(QStringLiteral("0"));
    // The values carry no names, so their order must match the procedure's parameters. Free texts
    // pass through freeText, which turns "patient's" into "patient`s"; the numbers and the room go
    // as they stand.
    Db().ExecuteProcedure(kSaveCytology,
                          {txtIDNum->text(), txthospNum->text(), txtControlNum->text(), txtRoom->text(),
                           freeText(txtSpecimen), freeText(txtHistory->toPlainText()), freeText(txtXRFindings),
                           freeText(txtImpression), freeText(txtRemarks)});
    Print_CytologyForm(1);
}

void frmCytology::Save_SurgicalRequest()
{
    takeControlNumber(QStringLiteral("1"));
    // After the identifying values, the nine free texts follow the order of the boxes on the frame
    // from top to bottom. A new box needs its place both here and in the procedure.
    Db().ExecuteProcedure(kSaveSurgical,
                          {QStringLiteral("0"), txtIDNum->text(), txthospNum->text(), txtControlNum->text(),
                           txtRoom->text(), freeText(txtTissue), freeText(txtOperationType),
                           freeText(txtOperationFindings), freeText(txtPreOperartion), freeText(txtPrexrDate),
                           freeText(txtMestrualHistory), freeText(txtPastDieseases), freeText(txtClincalDiag),
                           freeText(txtQuestions)});
    Print_CytologyForm(2);
}

// Here 1 means cytology and 2 surgical, unlike the "0" and "1" given to takeControlNumber, so the
// two sets of codes must not be mixed. Any other value prints nothing.
void frmCytology::Print_CytologyForm(int kind)
{
    if (kind != 1 && kind != 2)
        return;
    // The names begin with a backslash because they are joined directly to the program's folder.
    const QString file =
        kind == 1 ? QStringLiteral("\\LabRequestForm_Cytology.rpt") : QStringLiteral("\\LabRequestForm_Surgical.rpt");
    // The form names the patient of the request as stored, not whoever was last picked in a list.
    const QVariantList values{SignedOn ? SignedOn->employeename() : QString(), HospitalInfo.HospitalAddress,
                              HospitalInfo.HospitalAddress2, txthospNum->text(), txtdrName->text(),
                              txtControlNum->text()};
    // The request is already stored by now, so a report that does not open costs only the
    // printout. Both kinds print under the same title.
    if (Open_Report(App_Path() + file, values))
        Show_Report(false, QStringLiteral("Cytology Request Form"), true);
}
