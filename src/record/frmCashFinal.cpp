#include "record/frmCashFinal.h"

frmCashFinal::frmCashFinal() : ClinicalRecordWindow(Kind::Cash)
{
    setObjectName(QStringLiteral("frmCashFinal"));
    Form_Load();
}

void frmCashFinal::closeExamPickers()
{
    // The cash window never fills the neurology picker, so it leaves it alone.
    if (auto& close = recordHooks().Close_ExamPickers)
        close(false);
}

void frmCashFinal::unloadWindow() { frmCashFinal::Unload(); }

ClinicalRecordWindow& frmCashFinal::loadFreshWindow() { return frmCashFinal::Get(); }
