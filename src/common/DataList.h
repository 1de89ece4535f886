#pragma once
// The one way a window lists the rows of a result set in a grid: a list declares its columns once
// (header, width, field) and how its rows fill, and the grid is laid out and filled from that.
#include <QString>

#include <functional>
#include <vector>

class MSHFlexGrid;
class Recordset;

// The width in twips of a column that lists a date and its time as the program writes them
// ("12/16/2026 09:30:00 AM"): the whole stamp, AM or PM included, in a cell at the program's font.
constexpr int kDateTimeColumnWidth = 2100;

struct DataList
{
    // The field a column shows: by name, by position in the result set, or none (a column the
    // list leaves empty).
    struct Field
    {
        Field() = default;
        Field(const char* fieldName) : name(fieldName) {}
        Field(int fieldPosition) : position(fieldPosition) {}
        const char* name = nullptr;
        int position = -1;
    };
    // What a column shows. Every list keeps its texts whole (MSHFlexGrid::setKeepTextsWhole):
    // figures, dates, times, codes, reference numbers and names show whole within the grid's
    // visible width, and a column of free text (a description, a remark) gives them its room.
    enum class Kind { Whole, FreeText };
    struct Column
    {
        // The caption, led by its alignment mark ("<" left); unused with FieldNames. None (null):
        // the column has no caption, and neither has any after it.
        const char* header;
        int width;            // twips: the column's own, or beside column 0's (Widths::BesideBlank)
        Field field;
        Kind kind = Kind::Whole;
    };

    // Where each record lands.
    enum class Fill {
        // The first record into the blank row the layout left, every later one into a new last
        // row: a record without a key keeps its row.
        FirstIntoBlankRow,
        // The grid binds the result set itself: one row per record and no blank row, every field
        // a column from the first after the grid's fixed ones, under the field's own name (a list
        // bound to a procedure's result, whatever columns it brings). The declared columns give
        // only their widths.
        Bound,
        // The grid gets a row for every record before the first is written (a caller's progress
        // can show the whole from the start), and the records fill rows 1 onward; no record
        // leaves the layout's blank row.
        Presized,
    };
    enum class Widths { Own, BesideBlank };
    // Where the header row comes from: the declared captions, or the result set's field names
    // (a list that shows whatever its procedure names its columns).
    enum class Headers { Declared, FieldNames };
    // Column 0: the grid's blank one, or the first declared column (a list that shows a field or
    // a caption of its own there).
    enum class FirstColumn { Blank, Declared };

    std::vector<Column> columns;   // columns 1 onward, column 0 the grid's blank one; or all of them
    Fill fill = Fill::FirstIntoBlankRow;
    int blankWidth = 1;            // the blank column 0's width in twips
    Widths widths = Widths::Own;
    Headers headers = Headers::Declared;
    FirstColumn first = FirstColumn::Blank;

    // The grid's format string for the declared captions up to the first column without one
    // (none for a list whose captions are its fields' names).
    QString format() const;
    // Every column's width from column 0, as the grid takes them.
    std::vector<int> columnWidths() const;
    // The grid column of declared column `c`.
    int gridColumn(size_t c) const { return int(c) + (first == FirstColumn::Blank ? 1 : 0); }
};

// Clears the grid and lays it out for the list with two rows, the data row blank, its texts kept
// whole and its free-text columns marked.
void layoutDataList(MSHFlexGrid& grid, const DataList& list);
// Writes every record left in the result set into the grid by the list's fill rule, each value as
// text and a null as empty text, then closes the result set; gives the number of records read (a
// bound list: the result set's records). The grid keeps its texts whole, its free-text columns as
// the list declares them, its columns fitted as the load ends.
// `beforeRecord` (optional) sees the result set at each record before it is written. A failure
// while reading passes to the caller; what was written stays.
int fillDataList(MSHFlexGrid& grid, Recordset& rows, const DataList& list,
                 const std::function<void(const Recordset&)>& beforeRecord = {});
// Lays the grid out, fills it, and takes clicks only when something came (the lists whose empty
// list answers no click).
int loadDataList(MSHFlexGrid& grid, Recordset rows, const DataList& list);
