#pragma once
#include <QString>

class QTextEdit;

// Composes the clinical summary of one dialysis into the record window's summary box, anew: the
// hospital's heading, the assessments with the signature lines, the last and this treatment's
// figures, the medications and the vital signs. `consultationDay` ("MM/dd/yyyy") picks the last
// treatment: the latest one before that day. A failing read raises DbError; what was written
// before it stays in the box.
void composeClinicalSummary(QTextEdit* rtbClinical, const QString& hospNum, const QString& hemoNum,
                            const QString& consultationDay);

// A number in its short decimal form: the fewest digits that give it, no zero before the point
// (".5"), and a blank in the sign's place when it is not negative.
QString shortNumberText(double value);
