#include "registration/HemoMenuLinks.h"

#include <QPoint>
#include <QProgressBar>

QProgressBar* listProgressBar()
{
    return nullptr;
}

void placeListProgressBar(int)
{
}

void setInquiryMenuEnabled(bool)
{
}

void popUpLocationMenu(const QPoint&)
{
}
