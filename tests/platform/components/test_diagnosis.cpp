/*
 * Tests the ICD-10 code search from opening to answer. ValidateICDCode shows a frmPickList and
 * returns the picked code, or an empty string when nothing was picked. The dialog handler must be
 * set first, as it types, picks and closes while that call is still running.
 */
#include "platform/components/clsDiagnosisCodeFinder.h"
#include "platform/components/frmPickList.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "support/ProgramSession.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const char* kCodes = R"(
INSERT INTO BUILD_FILE..tbCoICD10 (ICDCode, Description) VALUES
    ('D63.1', 'ANAEMIA IN CHRONIC KIDNEY DISEASE'),
    ('I12.0', 'HYPERTENSIVE RENAL DISEASE WITH RENAL FAILURE'),
    ('N18.4', 'CHRONIC KIDNEY DISEASE, STAGE 4'),
    ('N18.5', 'CHRONIC KIDNEY DISEASE, STAGE 5 (END-STAGE RENAL DISEASE)'),
    ('N18_X', 'A CODE WITH AN UNDERSCORE'),
    ('T82.4', 'MECHANICAL COMPLICATION OF VASCULAR DIALYSIS CATHETER');
)";

// Starts below the heading row and skips rows without a code, so a search that finds nothing
// compares equal to an empty list.
QStringList codesShown(const frmPickList& dialog)
{
    QStringList codes;
    for (int r = 1; r < dialog.mshflexList->Rows(); ++r)
        if (!dialog.mshflexList->TextMatrix(r, 0).isEmpty())
            codes << dialog.mshflexList->TextMatrix(r, 0);
    return codes;
}

TEST(DiagnosisLookup, FindsCodesByTheirBeginningOrByEveryWordOfTheDescription)
{
    ProgramSession session(kCodes);
    clsDiagnosisCodeFinder finder;
    finder.setActiveConnection(&Db());
    session.boxes().onDialog([](QDialog* d) {
        auto& dialog = *static_cast<frmPickList*>(d);
        EXPECT_EQ(dialog.windowTitle(), "ICD-10 Code Look-up");
        EXPECT_EQ(codesShown(dialog).size(), 6) << "an empty search lists the table";

        // Each word must occur in the description, in any order: "renal" alone would find two
        // codes, but "renal liver" finds none. The underscore and the percent sign are ordinary
        // characters; as wildcards, "N18_" would also match N18.4 and N18.5, and "N1%" all the N18
        // codes.
        const struct
        {
            const char* typed;
            QStringList codes;
        } cases[] = {
            {"N18", {"N18.4", "N18.5", "N18_X"}},
            {"n18.5", {"N18.5"}},
            {"  n18.4 ", {"N18.4"}},
            {"kidney stage", {"N18.4", "N18.5"}},
            {"stage kidney 5", {"N18.5"}},
            {"dialysis catheter", {"T82.4"}},
            {"chronic kidney", {"D63.1", "N18.4", "N18.5"}},
            {"N18_", {"N18_X"}},
            {"N1%", {}},
            {"renal liver", {}},
        };
        for (const auto& c : cases) {
            dialog.txtSearch->clear();
            // Typing alone refreshes the list; no button is pressed before the codes are compared.
            QTest::keyClicks(dialog.txtSearch, QString::fromLatin1(c.typed));
            EXPECT_EQ(codesShown(dialog), c.codes) << c.typed;
        }
        dialog.reject();
        return dialog.result();
    });
    EXPECT_EQ(finder.ValidateICDCode(), QString());
    EXPECT_EQ(session.boxes().dialogs(), QStringList{"frmDiagnosisCodeSearch"});
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST(DiagnosisLookup, ValidateICDCodeShowsTheSearchAndAnswersThePickedCode)
{
    ProgramSession session(kCodes);
    clsDiagnosisCodeFinder finder;
    // Without a connection the answer is empty and no dialog is opened.
    EXPECT_EQ(finder.ValidateICDCode(), QString()) << "without its connection it searches nothing";
    EXPECT_TRUE(session.boxes().dialogs().isEmpty());

    finder.setActiveConnection(&Db());
    session.boxes().onDialog([](QDialog* d) {
        auto* search = static_cast<frmPickList*>(d);
        QTest::keyClicks(search->txtSearch, QStringLiteral("end-stage"));
        // "end-stage" leaves N18.5 as the only match, so it stands in row 1, right under the
        // heading.
        search->mshflexList->setRow(1);
        QTest::mouseClick(search->cmdOK, Qt::LeftButton);
        return search->result();
    });
    EXPECT_EQ(finder.ValidateICDCode(), QStringLiteral("N18.5"));
    EXPECT_EQ(session.boxes().dialogs(), QStringList{QStringLiteral("frmDiagnosisCodeSearch")});

    session.boxes().onDialog([](QDialog* d) {
        QTest::mouseClick(static_cast<frmPickList*>(d)->cmdCancel, Qt::LeftButton);
        return d->result();
    });
    EXPECT_EQ(finder.ValidateICDCode(), QString()) << "closed without a pick";
}

} // namespace
