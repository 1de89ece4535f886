#pragma once
#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <stdexcept>

// An amount beyond what a stored amount can hold (some 92 quadrillion pesos either way): the sum,
// product or rate that would have wrapped around to another figure stops here instead, and the
// action that asked for it ends with this sentence.
class MoneyOverflow : public std::overflow_error
{
public:
    MoneyOverflow() : std::overflow_error("The amount is beyond what the hospital's records can hold.") {}
};

// An amount of pesos, held exactly as integer centavos: what the hospital's tables store in every
// amount column. Sums never drift; rounding happens once, where a rate or share is applied.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromCentavos(qint64 centavos) { return Money(centavos); }
    static Money fromPesos(qint64 pesos);
    // Reads what a user types or a procedure returns: "1500", "1,500.50", ".5", "-20.25", " 60 ".
    // More than two decimals, or anything else, is not an amount.
    static std::optional<Money> parse(const QString& text);

    constexpr qint64 centavos() const { return m_centavos; }
    // "1500.00": the plain form procedures and reports take.
    QString toText() const;
    // "1,500.00": the form a window shows.
    QString toDisplay() const;

    // This amount times numerator / denominator, rounded half away from zero to the centavo
    // (a discount of 20% is applyRate(20, 100)).
    Money applyRate(qint64 numerator, qint64 denominator) const;

    // Every figure made from amounts is exact or refused: a result a stored amount cannot hold
    // throws MoneyOverflow rather than wrapping around. The smallest amount has no negative.
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money operator-() const;
    Money operator*(qint64 quantity) const;
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 centavos) : m_centavos(centavos) {}
    qint64 m_centavos = 0;
};
Q_DECLARE_METATYPE(Money)

// The ways the program writes an amount of pesos; every peso text a window or report shows is
// made by pesoText, so one amount never reads two ways.
enum class PesoForm {
    Plain,         // "1500.50", "-0.05": two decimals, no grouping
    Display,       // "1,500.50": grouped thousands, two decimals
    SignPosition,  // " 1500.5", " .5", " 0", "-12.5": a number as the server prints it, a blank
                   // where a minus would stand, no grouping, no trailing zeros after the point
};
QString pesoText(Money amount, PesoForm form);
// An amount that may be missing ("no price"): empty text when there is none.
QString pesoText(const std::optional<Money>& amount, PesoForm form);

