#include "platform/components/clsDiscountCalculator.h"

#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"

clsDiscountCalculator::clsDiscountCalculator() = default;

clsDiscountCalculator::~clsDiscountCalculator()
{
    ComponentSeam::record(QStringLiteral("release clsDiscountCalculator"));
}

bool clsDiscountCalculator::InitConnection(const QString& connectionText)
{
    const QString call = QStringLiteral("clsDiscountCalculator.InitConnection");
    ComponentSeam::record(call);
    if (ComponentSeam::refused(call))
        return false;
    m_connection = openComponentConnection(connectionText, QStringLiteral("STATION..tbNurseDiscountSummary"));
    return m_connection != nullptr;
}
