#pragma once
#include <QString>

// The list procedures of the treatment record that more than one area reads: the consultations
// (whose first row is also the last treatment), one dialysis' sheet, its medications and its
// vital signs.
namespace TreatmentProcedures {
inline const QString Consultations = QStringLiteral("HEMODIALYSIS..sp_Get_HemoConsultations");
inline const QString TreatmentInfo = QStringLiteral("HEMODIALYSIS..sp_Hemo_Treatment_Info");
inline const QString Medications = QStringLiteral("HEMODIALYSIS..sp_Get_Hemo_Medications");
inline const QString VitalSigns = QStringLiteral("HEMODIALYSIS..sp_Get_Hemo_VitalSigns");
} // namespace TreatmentProcedures
