#include "reports/frmDisplayOutPatient.h"

#include "platform/components/clsKeyFilter.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/MSHFlexGrid.h"
#include "base/Controls.h"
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
    static const clsKeyFilter fallback;
    return (KeyFilter ? KeyFilter : &fallback)->AllUppers(keyAscii);
}

// Reads a comma-ended list: entry n is the text up to the next comma, the character right after
// a comma never ends an entry, and the text after the last comma is ignored.
template <typename Apply>
void applyList(const QString& list, Apply apply)
{
    qsizetype start = 0;
    qsizetype searchFrom = 0;
    int n = 0;
    for (qsizetype comma; (comma = list.indexOf(QLatin1Char(','), searchFrom)) >= 0; ++n) {
        const QString entry = list.mid(start, comma - start).trimmed();
        qsizetype digits = 0;
        while (digits < entry.size() && (entry[digits].isDigit() || (digits == 0 && entry[0] == QLatin1Char('-'))))
            ++digits;
        bool ok = false;
        const int value = entry.left(digits).toInt(&ok);
        if (ok)
            apply(n, value);
        start = comma + 1;
        searchFrom = comma + 2;
    }
}

} // namespace

frmDisplayOutPatient::frmDisplayOutPatient()
{
    setObjectName(QStringLiteral("frmDisplayOutPatient"));
    setWindowTitle(QStringLiteral("Displayer Window"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(twipsSize(8415, 6750));

    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPointSizeF(15.75);
    titleFont.setBold(true);
    lblTitle = new QLabel(QStringLiteral("Search Patient "), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTitle->setAutoFillBackground(true);
    QPalette band = lblTitle->palette();
    band.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    band.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    lblTitle->setPalette(band);
    lblTitle->setGeometry(twipsRect(0, 0, 8415, 555));
    imgTitle = new QLabel(this);
    imgTitle->setObjectName(QStringLiteral("imgTitle"));
    imgTitle->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(24, 24));
    imgTitle->setGeometry(twipsRect(60, 60, 480, 480));
    lblSTitle = new QLabel(QStringLiteral("Search Patient"), this);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblSTitle->setTextFormat(Qt::PlainText);
    lblSTitle->setFont(titleFont);
    lblSTitle->setPalette(band);
    lblSTitle->setGeometry(twipsRect(600, 60, 5000, 480));

    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    txtSearchStr->setGeometry(twipsRect(120, 660, 6855, 345));
    txtSearchStr->setMaxLength(kSearchTextLength);
    cmdSearch = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setGeometry(twipsRect(7080, 645, 1215, 375));
    cmdSearch->setAutoDefault(false);

    fraDispWinFrame = new QGroupBox(QStringLiteral("Patients Table"), this);
    fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
    QFont frameFont(QStringLiteral("Arial"));
    frameFont.setPointSizeF(8.25);
    frameFont.setBold(true);
    frameFont.setItalic(true);
    fraDispWinFrame->setFont(frameFont);
    fraDispWinFrame->setGeometry(twipsRect(120, 1080, 8175, 4860));
    grdDispWindow = new MSHFlexGrid(fraDispWinFrame);
    grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    grdDispWindow->setFont(formFont());
    grdDispWindow->setGeometry(twipsRect(120, 300, 7935, 4095));
    grdDispWindow->setSelectionMode(MSHFlexGrid::SelectionByRow);
    lblTotalCap = new QLabel(QStringLiteral("Total Patients Listed:"), fraDispWinFrame);
    lblTotalCap->setObjectName(QStringLiteral("lblTotalCap"));
    lblTotalCap->setGeometry(twipsRect(120, 4470, 2000, 255));
    lblTotal = new QLabel(QStringLiteral("0"), fraDispWinFrame);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setTextFormat(Qt::PlainText);
    lblTotal->setGeometry(twipsRect(2160, 4470, 1200, 255));

    chkAutoSearch = new QCheckBox(QStringLiteral("AutoSearch"), this);
    chkAutoSearch->setObjectName(QStringLiteral("chkAutoSearch"));
    chkAutoSearch->setGeometry(twipsRect(120, 6060, 1500, 300));
    chkAutoSearch->setChecked(true);
    imgHelpTip = new QLabel(this);
    imgHelpTip->setObjectName(QStringLiteral("imgHelpTip"));
    imgHelpTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    imgHelpTip->setGeometry(twipsRect(1800, 6060, 300, 300));
    lblHelpTip = new QLabel(QStringLiteral("Help Tip"), this);
    lblHelpTip->setObjectName(QStringLiteral("lblHelpTip"));
    lblHelpTip->setTextFormat(Qt::PlainText);
    lblHelpTip->setFont(frameFont);
    lblHelpTip->setGeometry(twipsRect(2160, 6060, 6135, 300));

    connect(txtSearchStr, &QLineEdit::textChanged, this, [this] { txtSearchStr_Change(); });
    connect(cmdSearch, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkAutoSearch, &QCheckBox::clicked, this, [this] { chkAutoSearch_Click(); });
    connect(grdDispWindow, &MSHFlexGrid::GotFocus, this, [this] { grdDispWindow_GotFocus(); });
    connect(grdDispWindow, &MSHFlexGrid::SelChange, this, [this] { grdDispWindow_SelChange(); });
    connect(grdDispWindow, &MSHFlexGrid::KeyDown, this,
            [this](int& keyCode, Qt::KeyboardModifiers) { grdDispWindow_KeyDown(keyCode); });
    connect(grdDispWindow, &MSHFlexGrid::DblClick, this, [this] {
        if (hasDataRows())
            pickCurrentRow();
    });
    txtSearchStr->installEventFilter(this);

    Form_Load();
}

frmDisplayOutPatient::~frmDisplayOutPatient() = default;

void frmDisplayOutPatient::Form_Load()
{
    Displayer.DisplayerLoading = true;
    Displayer.DisplayerRowPicked = false;
    Init_DisplayGrid();
    txtSearchStr->setCursorPosition(int(txtSearchStr->text().size()));
}

void frmDisplayOutPatient::Init_DisplayGrid()
{
    grdDispWindow->Clear();
    grdDispWindow->setFormatString(QStringLiteral(" | Name | Id. Num | Hosp. Num | Billing Date | Adm. Date "));
    const int widths[] = {100, 2500, 1000, 1100, 2100, 2100};
    for (int c = 0; c < 6; ++c)
        grdDispWindow->setColWidth(c, widths[c]);
}

bool frmDisplayOutPatient::hasDataRows() const
{
    return grdDispWindow->Rows() > grdDispWindow->FixedRows() && !grdDispWindow->isEmptyGrid(1);
}

void frmDisplayOutPatient::Data_Displayer()
{
    if (s_mode != 1)
        return;
    try {
        Recordset rs = Db().CallProcedure(QString::fromLatin1(kSearchRegisteredOPD), {txtSearchStr->text()});
        grdDispWindow->setDataSource(rs);
        lblTotal->setText(QString::number(rs.RecordCount()));
        rs.Close();
    } catch (const DbError& e) {
        ReportDbError(e);
    }
}

void frmDisplayOutPatient::txtSearchStr_Change()
{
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
        if (typed.size() == 1 && typed[0].isPrint()) {
            const int upper = allUppers(typed[0].unicode());
            if (upper != typed[0].unicode()) {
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
            grdDispWindow->setRow(grdDispWindow->Rows() - grdDispWindow->FixedRows() >= 2 ? 2 : 1);
            grdDispWindow->view()->setFocus(Qt::OtherFocusReason);
        }
        return true;
    case KeyCode::Back:
    case KeyCode::Delete: {
        const QString text = txtSearchStr->text();
        const bool wholeSelected = !text.isEmpty() && txtSearchStr->selectedText() == text;
        if (text.size() == 1 || (keyCode == KeyCode::Delete && wholeSelected))
            Data_Displayer();
        return false;
    }
    default:
        return false;
    }
}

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
    if (Displayer.DisplayerLoading)
        WriteToBox();
}

void frmDisplayOutPatient::grdDispWindow_KeyDown(int& keyCode)
{
    if (keyCode == KeyCode::Back) {
        txtSearchStr->setFocus(Qt::OtherFocusReason);
        txtSearchStr->selectAll();
        keyCode = 0;
    } else if (keyCode == KeyCode::Return && hasDataRows()) {
        keyCode = 0;
        pickCurrentRow();
    }
}

void frmDisplayOutPatient::WriteToBox()
{
    Displayer.DisplayerLoading = false;
    Displayer.DisplayerHighlight = QStringLiteral("False");
    grdDispWindow->setRedraw(false);
    const int column = grdDispWindow->Col();
    txtSearchStr->setText(grdDispWindow->TextMatrix(grdDispWindow->Row(), 0));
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
    const bool loading = Displayer.DisplayerLoading;
    Displayer.DisplayerLoading = false;
    grdDispWindow->setCol(0);
    grdDispWindow->setRowSel(grdDispWindow->Row());
    grdDispWindow->setColSel(grdDispWindow->Cols() - 1);
    Displayer.DisplayerLoading = loading;
}

void frmDisplayOutPatient::pickCurrentRow()
{
    s_idNum = grdDispWindow->TextMatrix(grdDispWindow->Row(), 1);
    Displayer.DisplayerRowPicked = true;
    accept();
}

void Show_Displayer(qint16 cols, qint16 rows, qint16 fixedCols, qint16 fixedRows, const QString& header,
                    const QString& helpLine, const QString& colWidths, const QString& rowHeights,
                    const QString& title)
{
    frmDisplayOutPatient& w = frmDisplayOutPatient::Get();
    w.setWindowTitle(title);
    w.lblTitle->setText(QStringLiteral("   ") + title);
    w.lblSTitle->setText(QStringLiteral("   ") + title);
    MSHFlexGrid* grid = w.grdDispWindow;
    grid->setCols(cols);
    grid->setRows(rows);
    grid->setFixedCols(fixedCols);
    grid->setFixedRows(fixedRows);
    grid->setFormatString(header);
    w.lblHelpTip->setText(helpLine);
    applyList(colWidths, [grid](int n, int twips) {
        if (n < grid->Cols())
            grid->setColWidth(n, twips);
    });
    applyList(rowHeights, [grid](int n, int twips) {
        if (n < grid->Rows())
            grid->setRowHeight(n, twips);
    });
}
