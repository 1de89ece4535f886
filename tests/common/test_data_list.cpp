#include "common/DataList.h"

#include "base/DbError.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Recordset.h"

#include <QCoreApplication>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Four records, the first and third without a key.
Recordset keyedRecords()
{
    return Recordset::fromRows({QStringLiteral("Key"), QStringLiteral("Name")},
                               {{QVariant(), "A"}, {"K2", "B"}, {QVariant(), "C"}, {"K4", "D"}});
}

QStringList rowsOf(const MSHFlexGrid& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c).trimmed();
        rows << cells.join(u'|');
    }
    return rows;
}

TEST(DataList, AKeylessRecordKeepsItsRow)
{
    struct Case
    {
        const char* name;
        DataList::Fill fill;
        QStringList rows;
    };
    const Case cases[] = {
        {"the first record into the blank row, every later one appended", DataList::Fill::FirstIntoBlankRow,
         {"|Key|Name", "||A", "|K2|B", "||C", "|K4|D"}},
        {"the rows sized first, records from row 1", DataList::Fill::Presized,
         {"|Key|Name", "||A", "|K2|B", "||C", "|K4|D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataList list{{{"<Key", 800, "Key"}, {"<Name", 2000, "Name"}}, c.fill};
        MSHFlexGrid grid;
        EXPECT_EQ(loadDataList(grid, keyedRecords(), list), 4);
        EXPECT_EQ(rowsOf(grid), c.rows);
        EXPECT_TRUE(grid.isEnabled());

        // Nothing: the header and one blank row, and no clicks.
        EXPECT_EQ(loadDataList(grid, Recordset::fromRows({QStringLiteral("Key"), QStringLiteral("Name")}, {}), list),
                  0);
        EXPECT_EQ(rowsOf(grid), QStringList({"|Key|Name", "||"}));
        EXPECT_FALSE(grid.isEnabled());
    }
}

TEST(DataList, WidthsHeadersAndFieldsAsDeclared)
{
    MSHFlexGrid grid;
    // Widths beside column 0's, a field by position, and a column left empty.
    const DataList beside{{{"<First", 1000, 1}, {"<Second", 500, 0}, {"<None", 700, nullptr}},
                          DataList::Fill::FirstIntoBlankRow,
                          1,
                          DataList::Widths::BesideBlank};
    layoutDataList(grid, beside);
    Recordset rs = keyedRecords();
    EXPECT_EQ(fillDataList(grid, rs, beside), 4);
    EXPECT_THROW(rs.eof(), DbError);   // closed
    EXPECT_EQ(rowsOf(grid).mid(0, 3), QStringList({"|First|Second|None", "|A||", "|B|K2|"}));
    EXPECT_EQ((std::vector<int>{grid.ColWidth(0), grid.ColWidth(1), grid.ColWidth(2), grid.ColWidth(3)}),
              (std::vector<int>{1, 1001, 501, 701}));

    // The fields' own names as the header; a position the result set lacks stays empty.
    const DataList named{{{nullptr, 900, 0}, {nullptr, 900, 1}, {nullptr, 900, 5}},
                         DataList::Fill::FirstIntoBlankRow,
                         0,
                         DataList::Widths::Own,
                         DataList::Headers::FieldNames};
    layoutDataList(grid, named);
    Recordset more = keyedRecords();
    fillDataList(grid, more, named);
    EXPECT_EQ(rowsOf(grid), QStringList({"|Key|Name|", "||A|", "|K2|B|", "||C|", "|K4|D|"}));
    EXPECT_EQ(grid.ColWidth(0), 0);
    EXPECT_EQ(grid.ColWidth(3), 900);
}

TEST(DataList, AFieldInColumnZeroRowsSizedFirstAndTrailingColumnsUncaptioned)
{
    MSHFlexGrid grid;
    const DataList list{.columns = {{"<Name  ", 900, "Name"}, {"<Key", 800, "Key"}, {nullptr, 0, "Key"}},
                        .fill = DataList::Fill::Presized,
                        .first = DataList::FirstColumn::Declared};
    EXPECT_EQ(list.format(), QStringLiteral("<Name  |<Key"));
    layoutDataList(grid, list);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ((std::vector<int>{grid.ColWidth(0), grid.ColWidth(1), grid.ColWidth(2)}), (std::vector<int>{900, 800, 0}));

    // Every record's row stands before the first is written: a progress bar knows the whole.
    std::vector<int> rowsSeen;
    Recordset rs = keyedRecords();
    EXPECT_EQ(fillDataList(grid, rs, list, [&](const Recordset&) { rowsSeen.push_back(grid.Rows()); }), 4);
    EXPECT_EQ(rowsSeen, (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(rowsOf(grid), QStringList({"Name|Key|", "A||", "B|K2|K2", "C||", "D|K4|K4"}));

    // A field the result set lacks is the server's complaint before any record is written.
    const DataList lacking{.columns = {{"<Name", 900, "Name"}, {"<Room", 800, "RoomID"}},
                           .fill = DataList::Fill::Presized};
    layoutDataList(grid, lacking);
    Recordset other = keyedRecords();
    EXPECT_THROW(fillDataList(grid, other, lacking), DbError);
    for (int r = 1; r < grid.Rows(); ++r)
        EXPECT_TRUE(grid.TextMatrix(r, 1).isEmpty()) << r;
}

TEST(DataList, ABoundListShowsTheResultSetItselfUnderItsFieldNames)
{
    MSHFlexGrid grid;
    const DataList bound{{{nullptr, 1200, 0}, {nullptr, 3000, 1}}, DataList::Fill::Bound, 0};
    layoutDataList(grid, bound);
    grid.setFixedCols(1);
    Recordset rs = keyedRecords();
    EXPECT_EQ(fillDataList(grid, rs, bound), 4);
    // One row per record, none blank: a keyless record keeps its row.
    EXPECT_EQ(rowsOf(grid), QStringList({"|Key|Name", "||A", "|K2|B", "||C", "|K4|D"}));
    EXPECT_EQ((std::vector<int>{grid.ColWidth(0), grid.ColWidth(1), grid.ColWidth(2)}),
              (std::vector<int>{0, 1200, 3000}));
}

// A list painted as it loads: its columns are fitted to what it wrote before it is next painted,
// so the paint that follows the load is at the fitted widths and none comes after it. A fit left
// for after the load's events painted the list at the old widths first, then again.
TEST(DataList, ALoadIsPaintedOnceAtItsFittedWidths)
{
    const QString stamp = QStringLiteral("12/17/2026 02:59:58 PM");
    std::vector<QVariantList> records;
    for (int i = 0; i < 40; ++i)
        records.push_back({QStringLiteral("H%1").arg(100000 + i), stamp, QStringLiteral("DIALYSIS NOTE %1").arg(i)});
    const QStringList fields{QStringLiteral("HospNum"), QStringLiteral("Stamp"), QStringLiteral("Note")};
    const DataList declared{
        {{"<Hospital #", 300, "HospNum"}, {"<Date", 300, "Stamp"}, {"<Note", 300, "Note", DataList::Kind::FreeText}}};
    const DataList bound{{{nullptr, 300, 0}, {nullptr, 300, 1}, {nullptr, 300, 2}}, DataList::Fill::Bound};
    struct Case
    {
        const char* name;
        const DataList& list;
        bool heldDrawing;   // the load writes with Redraw off, as a window's search does
    };
    const Case cases[] = {
        {"written cell by cell", declared, false},
        {"written cell by cell with the drawing held", declared, true},
        {"bound", bound, false},
        {"bound with the drawing held", bound, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSHFlexGrid grid;
        grid.resize(700, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        layoutDataList(grid, c.list);
        QCoreApplication::processEvents();
        struct PaintCounter : QObject
        {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } counter;
        grid.view()->viewport()->installEventFilter(&counter);

        if (c.heldDrawing)
            grid.setRedraw(false);
        Recordset rs = Recordset::fromRows(fields, records);
        EXPECT_EQ(fillDataList(grid, rs, c.list), 40);
        if (c.heldDrawing)
            grid.setRedraw(true);
        std::vector<int> loaded;
        for (int col = 0; col < grid.Cols(); ++col)
            loaded.push_back(grid.view()->columnWidth(col));
        grid.repaint();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
        std::vector<int> settled;
        for (int col = 0; col < grid.Cols(); ++col)
            settled.push_back(grid.view()->columnWidth(col));
        EXPECT_EQ(loaded, settled) << "fitted as the load ended";
        EXPECT_GT(settled[2], 20) << "the stamp widened its column";
        EXPECT_EQ(counter.paints, 1);
    }
}

} // namespace
