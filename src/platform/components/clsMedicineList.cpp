#include "platform/components/clsMedicineList.h"

#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"

clsMedicineList::~clsMedicineList()
{
    ComponentSeam::record(QStringLiteral("release ") + className());
}

bool clsMedicineList::InitConnection(const QString& connectionText)
{
    const QString call = className() + QStringLiteral(".InitConnection");
    ComponentSeam::record(call);
    if (ComponentSeam::refused(call))
        return false;
    m_connection = openComponentConnection(connectionText, QStringLiteral("INVENTORY..tbInvMaster"));
    return m_connection != nullptr;
}

void clsMedicineList::setDrugsORCSR(bool drugs)
{
    ComponentSeam::record(className() + QStringLiteral(".DrugsORCSR=") + (drugs ? QStringLiteral("True") : QStringLiteral("False")));
    m_drugs = drugs;
    m_drugsSet = true;
}
