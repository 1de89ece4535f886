#include "registration/HemoMenuLinks.h"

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
    if (mdiHemoMenu::Loaded())
        mdiHemoMenu::Get().mnuInqr->menuAction()->setEnabled(enabled);
}

void popUpLocationMenu(const QPoint& globalPos)
{
    if (mdiHemoMenu::Loaded())
        mdiHemoMenu::Get().mnuLocation->exec(globalPos);
}
