#pragma once
#include "common/RecordArea.h"

#include <vector>

class MSHFlexGrid;
class DatePicker;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The columns of the vital-signs list.
struct VitalCol
{
    enum : int { Blank, DateTime, BP, PR, BFR, VP, UFR, UFT, Remarks, Count };
};

// Tab 7 "Vital Signs": the readings taken during the run under the patient's hemo number, and an
// entry that adds one reading at a time. The list is read again each time the tab is selected and
// after each save, the entry reset unless a reading is being entered; saved readings are never
// changed here.
class VitalSignsArea : public RecordArea
{
    Q_OBJECT

public:
    explicit VitalSignsArea(RecordWindow& window);

    std::vector<QFrame*> fraVitalSigns;       // 0 the list, 1 the entry
    MSHFlexGrid* mshflexVitalSigns = nullptr;
    QLabel* lblDetails = nullptr;             // lblDetails(1), the entry's title
    std::vector<QLabel*> lblMedication;       // the entry's captions, elements 5 to 13 (others unused)
    std::vector<DatePicker*> dtpVital;     // 0 the date, 1 the time
    // txtVital(0) to txtVital(5): BP, PR, BFR, VP, UFR, UFT; txtVital(6) is the multi-line
    // Remarks, held apart for its kind.
    std::vector<QLineEdit*> txtVital;
    QPlainTextEdit* txtRemarks = nullptr;
    // 0 "Add", 1 "Save", 2 "Exit"
    std::vector<QPushButton*> cmdVital;

    void Get_VitalSigns();
    void cmdVital_Click(int index);
    void txtVital_KeyPress(int index, int& keyAscii);

protected:
    void build() override;
    void Load() override { Get_VitalSigns(); }
    void Save() override;

private:
    QString boxText(int index) const;
    void lockEntry(bool locked);
    void setTabOrder();
};
