#include "record/frmFinal.h"

#include "platform/controls/MSHFlexGrid.h"
#include "shell/modRequestChecks.h"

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
    for (QWidget* w : Forms::loaded()) {
        if (w->objectName() != QLatin1String("frmHemoList"))
            continue;
        for (int i = 0; i < 3; ++i)
            if (auto* link = w->findChild<QWidget*>(QStringLiteral("lblProcedures(%1)").arg(i)))
                link->setEnabled(false);
        if (auto* grid = w->findChild<QWidget*>(QStringLiteral("MSHFlexList")))
            grid->setFocus();
    }
}
