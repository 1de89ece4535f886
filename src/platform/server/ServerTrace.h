#pragma once
#include <QString>
#include <QVariantList>
#include <functional>

// In-process trace of what reaches the server: tests record every statement and procedure call
// with its values, in order. Nothing is written anywhere; without a hook nothing is recorded.
struct TraceEntry
{
    enum class Kind { Statement, Procedure, Begin, Commit, Rollback };
    Kind kind;
    QString text;         // the statement as the program wrote it, or the procedure's name
    QVariantList values;  // the values, in the order they were passed
};

class ServerTrace
{
public:
    using Hook = std::function<void(const TraceEntry&)>;
    static void setHook(Hook hook);
    static void clearHook();
    static bool active();
    static void record(TraceEntry::Kind kind, const QString& text, const QVariantList& values = {});
};
