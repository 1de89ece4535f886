/*
 * Runs a picking dialog whose records come from the caller's loader and whose captions and columns
 * can be set through a Look. Both constructors end in Load_List, which runs again at each edit of
 * the search text. The event filter carries the arrow and page keys from the search box to the
 * grid, and cmdOK_Click keeps the current row's key for the caller and accepts.
 */
#include "platform/components/frmPickList.h"

#include "platform/controls/MSHFlexGrid.h"
#include "base/Controls.h"
#include "base/Forms.h"
#include "base/SearchText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmPickList::frmPickList(const QString& caption, Loader loader, bool searchable, QWidget* owner)
    : frmPickList(caption, std::move(loader), searchable, Look(), owner)
{
}

// The loader and the look are stored before the body runs, because Load_List at its end already
// uses both.
frmPickList::frmPickList(const QString& caption, Loader loader, bool searchable, const Look& look, QWidget* owner)
    : QDialog(owner), m_loader(std::move(loader)), m_look(look)
{
    setObjectName(look.objectName);
    setWindowTitle(caption);
    Forms::setTitleBar(this);
    setFixedSize(twips(9600), twips(5400));

    ControlBuilder b(this);
    lblSearch = b.label(QStringLiteral("lblSearch"), look.searchCaption, 120, 150, 1200, 300);
    txtSearch = b.textBox(QStringLiteral("txtSearch"), 1350, 120, 3600, 330);
    txtSearch->setMaxLength(kSearchTextLength);
    lblSearch->setBuddy(txtSearch);
    lblSearch->setVisible(searchable);
    txtSearch->setVisible(searchable);

    mshflexList = b.add<MSHFlexGrid>(QStringLiteral("mshflexList"), 120, 570, 9360, 4000);
    mshflexList->setSelectionMode(MSHFlexGrid::SelectionByRow);
    mshflexList->setKeepTextsWhole(true);

    lblCount = b.label(QStringLiteral("lblCount"), QString(), 120, 4800, 4000, 300);
    cmdOK = b.button(QStringLiteral("cmdOK"), QStringLiteral("&OK"), 6480, 4700, 1400, 420);
    cmdCancel = b.button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 8040, 4700, 1400, 420);

    connect(txtSearch, &QLineEdit::textEdited, this, [this] { Load_List(); });
    // Lets eventFilter see the box's keys before the box handles them.
    txtSearch->installEventFilter(this);
    connect(mshflexList, &MSHFlexGrid::DblClick, this, &frmPickList::cmdOK_Click);
    connect(mshflexList, &MSHFlexGrid::KeyPress, this, [this](int& key) {
        if (key == Qt::Key_Return || key == 13) {
            key = 0;
            cmdOK_Click();
        }
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmPickList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Load_List();
}

void frmPickList::Load_List()
{
    runGuarded({}, [this] {
        Recordset rs = m_loader(txtSearch->text().trimmed());
        mshflexList->Clear();
        mshflexList->setFixedCols(0);
        mshflexList->setRows(2);
        // Without widths in the look, the columns are sized from the record's fields: four fields
        // give 1500, 3000, 1500 and 1500. With them, the look's format and widths are used
        // instead.
        if (m_look.widths.empty()) {
            // The name gets the room; every other field the same width.
            std::vector<int> widths(size_t(rs.FieldCount()), 1500);
            if (widths.size() > ListCol::Name)
                widths[ListCol::Name] = 3000;
            mshflexList->setDataSource(rs, widths);
        } else {
            mshflexList->setDataSource(rs);
            // Applied after the data is bound, since it passes on the row count that the records
            // gave the grid.
            mshflexList->setLayout(m_look.format, m_look.widths, mshflexList->Rows());
        }
        const int records = rs.RecordCount();
        rs.Close();
        // Keeps a blank row 1 under the heading; its empty key is what eventFilter and cmdOK_Click
        // test for.
        if (records == 0)
            mshflexList->setRows(2);
        lblCount->setText(QStringLiteral("%1 record(s)").arg(records));
        if (records > 0)
            mshflexList->setRow(1);
    }, windowTitle());
}

// The nurse who typed the start of a name moves to her row from the search box, as in any list:
// the key goes on to the list, which takes the focus, and Enter there picks the row she reached.
bool frmPickList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != txtSearch || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Other keys, letters and Enter among them, return false and go on to the search box as usual.
    if (key != Qt::Key_Down && key != Qt::Key_Up && key != Qt::Key_PageDown && key != Qt::Key_PageUp)
        return false;
    // With nothing listed the focus stays in the box, so the user can go on correcting the text.
    // The row count is tested first because row 1 must exist before it is read.
    if (mshflexList->Rows() < 2 || mshflexList->TextMatrix(1, ListCol::Key).trimmed().isEmpty())
        return false;
    mshflexList->setFocus(Qt::OtherFocusReason);
    // Looked up after the focus has moved, because the widget that really holds it may not be the
    // grid object itself. If the application has no focus widget, the grid gets the key.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : mshflexList;
    // A fresh event on the stack is enough: sendEvent delivers it before returning and does not
    // take ownership.
    QKeyEvent moved(QEvent::KeyPress, key, static_cast<QKeyEvent*>(event)->modifiers());
    QCoreApplication::sendEvent(target, &moved);
    // True stops the original key here, so the search box does not act on it as well.
    return true;
}

void frmPickList::cmdOK_Click()
{
    const QString key = mshflexList->TextMatrix(mshflexList->Row(), ListCol::Key).trimmed();
    // Refuses the heading, row 0, and the blank row of an empty list; the dialog stays open and
    // the picked key is unchanged.
    if (mshflexList->Row() < 1 || key.isEmpty())
        return;
    m_picked = key;
    accept();
}
