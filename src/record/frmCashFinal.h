#pragma once
#include "record/ClinicalRecordWindow.h"
#include "base/Forms.h"

// The clinical record of a cash patient: the charge window reduced. Its exam lists, Save and
// Delete are disabled, its orders grid has no AM pick-up and study-account columns and no profile
// list, it has no neurology list, no re-print, cytology or diet launchers, and its exit neither
// offers to send orders nor touches the patient list.
class frmCashFinal : public ClinicalRecordWindow, public FormInstance<frmCashFinal>
{
    Q_OBJECT

public:
    frmCashFinal();

protected:
    void unloadWindow() override;
    ClinicalRecordWindow& loadFreshWindow() override;
};
