#pragma once
#include "platform/server/Connection.h"

#include <QTemporaryDir>
#include <memory>

// A fresh hospital database in a temporary folder: the whole schema, no demo rows unless asked,
// plus the fixture a test gives (SQL in the server's dialect). Removed when the test ends.
class TestDatabase
{
public:
    explicit TestDatabase(const QString& fixtureSql = {}, bool withDemo = false);
    ~TestDatabase();

    QString path() const { return m_path; }
    // A connection of the test's own, to arrange rows and to assert what the program stored.
    Connection& connection() { return *m_connection; }
    Recordset query(const QString& sql, const QVariantList& values = {});
    void exec(const QString& sql, const QVariantList& values = {});
    // The single value of a one-row, one-column query, as text ("" for NULL or no row).
    QString scalar(const QString& sql, const QVariantList& values = {});
    int count(const QString& table, const QString& where = {}, const QVariantList& values = {});
    // Every row of a table, in a stable order, as one text: compared before and after an action.
    QString dump(const QString& table);
    // Makes the commit of any transaction that wrote a row of `table` ("STATION..tbNurseProfile")
    // fail at the server, every statement before it having run: the write leaves a reference that
    // the server checks only at the commit ("FOREIGN KEY constraint failed").
    void failCommitAfterWriteTo(const QString& table);

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<Connection> m_connection;
};
