#include "platform/server/HospitalServer.h"

#include "base/DbError.h"
#include "base/modEncryption.h"
#include "platform/server/AccessCodes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace HospitalServer {
namespace {

struct Script
{
    int version;
    QString path;
};

// Migrations are schema/NNNN_name.sql, applied in order of NNNN.
std::vector<Script> migrations()
{
    std::vector<Script> out;
    QDirIterator it(QStringLiteral(":/server/schema"), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        bool ok = false;
        const int version = QFileInfo(path).fileName().section(u'_', 0, 0).toInt(&ok);
        if (ok)
            out.push_back({version, path});
    }
    std::sort(out.begin(), out.end(), [](const Script& a, const Script& b) { return a.version < b.version; });
    return out;
}

QStringList demoScripts()
{
    QStringList out;
    QDirIterator it(QStringLiteral(":/server/demo"), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

int userVersion(Connection& c)
{
    Recordset rs = c.query(QStringLiteral("PRAGMA user_version"));
    return rs.eof() ? 0 : rs.Fields(0).toInt();
}

bool holdsTables(Connection& c)
{
    Recordset rs = c.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"));
    return rs.Fields(0).toInt() > 0;
}

constexpr auto kEnrolAccessCode = R"sql(INSERT INTO CLINICAL_AREA..tbUserAccessCode (UserID, AccessCodeHash) VALUES (?, ?))sql";

// The demo users' access codes, as the README gives them. They can only be stored once the
// installation has its cipher, so they are enciphered with it here rather than kept as rows.
void enrolDemoAccessCodes(Connection& c)
{
    static const struct { const char* user; const char* code; } demo[] = {
        {"NURSE", "2468"}, {"JOCAMPO", "1357"}, {"RFERRER", "8642"}, {"AGONZALES", "9753"}, {"CLERK", "1111"},
    };
    CipherKey cipher;
    try {
        cipher = InstallationCipher();
    } catch (const std::exception& e) {
        throw DbError(QString::fromUtf8(e.what()));
    }
    c.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (const auto& user : demo)
            c.exec(QString::fromLatin1(kEnrolAccessCode),
                   {QString::fromLatin1(user.user),
                    AccessCodes::hash(Crypt_Text(QStringLiteral("E"), cipher, QString::fromLatin1(user.code)))});
        c.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        try { c.exec(QStringLiteral("ROLLBACK")); } catch (...) {}
        throw;
    }
}

} // namespace

QString databasePath()
{
    const QString fromEnv = qEnvironmentVariable("CORVANTA_DATABASE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("Corvanta"));
    const QString fromSetting = settings.value(QStringLiteral("Server/DatabaseFile")).toString();
    if (!fromSetting.isEmpty())
        return fromSetting;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/Corvanta");
    return folder + QStringLiteral("/hospital.sqlite");
}

void runScript(Connection& connection, const QString& script)
{
    connection.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        connection.exec(script);
        connection.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        try { connection.exec(QStringLiteral("ROLLBACK")); } catch (...) {}
        throw;
    }
}

int latestSchemaVersion()
{
    const auto all = migrations();
    return all.empty() ? 0 : all.back().version;
}

int schemaVersion(const QString& path)
{
    auto c = Connection::open(path);
    return userVersion(*c);
}

void prepare(const QString& path, bool withDemo)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            throw DbError(QStringLiteral("Cannot create the hospital database %1").arg(path));
    }
    auto c = Connection::open(path);
    const bool fresh = !holdsTables(*c);
    const int current = userVersion(*c);
    for (const Script& m : migrations()) {
        if (m.version <= current)
            continue;
        try {
            runScript(*c, readResource(m.path)
                              + QStringLiteral("\nPRAGMA user_version = %1;").arg(m.version));
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("Schema step %1 failed: %2").arg(QFileInfo(m.path).fileName(), e.Description()));
        }
    }
    if (fresh && withDemo) {
        for (const QString& script : demoScripts()) {
            try {
                runScript(*c, readResource(script));
            } catch (const DbError& e) {
                throw DbError(QStringLiteral("Demo data %1 failed: %2").arg(QFileInfo(script).fileName(), e.Description()));
            }
        }
        enrolDemoAccessCodes(*c);
    }
}

} // namespace HospitalServer
