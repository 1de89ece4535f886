/*
 * Shows the patient in the shared context and stores one of two hemo locations for them. The
 * identity comes from CurrentPatient, but the preselected option comes from the patient list's
 * current row, so the list copies that row into the context before it shows the dialog. Both are
 * read once, at the end of construction. The dialog does not refresh the list; the list reloads
 * itself afterwards.
 */
#include "registration/frmHemoLocation.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "platform/controls/MSHFlexGrid.h"
#include "registration/frmHemoList.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kUpdateHemoLocation = QStringLiteral("HEMODIALYSIS..sp_Update_HemoLocation");

namespace Info {
// Positions in lblInfo of the value labels, 3 to 6; the captions take 0, 1, 2 and 7, which fills
// the eight places.
enum : int { HospNum = 3, AdmissionNum, PatientName, HemoNum };
}

// The location the list shows for its current row; empty when the list is not open.
QString listedLocation()
{
    if (!frmHemoList::Loaded())
        return {};
    const MSHFlexGrid* grid = frmHemoList::Get().MSHFlexList;
    // Trimmed because Form_Load compares the text exactly with "OPS" and "Main".
    return grid->TextMatrix(grid->Row(), PatientListWindow::ListCol::Location).trimmed();
}

} // namespace

frmHemoLocation::frmHemoLocation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHemoLocation"));
    setWindowTitle(QStringLiteral("Update Hemo Location"));
    Forms::setTitleBar(this);
    setFixedSize(twipsSize(5775, 3615));

    ControlBuilder b(this);
    QGroupBox* personal = b.groupBox(QStringLiteral("fraInfo"), QStringLiteral("Personal Information"), 120, 60, 5535, 1815);
    personal->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    ControlBuilder p = b.on(personal);
    lblInfo.resize(8);
    const struct { int index; const char* caption; } captions[] = {
        {0, "Hospital Number :"}, {1, "Admission Number :"}, {2, "Patient Name :"}, {7, "Hemo Number :"}};
    for (int row = 0; row < 4; ++row) {
        const int top = 300 + row * 360;
        lblInfo[captions[row].index] = p.label(ControlBuilder::arrayName(QStringLiteral("lblInfo"), captions[row].index),
                                               QString::fromLatin1(captions[row].caption), 120, top, 1695, 285);
        // Rows 0 to 2 give 3, 4 and 5, each three above its caption. The last row breaks the
        // pattern: caption 7 goes with value 6.
        const int value = row == 3 ? Info::HemoNum : Info::HospNum + row;
        QLabel* shown = p.label(ControlBuilder::arrayName(QStringLiteral("lblInfo"), value), {}, 1860, top - 15, 3495, 315);
        shown->setStyleSheet(QStringLiteral("background-color: white; color: black;"));
        shown->setFrameShape(QFrame::Box);
        lblInfo[value] = shown;
    }
    QGroupBox* where = b.groupBox(QStringLiteral("fraLocation"), {}, 120, 1935, 5535, 855);
    p.on(where).label(QStringLiteral("lblLocation"), QStringLiteral("Hemo Location"), 120, 120, 1695, 255)
        ->setStyleSheet(QStringLiteral("color: blue;"));
    optLocation = b.on(where).optionArray(QStringLiteral("optLocation"),
                                          {QStringLiteral("Hemo OPS"), QStringLiteral("Hemo Main")}, 240, 450, 1935, 285,
                                          2160);
    cmdOption = b.buttonArray(QStringLiteral("cmdOption"), {QStringLiteral("Update"), QStringLiteral("Exit")}, 2520, 2940,
                              1455, 435, 1680);
    // Qt makes a dialog's push buttons auto-default, so Enter could press Update unasked.
    for (QPushButton* button : cmdOption)
        button->setAutoDefault(false);
    onArrayClicked(cmdOption, this, guarded({}, [this](int index) { cmdOption_Click(index); }));
    // Must follow the building of the labels and options, which it fills.
    Form_Load();
}

void frmHemoLocation::Form_Load()
{
    for (int i = Info::HospNum; i <= Info::HemoNum; ++i)
        lblInfo[i]->clear();
    for (QRadioButton* option : optLocation) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted while the option is cleared.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    // Any other text, or a closed list, leaves both options unchecked, and Update then asks for a
    // choice.
    const QString listed = listedLocation();
    if (listed == QLatin1String("OPS"))
        optLocation[0]->setChecked(true);
    else if (listed == QLatin1String("Main"))
        optLocation[1]->setChecked(true);
    lblInfo[Info::HospNum]->setText(CurrentPatient.CurrentHospNum);
    lblInfo[Info::AdmissionNum]->setText(CurrentPatient.CurrentAdmissionNum);
    lblInfo[Info::PatientName]->setText(CurrentPatient.ListPatientName);
    lblInfo[Info::HemoNum]->setText(CurrentPatient.CurrentHemoNum);
}

void frmHemoLocation::cmdOption_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    if (!optLocation[0]->isChecked() && !optLocation[1]->isChecked()) {
        // The dialog stays open, so the nurse can choose and press Update again.
        MsgBox(QStringLiteral("Please select Hemo Location!"), vbOKOnly, AppTitle);
        return;
    }
    // The procedure gets one letter, "O" or "M", while the list shows "OPS" or "Main". If the call
    // throws, neither the success message nor accept is reached.
    Db().ExecuteProcedure(kUpdateHemoLocation,
                          {lblInfo[Info::HospNum]->text().trimmed(), lblInfo[Info::AdmissionNum]->text().trimmed(),
                           lblInfo[Info::HemoNum]->text().trimmed(),
                           optLocation[0]->isChecked() ? QStringLiteral("O") : QStringLiteral("M")});
    MsgBox(QStringLiteral("Patient`s Hemo Location Successfully Updated!"), vbOKOnly, AppTitle);
    accept();
}
