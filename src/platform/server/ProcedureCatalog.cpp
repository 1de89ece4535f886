#include "platform/server/ProcedureCatalog.h"

#include "platform/server/AccessCodes.h"
#include "platform/server/Dialect.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <atomic>
#include <unordered_map>

namespace ProcedureCatalog {
namespace {

// A procedure compiled in, not yet read: its text is read and parsed the first time it is called,
// so a workstation holds the procedures its day calls, not every one the program has.
struct Unread
{
    QString name;        // "HEMODIALYSIS..sp_X", as its file names it
    QString path;        // its text, for both engines
    QString serverPath;  // the server's own text beside it (name.server.sql), or empty
};

struct Catalog
{
    QMutex mutex;
    // By Dialect::procedureKey. A node of its own each, so that a pointer find() gave stays good
    // while other procedures are read in; only a registration replaces one.
    std::unordered_map<QString, Procedure> procedures;
    std::unordered_map<QString, Unread> unread;
    bool resourcesListed = false;
    std::atomic<int> generation{0};        // raised by every registration
};

Catalog& catalog()
{
    static Catalog c;
    return c;
}

// Lists the procedures compiled in (their names only: no text is read here).
void listResources(Catalog& c)
{
    if (c.resourcesListed)
        return;
    c.resourcesListed = true;
    QDirIterator it(QStringLiteral(":/server/procedures"), {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList serverTexts;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".server.sql"))) {
            serverTexts << path;
            continue;
        }
        const QFileInfo info(path);
        const QString name = info.dir().dirName() + QStringLiteral("..") + info.completeBaseName();
        c.unread.insert_or_assign(Dialect::procedureKey(name), Unread{name, path, {}});
    }
    // A procedure no text of both engines can say (a walk the file's planner takes in order) has the
    // server's own beside it, name.server.sql, with the same parameters.
    for (const QString& path : std::as_const(serverTexts)) {
        const QFileInfo info(path);
        const QString name = info.dir().dirName() + QStringLiteral("..") + info.fileName().chopped(11);
        if (auto unread = c.unread.find(Dialect::procedureKey(name)); unread != c.unread.end())
            unread->second.serverPath = path;
    }
    // The procedures SQL cannot express: those that hash.
    for (Procedure& p : AccessCodes::procedures()) {
        const QString key = Dialect::procedureKey(p.name);
        c.unread.erase(key);
        c.procedures.insert_or_assign(key, std::move(p));
    }
}

QString resourceText(const QString& path, bool* read)
{
    QFile f(path);
    *read = f.open(QIODevice::ReadOnly);
    return *read ? QString::fromUtf8(f.readAll()) : QString();
}

// The procedure of that key, read in from its text the first time; null if there is none.
const Procedure* procedureOf(Catalog& c, const QString& key)
{
    listResources(c);
    if (auto known = c.procedures.find(key); known != c.procedures.end())
        return &known->second;
    const auto unread = c.unread.find(key);
    if (unread == c.unread.end())
        return nullptr;
    const Unread source = unread->second;
    c.unread.erase(unread);
    bool read = false;
    const QString text = resourceText(source.path, &read);
    if (!read)
        return nullptr;
    Procedure p = parse(source.name, text);
    if (!source.serverPath.isEmpty())
        if (const QString serverText = resourceText(source.serverPath, &read); read)
            p.sourceStatements = Dialect::splitStatements(serverText);
    return &c.procedures.insert_or_assign(key, std::move(p)).first->second;
}

} // namespace

Procedure parse(const QString& name, const QString& text)
{
    static const QRegularExpression header(QStringLiteral(R"(^\s*--\s*(params|output)\s*:\s*(.*)$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    Procedure p;
    p.name = name;
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        if (!line.trimmed().startsWith(QStringLiteral("--")))
            break;
        const auto m = header.match(line);
        if (!m.hasMatch())
            continue;
        if (m.captured(1).compare(QStringLiteral("params"), Qt::CaseInsensitive) == 0) {
            for (const QString& param : m.captured(2).split(u',', Qt::SkipEmptyParts)) {
                const QString declared = param.trimmed();
                const qsizetype equals = declared.indexOf(u'=');
                if (equals >= 0 && p.required < 0)
                    p.required = int(p.parameters.size());
                p.parameters << (equals >= 0 ? declared.left(equals).trimmed() : declared);
            }
        } else {
            p.output = m.captured(2).trimmed();
        }
    }
    p.statements = Dialect::splitStatements(Dialect::translate(text));
    p.sourceStatements = Dialect::splitStatements(text);
    p.writes = Dialect::writes(text);
    return p;
}

const Procedure* find(const QString& name)
{
    Catalog& c = catalog();
    QMutexLocker lock(&c.mutex);
    return procedureOf(c, Dialect::procedureKey(name));
}

void registerNative(const QString& name, const QStringList& parameters, Procedure::Native body,
                    bool writes, const QString& output)
{
    Catalog& c = catalog();
    QMutexLocker lock(&c.mutex);
    listResources(c);
    Procedure p;
    p.name = name;
    p.parameters = parameters;
    p.output = output;
    p.writes = writes;
    p.native = std::move(body);
    const QString key = Dialect::procedureKey(name);
    c.unread.erase(key);
    c.procedures.insert_or_assign(key, std::move(p));
    ++c.generation;
}

void registerSql(const QString& name, const QString& text)
{
    Procedure p = parse(name, text);
    Catalog& c = catalog();
    QMutexLocker lock(&c.mutex);
    listResources(c);
    const QString key = Dialect::procedureKey(name);
    c.unread.erase(key);
    c.procedures.insert_or_assign(key, std::move(p));
    ++c.generation;
}

int generation() { return catalog().generation.load(); }

QStringList names()
{
    Catalog& c = catalog();
    QMutexLocker lock(&c.mutex);
    listResources(c);
    QStringList out;
    for (const auto& [key, p] : c.procedures)
        out << p.name;
    for (const auto& [key, unread] : c.unread)
        out << unread.name;
    out.sort(Qt::CaseInsensitive);
    return out;
}

} // namespace ProcedureCatalog
