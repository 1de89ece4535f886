/*
 * Drives the nurses' notes tab of an open record and checks both what the widgets show and what
 * lands in the notes table. Each test starts a session, opens the record, moves to the tab through
 * the fixture's helper, then types, saves or clicks and reads the stored row back with SQL. The
 * clock, the trace hook and the Session globals outlive a single record, so tests set them at a
 * chosen moment and put the clock and hook back afterwards.
 */
#include "treatment/TreatmentFixture.h"

#include "base/DateText.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ServerClock.h"
#include "record/ProgressNotesArea.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Two earlier notes of the charge patient's admission and one of another admission.
const char* const kStoredNotes = R"SQL(
INSERT INTO STATION..tbNurseNotes (IDNum, Transdate, Dayshift, Notes, UserID, DeptCode) VALUES
    ('512001', '2026-12-13 07:05:09', '7AM-3PM', 'SLEPT WELL', 'E-0001', 'DI'),
    ('512001', '2026-12-13 16:30:00', '3PM-11PM', 'BP STABLE', 'E-0001', 'DI'),
    ('600000', '2026-12-13 16:30:00', '3PM-11PM', 'ANOTHER ADMISSION', 'E-0001', 'DI');
)SQL";

class NotesTest : public TreatmentTest
{
protected:
    // The department is set before the tab is shown, so whatever the tab reads on opening, and the
    // DeptCode a later save stores, sees "DI".
    ProgressNotesArea& select(ClinicalRecordWindow& w)
    {
        Session.UnitDeptCode = QStringLiteral("DI");
        selectTab(w, 4);
        return *w.progressNotes;
    }
    // Reads the newest note of admission 512001, the highest NoteID coming first. The argument is
    // pasted into the SELECT as it stands, so it may be an expression joining several columns, but
    // it must be SQL written in the test.
    QString stored(const char* columns)
    {
        return session->db().scalar(
            QStringLiteral("SELECT %1 FROM STATION..tbNurseNotes WHERE IDNum = '512001' ORDER BY NoteID DESC").arg(QString::fromLatin1(columns)));
    }
};

TEST_F(NotesTest, ANoteIsStoredExactlyAsTypedUnderTheServersTimeAndListed)
{
    start(QString::fromUtf8(kStoredNotes));
    ClinicalRecordWindow& w = open(false);
    ProgressNotesArea& n = select(w);
    // One heading row plus the two notes of 512001; the note of admission 600000 must not be
    // counted.
    ASSERT_EQ(n.mshflexPrevNotes->Rows(), 3);
    EXPECT_EQ(n.mshflexPrevNotes->ColWidth(NotesCol::DateTime), 2550);   // the stamp whole
    EXPECT_EQ(n.mshflexPrevNotes->ColWidth(NotesCol::Shift), 984);
    EXPECT_EQ(n.mshflexPrevNotes->ColWidth(NotesCol::Notes), 3520);
    // Row 1 is the 16:30 note although it was inserted second: the list runs from newest to
    // oldest.
    EXPECT_EQ(n.mshflexPrevNotes->TextMatrix(1, NotesCol::DateTime), QStringLiteral("Dec 13 2026  4:30:00:000PM"));
    EXPECT_TRUE(n.cmdSaveNotes->isEnabled());
    EXPECT_EQ(n.cboShift->currentText(), QString());

    // Quotes of both kinds, a tab, an empty line and a trailing space: text that careless SQL
    // quoting or trimming would change.
    const QString note = QStringLiteral("PATIENT'S BP 140/90, \"STABLE\"\n\tNO COMPLAINTS\n\nEND ");
    // The shift goes in before the text, because Save is reconsidered when the note changes, not
    // when the shift does.
    n.cboShift->setCurrentIndex(1);
    n.txtNotesEntry->setPlainText(note);
    // Emptied so that a valid time found after the click can only have been put there by the save.
    Session.ServerDate.clear();
    QTest::mouseClick(n.cmdSaveNotes, Qt::LeftButton);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'\n').toStdString();

    const QDateTime at = DateText::parse(Session.ServerDate);
    ASSERT_TRUE(at.isValid()) << "the server's time was read for the save";
    EXPECT_EQ(stored("Notes"), note) << "stored byte for byte";
    EXPECT_EQ(stored("Dayshift || '|' || UserID || '|' || DeptCode || '|' || Transdate"),
              QStringLiteral("3PM-11PM|E-0001|DI|") + at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // The entry is emptied, the shift kept, Save taken away, the list reloaded with its narrower date.
    EXPECT_EQ(n.txtNotesEntry->toPlainText(), QString());
    EXPECT_EQ(n.cboShift->currentText(), QStringLiteral("3PM-11PM"));
    EXPECT_FALSE(n.cmdSaveNotes->isEnabled());
    EXPECT_EQ(n.txtDateNotes->text(), at.toString(QStringLiteral("MM/dd/yyyy")));
    ASSERT_EQ(n.mshflexPrevNotes->Rows(), 4);
    EXPECT_EQ(n.mshflexPrevNotes->ColWidth(NotesCol::DateTime), 2550);

    // The new note read back whole by a click on its row.
    n.mshflexPrevNotes->setRow(1);
    // The signal carries no row, so the row has to be made current before it is emitted.
    emit n.mshflexPrevNotes->Click();
    EXPECT_EQ(n.txtPrevNotes->toPlainText(), note);
    EXPECT_EQ(n.txtPrevShift->text(), QStringLiteral("3PM-11PM"));
    EXPECT_EQ(n.txtPrevDate->text(), DateText::serverDateText(at));
    // An earlier one.
    n.mshflexPrevNotes->setRow(3);
    // With the new note on row 1 and 16:30 on row 2, row 3 is the 07:05:09 note.
    emit n.mshflexPrevNotes->Click();
    EXPECT_EQ(n.txtPrevNotes->toPlainText(), QStringLiteral("SLEPT WELL"));
    EXPECT_EQ(n.txtPrevDate->text(), QStringLiteral("12/13/2026 07:05:09 AM"));
}

TEST_F(NotesTest, SaveIsOfferedOnlyByAChangedNoteWithAShift)
{
    start();
    ClinicalRecordWindow& w = open(false);
    ProgressNotesArea& n = select(w);
    // An admission without notes: one blank row, and a click does nothing.
    ASSERT_EQ(n.mshflexPrevNotes->Rows(), 2);
    emit n.mshflexPrevNotes->Click();
    EXPECT_EQ(n.txtPrevNotes->toPlainText(), QString());

    // Save is still enabled on a freshly opened tab, so this click gets through with nothing
    // typed; it is answered by a message and disables the button.
    QTest::mouseClick(n.cmdSaveNotes, Qt::LeftButton);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("No Data to Save?"));
    EXPECT_FALSE(n.cmdSaveNotes->isEnabled());
    EXPECT_EQ(session->db().count(QStringLiteral("STATION..tbNurseNotes")), 0);

    QTest::keyClicks(n.txtNotesEntry, QStringLiteral("A"));
    EXPECT_FALSE(n.cmdSaveNotes->isEnabled()) << "no shift yet";
    n.cboShift->setEditText(QStringLiteral("NIGHT"));
    EXPECT_FALSE(n.cmdSaveNotes->isEnabled()) << "a shift alone changes nothing";
    // The second letter is the first change of the note made while a shift is present, which is
    // what enables Save.
    QTest::keyClicks(n.txtNotesEntry, QStringLiteral("B"));
    EXPECT_TRUE(n.cmdSaveNotes->isEnabled());
    QTest::mouseClick(n.cmdSaveNotes, Qt::LeftButton);
    EXPECT_EQ(stored("Dayshift || '|' || Notes"), QStringLiteral("NIGHT|AB")) << "a shift typed by hand";
}

// Both failures must end alike: no row stored and the typed text in the box. When the reload
// fails, the insert has already gone through, so a count of 0 means it was undone.
TEST_F(NotesTest, AFailedSaveKeepsTheTypedNoteAndStoresNothing)
{
    struct Case
    {
        const char* name;
        bool storeRefused;   // else the list's reload fails, after the box was emptied
        const char* message;
    };
    const Case cases[] = {
        {"the note is refused", true, "Error While Saving Nurse Notes   disk full"},
        {"the list cannot be read again", false, "Error While Saving Nurse Notes   the list is away"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own session, so the trigger made for the first does not reach the
        // second.
        start();
        if (c.storeRefused)
            session->db().exec(QStringLiteral(R"sql(CREATE TRIGGER refuseNote BEFORE INSERT ON "STATION..tbNurseNotes"
                                                    BEGIN SELECT RAISE(ABORT, 'disk full'); END)sql"));
        ClinicalRecordWindow& w = open(false);
        ProgressNotesArea& n = select(w);
        // Set once the tab is open, so that the list's first load succeeds and only the reload
        // after the save throws.
        if (!c.storeRefused)
            ServerTrace::setHook([](const TraceEntry& e) {
                if (e.kind == TraceEntry::Kind::Procedure && e.text == QLatin1String("STATION..Nurse_GetNotes"))
                    throw DbError(QStringLiteral("the list is away"));
            });
        n.cboShift->setCurrentIndex(0);
        const QString note = QStringLiteral("LINE ONE\nLINE 'TWO'");
        n.txtNotesEntry->setPlainText(note);
        QTest::mouseClick(n.cmdSaveNotes, Qt::LeftButton);
        // Cleared ahead of the assertion below, which leaves the test when it fails and would
        // otherwise leave the hook set for later tests.
        ServerTrace::clearHook();
        ASSERT_EQ(session->boxes().boxes().size(), 1u);
        EXPECT_EQ(session->boxes().last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(session->db().count(QStringLiteral("STATION..tbNurseNotes")), 0);
        EXPECT_EQ(n.txtNotesEntry->toPlainText(), note);
        EXPECT_FALSE(n.cmdSaveNotes->isEnabled()) << "the failure came after the server's time was read";
        // Called by hand to end this case before the next start(). The framework calls it again
        // after the last case, so it has to bear running twice.
        TearDown();
    }
}

// A record opened before midnight: the notes shown after it are dated the server's new day.
TEST_F(NotesTest, NotesShownAfterMidnightAreDatedTheNewDay)
{
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(23, 50)));
    start();
    ClinicalRecordWindow& w = open(false);
    // The clock moves twenty minutes, from 23:50 to 00:10, between opening the record and showing
    // the tab; a date taken at opening would still read 12/14/2026.
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(0, 10)));
    ProgressNotesArea& n = select(w);
    EXPECT_EQ(n.txtDateNotes->text(), QStringLiteral("12/15/2026"));
    ServerClock::reset();
}

}  // namespace
