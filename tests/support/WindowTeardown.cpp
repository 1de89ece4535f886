/*
 * Unloads windows and runs the event loop so that queued deletions happen within the test.
 */
#include "support/WindowTeardown.h"

#include "base/Forms.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"

#include <QCoreApplication>
#include <QTest>

void unloadAllWindows()
{
    frmFinal::Unload();
    frmCashFinal::Unload();
    for (QWidget* w : Forms::loaded())
        Forms::unload(w);
    // An object given to deleteLater() stays alive until this event reaches it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void settleEvents(int rounds, int waitMs)
{
    for (int i = 0; i < rounds; ++i) {
        QTest::qWait(waitMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
