#pragma once
#include "record/RecordArea.h"

#include <vector>

class QPushButton;

// Tab 5 "Treatment Procedure": the treatment sheet of the dialysis (assessments, weights, dialyzer,
// access, heparin, bath). It loads after every header load and each time the tab is selected.
class TreatmentSheetArea : public RecordArea
{
    Q_OBJECT

public:
    explicit TreatmentSheetArea(ClinicalRecordWindow& window);

    // 0 "Edit ", 1 "Save", 2 "Exit", 3 "Refresh"
    std::vector<QPushButton*> cmdAssess;
};
