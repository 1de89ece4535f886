// Every statement the program can send is prepared against a fresh database built from the schema,
// so a misspelt table, column or function fails here instead of at a nurse's click. Statements are
// prepared only, never run: no fixture rows are needed and nothing is changed.
#include "base/DbError.h"
#include "platform/server/Dialect.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerEngine.h"
#include "support/TestDatabase.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct HeldStatement
{
    QString where;  // the procedure, or the source file and line
    QString sql;    // in the embedded server's own dialect
    QString source; // as written, which a PostgreSQL server's connection translates for itself
};

QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every statement of every stored procedure compiled into the program.
std::vector<HeldStatement> procedureStatements()
{
    std::vector<HeldStatement> out;
    QDirIterator it(QStringLiteral(":/server/procedures"), {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        // A procedure's text for the PostgreSQL server alone is not the file's to run.
        if (file.fileName().endsWith(QLatin1String(".server.sql")))
            continue;
        const QString name = file.dir().dirName() + QStringLiteral("..") + file.completeBaseName();
        const Procedure p = ProcedureCatalog::parse(name, readFile(file.filePath()));
        // On a server, the server's own text where one stands beside the procedure's.
        const Procedure* loaded = ProcedureCatalog::find(name);
        const QStringList& sources = onServer() && loaded ? loaded->sourceStatements : p.sourceStatements;
        for (qsizetype i = 0; i < std::max(p.statements.size(), sources.size()); ++i)
            out.push_back({QStringLiteral("%1, statement %2").arg(name).arg(i + 1), p.statements.value(i),
                           sources.value(i)});
    }
    return out;
}

QString sourceDir()
{
    return testPath(QStringLiteral("source"));
}

QStringList programSources()
{
    QStringList out;
    QDirIterator it(sourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    // Without the project's folder the check would pass on nothing.
    if (out.isEmpty())
        ADD_FAILURE() << "no program source found under " << sourceDir().toStdString();
    return out;
}

QString relative(const QString& path) { return path.mid(sourceDir().size() + 1); }

int lineAt(const QString& text, qsizetype offset) { return int(text.left(offset).count(u'\n')) + 1; }

// Every SQL text the program's C++ holds: each is a raw string R"sql(...)sql".
std::vector<HeldStatement> sourceStatements()
{
    static const QRegularExpression sqlText(QStringLiteral(R"re(R"sql\((.*?)\)sql")re"),
                                            QRegularExpression::DotMatchesEverythingOption);
    std::vector<HeldStatement> out;
    for (const QString& path : programSources()) {
        const QString text = readFile(path);
        for (auto m = sqlText.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            const QString where = QStringLiteral("%1:%2").arg(relative(path)).arg(lineAt(text, match.capturedStart()));
            // An engine's own catalog is read of that engine alone.
            if (match.captured(1).contains(onServer() ? QLatin1String("sqlite_master") : QLatin1String("pg_catalog."),
                                           Qt::CaseInsensitive))
                continue;
            const QStringList translated = Dialect::splitStatements(Dialect::translate(match.captured(1)));
            const QStringList sources = Dialect::splitStatements(match.captured(1));
            for (qsizetype i = 0; i < std::max(translated.size(), sources.size()); ++i)
                out.push_back({where, translated.value(i), sources.value(i)});
        }
    }
    return out;
}

// Prepares without running; the server's description of the fault, or an empty text. `sql` is in
// the file's dialect, `source` as written, for a server to translate.
QString prepareFault(Connection& connection, const QString& sql, const QString& source)
{
    if (connection.server()) {
        try {
            connection.server()->prepare(source);
        } catch (const DbError& e) {
            return e.Description();
        }
        return {};
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(connection.handle(), utf8.constData(), int(utf8.size()), &stmt, nullptr);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(connection.handle()));
}

void expectAllPrepare(const std::vector<HeldStatement>& statements)
{
    TestDatabase db;
    for (const HeldStatement& s : statements) {
        const QString fault = prepareFault(db.connection(), s.sql, s.source);
        EXPECT_TRUE(fault.isEmpty()) << s.where.toStdString() << ": " << fault.toStdString() << "\n"
                                     << (db.onServer() ? s.source : s.sql).toStdString();
    }
}

TEST(Statements, EveryStoredProcedurePreparesAgainstTheSchema)
{
    const auto statements = procedureStatements();
    // Finding none would pass for the wrong reason.
    ASSERT_GE(statements.size(), 35u);
    expectAllPrepare(statements);
}

TEST(Statements, EverySqlTextOfTheProgramPreparesAgainstTheSchema)
{
    const auto statements = sourceStatements();
    ASSERT_GE(statements.size(), 25u);
    expectAllPrepare(statements);
}

TEST(Statements, AMisspeltNameIsAFault)
{
    TestDatabase db;
    const struct { const char* shows; const char* sql; } cases[] = {
        {"table", "SELECT HospNum FROM PATIENT_DATA..tbMastr"},
        {"column", "SELECT HospNum, LastNme FROM PATIENT_DATA..tbMaster"},
        {"function", "SELECT GETDATES()"},
        {"database-qualified function", "SELECT PATIENT_DATA.dbo.fn_GetOldHospNumber(?)"},
    };
    const auto fault = [&](const QString& sql) { return prepareFault(db.connection(), Dialect::translate(sql), sql); };
    for (const auto& c : cases)
        EXPECT_FALSE(fault(QString::fromLatin1(c.sql)).isEmpty()) << c.shows;
    EXPECT_TRUE(fault(QStringLiteral("SELECT LastName FROM PATIENT_DATA..tbMaster")).isEmpty());
}

// A statement written in an ordinary string would escape the check above: a statement on the
// hospital's tables must be one of the R"sql texts.
TEST(Statements, NoStatementOnTheHospitalsTablesHidesInAnOrdinaryString)
{
    static const QRegularExpression rawString(QStringLiteral(R"re(R"([^(\s]*)\((.*?)\)\1")re"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression lineComment(QStringLiteral(R"re(^\s*//[^\n]*)re"),
                                                QRegularExpression::MultilineOption);
    // One literal, or several written side by side (the compiler joins them).
    static const QRegularExpression literals(QStringLiteral(R"re("(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*)re"));
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    static const QRegularExpression statement(
        QStringLiteral(R"re(^\s*(SELECT|INSERT|UPDATE|DELETE)\s.*\b\w+(\.\.|\.dbo\.)\w)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    int sources = 0;
    for (const QString& path : programSources()) {
        QString text = readFile(path);
        text.replace(rawString, QStringLiteral("R\"\"")).replace(lineComment, QString());
        ++sources;
        for (auto m = literals.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            QString joined;
            for (auto p = piece.globalMatch(match.captured(0)); p.hasNext();)
                joined += p.next().captured(1);
            EXPECT_FALSE(statement.match(joined).hasMatch())
                << relative(path).toStdString() << ": " << joined.toStdString();
        }
    }
    ASSERT_GT(sources, 50);
}

} // namespace
