#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <vector>

class QTableView;
class Recordset;

namespace flexgrid_detail {
class GridModel;
class GridView;
}

// A cell address outside the grid, or a setting the grid cannot take.
class GridError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The hierarchical flex grid as the windows use it: a table of texts addressed by row and column,
// row 0 the header (shown as the view's horizontal header when FixedRows is 1), data rows from 1,
// column widths in twips, the current cell and its events. It sits on a model of its own under a
// QTableView, so only the visible cells are ever drawn and a bound result set is read in place.
//
// Numbering is always the grid's own: row 0 is the header row, column 0 the first column, whether
// fixed or not. Reading a cell outside the grid gives the empty text (some windows probe a row that
// may not exist); writing one throws GridError.
//
// Changing the current cell from code (setRow, setCol) raises LeaveCell before and RowColChange,
// EnterCell and SelChange after the change, as a user's click or arrow key does; windows rely on
// that re-entrance. Structural changes (Rows, Cols, RemoveItem, Clear, binding) keep the current
// cell inside the grid without raising cell events.
class MSHFlexGrid : public QWidget
{
    Q_OBJECT

public:
    enum SelectionMode { SelectionFree, SelectionByRow };
    enum HighLightMode { HighlightNever, HighlightAlways, HighlightWithFocus };
    // Which keys raise Click. By default a key that moves the current cell (an arrow, Home, End,
    // PageUp, PageDown) raises it after the cell events, as a click on the cell reached does, and
    // Enter or Space raises it on the current cell; neither raises DblClick. A grid whose click
    // does more than pick a row (asks a question, picks and closes a list) takes it from Enter and
    // Space only, so that moving through it acts on nothing; a grid whose window handles its keys
    // itself takes it from the mouse only.
    enum KeyClicks { ClickOnMoveAndEnter, ClickOnEnterOnly, ClickByMouseOnly };

    explicit MSHFlexGrid(QWidget* parent = nullptr);
    ~MSHFlexGrid() override;

    // --- shape --------------------------------------------------------------------------------
    int Rows() const;
    void setRows(int rows);           // at least FixedRows; new rows are blank
    int Cols() const;
    void setCols(int cols);           // at least 1 and more than FixedCols; new columns are blank
    int FixedRows() const;
    void setFixedRows(int fixedRows); // 0 or 1
    int FixedCols() const;
    void setFixedCols(int fixedCols); // fewer than Cols

    // --- texts --------------------------------------------------------------------------------
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString Text() const;              // the current cell
    void setText(const QString& text);

    // Captions separated by bars; a leading "<", ">" or "^" aligns the column left, right or
    // centre. Sets Cols to the number of captions, writes them into row 0 and sizes each column to
    // its caption as written (blanks included, which is how the layouts widen a column). A part
    // after a semicolon holds the fixed column's captions, row 0 first.
    void setFormatString(const QString& format);
    QString FormatString() const;

    // --- columns and rows ---------------------------------------------------------------------
    int ColWidth(int col) const;              // twips, as last set
    void setColWidth(int col, int twips);     // under 8 twips hides it; negative: the default
    Qt::Alignment ColAlignment(int col) const; // 0: the general rule, text left and numbers right
    void setColAlignment(int col, Qt::Alignment alignment);
    int RowHeight(int row) const;             // twips
    void setRowHeight(int row, int twips);    // row 0 is the header's height; 0 hides a data row

    // --- the current cell and the selection ---------------------------------------------------
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    int RowSel() const;
    void setRowSel(int row);
    int ColSel() const;
    void setColSel(int col);
    int TopRow() const;                       // first data row in view
    void setTopRow(int row);
    int LeftCol() const;
    SelectionMode selectionMode() const;
    void setSelectionMode(SelectionMode mode);
    HighLightMode HighLight() const;
    void setHighLight(HighLightMode mode);
    KeyClicks keyClicks() const;
    void setKeyClicks(KeyClicks keys);

    // Where a cell lies, in pixels, as scrolled now: in this widget's coordinates, or in those of
    // relativeTo (the window that holds a box laid over the cell). Empty for a hidden cell or one
    // outside the grid; a cell scrolled out of view lies outside the viewport.
    QRect cellRect(int row, int col, const QWidget* relativeTo = nullptr) const;
    // The current cell's, in this widget's coordinates.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // The cell under the mouse at the last press, for MouseDown handlers; -1 outside the cells.
    int MouseRow() const;
    int MouseCol() const;

    // --- texts kept whole ----------------------------------------------------------------------
    // A list whose figures, dates, times, codes and reference numbers are never cut: every shown
    // column is at least as wide as its widest text, caption included, at the grid's font, and the
    // room that takes is found within the grid's visible width, first in the blank room of columns
    // wider than their texts, then in the columns holding no text at all, then in the columns of
    // free text (setColFreeText), each widest first, a free text cut short with an ellipsis. Free
    // text takes back what room is left, then the captions of the columns without text. The widths set (ColWidth) stay as set; the widths shown
    // follow the texts, the grid's size and its scroll bar, fitted again after each change (once
    // the events of the change are through, never while Redraw is off; a load with Redraw off
    // fits as it turns Redraw on).
    bool keepsTextsWhole() const { return m_keepTextsWhole; }
    // The fit a change awaits, done now rather than after the change's events: a load ends with
    // it, so that the grid paints once, at the widths its texts need. Nothing while Redraw is off.
    void fitPendingColumns();
    // A column's caption as the header shows it at the column's width: whole, or cut short with
    // an ellipsis.
    QString shownCaption(int col) const;
    void setKeepTextsWhole(bool keep);
    // A column of free text: a description, a remark, a name the list may cut.
    bool ColFreeText(int col) const;
    void setColFreeText(int col, bool freeText = true);

    // --- colours and fonts --------------------------------------------------------------------
    void setCellBackColor(int row, int col, const QColor& color);
    void setCellForeColor(int row, int col, const QColor& color);
    void setCellFontBold(int row, int col, bool bold);
    QColor CellBackColor(int row, int col) const;  // invalid when the cell has no colour of its own
    QColor CellForeColor(int row, int col) const;
    bool CellFontBold(int row, int col) const;
    // The same on the current cell, as the windows often write them.
    void setCellBackColor(const QColor& color);
    void setCellForeColor(const QColor& color);
    void setCellFontBold(bool bold);
    // Every cell of a row, fixed columns included.
    void setRowBackColor(int row, const QColor& color);

    QColor BackColor() const;
    void setBackColor(const QColor& color);
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    QColor BackColorFixed() const;
    void setBackColorFixed(const QColor& color);
    QColor ForeColorFixed() const;
    void setForeColorFixed(const QColor& color);
    QColor BackColorSel() const;
    void setBackColorSel(const QColor& color);
    QColor ForeColorSel() const;
    void setForeColorSel(const QColor& color);

    // --- rows as items ------------------------------------------------------------------------
    // Inserts a row at index (the end when -1) whose cells, from column 0, are the tab-separated
    // parts of text.
    void AddItem(const QString& text, int index = -1);
    // Removes a row. Removing the last row that is not fixed is refused and returns false, as the
    // grid always keeps one; callers blank it instead (blankRow, removeOrBlankRow). A fixed row is
    // refused too.
    bool RemoveItem(int row);
    // Empties the text and formatting of every cell, header included; Rows and Cols stay.
    void Clear();
    // Back to two rows and two columns, one of each fixed, blank, with default widths.
    void ClearStructure();

    // --- the empty-grid convention ------------------------------------------------------------
    // A grid with no data row, or with exactly one whose key column (column 1 unless told) is
    // empty, holds nothing.
    bool isEmptyGrid(int keyCol = 1) const;
    // Empties the cells of a row from firstCol to lastCol (-1: the last column).
    void blankRow(int row, int firstCol = 1, int lastCol = -1);
    // Removes the row, or blanks it (firstCol..lastCol) when it is the only data row; true when
    // removed.
    bool removeOrBlankRow(int row, int firstCol = 1, int lastCol = -1);
    // The row for the next record of a load: row 1 while the grid is empty, else a new last row.
    int fillOrAppendRow(int keyCol = 1);
    int dataRowCount() const { return Rows() - FixedRows(); }

    // --- binding ------------------------------------------------------------------------------
    // Shows a result set: the field names become row 0, each record a row from 1, the fields
    // placed from column FixedCols on; Rows becomes 1 + the record count (so an empty result
    // leaves the header alone) and Cols FixedCols + the field count. Widths already set for the
    // columns stay. The rows are read from the result set as they are drawn; writing a cell copies
    // its row first. The grid keeps its own reference, so the caller may close its result set.
    void setDataSource(const Recordset& recordset);

    // --- layout in one call ----------------------------------------------------------------------
    // How a window lays out a grid: the rows to start with, the header format string, then one
    // width in twips for every column from column 0 (Cols becomes the number of widths; with no
    // widths the captions decide); drawn once at the end.
    void setLayout(const QString& format, const std::vector<int>& widths, int rows = 2);
    // Binds a result set and gives its columns their widths (the records from row 1, the field
    // names in row 0), drawn once.
    void setDataSource(const Recordset& recordset, const std::vector<int>& widths);

    // --- painting -----------------------------------------------------------------------------
    bool Redraw() const;
    void setRedraw(bool redraw);      // off while a load writes many cells; on repaints once

    QTableView* view() const;         // the table underneath, for tests and layout

signals:
    void Click();
    void DblClick();
    // KeyDown and KeyUp carry KeyCode values; a handler that sets keyCode to 0 keeps the key from
    // the grid (no movement). KeyPress carries the typed character; 0 swallows it.
    void KeyDown(int& keyCode, Qt::KeyboardModifiers shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, Qt::KeyboardModifiers shift);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void LeaveCell();
    void RowColChange();
    void EnterCell();
    void SelChange();
    void Scroll();
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class flexgrid_detail::GridView;

    // From the view: the user moved the current cell.
    void userMovedTo(int row, int col);
    void userExtendedTo(int row, int col);
    void userPressed(QMouseEvent* event, int row, int col);
    void userReleased(QMouseEvent* event);
    void userDoubleClicked(QMouseEvent* event);
    bool userKeyPressed(QKeyEvent* event);   // true when handled here
    void userKeyMoved(int fromRow, int fromCol);
    void userKeyReleased(QKeyEvent* event);

    void moveCurrent(int row, int col, bool collapseSelection);
    // The format string; a grid that is to have `columns` columns and has them already keeps
    // them where the captions are fewer.
    void applyFormatString(const QString& format, int columns);
    void syncView();
    void applyColWidths();
    void applyRowHeights();
    void applyRowHeight(int row);
    void applyPalette();
    void applyFixedRows();
    void applyFont();
    void requireCell(int row, int col) const;
    void requireRow(int row) const;
    void requireCol(int col) const;
    void clampCurrent();
    // Texts kept whole: a fit once the events of the present change are through, and the fit.
    void scheduleFit();
    void fitColumns();

    std::unique_ptr<flexgrid_detail::GridModel> m_model;
    flexgrid_detail::GridView* m_view = nullptr;

    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_defaultRowHeight = 240;   // twips
    int m_headerHeight = -1;        // twips; -1: the default row height
    bool m_redraw = true;
    bool m_syncing = false;         // the view is being told, not telling
    bool m_pressed = false;
    bool m_keepTextsWhole = false;
    bool m_fitPending = false;      // a change awaits its fit
    bool m_fitQueued = false;       // a fit is posted for after the change's events
    SelectionMode m_selectionMode = SelectionFree;
    HighLightMode m_highlight = HighlightAlways;
    KeyClicks m_keyClicks = ClickOnMoveAndEnter;
    QString m_formatString;
    std::vector<int> m_colWidths;   // twips
    QColor m_backColor, m_foreColor, m_backColorSel, m_foreColorSel;
};
