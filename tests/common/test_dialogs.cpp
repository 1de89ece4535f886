/*
 * Drives two question dialogs through their buttons and checks the answer each leaves in the
 * global DialogAnswers, which is where the tests read it after ShowModal returns. Each case
 * registers a handler with the script before showing its dialog, and that handler presses a button
 * or dismisses the dialog and returns its result. Both tests reset the globals first, then let
 * answers carry over from case to case.
 */
#include "base/MsgBox.h"
#include "common/frmMessage.h"
#include "common/frmMessageAlert.h"
#include "shared/modGlobals.h"
#include "support/MessageScript.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(QuestionDialogs, TheRegisteredPatientQuestionLeavesTheChosenLetter)
{
    ResetGlobals();
    MessageScript script;
    // E comes last on purpose: the Escape check below expects that answer to be still in place.
    const struct { const char* button; const char* choice; } cases[] = {
        {"cmdRevoke", "R"}, {"cmdEdit", "E"}, {"cmdCancel", "C"}, {"cmdEdit", "E"}};
    for (const auto& c : cases) {
        frmMessage dialog;
        script.onDialog([&](QDialog* d) {
            d->findChild<QPushButton*>(c.button)->click();
            return d->result();
        });
        ShowModal(&dialog);
        EXPECT_EQ(DialogAnswers.MessageChoice, c.choice) << c.button;
    }
    frmMessage dialog;
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.findChild<QPushButton*>("cmdEdit")->text(), "&Edit Record");
    EXPECT_EQ(dialog.findChild<QPushButton*>("cmdRevoke")->text(), "&Revoke");
    EXPECT_EQ(dialog.findChild<QPushButton*>("cmdCancel")->text(), "&Exit");
    // Escape is no answer: the dialog stays open and the last answer stays.
    dialog.show();
    // Shown without ShowModal, so the key press reaches the dialog directly and no scripted
    // handler answers it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(DialogAnswers.MessageChoice, "E");
}

TEST(QuestionDialogs, TheUnsentOrdersAlertAnswersYesNoAndNoWhenClosed)
{
    ResetGlobals();
    MessageScript script;
    // Each expected false follows a true, so a dismissal that left the old answer standing would
    // fail.
    const struct { const char* way; bool answer; } cases[] = {
        {"cmdOption(0)", true}, {"cmdOption(1)", false}, {"cmdOption(0)", true}, {"close box", false},
        {"cmdOption(0)", true}, {"Escape", false}};
    for (const auto& c : cases) {
        frmMessageAlert alert;
        script.onDialog([&](QDialog* d) {
            const QString way = c.way;
            if (way == "close box") {
                // QDialog turns a close into a reject only while visible, hence the show first.
                d->show();
                d->close();
            }
            else if (way == "Escape")
                d->reject();
            else
                d->findChild<QPushButton*>(way)->click();
            return d->result();
        });
        ShowModal(&alert);
        EXPECT_EQ(DialogAnswers.SendRequestsNow, c.answer) << c.way;
    }
    frmMessageAlert alert;
    EXPECT_EQ(alert.windowTitle(), "IMPORTANT MESSAGE");
    EXPECT_EQ(alert.findChild<QPushButton*>("cmdOption(0)")->text(), "YES");
    EXPECT_EQ(alert.findChild<QPushButton*>("cmdOption(1)")->text(), "NO");
    // The runs of 22 and 34 spaces are part of the expected text; the wording between the two ends
    // is not compared.
    EXPECT_TRUE(frmMessageAlert::kMessage.startsWith("  The request entered were not yet sent to the departments!" +
                                                     QString(22, ' ') + "Press Yes Button"));
    EXPECT_TRUE(frmMessageAlert::kMessage.endsWith("request now" + QString(34, ' ') + "Press No Button to cancel the request."));
}

} // namespace
