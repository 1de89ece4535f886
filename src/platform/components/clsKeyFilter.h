#pragma once
#include "platform/components/ComponentSeam.h"

#include <QChar>

// The key filter the text boxes' key-press handlers call: typed letters become upper case, and
// the digit test the name boxes use to drop digits.
class clsKeyFilter
{
public:
    clsKeyFilter() = default;
    ~clsKeyFilter() { ComponentSeam::record(QStringLiteral("release clsKeyFilter")); }
    clsKeyFilter(const clsKeyFilter&) = default;
    clsKeyFilter& operator=(const clsKeyFilter&) = default;

    // The character code to use instead of the typed one: a lower-case letter becomes upper case.
    int AllUppers(int keyAscii) const
    {
        if (keyAscii <= 0 || keyAscii > 0xFFFF)
            return keyAscii;
        return QChar(char16_t(keyAscii)).toUpper().unicode();
    }
    // True for a digit.
    bool IsNumber(int keyAscii) const { return keyAscii >= '0' && keyAscii <= '9'; }
};
