#include "treatment/VitalSignsArea.h"

#include <QPushButton>

VitalSignsArea::VitalSignsArea(ClinicalRecordWindow& window)
    : RecordArea(window, QStringLiteral("Vital Signs"), Selection::Loads)
{
    cmdVital = buttonRow(QStringLiteral("cmdVital"), {QStringLiteral("Add"), QStringLiteral("Save"), QStringLiteral("Exit")},
                         11835, 6000, 2);
}
