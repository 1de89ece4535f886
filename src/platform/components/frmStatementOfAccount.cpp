#include "platform/components/frmStatementOfAccount.h"

#include "platform/controls/MSHFlexGrid.h"
#include "base/Twips.h"
#include "platform/server/Connection.h"
#include "base/Money.h"

#include <QLabel>

namespace {
const QString kPatientSql = QStringLiteral(R"sql(
SELECT LastName, FirstName, MiddleName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?
UNION ALL
SELECT LastName, FirstName, MiddleName FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = ?
LIMIT 1)sql");

// A reversal is a row of its own; it takes its line back off the balance.
const QString kLinesSql = QStringLiteral(R"sql(
SELECT MDYTIME(TransDate) AS TransDate, RefNum, RevenueID, COALESCE(Description, ItemID) AS Description,
       Quantity,
       CASE WHEN EntryKind = 'C' THEN -ABS(Amount) ELSE Amount END AS Amount,
       CASE WHEN EntryKind = 'C' THEN -ABS(Discount) ELSE Discount END AS Discount
FROM BILLING..tbBillCharge
WHERE IDNum = ?
ORDER BY TransDate, ChargeID)sql");
} // namespace

frmStatementOfAccount::frmStatementOfAccount(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmStatementOfAccount"));
    setWindowTitle(QStringLiteral("Statement of Account"));
    setFixedSize(twips(10500), twips(6300));

    lblPatient = new QLabel(this);
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    lblPatient->setTextFormat(Qt::PlainText);
    lblPatient->setGeometry(twipsRect(120, 120, 10200, 300));
    QFont bold = lblPatient->font();
    bold.setBold(true);
    lblPatient->setFont(bold);
    lblNumbers = new QLabel(this);
    lblNumbers->setObjectName(QStringLiteral("lblNumbers"));
    lblNumbers->setTextFormat(Qt::PlainText);
    lblNumbers->setGeometry(twipsRect(120, 450, 10200, 300));

    mshflexStatement = new MSHFlexGrid(this);
    mshflexStatement->setObjectName(QStringLiteral("mshflexStatement"));
    mshflexStatement->setGeometry(twipsRect(120, 840, 10260, 4600));

    lblPreparedBy = new QLabel(this);
    lblPreparedBy->setObjectName(QStringLiteral("lblPreparedBy"));
    lblPreparedBy->setTextFormat(Qt::PlainText);
    lblPreparedBy->setGeometry(twipsRect(120, 5600, 5000, 300));
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setTextFormat(Qt::PlainText);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setGeometry(twipsRect(5400, 5600, 4980, 300));
    lblTotal->setFont(bold);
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

    Recordset lines = connection.OpenRecordset(kLinesSql, {admissionNumber});
    mshflexStatement->Clear();
    mshflexStatement->setFixedRows(1);
    mshflexStatement->setFixedCols(0);
    mshflexStatement->setRows(2);
    mshflexStatement->setFormatString(QStringLiteral(
        "<Date Posted|<Ref. No.|<Dept.|<Description|>Qty|>Amount|>Discount|>Net Amount"));
    const int widths[] = {2200, 1100, 700, 2900, 600, 1100, 1000, 1200};
    for (int c = 0; c < 8; ++c)
        mshflexStatement->setColWidth(c, widths[c]);
    Money balance;
    for (; !lines.eof(); lines.MoveNext()) {
        const Money amount = lines.money(QStringLiteral("Amount"));
        const Money discount = lines.money(QStringLiteral("Discount"));
        const int row = mshflexStatement->fillOrAppendRow(0);
        mshflexStatement->setTextMatrix(row, 0, lines.text(QStringLiteral("TransDate")));
        mshflexStatement->setTextMatrix(row, 1, lines.text(QStringLiteral("RefNum")));
        mshflexStatement->setTextMatrix(row, 2, lines.text(QStringLiteral("RevenueID")));
        mshflexStatement->setTextMatrix(row, 3, lines.text(QStringLiteral("Description")));
        mshflexStatement->setTextMatrix(row, 4, lines.text(QStringLiteral("Quantity")));
        mshflexStatement->setTextMatrix(row, 5, pesoText(amount, PesoForm::Display));
        mshflexStatement->setTextMatrix(row, 6, pesoText(discount, PesoForm::Display));
        mshflexStatement->setTextMatrix(row, 7, pesoText(amount - discount, PesoForm::Display));
        balance += amount - discount;
    }
    lines.Close();
    lblTotal->setText(QStringLiteral("Balance: %1").arg(pesoText(balance, PesoForm::Display)));
}
