/*
 * Puts one field through ShownRecord's merge for each row of a table: the text first shown, the
 * nurse's text and the file's text at the save go in, and the merged text, the conflicts and
 * changesTheFile are checked. Each case is merged twice, once between two neighbours that change
 * on one side only and once alone, because the neighbours hide the case's own effect on
 * changesTheFile.
 */
#include "common/ShownRecord.h"

#include <gtest/gtest.h>

namespace {

using Side = ShownRecord::Side;

// One field as this window showed it, as the nurse left it and as the file holds it at the save.
struct MergeCase
{
    const char* name;
    const char* shown;
    const char* mine;
    const char* now;
    // Decides only where both sides changed the field to different texts: the emptied case passes
    // Theirs and still stores her empty text.
    Side inConflict;
    const char* stored;
    bool conflict;
    // True where the stored text differs from `now`: with 250 shown and 300 typed by both it is
    // false, as the file already holds 300.
    bool changesTheFile;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MergeCase.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class ShownRecordMerge : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(ShownRecordMerge, EachFieldTakesTheSideThatChangedIt)
{
    const MergeCase& c = GetParam();
    ShownRecord record;
    // A field on either side of it, each changed by one workstation only, whatever the case.
    record.shown({{"complaint", "NONE"}, {"blood flow", c.shown}, {"duration", "4"}});
    const ShownRecord::Merge merge =
        record.merge({{"complaint", "DIZZY"}, {"blood flow", c.mine}, {"duration", "4"}},
                     {{"complaint", "NONE"}, {"blood flow", c.now}, {"duration", "3.5"}}, c.inConflict);

    // Fatal, because the lines below index the three fields.
    ASSERT_EQ(merge.fields.size(), 3u);
    EXPECT_EQ(merge.fields[0].text, "DIZZY");
    EXPECT_EQ(merge.fields[1].text, c.stored);
    EXPECT_EQ(merge.fields[2].text, "3.5");
    EXPECT_TRUE(merge.takes(2, Side::Theirs));
    EXPECT_EQ(merge.conflicts, c.conflict ? std::vector<size_t>{1} : std::vector<size_t>{});
    // The complaint is always hers to store; the case's field alone decides nothing more.
    EXPECT_TRUE(merge.changesTheFile);

    ShownRecord alone;
    alone.shown({{"blood flow", c.shown}});
    EXPECT_EQ(alone.merge({{"blood flow", c.mine}}, {{"blood flow", c.now}}, c.inConflict).changesTheFile,
              c.changesTheFile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownRecordMerge,
    ::testing::Values(MergeCase{"neither changed it", "250", "250", "250", Side::Mine, "250", false, false},
                      MergeCase{"only she changed it", "250", "350", "250", Side::Mine, "350", false, true},
                      MergeCase{"only the other changed it", "250", "250", "300", Side::Mine, "300", false, false},
                      MergeCase{"both changed it alike", "250", "300", "300", Side::Mine, "300", false, false},
                      MergeCase{"both changed it, hers kept", "250", "350", "300", Side::Mine, "350", true, true},
                      MergeCase{"both changed it, the other's taken", "250", "350", "300", Side::Theirs, "300", true,
                                false},
                      MergeCase{"she emptied it, the other left it", "250", "", "250", Side::Theirs, "", false, true},
                      MergeCase{"the file held none and both typed it alike", "", "300", "300", Side::Mine, "300",
                                false, false}),
    [](const ::testing::TestParamInfo<MergeCase>& info) {
        // GoogleTest takes only letters, digits and underscores here, and names must stay distinct
        // after the replacement: "both changed it, hers kept" becomes
        // "both_changed_it__hers_kept".
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
