/*
 * Lets the user search diagnosis codes and pick one. Load_Codes runs once from the constructor and
 * again at each edit of the search text, refilling the grid from the stored procedure. A
 * double-click, Enter or the Pick button leads to cmdPick_Click, which keeps the code and accepts
 * the dialog; the caller then reads PickedCode.
 */
#include "platform/components/frmDiagnosisCodeSearch.h"

#include "base/Controls.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Connection.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kSearchProcedure = QStringLiteral("BUILD_FILE..sp_Search_ICD10Codes");
const QString kCodesFormat = QStringLiteral("<Code      |<Description");
// Grid columns by position, in the order of the headings in kCodesFormat.
enum CodeCol { Code = 0, Description = 1 };
} // namespace

frmDiagnosisCodeSearch::frmDiagnosisCodeSearch(Connection& connection, QWidget* owner)
    : QDialog(owner), m_connection(connection)
{
    setObjectName(QStringLiteral("frmDiagnosisCodeSearch"));
    setWindowTitle(QStringLiteral("ICD-10 Code Look-up"));
    setFixedSize(twips(9600), twips(6000));

    ControlBuilder b(this);
    lblSearch = b.label(QStringLiteral("lblSearch"), QStringLiteral("Code or &words"), 120, 150, 1300, 300);
    txtSearch = b.textBox(QStringLiteral("txtSearch"), 1450, 120, 4200, 330);
    // Longer than any code or description a nurse would type; the search stays a plain pattern.
    txtSearch->setMaxLength(60);
    lblSearch->setBuddy(txtSearch);
    mshflexCodes = b.add<MSHFlexGrid>(QStringLiteral("mshflexCodes"), 120, 570, 9360, 4400);
    mshflexCodes->setSelectionMode(MSHFlexGrid::SelectionByRow);
    lblCount = b.label(QStringLiteral("lblCount"), QString(), 120, 5100, 2400, 300);
    cmdPick = b.button(QStringLiteral("cmdPick"), QStringLiteral("&Pick"), 6480, 5250, 1400, 420);
    cmdClose = b.button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), 8040, 5250, 1400, 420);

    // textEdited fires for the user's typing but not for setText, so code that fills the box
    // itself must call Load_Codes afterwards.
    connect(txtSearch, &QLineEdit::textEdited, this, [this] { Load_Codes(); });
    connect(mshflexCodes, &MSHFlexGrid::DblClick, this, &frmDiagnosisCodeSearch::cmdPick_Click);
    connect(mshflexCodes, &MSHFlexGrid::KeyPress, this, [this](int& key) {
        if (key == 13) {
            key = 0;
            cmdPick_Click();
        }
    });
    connect(cmdPick, &QPushButton::clicked, this, &frmDiagnosisCodeSearch::cmdPick_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it reads the search box and fills the grid and the count label, which
    // must exist by then.
    Load_Codes();
}

void frmDiagnosisCodeSearch::Load_Codes()
{
    runGuarded(QString(), [this] {
        Recordset rs = m_connection.CallProcedure(kSearchProcedure, {txtSearch->text()});
        // Taken before the recordset is closed; the row handling and the count label below still
        // need it.
        const int records = rs.RecordCount();
        mshflexCodes->Clear();
        mshflexCodes->setFixedCols(0);
        mshflexCodes->setDataSource(rs);
        mshflexCodes->setLayout(kCodesFormat, {1300, 7700}, mshflexCodes->Rows());
        rs.Close();
        // Without matches the grid keeps its heading and one blank row, whose empty code
        // cmdPick_Click refuses. Otherwise the first match becomes current, so Enter picks it at
        // once.
        if (records == 0)
            mshflexCodes->setRows(2);
        else
            mshflexCodes->setRow(1);
        lblCount->setText(QStringLiteral("%1 code(s)").arg(records));
    }, windowTitle());
}

void frmDiagnosisCodeSearch::cmdPick_Click()
{
    const QString code = mshflexCodes->TextMatrix(mshflexCodes->Row(), CodeCol::Code).trimmed();
    if (code.isEmpty())
        return;
    m_picked = code;
    accept();
}
