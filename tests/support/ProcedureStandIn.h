#pragma once
#include "platform/server/ProcedureCatalog.h"

#include <QFile>

// A stored procedure answered by the test for as long as this lives; the program's own procedure
// of that name is back afterwards, so a later test of the same process lists what the file holds.
class ProcedureStandIn
{
public:
    ProcedureStandIn(const QString& name, const QStringList& parameters, Procedure::Native body, bool writes = true)
        : m_name(name)
    {
        ProcedureCatalog::registerNative(name, parameters, std::move(body), writes);
    }
    ~ProcedureStandIn()
    {
        const qsizetype dots = m_name.indexOf(QStringLiteral(".."));
        QFile own(QStringLiteral(":/server/procedures/%1/%2.sql").arg(m_name.left(dots), m_name.mid(dots + 2)));
        if (own.open(QIODevice::ReadOnly))
            ProcedureCatalog::registerSql(m_name, QString::fromUtf8(own.readAll()));
    }
    ProcedureStandIn(const ProcedureStandIn&) = delete;
    ProcedureStandIn& operator=(const ProcedureStandIn&) = delete;

private:
    QString m_name;
};
