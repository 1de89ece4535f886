#pragma once
#include <QWidget>

class QLabel;
class MSHFlexGrid;
class Connection;

// The statement of account component's own window: one admission's charges and cash assessments,
// the payments taken on them, and what the admission owes.
class frmStatementOfAccount : public QWidget
{
    Q_OBJECT
public:
    frmStatementOfAccount(QWidget* parent = nullptr);

    QLabel* lblPatient;
    QLabel* lblNumbers;
    QLabel* lblPreparedBy;
    MSHFlexGrid* mshflexStatement;
    QLabel* lblTotal;

    struct StatementCol
    {
        enum : int { DatePosted, RefNum, Dept, Description, Quantity, Amount, Discount, NetAmount };
    };

    // Reads the statement of the admission on the connection given. Raises DbError.
    void Load_Statement(Connection& connection, const QString& hospitalNumber, const QString& admissionNumber,
                        const QString& userName);
};
