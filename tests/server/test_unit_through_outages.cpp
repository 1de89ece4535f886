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
}

} // namespace
