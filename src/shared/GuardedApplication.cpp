#include "shared/GuardedApplication.h"

#include "base/Controls.h"
#include "base/ModalKeys.h"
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
// From what size a block is mapped from the system on its own and unmapped when freed. Once the
// size above is set, the allocator no longer raises this threshold as it goes (from 128 kB up to
// 32 MB): every block of 128 kB or more was then mapped, faulted in page by page and unmapped
// again, among them a report's rows and lines as they grow and the 10 MB buffer the PDF writer
// takes for each page it compresses. Those blocks now come from the heap, which the program gives
// back at rest (Forms).
constexpr int kMappedFromBytes = 32 * 1024 * 1024;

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
    // Among them a list's rows (a few hundred kB), once mapped afresh for each search.
    mallopt(M_MMAP_THRESHOLD, kMappedFromBytes);
#endif
    pressButtonsByKeyboard(*this);
    keyboardOntoClickedTabs(*this);
    ModalKeys::watchTyping(*this);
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
