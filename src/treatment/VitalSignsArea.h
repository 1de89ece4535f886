#pragma once
#include "record/RecordArea.h"

#include <vector>

class QPushButton;

// Tab 7 "Vital Signs": the vital signs taken during the run, reloaded each time the tab is
// selected.
class VitalSignsArea : public RecordArea
{
    Q_OBJECT

public:
    explicit VitalSignsArea(ClinicalRecordWindow& window);

    // 0 "Add", 1 "Save", 2 "Exit"
    std::vector<QPushButton*> cmdVital;
};
