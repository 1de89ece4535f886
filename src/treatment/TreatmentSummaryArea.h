#pragma once
#include "record/RecordArea.h"

#include <vector>

class QTextEdit;
class QPushButton;

// Tab 3 "Treatment Summary": the patient's consultations, reloaded each time the tab is selected,
// and the clinical summary composed from one of them for viewing.
class TreatmentSummaryArea : public RecordArea
{
    Q_OBJECT

public:
    explicit TreatmentSummaryArea(ClinicalRecordWindow& window);

    // the clinical summary, composed for viewing
    QTextEdit* rtbClinical = nullptr;
    // 0 "&View", 1 "Exit"
    std::vector<QPushButton*> cmdClinical;
};
