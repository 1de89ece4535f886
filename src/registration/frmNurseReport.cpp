/*
 * Builds one nurse's report entry and saves it through a stored procedure. The patient search
 * opened from the name box receives this window, and the class and priority options are disabled,
 * so the user types only the name, the start and end times and the highlights. Saving needs a
 * hospital or admission number, then a validated second user, and then runs the procedure in a
 * transaction. Only after that succeeds is the entry cleared and the pickers put back to the
 * server's clock, ready for the next patient.
 */
#include "registration/frmNurseReport.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "base/DateText.h"
#include "common/frmTransaction_UserValidation.h"
#include "platform/controls/DatePicker.h"
#include "registration/PatientListWindow.h"
#include "registration/frmSearchHemoPatients.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

const QString kSaveNurseReport = QStringLiteral("HEMODIALYSIS..sp_SaveNurseReport");

// Leaves a set of radio buttons with nothing selected, as it is before a patient is picked. Qt
// ignores setChecked(false) on the checked button of an auto-exclusive set, so exclusivity is
// switched off around the call and restored afterwards. Without that, the last patient's class and
// level would stay selected.
void uncheck(const std::vector<QRadioButton*>& options)
{
    for (QRadioButton* option : options) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

} // namespace

frmNurseReport::frmNurseReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNurseReport"));
    setWindowTitle(QStringLiteral("Nurse's Report"));
    Forms::setTitleBar(this);
    setFixedSize(twipsSize(9855, 7695));
    // No cancel button: the close box alone leaves what was typed unsaved.
    stayOnEscape(this);

    ControlBuilder b(this);
    fraPatient = b.groupBox(QStringLiteral("fraPatient"), QStringLiteral("Patient's Information"), 120, 60, 9615, 2295);
    ControlBuilder p = b.on(fraPatient);
    p.label({}, QStringLiteral("Hospital#"), 120, 300, 1095, 255);
    txtHospNum = p.textBox(QStringLiteral("txtHospNum"), 1260, 270, 1575, 315);
    p.label({}, QStringLiteral("Admission#"), 2955, 300, 1095, 255);
    txtIdNum = p.textBox(QStringLiteral("txtIdNum"), 4095, 270, 1575, 315);
    p.label({}, QStringLiteral("ADM. Date"), 5790, 300, 1095, 255);
    txtDateAdmitted = p.textBox(QStringLiteral("txtDateAdmitted"), 6930, 270, 2535, 315);
    p.label({}, QStringLiteral("Patient Name"), 120, 690, 1095, 255);
    txtPatient = p.textBox(QStringLiteral("txtPatient"), 1260, 660, 4410, 315);
    p.label({}, QStringLiteral("Room #"), 5790, 690, 1095, 255);
    txtRoom = p.textBox(QStringLiteral("txtRoom"), 6930, 660, 2535, 315);
    p.label({}, QStringLiteral("Age"), 120, 1080, 1095, 255);
    txtAge = p.textBox(QStringLiteral("txtAge"), 1260, 1050, 1575, 315);
    p.label({}, QStringLiteral("Sex"), 2955, 1080, 1095, 255);
    txtSex = p.textBox(QStringLiteral("txtSex"), 4095, 1050, 1575, 315);
    // The name box is left out of this list because it is where the user types to start the
    // search. The other boxes can be changed by code only.
    for (QLineEdit* box : {txtHospNum, txtIdNum, txtDateAdmitted, txtRoom, txtAge, txtSex})
        box->setEnabled(false);
    fraClass = p.groupBox(QStringLiteral("fraClass"), QStringLiteral("Patient Class"), 120, 1440, 4575, 735);
    optClass = b.on(fraClass).optionArray(QStringLiteral("optClass"), {QStringLiteral("Pay"), QStringLiteral("Service")},
                                          240, 300, 1800, 285, 2040);
    // Disabling the group box disables the options inside it, so class and level can be set by
    // code but not clicked. The same holds for fraLevel below.
    fraClass->setEnabled(false);
    fraLevel = p.groupBox(QStringLiteral("fraLevel"), QStringLiteral("Priority Level"), 4890, 1440, 4575, 735);
    optLevel = b.on(fraLevel).optionArray(QStringLiteral("optLevel"),
                                          {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 240, 300,
                                          1200, 285, 1440);
    fraLevel->setEnabled(false);

    fraDetails = b.groupBox(QStringLiteral("fraDetails"), QStringLiteral("Schedule Sheet Details"), 120, 2460, 9615, 4575);
    ControlBuilder d = b.on(fraDetails);
    d.label({}, QStringLiteral("Hemo Census"), 120, 300, 1215, 255);
    cmbList = d.comboBox(QStringLiteral("cmbList"), 1380, 270, 1695, 315);
    cmbList->addItems({QStringLiteral("Main"), QStringLiteral("Annex")});
    d.label({}, QStringLiteral("STN"), 3240, 300, 600, 255);
    txtSTN = d.textBox(QStringLiteral("txtSTN"), 3840, 270, 1335, 315);
    d.label({}, QStringLiteral("Actual HD"), 5340, 300, 1095, 255);
    txtHD = d.textBox(QStringLiteral("txtHD"), 6480, 270, 2985, 315);
    d.label({}, QStringLiteral("Shift"), 120, 690, 1215, 255);
    cmbShift = d.comboBox(QStringLiteral("cmbShift"), 1380, 660, 1695, 315);
    cmbShift->addItems({QStringLiteral("6am - 2pm"), QStringLiteral("2pm - 10pm"), QStringLiteral("10pm - 6am"),
                        QStringLiteral("6:30am"), QStringLiteral("12:00nn"), QStringLiteral("5:30pm"),
                        QStringLiteral("11:00pm")});
    d.label({}, QStringLiteral("TX Mode"), 3240, 690, 1095, 255);
    txtTX = d.textBox(QStringLiteral("txtTX"), 4335, 660, 5130, 315);
    const QStringList nurseCaptions{QStringLiteral("Primary Nurse"), QStringLiteral("Nurse Name"), QStringLiteral("Nurse Name")};
    // Rows are 390 twips apart and each label sits 30 below the top of its box: for i = 2 the box
    // is at 1050 + 780 = 1830 and the label at 1860.
    for (int i = 0; i < 3; ++i) {
        d.label({}, nurseCaptions[i], 120, 1080 + i * 390, 1215, 255);
        txtNurse1.push_back(d.textBox(ControlBuilder::arrayName(QStringLiteral("txtNurse1"), i), 1380, 1050 + i * 390,
                                      3795, 315));
    }
    // Nothing in the system fills these; they stay as they are and are saved empty.
    for (QLineEdit* box : {txtSTN, txtHD, txtTX, txtNurse1[0], txtNurse1[1], txtNurse1[2]})
        setShowOnly(box);
    cmbList->setEnabled(false);
    cmbShift->setEnabled(false);

    QGroupBox* started = d.groupBox(QStringLiteral("fraStarted"), QStringLiteral("Date Time Started"), 5340, 1020, 4125, 735);
    dtpStartDate = dateBox(b.on(started), QStringLiteral("dtpStartDate"), DateText::kShortDateFormat,
                           QStringLiteral("the date started"), 120, 300, 1935, 315);
    dtpStartTime = dateBox(b.on(started), QStringLiteral("dtpStartTime"), DateText::kTimeFormat,
                           QStringLiteral("the time started"), 2160, 300, 1815, 315);
    QGroupBox* ended = d.groupBox(QStringLiteral("fraEnded"), QStringLiteral("Date Time Ended"), 5340, 1830, 4125, 735);
    dtpEndDate = dateBox(b.on(ended), QStringLiteral("dtpEndDate"), DateText::kShortDateFormat,
                         QStringLiteral("the date ended"), 120, 300, 1935, 315);
    dtpEndTime = dateBox(b.on(ended), QStringLiteral("dtpEndTime"), DateText::kTimeFormat, QStringLiteral("the time ended"),
                         2160, 300, 1815, 315);
    for (DatePicker* date : {dtpStartDate, dtpEndDate})
        date->setCalendarPopup(true);

    d.label({}, QStringLiteral("HIGHLIGHTS / ADMINISTRATIVE / CLINICALS"), 120, 2280, 5055, 255);
    txtHighlights = d.richText(QStringLiteral("txtHighlights"), 120, 2580, 9345, 1875);

    cmdSave = b.button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), 8280, 7140, 1455, 435);
    // An auto-default button in a QDialog is pressed by Enter from other fields, which would start
    // a save while the user is still filling in the entry.
    cmdSave->setAutoDefault(false);
    connect(cmdSave, &QPushButton::clicked, this, guarded(QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); }));
    // The filter sees the keys of the name box before the box does, which lets eventFilter replace
    // or drop a character. Form_Load comes last because it sets widgets created above, and it
    // reads the server's clock, so a DbError can leave the constructor.
    txtPatient->installEventFilter(this);
    Form_Load();
}

void frmNurseReport::Form_Load()
{
    txtPatient->setEnabled(true);
    txtPatient->setReadOnly(false);
    // Index -1 means no selection, and currentText() is then empty, which is what cmdSave_Click
    // sends for the census and the shift.
    cmbList->setCurrentIndex(-1);
    cmbShift->setCurrentIndex(-1);
    setPickersToServerDate(false);
}

void frmNurseReport::setPickersToServerDate(bool withSeconds)
{
    // The clock is read once so that all four pickers agree; separate reads could fall on either
    // side of a minute or of midnight. Start and end therefore begin equal, and the user moves
    // them apart.
    const QDateTime now = ServerNow();
    QTime time = now.time();
    // Drops the seconds: 14:35:48 becomes 14:35:00.
    if (!withSeconds)
        time = QTime(time.hour(), time.minute());
    for (DatePicker* date : {dtpStartDate, dtpEndDate})
        date->setDate(now.date());
    for (DatePicker* picker : {dtpStartTime, dtpEndTime})
        picker->setTime(time);
}

// Routes typing in the name box through txtPatient_KeyPress. Enter and single printable characters
// are consumed here. Backspace, arrows and Ctrl shortcuts carry no printable text, so they fall
// through to the box's own handling.
bool frmNurseReport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPatient && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            int enter = 13;
            // The key code goes in a variable because the handler takes it by reference and sets
            // it to 0. Returning true keeps Enter from travelling on to the dialog.
            runGuarded(QString(), [&] { txtPatient_KeyPress(enter); });
            return true;
        }
        const QString typed = key->text();
        if (typed.size() == 1 && typed.at(0).isPrint()) {
            int keyAscii = typed.at(0).unicode();
            txtPatient_KeyPress(keyAscii);
            // The handler may have changed the code or set it to 0 to refuse the key. The box
            // never sees the original event, so the resulting character has to be inserted here;
            // insert() also replaces selected text, as normal typing would.
            if (keyAscii != 0)
                txtPatient->insert(QString(QChar(char16_t(keyAscii))));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Works on the key code in place: 13 opens the search, and any other code goes to the name filter,
// whose result the caller reads back from the same variable.
void frmNurseReport::txtPatient_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) {
        PatientListWindow::filterNameKey(keyAscii);
        return;
    }
    keyAscii = 0;
    frmSearchHemoPatients search(*this, this);
    // What was typed so far becomes the first search text, so the user need not type the name
    // again.
    search.txtSearch[0]->setText(txtPatient->text());
    ShowModal(&search);
}

// Joins a date picker and a time picker into the single text the procedure receives for a start or
// an end, with one space between the two parts.
QString frmNurseReport::startOrEnd(const DatePicker* date, const DatePicker* time) const
{
    return DateText::shortDate(date->date()).trimmed() + QStringLiteral(" ")
           + time->time().toString(DateText::kTimeFormat).trimmed();
}

void frmNurseReport::cmdSave_Click()
{
    // Both number boxes are disabled, so a name that was typed without picking a patient leaves
    // them empty and is stopped here. One of the two numbers is enough to go on.
    if (txtIdNum->text().isEmpty() && txtHospNum->text().isEmpty()) {
        MsgBox(QStringLiteral("Cannot Save Incomplete Data!"), vbInformation, AppTitle);
        txtPatient->setFocus(Qt::OtherFocusReason);
        return;
    }
    frmTransaction_UserValidation validation(this);
    ShowModal(&validation);
    // A blank user ID after the validation window ends the save without a message and leaves the
    // entry on screen.
    if (ValidatedUser.ValidatedUserID.trimmed().isEmpty())
        return;
    ValidatedUser.SavedByUserID = ValidatedUser.ValidatedUserID;
    ValidatedUser.SavedByUserName = ValidatedUser.ValidatedUserName;

    // Any state other than "Pay" selected is sent as "S".
    const QString classCode = optClass[0]->isChecked() ? QStringLiteral("P") : QStringLiteral("S");
    const QStringList levels{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (int i = 0; i < 3; ++i)
        if (optLevel[i]->isChecked()) {
            m_priority = levels[i];
            break;
        }
    // The procedure takes these by position, so their order must not change. The nurses are
    // interleaved with the times: nurse 0, start, nurse 1, end, nurse 2. The validated user goes
    // last.
    const QVariantList values{txtHospNum->text(), txtIdNum->text(), txtDateAdmitted->text(), txtPatient->text(),
                              txtRoom->text(), txtAge->text(), txtSex->text(), classCode, m_priority,
                              cmbList->currentText(), txtSTN->text(), txtHD->text(), txtTX->text(),
                              txtNurse1[0]->text(), startOrEnd(dtpStartDate, dtpStartTime), txtNurse1[1]->text(),
                              startOrEnd(dtpEndDate, dtpEndTime), txtNurse1[2]->text(), cmbShift->currentText(),
                              txtHighlights->toPlainText(), ValidatedUser.SavedByUserID};
    // The entry is committed before the user is told it is saved and before it leaves the screen:
    // a failure keeps it there, rolled back, to be saved again.
    try {
        InTransaction([&] { Db().ExecuteProcedure(kSaveNurseReport, values); });
    } catch (const DbError& e) {
        showFailure({}, QStringLiteral("Error While Saving Schedule Sheet  ") + e.Description(), AppTitle, vbOKOnly);
        return;
    }
    MsgBox(QStringLiteral("Successfully Saved!"), vbInformation, AppTitle);
    clearEntry();
}

// Runs only after a committed save. Emptying both patient numbers also makes cmdSave_Click refuse
// a second click until another patient is picked.
void frmNurseReport::clearEntry()
{
    for (QLineEdit* box : {txtHospNum, txtIdNum, txtPatient, txtAge, txtSex, txtSTN, txtHD, txtTX, txtNurse1[0],
                           txtNurse1[1], txtNurse1[2]})
        box->clear();
    uncheck(optClass);
    uncheck(optLevel);
    cmbList->setCurrentIndex(-1);
    cmbShift->setCurrentIndex(-1);
    txtHighlights->clear();
    // Asks the server last: if that read fails, the saved entry is already off the screen and
    // cannot be saved twice.
    setPickersToServerDate(true);
}
