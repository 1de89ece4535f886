#pragma once
#include "record/RecordArea.h"

#include <vector>

class QPushButton;

// Tab 1 "Nurses Activity Request": the patient's requests to the departments as the nursing
// request component reports them, and the station report links. Its load (the request lists)
// runs with every header load, behind the window's loading meter.
class NurseActivityArea : public RecordArea
{
    Q_OBJECT

public:
    explicit NurseActivityArea(ClinicalRecordWindow& window);

    // 0 "Refresh", 1 "&Exit"
    std::vector<QPushButton*> cmdView;
};
