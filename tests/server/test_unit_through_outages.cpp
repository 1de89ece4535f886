// A unit's workstation on a server of the test's own, the program as `main` starts it, through what
// a hospital's network meets every week: the server stopped and started again while the workstation
// idles (the poll tells it once, and finds it back), and restarted or stopped while a nurse types a
// treatment sheet (what she typed stays, and her save once the server is there is stored).
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ServerEngine.h"
#include "record/frmFinal.h"
#include "registration/frmHemoList.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"
#include "support/WindowTeardown.h"
#include "treatment/TreatmentSheetArea.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

#define OWN_SERVER(name)                                                                                        \
    std::unique_ptr<TestServer> name = TestServer::startOwn();                                                  \
    if (!name->unavailable().isEmpty())                                                                         \
    GTEST_SKIP() << qPrintable(name->unavailable())

std::unique_ptr<RunningProgram> startOn(TestDatabase& db)
{
    RunningProgram::Options options;
    options.databasePath = db.path();
    return std::make_unique<RunningProgram>(options);
}

QString serverNameOf(TestDatabase& db) { return db.connection().server()->serverName(); }

// The server stopped while the workstation idles: the poll tells it once, in the nurse's words, and
// once the server is back the poll and the next list work on the same program.
TEST(UnitThroughOutages, AWorkstationIdlingWhileTheServerIsAwayGoesOnOnceItIsBack)
{
    OWN_SERVER(own);
    TestDatabase db(*own, QString(), true);
    auto program = startOn(db);
    ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
    program->boxes().clear();

    ASSERT_TRUE(own->stop());
    program->window().Timer1_Timer();
    program->window().Timer1_Timer();
    ASSERT_EQ(program->boxes().boxes().size(), 1u) << program->boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(program->boxes().last().text,
              QStringLiteral("The hospital server %1 is not answering: try again once it is back.").arg(serverNameOf(db)));

    ASSERT_TRUE(own->start()) << qPrintable(own->unavailable());
    program->window().Timer1_Timer();
    program->window().mnuHemoList->trigger();
    settleEvents(6, 5);
    EXPECT_EQ(program->boxes().boxes().size(), 1u) << program->boxes().texts().join(u'|').toStdString();
    EXPECT_GT(frmHemoList::Get().MSHFlexList->Rows(), 2);
    EXPECT_FALSE(frmHemoList::Get().MSHFlexList->TextMatrix(1, 1).isEmpty());

    // Away again, once the workstation had it back: another outage, told again, once.
    ASSERT_TRUE(own->stop());
    program->window().Timer1_Timer();
    program->window().Timer1_Timer();
    EXPECT_EQ(program->boxes().boxes().size(), 2u) << program->boxes().texts().join(u'|').toStdString();
    ASSERT_TRUE(own->start()) << qPrintable(own->unavailable());
}

// The server stopped while the poll's last try found it away, and back before the nurse's own next
// action, which reaches it: the poll's next failure, in a later outage, is told again.
TEST(UnitThroughOutages, AnOutageAfterTheNursesOwnActionFoundTheServerBackIsToldAgain)
{
    OWN_SERVER(own);
    TestDatabase db(*own, QString(), true);
    auto program = startOn(db);
    ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
    program->boxes().clear();
    ASSERT_TRUE(own->stop());
    program->window().Timer1_Timer();
    ASSERT_TRUE(own->start()) << qPrintable(own->unavailable());
    program->window().mnuHemoList->trigger();
    settleEvents(6, 5);
    ASSERT_TRUE(own->stop());
    program->window().Timer1_Timer();
    EXPECT_EQ(program->boxes().boxes().size(), 2u) << program->boxes().texts().join(u'|').toStdString();
    ASSERT_TRUE(own->start()) << qPrintable(own->unavailable());
}

// RAMOS, the demo's patient at work: his sheet's complaint before the run, as stored.
QString storedComplaint(TestDatabase& db)
{
    return db.scalar(QStringLiteral("SELECT Pre1 FROM HEMODIALYSIS..tbHemoTreatment WHERE HemoNum = '00000010'"));
}

// Edit on the sheet, the complaint typed in place of what it showed, and the weights after the run.
void typeComplaint(TreatmentSheetArea& sheet, const QString& complaint)
{
    QTest::mouseClick(sheet.cmdAssess[0], Qt::LeftButton);
    sheet.txtAssessent[0]->selectAll();
    QTest::keyClicks(sheet.txtAssessent[0], complaint);
    for (const auto& [box, figure] : {std::pair{13, "59.5"}, std::pair{15, "1.9"}, std::pair{17, "1.9"}}) {
        QLineEdit* typed = sheet.txtTreatment[size_t(box)];
        typed->selectAll();
        QTest::keyClick(typed, Qt::Key_Backspace);
        QTest::keyClicks(typed, QString::fromLatin1(figure));
    }
}

void pressSave(RunningProgram& program, TreatmentSheetArea& sheet)
{
    program.boxes().clear();
    QTest::mouseClick(sheet.cmdAssess[1], Qt::LeftButton);
    settleEvents(6, 5);
}

// The server restarted while a nurse types the treatment sheet in Edit: her Save stores what she
// typed, told as any save is. Stopped while she types: her Save is told in one sentence, what she
// typed stays in Edit, and her Save once the server is back stores it.
TEST(UnitThroughOutages, ATreatmentSheetTypedWhileTheServerIsAwayIsSavedWithWhatWasTyped)
{
    OWN_SERVER(own);
    TestDatabase db(*own, QString(), true);
    auto program = startOn(db);
    ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
    openPatientAtWork(*program);
    ASSERT_TRUE(frmFinal::Loaded());
    TreatmentSheetArea& sheet = *frmFinal::Get().treatmentSheet;

    typeComplaint(sheet, QStringLiteral("CRAMPS THROUGH A RESTART"));
    ASSERT_TRUE(own->stop());
    ASSERT_TRUE(own->start()) << qPrintable(own->unavailable());
    pressSave(*program, sheet);
    EXPECT_EQ(program->boxes().texts(), QStringList{QStringLiteral("Data Successfully Saved !")});
    EXPECT_EQ(storedComplaint(db), QStringLiteral("CRAMPS THROUGH A RESTART"));

    typeComplaint(sheet, QStringLiteral("CRAMPS WHILE IT WAS AWAY"));
    ASSERT_TRUE(own->stop());
    pressSave(*program, sheet);
    ASSERT_EQ(program->boxes().boxes().size(), 1u) << program->boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(program->boxes().last().text,
              QStringLiteral("The hospital server %1 is not answering, so nothing was saved: try again once it is back.")
                  .arg(serverNameOf(db)));
    EXPECT_EQ(sheet.txtAssessent[0]->toPlainText(), QStringLiteral("CRAMPS WHILE IT WAS AWAY"));
    EXPECT_TRUE(sheet.cmdAssess[1]->isEnabled());

    ASSERT_TRUE(own->start()) << qPrintable(own->unavailable());
    pressSave(*program, sheet);
    EXPECT_EQ(program->boxes().texts(), QStringList{QStringLiteral("Data Successfully Saved !")});
    EXPECT_EQ(storedComplaint(db), QStringLiteral("CRAMPS WHILE IT WAS AWAY"));
    frmFinal::Unload();
    settleEvents(6, 5);
}

} // namespace
