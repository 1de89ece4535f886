#include "platform/components/frmPatientIndexPick.h"

#include "platform/controls/MSHFlexGrid.h"
#include "base/Twips.h"
#include "base/DbError.h"
#include "base/MsgBox.h"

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

    lblSearch = new QLabel(searchCaption, this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    lblSearch->setGeometry(twipsRect(120, 150, 1200, 300));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(twipsRect(1350, 120, 3600, 330));
    lblSearch->setBuddy(txtSearch);
    lblSearch->setVisible(searchable);
    txtSearch->setVisible(searchable);

    mshflexList = new MSHFlexGrid(this);
    mshflexList->setObjectName(QStringLiteral("mshflexList"));
    mshflexList->setGeometry(twipsRect(120, 570, 9360, 4000));
    mshflexList->setSelectionMode(MSHFlexGrid::SelectionByRow);

    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setGeometry(twipsRect(120, 4800, 4000, 300));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(6480, 4700, 1400, 420));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(8040, 4700, 1400, 420));

    connect(txtSearch, &QLineEdit::textEdited, this, [this] { Load_List(); });
    connect(mshflexList, &MSHFlexGrid::DblClick, this, &frmPatientIndexPick::cmdOK_Click);
    connect(mshflexList, &MSHFlexGrid::KeyPress, this, [this](int& key) {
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
    try {
        Recordset rs = m_loader(txtSearch->text().trimmed());
        mshflexList->Clear();
        mshflexList->setFixedCols(0);
        mshflexList->setRows(2);
        mshflexList->setDataSource(rs);
        for (int c = 0; c < mshflexList->Cols(); ++c)
            mshflexList->setColWidth(c, c == 1 ? 3000 : 1500);
        const int records = rs.RecordCount();
        rs.Close();
        if (records == 0)
            mshflexList->setRows(2);
        lblCount->setText(QStringLiteral("%1 record(s)").arg(records));
        if (records > 0)
            mshflexList->setRow(1);
    } catch (const DbError& e) {
        MsgBox(e.Description(), vbCritical, windowTitle());
    }
}

void frmPatientIndexPick::cmdOK_Click()
{
    const QString key = mshflexList->TextMatrix(mshflexList->Row(), 0).trimmed();
    if (mshflexList->Row() < 1 || key.isEmpty())
        return;
    m_picked = key;
    accept();
}
