/*
 * Hands each entry to one process-wide hook, on the caller's thread, before record returns.
 */
#include "platform/server/ServerTrace.h"

namespace {
ServerTrace::Hook& hookRef()
{
    // Built on first call, so other files' static initialisers may already use it.
    static ServerTrace::Hook hook;
    return hook;
}
}

void ServerTrace::setHook(Hook hook) { hookRef() = std::move(hook); }
void ServerTrace::clearHook() { hookRef() = nullptr; }
bool ServerTrace::active() { return static_cast<bool>(hookRef()); }

void ServerTrace::record(TraceEntry::Kind kind, const QString& text, const QVariantList& values)
{
    if (auto& hook = hookRef())
        hook(TraceEntry{kind, text, values});
}
