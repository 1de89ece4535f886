#pragma once
#include <QDialog>
#include <vector>

class MSHFlexGrid;
class QFrame;
class QPushButton;

// "List of Pending Requests": the hemodialysis requests nursing stations sent that are neither
// processed nor revoked. A request is processed by registering its patient in the charge or the
// cash registration window (a saved registration marks it processed), revoked, or its form printed.
// The list closes itself when nothing is left pending.
class frmPendingRequest : public QDialog
{
    Q_OBJECT

public:
    explicit frmPendingRequest(QWidget* owner = nullptr);

    // Opens the list modally; a list that finds nothing pending closes before it is shown.
    static int Open(QWidget* owner = nullptr);

    // The request procedure's fields the list relies on, by position.
    struct RequestCol
    {
        enum : int { HospNum = 1, IDNum = 2, HemoDate = 4, AccountKind = 9, PatientType = 11 };
    };

    QFrame* fraList = nullptr;
    MSHFlexGrid* mshflexLsitHemodialysis = nullptr;
    QPushButton* cmdPrint = nullptr;
    std::vector<QPushButton*> cmdOption;  // 0 "&Process", 1 "&Revoke", 2 "&Exit"

    void Form_Load();
    void Load_PendingRequests();
    void mshflexLsitHemodialysis_Click();
    void cmdOption_Click(int index);
    void cmdPrint_Click();

    // The list closed itself (nothing pending, or Exit).
    bool Unloaded() const { return m_unloaded; }

private:
    void processRequest();
    void revokeRequest();
    // A field of the current request, trimmed.
    QString requestField(int col) const;
    void unloadWindow();

    bool m_unloaded = false;
};
