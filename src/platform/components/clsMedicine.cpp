#include "platform/components/clsMedicine.h"

#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"

clsMedicine::clsMedicine() = default;

clsMedicine::~clsMedicine() { ComponentSeam::record(QStringLiteral("release clsMedicine")); }

bool clsMedicine::InitConnect(const QString& connectionText)
{
    const QString call = QStringLiteral("clsMedicine.InitConnect");
    ComponentSeam::record(call);
    if (ComponentSeam::refused(call))
        return false;
    m_connection = openComponentConnection(connectionText, QStringLiteral("INVENTORY..tbInvStockCard"));
    return m_connection != nullptr;
}
