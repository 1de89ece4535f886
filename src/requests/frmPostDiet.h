#pragma once
// "Post New Diet": a new diet for the patient of the charge-patient record, vouched for by a second
// user's access code. It starts from the patient's current diet and remarks, so Save without a pick
// posts that same diet again; a diet picked from the hospital's diet list replaces it, with the
// diet's standing remarks. A post keeps what another workstation posted since the window showed the
// old diet where the nurse left it as it was; where both changed it, she is asked (ShownRecord).
#include "common/ShownRecord.h"

#include <QDialog>

#include <vector>

class RecordWindow;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmPostDiet : public QDialog
{
    Q_OBJECT

public:
    // Opened for the record whose header names the patient; without one, the charge-patient record.
    explicit frmPostDiet(RecordWindow* record = nullptr, QWidget* parent = nullptr);

    QLineEdit* txtOldDiet = nullptr;
    QLineEdit* txtNewDiet = nullptr;
    QPushButton* cmdSearchDiet = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QCheckBox* chkExtraMeal = nullptr;
    // 0 "Save New diet", 1 "Cancel"
    std::vector<QPushButton*> Command1;
    QLineEdit* txtDietCode = nullptr;

    void Form_Load();
    void Command1_Click(int index);
    void cmdSearchDiet_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Get_CurrentDiet();
    // The admission's current diet as the file holds it: its code and remarks.
    ShownRecord::Fields storedDiet() const;
    // The diet look-up from a text; a name typed that names no diet is refused with a message.
    void searchDiet(const QString& text);
    // The new-diet box holds a name that no look-up has resolved.
    bool unresolvedDiet() const;
    void refuseUnresolvedDiet();
    void Save();
    void focusMoved(QWidget* from, QWidget* to);

    RecordWindow* m_record;
    // The name of the diet last picked: the new-diet box holds a diet only while it reads this.
    QString m_pickedDiet;
    ShownRecord m_shown;
};
