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
    // Its value depends on its arguments alone: called with constants, a statement computes it
    // once instead of once for every row it looks at.
    bool pure = false;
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

// The storage form "yyyy-MM-dd[ HH:mm:ss[.zzz]]" read from the value's own bytes, as
// DateText::parseParts reads it; false for anything else, which the general path then reads.
bool storageParts(sqlite3_value* v, int (&part)[6])
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    if ((n != 10 && n != 19 && n != 23) || t[4] != '-' || t[7] != '-')
        return false;
    if (n >= 19 && (t[10] != ' ' || t[13] != ':' || t[16] != ':' || (n == 23 && t[19] != '.')))
        return false;
    auto number = [t](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            value = value * 10 + (t[i] - '0');
        }
        return value;
    };
    part[0] = number(0, 4);
    part[1] = number(5, 2);
    part[2] = number(8, 2);
    part[3] = n >= 19 ? number(11, 2) : 0;
    part[4] = n >= 19 ? number(14, 2) : 0;
    part[5] = n >= 19 ? number(17, 2) : 0;
    const int ms = n == 23 ? number(20, 3) : 0;
    for (int p : part)
        if (p < 0)
            return false;
    return ms >= 0 && part[0] >= 1 && QDate::isValid(part[0], part[1], part[2])
        && QTime::isValid(part[3], part[4], part[5], ms);
}

void putTwo(char*& out, int value)
{
    *out++ = char('0' + value / 10);
    *out++ = char('0' + value % 10);
}

// MDY and MDYTIME of every row of a list: the storage form written month first straight into the
// result, the same text DateText gives; any other value goes the general way.
void monthFirst(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool withTime)
{
    int part[6];
    if (!storageParts(argv[0], part)) {
        dispatch(ctx, argc, argv);
        return;
    }
    char text[22];
    char* out = text;
    putTwo(out, part[1]);
    *out++ = '/';
    putTwo(out, part[2]);
    *out++ = '/';
    putTwo(out, part[0] / 100);
    putTwo(out, part[0] % 100);
    if (withTime) {
        *out++ = ' ';
        putTwo(out, part[3] % 12 == 0 ? 12 : part[3] % 12);
        *out++ = ':';
        putTwo(out, part[4]);
        *out++ = ':';
        putTwo(out, part[5]);
        *out++ = ' ';
        *out++ = part[3] < 12 ? 'A' : 'P';
        *out++ = 'M';
    }
    sqlite3_result_text(ctx, text, int(out - text), SQLITE_TRANSIENT);
}

void mdy(sqlite3_context* ctx, int argc, sqlite3_value** argv) { monthFirst(ctx, argc, argv, false); }
void mdyTime(sqlite3_context* ctx, int argc, sqlite3_value** argv) { monthFirst(ctx, argc, argv, true); }

void addBuiltins()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = registry();
    auto put = [&](const QString& symbol, int argc, Function f, bool pure = true) {
        r.entries.push_back(std::make_unique<Entry>(Entry{symbol, argc, std::move(f), pure}));
    };
    // The server's clock keeps its milliseconds, so 17:00:00.5 is later than 17:00:00; a whole
    // second is written without them and compares equal to the plain form.
    put(QStringLiteral("GETDATE"), 0, [](Connection& c, const QVariantList&) {
        const QDateTime now = c.statementTime();
        return QVariant(now.time().msec() == 0 ? storageText(now)
                                                : now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    }, false);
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
    }, false);
    // Whether a stored date is set, by the program's one rule (DateText::isSet): the blank date
    // the hospital's other systems store for "no date" is none. A statement asks
    // "NOT DATESET(DcrDate)" where an open stay is meant, never "DcrDate IS NULL".
    put(QStringLiteral("DATESET"), 1, [](Connection&, const QVariantList& a) {
        return QVariant(!a[0].isNull() && DateText::isSet(DateText::parse(a[0].toString())) ? 1 : 0);
    });
    // A patient's age on a day: whole years by the calendar (DateText::ageOn) from the birth date
    // stored, so that the age a day's list, slip or sheet shows is the age on that day; the age
    // stored beside it where no birth date is (or one after that day), as registered.
    put(QStringLiteral("AGEON"), 3, [](Connection&, const QVariantList& a) {
        QDate born;
        QDate day;
        QTime time;
        if (!a[0].isNull() && !a[1].isNull() && DateText::parseParts(a[0].toString(), born, time) &&
            DateText::isSet(born) && DateText::parseParts(a[1].toString(), day, time) && born <= day)
            return QVariant(QString::number(DateText::ageOn(born, day)));
        return a[2];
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

void registerOn(Connection& connection, sqlite3* handle)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    addBuiltins();
    for (const auto& entry : r.entries) {
        const QByteArray symbol = entry->symbol.toUtf8();
        auto call = dispatch;
        if (entry->symbol == QLatin1String("MDY"))
            call = mdy;
        else if (entry->symbol == QLatin1String("MDYTIME"))
            call = mdyTime;
        const int flags = SQLITE_UTF8 | (entry->pure ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(handle, symbol.constData(), entry->argc, flags,
                                   new CallContext{&connection, entry.get()}, call, nullptr, nullptr,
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
