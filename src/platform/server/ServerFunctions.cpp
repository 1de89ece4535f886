#include "platform/server/ServerFunctions.h"

#include "base/DateText.h"

#include "platform/server/AccessCodes.h"
#include "platform/server/Connection.h"
#include "base/DbError.h"
#include "platform/server/Dialect.h"
#include "platform/server/ServerClock.h"

#include <QDateTime>
#include <QLocale>
#include <QMutex>
#include <sqlite3.h>
#include <vector>

namespace ServerFunctions {
namespace {

struct Entry
{
    QString symbol;
    int argc;
    Function function;
};

struct Registry
{
    QMutex mutex;
    std::vector<std::unique_ptr<Entry>> entries;
};

Registry& registry()
{
    static Registry r;
    return r;
}

struct CallContext
{
    Connection* connection;
    Entry* entry;
};

QVariant fromSqlite(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return {};
    }
}

void toSqlite(sqlite3_context* ctx, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) { sqlite3_result_null(ctx); return; }
    switch (v.typeId()) {
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
    case QMetaType::ULongLong:
        sqlite3_result_int64(ctx, v.toLongLong());
        return;
    case QMetaType::Double: case QMetaType::Float:
        sqlite3_result_double(ctx, v.toDouble());
        return;
    case QMetaType::QDateTime: {
        const QByteArray b = storageText(v.toDateTime()).toUtf8();
        sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    }
}

void dispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* call = static_cast<CallContext*>(sqlite3_user_data(ctx));
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args << fromSqlite(argv[i]);
    try {
        toSqlite(ctx, call->entry->function(*call->connection, args));
    } catch (const DbError& e) {
        const QByteArray m = e.Description().toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void destroyContext(void* p) { delete static_cast<CallContext*>(p); }

void addBuiltins()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = registry();
    auto put = [&](const QString& symbol, int argc, Function f) {
        r.entries.push_back(std::make_unique<Entry>(Entry{symbol, argc, std::move(f)}));
    };
    // The server's clock keeps its milliseconds, so 17:00:00.5 is later than 17:00:00; a whole
    // second is written without them and compares equal to the plain form.
    put(QStringLiteral("GETDATE"), 0, [](Connection& c, const QVariantList&) {
        const QDateTime now = c.statementTime();
        return QVariant(now.time().msec() == 0 ? storageText(now)
                                                : now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    });
    // The server's implicit conversion of a month-first date text to a date-time.
    put(QStringLiteral("TODATETIME"), 1, [](Connection&, const QVariantList& a) {
        if (a[0].isNull()) return QVariant();
        QDate day;
        QTime time;
        if (!DateText::parseParts(a[0].toString(), day, time))
            throw DbError(QStringLiteral("Conversion failed when converting date and/or time from character string."));
        return QVariant(storageText(day, time));
    });
    // The stored form of an enciphered access code (a salted slow hash), for the schema's own steps.
    put(QStringLiteral("ACCESSCODEHASH"), 1, [](Connection&, const QVariantList& a) {
        return a[0].isNull() ? QVariant() : QVariant(AccessCodes::hash(a[0].toString()));
    });
    // Month-first display forms: "MM/dd/yyyy" and "MM/dd/yyyy hh:mm:ss AP". Procedures write a
    // date-time for a window through these, never piece by piece.
    put(QStringLiteral("MDY"), 1, [](Connection&, const QVariantList& a) {
        QDate day;
        QTime time;
        return DateText::parseParts(a[0].toString(), day, time) ? QVariant(DateText::shortDate(day)) : QVariant();
    });
    put(QStringLiteral("MDYTIME"), 1, [](Connection&, const QVariantList& a) {
        QDate day;
        QTime time;
        return DateText::parseParts(a[0].toString(), day, time) ? QVariant(DateText::serverDateText(day, time))
                                                                 : QVariant();
    });
    // The server's long text of a date-time, "Dec  4 2026  9:05:07:000AM" (month name, day and
    // hour padded with a blank, milliseconds): what a note's time stamp is found by again.
    put(QStringLiteral("LONGDATETIME"), 1, [](Connection&, const QVariantList& a) {
        if (a[0].isNull())
            return QVariant();
        QDate day;
        QTime time;
        if (!DateText::parseParts(a[0].toString(), day, time))
            return QVariant();
        const QLocale c = QLocale::c();
        const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        return QVariant(c.toString(day, QStringLiteral("MMM")) + QLatin1Char(' ')
                        + QStringLiteral("%1").arg(day.day(), 2) + QLatin1Char(' ')
                        + QString::number(day.year()) + QLatin1Char(' ') + QStringLiteral("%1").arg(hour12, 2)
                        + time.toString(QStringLiteral(":mm:ss:zzz"))
                        + (time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM")));
    });
}

QString symbolFor(const QString& name)
{
    QString database;
    QString object;
    const qsizetype dots = name.indexOf(QStringLiteral(".."));
    const qsizetype dbo = name.indexOf(QStringLiteral(".dbo."), 0, Qt::CaseInsensitive);
    if (dots > 0) {
        database = name.left(dots);
        object = name.mid(dots + 2);
    } else if (dbo > 0) {
        database = name.left(dbo);
        object = name.mid(dbo + 5);
    } else {
        return name;
    }
    Dialect::addFunction(database, object);
    return Dialect::functionSymbol(database, object);
}

} // namespace

void add(const QString& name, int argumentCount, Function function)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    addBuiltins();
    r.entries.push_back(std::make_unique<Entry>(Entry{symbolFor(name), argumentCount, std::move(function)}));
}

void registerOn(Connection& connection)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    addBuiltins();
    for (const auto& entry : r.entries) {
        const QByteArray symbol = entry->symbol.toUtf8();
        sqlite3_create_function_v2(connection.handle(), symbol.constData(), entry->argc, SQLITE_UTF8,
                                   new CallContext{&connection, entry.get()}, dispatch, nullptr, nullptr,
                                   destroyContext);
    }
}

QString storageText(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString storageText(const QDate& day, const QTime& time)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
}


} // namespace ServerFunctions
