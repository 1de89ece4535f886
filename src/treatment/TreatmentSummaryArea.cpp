#include "treatment/TreatmentSummaryArea.h"

#include <QPushButton>
#include <QTextEdit>

TreatmentSummaryArea::TreatmentSummaryArea(ClinicalRecordWindow& window)
    : RecordArea(window, QStringLiteral("Treatment Summary"), Selection::Loads)
{
    rtbClinical = controls().richText(QStringLiteral("rtbClinical"), 120, 2400, 14880, 3480);
    cmdClinical = buttonRow(QStringLiteral("cmdClinical"), {QStringLiteral("&View"), QStringLiteral("Exit")}, 12900, 6000, 1);
}
