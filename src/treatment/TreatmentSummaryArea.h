#pragma once
#include "common/RecordArea.h"

#include <vector>

class MSHFlexGrid;
class QFrame;
class QTextEdit;
class QPushButton;

// The columns of the consultations list.
struct ConsultationCol
{
    enum : int { Blank, HemoNum, IDNum, AdmDate };
};

// Tab 3 "Treatment Summary": the patient's consultations, reloaded each time the tab is selected,
// and the clinical summary composed from one of them for viewing.
class TreatmentSummaryArea : public RecordArea
{
    Q_OBJECT

public:
    explicit TreatmentSummaryArea(RecordWindow& window);

    QFrame* fraConsultations = nullptr;
    // the consultations; its current row is the one the summary is composed from
    MSHFlexGrid* mshflexClin = nullptr;
    // the clinical summary, composed for viewing
    QTextEdit* rtbClinical = nullptr;
    // 0 "&View", 1 "Exit"
    std::vector<QPushButton*> cmdClinical;

    void Load_Consultations();
    // 0 composes the clinical summary of the list's current row; 1 is the common exit.
    void cmdClinical_Click(int index);

protected:
    void build() override;
    void Load() override { Load_Consultations(); }
};
