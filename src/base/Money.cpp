/*
 * Reads amounts from text, calculates with them and writes them back as text, all on one signed
 * count of centavos. Text that is no amount gives an empty result, while arithmetic whose result
 * does not fit throws through refuseIf. Both member text forms go through pesoText.
 */
#include "base/Money.h"

#include <QRegularExpression>

#include <limits>

std::optional<Money> Money::parse(const QString& text)
{
    // Commas must part groups of three: "1,500" matches, "1,50" does not. Both digit parts may be
    // empty, so a lone "-" or "." matches too and is turned away below.
    static const QRegularExpression form(QStringLiteral(R"(^\s*(-)?\s*(\d{1,3}(?:,\d{3})+|\d*)(?:\.(\d{0,2}))?\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    whole.remove(u',');
    // At most fifteen digits, leading zeros included, so that the count times 100 stays under
    // 10^17 and cannot overflow.
    if (whole.size() > 15)
        return std::nullopt;
    qint64 centavos = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // A single decimal is tenths: ".5" gives 50 centavos, ".05" gives 5.
    if (!fraction.isEmpty())
        centavos += fraction.size() == 1 ? fraction.toLongLong() * 10 : fraction.toLongLong();
    return Money(m.captured(1).isEmpty() ? centavos : -centavos);
}

QString Money::toText() const { return pesoText(*this, PesoForm::Plain); }

QString Money::toDisplay() const { return pesoText(*this, PesoForm::Display); }

QString pesoText(Money amount, PesoForm form)
{
    const qint64 centavos = amount.centavos();
    const bool negative = centavos < 0;
    // Through unsigned, so the smallest amount has a magnitude too.
    const quint64 magnitude = negative ? 0 - quint64(centavos) : quint64(centavos);
    const quint64 pesos = magnitude / 100;
    const quint64 fraction = magnitude % 100;
    QString whole = QString::number(pesos);
    QString decimals = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    switch (form) {
    case PesoForm::Plain:
        break;
    case PesoForm::Display:
        // Works from the right so that earlier positions stay valid: "1234567" becomes "1234,567",
        // then "1,234,567".
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
        break;
    case PesoForm::SignPosition:
        // Below one peso the number begins at its point (" .5"); zero itself is " 0".
        if (pesos == 0 && fraction != 0)
            whole.clear();
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + whole
               + (decimals.isEmpty() ? QString() : u'.' + decimals);
    }
    return (negative ? QStringLiteral("-") : QString()) + whole + u'.' + decimals;
}

QString pesoText(const std::optional<Money>& amount, PesoForm form)
{
    return amount ? pesoText(*amount, form) : QString();
}

namespace {
void refuseIf(bool overflowed)
{
    if (overflowed)
        throw MoneyOverflow();
}
} // namespace

// The pesos pass briefly as centavos so that the checked multiplication catches an overflow.
Money Money::fromPesos(qint64 pesos) { return fromCentavos(pesos) * 100; }

Money Money::operator+(Money o) const
{
    qint64 sum = 0;
    refuseIf(__builtin_add_overflow(m_centavos, o.m_centavos, &sum));
    return Money(sum);
}

Money Money::operator-(Money o) const
{
    qint64 difference = 0;
    refuseIf(__builtin_sub_overflow(m_centavos, o.m_centavos, &difference));
    return Money(difference);
}

// Subtracted from zero so that the smallest amount throws.
Money Money::operator-() const { return Money() - *this; }

Money Money::operator*(qint64 quantity) const
{
    qint64 product = 0;
    refuseIf(__builtin_mul_overflow(m_centavos, quantity, &product));
    return Money(product);
}

Money Money::applyRate(qint64 numerator, qint64 denominator) const
{
    Q_ASSERT(denominator != 0);
    // Two 64-bit factors always fit in 128 bits; only the rounded result must fit an amount.
    const __int128 product = static_cast<__int128>(m_centavos) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const __int128 a = product < 0 ? -product : product;
    const __int128 d = denominator < 0 ? -static_cast<__int128>(denominator) : static_cast<__int128>(denominator);
    // Adding half the divisor to the magnitude rounds halves away from zero on both sides: 25
    // centavos at 10/100 gives (250 + 50) / 100 = 3, and -25 gives -3.
    const __int128 rounded = (a + d / 2) / d;
    const __int128 result = negative ? -rounded : rounded;
    refuseIf(result > std::numeric_limits<qint64>::max() || result < std::numeric_limits<qint64>::min());
    return Money(static_cast<qint64>(result));
}
