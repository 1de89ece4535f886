#pragma once
#include <QDialog>

class Connection;
class MSHFlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// The ICD-10 look-up's dialog: typing narrows the list to the codes that begin with the text or
// whose description holds every word typed; a double-click or Enter on a row picks its code.
class frmDiagnosisCodeSearch : public QDialog
{
    Q_OBJECT
public:
    explicit frmDiagnosisCodeSearch(Connection& connection, QWidget* owner = nullptr);

    QLabel* lblSearch;
    QLineEdit* txtSearch;
    MSHFlexGrid* mshflexCodes;
    QLabel* lblCount;
    QPushButton* cmdPick;
    QPushButton* cmdClose;

    // The code of the row picked, empty until one is.
    QString PickedCode() const { return m_picked; }
    void Load_Codes();

private:
    void cmdPick_Click();
    Connection& m_connection;
    QString m_picked;
};
