#pragma once
#include "base/NumberText.h"

#include <QString>

class QTextEdit;

// Composes the clinical summary of one dialysis into the record window's summary box, anew: the
// hospital's heading, the assessments with the signature lines, the last and this treatment's
// figures, the medications and the vital signs. `consultationDay` ("MM/dd/yyyy") picks the last
// treatment: the latest one before that day. A failing read raises DbError; what was written
// before it stays in the box.
void composeClinicalSummary(QTextEdit* rtbClinical, const QString& hospNum, const QString& hemoNum,
                            const QString& consultationDay);
