#include "platform/server/ProcedureCatalog.h"

#include "platform/server/AccessCodes.h"
#include "platform/server/Dialect.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <atomic>
#include <QMutex>
#include <QRegularExpression>

namespace ProcedureCatalog {
namespace {

struct Catalog
{
    QMutex mutex;
    QHash<QString, Procedure> procedures;  // by Dialect::procedureKey
    bool resourcesLoaded = false;
    std::atomic<int> generation{0};        // raised by every registration
};

Catalog& catalog()
{
    static Catalog c;
    return c;
}

void loadResources(Catalog& c)
{
    if (c.resourcesLoaded)
        return;
    c.resourcesLoaded = true;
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
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        Procedure p = parse(name, QString::fromUtf8(f.readAll()));
        c.procedures.insert(Dialect::procedureKey(name), std::move(p));
    }
    // A procedure no text of both engines can say (a walk the file's planner takes in order) has the
    // server's own beside it, name.server.sql, with the same parameters.
    for (const QString& path : std::as_const(serverTexts)) {
        const QFileInfo info(path);
        const QString name = info.dir().dirName() + QStringLiteral("..") + info.fileName().chopped(11);
        QFile f(path);
        auto procedure = c.procedures.find(Dialect::procedureKey(name));
        if (procedure != c.procedures.end() && f.open(QIODevice::ReadOnly))
            procedure->sourceStatements = Dialect::splitStatements(QString::fromUtf8(f.readAll()));
    }
    // The procedures SQL cannot express: those that hash.
    for (Procedure& p : AccessCodes::procedures())
        c.procedures.insert(Dialect::procedureKey(p.name), std::move(p));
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
    loadResources(c);
    auto it = c.procedures.constFind(Dialect::procedureKey(name));
    return it == c.procedures.constEnd() ? nullptr : &it.value();
}

void registerNative(const QString& name, const QStringList& parameters, Procedure::Native body,
                    bool writes, const QString& output)
{
    Catalog& c = catalog();
    QMutexLocker lock(&c.mutex);
    loadResources(c);
    Procedure p;
    p.name = name;
    p.parameters = parameters;
    p.output = output;
    p.writes = writes;
    p.native = std::move(body);
    c.procedures.insert(Dialect::procedureKey(name), std::move(p));
    ++c.generation;
}

void registerSql(const QString& name, const QString& text)
{
    Procedure p = parse(name, text);
    Catalog& c = catalog();
    QMutexLocker lock(&c.mutex);
    loadResources(c);
    c.procedures.insert(Dialect::procedureKey(name), std::move(p));
    ++c.generation;
}

int generation() { return catalog().generation.load(); }

QStringList names()
{
    Catalog& c = catalog();
    QMutexLocker lock(&c.mutex);
    loadResources(c);
    QStringList out;
    for (const Procedure& p : std::as_const(c.procedures))
        out << p.name;
    out.sort(Qt::CaseInsensitive);
    return out;
}

} // namespace ProcedureCatalog
