#include "base/Money.h"

#include <gtest/gtest.h>

namespace {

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
        ASSERT_EQ(parsed.has_value(), c.centavos.has_value()) << c.text;
        if (parsed)
            EXPECT_EQ(parsed->centavos(), *c.centavos) << c.text;
    }
}

TEST(Money, WritesPlainAndDisplayForms)
{
    EXPECT_EQ(Money::fromCentavos(150050).toText(), "1500.50");
    EXPECT_EQ(Money::fromCentavos(150050).toDisplay(), "1,500.50");
    EXPECT_EQ(Money::fromCentavos(-5).toText(), "-0.05");
    EXPECT_EQ(Money::fromCentavos(123456789).toDisplay(), "1,234,567.89");
    EXPECT_EQ(Money().toDisplay(), "0.00");
}

TEST(Money, RatesRoundOnceHalfAwayFromZero)
{
    // 20% of 0.33 is 0.066: six centavos and six tenths, so seven.
    EXPECT_EQ(Money::fromCentavos(33).applyRate(20, 100).centavos(), 7);
    EXPECT_EQ(Money::fromCentavos(25).applyRate(1, 2).centavos(), 13);
    EXPECT_EQ(Money::fromCentavos(-25).applyRate(1, 2).centavos(), -13);
    // Three equal lines of 1/3 never drift: the rounding is on the total.
    const Money line = Money::fromPesos(100);
    EXPECT_EQ((line * 3).applyRate(1, 3), line);
}

} // namespace
