#include "record/frmFinal.h"

#include "platform/controls/MSHFlexGrid.h"
#include "registration/frmHemoList.h"
#include "shared/modRequestChecks.h"

#include <QPushButton>

frmFinal::frmFinal() : ClinicalRecordWindow(Kind::Charge)
{
    setObjectName(QStringLiteral("frmFinal"));
    mshflexProfileList = new MSHFlexGrid(page(0));
    mshflexProfileList->setObjectName(QStringLiteral("mshflexProfileList"));
    mshflexProfileList->hide();
    Form_Load();
}

void frmFinal::layoutProfileList()
{
    if (mshflexProfileList)
        setUpProfileList(*mshflexProfileList);
}

void frmFinal::closeExamPickers()
{
    if (auto& close = recordHooks().Close_ExamPickers)
        close(true);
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
