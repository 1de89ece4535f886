#pragma once
#include "record/ClinicalRecordWindow.h"
#include "base/Forms.h"

#include <functional>

// The clinical record of a charge patient (registration status "H"): every area in full.
class frmFinal : public ClinicalRecordWindow, public FormInstance<frmFinal>
{
    Q_OBJECT

public:
    frmFinal();

    // What the exit gives back to the window the record was opened from; the hemodialysis list
    // sets it when it loads.
    static void setReturnAfterExit(std::function<void()> giveBack);

protected:
    void afterExit() override;
    void unloadWindow() override;
    ClinicalRecordWindow& loadFreshWindow() override;
};

// Makes the charge and the cash record reachable from below the record (RecordWindow::Get): the
// main window does so when it loads, and each record window when it is made.
void installRecordWindows();
