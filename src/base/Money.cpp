#include "base/Money.h"

#include <QRegularExpression>

std::optional<Money> Money::parse(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(-)?\s*(\d{1,3}(?:,\d{3})+|\d*)(?:\.(\d{0,2}))?\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    whole.remove(u',');
    if (whole.size() > 15)
        return std::nullopt;
    qint64 centavos = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    if (!fraction.isEmpty())
        centavos += fraction.size() == 1 ? fraction.toLongLong() * 10 : fraction.toLongLong();
    return Money(m.captured(1).isEmpty() ? centavos : -centavos);
}

QString Money::toText() const
{
    const qint64 magnitude = m_centavos < 0 ? -m_centavos : m_centavos;
    return QStringLiteral("%1%2.%3")
        .arg(m_centavos < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString Money::toDisplay() const
{
    const qint64 magnitude = m_centavos < 0 ? -m_centavos : m_centavos;
    QString whole = QString::number(magnitude / 100);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u',');
    return QStringLiteral("%1%2.%3")
        .arg(m_centavos < 0 ? QStringLiteral("-") : QString(), whole)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

Money Money::applyRate(qint64 numerator, qint64 denominator) const
{
    Q_ASSERT(denominator != 0);
    const __int128 product = static_cast<__int128>(m_centavos) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    __int128 a = product < 0 ? -product : product;
    const __int128 d = denominator < 0 ? -denominator : denominator;
    const __int128 rounded = (a + d / 2) / d;
    return Money(static_cast<qint64>(negative ? -rounded : rounded));
}
