#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;

// The registered-patient question: edit, revoke or leave. The answer is left in MessageChoice
// ("E", "R" or "C"); the dialog has no close box, so one of its buttons always answers.
class frmMessage : public QDialog
{
    Q_OBJECT
public:
    explicit frmMessage(QWidget* owner = nullptr);

    QFrame* picTitle;
    QLabel* lblTitle;
    QLabel* imgIcon;
    QLabel* lblMessage;
    QPushButton* cmdEdit;
    QPushButton* cmdRevoke;
    QPushButton* cmdCancel;

    void cmdEdit_Click();
    void cmdRevoke_Click();
    void cmdCancel_Click();

    // Escape does not close it: only a button answers.
    void reject() override {}
};
