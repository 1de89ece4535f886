#include "shared/GuardedApplication.h"

#include "base/Controls.h"
#include "platform/components/clsSignedOn.h"
#include "shared/modGlobals.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// What the allocator may keep free at the top of its heap before it gives memory back to the
// system. The default (128 kB) is less than one statement's sorter and temporary tables take, so
// every statement got its memory anew from the system and had it faulted in page by page (twice
// the time of a small search). The program gives everything back once it is at rest (Forms).
constexpr int kKeptFreeBytes = 4 * 1024 * 1024;

// The shared connection, when the program is signed on; asked on every event, so it must not throw.
Connection* sharedConnection()
{
    return SignedOn && SignedOn->Connected() ? &SignedOn->SQLConnection() : nullptr;
}

bool owesRollback()
{
    const Connection* c = sharedConnection();
    return c && c->needsRollback();
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
    // A block up to the same size comes from the heap too: the library's own threshold (128 kB)
    // stays fixed once the trim's is set, and a list's rows (a few hundred kB) were mapped afresh
    // for each search and faulted in page by page.
    mallopt(M_MMAP_THRESHOLD, kKeptFreeBytes);
#endif
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // A transaction already open when the event arrived belongs to an action further out (one
    // that waits on a box or dialog); that action ends it itself.
    const bool transactionBefore = owesRollback();
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString description = failureDescription();
        if (!transactionBefore && owesRollback()) {
            try {
                sharedConnection()->RollbackTrans();
            } catch (...) {
                // The connection has given the transaction up either way; the failure that ended the
                // action is the one the user needs to see.
            }
        }
        showFailure({}, description);
        // The event has been dealt with: its failure is shown.
        return true;
    }
}
