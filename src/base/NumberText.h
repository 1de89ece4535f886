#pragma once
#include <QString>

// A number in its short decimal form: the fewest digits that give it, no zero before the point
// (".5"), and a blank in the sign's place when it is not negative.
QString shortNumberText(double value);
