#pragma once
#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

// "Update Hemo Location": sets whether the unit treats the patient picked in the hemodialysis list
// at Hemo OPS or Hemo Main.
class frmHemoLocation : public QDialog
{
    Q_OBJECT
public:
    explicit frmHemoLocation(QWidget* parent = nullptr);

    // 0 to 2 and 7 the captions; 3 hospital number, 4 admission number, 5 name, 6 hemo number.
    std::vector<QLabel*> lblInfo;
    std::vector<QRadioButton*> optLocation;  // 0 "Hemo OPS", 1 "Hemo Main"
    std::vector<QPushButton*> cmdOption;     // 0 "Update", 1 "Exit"

    void cmdOption_Click(int index);

private:
    void Form_Load();
};
