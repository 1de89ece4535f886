/*
 * Drives MSHFlexGrid through its public calls and through real mouse, key and paint events, then
 * compares the grid's own answers with the Qt table view, model and header beneath it. Grid rows
 * count the header as row 0, while model rows start below it, so grid row 3 is model row 2 as long
 * as one row is fixed. Sizes go in as twips and are checked as pixels. Tests that depend on
 * geometry or painting show the grid and wait for its window first, and several run pending events
 * before reading widths.
 */
#include "platform/controls/KeyCodes.h"
#include "platform/controls/MSHFlexGrid.h"
#include "base/Twips.h"
#include "platform/server/Recordset.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A grid on screen (offscreen), big enough to show a few rows of every test's layout.
struct ShownGrid
{
    // Held by value, so each test gets a fresh grid with its default shape of 2 rows by 2 columns.
    MSHFlexGrid grid;
    ShownGrid()
    {
        // The size matters to tests that count rows in view: the page down case expects all of its
        // five data rows to fit in these 300 pixels.
        grid.resize(600, 300);
        grid.show();
        // An ASSERT cannot be used in a constructor because it returns from the function. A window
        // that never appears is therefore recorded as a failure and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Cell clicks have to be sent to the table view's viewport, as that is the widget which
    // receives mouse events in a Qt item view.
    QWidget* viewport() { return grid.view()->viewport(); }
    // The centre of a data cell in viewport coordinates.
    QPoint centreOf(int row, int col)
    {
        // cellRect answers in the grid's own coordinates, header included, so the point is mapped
        // into the viewport before it is used for a click. Without the mapping a click would land
        // lower by the header's height.
        const QRect inGrid = grid.cellRect(row, col);
        return viewport()->mapFrom(&grid, inGrid.center());
    }
};

// Builds records whose values can be told from their position: patients(3) gives H1/100/2.5,
// H2/101/null and H3/102/2.5. Every second record has a null Rate, so binding is tested with
// missing values too.
Recordset patients(int records)
{
    std::vector<QVariantList> rows;
    for (int i = 0; i < records; ++i)
        rows.push_back({QStringLiteral("H%1").arg(i + 1), i + 100, i % 2 ? QVariant() : QVariant(2.5)});
    return Recordset::fromRows({QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("Rate")}, rows);
}

// --- twips ----------------------------------------------------------------------------------------

TEST(Twips, RoundToTheNearestPixel)
{
    // A pixel is 15 twips here. 22 twips are 1.47 pixels and give 1, 23 are 1.53 and give 2. As 15
    // is odd, a whole number of twips never falls exactly on half a pixel, so no rule for ties is
    // needed.
    const struct { int twips; int pixels; } cases[] = {
        {0, 0}, {1, 0}, {7, 0}, {8, 1}, {15, 1}, {22, 1}, {23, 2}, {1000, 67}, {4800, 320}, {-15, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(twips(c.twips), c.pixels) << c.twips << " twips";
    // The arguments are left, top, width and height, each converted by itself: 345 / 15 = 23.
    EXPECT_EQ(twipsRect(150, 300, 1500, 345), QRect(10, 20, 100, 23));
}

// --- format strings -------------------------------------------------------------------------------

struct FormatCase
{
    const char* name;
    const char* format;
    // Also fixes the number of columns expected, since the test compares Cols() with the size of
    // this list.
    QStringList captions;
    // Read by column index without a bounds check, so a new case needs at least as many alignments
    // as captions. An empty Qt::Alignment() stands for a column without a mark.
    std::vector<Qt::Alignment> alignments;
};

class FormatStrings : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatStrings, SetColsCaptionsAndAlignments)
{
    const FormatCase& c = GetParam();
    MSHFlexGrid grid;
    // More columns than any case has captions, so the format string has to take columns away as
    // well as fill them.
    grid.setCols(9);
    grid.setFormatString(QString::fromUtf8(c.format));

    // Must stop the test on failure: the loop below runs to Cols() and indexes the captions with
    // it.
    ASSERT_EQ(grid.Cols(), c.captions.size());
    EXPECT_EQ(grid.FormatString(), QString::fromUtf8(c.format));
    for (int col = 0; col < grid.Cols(); ++col) {
        EXPECT_EQ(grid.TextMatrix(0, col), c.captions[col]) << "caption of column " << col;
        // Row 0 is not a row of the model. The same caption has to be readable as grid text and as
        // the model's horizontal header data.
        EXPECT_EQ(grid.view()->model()->headerData(col, Qt::Horizontal).toString(), c.captions[col]);
        EXPECT_EQ(grid.ColAlignment(col), c.alignments[size_t(col)]) << "alignment of column " << col;
    }
}

// Only the first character of a part counts as an alignment mark: "<Code  " gives the caption
// "Code  " aligned left, with its blanks kept, while "A<B" stays text without alignment. A mark
// alone, as in ">", gives an empty caption that is still aligned.
INSTANTIATE_TEST_SUITE_P(Grid, FormatStrings, ::testing::Values(
    FormatCase{"marks", "<Left|>Right|^Centre|General",
               {"Left", "Right", "Centre", "General"},
               {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::Alignment()}},
    FormatCase{"blank fixed column and padded captions", " |<Code  |<Name",
               {" ", "Code  ", "Name"}, {Qt::Alignment(), Qt::AlignLeft, Qt::AlignLeft}},
    FormatCase{"a mark only in the middle is text", "A<B|>",
               {"A<B", ""}, {Qt::Alignment(), Qt::AlignRight}},
    FormatCase{"one caption", "<Only", {"Only"}, {Qt::AlignLeft}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the readable case name is
        // converted.
        std::string n = info.param.name;
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Grid, FormatStringSizesColumnsToTheirPaddedCaptions)
{
    MSHFlexGrid grid;
    // Both captions have the same letters, and only the trailing blanks differ. Callers can thus
    // size a column by padding its caption, here by more than 1000 twips, about 67 pixels. This
    // breaks if captions are trimmed before measuring.
    grid.setFormatString(QStringLiteral("<Name|<Name                         "));
    EXPECT_GT(grid.ColWidth(1), grid.ColWidth(0) + 1000);
    EXPECT_EQ(grid.view()->columnWidth(1), twips(grid.ColWidth(1)));
}

TEST(Grid, FormatStringRowPartCaptionsTheFixedColumn)
{
    MSHFlexGrid grid;
    // The part before the semicolon lists columns, the part after it lists rows. Each starts with
    // an empty entry for the corner: "|Mon|Tue" makes 3 columns and "|AM|PM|Night" makes 4 rows,
    // with AM beside the first data row.
    grid.setFormatString(QStringLiteral("|Mon|Tue;|AM|PM|Night"));
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 1), "Mon");
    EXPECT_EQ(grid.TextMatrix(1, 0), "AM");
    EXPECT_EQ(grid.TextMatrix(3, 0), "Night");
}

// --- texts ----------------------------------------------------------------------------------------

TEST(Grid, TextMatrixRoundTripsIncludingTheHeaderRow)
{
    MSHFlexGrid grid;
    grid.setRows(4);
    grid.setCols(3);
    // Text that looks like markup must come back unchanged, from the grid and from the model
    // alike.
    const QString markup = QStringLiteral("<b>bold?</b> & <i>");
    grid.setTextMatrix(0, 2, QStringLiteral("Header"));
    grid.setTextMatrix(3, 2, markup);
    grid.setTextMatrix(2, 0, QStringLiteral("fixed"));

    EXPECT_EQ(grid.TextMatrix(0, 2), "Header");
    EXPECT_EQ(grid.view()->model()->headerData(2, Qt::Horizontal).toString(), "Header");
    EXPECT_EQ(grid.TextMatrix(3, 2), markup);
    EXPECT_EQ(grid.view()->model()->index(2, 2).data().toString(), markup);  // grid row 3
    EXPECT_EQ(grid.TextMatrix(2, 0), "fixed");
    // A cell that was never written reads as empty text, not as an error.
    EXPECT_EQ(grid.TextMatrix(1, 1), "");

    // Text and setText have no position of their own. They work on the current cell, so row and
    // column must be set first.
    grid.setRow(3);
    grid.setCol(2);
    EXPECT_EQ(grid.Text(), markup);
    grid.setText(QStringLiteral("changed"));
    EXPECT_EQ(grid.TextMatrix(3, 2), "changed");
}

TEST(Grid, ReadingOutsideIsEmptyWritingOutsideThrows)
{
    // Reading and writing treat bad positions differently: a read past the edge gives empty text,
    // while a write, or a move of the current row, throws GridError. With 2 rows the valid indexes
    // are 0 and 1, so row 2 is already outside.
    MSHFlexGrid grid;  // 2 x 2
    EXPECT_EQ(grid.TextMatrix(2, 0), "");
    EXPECT_EQ(grid.TextMatrix(0, 5), "");
    EXPECT_THROW(grid.setTextMatrix(2, 0, "x"), GridError);
    EXPECT_THROW(grid.setTextMatrix(-1, 0, "x"), GridError);
    EXPECT_THROW(grid.setRow(2), GridError);
}

TEST(Grid, ShrinkingColsDropsTheirTexts)
{
    MSHFlexGrid grid;
    grid.setCols(4);
    grid.setTextMatrix(1, 3, "gone");
    // Columns brought back after a removal start blank. Text kept behind the scenes would reappear
    // here as "gone".
    grid.setCols(3);
    grid.setCols(4);
    EXPECT_EQ(grid.TextMatrix(1, 3), "");
}

// A grid laid out again over the columns it has (an entry grid reset after each save) ends as if its
// format string had taken the columns beyond the captions away and the widths had put them back:
// their texts, colours, alignments and bound fields gone, the current cell moved as a removal moves it.
TEST(Grid, LayingOutAgainEndsAsTakingTheExtraColumnsAwayAndBackWould)
{
    // Two captions against four widths: columns 2 and 3 lie beyond the format string, and they are
    // the ones a new layout has to reset.
    const QString format = QStringLiteral("<# |>Code");
    const std::vector<int> widths{300, 900, 1200, 1500};
    const struct
    {
        const char* name;
        std::function<void(MSHFlexGrid&)> use;
    } cases[] = {
        {"typed cells",
         [](MSHFlexGrid& g) {
             // Each text names its row and column, so a text left over or moved shows where it
             // came from. The alignment, one colour and the current cell are put in column 3,
             // which the reset must clear or leave.
             for (int r = 0; r < g.Rows(); ++r)
                 for (int c = 0; c < g.Cols(); ++c)
                     g.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
             g.setColAlignment(3, Qt::AlignRight);
             g.setCellBackColor(2, 3, Qt::yellow);
             g.setCellFontBold(1, 2, true);
             g.setRow(2);
             g.setCol(3);
             g.setColSel(3);
         }},
        {"bound fields", [](MSHFlexGrid& g) {
             // Three fields beside one fixed column give exactly the 4 columns the loop below
             // asserts. The 3 records also bring a fourth row, which the next layout for 3 rows
             // has to take away.
             g.setDataSource(patients(3));
             g.setCol(3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MSHFlexGrid laidOut;
        MSHFlexGrid expected;
        // Both grids go through the same layout and the same use, so what differs afterwards can
        // only come from the two ways of laying out again.
        for (MSHFlexGrid* g : {&laidOut, &expected}) {
            g->setLayout(format, widths, 3);
            c.use(*g);
            ASSERT_EQ(g->Cols(), 4);
        }
        // One grid does it in a single call, the other in separate steps. In the steps the order
        // counts: the format string cuts the grid to 2 columns, setCols then adds 2 blank ones,
        // and the widths come last because a format string sizes columns by itself.
        laidOut.setLayout(format, widths, 3);
        expected.setRows(3);
        expected.setFormatString(format);
        expected.setCols(int(widths.size()));
        for (size_t col = 0; col < widths.size(); ++col)
            expected.setColWidth(int(col), widths[col]);

        // Both shapes must agree before the loops, whose bounds come from the expected grid alone.
        ASSERT_EQ(laidOut.Cols(), expected.Cols());
        ASSERT_EQ(laidOut.Rows(), expected.Rows());
        for (int col = 0; col < expected.Cols(); ++col) {
            EXPECT_EQ(laidOut.ColWidth(col), expected.ColWidth(col)) << "column " << col;
            EXPECT_EQ(laidOut.ColAlignment(col), expected.ColAlignment(col)) << "column " << col;
            for (int row = 0; row < expected.Rows(); ++row) {
                EXPECT_EQ(laidOut.TextMatrix(row, col), expected.TextMatrix(row, col)) << row << "," << col;
                EXPECT_EQ(laidOut.CellBackColor(row, col), expected.CellBackColor(row, col)) << row << "," << col;
                EXPECT_EQ(laidOut.CellFontBold(row, col), expected.CellFontBold(row, col)) << row << "," << col;
            }
        }
        // Compared with a grid that really lost its columns, so the rule for moving the current
        // cell need not be spelled out here.
        EXPECT_EQ(laidOut.Row(), expected.Row());
        EXPECT_EQ(laidOut.Col(), expected.Col());
        EXPECT_EQ(laidOut.ColSel(), expected.ColSel());
    }
}

// --- widths ---------------------------------------------------------------------------------------

TEST(Grid, ColWidthInTwipsHidesNarrowColumns)
{
    // A width that rounds to no pixel hides the column: 7 twips round to 0 and hide it, 8 round to
    // 1 and show it. ColWidth still returns the twips that were set, even for a hidden column.
    const struct { int twips; int pixels; bool hidden; } cases[] = {
        {0, 0, true}, {1, 0, true}, {7, 0, true}, {8, 1, false}, {100, 7, false}, {1000, 67, false},
        {2500, 167, false},
    };
    MSHFlexGrid grid;
    grid.setCols(3);
    for (const auto& c : cases) {
        grid.setColWidth(1, c.twips);
        EXPECT_EQ(grid.ColWidth(1), c.twips);
        EXPECT_EQ(grid.view()->isColumnHidden(1), c.hidden) << c.twips;
        if (!c.hidden)
            EXPECT_EQ(grid.view()->columnWidth(1), c.pixels) << c.twips;
    }
    // A width of -1 asks for the default, which reads back as 960 twips, or 64 pixels.
    grid.setColWidth(1, -1);
    EXPECT_EQ(grid.ColWidth(1), 960);
    // Showing a hidden column again gives it its width back.
    grid.setColWidth(1, 0);
    grid.setColWidth(1, 1500);
    EXPECT_FALSE(grid.view()->isColumnHidden(1));
    EXPECT_EQ(grid.view()->columnWidth(1), 100);
}

// --- texts kept whole ------------------------------------------------------------------------------

// What a cell's text needs of its column: its width at the grid's font, the cell's margins and the
// grid line.
int needOf(const MSHFlexGrid& grid, const QString& text)
{
    // Follows how Qt's styles place item text: the focus frame margin plus one pixel on both
    // sides, then one pixel for the grid line. With a style margin of 2, a text of 100 pixels
    // needs 100 + 2 * 3 + 1 = 107.
    const QTableView* view = grid.view();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return QFontMetrics(view->font()).horizontalAdvance(text) + 2 * margin + 1;
}

// The room a caption has in its column: the header's margins taken off.
int captionRoom(const MSHFlexGrid& grid, int width)
{
    // Takes the margin from the header's own style, since header sections and cells do not share
    // their padding.
    const QHeaderView* header = grid.view()->horizontalHeader();
    return width - 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

// Each case lays out the same five columns and differs in the room available. Checks that hold for
// every case come first, and then the case's own check says which column gave way and which did
// not.
TEST(Grid, KeptWholeColumnsShowTheirTextsWithinTheVisibleWidth)
{
    const QString time = QStringLiteral("12/16/2026 07:35:00 AM");
    const QString longName = QStringLiteral("HEMOGLOBIN / HEMATOCRIT WITH PLATELET COUNT AND SMEAR");
    // The order must match the captions in the layout string below, as these values serve as
    // column indexes.
    enum Col { Blank, Code, Description, Time, Note };
    const struct
    {
        const char* name;
        int gridWidth;             // pixels
        std::vector<int> widths;   // twips, from column 0
        std::vector<QStringList> rows;
        bool noteIsFreeText;
        std::function<void(const MSHFlexGrid&)> check;
    } cases[] = {
        {"a time wider than its column widens it, the description gives it the room", 380,
         {0, 600, 3000, 600, 900}, {{"", "L011", longName, time, "x"}}, false,
         [&](const MSHFlexGrid& g) {
             EXPECT_EQ(g.view()->columnWidth(Time), needOf(g, time));
             EXPECT_LT(g.view()->columnWidth(Description), twips(3000));
             EXPECT_EQ(g.ColWidth(Time), 600) << "the declared width stays";
         }},
        {"blank room of a whole column goes before free text", 480,
         {0, 3000, 2400, 2100, 900}, {{"", "L011", longName, time, "x"}}, false,
         [&](const MSHFlexGrid& g) {
             // Declared are 200 + 160 + 140 + 60 = 560 pixels for a grid of 480. The code column
             // holds only "L011", so most of its 200 pixels are blank, and they are given up
             // before the description loses any.
             EXPECT_LT(g.view()->columnWidth(Code), twips(3000));
             EXPECT_EQ(g.view()->columnWidth(Description), twips(2400));
         }},
        {"free text takes back the room left over, up to its whole text", 1400,
         {0, 600, 1500, 600, 900}, {{"", "L011", longName, time, "x"}}, false,
         [&](const MSHFlexGrid& g) {
             // Free text may grow past its declared 100 pixels when there is room, but it stops at
             // the width its longest text needs.
             EXPECT_EQ(g.view()->columnWidth(Description), needOf(g, longName));
         }},
        {"a column without text gives way too, and a second free text shares the cut", 300,
         {0, 600, 3000, 2100, 3000}, {{"", "L011", longName, time, ""}}, true,
         [&](const MSHFlexGrid& g) {
             // Here the widths add up to 580 pixels for a grid of 300. The note is both empty and
             // free text, so it has to shrink along with the description.
             EXPECT_LT(g.view()->columnWidth(Note), twips(3000));
             EXPECT_LT(g.view()->columnWidth(Description), twips(3000));
         }},
        {"a list wide enough keeps its declared widths", 900,
         {0, 600, 3000, 2100, 900}, {{"", "L011", "CHEST PA", time, "x"}}, false,
         [&](const MSHFlexGrid& g) {
             for (int c : {Code, Description, Time, Note})
                 EXPECT_EQ(g.view()->columnWidth(c), twips(g.ColWidth(c))) << c;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MSHFlexGrid grid;
        grid.resize(c.gridWidth, 200);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // One row is added for the header, which setLayout counts among the rows. The texts are
        // then written from row 1 on.
        grid.setLayout(QStringLiteral(" |<Code|<Description|<Time|<Note"), c.widths, int(c.rows.size()) + 1);
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (int col = 0; col < int(c.rows[r].size()); ++col)
                grid.setTextMatrix(int(r) + 1, col, c.rows[r][col]);
        grid.setKeepTextsWhole(true);
        grid.setColFreeText(Description);
        grid.setColFreeText(Note, c.noteIsFreeText);
        // Fitting may be left to the event loop, so the widths are read only after pending events
        // have run. The second round deals with events that the first one caused.
        QApplication::processEvents();
        QApplication::processEvents();
        // Every whole text fits its column; the columns end within the visible width.
        int right = 0;
        // Adds up the visible columns and checks texts on the way. Column 0 has width 0 and is
        // skipped as hidden. Free text columns count towards the sum but are excused from showing
        // their texts whole.
        for (int col = 0; col < grid.Cols(); ++col) {
            if (grid.view()->isColumnHidden(col))
                continue;
            right += grid.view()->columnWidth(col);
            if (grid.ColFreeText(col))
                continue;
            for (int r = 1; r < grid.Rows(); ++r)
                if (!grid.TextMatrix(r, col).isEmpty())
                    EXPECT_GE(grid.view()->columnWidth(col), needOf(grid, grid.TextMatrix(r, col))) << "column " << col;
        }
        EXPECT_LE(right, grid.view()->viewport()->width());
        // Every caption whole, or cut short with an ellipsis, within its column.
        for (int col = 1; col < grid.Cols(); ++col) {
            // A caption, unlike a cell's text, may be cut in any column. What is displayed must
            // then end in the ellipsis character U+2026 and still fit between the header's
            // margins.
            const QString caption = grid.TextMatrix(0, col);
            const QString shown = grid.shownCaption(col);
            EXPECT_TRUE(shown == caption || shown.endsWith(QChar(0x2026))) << "column " << col << " shows " << shown.toStdString();
            EXPECT_LE(grid.view()->horizontalHeader()->fontMetrics().horizontalAdvance(shown),
                      captionRoom(grid, grid.view()->columnWidth(col)))
                << "column " << col;
        }
        c.check(grid);
        // Back to the declared widths when texts need not be kept whole.
        grid.setKeepTextsWhole(false);
        // The refit on switching off may also be pending. The time column must fall back to its
        // declared 600 twips, 40 pixels, although its text no longer fits.
        QApplication::processEvents();
        EXPECT_EQ(grid.view()->columnWidth(Time), twips(grid.ColWidth(Time)));
    }
}

// A text's width from its characters' own advances, what a column's texts may be ranked by
// before the few that can be its widest are measured.
qreal advancesOf(const QFont& font, const QString& text)
{
    // Adds the characters one at a time, so kerning between neighbours is left out and a combining
    // mark is counted by itself. The sum can therefore be larger or smaller than the advance of
    // the whole text.
    const QFontMetricsF metrics(font);
    qreal sum = 0;
    for (const QChar ch : text)
        sum += metrics.horizontalAdvance(ch);
    return sum;
}

// A column kept whole is exactly as wide as its widest text measured as drawn, whichever text
// that is: one whose kerning draws it narrower than its letters, one whose kerning sets it wider,
// one beyond Latin-1, a bold cell.
TEST(Grid, AKeptWholeColumnIsAsWideAsItsWidestTextMeasured)
{
    struct Text
    {
        // Boldness belongs to the text because a bold cell can be wider than the same text in
        // plain type.
        QString text;
        bool bold = false;
    };
    const struct
    {
        const char* name;
        const char* family;
        std::vector<Text> texts;
        // The font as the case needs it: this text is the widest, another's letters add up to
        // more, and (shortOfItsMeasure) this one's letters add up to less than that other measures.
        const char* widestButOutranked = nullptr;
        bool shortOfItsMeasure = false;
        // A pair of characters the font sets apart or closer than their own advances.
        const char* kernedPair = nullptr;
    } cases[] = {
        {"a kerned name adds up to the most letters", "Arial",
         {{"VALDEZ, AVA TAYLOR"}, {"BENEDICTO, JOSEPH"}, {"AVATAR"}, {"LT. WAVE"}, {"Santos, Maria"}},
         "BENEDICTO, JOSEPH"},
        {"a pair set apart makes the widest, its letters adding up to less than another's measure",
         "DejaVu Sans", {{"000000000H"}, {"\u00ab\u00c6\u00ab\u00c6\u00ab\u00c6\u00ab\u00c6"}, {"0000000000"}},
         "\u00ab\u00c6\u00ab\u00c6\u00ab\u00c6\u00ab\u00c6", true},
        {"digits and dates", "Arial",
         {{"12/17/2026 02:59:58 PM"}, {"11/11/2026 11:11:11 AM"}, {"01/01/2027 10:00:00 AM"}, {"H-1111111"}}},
        // Ones set closer where they meet, as the font does: no other digit may stand for a one.
        {"dates whose ones meet", "Arial",
         {{"11/11/2011 11:11:11 AM"}, {"11/11/2111 11:11:11 AM"}, {"11/11/1111 11:11:11 PM"}},
         nullptr, false, "11"},
        {"accented names, one written with a combining mark", "Arial",
         {{"PE\u00d1A, JOS\u00c9 MAR\u00cdA"}, {"PEN\u0303A, JOSE\u0301 MARI\u0301A"}, {"PENA, JOSE MARIA"}}},
        {"a name beyond Latin-1 is the widest", "Arial",
         {{"SANTOS, MARIA"},
          {"\u03a0\u0391\u03a0\u0391\u0394\u039f\u03a0\u039f\u03a5\u039b\u039f\u03a3"},
          {"DIALYSIS UNIT"}}},
        {"a bold cell is the widest", "Arial",
         {{"SANTOS, MARIA"}, {"SANTOS, MARIA", true}, {"SANTOS, MARIO"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MSHFlexGrid grid;
        // The font is set before layout and texts, as all the widths expected below are measured
        // with the view's font.
        grid.setFont(QFont(QString::fromLatin1(c.family), 9));
        grid.resize(900, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // Blank captions and narrow declared widths: the texts alone decide the column.
        grid.setLayout(QStringLiteral(" | "), {15, 15}, int(c.texts.size()) + 1);
        // Derived from the view's font so that weight is the only difference.
        QFont bold = grid.view()->font();
        bold.setBold(true);
        const QTableView* view = grid.view();
        // The same padding as in needOf, kept apart here because the text width is measured with
        // either the plain or the bold font.
        const int padding = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
        int widest = 0;
        for (size_t r = 0; r < c.texts.size(); ++r) {
            grid.setTextMatrix(int(r) + 1, 1, c.texts[r].text);
            grid.setCellFontBold(int(r) + 1, 1, c.texts[r].bold);
            const QFontMetrics metrics(c.texts[r].bold ? bold : view->font());
            // Measures each text as a whole in the font of its cell, so kerning is included. This
            // is the reference the fitted column has to meet.
            widest = std::max(widest, metrics.horizontalAdvance(c.texts[r].text));
        }
        if (c.widestButOutranked) {
            // Checks the premise of the case before the grid is judged. Fonts differ between
            // machines, and with another font the chosen text might not be the widest, which would
            // make the case pass without testing anything.
            const QString text = QString::fromUtf8(c.widestButOutranked);
            const QFontMetrics metrics(view->font());
            ASSERT_EQ(metrics.horizontalAdvance(text), widest);
            const qreal letters = advancesOf(view->font(), text);
            bool outranked = false;
            // Looks for a rival with a larger letter sum. Suppose the widest text measures 100
            // with letters adding up to 95, and a rival measures 97 with letters adding up to 98:
            // the rival leads by letters, and its measure of 97 also beats 95, as
            // shortOfItsMeasure demands. The widest text never matches itself.
            for (const Text& t : c.texts)
                outranked |= advancesOf(view->font(), t.text) > letters
                    && (!c.shortOfItsMeasure || metrics.horizontalAdvance(t.text) > letters);
            ASSERT_TRUE(outranked) << "the font no longer sets these texts as the case needs";
        }
        if (c.kernedPair) {
            const QString pair = QString::fromLatin1(c.kernedPair);
            // Makes sure the pair really is set closer or wider than its single characters,
            // otherwise this case would prove nothing about kerning.
            ASSERT_NE(QFontMetricsF(view->font()).horizontalAdvance(pair), advancesOf(view->font(), pair))
                << "the font no longer sets these texts as the case needs";
        }
        grid.setKeepTextsWhole(true);
        QApplication::processEvents();
        // Exact equality, so a column fitted too generously fails just like one that cuts its
        // text.
        EXPECT_EQ(grid.view()->columnWidth(1), widest + padding);
    }
}

// Texts rewritten in place while the drawing is held (no row added or taken away) are fitted as
// the drawing resumes: a longer text widens its column, a shorter one gives the room back.
TEST(Grid, TextsRewrittenWithTheDrawingHeldAreFittedAsItResumes)
{
    const QString time = QStringLiteral("12/16/2026 07:35:00 AM");
    MSHFlexGrid grid;
    grid.resize(600, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The declared widths of 15 twips are one pixel each, so the column's final width comes from
    // its texts alone.
    grid.setLayout(QStringLiteral(" | "), {15, 15}, 3);
    grid.setKeepTextsWhole(true);
    QApplication::processEvents();
    const struct
    {
        const char* name;
        QString row1, row2;
        QString widest;
    } cases[] = {
        {"a time written", time, QStringLiteral("L011"), time},
        {"the time taken away", QStringLiteral("L011"), QStringLiteral("L0112"), QStringLiteral("L0112")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same grid in turn. The second starts with the column widened by the
        // first, which is how giving room back gets tested.
        grid.setRedraw(false);
        grid.setTextMatrix(1, 1, c.row1);
        grid.setTextMatrix(2, 1, c.row2);
        // No events are run between this call and the check: the column has to be fitted by the
        // time setRedraw(true) returns.
        grid.setRedraw(true);
        EXPECT_EQ(grid.view()->columnWidth(1), needOf(grid, c.widest));
    }
}

// The grid's size decides the room: a list made narrower or wider is fitted again to its new
// width, the free text giving way or taking its room back.
TEST(Grid, KeptWholeColumnsFollowTheGridsWidth)
{
    const QString time = QStringLiteral("12/16/2026 07:35:00 AM");
    const QString longName = QStringLiteral("HEMOGLOBIN / HEMATOCRIT WITH PLATELET COUNT AND SMEAR");
    MSHFlexGrid grid;
    grid.resize(900, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Column 0 is hidden by its zero width, so the sum checked below covers columns 1 to 3 only.
    grid.setLayout(QStringLiteral(" |<Code|<Description|<Time"), {0, 600, 3000, 600});
    grid.setTextMatrix(1, 1, QStringLiteral("L011"));
    grid.setTextMatrix(1, 2, longName);
    grid.setTextMatrix(1, 3, time);
    grid.setKeepTextsWhole(true);
    grid.setColFreeText(2);
    QApplication::processEvents();
    const struct
    {
        int gridWidth;
        bool descriptionWhole;
    } cases[] = {{900, true}, {300, false}, {250, false}, {900, true}};
    // No column can have this width, so the comparison with the previous one holds on the first
    // pass.
    int lastDescription = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gridWidth);
        grid.resize(c.gridWidth, 200);
        QApplication::processEvents();
        QApplication::processEvents();
        const int description = grid.view()->columnWidth(2);
        EXPECT_GE(grid.view()->columnWidth(3), needOf(grid, time));
        EXPECT_LE(grid.view()->columnWidth(1) + description + grid.view()->columnWidth(3),
                  grid.view()->viewport()->width());
        // Compares two truth values: the description must be whole at 900 and must be cut at 300
        // and 250. Being whole in a narrow grid would fail too.
        EXPECT_EQ(description >= needOf(grid, longName), c.descriptionWhole) << description;
        EXPECT_NE(description, lastDescription) << "fitted again";
        lastDescription = description;
    }
}

TEST(Grid, FreeTextCutShortEndsInAnEllipsis)
{
    MSHFlexGrid grid;
    grid.resize(260, 120);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setLayout(QStringLiteral(" |<Description|<Time"), {0, 4000, 2100});
    grid.setTextMatrix(1, 1, QStringLiteral("HEMOGLOBIN / HEMATOCRIT WITH PLATELET COUNT"));
    grid.setTextMatrix(1, 2, QStringLiteral("12/16/2026 07:35:00 AM"));
    grid.setKeepTextsWhole(true);
    grid.setColFreeText(1);
    QApplication::processEvents();
    // The description's cell as fitted, then its text ending in an ellipsis written in its place
    // and drawn plainly at the same widths.
    const QRect cell = grid.cellRect(1, 1);
    // An empty rectangle would leave nothing to compare, so the test stops here if the cell is not
    // visible.
    ASSERT_FALSE(cell.isEmpty());
    const QImage drawn = grid.grab(cell).toImage();
    // The fitted widths are noted before fitting is switched off, since that puts the declared
    // widths back. They are then set directly on the view, which gives the second picture the same
    // geometry.
    const int description = grid.view()->columnWidth(1);
    const int time = grid.view()->columnWidth(2);
    // 4000 twips are 267 pixels. Unless the column ended up narrower, the fit has taken nothing
    // away and there is no cut to look at.
    ASSERT_LT(description, twips(4000));
    grid.setKeepTextsWhole(false);
    grid.setColFreeText(1, false);
    grid.view()->setColumnWidth(1, description);
    grid.view()->setColumnWidth(2, time);
    const int margin = grid.view()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid.view()) + 1;
    // The reverse of needOf: the grid line and both margins come off the column's width, and what
    // remains is the room for the text. With 150 pixels and a margin of 3 that is 150 - 1 - 6 =
    // 143.
    const QString shown = QFontMetrics(grid.view()->font())
                              .elidedText(grid.TextMatrix(1, 1), Qt::ElideRight, description - 1 - 2 * margin);
    ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
    grid.setTextMatrix(1, 1, shown);
    QApplication::processEvents();
    // Compares pictures, so the cut text has to be drawn exactly like the same words written in
    // full, in place, font and colour.
    EXPECT_EQ(grid.grab(grid.cellRect(1, 1)).toImage(), drawn);
}

// A list narrower than its columns: the captions of the columns without text, which give their
// room first, end in an ellipsis where they are cut; a caption with room is drawn as written.
TEST(Grid, ACaptionCutShortEndsInAnEllipsis)
{
    MSHFlexGrid grid;
    grid.resize(300, 120);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The widths are 60 + 200 + 100 + 140 = 500 pixels for a grid of 300. Columns 2 and 3 get no
    // text, so they have to give up room and their captions are the ones cut.
    grid.setLayout(QStringLiteral(" |<Code  |< ITEM DESCRIPTION    |<DiscountType|<Time"), {0, 900, 3000, 1500, 2100});
    grid.setTextMatrix(1, 1, QStringLiteral("L011"));
    grid.setTextMatrix(1, 4, QStringLiteral("12/16/2026 07:35:00 AM"));
    grid.setKeepTextsWhole(true);
    QApplication::processEvents();
    QHeaderView* header = grid.view()->horizontalHeader();
    // Taken before anything is changed, as the picture the rewritten header must match at the end.
    const QImage drawn = header->grab().toImage();
    // Each caption as it should show at the width fitted: whole where it fits its room, else its
    // words cut short before an ellipsis.
    std::vector<int> widths;
    QStringList expected;
    int cut = 0;
    for (int col = 0; col < grid.Cols(); ++col) {
        const int width = grid.view()->columnWidth(col);
        widths.push_back(width);
        const QString caption = grid.TextMatrix(0, col);
        QString words = caption;
        // Trailing blanks only pad the column and need not be visible: "Code  " has room as soon
        // as "Code" fits. Leading blanks stay, as they shift the words.
        while (!words.isEmpty() && words.back().isSpace())
            words.chop(1);
        const QFontMetrics metrics = header->fontMetrics();
        // Asks the style where a header section of this width puts its label, instead of assuming
        // a fixed margin.
        QStyleOptionHeader option;
        option.initFrom(header);
        option.rect = QRect(0, 0, width, header->height());
        const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
        // A caption that fits is expected as written, trailing blanks included, not in its trimmed
        // form.
        if (words.isEmpty() || metrics.horizontalAdvance(words) <= room) {
            expected << caption;
            continue;
        }
        expected << metrics.elidedText(words, Qt::ElideRight, room);
        ++cut;
        EXPECT_TRUE(expected.back().endsWith(QChar(0x2026))) << col;
    }
    // Guards the picture comparison: without at least two cut captions it would pass without
    // showing an ellipsis.
    ASSERT_GE(cut, 2) << "the empty columns' captions are cut";
    EXPECT_EQ(grid.shownCaption(1), grid.TextMatrix(0, 1)) << "the code's caption has its room";
    // The same widths, each caption written as it should show: drawn as the header drew it.
    grid.setKeepTextsWhole(false);
    for (int col = 0; col < grid.Cols(); ++col) {
        grid.view()->setColumnWidth(col, widths[size_t(col)]);
        grid.setTextMatrix(0, col, expected[col]);
    }
    QApplication::processEvents();
    EXPECT_EQ(header->grab().toImage(), drawn);
}

TEST(Grid, RowHeightOfTheHeaderAndOfDataRows)
{
    MSHFlexGrid grid;
    grid.setRows(3);
    // 600 twips are 40 pixels for the header. A height of 0 hides a row, and grid row 2 is the
    // view's row 1. The untouched row keeps a default of at least 240 twips, or 16 pixels.
    grid.setRowHeight(0, 600);
    grid.setRowHeight(2, 0);
    EXPECT_EQ(grid.RowHeight(0), 600);
    EXPECT_EQ(grid.view()->horizontalHeader()->height(), 40);
    EXPECT_TRUE(grid.view()->isRowHidden(1));
    EXPECT_FALSE(grid.view()->isRowHidden(0));
    EXPECT_GE(grid.RowHeight(1), 240);
}

// --- rows as items --------------------------------------------------------------------------------

TEST(Grid, AddItemSplitsTabsAndInsertsWhereTold)
{
    MSHFlexGrid grid;
    grid.setCols(3);
    grid.setTextMatrix(1, 1, "first");
    // Fields are split at tabs and start at column 0, so a leading tab leaves the fixed column
    // blank. The fourth field has no column in a grid of three and is dropped. Without an index
    // the row goes to the end.
    grid.AddItem("0\tlast\tx\textra beyond the columns");
    // Inserting at 2 pushes the row added before down to 3, which is why "last" is expected there.
    grid.AddItem("\tmiddle", 2);

    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 1), "first");
    EXPECT_EQ(grid.TextMatrix(2, 1), "middle");
    EXPECT_EQ(grid.TextMatrix(3, 0), "0");
    EXPECT_EQ(grid.TextMatrix(3, 1), "last");
    EXPECT_EQ(grid.TextMatrix(3, 2), "x");
    EXPECT_EQ(grid.view()->model()->rowCount(), 3);
    // Index 0 would put a row above the header, so it is refused with GridError, not silently
    // moved.
    EXPECT_THROW(grid.AddItem("header?", 0), GridError);
}

TEST(Grid, RemoveItemShiftsRowsAndRefusesTheLastDataRow)
{
    MSHFlexGrid grid;
    grid.setTextMatrix(1, 1, "one");
    grid.AddItem("\ttwo");
    grid.AddItem("\tthree");

    // Rows below the removed one move up, so a caller deleting several rows by index has to allow
    // for the shift.
    EXPECT_TRUE(grid.RemoveItem(1));
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 1), "two");
    EXPECT_TRUE(grid.RemoveItem(2));
    EXPECT_EQ(grid.TextMatrix(1, 1), "two");

    // The last data row cannot be removed. The call returns false and leaves both the row and its
    // text alone, and the header at row 0 is refused in the same way.
    EXPECT_FALSE(grid.RemoveItem(1));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 1), "two");
    EXPECT_FALSE(grid.RemoveItem(0));

    // For callers that want the last row gone anyway: it is blanked in place, and false tells them
    // that no row was removed. The grid then counts as empty.
    EXPECT_FALSE(grid.removeOrBlankRow(1));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_TRUE(grid.isEmptyGrid());
}

TEST(Grid, RemovingTheCurrentLastRowKeepsACurrentRow)
{
    MSHFlexGrid grid;
    grid.setRows(4);
    grid.setRow(3);
    // The current row is the one removed. It must fall back to the new last row, 2, which the view
    // knows as 1, and not point past the end.
    ASSERT_TRUE(grid.RemoveItem(3));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.view()->currentIndex().row(), 1);
}

TEST(Grid, ClearEmptiesEveryCellButKeepsTheShape)
{
    MSHFlexGrid grid;
    grid.setFormatString("<A|<B|<C");
    grid.setRows(3);
    grid.setTextMatrix(2, 2, "x");
    grid.setCellBackColor(2, 2, Qt::red);
    // Clear also wipes the captions in row 0, so a caller who wants them must set the format
    // string again. Colours return to unset, which shows as an invalid QColor.
    grid.Clear();
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 1), "");
    EXPECT_EQ(grid.TextMatrix(2, 2), "");
    EXPECT_FALSE(grid.CellBackColor(2, 2).isValid());
}

// --- the empty-grid convention --------------------------------------------------------------------

TEST(Grid, EmptyGridConvention)
{
    // A grid is empty when it has no data row, or just one whose column 1 is blank. Other columns
    // do not count, so "left over" in column 2 changes nothing. With two data rows it is no longer
    // empty, even if both are blank.
    const struct {
        const char* name;
        int rows;
        QString key;        // text of cell (1, 1)
        QString other;      // text of cell (1, 2)
        bool empty;
    } cases[] = {
        {"header only", 1, "", "", true},
        {"one blank row", 2, "", "", true},
        {"one blank key, other column filled", 2, "", "left over", true},
        {"one row with a key", 2, "H1", "", false},
        {"two rows, first blank", 3, "", "", false},
    };
    for (const auto& c : cases) {
        MSHFlexGrid grid;
        grid.setCols(3);
        grid.setRows(c.rows);
        // With only a header there is no row 1, and writing to it would throw.
        if (c.rows > 1) {
            grid.setTextMatrix(1, 1, c.key);
            grid.setTextMatrix(1, 2, c.other);
        }
        EXPECT_EQ(grid.isEmptyGrid(), c.empty) << c.name;
    }
}

TEST(Grid, FillOrAppendFillsTheBlankRowFirst)
{
    MSHFlexGrid grid;
    grid.setCols(3);
    // Returns the row to write. A new grid already has one blank data row, so the first call gives
    // 1 without adding any, and the second gives 2. The key is written in between, because a row
    // whose column 1 is blank still makes an empty grid.
    const int first = grid.fillOrAppendRow();
    grid.setTextMatrix(first, 1, "A");
    const int second = grid.fillOrAppendRow();
    grid.setTextMatrix(second, 1, "B");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(grid.Rows(), 3);

    grid.setTextMatrix(1, 0, "1");
    grid.blankRow(1);
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");  // column 0 is kept unless asked
    EXPECT_EQ(grid.TextMatrix(1, 1), "");
}

// --- binding --------------------------------------------------------------------------------------

struct BindCase
{
    const char* name;
    int fixedCols;
};

class Binding : public ::testing::TestWithParam<BindCase> {};

TEST_P(Binding, FieldNamesHeadRecordsFromRowOneFieldsFromFirstFreeColumn)
{
    const int fc = GetParam().fixedCols;
    MSHFlexGrid grid;
    // Starts with 5 columns so that binding has to change the count: 3 fields need 4 columns
    // beside a fixed one and 3 without.
    grid.setCols(5);
    grid.setFixedCols(fc);
    grid.setColWidth(fc, 1234);
    grid.setDataSource(patients(3));

    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Cols(), fc + 3);
    EXPECT_EQ(grid.TextMatrix(0, fc), "HospNum");
    EXPECT_EQ(grid.TextMatrix(0, fc + 2), "Rate");
    EXPECT_EQ(grid.TextMatrix(1, fc), "H1");
    // The third record has i = 2, so its IdNum is 2 + 100 = 102. Numbers come back as plain text.
    EXPECT_EQ(grid.TextMatrix(3, fc + 1), "102");
    EXPECT_EQ(grid.TextMatrix(1, fc + 2), "2.5");
    EXPECT_EQ(grid.TextMatrix(2, fc + 2), "");  // a null field
    // A fixed column takes no field and stays blank in the data rows. Without one, column 0
    // already holds HospNum.
    if (fc > 0)
        EXPECT_EQ(grid.TextMatrix(1, 0), "");
    EXPECT_EQ(grid.ColWidth(fc), 1234);       // widths set before binding stay
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), fc);
    // The key column is passed in because it moves with the fixed columns: without any, the first
    // field sits in column 0.
    EXPECT_FALSE(grid.isEmptyGrid(fc));
}

INSTANTIATE_TEST_SUITE_P(Grid, Binding, ::testing::Values(BindCase{"fixed column", 1},
                                                          BindCase{"no fixed column", 0}),
                         [](const auto& info) { return info.param.fixedCols ? "FixedCol" : "NoFixedCol"; });

TEST(Grid, BindingAnEmptyResultLeavesOnlyTheHeader)
{
    MSHFlexGrid grid;
    grid.setCols(12);
    grid.setRows(5);
    grid.setTextMatrix(4, 3, "stale");
    // Two field names and no records. The 12 columns shrink to one fixed plus two fields, and all
    // data rows go, so a caller who needs a blank row has to add it, as done below.
    grid.setDataSource(Recordset::fromRows({"A", "B"}, {}));
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 2), "B");
    EXPECT_TRUE(grid.isEmptyGrid());
    grid.setRows(2);  // the caller's empty grid
    EXPECT_EQ(grid.TextMatrix(1, 1), "");
}

TEST(Grid, WritingABoundCellCopiesOnlyThatRow)
{
    MSHFlexGrid grid;
    Recordset rs = patients(3);
    grid.setDataSource(rs);
    // Closing the caller's recordset must not empty the grid, since reading and writing go on
    // afterwards.
    rs.Close();  // the grid keeps its own reference
    grid.setTextMatrix(2, 1, "changed");
    EXPECT_EQ(grid.TextMatrix(2, 1), "changed");
    // The untouched cells of the changed row, and the row after it, still show their record's
    // values.
    EXPECT_EQ(grid.TextMatrix(2, 2), "101");
    EXPECT_EQ(grid.TextMatrix(3, 1), "H3");
    grid.AddItem("\tadded");
    EXPECT_EQ(grid.TextMatrix(4, 1), "added");
    // After this "changed" moves from row 2 to row 1 and H3 from 3 to 2, so edited and bound rows
    // have to shift together.
    EXPECT_TRUE(grid.RemoveItem(1));
    EXPECT_EQ(grid.TextMatrix(1, 1), "changed");
    EXPECT_EQ(grid.TextMatrix(2, 1), "H3");
    // Bound values and field names must go as well, not only the texts typed over them.
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(2, 1), "");
    EXPECT_EQ(grid.TextMatrix(0, 1), "");
}

TEST(Grid, BindsTenThousandRowsAndDrawsThem)
{
    std::vector<QVariantList> rows(10000);
    for (int r = 0; r < 10000; ++r)
        for (int c = 0; c < 10; ++c)
            rows[size_t(r)].push_back(QStringLiteral("r%1c%2").arg(r).arg(c));
    QStringList names;
    for (int c = 0; c < 10; ++c)
        names << QStringLiteral("F%1").arg(c);
    const Recordset rs = Recordset::fromRows(names, rows);

    ShownGrid g;
    g.grid.setDataSource(rs);
    // Forces a real paint of the bound grid, so drawing is exercised along with reading.
    g.grid.grab();
    EXPECT_EQ(g.grid.Rows(), 10001);
    // The header takes row 0 and the fixed column takes column 0, so the last record, 9999, is row
    // 10000 and its field 9 is column 10.
    EXPECT_EQ(g.grid.TextMatrix(10000, 10), "r9999c9");
}

// A load with the drawing held (a list's fill) ends with the view laid out for its rows and the
// grid painted once: the view's own layout, left for later, used to paint it a second time.
TEST(Grid, ALoadWithTheDrawingHeldIsLaidOutAtOnceAndPaintedOnce)
{
    ShownGrid g;
    g.grid.setCols(4);
    // Lets the paints caused by showing the grid and adding columns happen now, before the counter
    // is installed, so that they are not counted.
    QCoreApplication::processEvents();
    struct PaintCounter : QObject
    {
        int paints = 0;
        // Returns false to let the event through. Returning true would stop the viewport from
        // painting at all.
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    g.viewport()->installEventFilter(&counter);

    g.grid.setRedraw(false);
    for (int r = 0; r < 200; ++r) {
        // The first call reuses the blank row, so 200 rounds end at row 200 and not at 201.
        const int row = g.grid.fillOrAppendRow();
        for (int c = 1; c < 4; ++c)
            g.grid.setTextMatrix(row, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    g.grid.setRedraw(true);
    // Read before any events run: the scroll range has to be right as soon as setRedraw(true)
    // returns.
    EXPECT_GT(g.grid.view()->verticalScrollBar()->maximum(), 0) << "laid out for its rows as the load ends";
    // Gives a late second paint time to arrive. Counting at once would miss it.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(g.grid.TextMatrix(200, 3), QStringLiteral("r199c3"));
}

// --- the current cell and the user ----------------------------------------------------------------

TEST(Grid, SettingRowFromCodeRaisesTheCellEventsAroundTheChange)
{
    MSHFlexGrid grid;
    grid.setRows(5);
    std::vector<std::string> events;
    // Each handler notes the row it sees while it runs, which shows the order: LeaveCell still
    // finds the old row 1, and RowColChange and EnterCell find the new row 3.
    QObject::connect(&grid, &MSHFlexGrid::LeaveCell, [&] { events.push_back("leave " + std::to_string(grid.Row())); });
    QObject::connect(&grid, &MSHFlexGrid::RowColChange, [&] { events.push_back("change " + std::to_string(grid.Row())); });
    QObject::connect(&grid, &MSHFlexGrid::EnterCell, [&] { events.push_back("enter " + std::to_string(grid.Row())); });

    grid.setRow(3);
    grid.setRow(3);  // no move, no events
    EXPECT_EQ(events, (std::vector<std::string>{"leave 1", "change 3", "enter 3"}));
    EXPECT_EQ(grid.view()->currentIndex().row(), 2);
}

TEST(Grid, ClickSetsRowAndColThenClicks)
{
    ShownGrid g;
    g.grid.setFormatString(" |<Code|<Name");
    g.grid.setRows(4);
    // One twip rounds to no pixel, so the fixed column is hidden and the captioned columns fill
    // the view.
    g.grid.setColWidth(0, 1);
    int rowAtClick = -1, colAtClick = -1;
    QSignalSpy enter(&g.grid, &MSHFlexGrid::EnterCell);
    // Row and column are read inside the handler, because the current cell must have moved before
    // Click is raised. Checking after the click would not show that.
    QObject::connect(&g.grid, &MSHFlexGrid::Click, [&] { rowAtClick = g.grid.Row(); colAtClick = g.grid.Col(); });

    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.centreOf(3, 2));
    EXPECT_EQ(rowAtClick, 3);
    EXPECT_EQ(colAtClick, 2);
    // Row and column both change, from (1, 1) to (3, 2), yet this is one move and raises EnterCell
    // once.
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(g.grid.MouseRow(), 3);
    EXPECT_EQ(g.grid.MouseCol(), 2);
}

TEST(Grid, ClickOnAFixedColumnPicksTheFirstFreeColumn)
{
    ShownGrid g;
    g.grid.setCols(3);
    g.grid.setRows(3);
    // The row follows the mouse, but the current cell cannot rest in a fixed column and lands in
    // column 1.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.centreOf(2, 0));
    EXPECT_EQ(g.grid.Row(), 2);
    EXPECT_EQ(g.grid.Col(), 1);
}

TEST(Grid, RightClickLeavesTheCurrentCellAndReportsMouseDown)
{
    ShownGrid g;
    g.grid.setRows(4);
    g.grid.setRow(1);
    QSignalSpy down(&g.grid, &MSHFlexGrid::MouseDown);
    QSignalSpy click(&g.grid, &MSHFlexGrid::Click);
    // MouseRow tells a handler which row lies under the mouse, while Row stays at 1. A context
    // menu that should act on the clicked row has to use MouseRow or set the row itself.
    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, g.centreOf(3, 1));
    EXPECT_EQ(g.grid.Row(), 1);
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(g.grid.MouseRow(), 3);
}

// A real double-click arrives as press, release, double-click, release; a test driver may send the
// double-click alone. Either way the row under the mouse is opened once, after at most one click.
TEST(Grid, DoubleClickGivesOneClickThenOneDblClick)
{
    for (const bool fullSequence : {true, false}) {
        ShownGrid g;
        g.grid.setRows(4);
        std::vector<std::string> events;
        QObject::connect(&g.grid, &MSHFlexGrid::Click, [&] { events.push_back("click " + std::to_string(g.grid.Row())); });
        QObject::connect(&g.grid, &MSHFlexGrid::DblClick, [&] { events.push_back("dblclick " + std::to_string(g.grid.Row())); });
        const QPoint at = g.centreOf(2, 1);
        if (fullSequence) {
            QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
            // Sent by hand so that the sequence ends with its own release. That second release
            // must not raise another Click, hence exactly one click before the dblclick.
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), g.viewport()->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(g.viewport(), &dbl);
            QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(events, (std::vector<std::string>{"click 2", "dblclick 2"}));
        } else {
            QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(events, (std::vector<std::string>{"dblclick 2"}));
        }
    }
}

TEST(Grid, FocusIsReported)
{
    QWidget window;
    // A second widget that takes focus, so the grid has something to gain focus from and lose it
    // to.
    auto* box = new QWidget(&window);
    box->setFocusPolicy(Qt::StrongFocus);
    auto* grid = new MSHFlexGrid(&window);
    grid->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->setFocus();
    // The spies are made after the box has focus, so focus changes during set-up are not counted.
    QSignalSpy got(grid, &MSHFlexGrid::GotFocus);
    QSignalSpy lost(grid, &MSHFlexGrid::LostFocus);
    grid->setFocus();
    EXPECT_EQ(got.count(), 1);
    EXPECT_TRUE(grid->hasFocus());
    box->setFocus();
    EXPECT_EQ(lost.count(), 1);
}

TEST(Grid, ClickOnTheHeaderReportsRowZero)
{
    ShownGrid g;
    g.grid.setRows(3);
    g.grid.setRow(2);
    QSignalSpy click(&g.grid, &MSHFlexGrid::Click);
    QHeaderView* header = g.grid.view()->horizontalHeader();
    // Aims five pixels into column 1, half way down the header. The header has a viewport of its
    // own, so the click goes there and not to the cells. MouseRow becomes 0, but the current row
    // stays at 2.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(g.grid.MouseRow(), 0);
    EXPECT_EQ(g.grid.MouseCol(), 1);
    EXPECT_EQ(g.grid.Row(), 2);
}

TEST(Grid, ArrowKeysMoveAndAHandlerCanSwallowThem)
{
    ShownGrid g;
    g.grid.setCols(4);
    g.grid.setRows(5);
    g.grid.setFocus();
    QSignalSpy enter(&g.grid, &MSHFlexGrid::EnterCell);

    QTest::keyClick(g.grid.view(), Qt::Key_Down);
    EXPECT_EQ(g.grid.Row(), 2);
    EXPECT_EQ(enter.count(), 1);
    QTest::keyClick(g.grid.view(), Qt::Key_Left);  // column 0 is fixed
    EXPECT_EQ(g.grid.Col(), 1);

    // The key code is passed by reference. A handler that sets it to 0 uses up the key, so Down no
    // longer moves the row, while Up, left alone by the handler, still does.
    QObject::connect(&g.grid, &MSHFlexGrid::KeyDown, [](int& keyCode, Qt::KeyboardModifiers) {
        if (keyCode == KeyCode::Down)
            keyCode = 0;
    });
    QTest::keyClick(g.grid.view(), Qt::Key_Down);
    EXPECT_EQ(g.grid.Row(), 2);
    QTest::keyClick(g.grid.view(), Qt::Key_Up);
    EXPECT_EQ(g.grid.Row(), 1);
}

TEST(Grid, EnterReachesKeyDownAsThirteenSoAListCanClickAndOpen)
{
    ShownGrid g;
    g.grid.setRows(4);
    g.grid.setRow(3);
    g.grid.setFocus();
    std::vector<std::string> events;
    QObject::connect(&g.grid, &MSHFlexGrid::Click, [&] { events.push_back("click"); });
    QObject::connect(&g.grid, &MSHFlexGrid::DblClick, [&] { events.push_back("open " + std::to_string(g.grid.Row())); });
    // The patient lists open a row on Enter themselves; the grid adds no click of its own.
    g.grid.setKeyClicks(MSHFlexGrid::ClickByMouseOnly);
    // Imitates a list that turns Enter into its own click and open. KeyDown has to come first,
    // with code 13, and the log would show a second click if the grid added one.
    QObject::connect(&g.grid, &MSHFlexGrid::KeyDown, [&](int& keyCode, Qt::KeyboardModifiers) {
        events.push_back("keydown " + std::to_string(keyCode));
        if (keyCode == KeyCode::Return) {
            emit g.grid.Click();
            emit g.grid.DblClick();
        }
    });
    QTest::keyClick(g.grid.view(), Qt::Key_Return);
    EXPECT_EQ(events, (std::vector<std::string>{"keydown 13", "click", "open 3"}));
    EXPECT_EQ(g.grid.Row(), 3);
}

// --- the keyboard's clicks -------------------------------------------------------------------------

struct KeyClickCase
{
    const char* name;
    MSHFlexGrid::KeyClicks mode;
    // Set before the handlers are connected, so this first move does not appear among the events.
    int startRow;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    // Must match exactly, so an empty list states that the keys raise nothing.
    std::vector<std::string> events;   // "enter row", "click row" or "dblclick row", in order
};

void PrintTo(const KeyClickCase& c, std::ostream* os) { *os << c.name; }

// Needs no set-up of its own: each case builds a fresh grid in the test body.
class KeyClicks : public ::testing::TestWithParam<KeyClickCase> {};

// Five data rows under a header, column 0 fixed, all in view.
TEST_P(KeyClicks, MovingKeysClickTheCellReachedAndEnterOrSpaceTheCurrentOne)
{
    const KeyClickCase& c = GetParam();
    ShownGrid g;
    g.grid.setFormatString(" |<Code|<Name");
    g.grid.setRows(6);
    g.grid.setSelectionMode(MSHFlexGrid::SelectionByRow);
    g.grid.setKeyClicks(c.mode);
    g.grid.setRow(c.startRow);
    g.grid.setFocus();
    std::vector<std::string> events;
    // Makes one handler for each signal. The row is read when the signal arrives, not when the
    // handler is made, so "click 3" proves the move came before the click.
    const auto record = [&](const char* what) {
        return [&events, &g, what] { events.push_back(what + std::to_string(g.grid.Row())); };
    };
    QObject::connect(&g.grid, &MSHFlexGrid::EnterCell, record("enter "));
    QObject::connect(&g.grid, &MSHFlexGrid::Click, record("click "));
    QObject::connect(&g.grid, &MSHFlexGrid::DblClick, record("dblclick "));

    for (const auto& [key, modifiers] : c.keys)
        QTest::keyClick(g.grid.view(), key, modifiers);
    EXPECT_EQ(events, c.events);
}

// The three modes differ in what counts as a click. For Down, Space, Return from row 2,
// ClickOnEnterOnly gives "enter 3" for the move and one "click 3" for each of the other two keys.
// ClickByMouseOnly gives just "enter 3". A key that moves nothing, or Enter with Ctrl, raises no
// click in the default cases.
INSTANTIATE_TEST_SUITE_P(
    Grid, KeyClicks,
    ::testing::Values(
        KeyClickCase{"down clicks the row it reaches", MSHFlexGrid::ClickOnMoveAndEnter, 2,
                     {{Qt::Key_Down, Qt::NoModifier}}, {"enter 3", "click 3"}},
        KeyClickCase{"up clicks the row it reaches", MSHFlexGrid::ClickOnMoveAndEnter, 2,
                     {{Qt::Key_Up, Qt::NoModifier}}, {"enter 1", "click 1"}},
        KeyClickCase{"up on the first row moves nothing and clicks nothing", MSHFlexGrid::ClickOnMoveAndEnter, 1,
                     {{Qt::Key_Up, Qt::NoModifier}}, {}},
        KeyClickCase{"page down reaches the last row in view", MSHFlexGrid::ClickOnMoveAndEnter, 1,
                     {{Qt::Key_PageDown, Qt::NoModifier}}, {"enter 5", "click 5"}},
        KeyClickCase{"ctrl home reaches the first row", MSHFlexGrid::ClickOnMoveAndEnter, 4,
                     {{Qt::Key_Home, Qt::ControlModifier}}, {"enter 1", "click 1"}},
        KeyClickCase{"ctrl end reaches the last row", MSHFlexGrid::ClickOnMoveAndEnter, 2,
                     {{Qt::Key_End, Qt::ControlModifier}}, {"enter 5", "click 5"}},
        KeyClickCase{"two downs click each row passed", MSHFlexGrid::ClickOnMoveAndEnter, 1,
                     {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}},
                     {"enter 2", "click 2", "enter 3", "click 3"}},
        KeyClickCase{"enter clicks the current row", MSHFlexGrid::ClickOnMoveAndEnter, 3,
                     {{Qt::Key_Return, Qt::NoModifier}}, {"click 3"}},
        KeyClickCase{"the keypad's enter clicks the current row", MSHFlexGrid::ClickOnMoveAndEnter, 3,
                     {{Qt::Key_Enter, Qt::KeypadModifier}}, {"click 3"}},
        KeyClickCase{"space clicks the current row", MSHFlexGrid::ClickOnMoveAndEnter, 3,
                     {{Qt::Key_Space, Qt::NoModifier}}, {"click 3"}},
        KeyClickCase{"ctrl enter is no click", MSHFlexGrid::ClickOnMoveAndEnter, 3,
                     {{Qt::Key_Return, Qt::ControlModifier}}, {}},
        KeyClickCase{"a grid whose click acts moves without clicking", MSHFlexGrid::ClickOnEnterOnly, 2,
                     {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}},
                     {"enter 3", "click 3", "click 3"}},
        KeyClickCase{"a grid clicked by the mouse only takes no click from keys", MSHFlexGrid::ClickByMouseOnly, 2,
                     {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}},
                     {"enter 3"}}),
    [](const ::testing::TestParamInfo<KeyClickCase>& info) {
        // Turns the case name into a valid test name, with an underscore for each other character.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A window that takes Enter or Space for itself (a pick list's OK) keeps the grid from clicking.
TEST(Grid, EnterOrSpaceKeptByAHandlerIsNoClick)
{
    ShownGrid g;
    g.grid.setRows(4);
    g.grid.setFocus();
    QSignalSpy click(&g.grid, &MSHFlexGrid::Click);
    QObject::connect(&g.grid, &MSHFlexGrid::KeyDown, [](int& keyCode, Qt::KeyboardModifiers) {
        if (keyCode == KeyCode::Return)
            keyCode = 0;
    });
    // Enter is stopped in KeyDown and Space in KeyPress, so clearing the argument of either signal
    // has to prevent the click.
    QObject::connect(&g.grid, &MSHFlexGrid::KeyPress, [](int& keyAscii) {
        if (keyAscii == ' ')
            keyAscii = 0;
    });
    QTest::keyClick(g.grid.view(), Qt::Key_Return);
    QTest::keyClick(g.grid.view(), Qt::Key_Space);
    EXPECT_EQ(click.count(), 0);
    // A key that the handlers leave alone still moves and clicks, so only the cleared keys are
    // lost. No click mode was set here, which makes this a check of the default as well.
    QTest::keyClick(g.grid.view(), Qt::Key_Down);
    EXPECT_EQ(click.count(), 1);
}

// Enter on a grid is the grid's click, not the dialog's default button.
TEST(Grid, EnterInADialogClicksTheGridNotTheDefaultButton)
{
    QDialog dialog;
    auto* grid = new MSHFlexGrid(&dialog);
    grid->setRows(3);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->move(0, 200);
    // A dialog presses its default button on an Enter that its focused child leaves unhandled, so
    // the grid has to keep the key to itself. The dialog staying open and the button's count of 0
    // both show that it did.
    ok->setDefault(true);
    QSignalSpy okPressed(ok, &QPushButton::clicked);
    QSignalSpy click(grid, &MSHFlexGrid::Click);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    grid->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(okPressed.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(Grid, KeyPressCarriesTheTypedCharacter)
{
    ShownGrid g;
    g.grid.setFocus();
    std::vector<int> typed;
    // The argument is the character code with Shift applied, so 'a' and 'Z' differ in case.
    // Backspace arrives as 8.
    QObject::connect(&g.grid, &MSHFlexGrid::KeyPress, [&](int& keyAscii) { typed.push_back(keyAscii); });
    QTest::keyClicks(g.grid.view(), "aZ5");
    QTest::keyClick(g.grid.view(), Qt::Key_Backspace);
    EXPECT_EQ(typed, (std::vector<int>{'a', 'Z', '5', 8}));
}

TEST(Grid, EscapeIsLeftToTheWindow)
{
    QDialog dialog;
    auto* grid = new MSHFlexGrid(&dialog);
    QSignalSpy keyDown(grid, &MSHFlexGrid::KeyDown);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    grid->setFocus();
    // The grid reports Escape through KeyDown but must not use it up. The key has to travel on to
    // the dialog, which closes as rejected.
    QTest::keyClick(grid->view(), Qt::Key_Escape);
    EXPECT_EQ(keyDown.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(Grid, DraggingStretchesTheSelectionNotTheCurrentRow)
{
    ShownGrid g;
    g.grid.setRows(6);
    g.grid.setSelectionMode(MSHFlexGrid::SelectionByRow);
    QSignalSpy enter(&g.grid, &MSHFlexGrid::EnterCell);
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, g.centreOf(2, 1));
    // Built by hand to state that the left button is held during the move: it appears among the
    // pressed buttons, while no button changes. That is what makes the move a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(g.centreOf(4, 1)), g.viewport()->mapToGlobal(QPointF(g.centreOf(4, 1))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &move);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, g.centreOf(4, 1));
    // Row stays where the drag began and RowSel follows the mouse, so the two mark the ends of the
    // selection. EnterCell fires only for the press, not for the rows dragged over.
    EXPECT_EQ(g.grid.Row(), 2);
    EXPECT_EQ(g.grid.RowSel(), 4);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(g.grid.view()->selectionModel()->selectedRows().size(), 3);  // rows 2 to 4
}

TEST(Grid, ByRowSelectsTheWholeRowButNotTheFixedColumn)
{
    ShownGrid g;
    g.grid.setCols(4);
    g.grid.setRows(4);
    g.grid.setSelectionMode(MSHFlexGrid::SelectionByRow);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.centreOf(2, 2));
    const QModelIndexList selected = g.grid.view()->selectionModel()->selectedIndexes();
    // Four columns less the fixed one leave 3 selected cells, all in model row 1, which is grid
    // row 2.
    EXPECT_EQ(selected.size(), 3);
    for (const QModelIndex& i : selected) {
        EXPECT_EQ(i.row(), 1);
        EXPECT_GE(i.column(), 1);
    }
    // Code widens the selection the same way.
    g.grid.setCol(1);
    // Stretches the selection from the current row 2 to row 3, giving 2 rows of 3 free columns, 6
    // cells.
    g.grid.setRowSel(3);
    EXPECT_EQ(g.grid.view()->selectionModel()->selectedIndexes().size(), 6);
}

// --- geometry -------------------------------------------------------------------------------------

TEST(Grid, CellRectLiesOverTheCellInGridCoordinates)
{
    ShownGrid g;
    g.grid.setCols(3);
    g.grid.setRows(4);
    g.grid.setColWidth(0, 150);
    g.grid.setColWidth(1, 1500);
    // CellLeft and CellHeight describe the current cell, so it is moved to the cell whose
    // rectangle is compared.
    g.grid.setRow(2);
    g.grid.setCol(2);
    const QRect header = g.grid.cellRect(0, 1);
    const QRect cell = g.grid.cellRect(2, 2);
    EXPECT_EQ(g.grid.CellLeft(), cell.left());
    EXPECT_EQ(g.grid.CellHeight(), cell.height());
    EXPECT_EQ(header.left() + 100, cell.left());       // right of column 1, 100 px wide
    EXPECT_GE(cell.top(), header.bottom());
    // The way back: the middle of the rectangle, mapped into the viewport, must hit the same cell,
    // which the model knows as row 1.
    EXPECT_EQ(g.grid.view()->indexAt(g.viewport()->mapFrom(&g.grid, cell.center())),
              g.grid.view()->model()->index(1, 2));
    // A hidden column has no place on screen, so callers that lay an editor over a cell get an
    // empty rectangle and must expect it.
    g.grid.setColWidth(2, 0);
    EXPECT_TRUE(g.grid.cellRect(2, 2).isEmpty());
}

TEST(Grid, CellRectInTheWindowThatHoldsTheGrid)
{
    QWidget window;
    window.resize(600, 400);
    auto* frame = new QWidget(&window);
    frame->setGeometry(20, 30, 560, 360);
    auto* grid = new MSHFlexGrid(frame);
    grid->setGeometry(10, 15, 500, 300);
    grid->setRows(3);
    const QRect inGrid = grid->cellRect(2, 1);
    // With an ancestor given, the offsets of the widgets in between are added: 20 + 10 = 30 across
    // and 30 + 15 = 45 down. Relative to the frame only the grid's own 10 and 15 remain.
    EXPECT_EQ(grid->cellRect(2, 1, &window), inGrid.translated(30, 45));
    EXPECT_EQ(grid->cellRect(2, 1, frame), inGrid.translated(10, 15));
}

TEST(Grid, WithoutAFixedRowRowZeroIsData)
{
    MSHFlexGrid grid;
    // With no fixed row the header is hidden and the usual offset of one disappears: grid row 0 is
    // model row 0, and both count 2 rows.
    grid.setFixedRows(0);
    grid.setTextMatrix(0, 1, "first");
    EXPECT_TRUE(grid.view()->horizontalHeader()->isHidden());
    EXPECT_EQ(grid.view()->model()->rowCount(), 2);
    EXPECT_EQ(grid.view()->model()->index(0, 1).data().toString(), "first");
    grid.setRow(0);
    EXPECT_EQ(grid.view()->currentIndex(), grid.view()->model()->index(0, 1));
}

TEST(Grid, TopRowScrollsAndScrollIsRaised)
{
    ShownGrid g;
    g.grid.setRows(200);
    QSignalSpy scroll(&g.grid, &MSHFlexGrid::Scroll);
    // Row 0 is the header and does not scroll, so the top row of an unscrolled grid is 1.
    EXPECT_EQ(g.grid.TopRow(), 1);
    g.grid.setTopRow(50);
    EXPECT_EQ(g.grid.TopRow(), 50);
    EXPECT_GE(scroll.count(), 1);
}

// --- colours and painting -------------------------------------------------------------------------

TEST(Grid, CellColoursAreStoredAndPainted)
{
    ShownGrid g;
    g.grid.setCols(3);
    g.grid.setRows(4);
    g.grid.setColWidth(1, 1500);
    // Keeps the selection colour from covering the cell colours that are sampled below.
    g.grid.setHighLight(MSHFlexGrid::HighlightNever);
    g.grid.setCellBackColor(3, 1, QColor(0, 255, 255));
    // Colours the whole row, the fixed column included, as the check of cell (2, 0) shows.
    g.grid.setRowBackColor(2, QColor(255, 0, 0));
    g.grid.setCellForeColor(3, 2, Qt::blue);
    g.grid.setCellFontBold(3, 2, true);

    EXPECT_EQ(g.grid.CellBackColor(3, 1), QColor(0, 255, 255));
    EXPECT_EQ(g.grid.CellBackColor(2, 0), QColor(255, 0, 0));
    EXPECT_FALSE(g.grid.CellBackColor(1, 1).isValid());
    EXPECT_TRUE(g.grid.CellFontBold(3, 2));
    EXPECT_FALSE(g.grid.CellFontBold(3, 1));
    // Grid cell (3, 2) is model cell (2, 2). Font and colour have to reach the view through the
    // model's roles.
    const QModelIndex boldCell = g.grid.view()->model()->index(2, 2);
    EXPECT_TRUE(boldCell.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(boldCell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));

    const QImage image = g.grid.grab().toImage();
    auto pixelAt = [&](int row, int col) {
        const QRect r = g.grid.cellRect(row, col);
        // Samples three pixels inside the left edge at half height, clear of the grid lines. The
        // cells have no text, so the pixel shows the background.
        return QColor(image.pixel(r.left() + 3, r.center().y()));
    };
    EXPECT_EQ(pixelAt(3, 1), QColor(0, 255, 255));
    EXPECT_EQ(pixelAt(2, 1), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(1, 2), g.grid.BackColor());  // (1, 1) is current and drawn as such
    EXPECT_EQ(pixelAt(1, 0), g.grid.BackColorFixed());
}

// The grid draws its cells itself, laying each text out once; they must look as the style draws
// an item view's cells: text left and right aligned, too long for its cell, of two lines, bold and
// coloured, on a coloured cell, in the fixed row and column, in the selection and the current cell
// with the focus. The current cell within the selection is framed apart, where the style's frame
// would be lost in the selection's colour.
TEST(Grid, CellsLookAsTheStyleDrawsThem)
{
    ShownGrid g;
    g.grid.setCols(5);
    g.grid.setRows(6);
    g.grid.setFixedCols(1);
    // 40 pixels, too narrow for most of the texts, so cut text is part of the comparison.
    g.grid.setColWidth(2, 600);
    g.grid.setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    const QStringList texts = {QStringLiteral("SANTOS, MARIA CLARA"), QStringLiteral("1,250.50"),
                               QStringLiteral("12/14/2026 09:15:00 AM"), QStringLiteral("\u00d1ONO"), QString()};
    // Deals the five texts out diagonally, so each column gets every one of them, the empty one
    // included, whatever its width or alignment.
    for (int r = 0; r < g.grid.Rows(); ++r)
        for (int c = 0; c < g.grid.Cols(); ++c)
            g.grid.setTextMatrix(r, c, texts[(r + c) % texts.size()]);
    g.grid.setTextMatrix(5, 2, QStringLiteral("FIRST LINE\nSECOND LINE"));
    g.grid.setCellBackColor(2, 1, QColor(0, 255, 255));
    g.grid.setCellForeColor(3, 2, Qt::blue);
    g.grid.setCellFontBold(3, 2, true);
    g.grid.setRow(4);
    g.grid.setCol(1);
    g.grid.setColSel(3);
    g.grid.activateWindow();
    // The current cell looks different with the focus, and a widget has focus only in the active
    // window. Both are asserted so that the pictures are taken in that state.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g.grid));
    g.grid.setFocus();
    ASSERT_TRUE(g.grid.view()->hasFocus());
    QCoreApplication::processEvents();

    const QImage ours = g.grid.grab().toImage();
    QAbstractItemDelegate* own = g.grid.view()->itemDelegate();
    QStyledItemDelegate styles;
    // Replaces only the drawing and keeps model, selection and focus, so the two pictures can
    // differ through the delegate alone. The grid's own delegate is put back before the local one
    // goes out of scope.
    g.grid.view()->setItemDelegate(&styles);
    const QImage style = g.grid.grab().toImage();
    g.grid.view()->setItemDelegate(own);

    ASSERT_EQ(ours.size(), style.size());
    const QRect current = g.grid.cellRect(4, 1);
    int differing = 0;
    int framed = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            // Outside the current cell each differing pixel counts against the grid. Within it
            // only differences on the four edges are counted, as these are the frame.
            const bool differs = ours.pixel(x, y) != style.pixel(x, y);
            if (!current.contains(x, y))
                differing += differs;
            else if (differs)
                framed += x == current.left() || x == current.right() || y == current.top() || y == current.bottom();
        }
    EXPECT_EQ(differing, 0);
    // Dotted, in the selected text's colour, along the current cell's edges.
    EXPECT_GE(framed, current.width() / 2);
    int ofSelectedText = 0;
    // Dots leave gaps, so only a share of the edge is demanded. For a cell 64 pixels wide that is
    // 32 differing pixels around the edges and 16 in the selected text's colour along the top.
    for (int x = current.left(); x <= current.right(); ++x)
        ofSelectedText += QColor(ours.pixel(x, current.top())) == g.grid.ForeColorSel();
    EXPECT_GE(ofSelectedText, current.width() / 4);
}

TEST(Grid, RedrawOffSuspendsPainting)
{
    ShownGrid g;
    g.grid.setRedraw(false);
    EXPECT_FALSE(g.grid.view()->updatesEnabled());
    for (int i = 0; i < 100; ++i)
        g.grid.setTextMatrix(g.grid.fillOrAppendRow(), 1, QString::number(i));
    g.grid.setRedraw(true);
    EXPECT_TRUE(g.grid.view()->updatesEnabled());
    EXPECT_EQ(g.grid.Rows(), 101);
    EXPECT_EQ(g.grid.TextMatrix(100, 1), "99");
}

TEST(Grid, GeneralAlignmentPutsNumbersRight)
{
    MSHFlexGrid grid;
    grid.setCols(3);
    grid.setRows(3);
    grid.setTextMatrix(1, 1, "12.50");
    grid.setTextMatrix(2, 1, "Dela Cruz");
    // An alignment set on the column wins over the general rule: "7" is a number but stays
    // centred. In column 1, which has none, the text of each cell decides, numbers to the right
    // and the rest to the left.
    grid.setColAlignment(2, Qt::AlignHCenter);
    grid.setTextMatrix(1, 2, "7");
    auto align = [&](int row, int col) {
        // Takes a grid row and subtracts the header. The mask drops the vertical part, so only
        // left, right or centre is compared.
        return Qt::Alignment(grid.view()->model()->index(row - 1, col).data(Qt::TextAlignmentRole).toInt())
            & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(1, 1), Qt::AlignRight);
    EXPECT_EQ(align(2, 1), Qt::AlignLeft);
    EXPECT_EQ(align(1, 2), Qt::AlignHCenter);
}

}  // namespace
