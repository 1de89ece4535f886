#include "registration/HemoMenuLinks.h"

#include "shared/modGlobals.h"

#include "shell/mdiHemoMenu.h"

#include <QMenu>
#include <QPoint>
#include <QProgressBar>

QProgressBar* listProgressBar()
{
    return mdiHemoMenu::Loaded() ? mdiHemoMenu::Get().ProgressBar1 : nullptr;
}

void placeListProgressBar(int right)
{
    if (QProgressBar* bar = listProgressBar())
        bar->move(right - bar->width(), bar->y());
}

void setInquiryMenuEnabled(bool enabled)
{
    // Without the list there is no opened patient to inquire about.
    if (!enabled)
        InquiryPatient = {};
    if (mdiHemoMenu::Loaded())
        mdiHemoMenu::Get().mnuInqr->menuAction()->setEnabled(enabled);
}

void popUpLocationMenu(const QPoint& globalPos)
{
    if (mdiHemoMenu::Loaded())
        mdiHemoMenu::Get().mnuLocation->exec(globalPos);
}
