/*
 * Defines the charge patient's record window, registers both record kinds with RecordWindow, and
 * runs a stored callback after the exit.
 */
#include "record/frmFinal.h"

#include "record/frmCashFinal.h"

namespace {

// A function-local static is built on first use, so the callback can be set before a window exists
// and outlives each one.
std::function<void()>& returnAfterExit()
{
    static std::function<void()> giveBack;
    return giveBack;
}

} // namespace

void installRecordWindows()
{
    RecordWindow::install(RecordWindow::Kind::Charge,
                          {[] { return frmFinal::Loaded(); }, []() -> RecordWindow& { return frmFinal::Get(); }});
    RecordWindow::install(RecordWindow::Kind::Cash, {[] { return frmCashFinal::Loaded(); },
                                                     []() -> RecordWindow& { return frmCashFinal::Get(); }});
}

frmFinal::frmFinal()
    : ClinicalRecordWindow(Kind::Charge, {.sendRequests = {}, .meterOnTreatmentTab = false, .results = {}})
{
    setObjectName(QStringLiteral("frmFinal"));
    installRecordWindows();
    Form_Load();
}

void frmFinal::unloadWindow() { frmFinal::Unload(); }

ClinicalRecordWindow& frmFinal::loadFreshWindow() { return frmFinal::Get(); }

void frmFinal::setReturnAfterExit(std::function<void()> giveBack) { returnAfterExit() = std::move(giveBack); }

// The callback is not cleared, so it runs at each exit until it is replaced.
void frmFinal::afterExit()
{
    if (returnAfterExit())
        returnAfterExit()();
}
