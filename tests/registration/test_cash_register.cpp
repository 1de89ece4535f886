/*
 * Drives the cash registration window by simulated typing, clicks and answered dialogs, then
 * checks the message boxes, the recorded procedure calls and the rows in the database. The tests
 * that open the window start with an empty pick and reach patients through a picker or by typing a
 * new one. The globals CurrentPatient and Registration carry the picked patient and visit between
 * windows, so tests set or check them directly. Answers to dialogs are queued before the click
 * that opens them, and the trace is cleared before a save whose statements are compared in order.
 */
#include "GridClicks.h"
#include "RegistrationFixture.h"

#include "common/frmMessage.h"
#include "platform/components/frmPickList.h"
#include "platform/controls/MSHFlexGrid.h"
#include "registration/frmCashPatient.h"
#include "registration/frmCashRegister.h"
#include "registration/frmHemoList.h"
#include "record/frmCashFinal.h"
#include "shared/modReport.h"
#include "registration/frmSearch.h"
#include "shell/mdiHemoMenu.h"
#include "base/Twips.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// C0000001 a cash patient without a birth date and never registered; C0000002 registered as a
// cash patient today; C0000003 whose cash registration was revoked.
const char* kCashPatients = R"sql(
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, ZipCode, BirthDate, Age, Sex, CivilStatusID, NationalityID, AdmDate) VALUES
    ('C0000001', 'CRUZ', 'ELENA', 'DIAZ', 'Purok 1', 'Sangitan', '3105', NULL, '70', 'F', 'M', '01', '2026-06-01 08:00:00'),
    ('C0000002', 'VELASCO', 'PEDRO', 'LUNA', '3 Luna St.', 'Bitas', '3100', '1971-05-30', '55', 'M', 'S', '01', '2026-07-01 08:00:00'),
    ('C0000003', 'CRUZADO', 'NENA', 'RAMOS', '', '', '3119', '1980-01-20', '46', 'F', 'S', '02', '2026-08-01 08:00:00');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, AccountNum, OPDStatus, TypeOfPatient, AccountType, Complaints, PatientType, Classification, PreviousStatus) VALUES
    ('00000009', 'C0000002', '00000009B', '2026-12-14 07:30:00', '', 'C', 'O', 'P', 'MAINTENANCE', 'O', 'P', NULL),
    ('00000010', 'C0000003', '00000010B', '2026-12-01 07:30:00', '', 'R', 'N', 'P', 'REFERRED', 'O', 'S', 'C');
UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = 3 WHERE CounterName = 'HemoCashNumber';
)sql";

// GoogleTest builds this fixture afresh for each test, so the three cash patients are inserted
// anew each time. Seeded numbers and expected numbers belong together: changing a row or the
// counter here changes the results the tests below spell out.
struct CashRegisterWindow : RegistrationTest
{
    // Owned by the fixture so that Unloaded() and result() can still be read after a save has
    // closed the window. A further open() replaces it, and a reference returned earlier is then no
    // longer valid.
    std::unique_ptr<frmCashRegister> window;

    // The base class is constructed first, so its session is ready here. The rows leave the cash
    // counter at 3, which is why the first cash number a test draws is C0000004.
    CashRegisterWindow() { session.db().exec(QString::fromLatin1(kCashPatients)); }

    // Opens the window as the registration search does: no properties, an empty pick.
    frmCashRegister& open()
    {
        // Both are globals that outlive a window. Tests that call open() in a loop would otherwise
        // start a round with the visit or patient of the round before.
        CurrentPatient.CurrentHospNum = QString();
        Registration.RegIDNum = QString();
        window = std::make_unique<frmCashRegister>();
        window->Form_Load();
        window->show();
        // Qt gives keyboard focus only to widgets of the active window, so whatever a box does on
        // gaining or losing the focus depends on this call.
        QApplication::setActiveWindow(window.get());
        return *window;
    }
    // Birth date, sex, patient type and classification are left alone, so a save after this stores
    // whatever the window opened with: a NULL birth date, an empty age and sex M. Tests that need
    // another value set it afterwards.
    void fillNewPatient(frmCashRegister& w)
    {
        type(w.txtName[0], QStringLiteral("AQUINO"));
        type(w.txtName[1], QStringLiteral("JOSE"));
        type(w.txtName[2], QStringLiteral("RAMOS"));
        type(w.txtStreet, QStringLiteral("9 Mabini St."));
        type(w.txtBarangay, QStringLiteral("Bantug"));
        type(w.txtTown, QStringLiteral("3100"));
        enter(w.txtTown);
        // What is typed is not what is stored: the save sends nationality code 01 for FIL, and
        // Enter follows the entry before the next box is filled.
        type(w.txtNationality, QStringLiteral("FIL"));
        enter(w.txtNationality);
        type(w.txtCivil, QStringLiteral("S"));
        enter(w.txtCivil);
        type(w.txtChief, QStringLiteral("BODY WEAKNESS"));
    }
    // The picker's row of a hospital number, double-clicked.
    static std::function<int(QDialog*)> pickCashPatient(const QString& hospNum)
    {
        // The number is captured by value because the handler runs later, when the dialog opens,
        // and the caller's argument may be a temporary that is gone by then. The double-click is
        // expected to close the picker, so its own result is what the handler passes back.
        return [hospNum](QDialog* d) {
            auto* picker = qobject_cast<frmCashPatient*>(d);
            EXPECT_NE(picker, nullptr);
            picker->show();
            GridClicks::doubleClick(picker->MSHFlexList, GridClicks::rowOf(picker->MSHFlexList, hospNum));
            return d->result();
        };
    }
    // Reduces the trace to a comparable list. A procedure loses its database prefix, so
    // HEMODIALYSIS..sp_NewHemoNum becomes sp_NewHemoNum; plain statements are dropped; the
    // remaining kinds keep their text, which is how BEGIN TRANSACTION and COMMIT TRANSACTION get
    // into the list. It covers everything since the trace was last cleared.
    QStringList procedureOrder() const
    {
        QStringList names;
        for (const TraceEntry& e : trace)
            if (e.kind == TraceEntry::Kind::Procedure)
                names << e.text.section(QStringLiteral(".."), 1);
            else if (e.kind != TraceEntry::Kind::Statement)
                names << e.text;
        return names;
    }
};

TEST_F(CashRegisterWindow, OpensEmptyAsAnOutPatientWithTheAccountLeftToTheMasterFile)
{
    // open() does not reset the patient type, so a value other than O is planted here: the O
    // checked below can then only come from the window's own opening.
    CurrentPatient.CurrentPatientType = QStringLiteral("I");
    frmCashRegister& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Register Cash Patient"));
    EXPECT_EQ(CurrentPatient.CurrentPatientType, QStringLiteral("O"));
    // The button indexes stand for the letters that are stored: optType[0] is O and [1] is N,
    // optSex[0] is M and [1] is F, optAccountType[0] is C and [1] is P. Reordering the buttons
    // would change what the tests below read from the database.
    EXPECT_TRUE(w.optType[1]->isChecked());
    EXPECT_TRUE(w.optSex[0]->isChecked());
    EXPECT_TRUE(w.optAccountType[1]->isChecked());
    EXPECT_FALSE(w.optAccountType[0]->isEnabled());
    EXPECT_FALSE(w.optAccountType[1]->isEnabled());
    EXPECT_FALSE(w.txtAccount->isEnabled());
    EXPECT_FALSE(w.txtIDMember->isEnabled());
    // Date and time sit in two separate pickers, index 0 and index 1. The save joins them into one
    // value, such as 12/14/2026 10:00:00 AM.
    EXPECT_EQ(w.dtpDateRegister[0]->date(), QDate(2026, 12, 14));
    EXPECT_EQ(w.dtpDateRegister[1]->time(), QTime(10, 0));
    const QStringList captions = {"Master File List", "Confined Patients", "Search Cash Patient"};
    const QPushButton* buttons[] = {w.cmdMaster, w.cmdRegistered, w.cmdSearch};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buttons[i]->toolTip(), captions[i]);
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(CashRegisterWindow, ANewCashPatientIsSavedStatementByStatementInItsOrder)
{
    frmCashRegister& w = open();
    fillNewPatient(w);
    // Clicked near the left edge because a Qt radio button reacts only over its indicator and
    // label; the centre of a wide button can fall outside both.
    QTest::mouseClick(w.optClass[1], Qt::LeftButton, {}, QPoint(5, 5));
    // Opening the window and filling the boxes may have added entries of their own; cleared here,
    // the trace holds just what the save does.
    trace.clear();
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);

    ASSERT_EQ(session.boxes().texts(),
              QStringList{QStringLiteral("Hospital Number :C0000004  Admission Number :00000011B  Hemo Number :00000011")});
    EXPECT_EQ(session.boxes().last().title, AppTitle);
    EXPECT_TRUE(Registration.PatientRegistered);
    EXPECT_TRUE(w.Unloaded());
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    // In their order, all in one transaction.
    EXPECT_EQ(procedureOrder(), (QStringList{"BEGIN TRANSACTION", "sp_NewHemoCashNumber", "sp_Hemo_SaveCashPatient",
                                             "sp_NewHemoIDNum", "sp_NewHemoNum", "sp_UpdateHemoMaster",
                                             "COMMIT TRANSACTION"}));

    const auto cash = callsOf(QStringLiteral("HEMODIALYSIS..sp_Hemo_SaveCashPatient"));
    ASSERT_EQ(cash.size(), 1u);
    // C0000004 is the counter's 3 plus one. The QVariant() is the birth date and the empty string
    // after it the age: with no date typed there is no age to work out.
    const QVariantList cashValues = {"C0000004", "AQUINO", "JOSE", "RAMOS", "9 Mabini St.", "Bantug", "3100",
                                     QVariant(), "", "M", "S", "01", "12/14/2026 10:00:00 AM"};
    EXPECT_EQ(cash[0], cashValues);
    EXPECT_TRUE(cash[0][7].isNull()) << "a blank birth date is sent as NULL";
    const auto rows = callsOf(QStringLiteral("HEMODIALYSIS..sp_UpdateHemoMaster"));
    ASSERT_EQ(rows.size(), 1u);
    // The N comes from optType[1], selected since the window opened, the P from optAccountType[1],
    // and the S from the classification clicked above. The empty string is the account number,
    // which a new cash patient does not have.
    const QVariantList expected = {"C0000004", "00000011B", "00000011", "12/14/2026 10:00:00 AM", "", "C", "N",
                                   "P", "BODY WEAKNESS", "O", "S", "E-0001"};
    EXPECT_EQ(rows[0], expected);

    Recordset stored = session.db().query(QStringLiteral(
        "SELECT LastName, BirthDate, Age, Sex, ZipCode, NationalityID, CivilStatusID, AdmDate "
        "FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = 'C0000004'"));
    ASSERT_EQ(stored.RecordCount(), 1);
    EXPECT_EQ(stored.text(0), "AQUINO");
    EXPECT_TRUE(stored.isNull("BirthDate"));
    EXPECT_EQ(stored.text(2), "");
    EXPECT_EQ(stored.text(3), "M");
    EXPECT_EQ(stored.text(4), "3100");
    EXPECT_EQ(stored.text(7), "2026-12-14 10:00:00");
    // The C is the status of a cash registration, the O the patient type. In SQL a NULL on either
    // side of || makes the whole result NULL, so this also fails if one of them was not stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT OPDStatus || PatientType FROM HEMODIALYSIS..tbHemoMaster "
                                    "WHERE HospNum = 'C0000004'")),
              QStringLiteral("CO"));
}

// The nurse sets the time registered and saves a little later: the registration's every copy, the
// list, the record's header and the ledger hold the time she set, never the moment of the save.
TEST_F(CashRegisterWindow, ARegistrationHasTheOneTimeTheNurseSet)
{
    // The clock has to be fixed before open(), because the pickers take their time then. It is
    // moved 44 seconds on before the save, so any copy stamped at the save would read 14:36:34 and
    // fail its check.
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(14, 35, 50)));
    frmCashRegister& w = open();
    ASSERT_EQ(w.dtpDateRegister[1]->time(), QTime(14, 35, 50));
    fillNewPatient(w);
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(14, 36, 34)));
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    ASSERT_TRUE(w.Unloaded()) << session.boxes().texts().join(u'|').toStdString();
    session.boxes().clear();

    const QString stored = QStringLiteral("2026-12-14 14:35:50");
    EXPECT_EQ(scalar(QStringLiteral("SELECT AdmDate FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = '00000011B'")), stored);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AdmDate FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = 'C0000004'")),
              stored);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AdmDate FROM HEMODIALYSIS..tbHemoRegistrationName WHERE HemoNum = '00000011'")),
              stored);

    // The same moment as stored, in the form the screens and the report use: 14:35:50 becomes
    // 02:35:50 PM.
    const QString shown = QStringLiteral("12/14/2026 02:35:50 PM");
    mdiHemoMenu& main = mdiHemoMenu::Get();
    main.show();
    frmHemoList& list = frmHemoList::Get();
    Forms::showChild(&list, frmHemoList::kFrame);
    // Row 0 is the grid's header, so the search starts at row 1 and a result of 0 means the
    // patient is not listed.
    int row = 0;
    for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
        if (list.MSHFlexList->TextMatrix(r, PatientListWindow::ListCol::HospNum) == QLatin1String("C0000004"))
            row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(list.MSHFlexList->TextMatrix(row, PatientListWindow::ListCol::AdmissionDate), shown);
    // The row is set before the handlers are called, and the click comes before the double-click,
    // as it would with a mouse.
    list.MSHFlexList->setRow(row);
    list.MSHFlexList_Click();
    list.MSHFlexList_DblClick();
    ASSERT_TRUE(frmCashFinal::Loaded());
    frmCashFinal& record = frmCashFinal::Get();
    // The record may fill its boxes only once the event loop runs, so this waits in steps of 10
    // ms, for about a second at most, and stops as soon as the date appears. If it never does, the
    // check after the loop reports the text found.
    for (int i = 0; i < 100 && record.txtDateAdmitted->text() != shown; ++i)
        QTest::qWait(10);
    EXPECT_EQ(record.txtDateAdmitted->text(), shown);
    main.mnuLedger->trigger();
    ASSERT_NE(ActiveReport, nullptr);
    // The report's values are addressed by position: 8 is the admission number and 10 the date
    // registered. A change in their order has to be followed here.
    EXPECT_EQ(ActiveReport->values.value(8).toString(), QStringLiteral("00000011B"));
    EXPECT_EQ(ActiveReport->values.value(10).toString(), shown);
    // The fixture does not own the report or the windows reached through Get(), so they would stay
    // open into later tests. The main menu goes last, after the windows opened from it.
    ClearActiveReport();
    frmCashFinal::Unload();
    frmHemoList::Unload();
    mdiHemoMenu::Unload();
}

// An impossible birth date is refused by its box in a sentence naming it, before Save acts.
TEST_F(CashRegisterWindow, ABirthDateIsStoredAsItsDayAndAnImpossibleOneIsRefusedByItsBox)
{
    frmCashRegister& w = open();
    fillNewPatient(w);
    // Only digits are typed; the box's mask supplies the slashes, so 02301970 is read as
    // 02/30/1970.
    type(w.mskBirthDate, QStringLiteral("02301970"));
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    EXPECT_EQ(session.boxes().texts(),
              QStringList{"The birth date \"02/30/1970\" is no date: the box stays empty."});
    EXPECT_TRUE(w.mskBirthDate->isBlank());
    EXPECT_FALSE(w.Unloaded());
    EXPECT_FALSE(Registration.PatientRegistered);
    EXPECT_EQ(count(QStringLiteral("HEMODIALYSIS..tbHemoCashPatient"), QStringLiteral("LastName = 'AQUINO'")), 0);

    w.mskBirthDate->clear();
    type(w.mskBirthDate, QStringLiteral("02281970"));
    enter(w.mskBirthDate);
    // The birthday in February is already past on 14 December 2026, so the age is the plain
    // difference of the years, 2026 - 1970 = 56.
    EXPECT_EQ(w.txtBirth[1]->text(), QStringLiteral("56"));
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    EXPECT_TRUE(w.Unloaded());
    // The refused date drew no number: this save draws the first cash number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BirthDate || '/' || Age FROM HEMODIALYSIS..tbHemoCashPatient "
                                    "WHERE HospNum = 'C0000004'")),
              QStringLiteral("1970-02-28/56"));
}

// A birth date corrected after Enter gave its age: however the box is left, the age saved is the
// age of the birth date saved.
TEST_F(CashRegisterWindow, TheAgeSavedIsThatOfTheBirthDateSavedHoweverTheBoxWasLeft)
{
    // The helper is told how to get a filled window and which query reads the result back; the
    // question mark stands for the first name of the patient to look up. The return type is
    // spelled out because a deduced one would try to copy the window, which a QObject does not
    // allow.
    expectTheAgeOfTheBirthDateSaved<frmCashRegister>(
        [this]() -> frmCashRegister& {
            frmCashRegister& w = open();
            fillNewPatient(w);
            return w;
        },
        QStringLiteral("SELECT BirthDate || '/' || Age FROM HEMODIALYSIS..tbHemoCashPatient WHERE FirstName = ?"));
}

// A failure at any statement of the save, or at its commit: the whole registration rolls back,
// the numbers it drew are given back, and the window stays open for the save to be repeated.
TEST_F(CashRegisterWindow, AFailureAtAnyStatementOrTheCommitLeavesNothingBehind)
{
    struct Case
    {
        const char* name;
        const char* trigger;   // empty: the commit fails after every statement ran
    };
    // One case for each step of the save, in its order: cash number, patient row, admission
    // number, hemo number, registration row, commit. The three counters share a table, so the WHEN
    // clause singles out the one meant to fail. Every trigger has the same name, so a single DROP
    // removes whichever was planted.
    const Case cases[] = {
        {"cash hospital number",
         R"(CREATE TRIGGER planted BEFORE UPDATE ON "HEMODIALYSIS..tbHemoCounter" WHEN NEW.CounterName = 'HemoCashNumber' BEGIN SELECT RAISE(ABORT, 'planted failure'); END)"},
        {"cash patient row",
         R"(CREATE TRIGGER planted BEFORE INSERT ON "HEMODIALYSIS..tbHemoCashPatient" BEGIN SELECT RAISE(ABORT, 'planted failure'); END)"},
        {"admission number",
         R"(CREATE TRIGGER planted BEFORE UPDATE ON "HEMODIALYSIS..tbHemoCounter" WHEN NEW.CounterName = 'HemoIDNum' BEGIN SELECT RAISE(ABORT, 'planted failure'); END)"},
        {"hemo number",
         R"(CREATE TRIGGER planted BEFORE UPDATE ON "HEMODIALYSIS..tbHemoCounter" WHEN NEW.CounterName = 'HemoNum' BEGIN SELECT RAISE(ABORT, 'planted failure'); END)"},
        {"registration row",
         R"(CREATE TRIGGER planted BEFORE INSERT ON "HEMODIALYSIS..tbHemoMaster" BEGIN SELECT RAISE(ABORT, 'planted failure'); END)"},
        {"commit", ""},
    };
    const QStringList tables = {"HEMODIALYSIS..tbHemoCounter", "HEMODIALYSIS..tbHemoCashPatient",
                                "HEMODIALYSIS..tbHemoMaster"};
    // Compares whole tables rather than single rows, so a leftover row in any of them, or a
    // counter that moved on, shows up as a difference.
    auto snapshot = [&] {
        QStringList out;
        for (const QString& table : tables)
            out << session.db().dump(table);
        return out;
    };
    // Taken once, before the loop: each round must come back to this state twice, after the failed
    // save and after its own clean-up.
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string's first character is the terminating zero, so this is false for the
        // commit case alone.
        if (*c.trigger)
            plant(c.trigger);
        else
            session.db().failCommitAfterWriteTo(QStringLiteral("HEMODIALYSIS..tbHemoMaster"));
        session.boxes().clear();
        frmCashRegister& w = open();
        fillNewPatient(w);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        ASSERT_EQ(session.boxes().boxes().size(), 1u);
        // The wording is known only where a trigger raised the error; for the failed commit just
        // the title and the number of boxes are checked.
        if (*c.trigger)
            EXPECT_EQ(session.boxes().last().text, QStringLiteral("planted failure"));
        EXPECT_EQ(session.boxes().last().title, AppTitle);
        EXPECT_FALSE(w.Unloaded());
        EXPECT_FALSE(Registration.PatientRegistered);
        // A transaction left open would swallow the repeated save below, whose trace has to begin
        // with a BEGIN TRANSACTION of its own.
        EXPECT_FALSE(Db().InTransaction());
        EXPECT_EQ(snapshot(), before);
        // No number of the rolled-back save is left to be used again, the entries are.
        EXPECT_TRUE(w.txtHospital[0]->text().isEmpty());
        // Index 0 holds the hospital number, 2 the admission number and 3 the hemo number, for
        // example C0000002, 00000009B and 00000009.
        EXPECT_TRUE(w.txtHospital[2]->text().isEmpty());
        EXPECT_TRUE(w.txtHospital[3]->text().isEmpty());
        EXPECT_EQ(w.txtName[0]->text(), QStringLiteral("AQUINO"));
        EXPECT_TRUE(w.cmdSave->isEnabled());

        // Repeated once the fault is gone, the save stores the patient once, with fresh numbers.
        if (*c.trigger)
            plant("DROP TRIGGER planted");
        else
            session.db().exec(QStringLiteral(R"sql(INSERT INTO "TEST..tbCommitTarget" (ID) VALUES (1))sql"));
        session.boxes().clear();
        // The trace still holds the failed attempt; without this its statements would stand in
        // front of those of the repeat.
        trace.clear();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        EXPECT_EQ(procedureOrder(), (QStringList{"BEGIN TRANSACTION", "sp_NewHemoCashNumber", "sp_Hemo_SaveCashPatient",
                                                 "sp_NewHemoIDNum", "sp_NewHemoNum", "sp_UpdateHemoMaster",
                                                 "COMMIT TRANSACTION"}));
        ASSERT_TRUE(w.Unloaded());
        EXPECT_TRUE(Registration.PatientRegistered);
        // The patient is looked up by name, not by number. That the numbers are the same in every
        // round shows the failed attempt used none up: with the counter still at 3, the repeat
        // draws C0000004 again.
        EXPECT_EQ(scalar(QStringLiteral("SELECT HospNum || '/' || IDNum || '/' || HemoNum FROM HEMODIALYSIS..tbHemoMaster "
                                        "WHERE HospNum IN (SELECT HospNum FROM HEMODIALYSIS..tbHemoCashPatient WHERE LastName = 'AQUINO')")),
                  QStringLiteral("C0000004/00000011B/00000011"));
        // Undoes the successful save by hand: both rows are deleted and the three counters it
        // advanced step back by one, the cash counter from 4 to 3. The snapshot check at the end
        // of the round stops the test if anything was missed, since the next case would start from
        // a wrong state.
        session.db().exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = 'C0000004'"));
        session.db().exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = 'C0000004'"));
        session.db().exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = LastValue - 1 "
                                         "WHERE CounterName IN ('HemoCashNumber', 'HemoIDNum', 'HemoNum')"));
        // The snapshot does not cover the TEST tables, so what the commit case left in them has to
        // be removed separately.
        if (!*c.trigger)
            session.db().exec(QStringLiteral(R"sql(DELETE FROM "TEST..tbCommitGate")sql"));
        ASSERT_EQ(snapshot(), before);
    }
}

TEST_F(CashRegisterWindow, MasterFileListOnAPatientTheCashListLacksKeepsTheHospitalsNumber)
{
    frmCashRegister& w = open();
    type(w.txtName[0], QStringLiteral("LIM"));
    // Queued before the click because the click returns only when the picker has been answered;
    // the checks right after it already see the loaded patient.
    session.boxes().onDialog(pickFromIndex(QStringLiteral("100700")));
    QTest::mouseClick(w.cmdMaster, Qt::LeftButton);
    EXPECT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("100700"));
    EXPECT_EQ(CurrentPatient.CurrentPatientType, QStringLiteral("O"));
    EXPECT_EQ(w.txtHospital[0]->text(), QStringLiteral("100700"));
    EXPECT_EQ(w.txtName[1]->text(), QStringLiteral("ANTONIO"));
    EXPECT_EQ(w.lblNationality->text(), QStringLiteral("AMERICAN"));
    EXPECT_EQ(w.txtBirth[1]->text(), QStringLiteral("46"));
    EXPECT_TRUE(w.optType[0]->isChecked());
    // The account is the patient's own hospital number and stays locked, unlike a company account
    // such as the confined patient's below.
    EXPECT_EQ(w.txtAccount->text(), QStringLiteral("100700"));
    EXPECT_FALSE(w.txtAccount->isEnabled());
    // isVisibleTo asks whether the panel would be shown along with w, so the answer does not
    // depend on w itself being on screen.
    EXPECT_TRUE(w.pctClass->isVisibleTo(&w));

    type(w.txtChief, QStringLiteral("MAINTENANCE"));
    trace.clear();
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    ASSERT_TRUE(w.Unloaded());
    // A patient known to the hospital keeps 100700 in the cash list too, so no cash number is
    // drawn. The count by last name after it would catch a second record stored under some other
    // number.
    EXPECT_TRUE(callsOf(QStringLiteral("HEMODIALYSIS..sp_NewHemoCashNumber")).empty());
    EXPECT_EQ(count(QStringLiteral("HEMODIALYSIS..tbHemoCashPatient"), QStringLiteral("HospNum = '100700'")), 1);
    EXPECT_EQ(count(QStringLiteral("HEMODIALYSIS..tbHemoCashPatient"), QStringLiteral("LastName = 'LIM'")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AccountNum || '/' || OPDStatus FROM HEMODIALYSIS..tbHemoMaster "
                                    "WHERE HospNum = '100700'")),
              QStringLiteral("100700/C"));
}

TEST_F(CashRegisterWindow, MasterFileListTakesTodaysOrAnOpenEmergencyVisit)
{
    // 100800's emergency visit is from 02:20 today; 100200's visit of today at 07:10.
    session.db().exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = '100800'"));
    for (const auto& [name, hospNum, visit] :
         {std::tuple{"REYES", "100200", "O200"}, std::tuple{"DIZON", "100800", "E800"}}) {
        SCOPED_TRACE(hospNum);
        frmCashRegister& w = open();
        type(w.txtName[0], QString::fromLatin1(name));
        session.boxes().onDialog(pickFromIndex(QString::fromLatin1(hospNum)));
        QTest::mouseClick(w.cmdMaster, Qt::LeftButton);
        // open() emptied RegIDNum, so the visit can only have come from this round's pick. It must
        // reach both the global and the admission number box.
        EXPECT_EQ(Registration.RegIDNum, QString::fromLatin1(visit));
        EXPECT_EQ(w.txtHospital[2]->text(), QString::fromLatin1(visit));
    }
}

TEST_F(CashRegisterWindow, SearchCashPatientLoadsTheCashRecordWithItsIdentityLocked)
{
    frmCashRegister& w = open();
    session.boxes().onDialog(pickCashPatient(QStringLiteral("C0000001")));
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(session.boxes().dialogs(), QStringList{QStringLiteral("frmCashPatient")});
    EXPECT_EQ(CurrentPatient.CurrentPatientType, QStringLiteral("O"));
    EXPECT_EQ(w.txtHospital[0]->text(), QStringLiteral("C0000001"));
    EXPECT_EQ(w.txtName[0]->text(), QStringLiteral("CRUZ"));
    EXPECT_TRUE(w.optSex[1]->isChecked());
    // An empty masked box can still return its slashes and blanks, so these are taken out before
    // the text is tested.
    EXPECT_TRUE(w.mskBirthDate->text().remove(u'/').trimmed().isEmpty());
    // The seeded record does carry an age, 70, but without a birth date the window does not show
    // it.
    EXPECT_TRUE(w.txtBirth[1]->text().isEmpty()) << "no birth date, no age";
    // The record stores codes and the window shows their names: zip code 3105 gives the town and
    // civil status M gives MARRIED.
    EXPECT_EQ(w.lblTown->text(), QStringLiteral("GAPAN CITY, NUEVA ECIJA"));
    EXPECT_EQ(w.lblCivil->text(), QStringLiteral("MARRIED"));
    EXPECT_TRUE(w.txtName[0]->isReadOnly());
    EXPECT_FALSE(w.optSex[0]->isEnabled());
    EXPECT_FALSE(w.optType[1]->isEnabled());
    EXPECT_TRUE(w.txtAccount->text().isEmpty());

    // A picker closed without a pick changes nothing.
    session.boxes().onDialog([](QDialog*) { return int(QDialog::Rejected); });
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    // The global pick is empty after the cancelled search, while the window's own boxes still show
    // the patient loaded before it.
    EXPECT_TRUE(CurrentPatient.CurrentHospNum.isEmpty());
    EXPECT_EQ(w.txtName[0]->text(), QStringLiteral("CRUZ"));
}

TEST_F(CashRegisterWindow, ARegisteredCashPatientIsEditedWithItsOwnNumbers)
{
    frmCashRegister& w = open();
    session.boxes().onDialog(pickCashPatient(QStringLiteral("C0000002")));
    // Answers are used in the order they were queued. The picker comes first; this one is for the
    // message that follows because C0000002 already has a registration, and it chooses Edit.
    session.boxes().onDialog([](QDialog* d) {
        QTest::mouseClick(qobject_cast<frmMessage*>(d)->cmdEdit, Qt::LeftButton);
        return d->result();
    });
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(session.boxes().dialogs(), (QStringList{"frmCashPatient", "frmMessage"}));
    EXPECT_EQ(w.txtHospital[0]->text(), QStringLiteral("C0000002"));
    EXPECT_EQ(w.txtHospital[2]->text(), QStringLiteral("00000009B"));
    EXPECT_EQ(w.txtHospital[3]->text(), QStringLiteral("00000009"));
    EXPECT_EQ(w.txtChief->toPlainText(), QStringLiteral("MAINTENANCE"));
    EXPECT_EQ(w.mskBirthDate->text(), QStringLiteral("05/30/1971"));
    EXPECT_TRUE(w.optType[0]->isChecked());
    EXPECT_FALSE(w.optType[0]->isEnabled());

    w.txtChief->setPlainText(QStringLiteral("MAINTENANCE, ANEMIA"));
    trace.clear();
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    // No sp_New procedure runs, because the patient already has all three numbers. The single row
    // counted below shows that the registration was updated and not added a second time.
    EXPECT_EQ(procedureOrder(), (QStringList{"BEGIN TRANSACTION", "sp_Hemo_SaveCashPatient", "sp_UpdateHemoMaster",
                                             "COMMIT TRANSACTION"}));
    EXPECT_EQ(count(QStringLiteral("HEMODIALYSIS..tbHemoMaster"), QStringLiteral("HospNum = 'C0000002'")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Complaints FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = '00000009B'")),
              QStringLiteral("MAINTENANCE, ANEMIA"));
}

TEST_F(CashRegisterWindow, AChargeRegistrationIsRefusedAndARevokedCashOneRecalledAsCash)
{
    frmCashRegister& w = open();
    type(w.txtName[0], QStringLiteral("GARCIA"));
    session.boxes().onDialog(pickFromIndex(QStringLiteral("100300")));
    QTest::mouseClick(w.cmdMaster, Qt::LeftButton);
    EXPECT_EQ(session.boxes().texts(), QStringList{QStringLiteral("Patient is Already Registered As Charged Patient!")});
    EXPECT_EQ(session.boxes().last().title, AppTitle);
    // The refusal has to leave no trace of the charge visit, neither in the global nor in the
    // boxes; otherwise a later save could be made under its numbers.
    EXPECT_TRUE(Registration.RegIDNum.isEmpty());
    EXPECT_TRUE(w.txtHospital[0]->text().isEmpty());
    EXPECT_TRUE(w.txtHospital[2]->text().isEmpty());
    EXPECT_TRUE(w.txtHospital[3]->text().isEmpty());
    EXPECT_TRUE(w.txtName[1]->text().isEmpty()) << "no identity loaded";
    EXPECT_TRUE(w.txtChief->toPlainText().isEmpty());

    session.boxes().clear();
    session.boxes().answer(vbYes);
    session.boxes().onDialog(pickCashPatient(QStringLiteral("C0000003")));
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    // The first box is the question answered with Yes above, the second the confirmation.
    ASSERT_EQ(session.boxes().boxes().size(), 2u);
    EXPECT_EQ(session.boxes().texts().last(), QStringLiteral("Patient's Records Successfully Recalled!"));
    const auto recalls = callsOf(QStringLiteral("HEMODIALYSIS..sp_Hemo_RecallPatient"));
    ASSERT_EQ(recalls.size(), 1u);
    // The seeded registration has status R and previous status C. The recall is sent C, and the
    // stored status goes from R back to C.
    EXPECT_EQ(recalls[0], (QVariantList{"C0000003", "00000010B", "C"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OPDStatus FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = '00000010B'")),
              QStringLiteral("C"));
    EXPECT_EQ(w.txtHospital[3]->text(), QStringLiteral("00000010"));
    EXPECT_TRUE(w.txtName[1]->text().isEmpty()) << "a recall loads no identity";
    EXPECT_FALSE(w.Unloaded());
}

TEST_F(CashRegisterWindow, AConfinedPatientComesFromTheMasterFileAndWritesNoCashRecord)
{
    frmCashRegister& w = open();
    session.boxes().onDialog(pickFromIndex(QStringLiteral("I100")));
    QTest::mouseClick(w.cmdRegistered, Qt::LeftButton);
    EXPECT_EQ(CurrentPatient.CurrentPatientType, QStringLiteral("I"));
    EXPECT_EQ(w.txtHospital[0]->text(), QStringLiteral("100100"));
    EXPECT_EQ(w.txtHospital[2]->text(), QStringLiteral("I100"));
    EXPECT_EQ(w.txtName[0]->text(), QStringLiteral("SANTOS"));
    EXPECT_TRUE(session.boxes().texts().isEmpty()) << "no confinement message here";
    // A company account: shown for its look-up, the identity locked.
    EXPECT_TRUE(w.optAccountType[0]->isChecked());
    EXPECT_TRUE(w.txtAccount->isEnabled());
    EXPECT_EQ(w.lblAccount->text(), QStringLiteral("ACME HEALTH PLAN"));
    EXPECT_TRUE(w.txtName[0]->isReadOnly());
    EXPECT_TRUE(w.optClass[1]->isChecked());
    // The classification gives way to the chief complaints.
    EXPECT_FALSE(w.pctClass->isVisibleTo(&w));
    // Sizes are in twips, 1440 to the inch: at 96 dots per inch 930 twips are 62 pixels and 1155
    // are 77.
    EXPECT_EQ(w.txtChief->height(), twips(930));
    EXPECT_EQ(w.fraChief->height(), twips(1155));

    type(w.txtChief, QStringLiteral("FOR HD"));
    trace.clear();
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    ASSERT_TRUE(w.Unloaded());
    EXPECT_TRUE(callsOf(QStringLiteral("HEMODIALYSIS..sp_Hemo_SaveCashPatient")).empty());
    EXPECT_EQ(count(QStringLiteral("HEMODIALYSIS..tbHemoCashPatient"), QStringLiteral("HospNum = '100100'")), 0);
    // The visit's own number, I100, serves as the admission number. The two Cs are different
    // columns: the first is the account type of a company account, the last the status of a cash
    // registration.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AccountNum || '/' || AccountType || '/' || PatientType || '/' || OPDStatus "
                                    "FROM HEMODIALYSIS..tbHemoMaster WHERE IDNum = 'I100'")),
              QStringLiteral("ACME/C/I/C"));
}

TEST_F(CashRegisterWindow, TheCashPatientPickerSearchesByNameOrNumberAndHandsBackTheRowItIsGiven)
{
    // A marker that no search would produce. It shows which actions empty the pick: Search does,
    // Refresh leaves it alone.
    Registration.RegIDNum = QStringLiteral("KEPT");
    frmCashPatient picker;
    picker.show();
    QApplication::setActiveWindow(&picker);
    // Reads the grid anew at each call, from row 1 on because row 0 is the header, so the same
    // lambda serves after every search.
    auto listed = [&picker] {
        QStringList numbers;
        for (int r = 1; r < picker.MSHFlexList->Rows(); ++r)
            numbers << picker.MSHFlexList->TextMatrix(r, frmCashPatient::CashCol::HospNum);
        return numbers;
    };
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("List Of Cash Patients"));
    // Opening the picker runs the search once with both filters empty, the last name first and the
    // number second, and so lists every cash patient.
    EXPECT_EQ(callsOf(QStringLiteral("HEMODIALYSIS..sp_List_CashPatient")), (std::vector<QVariantList>{{"", ""}}));
    // The order is by name, not by number: CRUZ, CRUZADO, VELASCO.
    EXPECT_EQ(listed(), (QStringList{"C0000001", "C0000003", "C0000002"}));
    EXPECT_EQ(picker.lblRecNum->text(), QStringLiteral("1  out of  3"));
    EXPECT_TRUE(CurrentPatient.CurrentHospNum.isEmpty()) << "a row writes nothing into the context";
    EXPECT_FALSE(picker.txtSearch[2]->isVisibleTo(&picker));

    // Digits are dropped from a last name, letters upper-cased; Enter searches.
    type(picker.txtSearch[0], QStringLiteral("cru9zad"));
    EXPECT_EQ(picker.txtSearch[0]->text(), QStringLiteral("CRUZAD"));
    enter(picker.txtSearch[0]);
    EXPECT_EQ(callsOf(QStringLiteral("HEMODIALYSIS..sp_List_CashPatient")).back(), (QVariantList{"CRUZAD", ""}));
    // The entry matches the beginning of a last name: CRUZAD finds CRUZADO but not CRUZ.
    EXPECT_EQ(listed(), QStringList{"C0000003"});
    EXPECT_EQ(Registration.RegIDNum, QString()) << "Search empties the pick";

    // The number box empties the name box as it takes the focus; Refresh repeats the search.
    Registration.RegIDNum = QStringLiteral("KEPT");
    type(picker.txtSearch[1], QStringLiteral("C0000002"));
    EXPECT_TRUE(picker.txtSearch[0]->text().isEmpty());
    QTest::mouseClick(picker.Command1[1], Qt::LeftButton);
    EXPECT_EQ(callsOf(QStringLiteral("HEMODIALYSIS..sp_List_CashPatient")).back(), (QVariantList{"", "C0000002"}));
    EXPECT_EQ(Registration.RegIDNum, QStringLiteral("KEPT"));
    EXPECT_EQ(picker.lblRecNum->text(), QStringLiteral("1  out of  1"));

    // Enter on the grid picks nothing; a double-click hands back the row's number as shown.
    QTest::keyClick(picker.MSHFlexList->view(), Qt::Key_Return);
    EXPECT_TRUE(CurrentPatient.CurrentHospNum.isEmpty());
    EXPECT_TRUE(picker.isVisible());
    GridClicks::doubleClick(picker.MSHFlexList, 1);
    EXPECT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("C0000002"));
    // The picker itself leaves C as the patient type. After a search from the registration window
    // the type is O, so that window sets it again once the picker has closed.
    EXPECT_EQ(CurrentPatient.CurrentPatientType, QStringLiteral("C"));
    EXPECT_EQ(picker.result(), int(QDialog::Accepted));

    // Nothing found: the grid keeps its header and one blank row, disabled.
    picker.txtSearch[1]->setText(QStringLiteral("NOBODY"));
    QTest::mouseClick(picker.Command1[0], Qt::LeftButton);
    EXPECT_EQ(picker.MSHFlexList->Rows(), 2);
    EXPECT_FALSE(picker.MSHFlexList->isEnabled());
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(CashRegisterWindow, TheRegistrationSearchsCashLinkOpensABlankCashRegistration)
{
    // Cleans up in its destructor so that the windows are unloaded on every way out of the test,
    // including an early return from a failed assertion.
    struct UnloadSearch
    {
        ~UnloadSearch()
        {
            frmSearch::Unload();
            mdiHemoMenu::Unload();
            // Objects passed to deleteLater() are destroyed only when their deferred event is
            // handled. Sending these events now keeps the windows from lingering into the next
            // test.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } unload;
    frmSearch& search = frmSearch::Get();
    // A patient and visit left over from earlier work, planted so that the check below proves the
    // link empties both before the new window opens.
    CurrentPatient.CurrentHospNum = QStringLiteral("C0000002");
    Registration.RegIDNum = QStringLiteral("00000009B");
    QString openedWith;
    session.boxes().onDialog([&openedWith](QDialog* d) {
        auto* cash = qobject_cast<frmCashRegister*>(d);
        EXPECT_NE(cash, nullptr);
        // Four values joined by three slashes, read while the dialog is open: exactly "///" means
        // that all four were empty, whereas one leftover would appear between the slashes.
        openedWith = cash->txtHospital[0]->text() + u'/' + cash->txtName[0]->text() + u'/' +
                     CurrentPatient.CurrentHospNum + u'/' + Registration.RegIDNum;
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(search.lblProcedures[1]->isEnabled());
    search.lblProcedures[1]->click();
    EXPECT_EQ(session.boxes().dialogs(), QStringList{QStringLiteral("frmCashRegister")});
    EXPECT_EQ(openedWith, QStringLiteral("///"));
    EXPECT_FALSE(Registration.PatientRegistered);
}

} // namespace
