#pragma once
#include "record/RecordArea.h"

class QPushButton;

// Tab 4 "&Medical Progress Notes": the nurses' notes of the admission, entered and listed; the
// notes reload each time the tab is selected.
class ProgressNotesArea : public RecordArea
{
    Q_OBJECT

public:
    explicit ProgressNotesArea(ClinicalRecordWindow& window);

    QPushButton* cmdNotesExit = nullptr;
};
