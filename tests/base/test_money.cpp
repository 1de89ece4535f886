#include "base/Money.h"

#include <gtest/gtest.h>
#include <limits>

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

TEST(Money, PesoTextsInEveryForm)
{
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
    EXPECT_EQ(Money::fromCentavos(25).applyRate(1, 2).centavos(), 13);
    EXPECT_EQ(Money::fromCentavos(-25).applyRate(1, 2).centavos(), -13);
    // Three equal lines of 1/3 never drift: the rounding is on the total.
    const Money line = Money::fromPesos(100);
    EXPECT_EQ((line * 3).applyRate(1, 3), line);
}

} // namespace
