#pragma once
#include "record/ClinicalRecordWindow.h"
#include "base/Forms.h"

// The clinical record of a charge patient (registration status "H"): every area in full.
class frmFinal : public ClinicalRecordWindow, public FormInstance<frmFinal>
{
    Q_OBJECT

public:
    frmFinal();

protected:
    void afterExit() override;
    void unloadWindow() override;
    ClinicalRecordWindow& loadFreshWindow() override;
};
