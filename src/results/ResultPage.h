#pragma once
// The pieces every result tab's page is built from: headings, detail boxes beside their captions
// and the long result texts.
#include "base/Controls.h"

#include <QString>
#include <vector>

class QLabel;
class QPlainTextEdit;
class clsWardResults;

namespace ResultPage {

// A heading over a grid or a text ("List of Examinations", "Interpretation").
QLabel* heading(ControlBuilder b, const QString& name, const QString& caption, int left, int top, int width);
// A value box: a single-bordered label in the window colour, empty.
QLabel* detailBox(ControlBuilder b, const QString& name, int left, int top, int width);
// A caption beside a detail box.
QLabel* caption(ControlBuilder b, const QString& name, const QString& text, int left, int top, int width);
// A multi-line text with a vertical scroll bar; locked ones can be read, selected and copied.
QPlainTextEdit* resultText(ControlBuilder b, const QString& name, int left, int top, int width, int height,
                           bool locked = true);
// Empties the labels from first to last.
void clearBoxes(const std::vector<QLabel*>& boxes, int first, int last);

// The nursing result component, or the failure a missing component is.
clsWardResults& wardResults();

} // namespace ResultPage
