#include "platform/components/frmStatementOfAccount.h"

#include "platform/controls/MSHFlexGrid.h"
#include "base/Controls.h"
#include "platform/server/Connection.h"
#include "base/Money.h"

#include <QLabel>

namespace {
const QString kPatientSql = QStringLiteral(R"sql(
SELECT LastName, FirstName, MiddleName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?
UNION ALL
SELECT LastName, FirstName, MiddleName FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = ?
LIMIT 1)sql");

// What the admission owes, oldest first: the charges posted to its bill (a reversal is a row of
// its own and takes its line back, its quantity with its amount, whichever sign its poster gave
// it), the cash assessments made on it and not revoked, and the payments taken on it (the
// cashier's receipts, its fund's payments), each taking its amount off. The lines go by the
// stored moment, which sorts as time runs (the month-first text shown does not: 1 PM before
// 9 AM, January before December), then as they were posted. A charge's empty payment is an empty
// number: a server types the union's column by its first lines, and the payments are numbers.
const QString kLinesSql = QStringLiteral(R"sql(
SELECT MDYTIME(TransDate) AS TransDate, TransDate AS Posted, RefNum, RevenueID, Description, Quantity, Amount, Discount, Payment FROM (
    SELECT TransDate, RefNum, RevenueID, COALESCE(Description, ItemID) AS Description,
           CASE WHEN EntryKind = 'C' THEN -ABS(Quantity) ELSE Quantity END AS Quantity,
           CASE WHEN EntryKind = 'C' THEN -ABS(Amount) ELSE Amount END AS Amount,
           CASE WHEN EntryKind = 'C' THEN -ABS(Discount) ELSE Discount END AS Discount,
           CAST(NULL AS INTEGER) AS Payment, 0 AS Kind, ChargeID AS Seq
    FROM BILLING..tbBillCharge WHERE IDNum = ?
    UNION ALL
    SELECT AssessDate, RefNum, RevenueID, COALESCE(Description, ItemID), Quantity, Amount, Discount, NULL, 1, LineKey
    FROM HEMODIALYSIS..tbHemoAssessment WHERE IDNum = ? AND Status <> 'R'
    UNION ALL
    SELECT PaymentDate, RefNum, '', 'PAYMENT, O.R. ' || IFNULL(ORNum, ''), NULL, NULL, NULL, Amount, 2, rowid
    FROM BILLING..tbcashassessment WHERE IDNum = ?
    UNION ALL
    SELECT PaymentDate, IFNULL(RefNum, ''), IFNULL(RevenueID, ''), 'FUND PAYMENT ' || IFNULL(CompanyID, ''), NULL, NULL,
           NULL, Amount, 3, PaymentID
    FROM BILLING..tbPDAFPayment WHERE IDNum = ?
)
ORDER BY Posted, Kind, Seq)sql");
} // namespace

frmStatementOfAccount::frmStatementOfAccount(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmStatementOfAccount"));
    setWindowTitle(QStringLiteral("Statement of Account"));
    // Drawn at this size; a larger frame (maximised with the other windows) gives the lines the room.
    resize(twips(10500), twips(6300));
    setMinimumSize(size());

    ControlBuilder b(this);
    lblPatient = b.label(QStringLiteral("lblPatient"), QString(), 120, 120, 10200, 300);
    lblPatient->setFont(formFont(9, true));
    lblNumbers = b.label(QStringLiteral("lblNumbers"), QString(), 120, 450, 10200, 300);

    mshflexStatement = b.add<MSHFlexGrid>(QStringLiteral("mshflexStatement"), 120, 840, 10260, 4600);

    lblPreparedBy = b.label(QStringLiteral("lblPreparedBy"), QString(), 120, 5600, 5000, 300);
    lblTotal = b.label(QStringLiteral("lblTotal"), QString(), 5400, 5600, 4980, 300);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setFont(formFont(9, true));

    followEdges(lblPatient, Qt::LeftEdge | Qt::RightEdge);
    followEdges(lblNumbers, Qt::LeftEdge | Qt::RightEdge);
    followEdges(mshflexStatement, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    followEdges(lblPreparedBy, Qt::BottomEdge);
    followEdges(lblTotal, Qt::RightEdge | Qt::BottomEdge);
}

void frmStatementOfAccount::Load_Statement(Connection& connection, const QString& hospitalNumber,
                                           const QString& admissionNumber, const QString& userName)
{
    Recordset patient = connection.OpenRecordset(kPatientSql, {hospitalNumber, hospitalNumber});
    QString name;
    if (!patient.eof()) {
        name = patient.text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ")
            + (patient.text(QStringLiteral("FirstName")).trimmed() + u' ' + patient.text(QStringLiteral("MiddleName")).trimmed()).trimmed();
    }
    patient.Close();
    lblPatient->setText(name);
    lblNumbers->setText(QStringLiteral("Hospital No.: %1     Admission No.: %2").arg(hospitalNumber, admissionNumber));
    lblPreparedBy->setText(QStringLiteral("Prepared by: %1").arg(userName));

    Recordset lines = connection.OpenRecordset(kLinesSql, {admissionNumber, admissionNumber, admissionNumber, admissionNumber});
    mshflexStatement->Clear();
    mshflexStatement->setFixedRows(1);
    mshflexStatement->setFixedCols(0);
    mshflexStatement->setLayout(QStringLiteral("<Date Posted|<Ref. No.|<Dept.|<Description|>Qty|>Amount|>Discount|>Net Amount"),
                                {2000, 900, 700, 2600, 500, 1100, 1000, 1150});
    mshflexStatement->setKeepTextsWhole(true);
    mshflexStatement->setColFreeText(StatementCol::Description);
    Money balance;
    for (; !lines.eof(); lines.MoveNext()) {
        const int row = mshflexStatement->fillOrAppendRow(StatementCol::DatePosted);
        mshflexStatement->setTextMatrix(row, StatementCol::DatePosted, lines.text(QStringLiteral("TransDate")));
        mshflexStatement->setTextMatrix(row, StatementCol::RefNum, lines.text(QStringLiteral("RefNum")));
        mshflexStatement->setTextMatrix(row, StatementCol::Dept, lines.text(QStringLiteral("RevenueID")));
        mshflexStatement->setTextMatrix(row, StatementCol::Description, lines.text(QStringLiteral("Description")));
        mshflexStatement->setTextMatrix(row, StatementCol::Quantity, lines.text(QStringLiteral("Quantity")));
        // A payment has no amount or discount of its own: it only takes its sum off what is owed.
        Money net;
        if (lines.isNull(QStringLiteral("Payment"))) {
            const Money amount = lines.money(QStringLiteral("Amount"));
            const Money discount = lines.money(QStringLiteral("Discount"));
            mshflexStatement->setTextMatrix(row, StatementCol::Amount, pesoText(amount, PesoForm::Display));
            mshflexStatement->setTextMatrix(row, StatementCol::Discount, pesoText(discount, PesoForm::Display));
            net = amount - discount;
        } else {
            net = -lines.money(QStringLiteral("Payment"));
        }
        mshflexStatement->setTextMatrix(row, StatementCol::NetAmount, pesoText(net, PesoForm::Display));
        balance += net;
    }
    lines.Close();
    lblTotal->setText(QStringLiteral("Balance: %1").arg(pesoText(balance, PesoForm::Display)));
}
