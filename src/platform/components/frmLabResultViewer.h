#pragma once
#include <QWidget>

class QLabel;
class MSHFlexGrid;
class Connection;
class clsLabResultBrowser;

// The laboratory result viewer component's own window: the patient the caller names and the
// laboratory results asked for, one request's or a whole charge slip's.
class frmLabResultViewer : public QWidget
{
    Q_OBJECT
public:
    frmLabResultViewer(QWidget* parent = nullptr);

    QLabel* lblPatient;
    QLabel* lblNumbers;
    QLabel* lblParticulars;
    QLabel* lblShown;
    MSHFlexGrid* mshflexResults;

    struct ResultCol
    {
        enum : int { RequestNum, ResultDate, Section, Exam, Result, NormalValue, MedTech };
    };

    // Reads what the browser's members ask for on its connection; the number of results listed.
    // Raises DbError.
    int Load_Results(Connection& connection, const clsLabResultBrowser& browser);
};
