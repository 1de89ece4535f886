#pragma once
#include "record/RecordArea.h"

class QTabWidget;

// Tab 8 "View Results": the departments' results in a tab set of their own, tabSSTab2. Each
// result tab loads once per opened patient, when it is first shown: the patient list raises every
// tab's flag in CurrentPatient.ReloadResults, and a tab's load lowers it only once it has run to
// its end, so a load that failed is tried again at the next selection. The x-ray tab loads when
// "View Results" itself is selected, not when its own tab is.
class ResultTabsArea : public RecordArea
{
    Q_OBJECT

public:
    explicit ResultTabsArea(ClinicalRecordWindow& window);

    // By ResultTab: "&X-ray", "&Ultrasound", "CT-Scan", "&Laboratory", "Heart Station",
    // "Rehab. Medicine", "Nuclear", "Pulmonary", "Neurology".
    QTabWidget* tabSSTab2 = nullptr;

    void tabSSTab2_Click(int tab);

signals:
    // The results of one tab (by ResultTab) were loaded.
    void resultsLoaded(int tab);

protected:
    void Load() override;

private:
    void loadResults(int tab);
};
