#include "orders/NurseActivityArea.h"

#include <QPushButton>

NurseActivityArea::NurseActivityArea(ClinicalRecordWindow& window)
    : RecordArea(window, QStringLiteral("Nurses Activity Request"), Selection::LoadsNothing)
{
    cmdView = buttonRow(QStringLiteral("cmdView"), {QStringLiteral("Refresh"), QStringLiteral("&Exit")}, 12900, 6000, 1);
}
