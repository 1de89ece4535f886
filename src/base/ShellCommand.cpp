#include "base/ShellCommand.h"

#include <algorithm>

namespace ShellCommand {

QString word(const QString& text)
{
    // Characters no POSIX shell reads as anything but themselves anywhere in a word; '=' and '~'
    // are left out, as a shell reads a word's first '=' as an assignment and its first '~' as a home.
    const auto plain = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
               || QStringView(u"_./:@%+,-").contains(c);
    };
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), plain))
        return text;
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString line(const QStringList& words, const QStringList& operands)
{
    QStringList out;
    for (const QString& w : words)
        out << word(w);
    if (std::any_of(operands.begin(), operands.end(), [](const QString& o) { return o.startsWith(u'-'); }))
        out << QStringLiteral("--");
    for (const QString& o : operands)
        out << word(o);
    return out.join(u' ');
}

} // namespace ShellCommand
