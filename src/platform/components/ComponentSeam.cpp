/*
 * Keeps one hook and one set of refused call names in function-local statics, created at first
 * use; names match exactly, and reset drops both.
 */
#include "platform/components/ComponentSeam.h"

#include <QSet>

namespace ComponentSeam {
namespace {
Hook& hook()
{
    static Hook h;
    return h;
}
QSet<QString>& refusals()
{
    static QSet<QString> s;
    return s;
}
} // namespace

void setHook(Hook h) { hook() = std::move(h); }
void refuse(const QString& call) { refusals().insert(call); }
void reset()
{
    hook() = nullptr;
    refusals().clear();
}

void record(const QString& call)
{
    // Calling an empty std::function would throw, so it is tested first.
    if (auto& h = hook())
        h(call);
}

bool refused(const QString& call) { return refusals().contains(call); }

} // namespace ComponentSeam
