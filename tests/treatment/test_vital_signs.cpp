/*
 * Drives the vital signs tab of the clinical record window through real clicks and key presses,
 * then checks the grid, the entry boxes and the database table. A test starts a session, opens the
 * charge or cash window, selects the tab, and in most cases clicks Add to unlock the boxes before
 * it types. Save then either writes a row, locks and empties the entry and reloads the grid, or
 * raises a message box and leaves the entry as it was. The grid and the table are read as lists of
 * strings, so one comparison covers a whole row.
 */
#include "TreatmentFixture.h"

#include "base/DateText.h"
#include "common/DataList.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ServerClock.h"
#include "treatment/VitalSignsArea.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class VitalSignsTest : public TreatmentTest
{
protected:
    // Selecting the tab also loads the list, so rows a test wants to see must be in the table
    // before this call.
    VitalSignsArea& selectVitalSigns(ClinicalRecordWindow& w)
    {
        w.tabSSTab1->setCurrentIndex(7);
        return *w.vitalSigns;
    }
    // Trims each cell, so blanks at either end of a value are lost here. Where they matter, read
    // the cell with TextMatrix instead, as the save test does for BP.
    static QStringList row(const MSHFlexGrid& grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c).trimmed();
        return cells;
    }
    // Needs seven texts, six for the number boxes and the last for Remarks, and the boxes must
    // already be unlocked by Add. The first six go in as key presses and so pass the boxes' key
    // filter. Remarks is inserted as text at the cursor, which lets a value carry a line break.
    static void type(VitalSignsArea& v, const QStringList& texts)
    {
        for (int i = 0; i < 6; ++i)
            QTest::keyClicks(v.txtVital[size_t(i)], texts[i]);
        v.txtRemarks->insertPlainText(texts[6]);
    }
    // Gives one string per table row with the columns joined by a bar, in VitalSignID order. An
    // empty table gives an empty list, which the failure test takes as proof that nothing was
    // written.
    QStringList stored()
    {
        QStringList rows;
        Recordset rs = session->db().query(
            R"sql(SELECT HemoNum, IDNum, DateTaken, BP, PR, BFR, VP, UFR, UFT, Remarks
                  FROM HEMODIALYSIS..tbHemoVitalSigns ORDER BY VitalSignID)sql");
        for (; !rs.eof(); rs.MoveNext()) {
            QStringList values;
            for (int c = 0; c < rs.FieldCount(); ++c)
                values << rs.text(c);
            rows << values.join(u'|');
        }
        return rows;
    }
};

TEST_F(VitalSignsTest, ListShowsEachReadingInItsRowUnderTheLayout)
{
    // The rows go in out of time order and one belongs to another HemoNum. The grid must sort by
    // DateTaken, 08:00, 10:15, 14:05, and leave out the run 00000099, so four inserted rows give
    // three readings plus the header.
    start(QStringLiteral(R"SQL(
INSERT INTO HEMODIALYSIS..tbHemoVitalSigns (HemoNum, IDNum, DateTaken, BP, PR, BFR, VP, UFR, UFT, Remarks) VALUES
    ('00000011', '512001', '2026-12-14 10:15:00', '130/80', '80', '300', '150', '500', '1000', NULL),
    ('00000011', '512001', '2026-12-14 08:00:00', '150/90', '88', '300', '150', '500', '0', 'START'),
    ('00000099', '599999', '2026-12-14 09:00:00', '110/70', '70', '250', '120', '400', '0', 'OTHER RUN'),
    ('00000011', '512001', '2026-12-14 14:05:09', '120/80', '78', '300', '150', '500', '2000', 'END');
)SQL"));
    ClinicalRecordWindow& w = open(false);
    VitalSignsArea& v = selectVitalSigns(w);
    MSHFlexGrid& grid = *v.mshflexVitalSigns;
    // Stops the test here on a wrong count, because the checks below read rows 1 to 3.
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(row(grid, 0), QStringList({"", "Date/Time", "BP", "PR", "BFR", "VP", "UFR", "UFT", "Remarks"}));
    EXPECT_EQ(row(grid, 1), QStringList({"", "12/14/2026 08:00:00 AM", "150/90", "88", "300", "150", "500", "0", "START"}));
    EXPECT_EQ(row(grid, 2), QStringList({"", "12/14/2026 10:15:00 AM", "130/80", "80", "300", "150", "500", "1000", ""}));
    EXPECT_EQ(row(grid, 3), QStringList({"", "12/14/2026 02:05:09 PM", "120/80", "78", "300", "150", "500", "2000", "END"}));
    // One width for each of the nine columns; the first, blank column has width 0 and so does not
    // show.
    const std::vector<int> widths = {0, kDateTimeColumnWidth, 900, 600, 600, 600, 600, 600, 2000};
    for (int c = 0; c < int(widths.size()); ++c)
        EXPECT_EQ(grid.ColWidth(c), widths[size_t(c)]) << c;

    // Another run of the same patient's window: no readings, the header and one blank row.
    session->db().exec(R"sql(DELETE FROM HEMODIALYSIS..tbHemoVitalSigns)sql");
    // The list is read again when the tab is selected, so the test has to leave it and come back
    // for the deletion to show.
    w.tabSSTab1->setCurrentIndex(6);
    w.tabSSTab1->setCurrentIndex(7);
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(row(grid, 1), QStringList(9, QString()));
    EXPECT_EQ(grid.TextMatrix(0, VitalCol::Remarks), QStringLiteral("Remarks"));
}

TEST_F(VitalSignsTest, SaveStoresTheReadingAsTypedUnderTheWindowsPatientThenLocksAndReloads)
{
    start();
    ClinicalRecordWindow& w = open(false);
    VitalSignsArea& v = selectVitalSigns(w);
    // Opened locked but for the pickers, Add and Exit.
    EXPECT_TRUE(v.txtVital[0]->isReadOnly());
    EXPECT_TRUE(v.txtRemarks->isReadOnly());
    EXPECT_FALSE(v.cmdVital[1]->isEnabled());
    EXPECT_FALSE(v.dtpVital[0]->isReadOnly());
    // The date picker offers the server's day and the day before it only.
    const QDate serverDay = DateText::parse(Session.ServerDate).date();
    DatePicker* date = v.dtpVital[0];
    EXPECT_EQ(date->date(), serverDay);
    EXPECT_EQ(date->minimumDate(), serverDay.addDays(-1));
    EXPECT_EQ(date->maximumDate(), serverDay);

    QTest::mouseClick(v.cmdVital[0], Qt::LeftButton);
    EXPECT_FALSE(v.txtVital[0]->isReadOnly());
    EXPECT_TRUE(v.cmdVital[1]->isEnabled());
    date->setDate(serverDay.addDays(-1));
    v.dtpVital[1]->setTime(QTime(14, 5, 9));
    // A patient list click elsewhere must not move the reading to another dialysis.
    CurrentPatient.CurrentHemoNum = QStringLiteral("00000099");
    // BP is two blanks, which must count as filled in and be stored untrimmed. The apostrophe and
    // the line break in Remarks must reach the table unchanged.
    type(v, {"  ", "78", "300", "150", "500", "1000", "PATIENT'S BP DROPPED\nGIVEN NSS"});
    QTest::mouseClick(v.cmdVital[1], Qt::LeftButton);

    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'\n').toStdString();
    const QString taken = serverDay.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 14:05:09");
    EXPECT_EQ(stored(), QStringList({"00000011|512001|" + taken
                                     + "|  |78|300|150|500|1000|PATIENT'S BP DROPPED\nGIVEN NSS"}));
    // Locked again with the pickers, emptied, and the list shows the reading.
    EXPECT_TRUE(v.txtVital[5]->isReadOnly());
    EXPECT_TRUE(v.dtpVital[0]->isReadOnly());
    EXPECT_TRUE(v.dtpVital[1]->isReadOnly());
    EXPECT_FALSE(v.cmdVital[1]->isEnabled());
    EXPECT_EQ(v.txtVital[0]->text(), QString());
    EXPECT_EQ(v.txtRemarks->toPlainText(), QString());
    // The picker was set to the day before for this reading, so this shows that saving puts it
    // back to the server's day.
    EXPECT_EQ(date->date(), serverDay);
    EXPECT_EQ(v.mshflexVitalSigns->TextMatrix(1, VitalCol::DateTime),
              serverDay.addDays(-1).toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 02:05:09 PM"));
    EXPECT_EQ(v.mshflexVitalSigns->TextMatrix(1, VitalCol::BP), QStringLiteral("  "));
}

TEST_F(VitalSignsTest, AReadingSavedAsOfferedIsTimedByTheServersClockNotTheWorkstations)
{
    // A server clock five hours and some seconds away from the workstation's.
    const QDateTime now = QDateTime::currentDateTime();
    // The time is rebuilt without milliseconds so that it can equal the stored text, which ends at
    // seconds. addSecs on a QTime wraps at midnight and leaves the date alone: 22:00:00 becomes
    // 03:00:17, still three days back.
    const QDateTime server(now.date().addDays(-3), QTime(now.time().hour(), now.time().minute(), now.time().second())
                                                      .addSecs(5 * 3600 + 17));
    // Must come before the session starts and the window opens, since the pickers take their first
    // values from this clock.
    ServerClock::setFixed(server);
    // Its destructor puts the clock back however the test body ends, so the fixed time does not
    // leak into later tests.
    struct Reset
    {
        ~Reset() { ServerClock::reset(); }
    } reset;
    start();
    ClinicalRecordWindow& w = open(false);
    VitalSignsArea& v = selectVitalSigns(w);
    EXPECT_EQ(v.dtpVital[1]->time(), server.time());

    QTest::mouseClick(v.cmdVital[0], Qt::LeftButton);
    type(v, {"120/80", "78", "300", "150", "500", "0", "START"});
    QTest::mouseClick(v.cmdVital[1], Qt::LeftButton);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'\n').toStdString();
    EXPECT_EQ(session->db().scalar(QStringLiteral("SELECT DateTaken FROM HEMODIALYSIS..tbHemoVitalSigns")),
              server.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

TEST_F(VitalSignsTest, IncompleteOrFailedSaveKeepsTheEntryAndStoresNothing)
{
    start();
    ClinicalRecordWindow& w = open(true);
    VitalSignsArea& v = selectVitalSigns(w);
    QTest::mouseClick(v.cmdVital[0], Qt::LeftButton);
    // Six numbers but empty Remarks: a single missing value is enough for Save to refuse.
    type(v, {"120/80", "78", "300", "150", "500", "1000", ""});
    QTest::mouseClick(v.cmdVital[1], Qt::LeftButton);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Can't Save Incomplete Data!"));
    EXPECT_EQ(session->boxes().last().style, vbOKOnly);
    EXPECT_EQ(session->boxes().last().title, AppTitle);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(v.txtVital[5]->text(), QStringLiteral("1000"));
    EXPECT_FALSE(v.txtVital[5]->isReadOnly());

    // A failing call: its description in a box, the entry kept and unlocked, the list not reloaded.
    v.txtRemarks->insertPlainText(QStringLiteral("OK"));
    // The quotes make the dotted table name one SQLite identifier. The trigger aborts inserts
    // only, so stored() can still read the table afterwards.
    session->db().exec(R"sql(CREATE TRIGGER refuseVitals BEFORE INSERT ON "HEMODIALYSIS..tbHemoVitalSigns"
                             BEGIN SELECT RAISE(ABORT, 'disk full'); END)sql");
    QTest::mouseClick(v.cmdVital[1], Qt::LeftButton);
    // Boxes add up over the session, so the refusal above is the first and this failure the
    // second.
    ASSERT_EQ(session->boxes().boxes().size(), 2u);
    EXPECT_TRUE(session->boxes().last().text.contains(QStringLiteral("disk full")));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(v.txtRemarks->toPlainText(), QStringLiteral("OK"));
    EXPECT_TRUE(v.cmdVital[1]->isEnabled());
}

TEST_F(VitalSignsTest, KeyFilterOfEachBox)
{
    start();
    ClinicalRecordWindow& w = open(false);
    VitalSignsArea& v = selectVitalSigns(w);
    QTest::mouseClick(v.cmdVital[0], Qt::LeftButton);
    struct Case
    {
        const char* name;
        int box;
        QString typed;
        Qt::KeyboardModifiers modifiers;
        QString result;
    };
    // For PR, "8a8 -,.5/" loses the letter, the blank, the minus and the comma, which leaves
    // "88.5/". Box 6 stands for Remarks, which is a separate member and not part of txtVital.
    const std::vector<Case> cases = {
        {"BP takes any character", 0, "120/80 a-", Qt::NoModifier, "120/80 a-"},
        {"PR takes digits, point and slash only", 1, "8a8 -,.5/", Qt::NoModifier, "88.5/"},
        {"UFT the same", 5, "1x0-0", Qt::NoModifier, "100"},
        {"Ctrl+V is a control key, dropped", 2, "v", Qt::ControlModifier, ""},
        {"Remarks takes anything", 6, "NO c/o; 'ok'", Qt::NoModifier, "NO c/o; 'ok'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* box = c.box == 6 ? static_cast<QWidget*>(v.txtRemarks) : v.txtVital[size_t(c.box)];
        // Remarks has no entry of its own in txtVital, so 6 is cut to 5 to keep the index in
        // range; clearing box 5 then does no harm.
        v.txtVital[size_t(std::min(c.box, 5))]->clear();
        v.txtRemarks->clear();
        QTest::keyClicks(box, c.typed, c.modifiers);
        const QString text = c.box == 6 ? v.txtRemarks->toPlainText() : v.txtVital[size_t(c.box)]->text();
        EXPECT_EQ(text, c.result);
    }
    // Backspace passes in the number boxes.
    v.txtVital[1]->setText(QStringLiteral("88"));
    // Backspace deletes to the left of the cursor, so the cursor has to stand after the second 8.
    v.txtVital[1]->end(false);
    QTest::keyClick(v.txtVital[1], Qt::Key_Backspace);
    EXPECT_EQ(v.txtVital[1]->text(), QStringLiteral("8"));
    // Enter makes a new line in Remarks only.
    v.txtRemarks->clear();
    QTest::keyClicks(v.txtRemarks, QStringLiteral("A"));
    QTest::keyClick(v.txtRemarks, Qt::Key_Return);
    QTest::keyClicks(v.txtRemarks, QStringLiteral("B"));
    EXPECT_EQ(v.txtRemarks->toPlainText(), QStringLiteral("A\nB"));
}

TEST_F(VitalSignsTest, EnterMovesThroughTheEntryInEachWindowsOrder)
{
    start();
    struct Case
    {
        const char* name;
        bool cash;
        int from;        // a txtVital index
        const char* to;  // the object name that has the focus afterwards
    };
    // Enter goes forward in the charge window, 0 to 1 and 5 to Remarks, but backward in the cash
    // window, 5 to 4 and 0 to the date picker. Remarks carries the object name txtVital(6).
    const std::vector<Case> cases = {
        {"charge: BP to PR", false, 0, "txtVital(1)"},
        {"charge: VP to UFR", false, 3, "txtVital(4)"},
        {"charge: UFT to Remarks", false, 5, "txtVital(6)"},
        {"cash: PR to BP", true, 1, "txtVital(0)"},
        {"cash: UFT to UFR", true, 5, "txtVital(4)"},
        {"cash: BP to the date", true, 0, "dtpVital(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClinicalRecordWindow& w = open(c.cash);
        VitalSignsArea& v = selectVitalSigns(w);
        QTest::mouseClick(v.cmdVital[0], Qt::LeftButton);
        // A widget gets keyboard focus only in the active window, so without this the focus check
        // below could fail.
        w.activateWindow();
        QWidget* from = v.txtVital[size_t(c.from)];
        from->setFocus();
        ASSERT_TRUE(from->hasFocus());
        QTest::keyClick(from, Qt::Key_Return);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.to));
        // The Enter that moved the focus must leave no text in the box it came from.
        EXPECT_EQ(v.txtVital[size_t(c.from)]->text(), QString());
        // Both windows are unloaded whichever one the case opened, so the next case starts with a
        // newly opened one.
        frmFinal::Unload();
        frmCashFinal::Unload();
        settle();
    }
}

}  // namespace
