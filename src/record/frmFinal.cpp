#include "record/frmFinal.h"

#include "platform/controls/MSHFlexGrid.h"
#include "registration/frmHemoList.h"

#include <QPushButton>

frmFinal::frmFinal()
    : ClinicalRecordWindow(Kind::Charge, {.sendRequests = {}, .meterOnTreatmentTab = false, .results = {}})
{
    setObjectName(QStringLiteral("frmFinal"));
    Form_Load();
}

void frmFinal::unloadWindow() { frmFinal::Unload(); }

ClinicalRecordWindow& frmFinal::loadFreshWindow() { return frmFinal::Get(); }

void frmFinal::afterExit()
{
    // The patient list's links wait for a row to be picked again; the list gets the focus back.
    // A list closed meanwhile is left closed.
    if (!frmHemoList::Loaded())
        return;
    frmHemoList& list = frmHemoList::Get();
    for (QPushButton* link : list.lblProcedures)
        link->setEnabled(false);
    list.MSHFlexList->setFocus();
}
