#pragma once
// The grid-entry pattern: a list of coded lines taken from the keyboard. The user never types into
// the grid; a borderless text box is laid over the current cell, every key passes the column's key
// filter, and Enter runs the window's action for the column, then moves on. The grid grows by one
// blank row whenever a row becomes complete, so its last row is the empty row for the next line.
//
// A window builds its grid, text box and prompt label with the ControlBuilder, fills a
// GridEntry::Setup with what differs (columns, prompts, its Enter actions) and hands both to a
// GridEntry it owns. The pattern then handles the grid's EnterCell and LeaveCell, the text box's
// focus and keys, F3 and the window's Delete button. docs/architecture.md lists the set-up of
// each window that stands on it.
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <vector>

class MSHFlexGrid;
class QLabel;
class QLineEdit;
class QWidget;

class GridEntry : public QObject
{
    Q_OBJECT

public:
    // The per-column tables cover columns 0 to 7.
    static constexpr int kTableColumns = 8;

    // How an entry grid numbers its rows.
    //   Requests:   row 1 unnumbered at load; F3 numbers the rows 1 to n again.
    //   WardOrders: row 1 numbered "1" at load; F3 numbers the rows again.
    //   Charging:   row 1 numbered " 1" at load, each new row's number after one blank; F3 leaves
    //               the other rows their numbers; the Delete button numbers the rows again
    //               whatever the answer, not only after a removal.
    enum class Numbering { Requests, WardOrders, Charging };

    struct Setup
    {
        // The grid: header format string and one width (twips) for each column.
        QString format;
        std::vector<int> widths;
        // The rightmost column the text box serves; Enter there wraps to column 1 of the next row.
        int lastEntryColumn = 1;
        std::array<qint16, kTableColumns> ColumnMaxLength{};   // 0: no limit
        std::array<qint16, kTableColumns> ExemptColumns{};     // the first six are searched; 0 unused
        std::array<bool, kTableColumns> NumericColumns{};      // digits, ".", "/" and backspace only
        // The box opens over a cell's value with the value selected, so typing replaces it; in
        // these columns with the caret after it, so typing adds to it (remarks taken "additional").
        std::array<bool, kTableColumns> AddingColumns{};
        // The columns CompleteRow tests.
        std::vector<int> requiredColumns;
        // The duplicate key Check_Code compares: the code column, with a department column when
        // the same code may stand once per department (the charge windows).
        int codeColumn = 1;
        int deptColumn = -1;
        // Prompts by column, shown when the text box is placed (promptOnPlace) or left to the
        // window (which sets lblMessage itself on a change or once at load).
        std::map<int, QString> prompts;
        bool promptOnPlace = true;
        // Leaving a cell of a column below this adds a row when the row is complete.
        int leaveCellLimit = 7;
        // F3 on row 1 blanks its cells 1 to this column.
        int firstRowBlankTo = 12;
        // How the rows are numbered (column 0), one policy per kind of window.
        Numbering numbering = Numbering::Requests;
        // Check_Code looks at the grid's last row too; off, the last row is the one being entered.
        bool checkLastRow = true;
        // The prompt is set whenever the box is put on a column, skipped or not (the charge
        // windows).
        bool promptOnEveryPut = false;
        // The prefix of the failure sources ("FrmRequest" gives "FrmRequest_PutTextBox").
        QString source;
    };

    // The action of Enter in a column: false ends the handling (a refused entry, a failed look-up),
    // so nothing moves. The action writes what it accepts into the grid itself.
    using EnterAction = std::function<bool(int col, int row)>;
    // The window's own clean-up before a line is taken away (row about to go).
    using RowHook = std::function<void(int row)>;
    // A window whose exempt columns depend on the line (the pharmacy's "00" code) answers here;
    // unset, ExemptColumns decides.
    using ExemptRule = std::function<bool(int col, bool inTable)>;

    GridEntry(QWidget& form, MSHFlexGrid& grid, QLineEdit& text, QLabel& prompt, Setup setup, QObject* parent = nullptr);

    EnterAction onEnter;
    // Run by the Delete command after Yes and, where the window asks for it, by F3.
    RowHook onDeleteLine;
    bool cleanUpOnF3 = false;
    // Run once F3 has taken a line away.
    std::function<void()> afterF3;
    ExemptRule exemptRule;
    // The column after whose Enter the cursor goes to column 1 (of the row below); unset,
    // Setup::lastEntryColumn. The charge windows wrap after the quantity, or the fee of a doctor.
    std::function<int(int row)> wrapColumn;

    // The window's load: tables set, the grid laid out with one data row, the text box on row 1,
    // column 1. Keys typed from here until the window is ready for them (shown, its box open with
    // the keyboard, nothing modal over it) are held and then given in order to the box alone; a
    // window never ready (a box or dialog over it, closed, never shown, its box shut, 5 s gone)
    // drops them. None goes to the button that opened the window, to a box's default answer or to
    // whatever held the keyboard meanwhile.
    void Load();

    void PutTextBox(int col, int row);
    bool ExcemptCol(int col) const;
    bool CompleteRow(int row) const;
    void AddRow(int row);
    void DeleteRow(int row);
    // True when a row other than the current one holds the code (with the current row's
    // department, when the key has one).
    bool Check_Code(const QString& code) const;
    bool QualifiedRow(int row) const;
    // True while the box holds text typed into it and not yet entered: its text is not what the
    // cell under it holds.
    bool typing() const;
    // The window's Delete button.
    void DeleteCommand();

    // Loads the text box with a text, whole even where it is longer than the column's limit (a
    // code of five characters under a limit of four): the limit is for typing.
    void LoadTextBox(const QString& text);
    // After the window itself took rows away (the exams of a profile): the rows are numbered 1 to
    // n again, RowCounter follows, and the text box goes to the same column of `row`.
    void RowsRemoved(int row);

    Setup& setup() { return m_setup; }
    qint16 RowCounter() const { return m_rowCounter; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void txtEntry_GotFocus();
    // KeyPress: the character to use, 0 to swallow it.
    int txtEntry_KeyPress(int keyAscii) const;
    // KeyDown: true when the key was handled here.
    bool txtEntry_KeyDown(int keyCode);
    void moveTo(int row, int col);
    bool inTables(int col) const { return col >= 0 && col < kTableColumns; }
    bool servesColumn(int col) const;
    void setLengthLimit(int col);
    void renumber();
    // A row's number as the numbering writes it when the row is added.
    QString numberText(int number) const;
    QString src(const char* what) const;

    QWidget& m_form;
    MSHFlexGrid& m_grid;
    QLineEdit& m_text;
    QLabel& m_prompt;
    Setup m_setup;
    qint16 m_rowCounter = 1;
    bool m_removing = false;
    // Loaded before the window showed: the text box takes the focus as it shows.
    bool m_focusOnShow = false;
    // Keys typed while the window loads, held for the box.
    class KeysWhileLoading;
    KeysWhileLoading* m_keysWhileLoading = nullptr;
};
