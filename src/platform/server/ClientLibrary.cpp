/*
 * Looks up libpq's functions by name at run time and keeps them in one table for the whole
 * process, with a failure text that decides whether load hands the table out.
 */
#include "platform/server/ClientLibrary.h"

#include <QLibrary>

namespace {

struct Loaded
{
    ClientLibrary functions;
    QString failure;
};

// The static's initializer runs once even when threads race here, and a failed load is kept as
// well, not retried.
const Loaded& loadOnce()
{
    static const Loaded loaded = [] {
        Loaded l;
        // Kept for the program's run: its connections and results live in it.
        QLibrary library(QStringLiteral("pq"), 5);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) {
            l.failure = library.errorString();
            return l;
        }
// The first symbol not found sets the failure; later ones leave its text standing.
#define CORVANTA_CLIENT_RESOLVE(name)                                                                   \
    l.functions.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                   \
    if (!l.functions.name && l.failure.isEmpty())                                                        \
        l.failure = library.errorString();
        CORVANTA_CLIENT_FUNCTIONS(CORVANTA_CLIENT_RESOLVE)
#undef CORVANTA_CLIENT_RESOLVE
        return l;
    }();
    return loaded;
}

} // namespace

const ClientLibrary* ClientLibrary::load(QString* why)
{
    const Loaded& l = loadOnce();
    if (!l.failure.isEmpty()) {
        if (why)
            *why = l.failure;
        return nullptr;
    }
    return &l.functions;
}

const ClientLibrary& ClientLibrary::loaded()
{
    const Loaded& l = loadOnce();
    // Release builds drop this check, so call only after load has returned a table.
    Q_ASSERT(l.failure.isEmpty());
    return l.functions;
}
