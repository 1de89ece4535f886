/*
 * Fetches a ward's requests and results through stored procedures on the connection passed to each
 * call. The server name is kept and recorded but opens nothing here, and creation, ending and
 * release are each recorded.
 */
#include "platform/components/clsWardActivity.h"

#include "platform/components/ComponentSeam.h"
#include "platform/server/Connection.h"

clsWardComponent::clsWardComponent(const QString& className, const QString& serverName)
    : m_className(className), m_server(serverName)
{
    ComponentSeam::record(QStringLiteral("create %1 on %2").arg(m_className, m_server));
}

clsWardComponent::~clsWardComponent() { ComponentSeam::record(QStringLiteral("release ") + m_className); }

void clsWardComponent::Class_Terminate()
{
    if (m_ended)
        return;
    // Set before recording, so a second call returns above and the end is recorded once.
    m_ended = true;
    ComponentSeam::record(m_className + QStringLiteral(".Class_Terminate"));
}

Recordset clsWardRequest::GetRequests(Connection& connection, const QString& idNum, const QString& kind) const
{
    return connection.CallProcedure(QStringLiteral("STATION..sp_Ward_GetRequests"), {idNum, kind});
}

Recordset clsWardResults::GetResults(Connection& connection, const QString& idNum, const QString& kind) const
{
    return connection.CallProcedure(QStringLiteral("STATION..sp_Ward_GetResults"), {idNum, kind});
}
