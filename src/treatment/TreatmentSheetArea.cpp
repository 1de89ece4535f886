#include "treatment/TreatmentSheetArea.h"

#include <QPushButton>

TreatmentSheetArea::TreatmentSheetArea(ClinicalRecordWindow& window)
    : RecordArea(window, QStringLiteral("Treatment Procedure"), Selection::Loads)
{
    cmdAssess = buttonRow(QStringLiteral("cmdAssess"),
                          {QStringLiteral("Edit "), QStringLiteral("Save"), QStringLiteral("Exit"), QStringLiteral("Refresh")},
                          10800, 6000, 2);
}
