/*
 * Checks money held as a whole count of centavos in a signed 64-bit integer: reading it from text,
 * writing it back in several forms, and computing with it. Most checks run from tables whose rows
 * pair an input with its expected result, an empty optional standing for a refusal. Text that
 * cannot be read yields no value, while arithmetic that leaves the 64-bit range throws
 * MoneyOverflow. Each test builds its own amounts, so the tests share no state and can run in any
 * order.
 */
#include "base/Money.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>

namespace {

// Commas are accepted where they part full groups of three, so "1,234,567.89" reads and "12,34" is
// refused. Digits may be missing on one side of the point (".5", "12.") but not on both, and a
// third decimal is refused, not rounded.
TEST(Money, ReadsTheFormsPeopleAndProceduresWrite)
{
    struct Case { const char* text; std::optional<qint64> centavos; };
    const Case cases[] = {
        {"1500", 150000}, {"1,500.50", 150050}, {".5", 50}, {"0", 0}, {" 60 ", 6000},
        {"-20.25", -2025}, {"12.", 1200}, {"1,234,567.89", 123456789},
        {"", std::nullopt}, {".", std::nullopt}, {"1.234", std::nullopt}, {"12,34", std::nullopt},
        {"abc", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = Money::parse(c.text);
        // Stops the whole test at the first disagreement on whether the text reads; past it, a
        // parsed value guarantees an expected one, so both can be dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.centavos.has_value()) << c.text;
        if (parsed)
            EXPECT_EQ(parsed->centavos(), *c.centavos) << c.text;
    }
}

TEST(Money, WritesPlainAndDisplayForms)
{
    EXPECT_EQ(Money::fromCentavos(150050).toText(), "1500.50");
    EXPECT_EQ(Money::fromCentavos(150050).toDisplay(), "1,500.50");
    // Dividing -5 by 100 gives a whole part of 0, which carries no sign, so the minus has to be
    // written from the amount itself.
    EXPECT_EQ(Money::fromCentavos(-5).toText(), "-0.05");
    EXPECT_EQ(Money::fromCentavos(123456789).toDisplay(), "1,234,567.89");
    EXPECT_EQ(Money().toDisplay(), "0.00");
}

TEST(Money, PesoTextsInEveryForm)
{
    // One amount in its three forms. The last starts with a minus or a blank in its place, and
    // drops trailing zeros and a lone zero before the point: 120050 gives " 1200.5" and -5 gives
    // "-.05".
    struct Case { const char* shows; qint64 centavos; const char* plain; const char* display; const char* signPosition; };
    const Case cases[] = {
        {"zero", 0, "0.00", "0.00", " 0"},
        {"whole pesos", 150000, "1500.00", "1,500.00", " 1500"},
        {"one decimal kept, its trailing zero dropped", 120050, "1200.50", "1,200.50", " 1200.5"},
        {"two decimals", 1234, "12.34", "12.34", " 12.34"},
        {"below one peso begins at the point", 50, "0.50", "0.50", " .5"},
        {"one centavo", 1, "0.01", "0.01", " .01"},
        {"negative", -1250, "-12.50", "-12.50", "-12.5"},
        {"negative below one peso", -5, "-0.05", "-0.05", "-.05"},
        {"grouping only where a group is full", 100000, "1000.00", "1,000.00", " 1000"},
        {"no group for three digits", 99999, "999.99", "999.99", " 999.99"},
        {"millions", -123456789, "-1234567.89", "-1,234,567.89", "-1234567.89"},
        {"the smallest amount", std::numeric_limits<qint64>::min(), "-92233720368547758.08",
         "-92,233,720,368,547,758.08", "-92233720368547758.08"},
    };
    for (const auto& c : cases) {
        const Money m = Money::fromCentavos(c.centavos);
        EXPECT_EQ(pesoText(m, PesoForm::Plain), c.plain) << c.shows;
        EXPECT_EQ(pesoText(m, PesoForm::Display), c.display) << c.shows;
        EXPECT_EQ(pesoText(m, PesoForm::SignPosition), c.signPosition) << c.shows;
    }
    // No amount at all is no text, whatever the form.
    EXPECT_EQ(pesoText(std::optional<Money>(), PesoForm::SignPosition), "");
    EXPECT_EQ(pesoText(std::optional<Money>(Money::fromPesos(60)), PesoForm::SignPosition), " 60");
}

TEST(Money, RatesRoundOnceHalfAwayFromZero)
{
    // 20% of 0.33 is 0.066: six centavos and six tenths, so seven.
    EXPECT_EQ(Money::fromCentavos(33).applyRate(20, 100).centavos(), 7);
    // Half of 25 is 12.5, a tie, which goes to 13; the negative tie goes to -13, not up to -12.
    EXPECT_EQ(Money::fromCentavos(25).applyRate(1, 2).centavos(), 13);
    EXPECT_EQ(Money::fromCentavos(-25).applyRate(1, 2).centavos(), -13);
    // Three equal lines of 1/3 never drift: the rounding is on the total.
    const Money line = Money::fromPesos(100);
    EXPECT_EQ((line * 3).applyRate(1, 3), line);
}

// Whatever a figure is made of, it is exact or it is refused: a sum, difference, product, rate or
// negative that a stored amount cannot hold throws, never wrapping around to another figure, while
// one at the very edge of what an amount holds still comes out exact.
TEST(Money, ArithmeticPastWhatAnAmountHoldsThrowsInsteadOfWrapping)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr qint64 smallest = std::numeric_limits<qint64>::min();
    // The lambdas below hold these three amounts by reference, so they must outlive the table.
    const Money most = Money::fromCentavos(largest);
    const Money least = Money::fromCentavos(smallest);
    const Money centavo = Money::fromCentavos(1);
    // The figure is a function so that it is computed inside the check; computed while the table
    // was built, its exception would end the test before any row ran.
    struct Case { const char* shows; std::function<Money()> figure; std::optional<qint64> centavos; };
    const Case cases[] = {
        {"the largest plus a centavo", [&] { return most + centavo; }, std::nullopt},
        {"the largest plus nothing", [&] { return most + Money(); }, largest},
        {"the smallest minus a centavo", [&] { return least - centavo; }, std::nullopt},
        {"the largest minus the smallest", [&] { return most - least; }, std::nullopt},
        {"the smallest minus the smallest", [&] { return least - least; }, 0},
        {"a running sum past the largest", [&] { Money sum = most; sum += centavo; return sum; }, std::nullopt},
        {"a running difference past the smallest", [&] { Money rest = least; rest -= centavo; return rest; }, std::nullopt},
        {"the negative of the smallest", [&] { return -least; }, std::nullopt},
        {"the negative of the largest", [&] { return -most; }, -largest},
        {"seventeen nines of a 300-peso item", [] { return Money::fromPesos(300) * 99999999999999999; }, std::nullopt},
        {"a negative amount many times over", [] { return Money::fromCentavos(-2) * (largest / 2 + 2); }, std::nullopt},
        {"a negative product at the very edge", [] { return Money::fromCentavos(-2) * (largest / 2 + 1); }, smallest},
        {"a product at the very edge", [] { return Money::fromCentavos(largest / 7) * 7; }, largest / 7 * 7},
        {"pesos past what centavos hold", [] { return Money::fromPesos(largest / 10); }, std::nullopt},
        {"a rate past the largest", [&] { return most.applyRate(3, 2); }, std::nullopt},
        {"a rate of the smallest past it", [&] { return least.applyRate(-1, 1); }, std::nullopt},
        {"a rate whose product passes 64 bits but whose result fits", [&] {
             // The product is near 9.2e35, far past 64 bits, yet dividing by the same 1e17 gives
             // the amount back, so only the final result may be tested for range.
             return most.applyRate(100000000000000000, 100000000000000000); }, largest},
        {"half of the largest, rounded away from zero", [&] { return most.applyRate(1, 2); }, largest / 2 + 1},
        {"a rate over the smallest denominator", [&] { return most.applyRate(1, smallest); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        if (c.centavos)
            EXPECT_EQ(c.figure().centavos(), *c.centavos);
        else
            EXPECT_THROW(c.figure(), MoneyOverflow);
    }
}

} // namespace
