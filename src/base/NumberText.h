#pragma once
#include <QString>

class QVariant;

// A number in its short decimal form: the fewest digits that give it, no zero before the point
// (".5"), and a blank in the sign's place when it is not negative.
QString shortNumberText(double value);
// A laboratory result as it reads: a figure in its short decimal form without the sign's blank,
// words the laboratory gave instead of a figure ("NON-REACTIVE") as given, blanks around aside.
QString resultFigureText(const QVariant& value);

class QLineEdit;

// The value of a box the server stores as a number. Its text, blanks at either end aside, must be
// digits with at most one point ("65.5", "2", ".5"); anything else, the empty box included, is
// refused before a statement runs: the box takes the focus and the refusal (a std::runtime_error
// whose text is the sentence shown) names it by `what` ("the pre-dialysis weight").
double storedNumber(QLineEdit* box, const QString& what);
