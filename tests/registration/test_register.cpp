/*
 * Drives the patient registration window with simulated typing and clicks, then checks its
 * controls, the message boxes it raised and the rows it stored. A test sets the pick in the shared
 * CurrentPatient and Registration records through open(), which builds, loads and shows the
 * window. Loading can itself ask questions or open dialogs, so their answers have to be installed
 * before open() is called. Save failures are forced with database triggers, and a later save then
 * shows whether the first attempt left something behind. Expected numbers such as 100801 or
 * 00000011 depend on the rows, counters and clock the fixture starts with, so a change there has
 * to be carried into these tests.
 */
#include "RegistrationFixture.h"

#include "common/frmMessage.h"
#include "platform/components/frmPickList.h"
#include "platform/controls/MSHFlexGrid.h"
#include "registration/frmOPDListing.h"
#include "registration/frmRegister.h"
#include "support/StoredRows.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFontMetrics>
#include <QTest>

namespace {

// Compared in full, so the space before the exclamation mark and the trailing dots are part of the
// expectation.
const QString kIncomplete = QStringLiteral("Can't Save Incomplete Data ! Please check if all Info. needed are correct...");

// Googletest builds a new fixture object for each TEST_F, so a window never passes from one test
// to the next. Within a test, the window and the shared records do carry over between calls of
// open().
struct RegisterWindow : RegistrationTest
{
    // Owns the window. A second open() destroys the one before it, so a reference returned earlier
    // must not be used after that.
    std::unique_ptr<frmRegister> window;

    // Opens the window on the registration pick, as a caller does, and shows it.
    frmRegister& open(const QString& hospNum = {}, const QString& idNum = {}, const QString& type = QStringLiteral("O"))
    {
        // The pick has to be in the shared records before the window loads, because loading fills
        // the boxes from them. Empty numbers stand for a patient not picked yet, and the type is
        // then the out-patient "O".
        CurrentPatient.CurrentHospNum = hospNum;
        Registration.RegIDNum = idNum;
        CurrentPatient.CurrentPatientType = type;
        window = std::make_unique<frmRegister>();
        // Boxes and dialogs raised by the load appear inside this call, before open() returns, so
        // a test cannot install their answers afterwards.
        window->Form_Load();
        window->show();
        // Qt gives keyboard focus only to widgets of the active window, and showing a window does
        // not by itself guarantee that it is active.
        QApplication::setActiveWindow(window.get());
        return *window;
    }
    // A new patient's entries, each code through its look-up.
    void fillNewPatient(frmRegister& w)
    {
        type(w.txtName[0], QStringLiteral("AQUINO"));
        type(w.txtName[1], QStringLiteral("JOSE"));
        type(w.txtName[2], QStringLiteral("RAMOS"));
        // A radio button reacts to clicks on its indicator and text, not on its whole rectangle.
        // The point near the left edge hits the indicator even where the widget is wider than its
        // text.
        QTest::mouseClick(w.optSex[1], Qt::LeftButton, {}, QPoint(5, 5));
        // The digits go in as month, day and year without the slashes: 02281970 is stored as
        // 1970-02-28.
        type(w.mskBirthDate, QStringLiteral("02281970"));
        // Enter makes the window work out the age from the date just typed.
        enter(w.mskBirthDate);
        type(w.txtStreet, QStringLiteral("9 Mabini St."));
        type(w.txtTown, QStringLiteral("3100"));
        enter(w.txtTown);
        // The short code is typed on purpose: the look-up on Enter replaces FIL with the stored
        // code 01, and it is 01 that the save writes.
        type(w.txtNationality, QStringLiteral("FIL"));
        enter(w.txtNationality);
        type(w.txtCivil, QStringLiteral("M"));
        enter(w.txtCivil);
        // Free text with no look-up behind it, so no Enter follows.
        type(w.txtChief, QStringLiteral("BODY WEAKNESS"));
    }
    // The click runs the window's save before returning, so boxes, rows and the closed state can
    // be read on the next line.
    void save(frmRegister& w) { QTest::mouseClick(w.cmdSave, Qt::LeftButton); }
};

// With no pick the window offers a new patient on a personal account. Index 1 is the new patient
// in optType and the personal account in optAccountType; a save of these defaults stores N and P.
TEST_F(RegisterWindow, OpensEmptyWithNewPersonalAndTheServersDateAndTime)
{
    frmRegister& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Register Charge Patient"));
    EXPECT_TRUE(w.optType[1]->isChecked());
    EXPECT_TRUE(w.optAccountType[1]->isChecked());
    EXPECT_TRUE(w.optSex[0]->isChecked());
    EXPECT_EQ(w.dtpDateRegister[0]->date(), QDate(2026, 12, 14));
    // The latest date that can be chosen equals the server's date, so a registration cannot be
    // dated in the future.
    EXPECT_EQ(w.dtpDateRegister[0]->maximumDate(), QDate(2026, 12, 14));
    EXPECT_EQ(w.dtpDateRegister[1]->time(), QTime(10, 0));
    EXPECT_TRUE(w.txtHospital[0]->text().isEmpty());
    EXPECT_FALSE(Registration.PatientRegistered);
    // A load without a pick has nothing to ask, so even an informational box would be a failure
    // here.
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(RegisterWindow, CodeLookUpsFillTheirLabelsAndRefuseAnUnknownCode)
{
    frmRegister& w = open();
    fillNewPatient(w);
    EXPECT_EQ(w.lblTown->text(), QStringLiteral("CABANATUAN CITY, NUEVA ECIJA"));
    // The town and its province are read to the end, in a label of the window's drawn width, the
    // longest town of the demo's province too.
    EXPECT_LE(QFontMetrics(w.lblTown->font(), w.lblTown).horizontalAdvance(w.lblTown->text()),
              w.lblTown->contentsRect().width());
    // The row is added after the window has loaded, so the look-up can find it only by reading the
    // table when Enter is pressed.
    session.db().exec(QStringLiteral(
        "INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES ('3120', 'SCIENCE CITY OF MUNOZ', 'NUEVA ECIJA')"));
    w.txtTown->clear();
    type(w.txtTown, QStringLiteral("3120"));
    enter(w.txtTown);
    EXPECT_EQ(w.lblTown->text(), QStringLiteral("SCIENCE CITY OF MUNOZ, NUEVA ECIJA"));
    EXPECT_LE(QFontMetrics(w.lblTown->font(), w.lblTown).horizontalAdvance(w.lblTown->text()),
              w.lblTown->contentsRect().width());
    EXPECT_EQ(w.txtNationality->text(), QStringLiteral("01"));
    EXPECT_EQ(w.lblNationality->text(), QStringLiteral("FILIPINO"));
    EXPECT_EQ(w.lblCivil->text(), QStringLiteral("MARRIED"));
    // Born 28 February 1970 and registered on 14 December 2026: the birthday has passed that year,
    // so the age is 2026 - 1970 = 56.
    EXPECT_EQ(w.txtBirth[1]->text(), QStringLiteral("56"));
    EXPECT_TRUE(session.boxes().boxes().empty());

    w.txtNationality->clear();
    type(w.txtNationality, QStringLiteral("ZZ"));
    enter(w.txtNationality);
    // An unknown code raises exactly one box. The typed text stays in place and the focus stays on
    // it, so the user can correct it.
    ASSERT_EQ(session.boxes().texts(), QStringList{QStringLiteral("Code Not Exist!!!")});
    EXPECT_EQ(session.boxes().last().title, AppTitle);
    EXPECT_EQ(w.txtNationality->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(w.focusWidget(), w.txtNationality);
}

// Each case starts from a complete set of entries and damages one, so the refusal and the focus
// can be traced to that entry alone.
TEST_F(RegisterWindow, IncompleteEntriesAreRefusedWithTheFocusOnTheFirstMissingBox)
{
    struct Case
    {
        const char* name;
        // Runs after the window has been filled and takes away what the case is about.
        std::function<void(frmRegister&)> spoil;
        // A function rather than a pointer, because the window is rebuilt for every case and its
        // boxes do not exist while the table is being written.
        std::function<QWidget*(frmRegister&)> focus;
    };
    // The names count as one group: with the middle name missing, the focus goes to the last name
    // box. The company case clears nothing; it switches the account type, which then requires an
    // account the new patient does not have.
    const std::vector<Case> cases = {
        {"middle name empty", [](frmRegister& w) { w.txtName[2]->clear(); },
         [](frmRegister& w) { return w.txtName[0]; }},
        {"nationality empty", [](frmRegister& w) { w.txtNationality->clear(); },
         [](frmRegister& w) { return w.txtNationality; }},
        {"town empty", [](frmRegister& w) { w.txtTown->clear(); }, [](frmRegister& w) { return w.txtTown; }},
        {"civil status empty", [](frmRegister& w) { w.txtCivil->clear(); },
         [](frmRegister& w) { return w.txtCivil; }},
        {"company without its account",
         [](frmRegister& w) { QTest::mouseClick(w.optAccountType[0], Qt::LeftButton, {}, QPoint(5, 5)); },
         [](frmRegister& w) { return w.txtAccount; }},
        {"chief complaints empty", [](frmRegister& w) { w.txtChief->clear(); },
         [](frmRegister& w) { return w.txtChief; }},
    };
    // Taken before the first attempt, so the comparison after the loop covers all the refused
    // saves together.
    const int patients = count(QStringLiteral("PATIENT_DATA..tbMaster"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives the window, so a box left from the previous case would break the
        // count of one below.
        session.boxes().clear();
        frmRegister& w = open();
        fillNewPatient(w);
        c.spoil(w);
        save(w);
        ASSERT_EQ(session.boxes().boxes().size(), 1u);
        EXPECT_EQ(session.boxes().last().text, kIncomplete);
        EXPECT_EQ(session.boxes().last().title, QStringLiteral("Message"));
        EXPECT_EQ(session.boxes().last().style, int(vbOKOnly));
        EXPECT_EQ(w.focusWidget(), c.focus(w));
        // A refusal must leave the window open with the entries in it.
        EXPECT_FALSE(w.Unloaded());
    }
    EXPECT_EQ(count(QStringLiteral("PATIENT_DATA..tbMaster")), patients);
    // The three registrations the test data starts with: patients 100300, 100600 and 100800.
    EXPECT_EQ(count(QStringLiteral("HEMODIALYSIS..tbHemoMaster")), 3);

    // A box holding only blanks is not empty.
    session.boxes().clear();
    frmRegister& w = open();
    fillNewPatient(w);
    // A single blank passes the completeness check, which therefore does not trim the name before
    // testing it.
    w.txtName[2]->setText(QStringLiteral(" "));
    save(w);
    EXPECT_TRUE(w.Unloaded());
    EXPECT_TRUE(Registration.PatientRegistered);
}

// A birth date corrected after Enter gave its age: however the box is left, the age saved is the
// age of the birth date saved.
TEST_F(RegisterWindow, TheAgeSavedIsThatOfTheBirthDateSavedHoweverTheBoxWasLeft)
{
    // The helper is handed a way to get a filled window and a query that finds the saved patient
    // by first name. The query joins birth date and age into one value, so both are read from the
    // same row.
    expectTheAgeOfTheBirthDateSaved<frmRegister>(
        [this]() -> frmRegister& {
            frmRegister& w = open();
            fillNewPatient(w);
            return w;
        },
        QStringLiteral("SELECT BirthDate || '/' || Age FROM PATIENT_DATA..tbMaster WHERE FirstName = ?"));
}

// Follows one complete save from the entries to the message, the procedure call, the registration
// row and the master file row.
TEST_F(RegisterWindow, ANewPatientIsSavedWithItsNumbersInTheOrderTheRegistrationTakesThem)
{
    frmRegister& w = open();
    fillNewPatient(w);
    // The second class is chosen explicitly; it reaches the database as S.
    QTest::mouseClick(w.optClass[1], Qt::LeftButton, {}, QPoint(5, 5));
    // Drops the calls made while opening and filling, so the calls counted below belong to the
    // save.
    trace.clear();
    save(w);

    // Both hemodialysis counters start at 10, so the next value is 11, padded to eight digits. The
    // admission number carries a B after it; the hemo number does not.
    ASSERT_EQ(session.boxes().texts(),
              QStringList{QStringLiteral("Hospital Number :100801  Admission Number :00000011B  Hemo Number :00000011")});
    EXPECT_EQ(session.boxes().last().title, AppTitle);
    EXPECT_TRUE(Registration.PatientRegistered);
    EXPECT_TRUE(w.Unloaded());
    EXPECT_EQ(w.result(), int(QDialog::Accepted));

    const auto calls = callsOf(QStringLiteral("HEMODIALYSIS..sp_UpdateHemoMaster"));
    ASSERT_EQ(calls.size(), 1u);
    // The order is that of the procedure's parameters. The hospital number appears twice because a
    // personal account uses it as its account number, and the moment is passed as month-first text
    // with a 12-hour clock.
    const QVariantList expected = {"100801", "00000011B", "00000011", "12/14/2026 10:00:00 AM", "100801", "H", "N",
                                   "P", "BODY WEAKNESS", "O", "S", "E-0001"};
    EXPECT_EQ(calls[0], expected);
    // The stored row carries each value in its own column.
    Recordset row = session.db().query(QStringLiteral(
        "SELECT HospNum, IDNum, HemoNum, AdmDate, AccountNum, OPDStatus, TypeOfPatient, AccountType, Complaints, "
        "PatientType, Classification, EmployeeCode FROM HEMODIALYSIS..tbHemoMaster WHERE HemoNum = '00000011'"));
    // Stops the test when no row was stored, since the loop below needs a current row to read.
    ASSERT_FALSE(row.eof());
    // The same twelve values in column order. The only one that changes form is the moment, from
    // 12/14/2026 10:00:00 AM to 2026-12-14 10:00:00.
    const QStringList stored = {"100801", "00000011B", "00000011", "2026-12-14 10:00:00", "100801", "H", "N",
                                "P", "BODY WEAKNESS", "O", "S", "E-0001"};
    // The column name is added to the failure text, so a swapped pair of values shows which
    // columns are involved.
    for (int i = 0; i < stored.size(); ++i)
        EXPECT_EQ(row.text(i), stored[i]) << row.FieldName(i).toStdString();
    // The master file holds the patient once, the personal account being the new hospital number.
    Recordset master = session.db().query(QStringLiteral(
        "SELECT HospNum, Sex, BirthDate, Age, NationalityID, CivilStatusID, ZipCode, AccountNum, HouseStreet "
        "FROM PATIENT_DATA..tbMaster WHERE LastName = 'AQUINO'"));
    // The save inserts the patient and later updates the account on the same row; a second insert
    // would show here as two.
    ASSERT_EQ(master.RecordCount(), 1);
    EXPECT_EQ(master.text(0), "100801");
    // The second sex button, clicked while filling, is stored as F.
    EXPECT_EQ(master.text(1), "F");
    EXPECT_EQ(master.text(2), "1970-02-28");
    EXPECT_EQ(master.text(3), "56");
    EXPECT_EQ(master.text(4), "01");
    EXPECT_EQ(master.text(5), "M");
    EXPECT_EQ(master.text(6), "3100");
    EXPECT_EQ(master.text(7), "100801");
    EXPECT_EQ(master.text(8), "9 Mabini St.");
}

// The visit O200 already has an admission number, so the save takes a new hemo number only.
TEST_F(RegisterWindow, APatientWithTodaysVisitKeepsItsAdmissionAndDrawsNoAdmissionNumber)
{
    frmRegister& w = open(QStringLiteral("100200"), QStringLiteral("O200"));
    EXPECT_EQ(w.txtHospital[2]->text(), QStringLiteral("O200"));
    EXPECT_TRUE(w.optType[0]->isChecked());
    // A patient already on file cannot be switched back to a new one.
    EXPECT_FALSE(w.optType[0]->isEnabled());
    EXPECT_EQ(w.txtAccount->text(), QStringLiteral("100200"));
    EXPECT_TRUE(w.optAccountType[1]->isChecked());
    EXPECT_TRUE(w.optClass[0]->isChecked());  // the visit's class
    // An empty masked box still returns its slashes, so they are removed before testing for
    // emptiness. With no birth date shown, the age of 68 on the next line cannot have been worked
    // out from this box.
    EXPECT_TRUE(w.mskBirthDate->text().remove(u'/').trimmed().isEmpty());
    EXPECT_EQ(w.txtBirth[1]->text(), QStringLiteral("68"));
    // The class choice is offered for an out-patient and hidden for a confined one. Asking
    // relative to the window tests the panel's own state, whether or not the window is on screen.
    EXPECT_TRUE(w.pctClass->isVisibleTo(&w));
    EXPECT_EQ(w.focusWidget(), w.txtBirthPlace);
    RegisterWindow::type(w.txtChief, QStringLiteral("MAINTENANCE"));
    trace.clear();
    save(w);
    EXPECT_TRUE(callsOf(QStringLiteral("HEMODIALYSIS..sp_NewHemoIDNum")).empty());
    // Exactly one draw: a second one would skip a hemo number.
    ASSERT_EQ(callsOf(QStringLiteral("HEMODIALYSIS..sp_NewHemoNum")).size(), 1u);
    EXPECT_EQ(scalar(QStringLiteral("SELECT HemoNum FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = 'O200'")),
              QStringLiteral("00000011"));
    // Three one-letter columns read as one string: O for a patient already on file, P for the
    // personal account and P for the first class.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TypeOfPatient || AccountType || Classification FROM "
                                    "HEMODIALYSIS..tbHemoMaster WHERE IDNum = 'O200'")),
              QStringLiteral("OPP"));
}

// A discharge date of 1 January 1900 is the other systems' "no date": the confinement is open.
TEST_F(RegisterWindow, TheServersBlankDischargeDateLeavesTheConfinementOpen)
{
    // Set before the window opens, because the load is what decides whether the patient is
    // confined.
    session.db().exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '1900-01-01 00:00:00' WHERE IDNum = 'I100'"));
    open(QStringLiteral("100100"), QStringLiteral("I100"), QStringLiteral("I"));
    EXPECT_EQ(session.boxes().texts(),
              QStringList{QStringLiteral("Patient Indicates that He/She is currently confined !")});
    EXPECT_EQ(CurrentPatient.CurrentPatientType, QStringLiteral("I"));
}

// The account ACME differs from the hospital number and makes this a company patient, so the first
// account type is chosen and the company's name is looked up.
TEST_F(RegisterWindow, AConfinedCompanyPatientIsAnInPatientWithItsIdentityLocked)
{
    frmRegister& w = open(QStringLiteral("100100"), QStringLiteral("I100"), QStringLiteral("I"));
    EXPECT_EQ(session.boxes().texts(),
              QStringList{QStringLiteral("Patient Indicates that He/She is currently confined !")});
    EXPECT_EQ(CurrentPatient.CurrentPatientType, QStringLiteral("I"));
    EXPECT_TRUE(w.optAccountType[0]->isChecked());
    EXPECT_EQ(w.txtAccount->text(), QStringLiteral("ACME"));
    EXPECT_EQ(w.lblAccount->text(), QStringLiteral("ACME HEALTH PLAN"));
    EXPECT_TRUE(w.txtName[0]->isReadOnly());
    EXPECT_FALSE(w.optSex[0]->isEnabled());
    EXPECT_TRUE(w.optClass[1]->isChecked());
    // The class is still set for a confined patient, as the line above shows, but the user is not
    // offered the choice.
    EXPECT_FALSE(w.pctClass->isVisibleTo(&w));
    EXPECT_EQ(w.lblTown->text(), QStringLiteral("CABANATUAN CITY, NUEVA ECIJA"));
    EXPECT_EQ(w.mskBirthDate->text(), QStringLiteral("03/05/1960"));

    // Clearing unlocks the names and sex again; the age box stays as it is.
    QTest::mouseClick(w.cmdIgnore, Qt::LeftButton);
    EXPECT_FALSE(w.txtName[0]->isReadOnly());
    EXPECT_TRUE(w.optSex[0]->isEnabled());
    EXPECT_TRUE(w.txtBirth[1]->isReadOnly());
    EXPECT_TRUE(w.txtName[0]->text().isEmpty());
}

// Failures planted at each statement of the save: the whole save rolls back, the drawn numbers
// are given back, and the window stays open for the save to be repeated.
TEST_F(RegisterWindow, AFailureAtAnyStatementOfTheSaveLeavesNothingBehind)
{
    struct Case
    {
        const char* name;
        // SQL that makes one statement of the save fail. The triggers share one name, so a single
        // DROP removes whichever is in place.
        const char* trigger;
    };
    // Both counter cases watch the same table, and the WHEN condition picks which draw fails. The
    // account update case lets the master file insert through first, so a row already written has
    // to be undone.
    const Case cases[] = {
        {"master file insert",
         R"(CREATE TRIGGER planted BEFORE INSERT ON "PATIENT_DATA..tbMaster" BEGIN SELECT RAISE(ABORT, 'planted failure'); END)"},
        {"admission number",
         R"(CREATE TRIGGER planted BEFORE UPDATE ON "HEMODIALYSIS..tbHemoCounter" WHEN NEW.CounterName = 'HemoIDNum' BEGIN SELECT RAISE(ABORT, 'planted failure'); END)"},
        {"hemo number",
         R"(CREATE TRIGGER planted BEFORE UPDATE ON "HEMODIALYSIS..tbHemoCounter" WHEN NEW.CounterName = 'HemoNum' BEGIN SELECT RAISE(ABORT, 'planted failure'); END)"},
        {"master file account update",
         R"(CREATE TRIGGER planted BEFORE UPDATE ON "PATIENT_DATA..tbMaster" BEGIN SELECT RAISE(ABORT, 'planted failure'); END)"},
        {"registration row",
         R"(CREATE TRIGGER planted BEFORE INSERT ON "HEMODIALYSIS..tbHemoMaster" BEGIN SELECT RAISE(ABORT, 'planted failure'); END)"},
    };
    // A function, so that the counters are read afresh after each failure rather than once.
    const auto counters = [] {
        return storedRows(QStringLiteral(R"sql(SELECT CounterName, LastValue FROM HEMODIALYSIS..tbHemoCounter
ORDER BY CounterName)sql"));
    };
    const QStringList countersBefore = counters();
    const int patients = count(QStringLiteral("PATIENT_DATA..tbMaster"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plant(c.trigger);
        session.boxes().clear();
        frmRegister& w = open();
        fillNewPatient(w);
        save(w);
        // The text given to RAISE reaches the user unchanged as the box's message.
        ASSERT_EQ(session.boxes().texts(), QStringList{QStringLiteral("planted failure")});
        EXPECT_EQ(session.boxes().last().title, AppTitle);
        EXPECT_FALSE(w.Unloaded());
        EXPECT_FALSE(Registration.PatientRegistered);
        // The admission and hemo numbers drawn before the failure are void, so their boxes are
        // emptied, while the patient's entries stay for the second save.
        EXPECT_TRUE(w.txtHospital[2]->text().isEmpty());
        EXPECT_TRUE(w.txtHospital[3]->text().isEmpty());
        EXPECT_EQ(w.txtName[0]->text(), QStringLiteral("AQUINO"));
        EXPECT_EQ(count(QStringLiteral("PATIENT_DATA..tbMaster")), patients);
        EXPECT_EQ(count(QStringLiteral("HEMODIALYSIS..tbHemoMaster")), 3);
        // The counters are advanced inside the same transaction as the rows, so rolling it back
        // returns the numbers and leaves no gap.
        EXPECT_EQ(counters(), countersBefore);
        // RAISE(ABORT) undoes only the failing statement in SQLite and leaves the transaction
        // open. The window has to roll back itself, and a transaction left open would show here.
        EXPECT_FALSE(Db().InTransaction());

        // Repeated once the fault is gone, the save stores the patient once.
        plant("DROP TRIGGER planted");
        // Removes the failure's box, so the second save starts with an empty record.
        session.boxes().clear();
        save(w);
        EXPECT_TRUE(w.Unloaded());
        EXPECT_EQ(count(QStringLiteral("PATIENT_DATA..tbMaster"), QStringLiteral("LastName = 'AQUINO'")), 1);
        // The successful second save has changed the data, so the patient, the registration and
        // both counters are put back. Without this the counts and the counter comparison would
        // fail in the next case.
        session.db().exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMaster WHERE LastName = 'AQUINO'"));
        session.db().exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum NOT IN "
                                         "('100300', '100600', '100800')"));
        session.db().exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = 10 "
                                         "WHERE CounterName IN ('HemoIDNum', 'HemoNum')"));
    }
}

// The hospital number drawn in a rolled-back save is void: when another copy of the program has
// meanwhile given it to its own new patient, the repeated save must not store over that patient.
TEST_F(RegisterWindow, ARepeatedSaveNeverStoresOverTheOwnerOfAVoidHospitalNumber)
{
    // Fails the registration row, which is written after the hospital number has been drawn and
    // shown.
    plant(R"(CREATE TRIGGER planted BEFORE INSERT ON "HEMODIALYSIS..tbHemoMaster" BEGIN SELECT RAISE(ABORT, 'planted failure'); END)");
    frmRegister& w = open();
    fillNewPatient(w);
    save(w);
    // Unlike the admission and hemo numbers, the hospital number stays visible after the failure.
    // The second save must therefore not take this box as proof that the patient is on file.
    EXPECT_EQ(w.txtHospital[0]->text(), QStringLiteral("100801"));  // what the index reported
    plant("DROP TRIGGER planted");
    // Plays the other copy's part by writing the master file directly, while this window still
    // shows 100801.
    session.db().exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                     "VALUES ('100801', 'OTHER', 'COPY', 'PATIENT')"));
    session.boxes().clear();
    save(w);
    ASSERT_TRUE(w.Unloaded());
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = '100801'")),
              QStringLiteral("OTHER"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE LastName = 'AQUINO'")),
              QStringLiteral("100802"));
    // The personal account has to follow the new number; an account of 100801 would charge the
    // other patient.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AccountNum FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = '100802'")),
              QStringLiteral("100802"));
}

// Recall and revoke commit before they say so: the success box sees the change already stored.
struct StatusAtBoxes
{
    // Filled in step with statuses: the entry at one index is the message, and the same index
    // there is the status stored when it appeared.
    QStringList texts;
    QStringList statuses;
};

// The question comes up during the load, so the handler has to be in place before open(). It is
// installed again on each pass because it records into that pass's own lists.
TEST_F(RegisterWindow, ARevokedRegistrationIsOfferedForRecall)
{
    for (int answer : {int(vbYes), int(vbNo)}) {
        SCOPED_TRACE(answer == vbYes ? "Yes" : "No");
        StatusAtBoxes seen;
        MessageSeam::setBoxHandler([&](const MessageSeam::Box& box) {
            seen.texts << box.text;
            seen.statuses << scalar(QStringLiteral("SELECT OPDStatus FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = 'O600'"));
            if (box.text.startsWith(QStringLiteral("Records indicate"))) {
                EXPECT_EQ(box.style, vbYesNo | vbExclamation);
                EXPECT_EQ(box.title, AppTitle);
                // Only the recall question gets the pass's answer; other boxes are acknowledged
                // with OK.
                return answer;
            }
            return int(vbOK);
        });
        frmRegister& w = open(QStringLiteral("100600"), QStringLiteral("O600"));
        const QString question = QStringLiteral(
            "Records indicate that the patient's registration had been revoked. Do you want to Recall?");
        if (answer == vbYes) {
            EXPECT_EQ(seen.texts, (QStringList{question, QStringLiteral("Patient's Records Successfully Recalled!")}));
            // Still revoked (R) while the question is shown, and already active (H) when the
            // success message appears.
            EXPECT_EQ(seen.statuses, (QStringList{"R", "H"}));
            EXPECT_EQ(w.txtHospital[3]->text(), QStringLiteral("00000006"));
            EXPECT_EQ(Registration.RegIDNum, QStringLiteral("O600"));
            EXPECT_FALSE(w.Unloaded());
        } else {
            // Declining ends the exchange: no second message, the status stays R and the pick's
            // admission number is dropped.
            EXPECT_EQ(seen.texts, QStringList{question});
            EXPECT_EQ(scalar(QStringLiteral("SELECT OPDStatus FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = 'O600'")),
                      QStringLiteral("R"));
            EXPECT_TRUE(Registration.RegIDNum.isEmpty());
            EXPECT_TRUE(w.txtHospital[2]->text().isEmpty());
            EXPECT_TRUE(w.txtHospital[3]->text().isEmpty());
            EXPECT_TRUE(w.txtName[0]->text().isEmpty());  // no master-file fill follows
        }
        // The complaint comes from the revoked registration and is shown after either answer, even
        // though No leaves the name empty.
        EXPECT_EQ(w.txtChief->toPlainText(), QStringLiteral("REFERRED"));
        // A Yes has made the registration active, so it is revoked again for the next pass.
        session.db().exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoMaster SET OPDStatus = 'R' WHERE IDNum = 'O600'"));
    }
}

// One registration is opened three times, with a different button of the question pressed each
// time. Revoking comes last because it changes the status the earlier steps rely on.
TEST_F(RegisterWindow, AnActiveRegistrationIsEditedRevokedOrLeft)
{
    // Takes a pointer to one of the dialog's buttons, so the same handler can press any of them.
    // The button is captured by value because the dialog appears later, after this function has
    // returned.
    auto answer = [this](QPushButton* frmMessage::*button) {
        session.boxes().onDialog([button](QDialog* d) {
            auto* question = qobject_cast<frmMessage*>(d);
            EXPECT_NE(question, nullptr);
            QTest::mouseClick(question->*button, Qt::LeftButton);
            return d->result();
        });
    };
    // Edit Record: the load goes on with the registration's numbers, and a save updates it.
    answer(&frmMessage::cmdEdit);
    frmRegister& edit = open(QStringLiteral("100300"), QStringLiteral("O300"));
    EXPECT_EQ(session.boxes().dialogs(), QStringList{QStringLiteral("frmMessage")});
    EXPECT_EQ(edit.txtHospital[2]->text(), QStringLiteral("O300"));
    EXPECT_EQ(edit.txtHospital[3]->text(), QStringLiteral("00000003"));
    EXPECT_EQ(edit.txtChief->toPlainText(), QStringLiteral("MAINTENANCE HEMODIALYSIS"));
    EXPECT_EQ(edit.txtName[0]->text(), QStringLiteral("GARCIA"));
    trace.clear();
    save(edit);
    // An edited registration keeps its admission and hemo numbers, so neither counter is touched
    // and the patient still has one row.
    EXPECT_TRUE(callsOf(QStringLiteral("HEMODIALYSIS..sp_NewHemoIDNum")).empty());
    EXPECT_TRUE(callsOf(QStringLiteral("HEMODIALYSIS..sp_NewHemoNum")).empty());
    EXPECT_EQ(count(QStringLiteral("HEMODIALYSIS..tbHemoMaster"), QStringLiteral("HospNum = '100300'")), 1);

    // Exit empties the window's entries; the pick stays.
    answer(&frmMessage::cmdCancel);
    // Opening again destroys the window behind the previous reference; from here on, use only the
    // newest one.
    frmRegister& left = open(QStringLiteral("100300"), QStringLiteral("O300"));
    EXPECT_TRUE(left.txtHospital[3]->text().isEmpty());
    EXPECT_TRUE(left.txtChief->toPlainText().isEmpty());
    EXPECT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("100300"));

    // Revoke: committed, then reported; the window stays open.
    StatusAtBoxes seen;
    MessageSeam::setBoxHandler([&](const MessageSeam::Box& box) {
        seen.texts << box.text;
        seen.statuses << scalar(QStringLiteral("SELECT OPDStatus FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = 'O300'"));
        return int(vbOK);
    });
    answer(&frmMessage::cmdRevoke);
    frmRegister& revoked = open(QStringLiteral("100300"), QStringLiteral("O300"));
    // Taking the last element of an empty list is invalid, so the test stops here if no box
    // appeared.
    ASSERT_FALSE(seen.texts.isEmpty());
    // The notice that the patient is registered comes before the question, so the result is looked
    // for at the end of the list.
    EXPECT_EQ(seen.texts.last(), QStringLiteral("Patient's Records Successfully Revoked!"));
    EXPECT_EQ(seen.statuses.last(), QStringLiteral("R"));
    // Revoking keeps the status it replaced, here the active H.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PreviousStatus FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = 'O300'")),
              QStringLiteral("H"));
    EXPECT_FALSE(revoked.Unloaded());
}

// A patient dialysed for years holds a registration per session: the newest is the one offered,
// whatever the status of those before it.
TEST_F(RegisterWindow, TheNewestOfAPatientsRegistrationsIsTheOneOffered)
{
    struct Case
    {
        const char* name;
        // The VALUES part of an insert, in the column order of the statement in the loop.
        const char* older;  // a registration a month before the patient's newest
        const char* hospNum;
        const char* idNum;
        bool recallAsked;   // else the registered-patient question
        // Empty for the revoked patient, because the recall is answered with No and the window
        // then shows no hemo number.
        const char* hemoNum;
    };
    // The two cases mirror each other, so choosing by status instead of by date would fail one of
    // them.
    const Case cases[] = {
        {"active over revoked",
         "('00000001', '100300', 'O301', '2026-11-14 08:40:00', '100300', 'R', 'O', 'P', 'OLD', 'O', 'P', 'H')",
         "100300", "O300", false, "00000003"},
        {"revoked over active",
         "('00000002', '100600', 'O601', '2026-11-01 08:20:00', '100600', 'H', 'O', 'P', 'OLD', 'O', 'S', NULL)",
         "100600", "O600", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The added rows stay in the table; the cases use different patients, so the first does
        // not affect the second.
        session.db().exec(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, "
                                         "AccountNum, OPDStatus, TypeOfPatient, AccountType, Complaints, PatientType, "
                                         "Classification, PreviousStatus) VALUES %1").arg(QLatin1String(c.older)));
        int recallAsked = 0;
        MessageSeam::setBoxHandler([&recallAsked](const MessageSeam::Box& box) {
            recallAsked += box.text.startsWith(QStringLiteral("Records indicate")) ? 1 : 0;
            return int(vbNo);
        });
        QStringList dialogs;
        session.boxes().onDialog([&dialogs](QDialog* d) {
            dialogs << d->objectName();
            QTest::mouseClick(qobject_cast<frmMessage*>(d)->cmdEdit, Qt::LeftButton);
            return d->result();
        });
        frmRegister& w = open(QString::fromLatin1(c.hospNum), QString::fromLatin1(c.idNum));
        // Exactly one of the two questions may appear: the recall box for a revoked newest
        // registration, or the dialog for an active one.
        EXPECT_EQ(recallAsked, c.recallAsked ? 1 : 0);
        EXPECT_EQ(dialogs, c.recallAsked ? QStringList() : QStringList{QStringLiteral("frmMessage")});
        EXPECT_EQ(w.txtHospital[3]->text(), QString::fromLatin1(c.hemoNum));
        // OLD is the complaint of the added registration, so seeing it would mean the older row
        // was loaded.
        EXPECT_NE(w.txtChief->toPlainText(), QStringLiteral("OLD"));
    }
}

TEST_F(RegisterWindow, AFailedRevokeIsReportedWithItsNumberAndClosesTheWindow)
{
    // Revoking is an update of the registration row, so this makes the revoke itself fail.
    plant(R"(CREATE TRIGGER planted BEFORE UPDATE ON "HEMODIALYSIS..tbHemoMaster" BEGIN SELECT RAISE(ABORT, 'planted failure'); END)");
    session.boxes().onDialog([](QDialog* d) {
        QTest::mouseClick(qobject_cast<frmMessage*>(d)->cmdRevoke, Qt::LeftButton);
        return d->result();
    });
    frmRegister& w = open(QStringLiteral("100300"), QStringLiteral("O300"));
    ASSERT_EQ(session.boxes().texts().first(), QStringLiteral("Patient Indicates that He/She is currently Registered!"));
    // The notice and the error, with no success message in between.
    ASSERT_EQ(session.boxes().boxes().size(), 2u);
    // The error's number stands between the two parts compared, so the check does not depend on
    // its value.
    EXPECT_TRUE(session.boxes().last().text.startsWith(QStringLiteral("Error While Revoking Patient's Records! ")));
    EXPECT_TRUE(session.boxes().last().text.endsWith(QStringLiteral(" : planted failure")));
    // Unlike a failed save, a failed revoke does not leave the window open.
    EXPECT_TRUE(w.Unloaded());
    EXPECT_EQ(scalar(QStringLiteral("SELECT OPDStatus FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = 'O300'")),
              QStringLiteral("H"));
    EXPECT_FALSE(Db().InTransaction());
}

TEST_F(RegisterWindow, SearchPatientTakesTodaysVisitAndLooksTheClassificationUpForEachPatient)
{
    // Starts with a patient whose visit has a class, so there is an earlier choice that could
    // wrongly remain.
    frmRegister& w = open(QStringLiteral("100200"), QStringLiteral("O200"));
    ASSERT_TRUE(w.optClass[0]->isChecked());

    // A patient with nothing open: no classification of the patient before survives.
    w.Clear_Entries();
    type(w.txtName[0], QStringLiteral("LIM"));
    session.boxes().onDialog(pickFromIndex(QStringLiteral("100700")));
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("100700"));
    // Both buttons are off: this patient has no class, and showing a default would present a
    // choice nobody made.
    EXPECT_FALSE(w.optClass[0]->isChecked());
    EXPECT_FALSE(w.optClass[1]->isChecked());
    EXPECT_TRUE(Registration.RegClassification.isEmpty());
    EXPECT_EQ(w.txtAccount->text(), QStringLiteral("100700"));
    EXPECT_EQ(w.txtBirth[1]->text(), QStringLiteral("46"));  // from the birth date

    // A confined patient with an open visit of today: the visit's number is taken.
    session.db().exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, AccountNum, "
                                     "PatientClass) VALUES ('O100', '100100', '2026-12-14 06:00:00', 'ACME', 'P')"));
    w.Clear_Entries();
    type(w.txtName[0], QStringLiteral("SANTOS"));
    // Removes the boxes recorded so far, so the confinement notice must come from this search.
    session.boxes().clear();
    session.boxes().onDialog(pickFromIndex(QStringLiteral("100100")));
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(session.boxes().texts(),
              QStringList{QStringLiteral("Patient Indicates that He/She is currently confined !")});
    // The patient also has the confinement I100; today's visit O100 is taken instead of it.
    EXPECT_EQ(Registration.RegIDNum, QStringLiteral("O100"));
    EXPECT_EQ(w.txtHospital[2]->text(), QStringLiteral("O100"));
    // The class comes from the visit too: P selects the first button, while loading the
    // confinement selected the second.
    EXPECT_TRUE(w.optClass[0]->isChecked());
}

// The moment of a registration shown for Edit Record belongs to that registration: the next
// patient searched in the same window, with no registration of his own, is registered now.
TEST_F(RegisterWindow, APatientSearchedAfterAnEditedRegistrationIsRegisteredNow)
{
    // The clock is moved two days past the registration, so the registration's moment and the
    // current one cannot be mistaken for each other.
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 5, 9)));
    session.boxes().onDialog([](QDialog* d) {
        QTest::mouseClick(qobject_cast<frmMessage*>(d)->cmdEdit, Qt::LeftButton);
        return d->result();
    });
    frmRegister& w = open(QStringLiteral("100300"), QStringLiteral("O300"));
    // While the registration is being edited, the window shows when it was made, 14 December at
    // 08:40, not the current time.
    EXPECT_EQ(QDateTime(w.dtpDateRegister[0]->date(), w.dtpDateRegister[1]->time()),
              QDateTime(QDate(2026, 12, 14), QTime(8, 40)));

    w.txtName[0]->setText(QStringLiteral("LIM"));
    w.txtName[1]->setText(QStringLiteral("ANTONIO"));
    w.txtName[2]->setText(QStringLiteral("CRUZ"));
    session.boxes().onDialog(pickFromIndex(QStringLiteral("100700")));
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    ASSERT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("100700"));
    // Date and time are compared together, down to the seconds, so a date renewed beside an old
    // time would also fail.
    EXPECT_EQ(QDateTime(w.dtpDateRegister[0]->date(), w.dtpDateRegister[1]->time()),
              QDateTime(QDate(2026, 12, 16), QTime(10, 5, 9)));
}

TEST_F(RegisterWindow, ACancelledSearchPatientLeavesTheWindowExactlyAsItWas)
{
    frmRegister& w = open(QStringLiteral("100200"), QStringLiteral("O200"));
    // Finds the boxes and buttons by type instead of by name, so a control of these kinds added
    // later is covered too. The shared pick is included because a search could change it without
    // changing the window.
    auto snapshot = [&] {
        QStringList s;
        for (QLineEdit* box : w.findChildren<QLineEdit*>())
            s << box->objectName() + u'=' + box->text();
        for (QRadioButton* option : w.findChildren<QRadioButton*>())
            s << option->objectName() + (option->isChecked() ? QStringLiteral("+") : QStringLiteral("-"));
        s << CurrentPatient.CurrentHospNum << Registration.RegIDNum << CurrentPatient.CurrentPatientType
          << Registration.RegClassification << w.txtChief->toPlainText();
        return s;
    };
    const QStringList before = snapshot();
    session.boxes().onDialog([](QDialog*) { return int(QDialog::Rejected); });
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    // Shows that the search dialog really opened; otherwise an unchanged window would prove
    // nothing.
    EXPECT_EQ(session.boxes().dialogs(), QStringList{QStringLiteral("frmPatientIndexPick")});
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RegisterWindow, TheRegisteredPatientsListOffersTodaysChargeRegistrations)
{
    frmRegister& w = open();
    QStringList listed;
    // Answers the list itself, reading its rows before pressing the button that selects from it.
    session.boxes().onDialog([&](QDialog* d) {
        auto* list = qobject_cast<frmOPDListing*>(d);
        EXPECT_NE(list, nullptr);
        EXPECT_EQ(list->windowTitle(), QStringLiteral("Search Engine"));
        // Row 0 holds the headings. Columns 1 and 2 give the hospital and admission numbers,
        // joined here as 100300/O300.
        for (int r = 1; r < list->mshflexList->Rows(); ++r)
            listed << list->mshflexList->TextMatrix(r, 1) + u'/' + list->mshflexList->TextMatrix(r, 2);
        EXPECT_TRUE(list->cmdDisplay->isEnabled());
        QTest::mouseClick(list->cmdDisplay, Qt::LeftButton);
        return d->result();
    });
    // The picked patient is already registered, so a second dialog follows. Its answer is queued
    // behind the list's, and the order of the two must be kept.
    session.boxes().onDialog([](QDialog* d) {
        QTest::mouseClick(qobject_cast<frmMessage*>(d)->cmdEdit, Qt::LeftButton);
        return d->result();
    });
    QTest::mouseClick(w.cmdRegistered, Qt::LeftButton);
    EXPECT_EQ(listed, QStringList{QStringLiteral("100300/O300")});  // the cash registration is not listed
    EXPECT_EQ(w.txtName[0]->text(), QStringLiteral("GARCIA"));
    EXPECT_EQ(w.txtHospital[3]->text(), QStringLiteral("00000003"));

    // On a day without charge registrations the list has nothing to select; Close leaves no pick.
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    // Moving the clock is not enough: the program's own copy of the server date has to be read
    // again.
    Get_ServerDate();
    // Starts as true, so the test fails if the list never opens and the handler does not run.
    bool selectable = true;
    session.boxes().onDialog([&](QDialog* d) {
        auto* list = qobject_cast<frmOPDListing*>(d);
        selectable = list->cmdDisplay->isEnabled() || list->mshflexList->isEnabled();
        QTest::mouseClick(list->cmdClose, Qt::LeftButton);
        return d->result();
    });
    QTest::mouseClick(w.cmdRegistered, Qt::LeftButton);
    EXPECT_FALSE(selectable);
    // The pick left by the first part is emptied as well, and the patient type is the out-patient
    // O.
    EXPECT_TRUE(CurrentPatient.CurrentHospNum.isEmpty());
    EXPECT_EQ(CurrentPatient.CurrentPatientType, QStringLiteral("O"));
}

} // namespace
