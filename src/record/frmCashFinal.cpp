/*
 * Configures the clinical record window for cash patients: it hands the base class the options
 * that differ from the defaults, then names, registers and loads itself. The two overrides let the
 * base close and reopen the right form without knowing its type.
 */
#include "record/frmCashFinal.h"

#include "record/frmFinal.h"

// Designated initialisers must follow the order in which the members are declared; a member left
// out keeps its default.
frmCashFinal::frmCashFinal()
    : ClinicalRecordWindow(Kind::Cash,
                           {.sendRequests = {.orderColumns = OrderCol::CashCount,
                                             .canOrder = false,
                                             .profileList = false,
                                             .neurologyList = false,
                                             .absentLaunchers = {SendRequestsArea::ReprintForm,
                                                                 SendRequestsArea::Cytology,
                                                                 SendRequestsArea::NewDiet}},
                            // Its meter shows on the treatment tab only.
                            .meterOnTreatmentTab = true,
                            .results = {.opensOnXray = false,
                                        .xrayMiddleName = true,
                                        .neurologyViewAlways = true,
                                        .ctButtons = "cmdCTexit"}})
{
    // Registering comes before Form_Load, so both record kinds are reachable while the form loads.
    setObjectName(QStringLiteral("frmCashFinal"));
    installRecordWindows();
    Form_Load();
}

void frmCashFinal::unloadWindow() { frmCashFinal::Unload(); }

ClinicalRecordWindow& frmCashFinal::loadFreshWindow() { return frmCashFinal::Get(); }
