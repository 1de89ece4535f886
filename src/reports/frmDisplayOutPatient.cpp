/*
 * Runs a modal search of registered out-patients: text typed in the box goes to a stored
 * procedure, the result fills the grid, and picking a row keeps its ID number and accepts the
 * dialog. Box and grid feed each other, because moving through the grid writes the row's text back
 * into the box. Displayer.DisplayerLoading keeps that from going round in circles: while it is
 * true the handlers react to changes, and while it is false they ignore the changes the code makes
 * itself. Show_Displayer sets the titles and the grid's measures on the shared window.
 */
#include "reports/frmDisplayOutPatient.h"

#include "common/DataList.h"
#include "platform/components/clsKeyFilter.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/MSHFlexGrid.h"
#include "base/Controls.h"
#include "base/Forms.h"
#include "base/SearchText.h"
#include "platform/controls/VbColor.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr auto kSearchRegisteredOPD = "CLINICAL_AREA..sp_Search_SubRegisteredOPD";

int allUppers(int keyAscii)
{
    // Stands in while the program's shared key filter is not set, so typing works either way.
    static const clsKeyFilter fallback;
    return (KeyFilter ? KeyFilter : &fallback)->AllUppers(keyAscii);
}

// Reads a comma-ended list: entry n is the text up to the next comma, the character right after
// a comma never ends an entry, and the text after the last comma is ignored.
template <typename Apply>
void applyList(const QString& list, Apply apply)
{
    // "100,2500," applies 100 to entry 0 and 2500 to entry 1; without the last comma, 2500 would
    // be ignored. In "100,,200," the second comma directly follows the first and is skipped, so
    // entry 1 reads ",200", has no leading number and is not applied.
    qsizetype start = 0;
    qsizetype searchFrom = 0;
    int n = 0;
    for (qsizetype comma; (comma = list.indexOf(QLatin1Char(','), searchFrom)) >= 0; ++n) {
        const QString entry = list.mid(start, comma - start).trimmed();
        // Takes the leading number and drops what follows, so "120x" gives 120 and "-5" gives -5.
        // An entry without a number is passed over but still counts, which keeps later entries at
        // their own positions.
        qsizetype digits = 0;
        while (digits < entry.size() && (entry[digits].isDigit() || (digits == 0 && entry[0] == QLatin1Char('-'))))
            ++digits;
        bool ok = false;
        const int value = entry.left(digits).toInt(&ok);
        if (ok)
            apply(n, value);
        start = comma + 1;
        // This may point past the end of the list; indexOf then returns -1 and the loop ends.
        searchFrom = comma + 2;
    }
}

} // namespace

frmDisplayOutPatient::frmDisplayOutPatient()
{
    setObjectName(QStringLiteral("frmDisplayOutPatient"));
    setWindowTitle(QStringLiteral("Displayer Window"));
    Forms::setTitleBar(this, {.toolWindow = true});
    setModal(true);
    setFixedSize(twipsSize(8415, 6750));

    ControlBuilder b(this);
    const QFont titleFont = formFont(15.75, true, QStringLiteral("Tahoma"));
    lblTitle = b.label(QStringLiteral("lblTitle"), QStringLiteral("Search Patient "), 0, 0, 8415, 555);
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTitle->setAutoFillBackground(true);
    QPalette band = lblTitle->palette();
    band.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    band.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    lblTitle->setPalette(band);
    imgTitle = b.label(QStringLiteral("imgTitle"), QString(), 60, 60, 480, 480);
    imgTitle->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(24, 24));
    lblSTitle = b.label(QStringLiteral("lblSTitle"), QStringLiteral("Search Patient"), 600, 60, 5000, 480);
    lblSTitle->setFont(titleFont);
    lblSTitle->setPalette(band);

    txtSearchStr = b.textBox(QStringLiteral("txtSearchStr"), 120, 660, 6855, 345);
    txtSearchStr->setMaxLength(kSearchTextLength);
    cmdSearch = b.button(QStringLiteral("cmdSearch"), QStringLiteral("&Cancel"), 7080, 645, 1215, 375);
    // Push buttons in a QDialog are auto-default, so Enter could press this one and cancel the
    // window. Enter is meant for the search and the pick.
    cmdSearch->setAutoDefault(false);

    QFont frameFont = formFont(8.25, true);
    frameFont.setItalic(true);
    fraDispWinFrame = b.groupBox(QStringLiteral("fraDispWinFrame"), QStringLiteral("Patients Table"), 120, 1080, 8175, 4860);
    fraDispWinFrame->setFont(frameFont);
    ControlBuilder frame = b.on(fraDispWinFrame);
    grdDispWindow = frame.add<MSHFlexGrid>(QStringLiteral("grdDispWindow"), 120, 300, 7935, 4095);
    // The frame's caption font would pass to the grid; the grid draws in the program's font.
    grdDispWindow->setFont(formFont());
    grdDispWindow->setSelectionMode(MSHFlexGrid::SelectionByRow);
    lblTotalCap = frame.label(QStringLiteral("lblTotalCap"), QStringLiteral("Total Patients Listed:"), 120, 4470, 2000, 255);
    lblTotal = frame.label(QStringLiteral("lblTotal"), QStringLiteral("0"), 2160, 4470, 1200, 255);

    chkAutoSearch = b.checkBox(QStringLiteral("chkAutoSearch"), QStringLiteral("AutoSearch"), 120, 6060, 1500, 300);
    chkAutoSearch->setChecked(true);
    imgHelpTip = b.label(QStringLiteral("imgHelpTip"), QString(), 1800, 6060, 300, 300);
    imgHelpTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    lblHelpTip = b.label(QStringLiteral("lblHelpTip"), QStringLiteral("Help Tip"), 2160, 6060, 6135, 300);
    lblHelpTip->setFont(frameFont);

    connect(txtSearchStr, &QLineEdit::textChanged, this, [this] { txtSearchStr_Change(); });
    connect(cmdSearch, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkAutoSearch, &QCheckBox::clicked, this, [this] { chkAutoSearch_Click(); });
    connect(grdDispWindow, &MSHFlexGrid::GotFocus, this, [this] { grdDispWindow_GotFocus(); });
    connect(grdDispWindow, &MSHFlexGrid::SelChange, this, [this] { grdDispWindow_SelChange(); });
    // The key code arrives by reference, so the handler can swallow a key by setting it to 0.
    connect(grdDispWindow, &MSHFlexGrid::KeyDown, this,
            [this](int& keyCode, Qt::KeyboardModifiers) { grdDispWindow_KeyDown(keyCode); });
    connect(grdDispWindow, &MSHFlexGrid::DblClick, this, [this] {
        if (hasDataRows())
            pickCurrentRow();
    });
    // The filter sees each key before the line edit does, which lets it handle Enter and Down and
    // replace typed letters.
    txtSearchStr->installEventFilter(this);

    Form_Load();
}

frmDisplayOutPatient::~frmDisplayOutPatient() = default;

void frmDisplayOutPatient::Form_Load()
{
    // Turns the handlers on for the window's life; WriteToBox switches them off for a moment. The
    // picked flag starts false, so a cancelled window does not report a pick.
    Displayer.DisplayerLoading = true;
    Displayer.DisplayerRowPicked = false;
    Init_DisplayGrid();
    txtSearchStr->setCursorPosition(int(txtSearchStr->text().size()));
}

void frmDisplayOutPatient::Init_DisplayGrid()
{
    grdDispWindow->Clear();
    grdDispWindow->setLayout(QStringLiteral(" | Name | Id. Num | Hosp. Num | Billing Date | Adm. Date "),
                             {100, 2500, 1000, 1100, 2100, 2100});
}

// The row count alone is not enough, so the grid is also asked whether its ID column is empty.
// Everything that picks a row or moves into the grid relies on this test.
bool frmDisplayOutPatient::hasDataRows() const
{
    return grdDispWindow->Rows() > grdDispWindow->FixedRows() && !grdDispWindow->isEmptyGrid(DisplayCol::IDNum);
}

// Searches in mode 1 and does nothing in any other. The grid is refilled from the box's current
// text, and the number of rows filled becomes the total shown.
void frmDisplayOutPatient::Data_Displayer()
{
    if (s_mode != 1)
        return;
    runGuarded({}, [this] {
        Recordset rs = Db().CallProcedure(QString::fromLatin1(kSearchRegisteredOPD), {txtSearchStr->text()});
        const int count = fillDataList(*grdDispWindow, rs, DataList{{}, DataList::Fill::Bound});
        lblTotal->setText(QString::number(count));
    });
}

void frmDisplayOutPatient::txtSearchStr_Change()
{
    // The flag is false while WriteToBox copies a row's text into the box. Without this test, that
    // copy would start a new search and replace the list the user is moving through.
    if (Displayer.DisplayerLoading && chkAutoSearch->isChecked())
        Data_Displayer();
}

bool frmDisplayOutPatient::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearchStr && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (txtSearchStr_KeyDown(KeyCode::fromQtKey(key->key())))
            return true;
        // Typed letters arrive as capitals.
        const QString typed = key->text();
        // Keys without a single printable character, such as arrows and most control combinations,
        // go on to the line edit untouched.
        if (typed.size() == 1 && typed[0].isPrint()) {
            const int upper = allUppers(typed[0].unicode());
            if (upper != typed[0].unicode()) {
                // insert replaces any selected text and fires textChanged, so the search runs as
                // for normal typing. Returning true drops the original key: an "a" (97) that comes
                // back as 65 goes in as "A" and not also as "a".
                txtSearchStr->insert(QString(QChar(char16_t(upper))));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmDisplayOutPatient::txtSearchStr_KeyDown(int keyCode)
{
    switch (keyCode) {
    case KeyCode::Return:
        HitSelect();
        return true;
    case KeyCode::Down:
        if (hasDataRows()) {
            // Goes to the second data row when there is one, otherwise to the first. With one
            // fixed row, 5 rows leave 4 data rows and select row 2, while 2 rows leave 1 and
            // select row 1. Moving the focus then runs grdDispWindow_GotFocus.
            grdDispWindow->setRow(grdDispWindow->Rows() - grdDispWindow->FixedRows() >= 2 ? 2 : 1);
            grdDispWindow->view()->setFocus(Qt::OtherFocusReason);
        }
        // Down is consumed even when the list is empty, so the focus stays in the box.
        return true;
    case KeyCode::Back:
    case KeyCode::Delete: {
        const QString text = txtSearchStr->text();
        const bool wholeSelected = !text.isEmpty() && txtSearchStr->selectedText() == text;
        if (text.size() == 1 || (keyCode == KeyCode::Delete && wholeSelected))
            Data_Displayer();
        // Returning false lets the line edit do the deletion itself.
        return false;
    }
    default:
        return false;
    }
}

// Enter depends on AutoSearch. When it is off, Enter runs the search and never picks; when it is
// on, the list already follows the text, so Enter picks the current row if there is one.
void frmDisplayOutPatient::HitSelect()
{
    if (!chkAutoSearch->isChecked()) {
        Data_Displayer();
        return;
    }
    if (hasDataRows())
        pickCurrentRow();
}

void frmDisplayOutPatient::chkAutoSearch_Click()
{
    txtSearchStr->setCursorPosition(int(txtSearchStr->text().size()));
    txtSearchStr->setFocus(Qt::OtherFocusReason);
}

void frmDisplayOutPatient::grdDispWindow_GotFocus()
{
    if (!hasDataRows())
        return;
    HighLight_DisplayRow(1, false);
    WriteToBox();
}

void frmDisplayOutPatient::grdDispWindow_SelChange()
{
    // Moving the selection from code, as Highlight_SelectedRow does, also lands here. The flag is
    // false at those times, which stops WriteToBox from calling itself again.
    if (Displayer.DisplayerLoading)
        WriteToBox();
}

void frmDisplayOutPatient::grdDispWindow_KeyDown(int& keyCode)
{
    if (keyCode == KeyCode::Back) {
        // Backspace in the grid goes back to the box with its text selected, so the next typed
        // letter starts a new search text.
        txtSearchStr->setFocus(Qt::OtherFocusReason);
        txtSearchStr->selectAll();
        keyCode = 0;
    } else if (keyCode == KeyCode::Return && hasDataRows()) {
        keyCode = 0;
        pickCurrentRow();
    }
}

// Copies the current row's text into the box and marks the whole row. The flag is off throughout,
// so neither the new text nor the moved selection sets off a handler, and redrawing waits until
// both are done.
void frmDisplayOutPatient::WriteToBox()
{
    Displayer.DisplayerLoading = false;
    Displayer.DisplayerHighlight = QStringLiteral("False");
    grdDispWindow->setRedraw(false);
    const int column = grdDispWindow->Col();
    txtSearchStr->setText(grdDispWindow->TextMatrix(grdDispWindow->Row(), DisplayCol::Text));
    grdDispWindow->setCol(column);
    Highlight_SelectedRow();
    grdDispWindow->setRedraw(true);
    Displayer.DisplayerLoading = true;
    Displayer.DisplayerHighlight = QStringLiteral("True");
}

void frmDisplayOutPatient::HighLight_DisplayRow(int row, bool highlight)
{
    const QColor colour = vbColor(highlight ? 0xFFFF00u : 0xFFFFFFu);
    for (int c = 0; c < grdDispWindow->Cols(); ++c)
        grdDispWindow->setCellBackColor(row, c, colour);
}

void frmDisplayOutPatient::Highlight_SelectedRow()
{
    // Saved and restored instead of set to true, because WriteToBox calls this with the flag
    // already off and needs it to stay off until it has finished.
    const bool loading = Displayer.DisplayerLoading;
    Displayer.DisplayerLoading = false;
    // The selection starts at column 0 of the current row and reaches to the last column of that
    // same row, which marks one full row.
    grdDispWindow->setCol(0);
    grdDispWindow->setRowSel(grdDispWindow->Row());
    grdDispWindow->setColSel(grdDispWindow->Cols() - 1);
    Displayer.DisplayerLoading = loading;
}

// Each caller checks hasDataRows first. The ID number and the picked flag are set before accept,
// so they are ready when the dialog closes.
void frmDisplayOutPatient::pickCurrentRow()
{
    s_idNum = grdDispWindow->TextMatrix(grdDispWindow->Row(), DisplayCol::IDNum);
    Displayer.DisplayerRowPicked = true;
    accept();
}

// Prepares the shared window but does not open it. Both lists must end in a comma, since applyList
// ignores the text after the last one.
void Show_Displayer(qint16 cols, qint16 rows, qint16 fixedCols, qint16 fixedRows, const QString& header,
                    const QString& helpLine, const QString& colWidths, const QString& rowHeights,
                    const QString& title)
{
    frmDisplayOutPatient& w = frmDisplayOutPatient::Get();
    w.setWindowTitle(title);
    w.lblTitle->setText(QStringLiteral("   ") + title);
    w.lblSTitle->setText(QStringLiteral("   ") + title);
    MSHFlexGrid* grid = w.grdDispWindow;
    // The row and column counts are set before the lists are applied, because the bounds tests
    // below read them from the grid.
    grid->setCols(cols);
    grid->setRows(rows);
    grid->setFixedCols(fixedCols);
    grid->setFixedRows(fixedRows);
    grid->setFormatString(header);
    w.lblHelpTip->setText(helpLine);
    applyList(colWidths, [grid](int n, int twips) {
        // Surplus entries are dropped: with 3 columns, a fourth width has no effect. Columns
        // without an entry keep the width they have.
        if (n < grid->Cols())
            grid->setColWidth(n, twips);
    });
    applyList(rowHeights, [grid](int n, int twips) {
        if (n < grid->Rows())
            grid->setRowHeight(n, twips);
    });
}
