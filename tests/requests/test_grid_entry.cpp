/*
 * Checks how a text box laid over a grid takes keyboard entry: where each key moves it, what it
 * accepts, when a line is completed, added, blanked or removed, and where keys typed during a load
 * end up. A small host form joins the grid, the box and the prompt to a GridEntry, whose onEnter
 * callback writes the typed text into the grid and says whether the entry may move on. Key scripts
 * go in through the host, and the tests then read the grid's row, column, row count and cells.
 * Each test's session also records message boxes, so unexpected ones are noticed.
 */
#include "platform/controls/MSHFlexGrid.h"
#include "requests/GridEntry.h"
#include "support/KeyScript.h"
#include "support/ProgramSession.h"

#include <QApplication>
#include <QLabel>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The request entry's columns: CODE, DESCRIPTION, QTY, AMOUNT, SECTION, STAT, REMARKS and six
// hidden ones.
GridEntry::Setup requestSetup()
{
    // Two kinds of list are used here. ColumnMaxLength and NumericColumns are indexed by column,
    // so CODE (1) takes 4 characters and only QTY (3) is numeric. ExemptColumns, requiredColumns
    // and the keys of prompts hold column numbers: the box skips 2 to 5, which takes Enter on CODE
    // straight to STAT (6). A line counts as complete when columns 1 to 4 are filled. The zeros in
    // ExemptColumns are padding.
    GridEntry::Setup s;
    s.format = QStringLiteral(" |<CODE|<DESCRIPTION|QTY|<AMOUNT|<SECTION|STAT|<REMARKS|A|B|C|D|E");
    s.widths = {1, 700, 3000, 500, 900, 700, 500, 2000, 0, 0, 0, 0, 0};
    s.lastEntryColumn = 7;
    s.ColumnMaxLength = {0, 4, 45, 1, 6, 3, 1, 100};
    s.ExemptColumns = {2, 3, 4, 5, 0, 0, 0, 0};
    s.NumericColumns = {false, false, false, true, false, false, false, false};
    s.requiredColumns = {1, 2, 3, 4};
    s.prompts = {{1, QStringLiteral("Type the code")}, {6, QStringLiteral("Type Y or N")}, {7, QStringLiteral("Remarks")}};
    s.source = QStringLiteral("FrmTest");
    return s;
}

// A small form standing on the pattern. Enter on column 1 looks the code up: "BAD" is refused,
// "NOAM" gives a line without an amount, anything else a complete line; the other columns keep
// what was typed.
class Host
{
public:
    // Loaded as the window opens: shown first, or (`later`) loaded hidden, the opener showing it.
    enum class Opening { Shown, Later };

    // The grid, box and prompt are children of the form and are deleted with it. GridEntry keeps
    // working on these same objects, so a Host has to outlive every key sent to it.
    explicit Host(GridEntry::Setup setup, Opening opening = Opening::Shown)
    {
        form.resize(900, 400);
        grid = new MSHFlexGrid(&form);
        grid->setObjectName(QStringLiteral("mshflexEntry"));
        grid->setGeometry(10, 10, 860, 300);
        text = new QLineEdit(&form);
        prompt = new QLabel(&form);
        entry = new GridEntry(form, *grid, *text, *prompt, std::move(setup));
        // Returning false refuses the entry: the cell is not written, the box stays where it is
        // and keeps its text. For CODE the callback fills the required columns 1 to 4 at once;
        // "NOAM" leaves the amount empty, so the line stays incomplete and no new row follows it.
        entry->onEnter = [this](int col, int row) {
            const QString typed = text->text();
            if (col == 1) {
                if (typed == QLatin1String("BAD"))
                    return false;
                grid->setTextMatrix(row, 1, typed);
                grid->setTextMatrix(row, 2, QStringLiteral("EXAM ") + typed);
                grid->setTextMatrix(row, 3, QStringLiteral("1"));
                grid->setTextMatrix(row, 4, typed == QLatin1String("NOAM") ? QString() : QStringLiteral("100.00"));
            } else {
                grid->setTextMatrix(row, col, typed);
            }
            return true;
        };
        // The caller then calls Load() itself while the form is still hidden, and decides when, or
        // whether, to show it.
        if (opening == Opening::Later)
            return;
        form.show();
        QApplication::setActiveWindow(&form);
        entry->Load();
    }

    void type(const QString& script) { typeKeys(*text, *grid->view(), script); }

    // Column `to` is included, so the default gives eight fields and seven bars: an empty line
    // reads "|||||||". Column 0 holds the row number, which is still blank in row 1 when the
    // window opens.
    QString cells(int row, int to = 7) const
    {
        QStringList out;
        for (int c = 0; c <= to; ++c)
            out << grid->TextMatrix(row, c);
        return out.join(QLatin1Char('|'));
    }

    QWidget form;
    MSHFlexGrid* grid = nullptr;
    QLineEdit* text = nullptr;
    QLabel* prompt = nullptr;
    GridEntry* entry = nullptr;
};

// One key script and the state it must end in. `rows` counts the header row too: 2 is the header
// with a single entry line, 3 means that a new line was added.
struct KeyCase
{
    const char* name;
    const char* keys;
    int row;
    int col;
    int rows;
    const char* textBox;
};

class GridEntryTest : public ::testing::Test
{
protected:
    ProgramSession session;
};

TEST_F(GridEntryTest, KeysMoveTheTextBoxAsTheyShould)
{
    // Home and End move one entry column at a time, not to the ends of the row: from STAT, Home
    // goes to CODE and End to REMARKS. Left and Right pressed on typed text only drop it and leave
    // the box on its cell. In "L001{Enter}{Down}{Down}" Enter goes to row 1, column 6 and adds row
    // 2, the first Down goes to row 2, and the second finds no row below.
    const KeyCase cases[] = {
        {"Enter on CODE completes the row, adds one and goes to STAT", "l001{Enter}", 1, 6, 3, ""},
        {"Enter on STAT goes to REMARKS", "L001{Enter}Y{Enter}", 1, 7, 3, ""},
        {"Enter on REMARKS goes to CODE of the new row", "L001{Enter}Y{Enter}done{Enter}", 2, 1, 3, ""},
        {"a refused code moves nothing and keeps the typing", "BAD{Enter}", 1, 1, 2, "BAD"},
        {"an incomplete last row gets no row after it", "NOAM{Enter}{Down}", 1, 6, 2, ""},
        {"Enter on the last column of an incomplete last row stays in the row", "NOAM{Enter}{End}x{Enter}", 1, 1, 2,
         "NOAM"},
        {"Home on CODE stays", "{Home}", 1, 1, 2, ""},
        {"End on REMARKS stays", "L001{Enter}{End}{End}", 1, 7, 3, ""},
        {"Home skips the exempt columns", "L001{Enter}{Home}", 1, 1, 3, "L001"},
        {"Up on row 1 stays", "{Up}", 1, 1, 2, ""},
        {"Down on the last row stays", "L001{Enter}{Down}{Down}", 2, 6, 3, ""},
        {"typed text is dropped by Left", "L001{Enter}xyz{Left}", 1, 6, 3, ""},
        {"typed text is dropped by Right", "abc{Right}", 1, 1, 2, ""},
        {"typed text is dropped by Up and Down", "L001{Enter}Y{Down}{Up}", 1, 6, 3, ""},
        {"letters come out upper case", "l0a", 1, 1, 2, "L0A"},
        {"the code column takes four characters", "L00123", 1, 1, 2, "L001"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so that no case starts from the rows or the cell the one
        // before left.
        Host host(requestSetup());
        host.type(QString::fromUtf8(c.keys));
        EXPECT_EQ(host.grid->Row(), c.row);
        EXPECT_EQ(host.grid->Col(), c.col);
        EXPECT_EQ(host.grid->Rows(), c.rows);
        EXPECT_EQ(host.text->text(), QString::fromUtf8(c.textBox));
        EXPECT_TRUE(host.text->isVisible());
    }
    EXPECT_TRUE(session.boxes().boxes().empty());
}

// The box opens over a cell that holds a value with the value selected: typing replaces it, except
// in a column where typing adds to the value. Text typed and refused stays as typed, selected whole,
// so the next key replaces it.
TEST_F(GridEntryTest, TypingOverACellsValueReplacesIt)
{
    struct Case
    {
        const char* name;
        const char* keys;
        bool remarksAdd;
        int row;
        int col;
        const char* cell;
        const char* textBox;
    };
    // The scripts walk back to a filled cell before typing. After "first{Enter}" the box is on
    // CODE of row 2; Up goes to CODE of row 1, and two Ends pass STAT to reach REMARKS. The added
    // text brings its own leading space, as nothing puts one between "FIRST" and "SECOND".
    const Case cases[] = {
        {"a code typed over the code held", "L001{Enter}{Home}L002{Enter}", false, 1, 1, "L002", ""},
        {"a flag of one character typed over the flag held", "L001{Enter}Y{Enter}{Home}N{Enter}", false, 1, 6, "N", ""},
        {"remarks typed over the remarks held", "L001{Enter}Y{Enter}first{Enter}{Up}{End}{End}second{Enter}", false, 1,
         7, "SECOND", ""},
        {"remarks added to the remarks held", "L001{Enter}Y{Enter}first{Enter}{Up}{End}{End} second{Enter}", true, 1, 7,
         "FIRST SECOND", ""},
        {"a refused code is selected, and the next key replaces it", "BAD{Enter}X", false, 1, 1, "", "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridEntry::Setup setup = requestSetup();
        // Column 7 is REMARKS. The flag is written for both values, so each case states whether
        // typing adds to the cell or replaces it.
        setup.AddingColumns[7] = c.remarksAdd;
        Host host(std::move(setup));
        host.type(QString::fromUtf8(c.keys));
        EXPECT_EQ(host.grid->TextMatrix(c.row, c.col), QString::fromUtf8(c.cell));
        EXPECT_EQ(host.text->text(), QString::fromUtf8(c.textBox));
    }
    EXPECT_TRUE(session.boxes().boxes().empty());
}

// Ctrl+A selects what the box holds, in a numeric column too, and types nothing.
TEST_F(GridEntryTest, CtrlASelectsTheBoxText)
{
    GridEntry::Setup setup = requestSetup();
    // Leaving 3 out of the exempt columns makes QTY a cell the box stops at, and the longer limit
    // below lets more than one digit in.
    setup.ExemptColumns = {2, 4, 5, 0, 0, 0, 0, 0};
    setup.ColumnMaxLength[3] = 10;
    struct Case
    {
        const char* name;
        const char* before;   // to the cell
        const char* typed;    // then Ctrl+A, then
        const char* after;
    };
    const Case cases[] = {
        {"a code", "", "L0A", "L002"},
        {"a numeric column", "L001{Enter}", "25", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host(setup);
        host.type(QString::fromUtf8(c.before));
        // Drops the selection the box opens with, so the typed text is added instead of replacing
        // it: on QTY the "1" from the look-up becomes "125".
        host.text->end(false);
        host.type(QString::fromUtf8(c.typed));
        QTest::keyClick(host.text, Qt::Key_A, Qt::ControlModifier);
        // A Ctrl+A taken as a typed letter, or swallowed by the numeric filter, would leave less
        // than the whole text selected. The next keys prove the selection as well: "3" typed over
        // the selected "125" leaves "3", without it "1253".
        EXPECT_EQ(host.text->selectedText(), host.text->text());
        host.type(QString::fromUtf8(c.after));
        EXPECT_EQ(host.text->text(), QString::fromUtf8(c.after));
    }
}

TEST_F(GridEntryTest, PromptsAndTheTextBoxFollowTheCell)
{
    Host host(requestSetup());
    EXPECT_EQ(host.prompt->text(), QStringLiteral("Type the code"));
    host.type(QStringLiteral("L001{Enter}Y{Enter}"));
    EXPECT_EQ(host.prompt->text(), QStringLiteral("Remarks"));
    EXPECT_EQ(host.cells(1), QStringLiteral("|L001|EXAM L001|1|100.00||Y|"));
    // The limit follows the cell as the prompt does: 100 is the entry for column 7, where CODE had
    // 4.
    EXPECT_EQ(host.text->maxLength(), 100);
    // The cell's rectangle is asked for in the form's coordinates because the box is a child of
    // the form, not of the grid. The 3 pixels of tolerance leave room for borders.
    const QRect cell = host.grid->cellRect(1, 7, &host.form);
    EXPECT_NEAR(host.text->x(), cell.left(), 3);
    EXPECT_NEAR(host.text->y(), cell.top(), 3);
    EXPECT_EQ(host.cells(2, 0), QStringLiteral("2"));  // the new row carries its number
}

TEST_F(GridEntryTest, ANumericColumnTakesDigitsPointAndSlashOnly)
{
    GridEntry::Setup setup = requestSetup();
    setup.ExemptColumns = {2, 4, 5, 0, 0, 0, 0, 0};
    setup.ColumnMaxLength[3] = 10;
    Host host(setup);
    host.type(QStringLiteral("L001{Enter}"));   // to QTY
    ASSERT_EQ(host.grid->Col(), 3);
    EXPECT_EQ(host.text->text(), QStringLiteral("1"));   // the quantity the look-up wrote
    // Without this the script would start on the selected "1" of the look-up; an empty box makes
    // the result depend on the typed keys alone.
    host.text->clear();
    // The letters, the space and the minus are dropped one by one and the rest goes through: "1",
    // ".", "5", "/" and "2" remain.
    host.type(QStringLiteral("1a .-5/2x"));
    EXPECT_EQ(host.text->text(), QStringLiteral("1.5/2"));
}

TEST_F(GridEntryTest, AClickBeyondTheTablesDoesNothing)
{
    Host host(requestSetup());
    host.type(QStringLiteral("ab"));
    // Column 10 lies beyond lastEntryColumn (7) and beyond the eight entries of the per-column
    // lists, so it has no limit or prompt to look up. The box is hidden and keeps the limit of 4
    // it had on CODE.
    host.grid->setCol(10);
    EXPECT_FALSE(host.text->isVisible());
    EXPECT_EQ(host.text->maxLength(), 4);   // unchanged
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(GridEntryTest, F3BlanksTheFirstRowAndRemovesAnyOtherRenumbering)
{
    Host host(requestSetup());
    // Enter takes the box to STAT and adds a row, Down goes to that row in the same column, and
    // Home brings it back to CODE. Three complete lines give 5 rows: the header, the three lines
    // and the blank one after them.
    host.type(QStringLiteral("L001{Enter}{Down}{Home}L002{Enter}{Down}{Home}L003{Enter}"));
    ASSERT_EQ(host.grid->Rows(), 5);
    host.grid->setRow(1);
    host.type(QStringLiteral("{F3}"));
    EXPECT_EQ(host.grid->Rows(), 5);   // nothing removed
    // Columns 0 to 4 are all empty, the row number included; the box has moved on to CODE of the
    // blank last row.
    EXPECT_EQ(host.cells(1, 4), QStringLiteral("||||"));
    EXPECT_EQ(host.grid->Row(), 4);
    EXPECT_EQ(host.grid->Col(), 1);

    host.grid->setRow(2);
    // Removing row 2 moves L003 up into its place. Rows 1 to 3 are numbered afresh, which also
    // gives the blanked first row its number back.
    host.type(QStringLiteral("{F3}"));
    EXPECT_EQ(host.grid->Rows(), 4);
    QStringList numbers;
    for (int r = 1; r < host.grid->Rows(); ++r)
        numbers << host.grid->TextMatrix(r, 0);
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(host.grid->TextMatrix(2, 1), QStringLiteral("L003"));
    // The counter leaves out the header: 4 rows in the grid, 3 of them lines.
    EXPECT_EQ(host.entry->RowCounter(), 3);
}

TEST_F(GridEntryTest, DeleteCommandAsksFirstAndRenumbersWithoutGaps)
{
    Host host(requestSetup());
    // With no line entered yet, the command only informs and asks nothing.
    host.entry->DeleteCommand();
    EXPECT_EQ(session.boxes().last().text, QStringLiteral("Row cannot be deleted because there are no entries yet."));
    EXPECT_EQ(session.boxes().last().title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(session.boxes().last().icon(), vbInformation);

    host.type(QStringLiteral("L001{Enter}{Down}{Home}L002{Enter}{Down}{Home}L003{Enter}"));
    ASSERT_EQ(host.grid->Rows(), 5);
    std::vector<int> cleaned;
    // Called with the number of the row being deleted, so that a form can clean up what it keeps
    // for that line. It must not run when the question is answered No.
    host.entry->onDeleteLine = [&](int row) { cleaned.push_back(row); };
    host.grid->setRow(2);
    // Answers are set before the command, because the message box is answered while DeleteCommand
    // is running.
    session.boxes().answer(vbNo);
    host.entry->DeleteCommand();
    EXPECT_EQ(session.boxes().last().text, QStringLiteral("Are you sure to delete the request?"));
    EXPECT_EQ(session.boxes().last().buttons(), vbYesNo);
    EXPECT_EQ(host.grid->Rows(), 5);
    EXPECT_TRUE(cleaned.empty());

    session.boxes().answer(vbYes);
    host.entry->DeleteCommand();
    EXPECT_EQ(cleaned, std::vector<int>{2});
    ASSERT_EQ(host.grid->Rows(), 4);
    // Row 3 is the blank line left at the end. A complete entry there adds row 4, whose number
    // must follow on from the numbers after the deletion and not from the count before it.
    host.grid->setRow(3);
    host.grid->setCol(1);
    host.type(QStringLiteral("L004{Enter}"));
    QStringList numbers;
    for (int r = 1; r < host.grid->Rows(); ++r)
        numbers << host.grid->TextMatrix(r, 0);
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4"}));
}

TEST_F(GridEntryTest, CheckCodeLooksAtEveryRowButTheCurrentOne)
{
    Host host(requestSetup());
    // The second line has no amount: it stays the last row, with no blank row after it.
    host.type(QStringLiteral("L001{Enter}{Down}{Home}NOAM{Enter}"));
    ASSERT_EQ(host.grid->Rows(), 3);
    host.grid->setRow(1);
    // True means that another row holds the code. The trailing space does not prevent the match
    // with "NOAM".
    EXPECT_TRUE(host.entry->Check_Code(QStringLiteral("NOAM ")));
    // L001 stands only in row 1, the current row, so it is no duplicate of itself; from row 2 the
    // same code is found.
    EXPECT_FALSE(host.entry->Check_Code(QStringLiteral("L001")));
    host.grid->setRow(2);
    EXPECT_TRUE(host.entry->Check_Code(QStringLiteral("L001")));
    EXPECT_FALSE(host.entry->Check_Code(QString()));
}

// Keys typed while a window loads, with the button that opened it holding the keyboard, go to the
// window's box once it is ready for them, in order; a window that never gets ready drops them, and
// none reaches the button.
TEST_F(GridEntryTest, KeysTypedWhileTheWindowLoadsGoToItsBoxOrNowhere)
{
    struct Case
    {
        const char* name;
        // What becomes of the window after the load, while the keys wait.
        std::function<void(Host&)> then;
        const char* cells;
    };
    // The other cases that show the form copy this lambda, so the form is shown and activated the
    // same way in each.
    auto show = [](Host& host) {
        host.form.show();
        QApplication::setActiveWindow(&host.form);
    };
    // Only the first case makes the window ready for keys, with its form active and its box
    // enabled. In the others a dialog comes between, the box is shut, or the form is hidden again
    // or never shown, and the line must stay empty.
    const Case cases[] = {
        {"shown", show, "|L001|EXAM L001|1|100.00||Y|"},
        {"a dialog over it, then shown",
         [show](Host& host) {
             QDialog over;
             // Closes the dialog from its own event loop; without the timer exec() would not
             // return.
             QTimer::singleShot(50, &over, &QDialog::reject);
             over.exec();
             show(host);
         },
         "|||||||"},
        {"shown with its box shut",
         [show](Host& host) {
             host.text->setEnabled(false);
             show(host);
         },
         "|||||||"},
        {"shown, then closed",
         [show](Host& host) {
             show(host);
             host.form.hide();
         },
         "|||||||"},
        // A load that failed: the window is never shown, and the keys wait no longer than 5 s.
        {"never shown", [](Host&) { QTest::qWait(5200); }, "|||||||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget openerWindow;
        auto* opener = new QPushButton(QStringLiteral("Open"), &openerWindow);
        int pressed = 0;
        QObject::connect(opener, &QPushButton::clicked, [&pressed] { ++pressed; });
        openerWindow.show();
        QApplication::setActiveWindow(&openerWindow);
        // The button has to hold the keyboard before Load() runs, since that is the situation in
        // which the waiting keys are collected.
        opener->setFocus();
        Host host(requestSetup(), Host::Opening::Later);
        host.entry->Load();
        QTest::keyClicks(opener, QStringLiteral("L001"));
        QTest::keyClick(opener, Qt::Key_Return);
        // The space would press a focused button if it got through to it. In STAT it adds nothing,
        // since one character fills the column, and the cell ends as "Y".
        QTest::keyClicks(opener, QStringLiteral("Y "));
        QTest::keyClick(opener, Qt::Key_Return);
        c.then(host);
        // An expected empty line already matches, so the polling below returns at once; this fixed
        // wait is what gives keys that must be dropped the time to show up.
        QTest::qWait(100);
        // Keys the window takes may be handed over later on a busy machine; keys it must not take
        // have had their time by now.
        QTest::qWaitFor([&] { return host.cells(1).toStdString() == c.cells; }, 5000);
        EXPECT_EQ(host.cells(1).toStdString(), c.cells);
        EXPECT_EQ(pressed, 0);
    }
    EXPECT_TRUE(session.boxes().boxes().empty());
}

} // namespace
