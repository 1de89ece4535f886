/*
 * Builds the dialog in which a dialysis patient is registered, loads an earlier registration into
 * it, checks the entries and stores them. A picked patient's data travels through the shared
 * Registration and CurrentPatient records: loadRegistrationRow reads the stored row into them,
 * fillFromMaster and showPickedClassification copy them to the controls, and writeRegistrationRow
 * sends the controls back to the database. m_edited is set while a stored registration is being
 * edited and is empty for a new one. Dates are judged by the server's clock, not the
 * workstation's. commitSave wraps the writing step in a transaction and closes the window only
 * after it succeeded.
 */
#include "registration/RegistrationWindow.h"

#include "base/Controls.h"
#include "base/DateText.h"
#include "base/Forms.h"
#include "base/Twips.h"
#include "common/frmMessage.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/controls/DatePicker.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <utility>

namespace {

const QString kIncompleteData =
    QStringLiteral("Can't Save Incomplete Data ! Please check if all Info. needed are correct...");

const QString kBirthAfterToday = QStringLiteral("Birth Date can't be after today!");

const QString kRevokeProcedure = QStringLiteral("HEMODIALYSIS..sp_Hemo_RevokePatient");
const QString kRecallProcedure = QStringLiteral("HEMODIALYSIS..sp_Hemo_RecallPatient");
const QString kPatientInfoProcedure = QStringLiteral("HEMODIALYSIS..sp_Hemo_PatientInfo");
const QString kUpdateHemoMasterProcedure = QStringLiteral("HEMODIALYSIS..sp_UpdateHemoMaster");

const QString kRevokedQuestion =
    QStringLiteral("Records indicate that the patient's registration had been revoked. Do you want to Recall?");
// Admissions whose DcrDate is not set, latest AdmDate first. The order matters because
// firstRowText reads just the first row: with two open admissions the newer one is taken.
const QString kOpenConfinementSql = QStringLiteral(R"sql(
SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE HospNum = ? AND NOT DATESET(DcrDate) ORDER BY AdmDate DESC)sql");
const QString kChargeRegistered = QStringLiteral("Patient is Already Registered As Charged Patient!");

// A picture button with its caption beneath.
QPushButton* pictureButton(ControlBuilder& b, const QString& name, const QString& caption,
                           QStyle::StandardPixmap picture, int left, int top)
{
    QPushButton* button = b.button(name, QString(), left, top, 1455, 675);
    button->setIcon(button->style()->standardIcon(picture));
    button->setIconSize(QSize(32, 32));
    button->setToolTip(caption);
    // The caption may take its button's whole share of the row.
    QLabel* label = b.label(QString(), caption, left - 97, top + 705, 1650, 255);
    // The caption is 1650 twips wide under a 1455 twip button and starts 97 further left, so the
    // two centres coincide to within a twip. In the six-button row, whose step is also 1650,
    // neighbouring captions meet without overlapping.
    label->setAlignment(Qt::AlignHCenter);
    return button;
}

} // namespace

void clearOptions(const std::vector<QRadioButton*>& options)
{
    for (QRadioButton* option : options) {
        // Qt does not let the checked button of an auto-exclusive group be unchecked on its own,
        // so exclusivity is lifted for the change and restored at once. Without this the last
        // choice would stay marked.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

RegistrationWindow::RegistrationWindow(const QString& objectName, const QString& caption, const PickButtons& picks,
                                       QWidget* owner)
    : QDialog(owner)
{
    Forms::setTitleBar(this);
    setObjectName(objectName);
    setWindowTitle(caption);
    buildLayout(picks);
    // buildLayout must have run, since it creates these buttons. Just Ignore and Exit are wired
    // here; the other picture buttons get no click handler in this constructor.
    connect(cmdIgnore, &QPushButton::clicked, this, guarded("cmdIgnore_Click", [this] { cmdIgnore_Click(); }));
    connect(cmdOptions, &QPushButton::clicked, this, guarded("cmdOptions_Click", [this] { cmdOptions_Click(); }));
}

void RegistrationWindow::cmdIgnore_Click()
{
    // Lowered before the clearing, so it is false even when Clear_Entries throws because the
    // server's clock cannot be read. The window stays open for the next patient.
    Registration.PatientRegistered = false;
    Clear_Entries();
}

void RegistrationWindow::cmdOptions_Click()
{
    Registration.PatientRegistered = false;
    unloadWindow();
}

void RegistrationWindow::buildLayout(const PickButtons& picks)
{
    setFixedSize(twipsSize(10440, 7560));
    ControlBuilder b(this);

    QGroupBox* fraName = b.groupBox(QStringLiteral("fraName"), QStringLiteral("Patient Name"), 120, 60, 5880, 1035);
    ControlBuilder name = b.on(fraName);
    const QStringList nameCaptions = {QStringLiteral("Last Name"), QStringLiteral("First Name"),
                                      QStringLiteral("Middle Name")};
    for (int i = 0; i < 3; ++i) {
        name.label(QString(), nameCaptions[i], 120 + i * 1905, 300, 1800, 255);
        txtName.push_back(name.textBox(ControlBuilder::arrayName(QStringLiteral("txtName"), i), 120 + i * 1905, 555,
                                       1800, 315));
    }

    QGroupBox* fraSex = b.groupBox(QStringLiteral("fraSex"), QStringLiteral("Sex"), 6120, 60, 1335, 1035);
    optSex = b.on(fraSex).optionArray(QStringLiteral("optSex"), {QStringLiteral("Male"), QStringLiteral("Female")},
                                       120, 300, 1100, 285, -330);

    QGroupBox* fraBirth = b.groupBox(QStringLiteral("fraBirth"), QString(), 7575, 60, 2745, 1035);
    ControlBuilder birth = b.on(fraBirth);
    birth.label(QString(), QStringLiteral("Birth Date"), 120, 300, 1335, 255);
    mskBirthDate = dateBox(birth, QStringLiteral("mskBirthDate"), DateText::kShortDateFormat, QStringLiteral("the birth date"),
                           120, 555, 1335, 315);
    mskBirthDate->allowBlank();
    birth.label(QString(), QStringLiteral("Age"), 1575, 300, 1050, 255);
    // The age box sits at index 1 and slot 0 is null, because the birth date has its own control,
    // mskBirthDate. Code that walks txtBirth must not touch slot 0.
    txtBirth = {nullptr, birth.textBox(QStringLiteral("txtBirth(1)"), 1575, 555, 1050, 315)};

    QGroupBox* fraHospital =
        b.groupBox(QStringLiteral("fraHospital"), QStringLiteral("Hospital Information"), 120, 1155, 4995, 2475);
    ControlBuilder hospital = b.on(fraHospital);
    const QStringList numberCaptions = {QStringLiteral("Hospital No."), QString(), QStringLiteral("Admission No."),
                                        QStringLiteral("Hemo Number")};
    // Slot 1 stays null: index 0 is the hospital number, 2 the admission number and 3 the hemo
    // number. Loops over this array have to name the indexes, as the one below and the one in
    // Clear_Entries do.
    txtHospital.assign(4, nullptr);
    int row = 0;
    for (int i : {0, 2, 3}) {
        hospital.label(QString(), numberCaptions[i], 120, 315 + row * 390, 1455, 255);
        // row counts the lines on screen while i is the array index, so the gap at index 1 leaves
        // no empty line: index 2 stands on row 1 at 285 + 390 = 675 and index 3 on row 2 at 1065.
        txtHospital[i] = hospital.textBox(ControlBuilder::arrayName(QStringLiteral("txtHospital"), i), 1620,
                                          285 + row * 390, 1815, 315);
        // The numbers are shown, never typed.
        setShowOnly(txtHospital[i]);
        ++row;
    }
    hospital.label(QString(), QStringLiteral("Date Registered"), 120, 1485, 1455, 255);
    DatePicker* date = dateBox(hospital, QStringLiteral("dtpDateRegister(0)"), DateText::kShortDateFormat,
                               QStringLiteral("the date registered"), 1620, 1455, 1815, 315);
    date->setCalendarPopup(true);
    hospital.label(QString(), QStringLiteral("Time Registered"), 120, 1875, 1455, 255);
    DatePicker* time = dateBox(hospital, QStringLiteral("dtpDateRegister(1)"), DateText::kTimeFormat,
                               QStringLiteral("the time registered"), 1620, 1845, 1815, 315);
    dtpDateRegister = {date, time};
    QGroupBox* fraType =
        hospital.groupBox(QStringLiteral("fraType"), QStringLiteral("Type of Patient"), 3555, 285, 1320, 1035);
    optType = hospital.on(fraType).optionArray(QStringLiteral("optType"), {QStringLiteral("Old"), QStringLiteral("New")},
                                                120, 300, 1080, 285, -330);

    QGroupBox* fraPersonal =
        b.groupBox(QStringLiteral("fraPersonal"), QStringLiteral("Personal Information"), 5235, 1155, 5085, 2475);
    ControlBuilder personal = b.on(fraPersonal);
    auto entry = [&](const QString& boxName, const QString& caption, int top, int width) {
        personal.label(QString(), caption, 120, top + 30, 1455, 255);
        return personal.textBox(boxName, 1620, top, width, 315);
    };
    txtBirthPlace = entry(QStringLiteral("txtBirthPlace"), QStringLiteral("Birth Place"), 285, 3345);
    txtStreet = entry(QStringLiteral("txtStreet"), QStringLiteral("Street/House No."), 645, 3345);
    txtBarangay = entry(QStringLiteral("txtBarangay"), QStringLiteral("Brgy./Municipality"), 1005, 3345);
    // Town, nationality and civil status are code boxes, 735 twips wide: they end at 1620 + 735 =
    // 2355, which leaves room for the description label from 2415 on. txtCode_Enter and
    // fillFromMaster fill both together.
    txtTown = entry(QStringLiteral("txtTown"), QStringLiteral("Town / Prov."), 1365, 735);
    lblTown = personal.label(QStringLiteral("lblTown"), QString(), 2415, 1395, 2550, 255);
    txtNationality = entry(QStringLiteral("txtNationality"), QStringLiteral("Nationality"), 1725, 735);
    lblNationality = personal.label(QStringLiteral("lblNationality"), QString(), 2415, 1755, 2550, 255);
    txtCivil = entry(QStringLiteral("txtCivil"), QStringLiteral("Civil Status"), 2085, 735);
    lblCivil = personal.label(QStringLiteral("lblCivil"), QString(), 2415, 2115, 2550, 255);

    QGroupBox* fraPlan = b.groupBox(QStringLiteral("fraPlan"), QStringLiteral("Hospital Plan"), 120, 3690, 4995, 1575);
    ControlBuilder plan = b.on(fraPlan);
    optAccountType = plan.optionArray(QStringLiteral("optAccountType"),
                                      {QStringLiteral("Company"), QStringLiteral("Personal")}, 120, 285, 1335, 285, 1455);
    plan.label(QString(), QStringLiteral("Acct. No."), 120, 705, 1455, 255);
    txtAccount = plan.textBox(QStringLiteral("txtAccount"), 1620, 675, 1215, 315);
    lblAccount = plan.label(QStringLiteral("lblAccount"), QString(), 2955, 705, 1920, 255);
    plan.label(QString(), QStringLiteral("ID No. of Member"), 120, 1110, 1455, 255);
    txtIDMember = plan.textBox(QStringLiteral("txtIDMember"), 1620, 1080, 1815, 315);

    // As designed the classification shows under a shorter chief complaints frame.
    fraChief = b.groupBox(QStringLiteral("fraChief"), QStringLiteral("Chief Complaints"), 5235, 3690, 5085, 795);
    txtChief = b.on(fraChief).memo(QStringLiteral("txtChief"), 120, 225, 4845, 570);
    txtChief->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The frame above ends at 3690 + 795 = 4485, just short of this one. When layOutForPatientType
    // makes the complaints frame taller it reaches into this space, so this frame has to be hidden
    // then.
    pctClass = b.frame(QStringLiteral("pctClass"), 5235, 4530, 5085, 735);
    pctClass->setFrameShape(QFrame::NoFrame);
    ControlBuilder cls = b.on(pctClass);
    cls.label(QString(), QStringLiteral("Patient Classification"), 120, 60, 2400, 255);
    optClass = cls.optionArray(QStringLiteral("optClass"),
                               {QStringLiteral("Pay Patient"), QStringLiteral("Service Patient")}, 120, 375, 1800, 285,
                               2040);

    QGroupBox* fraMessage =
        b.groupBox(QStringLiteral("fraMessage"), QStringLiteral("Important Message"), 120, 5325, 10200, 735);
    lblMsg = b.on(fraMessage).label(
        QStringLiteral("lblMsg"),
        QStringLiteral("Before registering a Patient, check  first if it has records on the Hospital Master File by "
                       "Clicking the Search Patient Button.."),
        120, 255, 9960, 435);
    lblMsg->setWordWrap(true);
    lblMsg->setStyleSheet(QStringLiteral("color: red;"));

    // Five buttons stand 1815 twips apart from 1020; six, 1650 apart from 360.
    const int step = picks.masterFileList ? 1650 : 1815;
    int left = picks.masterFileList ? 360 : 1020;
    // Each call hands out the present position and moves on by one step, so the order of the
    // statements below is the order on screen. Five buttons start at 1020, 2835, 4650, 6465 and
    // 8280; six start at 360 and end with one at 8610.
    auto next = [&left, step] { return std::exchange(left, left + step); };
    if (picks.masterFileList)
        cmdMaster = pictureButton(b, QStringLiteral("cmdMaster"), QStringLiteral("Master File List"),
                                  QStyle::SP_DirIcon, next(), 6150);
    cmdRegistered = pictureButton(b, QStringLiteral("cmdRegistered"), picks.registered,
                                  QStyle::SP_FileDialogDetailedView, next(), 6150);
    cmdSearch = pictureButton(b, QStringLiteral("cmdSearch"), picks.search, QStyle::SP_FileDialogContentsView, next(),
                              6150);
    cmdSave = pictureButton(b, QStringLiteral("cmdSave"), QStringLiteral("Save"), QStyle::SP_DialogSaveButton, next(),
                            6150);
    cmdIgnore = pictureButton(b, QStringLiteral("cmdIgnore"), QStringLiteral("Ignore Entries"),
                              QStyle::SP_DialogResetButton, next(), 6150);
    cmdOptions = pictureButton(b, QStringLiteral("cmdOptions"), QStringLiteral("Exit"), QStyle::SP_DialogCloseButton,
                               next(), 6150);
    // Enter belongs to the boxes: it never presses a button of this window.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Push buttons in a QDialog are auto-default from the start, so both flags are turned off.
        // The loop reaches the buttons that exist at this moment; one added after buildLayout
        // would still answer Enter.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // These four boxes hold codes that Enter looks up. eventFilter casts whatever it watches to
    // QLineEdit, so a widget of another type must not be given this filter.
    for (QLineEdit* box : {txtTown, txtNationality, txtCivil, txtAccount})
        box->installEventFilter(this);
    connect(mskBirthDate, &DatePicker::entered, this,
            [this] { runGuarded(QStringLiteral("mskBirthDate_KeyPress"), [this] { mskBirthDate_Enter(); }); });
    // The age follows every birth date the user gives, however the box was left, so a save never
    // stores the age of a date that was replaced.
    connect(mskBirthDate, &DatePicker::edited, this,
            [this] { runGuarded(QStringLiteral("mskBirthDate_Change"), [this] { mskBirthDate_Enter(); }); });
}

// Turns Enter in a code box into a lookup. Both the main Enter key and the keypad's count.
bool RegistrationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* box = static_cast<QLineEdit*>(watched);
            runGuarded(box->objectName() + QStringLiteral("_KeyPress"), [this, box] { txtCode_Enter(box); });
            // The key is consumed whether or not the lookup succeeded, so neither the box nor the
            // dialog acts on it a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Prepares the window for a new patient and tells the caller whether it may be shown. On failure
// the window is already unloaded when false comes back.
bool RegistrationWindow::openEmpty()
{
    Registration.PatientRegistered = false;
    // Without the server's day there is no day to register on: the window does not open.
    if (runGuarded({}, [this] { Clear_Entries(); }))
        return true;
    unloadWindow();
    return false;
}

// Returns the server's date and, on the way, lifts the latest day that the registration date
// accepts. A window left open past midnight can then register on the new day: opened on the 14th
// it stops at the 14th, and the first call on the 15th moves the limit to the 15th. The limit is
// never lowered here.
QDate RegistrationWindow::serverToday()
{
    const QDate today = ServerNow().date();
    if (dtpDateRegister[0]->maximumDate() < today)
        dtpDateRegister[0]->setMaximumDate(today);
    return today;
}

// Brings the window back to a new, typed-in patient: Male, New and Personal chosen, the present
// server time as the registration moment, and the names and sex open again after lockIdentity.
void RegistrationWindow::Clear_Entries()
{
    // Read first: a clock that cannot be read leaves the entries as they were.
    const QDateTime server = ServerNow();
    for (QLineEdit* box : txtName) {
        box->clear();
        setShowOnly(box, false);
    }
    optSex[0]->setChecked(true);
    for (QRadioButton* option : optSex)
        option->setEnabled(true);
    mskBirthDate->clear();
    txtBirth[1]->clear();
    for (int i : {0, 2, 3})
        txtHospital[i]->clear();
    // Set outright, not merely raised as in serverToday, so a later limit left by an earlier
    // patient's stored date does not survive. It comes before showRegisteredAt so that the limit
    // already fits the date shown.
    dtpDateRegister[0]->setMaximumDate(server.date());
    showRegisteredAt(server);
    // From here on the window registers anew, so showPickedClassification will ask for the
    // patient's class instead of using a stored one. The present moment has just been shown, so no
    // stored moment is left behind when this is dropped.
    m_edited.reset();
    optType[1]->setChecked(true);
    for (QRadioButton* option : optType)
        option->setEnabled(true);
    for (QLineEdit* box : {txtBirthPlace, txtBarangay, txtNationality, txtStreet, txtTown, txtCivil})
        box->clear();
    for (QLabel* label : {lblNationality, lblTown, lblCivil})
        label->clear();
    optAccountType[1]->setChecked(true);
    txtAccount->clear();
    lblAccount->clear();
    txtIDMember->clear();
    txtChief->clear();
    Registration.RegClassification = QString();
    // An empty window registers a patient typed in, under an admission the unit issues: an
    // out-patient, whatever kind of patient was picked before.
    CurrentPatient.CurrentPatientType = QStringLiteral("O");
}

// Looks up the code typed in one of the four filtered boxes and shows its description beside it.
// The box itself decides which listing is searched; the town box is the one that keeps the initial
// Address kind.
void RegistrationWindow::txtCode_Enter(QLineEdit* box)
{
    if (!CodeLookup)
        throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
    clsCodeLookup& lookup = *CodeLookup;
    int kind = clsCodeLookup::Address;
    if (box == txtNationality)
        kind = clsCodeLookup::Nationality;
    else if (box == txtCivil)
        kind = clsCodeLookup::CivilStatus;
    else if (box == txtAccount)
        kind = clsCodeLookup::Company;
    if (!lookup.SearchListing(box->text(), kind)) {
        MsgBox(QStringLiteral("Code Not Exist!!!"), vbOKOnly, AppTitle);
        // The typed code stays in the box for correction, and the early return keeps the focus
        // from moving on.
        box->setFocus();
        return;
    }
    switch (kind) {
    case clsCodeLookup::Address:
        // The code is written back from the record found, so the box holds the listing's own form
        // of it and not necessarily what was typed. The other kinds do the same.
        txtTown->setText(lookup.AddressRecord.ResultCode);
        setFittedText(lblTown,
                      lookup.AddressRecord.Town.trimmed() + QStringLiteral(", ") + lookup.AddressRecord.Province.trimmed());
        break;
    case clsCodeLookup::Nationality:
        txtNationality->setText(lookup.NationalityRecord.ResultCode);
        setFittedText(lblNationality, lookup.NationalityRecord.Nationality);
        break;
    case clsCodeLookup::CivilStatus:
        txtCivil->setText(lookup.CivilStatusRecord.ResultCode);
        setFittedText(lblCivil, lookup.CivilStatusRecord.CivilStatus);
        break;
    default:
        txtAccount->setText(lookup.CompanyRecord.AccountNumber);
        setFittedText(lblAccount, lookup.CompanyRecord.CompanyName);
    }
    focusNextChild();
}

bool RegistrationWindow::birthDateBlank() const
{
    return mskBirthDate->isBlank();
}

QDate RegistrationWindow::birthDate() const
{
    return mskBirthDate->shownDate();
}

// Gives the age in text, or an empty string when no valid date is shown or the date lies after the
// server's today. It reads the clock through serverToday, so it can throw and can also raise the
// registration date's limit.
QString RegistrationWindow::ageFromBirthDate()
{
    const QDate born = birthDate();
    if (!born.isValid())
        return {};
    const QDate today = serverToday();
    // A birth after today gives no age: the save refuses that date.
    if (born > today)
        return {};
    return QString::number(DateText::ageOn(born, today));
}

void RegistrationWindow::mskBirthDate_Enter()
{
    const QString age = ageFromBirthDate();
    // An empty age is not written, so an age entered by hand stays when the birth date is left
    // blank.
    if (!age.isEmpty())
        txtBirth[1]->setText(age);
}

// Finds the first missing entry, reports it once and puts the focus there; true means that the
// save may go on. The order of the tests decides what the user is sent to: with both the town and
// the complaints empty, the focus goes to the town. A missing first or middle name also leads to
// the last-name box. The account counts just for a Company plan in a window whose checksAccount
// asks for it.
bool RegistrationWindow::Check_Entries()
{
    QWidget* missing = nullptr;
    if (txtName[0]->text().isEmpty() || txtName[1]->text().isEmpty() || txtName[2]->text().isEmpty())
        missing = txtName[0];
    else if (txtNationality->text().isEmpty())
        missing = txtNationality;
    else if (txtTown->text().isEmpty())
        missing = txtTown;
    else if (txtCivil->text().isEmpty())
        missing = txtCivil;
    else if (checksAccount() && optAccountType[0]->isChecked() && txtAccount->text().isEmpty())
        missing = txtAccount;
    else if (txtChief->toPlainText().isEmpty())
        missing = txtChief;
    if (missing) {
        MsgBox(kIncompleteData, vbOKOnly, QStringLiteral("Message"));
        missing->setFocus();
        return false;
    }
    // A patient is not born after today by the server's clock: that date would store an age below zero.
    const QDate born = birthDate();
    // A blank birth date passes, since it is not valid and the comparison is skipped. Today itself
    // passes too; tomorrow is refused.
    if (born.isValid() && born > serverToday()) {
        MsgBox(kBirthAfterToday, vbOKOnly, QStringLiteral("Message"));
        mskBirthDate->setFocus();
        return false;
    }
    return true;
}

// Marks Pay for "P" and Service for "S". Any other letter, the empty one included, leaves both
// unmarked, which writeRegistrationRow in turn stores as an empty classification.
void RegistrationWindow::showClassification(const QString& letter)
{
    if (letter == QLatin1String("P"))
        optClass[0]->setChecked(true);
    else if (letter == QLatin1String("S"))
        optClass[1]->setChecked(true);
    else
        clearOptions(optClass);
}

void RegistrationWindow::lockIdentity()
{
    // Locked, the identity is read, not typed: Tab passes it by.
    for (QLineEdit* box : txtName)
        setShowOnly(box);
    setShowOnly(txtBirth[1]);
    for (QRadioButton* option : optSex)
        option->setEnabled(false);
}

void RegistrationWindow::unloadWindow(int result)
{
    // Raised before done, so whatever runs while the dialog closes already finds the window marked
    // as unloaded. openEmpty also comes here for a window that is not to be shown at all.
    m_unloaded = true;
    done(result);
}

namespace {

// A revoke or a recall: one procedure in its own transaction, committed before the user is told it
// succeeded. A failure is rolled back, reported with its number, and closes the window.
void changeRegistration(const QString& procedure, const QVariantList& values, const QString& success,
                        const QString& failure, const std::function<void()>& closeWindow)
{
    try {
        InTransaction([&] { Db().ExecuteProcedure(procedure, values); });
    } catch (const DbError& e) {
        showFailure({}, failure + QString::number(e.Number()) + QStringLiteral(" : ") + e.Description(), AppTitle,
                    vbOKOnly);
        closeWindow();
        return;
    }
    // Reached after the commit, so the transaction is not held open while the message waits for
    // the user. On success the window is left open.
    MsgBox(success, vbOKOnly, AppTitle);
}

} // namespace

// Needs CurrentHospNum and RegIDNum to name the registration; loadRegistrationRow sets RegIDNum
// from the stored row before it offers the revoke.
void RegistrationWindow::Revoke_Patient()
{
    changeRegistration(kRevokeProcedure, {CurrentPatient.CurrentHospNum, Registration.RegIDNum},
                       QStringLiteral("Patient's Records Successfully Revoked!"),
                       QStringLiteral("Error While Revoking Patient's Records! "), [this] { unloadWindow(); });
}

void RegistrationWindow::Recall_Patient()
{
    // Unlike a revoke, a recall also passes this window's own status letter.
    changeRegistration(kRecallProcedure, {CurrentPatient.CurrentHospNum, Registration.RegIDNum, statusLetter()},
                       QStringLiteral("Patient's Records Successfully Recalled!"),
                       QStringLiteral("Error While Recalling Patient's Records! "), [this] { unloadWindow(); });
}

clsPatientFinder& RegistrationWindow::patientIndex()
{
    // A missing patient index becomes an error that the callers' guards can report, where using
    // the null pointer would crash. Callers can therefore use the reference without a test of
    // their own.
    if (!PatientFinder)
        throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *PatientFinder;
}

void RegistrationWindow::showRegisteredAt(const QDateTime& at)
{
    // The limit is raised first when the moment lies beyond it, so that the picker can take the
    // date. An earlier date leaves the limit alone.
    if (dtpDateRegister[0]->maximumDate() < at.date())
        dtpDateRegister[0]->setMaximumDate(at.date());
    dtpDateRegister[0]->setDate(at.date());
    dtpDateRegister[1]->setTime(at.time());
}

// Reads the patient's stored registration by CurrentHospNum and settles with the user what to do
// with it. True means go on: either there is no row and m_edited is empty, or the user edits the
// row and m_edited describes it. False means stop: the registration was revoked earlier, has
// another status that this window refuses, or the user chose to clear or to revoke.
bool RegistrationWindow::loadRegistrationRow()
{
    // A registration shown for editing before lends its moment to no other patient's.
    const bool showedStoredMoment = m_edited && m_edited->showsItsMoment;
    m_edited.reset();
    if (showedStoredMoment)
        showRegisteredAt(ServerNow());
    Recordset rs = Db().CallProcedure(kPatientInfoProcedure, {CurrentPatient.CurrentHospNum});
    if (rs.eof())
        return true;
    CurrentPatient.CurrentPatientType = rs.text(QStringLiteral("PatientType"));
    const QString complaints = rs.text(QStringLiteral("Complaints"));
    // A window that refuses other statuses holds the complaints back until the status has been
    // compared further down, so a refused registration's complaints never appear in it.
    if (!refusesOtherStatus())
        txtChief->setPlainText(complaints);
    Registration.RegOPDStatus = rs.text(QStringLiteral("OPDStatus"));
    const QString classification = rs.text(QStringLiteral("Classification"));
    showClassification(classification);
    const QString typeOfPatient = rs.text(QStringLiteral("TypeOfPatient"));
    const QString idNum = rs.text(QStringLiteral("IDNum"));
    const QString hemoNum = rs.text(QStringLiteral("HemoNum"));
    const QDateTime registeredOn = DateText::parse(rs.text(QStringLiteral("AdmDate")));
    // All fields are in locals by now. The row is closed before the questions and the recall or
    // revoke that may follow.
    rs.Close();

    // Either answer ends the load. Yes sets the admission number first, because Recall_Patient
    // passes it on; No empties it together with the admission and hemo numbers shown.
    if (Registration.RegOPDStatus == QLatin1String("R")) {
        if (MsgBox(kRevokedQuestion, vbYesNo | vbExclamation, AppTitle) == vbYes) {
            Registration.RegIDNum = idNum;
            txtHospital[3]->setText(hemoNum);
            Recall_Patient();
        } else {
            Registration.RegIDNum = QString();
            txtHospital[2]->clear();
            txtHospital[3]->clear();
        }
        return false;
    }

    Registration.RegIDNum = idNum;
    txtHospital[3]->setText(hemoNum);
    // Where one status alone is accepted, a registration under another one is reported and its
    // numbers are taken out again, so nothing of it is carried into a later save.
    if (refusesOtherStatus()) {
        if (Registration.RegOPDStatus != statusLetter()) {
            MsgBox(kChargeRegistered, vbOKOnly, AppTitle);
            Registration.RegIDNum = QString();
            txtHospital[3]->clear();
            return false;
        }
        txtChief->setPlainText(complaints);
    }
    frmMessage question(this);
    ShowModal(&question);
    // "C" drops the entries and "R" revokes the registration; any other answer falls through to
    // editing it.
    if (DialogAnswers.MessageChoice == QLatin1String("C")) {
        Clear_Entries();
        return false;
    }
    if (DialogAnswers.MessageChoice == QLatin1String("R")) {
        Revoke_Patient();
        return false;
    }
    // Edited, the registration stays on the day and at the time it was made unless the clerk
    // changes them: the census of that day keeps the patient.
    m_edited = EditedRegistration{typeOfPatient, classification, DateText::isSet(registeredOn)};
    if (m_edited->showsItsMoment)
        showRegisteredAt(registeredOn);
    return true;
}

// Copies the patient index's current master record to the controls, so the index must hold the
// wanted patient already and RegIDNum must be set, as it becomes the admission number shown. The
// hemo number is not touched.
void RegistrationWindow::fillFromMaster(bool ageFromBirth)
{
    const clsPatient& master = patientIndex().PatientMaster;
    txtName[0]->setText(master.LastName);
    txtName[1]->setText(master.FirstName);
    txtName[2]->setText(master.MiddleName);
    (master.sex == QLatin1String("M") ? optSex[0] : optSex[1])->setChecked(true);
    mskBirthDate->setShownDate(master.BirthDate);
    // The birth date is set on the line before because ageFromBirthDate reads it from the control.
    // Without ageFromBirth the age recorded in the master file is shown as it stands.
    txtBirth[1]->setText(ageFromBirth ? ageFromBirthDate() : master.age);
    // A patient found in the master file counts as Old and the choice is closed.
    // showPickedClassification can still set New for an edited registration, so it has to run
    // after this method or its choice is overwritten.
    optType[0]->setChecked(true);
    for (QRadioButton* option : optType)
        option->setEnabled(false);
    txtHospital[0]->setText(master.HospitalNumber);
    txtHospital[2]->setText(Registration.RegIDNum);
    txtNationality->setText(master.Nationality.code);
    setFittedText(lblNationality, master.Nationality.Description);
    txtBarangay->setText(master.Address.Barangay);
    txtStreet->setText(master.Address.HouseStreet);
    txtTown->setText(master.Address.ZipCode);
    setFittedText(lblTown, master.Address.Town + QStringLiteral(", ") + master.Address.Province);
    txtCivil->setText(master.CivilStatus.code);
    setFittedText(lblCivil, master.CivilStatus.Description);
}

// Shows a company plan and locks the names, age and sex. showPersonalAccount, its counterpart,
// leaves them as they are.
void RegistrationWindow::showCompanyAccount(const QString& accountNumber, const QString& company)
{
    txtAccount->setEnabled(true);
    lblAccount->setEnabled(true);
    optAccountType[0]->setChecked(true);
    txtAccount->setText(accountNumber);
    setFittedText(lblAccount, company);
    lockIdentity();
}

QString RegistrationWindow::New_HemoIDNum()
{
    // The new number comes back in the procedure's output parameter, not in a result row;
    // New_HemoNum works the same way.
    return Db().RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoIDNum"), QStringLiteral("@HemoIDNum"), 10);
}

QString RegistrationWindow::New_HemoNum()
{
    return Db().RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoNum"), QStringLiteral("@HemoNum"), 10);
}

QString RegistrationWindow::registeredAt() const
{
    // The C locale keeps the text the same whatever language and digits the workstation uses. Date
    // and time come from separate pickers and are joined by one space for the procedure.
    const QLocale c = QLocale::c();
    return c.toString(dtpDateRegister[0]->date(), DateText::kShortDateFormat).trimmed() + u' ' +
           c.toString(dtpDateRegister[1]->time(), DateText::kTimeFormat).trimmed();
}

// Stores the registration as the controls show it. It opens no transaction of its own, so it
// belongs inside the step given to commitSave.
void RegistrationWindow::writeRegistrationRow()
{
    QString classification;
    if (optClass[1]->isChecked())
        classification = QStringLiteral("S");
    else if (optClass[0]->isChecked())
        classification = QStringLiteral("P");
    // The values go by position, so their order must stay the procedure's. The same letter means
    // different things by place: "O" is Old in the seventh value but out-patient in the patient
    // type, and "P" is Personal for the plan but Pay for the classification. With nobody signed on
    // the employee code is empty.
    Db().ExecuteProcedure(
        kUpdateHemoMasterProcedure,
        {txtHospital[0]->text(), txtHospital[2]->text(), txtHospital[3]->text(), registeredAt(), txtAccount->text(),
         statusLetter(), optType[0]->isChecked() ? QStringLiteral("O") : QStringLiteral("N"),
         optAccountType[0]->isChecked() ? QStringLiteral("C") : QStringLiteral("P"), txtChief->toPlainText(),
         CurrentPatient.CurrentPatientType, classification, SignedOn ? SignedOn->EmployeeCode() : QString()});
}

void RegistrationWindow::showSavedNumbers()
{
    MsgBox(QStringLiteral("Hospital Number :") + txtHospital[0]->text() + QStringLiteral("  Admission Number :") +
               txtHospital[2]->text() + QStringLiteral("  Hemo Number :") + txtHospital[3]->text(),
           vbOKOnly, AppTitle);
}

// Runs the save in a transaction and closes the window with Accepted when it worked. drawnNumbers
// names the boxes into which the save may write newly drawn numbers.
void RegistrationWindow::commitSave(const std::function<void()>& save, const std::vector<QLineEdit*>& drawnNumbers)
{
    // The texts are copied before the save runs. If it fails, the boxes get them back, so the
    // window does not show numbers whose registration was rolled back, and it stays open with the
    // entries for another try.
    std::vector<std::pair<QLineEdit*, QString>> numbersBefore;
    for (QLineEdit* box : drawnNumbers)
        numbersBefore.emplace_back(box, box->text());
    try {
        InTransaction(save);
    } catch (const DbError& e) {
        for (const auto& [box, text] : numbersBefore)
            box->setText(text);
        Registration.PatientRegistered = false;
        showFailure({}, e.Description(), AppTitle, vbOKOnly);
        return;
    }
    showSavedNumbers();
    Registration.PatientRegistered = true;
    unloadWindow(QDialog::Accepted);
}

// Gives the in-patient's window, type "I", a taller complaints box in place of the classification.
// The heights are fixed values, not increments, so repeated calls do no harm. In both cases the
// box reaches the frame's foot: 225 + 570 = 795 and 225 + 930 = 1155.
void RegistrationWindow::layOutForPatientType()
{
    const bool showClass = CurrentPatient.CurrentPatientType != QLatin1String("I");
    pctClass->setVisible(showClass);
    fraChief->resize(fraChief->width(), twips(showClass ? 795 : 1155));
    txtChief->resize(txtChief->width(), twips(showClass ? 570 : 930));
}

// Returns one field of the first row. An empty result can mean no row or an empty field; callers
// cannot tell them apart.
QString RegistrationWindow::firstRowText(const QString& sql, const QVariantList& values, const QString& field)
{
    Recordset rs = Db().OpenRecordset(sql, values);
    return rs.eof() ? QString() : rs.text(field);
}

// Gives the admission number of the patient's latest undischarged admission, or an empty string
// when there is none.
QString RegistrationWindow::openConfinementOf(const QString& hospNum)
{
    return firstRowText(kOpenConfinementSql, {hospNum}, QStringLiteral("IDNum"));
}

void RegistrationWindow::forgetShownNumbers()
{
    // With no hospital number picked there is no patient whose numbers could be stale, so the
    // boxes stay. Otherwise the admission and hemo numbers go, while the hospital number remains.
    if (CurrentPatient.CurrentHospNum.isEmpty())
        return;
    txtHospital[2]->clear();
    txtHospital[3]->clear();
}

// Chooses the class to show and keeps it in RegClassification. It relies on loadRegistrationRow
// having run for the present patient, since m_edited decides between the stored class and a fresh
// lookup.
void RegistrationWindow::showPickedClassification()
{
    if (m_edited) {
        // The class and New/Old are the registration's own, chosen when it was made: the hospital's
        // visit of the admission, which a unit-issued admission has none of, and the master file,
        // which holds every patient once registered, do not tell them.
        Registration.RegClassification = m_edited->classification;
        (m_edited->typeOfPatient == QLatin1String("N") ? optType[1] : optType[0])->setChecked(true);
    } else {
        // Each patient's own classification: never one held from a patient loaded before.
        Registration.RegClassification = Get_PatientClassification(
            CurrentPatient.CurrentHospNum, Registration.RegIDNum, CurrentPatient.CurrentPatientType);
    }
    showClassification(Registration.RegClassification);
    // isHidden asks whether the box itself was hidden, not whether it is on screen, so the focus
    // is also set while the window has not been shown yet.
    if (!txtBirthPlace->isHidden())
        txtBirthPlace->setFocus();
}

// Shows a personal plan with the caller's label in the place of a company name.
void RegistrationWindow::showPersonalAccount(const QString& accountNumber, const QString& label)
{
    optAccountType[1]->setChecked(true);
    txtAccount->setText(accountNumber);
    setFittedText(lblAccount, label);
}
