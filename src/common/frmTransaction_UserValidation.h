#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

// "Access Code Entry": a second user vouches for an entry with a user ID and an access code. The
// dialog is driven by the keyboard alone and leaves its answer in ValidatedUser: the accepted
// user's ID and name, or both empty after a refusal or Escape.
class frmTransaction_UserValidation : public QDialog
{
    Q_OBJECT
public:
    explicit frmTransaction_UserValidation(QWidget* parent = nullptr);

    QLabel* lblHeading;
    QLabel* lblPrompt;
    QLineEdit* txtUserID;
    QLineEdit* txtAccessCode;

protected:
    // The dialog sees every key before its boxes do.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    // True when the clinical-area database accepts the pair; sets ValidatedUserName.
    bool Validate_User();
    void txtAccessCode_Enter();
    // Handles a key wherever the focus is; true when the key is consumed.
    bool previewKey(QObject* target, QKeyEvent* key);
};
