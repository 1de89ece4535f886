#pragma once
#include "record/ClinicalRecordWindow.h"
#include "base/Forms.h"

// The clinical record of a charge patient (registration status "H").
class frmFinal : public ClinicalRecordWindow, public FormInstance<frmFinal>
{
    Q_OBJECT

public:
    frmFinal();

    // The hidden laboratory profile list (exam, exam name, profile, profile name); the charge
    // window's only.
    MSHFlexGrid* mshflexProfileList = nullptr;

protected:
    void layoutProfileList() override;
    void closeExamPickers() override;
    void afterExit() override;
    void unloadWindow() override;
    ClinicalRecordWindow& loadFreshWindow() override;
};
