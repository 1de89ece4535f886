#pragma once
#include "record/RecordArea.h"

#include <vector>

class QPushButton;

// Tab 6 "Medication/s and Physician Order/s": the medications given during the dialysis and the
// physician orders, reloaded each time the tab is selected.
class MedicationsArea : public RecordArea
{
    Q_OBJECT

public:
    explicit MedicationsArea(ClinicalRecordWindow& window);

    // 0 "Edit", 1 "Save", 2 "Exit"
    std::vector<QPushButton*> cmdOrders;
};
