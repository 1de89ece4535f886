// A program started before midnight and used after it: the registration windows take "today" from
// the server's clock when the nurse opens, clears or searches, never from the start-up's reading.
#include "RegistrationFixture.h"

#include "registration/frmCashRegister.h"
#include "registration/frmOPDListing.h"
#include "registration/frmRegister.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Readable dates and times in failure messages.
static void PrintTo(const QDate& day, std::ostream* os) { *os << day.toString(Qt::ISODate).toStdString(); }
// GoogleTest looks for PrintTo in the namespace of the printed type. These two therefore stand in
// the global namespace beside QDate and QTime, not in the unnamed one below.
static void PrintTo(const QTime& time, std::ostream* os) { *os << time.toString(Qt::ISODate).toStdString(); }

namespace {

// Twenty minutes apart but on different days, so a stale reading shows up in the date as well as
// the time.
const QDateTime kBeforeMidnight(QDate(2026, 12, 14), QTime(23, 50));
const QDateTime kAfterMidnight(QDate(2026, 12, 15), QTime(0, 10));

// 100700's out-patient visit of the new day; 100200's charge registration of the new day.
const char* kNewDay = R"sql(
INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, AccountNum, PatientClass, ERNum) VALUES
    ('O701', '100700', '2026-12-15 00:05:00', '100700', 'P', '');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, AccountNum, OPDStatus, TypeOfPatient, AccountType, Complaints, PatientType, Classification) VALUES
    ('00000009', '100200', 'O200', '2026-12-15 00:05:00', '100200', 'H', 'O', 'P', 'MAINTENANCE', 'O', 'P');
)sql";

// Starts each test as a program whose own date was read at 11:50 PM on the 14th. The tests then
// move the server's clock and look at which day the windows use.
struct PastMidnight : RegistrationTest
{
    // Owns the window opened last. Opening another destroys it, so a reference returned by open is
    // good until the next call.
    std::unique_ptr<RegistrationWindow> window;

    PastMidnight()
    {
        session.db().exec(QString::fromLatin1(kNewDay));
        // The start-up's reading of the clock.
        ServerClock::setFixed(kBeforeMidnight);
        Get_ServerDate();
    }

    template <typename Window>
    Window& open()
    {
        // These globals outlive a window, and a number left by the previous case would make the
        // next one open with that patient.
        CurrentPatient.CurrentHospNum = QString();
        Registration.RegIDNum = QString();
        CurrentPatient.CurrentPatientType = QStringLiteral("O");
        auto w = std::make_unique<Window>();
        Window& shown = *w;
        shown.Form_Load();
        shown.show();
        QApplication::setActiveWindow(&shown);
        // Moving the pointer does not move the window, so the reference taken above stays valid.
        window = std::move(w);
        return shown;
    }
    // The entries a save needs, each code through its look-up.
    void fill(RegistrationWindow& w)
    {
        // A patient picked from the index brings a name and details along; these are typed just
        // for a new person, while the complaint is entered either way.
        if (w.txtName[1]->text().isEmpty()) {
            for (int i = 0; i < 3; ++i)
                type(w.txtName[i], QStringList{"AQUINO", "JOSE", "RAMOS"}[i]);
            for (auto [box, code] : {std::pair{w.txtTown, "3100"}, {w.txtNationality, "FIL"}, {w.txtCivil, "M"}}) {
                type(box, QString::fromLatin1(code));
                // Enter runs the look-up for the typed code.
                enter(box);
            }
        }
        type(w.txtChief, QStringLiteral("BODY WEAKNESS"));
    }
};

TEST_F(PastMidnight, ARegistrationTakesTheNewDayAndThePickerOffersIt)
{
    // The three moments at which a window can meet the new day: when it opens, when its entries
    // are ignored, and when a patient is searched.
    enum class Start { OpenedAfter, Ignored, Searched };
    struct Case
    {
        const char* name;
        bool cash;
        Start start;
        const char* admission;  // the registration's admission: a drawn number or the new day's visit
    };
    // Cases without a visit draw the next number: the counter stands at 10, so they get 00000011B.
    // The searched patient already has visit O701 on the new day, and the registration takes that
    // number instead.
    const Case cases[] = {
        {"charge, opened after midnight", false, Start::OpenedAfter, "00000011B"},
        {"charge, entries ignored after midnight", false, Start::Ignored, "00000011B"},
        {"charge, patient searched after midnight", false, Start::Searched, "O701"},
        {"cash, opened after midnight", true, Start::OpenedAfter, "00000011B"},
        {"cash, entries ignored after midnight", true, Start::Ignored, "00000011B"},
        {"cash, patient searched after midnight", true, Start::Searched, "O701"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerClock::setFixed(kBeforeMidnight);
        Get_ServerDate();
        // In this case the clock passes midnight before the window opens; in the other two it does
        // so afterwards, leaving the window with the old day at first.
        if (c.start == Start::OpenedAfter)
            ServerClock::setFixed(kAfterMidnight);
        RegistrationWindow& w = c.cash ? static_cast<RegistrationWindow&>(open<frmCashRegister>())
                                       : static_cast<RegistrationWindow&>(open<frmRegister>());
        ServerClock::setFixed(kAfterMidnight);
        if (c.start == Start::Ignored)
            QTest::mouseClick(w.cmdIgnore, Qt::LeftButton);
        if (c.start == Start::Searched) {
            type(w.txtName[0], QStringLiteral("LIM"));
            session.boxes().onDialog(pickFromIndex(QStringLiteral("100700")));
            // The pick from the index is reached by a different button in each of the two windows.
            QTest::mouseClick(c.cash ? w.cmdMaster : w.cmdSearch, Qt::LeftButton);
        }
        // A search leaves the date as the nurse had it, but the picker now reaches the new day.
        const bool defaultsToNewDay = c.start != Start::Searched;
        EXPECT_EQ(w.dtpDateRegister[0]->date(), defaultsToNewDay ? kAfterMidnight.date() : kBeforeMidnight.date());
        // The upper limit has to move even where the chosen date does not, because the nurse could
        // not otherwise select the 15th.
        EXPECT_EQ(w.dtpDateRegister[0]->maximumDate(), kAfterMidnight.date());
        if (defaultsToNewDay)
            EXPECT_EQ(w.dtpDateRegister[1]->time(), kAfterMidnight.time());
        // Brings all cases to the same date and time before saving. The date edit keeps its value
        // within its limits, so a picker still capped at the 14th would fail the next check.
        w.dtpDateRegister[0]->setDate(kAfterMidnight.date());
        w.dtpDateRegister[1]->setTime(kAfterMidnight.time());
        EXPECT_EQ(w.dtpDateRegister[0]->date(), kAfterMidnight.date()) << "the picker takes today";
        fill(w);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);

        ASSERT_TRUE(w.Unloaded()) << session.boxes().texts().join(u'\n').toStdString();
        // The window has unloaded, but the fixture still owns the object, so its number box can be
        // read to find the saved row.
        EXPECT_EQ(scalar(QStringLiteral("SELECT IDNum || ' ' || AdmDate FROM HEMODIALYSIS..tbHemoMaster WHERE HemoNum = ?"),
                         {w.txtHospital[3]->text()}),
                  QString::fromLatin1(c.admission) + QStringLiteral(" 2026-12-15 00:10:00"));
        // Removes the row just saved and puts both counters back to 10, so the next case draws 11
        // again rather than 12. The numbers are padded with zeros, which lets a text comparison
        // order them.
        session.db().exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoMaster WHERE HemoNum > '00000010'"));
        session.db().exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = 10 "
                                         "WHERE CounterName IN ('HemoIDNum', 'HemoNum')"));
        session.boxes().clear();
    }
}

// A clock that cannot be read is said so: a window opening has no day to register on and does not
// open; Ignore Entries keeps the entries for the nurse to try again.
TEST_F(PastMidnight, AClockThatCannotBeReadIsSaidAndLeavesNoStaleDay)
{
    const QString failure = QStringLiteral("The server's clock could not be read.");
    auto failClock = [&failure](bool fail) {
        // The hook outlives this call, so it copies the flag and the message. Throwing when the
        // GETDATE statement is traced makes the clock reading fail, while other statements go
        // through.
        ServerTrace::setHook([fail, failure](const TraceEntry& e) {
            if (fail && e.kind == TraceEntry::Kind::Statement && e.text.contains(QStringLiteral("GETDATE")))
                throw DbError(failure);
        });
    };
    for (bool cash : {false, true}) {
        SCOPED_TRACE(cash ? "cash" : "charge");
        session.boxes().clear();
        failClock(true);
        RegistrationWindow& w = cash ? static_cast<RegistrationWindow&>(open<frmCashRegister>())
                                     : static_cast<RegistrationWindow&>(open<frmRegister>());
        EXPECT_EQ(session.boxes().texts(), QStringList{failure});
        // The window object still exists after the failed opening, so its unloaded state can be
        // asked.
        EXPECT_TRUE(w.Unloaded());
    }

    session.boxes().clear();
    // The window must open with a working clock before the failure is switched on again, or there
    // would be no entries to keep.
    failClock(false);
    frmRegister& w = open<frmRegister>();
    type(w.txtName[0], QStringLiteral("AQUINO"));
    failClock(true);
    QTest::mouseClick(w.cmdIgnore, Qt::LeftButton);
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    // Only the end is compared, which leaves room for words placed before the clock's own message.
    EXPECT_TRUE(session.boxes().last().text.endsWith(failure)) << session.boxes().last().text.toStdString();
    EXPECT_EQ(w.txtName[0]->text(), QStringLiteral("AQUINO"));
    // A failed reading must not leave the form half cleared: the name and the old date both stay.
    EXPECT_EQ(w.dtpDateRegister[0]->date(), kBeforeMidnight.date());
    EXPECT_FALSE(w.Unloaded());
}

TEST_F(PastMidnight, TheRegisteredPatientsListIsTheNewDays)
{
    frmRegister& w = open<frmRegister>();
    // The window is already open on the 14th when the day changes, so the list has to ask the
    // clock itself.
    ServerClock::setFixed(kAfterMidnight);
    QStringList listed;
    // The rows are copied while the list is open, and its Close button then ends the dialog so
    // that the click below can return.
    session.boxes().onDialog([&listed](QDialog* d) {
        auto* list = qobject_cast<frmOPDListing*>(d);
        for (int r = 1; r < list->mshflexList->Rows(); ++r)
            listed << list->mshflexList->TextMatrix(r, 1) + u'/' + list->mshflexList->TextMatrix(r, 2);
        QTest::mouseClick(list->cmdClose, Qt::LeftButton);
        return d->result();
    });
    QTest::mouseClick(w.cmdRegistered, Qt::LeftButton);
    // Patient 100700 also came on the new day but has just an out-patient visit, no registration
    // in the unit, and so is not listed.
    EXPECT_EQ(listed, QStringList{QStringLiteral("100200/O200")});
}

} // namespace
