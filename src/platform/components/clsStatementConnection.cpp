#include "platform/components/clsStatementConnection.h"

#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"
#include "base/DbError.h"

clsStatementConnection::clsStatementConnection() = default;

clsStatementConnection::~clsStatementConnection()
{
    ComponentSeam::record(QStringLiteral("release clsStatementConnection"));
}

bool clsStatementConnection::EstablishedConnection(const QString& serverName, const QString& database,
                                                   const QString& password)
{
    const QString call = QStringLiteral("clsStatementConnection.EstablishedConnection");
    ComponentSeam::record(call);
    if (ComponentSeam::refused(call))
        return false;
    // The embedded server is the only server there is and has no password of its own: the
    // database named is the file to open.
    Q_UNUSED(serverName);
    Q_UNUSED(password);
    if (database.isEmpty())
        return false;
    try {
        auto c = Connection::open(database);
        if (!reachesTable(*c, QStringLiteral("BILLING..tbBillCharge")))
            return false;
        m_connection = std::move(c);
    } catch (const DbError&) {
        return false;
    }
    return true;
}
