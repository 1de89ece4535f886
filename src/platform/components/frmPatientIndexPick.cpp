/*
 * Offers a list of records and returns the key of the one picked. The caller's loader supplies the
 * records, called first from the constructor and then at each edit of the search box, so whatever
 * it refers to must be ready before construction and outlive the dialog. cmdOK_Click stores the
 * key and accepts; after a cancel PickedKey stays empty.
 */
#include "platform/components/frmPatientIndexPick.h"

#include "platform/controls/MSHFlexGrid.h"
#include "base/Controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmPatientIndexPick::frmPatientIndexPick(const QString& caption, Loader loader, bool searchable, QWidget* owner,
                                         const QString& searchCaption)
    : QDialog(owner), m_loader(std::move(loader))
{
    setObjectName(QStringLiteral("frmPatientIndexPick"));
    setWindowTitle(caption);
    setFixedSize(twips(9600), twips(5400));

    ControlBuilder b(this);
    lblSearch = b.label(QStringLiteral("lblSearch"), searchCaption, 120, 150, 1200, 300);
    txtSearch = b.textBox(QStringLiteral("txtSearch"), 1350, 120, 3600, 330);
    lblSearch->setBuddy(txtSearch);
    // A hidden box stays empty, so the loader of a list without search gets empty text.
    lblSearch->setVisible(searchable);
    txtSearch->setVisible(searchable);

    mshflexList = b.add<MSHFlexGrid>(QStringLiteral("mshflexList"), 120, 570, 9360, 4000);
    mshflexList->setSelectionMode(MSHFlexGrid::SelectionByRow);

    lblCount = b.label(QStringLiteral("lblCount"), QString(), 120, 4800, 4000, 300);
    cmdOK = b.button(QStringLiteral("cmdOK"), QStringLiteral("&OK"), 6480, 4700, 1400, 420);
    cmdCancel = b.button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 8040, 4700, 1400, 420);

    connect(txtSearch, &QLineEdit::textEdited, this, [this] { Load_List(); });
    connect(mshflexList, &MSHFlexGrid::DblClick, this, &frmPatientIndexPick::cmdOK_Click);
    connect(mshflexList, &MSHFlexGrid::KeyPress, this, [this](int& key) {
        // Enter may arrive as Qt's key code or as character 13. Zeroing the reference tells the
        // grid that the key has been used.
        if (key == Qt::Key_Return || key == 13) {
            key = 0;
            cmdOK_Click();
        }
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmPatientIndexPick::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Load_List();
}

void frmPatientIndexPick::Load_List()
{
    runGuarded({}, [this] {
        Recordset rs = m_loader(txtSearch->text().trimmed());
        mshflexList->Clear();
        mshflexList->setFixedCols(0);
        mshflexList->setRows(2);
        // The name gets the room; every other field the same width.
        std::vector<int> widths(size_t(rs.FieldCount()), 1500);
        // A recordset with one field has no Name column, and the test keeps the write inside the
        // vector. Three fields give widths of 1500, 3000 and 1500.
        if (widths.size() > ListCol::Name)
            widths[ListCol::Name] = 3000;
        mshflexList->setDataSource(rs, widths);
        // Read before Close, as the lines below still need the number.
        const int records = rs.RecordCount();
        rs.Close();
        // Leaves the heading and one blank row, whose empty key cannot be picked.
        if (records == 0)
            mshflexList->setRows(2);
        lblCount->setText(QStringLiteral("%1 record(s)").arg(records));
        if (records > 0)
            mshflexList->setRow(1);
    }, windowTitle());
}

void frmPatientIndexPick::cmdOK_Click()
{
    const QString key = mshflexList->TextMatrix(mshflexList->Row(), ListCol::Key).trimmed();
    // Row 0 is the heading, whose text would otherwise be taken for a key. On a blank row the
    // dialog simply stays open.
    if (mshflexList->Row() < 1 || key.isEmpty())
        return;
    m_picked = key;
    accept();
}
