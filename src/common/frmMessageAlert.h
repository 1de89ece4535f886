#pragma once
#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;

// The alert about orders not yet sent: YES sends them, NO does not. The answer is left in
// SendRequestsNow; closing the alert with its close box (or Escape) answers NO.
class frmMessageAlert : public QDialog
{
    Q_OBJECT
public:
    explicit frmMessageAlert(QWidget* owner = nullptr);

    QLabel* imgIcon;
    QLabel* lblMessage;
    std::vector<QPushButton*> cmdOption;

    void cmdOption_Click(int index);
    void reject() override;

    static const QString kMessage;
};
