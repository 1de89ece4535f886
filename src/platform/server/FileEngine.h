#pragma once
#include "platform/server/DatabaseEngine.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

class DrawnWait;
struct sqlite3;
struct sqlite3_stmt;

// The hospital in one embedded file (SQLite): every table under its full quoted name, the server's
// functions registered on the connection, the file's checks (SharedFiles) made at the open. A writer
// behind another workstation's transaction waits, drawn, as long as a statement may run.
class FileEngine : public DatabaseEngine
{
public:
    // Opens the database file at `path` (which must already hold the hospital's schema). A file with
    // a second path, or what stands beside it in a file's place, is refused in the start's words
    // (SharedFiles). From then on a write past the process's file-size limit fails as one on a full
    // disk does, instead of ending the program.
    static std::unique_ptr<FileEngine> open(const QString& path);
    // The statements every connection to a file runs once it is open: the write-ahead log, the
    // foreign keys, the sync at checkpoints only, and the cache of the file's pages (8 MB).
    static const std::vector<const char*>& settings();
    // The connection text of the file at `path`, and the path a connection text of a file names
    // ("...;Data Source=<path>", the path in double or single quotes where it holds a ';' or a quote,
    // a quote in it doubled); empty where it names none.
    static QString connectionTextOf(const QString& path);
    static QString pathIn(const QString& connectionText);
    ~FileEngine() override;

    void attach(Connection& owner) override;
    QString translate(const QString& statement) override;
    Recordset run(const QString& translated, const QVariantList& positional, const Procedure* procedure,
                  bool wantRows, bool writesRefused) override;
    void callStarts() override { m_callTimer.start(); }
    void begin(bool writes) override;
    void commit() override;
    void rollback() noexcept override;
    void savepoint(const QString& name) override;
    void release(const QString& name) override;
    void rollbackTo(const QString& name) noexcept override;
    bool inTransaction() const override;
    QDateTime statementTime() override;
    void setTimeout(int seconds) override;
    QString connectionText() const override { return connectionTextOf(m_path); }
    void releaseCache() override;

    // The file's handle, for what works on the file itself (the tests of its pages).
    sqlite3* handle() const { return m_db; }

private:
    explicit FileEngine(const QString& path);
    void control(const char* statement);
    sqlite3_stmt* prepare(const QString& sql);
    struct PreparedStatement
    {
        sqlite3_stmt* stmt;
        std::vector<int> parameterOf;  // for each bind place, from the first: the parameter's index
    };
    using PreparedProcedure = std::vector<PreparedStatement>;
    std::shared_ptr<const PreparedProcedure> prepared(const Procedure& procedure);
    void forgetStatements();
    [[noreturn]] void raise(int code, bool transactionEnded = false) const;
    static int progress(void* engine);
    static int busy(void* engine, int count);

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_timeoutSeconds = 30;
    QElapsedTimer m_callTimer;
    QDateTime m_statementTime;
    int m_stepDepth = 0;
    // The wait behind another workstation's lock drawn once it has lasted a moment.
    std::unique_ptr<DrawnWait> m_drawnWait;
    QElapsedTimer m_busySince;
    QHash<QString, sqlite3_stmt*> m_statements;
    struct ColumnNames
    {
        QStringList names;
        std::vector<quint32> keys;
    };
    QHash<sqlite3_stmt*, ColumnNames> m_columnNames;
    QHash<QString, QString> m_translations;
    // The statements of m_statements that each procedure called here runs.
    QHash<const Procedure*, std::shared_ptr<const PreparedProcedure>> m_procedureStatements;
    int m_catalogGeneration = -1;
};
