#include "treatment/MedicationsArea.h"

#include <QPushButton>

MedicationsArea::MedicationsArea(ClinicalRecordWindow& window)
    : RecordArea(window, QStringLiteral("Medication/s and Physician Order/s"), Selection::Loads)
{
    cmdOrders = buttonRow(QStringLiteral("cmdOrders"), {QStringLiteral("Edit"), QStringLiteral("Save"), QStringLiteral("Exit")},
                          1305, 5565, 2);
}
