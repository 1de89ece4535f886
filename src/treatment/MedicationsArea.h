#pragma once
#include "common/RecordArea.h"
#include "common/ShownRecord.h"

#include <vector>

class MSHFlexGrid;
class DatePicker;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The columns of the medications list.
struct MedicationCol
{
    enum : int { Blank, DateTime, Description, Dosage, Route, Initial, Count };
};

// Tab 6 "Medication/s and Physician Order/s": the medications given during the dialysis, entered
// one line at a time with the drug and dosage look-ups, and the physician orders as one free text,
// both under the patient's hemo number. The tab reloads each time it is selected, keeping a line
// being entered and orders not yet saved.
class MedicationsArea : public RecordArea
{
    Q_OBJECT

public:
    explicit MedicationsArea(RecordWindow& window);

    QGroupBox* fraMedications = nullptr;
    QGroupBox* fraPhsycianOrders = nullptr;
    MSHFlexGrid* mshflexMedication = nullptr;
    QLabel* lblDetails = nullptr;                 // lblDetails(0), the entry's heading
    std::vector<QLabel*> lblMedication;           // 0 "Date :", 1 "Time :", 2 "Description :", 3 "Dosage :", 4 "Route :"
    std::vector<QLineEdit*> txtMedication;        // 0 description, 1 dosage, 2 route
    std::vector<QPushButton*> cmdSearch;          // 0 the drug look-up, 1 the dosage look-up
    std::vector<DatePicker*> dtpMedication;    // 0 the date given, 1 the time given
    std::vector<QPushButton*> cmdMedication;      // 0 "Add", 1 "Save"
    QPlainTextEdit* txtPrescription = nullptr;    // the physician orders
    std::vector<QPushButton*> cmdOrders;          // 0 "Edit", 1 "Save", 2 "Exit"

    void Get_Medications();
    void cmdMedication_Click(int index);
    void cmdSearch_Click(int index);
    void cmdOrders_Click(int index);

protected:
    void build() override;
    void Load() override { Get_Medications(); }
    void Save() override { saveMedication(); }

private:
    void loadMedications();
    void loadOrders();
    void setEntryEnabled(bool enabled);
    void saveMedication();
    void saveOrders();
    // The orders as the file holds them now, as stored (a backquote for each apostrophe; raises
    // DbError).
    ShownRecord::Fields storedOrders() const;

    // The orders text as last loaded or saved: what the box holds beyond it is the user's unsaved
    // change, which a medication save keeps.
    QString m_ordersStored;
    // The file's orders as the box last showed them, or as the last refused save told them: a save
    // stores only over these.
    ShownRecord m_ordersShown;
};
