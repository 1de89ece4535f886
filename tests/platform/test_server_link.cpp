// What a workstation on a server meets of the network every week, and the waits of both engines: the
// server restarted or stopped while workstations run, a workstation frozen inside its save, a link
// that stops passing bytes in the middle of one, a commit whose answer is lost, and a save that waits
// on another workstation's lock with the windows drawn.
#include "base/DbError.h"
#include "platform/server/Connection.h"
#include "platform/server/ServerEngine.h"
#include "support/LinkProxy.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#define SKIP_WITHOUT_SERVER()                                                                                   \
    if (!TestDatabase::serverAvailable())                                                                        \
    GTEST_SKIP() << "no PostgreSQL server: " << qPrintable(TestServer::run().unavailable())

#define OWN_SERVER(name)                                                                                        \
    std::unique_ptr<TestServer> name = TestServer::startOwn();                                                  \
    if (!name->unavailable().isEmpty())                                                                         \
    GTEST_SKIP() << qPrintable(name->unavailable())

const QString kNotes = QStringLiteral(R"sql(
CREATE TABLE HEMODIALYSIS..tbTestNotes (Note TEXT NOT NULL);
)sql");

const QString kInsert = QStringLiteral(R"sql(INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES (?))sql");

// A save of one note, as the program saves: one transaction.
void save(Connection& c, const QString& note)
{
    InTransaction(c, [&] { c.Execute(kInsert, {note}); });
}

int notes(TestDatabase& db, const QString& note)
{
    return db.count(QStringLiteral("HEMODIALYSIS..tbTestNotes"), QStringLiteral("Note = ?"), {note});
}

QString told(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbError& e) {
        return e.Description();
    }
    return QStringLiteral("(nothing told)");
}

QString serverOf(Connection& c) { return c.server()->serverName(); }

// The socket folder a server's connection text names; empty where it names a host of the network.
QString hostOf(const QString& connectionText)
{
    for (const QString& part : connectionText.split(u' ', Qt::SkipEmptyParts))
        if (part.startsWith(QStringLiteral("host=")) && part.mid(5).remove(u'\'').startsWith(u'/'))
            return part.mid(5).remove(u'\'');
    return QString();
}

#define SKIP_WITHOUT_SOCKET(db)                                                                                 \
    if (hostOf((db).path()).isEmpty())                                                                          \
    GTEST_SKIP() << "the link stands before a server of a socket folder of its own"

// The waits of these tests are shorter than a unit's, so that they run in seconds.
struct ShortBounds
{
    ShortBounds()
    {
        ServerEngine::Bounds b = before;
        b.connect = 3000;
        b.askAfter = 1500;
        b.askEvery = 1500;
        b.ask = 2000;
        b.findCommit = 3000;
        ServerEngine::setBounds(b);
    }
    ~ShortBounds() { ServerEngine::setBounds(before); }
    const ServerEngine::Bounds before = ServerEngine::bounds();
};

QString lostSaving(Connection& c)
{
    return QStringLiteral("The connection to the hospital server %1 was lost, so what was being saved was not stored; "
                          "it is still on the screen: save it again.")
        .arg(serverOf(c));
}

// The server restarted (an update, the administrator's restart) between two saves, while a
// workstation reads, and between two statements of one save: every later call goes on, on a new
// connection; only the save the restart broke is told, in one sentence, and stored nowhere.
TEST(ServerLink, ARestartedServerIsReachedAgainAtTheNextCall)
{
    OWN_SERVER(own);
    TestDatabase db(*own, kNotes);
    auto workstation = Connection::open(db.path());
    save(*workstation, QStringLiteral("before"));

    ASSERT_TRUE(own->stop());
    ASSERT_TRUE(own->start()) << qPrintable(own->unavailable());
    EXPECT_EQ(told([&] { save(*workstation, QStringLiteral("after the restart")); }), QStringLiteral("(nothing told)"));

    ASSERT_TRUE(own->stop());
    ASSERT_TRUE(own->start()) << qPrintable(own->unavailable());
    EXPECT_EQ(workstation->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbTestNotes")).text(0),
              QStringLiteral("2"));

    EXPECT_EQ(told([&] {
                  InTransaction(*workstation, [&] {
                      workstation->Execute(kInsert, {QStringLiteral("half")});
                      own->stop();
                      own->start();
                      workstation->Execute(kInsert, {QStringLiteral("half")});
                  });
              }),
              lostSaving(*workstation));
    EXPECT_FALSE(workstation->needsRollback());
    save(*workstation, QStringLiteral("saved again"));
    EXPECT_EQ(notes(db, QStringLiteral("half")), 0);
    EXPECT_EQ(notes(db, QStringLiteral("saved again")), 1);
}

// The server stopped for a while: each call meanwhile is told, in the nurse's words, and the first
// call once it is back goes through on the same workstation.
TEST(ServerLink, AStoppedServerIsToldAndTheWorkstationGoesOnOnceItIsBack)
{
    OWN_SERVER(own);
    const ShortBounds bounds;
    TestDatabase db(*own, kNotes);
    auto workstation = Connection::open(db.path());
    const QString name = serverOf(*workstation);
    ASSERT_TRUE(own->stop());
    EXPECT_EQ(told([&] { save(*workstation, QStringLiteral("while stopped")); }),
              QStringLiteral("The hospital server %1 is not answering, so nothing was saved: try again once it is back.").arg(name));
    EXPECT_EQ(told([&] { workstation->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbTestNotes")); }),
              QStringLiteral("The hospital server %1 is not answering: try again once it is back.").arg(name));
    EXPECT_EQ(told([&] { workstation->Execute(kInsert, {QStringLiteral("alone")}); }),
              QStringLiteral("The hospital server %1 is not answering, so nothing was saved: try again once it is back.").arg(name));
    ASSERT_TRUE(own->start()) << qPrintable(own->unavailable());
    save(*workstation, QStringLiteral("once it is back"));
    EXPECT_EQ(notes(db, QStringLiteral("once it is back")), 1);
    EXPECT_EQ(notes(db, QStringLiteral("while stopped")) + notes(db, QStringLiteral("alone")), 0);
}

// A workstation frozen (a hung PC, a lid closed) while its save holds the lock every writer takes:
// the server ends its session within seconds, and another workstation's save goes through within a
// minute; the frozen one's save is stored nowhere.
TEST(ServerLink, AWorkstationFrozenInsideItsSaveHoldsNoOtherLonger)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db(kNotes, false, TestDatabase::Engine::Server);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const QString place = db.secondWorkstationPath();
    const pid_t frozen = ::fork();
    ASSERT_GE(frozen, 0);
    if (frozen == 0) {
        ::close(ready[0]);
        try {
            auto other = Connection::open(place);
            other->BeginTrans();
            other->Execute(kInsert, {QStringLiteral("frozen")});
            (void)::write(ready[1], "h", 1);
            ::pause();
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char holding = 0;
    ASSERT_EQ(::read(ready[0], &holding, 1), 1);
    ::close(ready[0]);
    ::kill(frozen, SIGSTOP);

    auto workstation = Connection::open(db.path());
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(told([&] { save(*workstation, QStringLiteral("mine")); }), QStringLiteral("(nothing told)"));
    EXPECT_LT(took.elapsed(), 60000);
    EXPECT_EQ(notes(db, QStringLiteral("mine")), 1);
    EXPECT_EQ(notes(db, QStringLiteral("frozen")), 0);
    ::kill(frozen, SIGKILL);
    ::waitpid(frozen, nullptr, 0);
}

// A link that stops passing bytes in the middle of a save, without a reset (a router that hung, a
// cable pulled): the workstation tells it within the bound, nothing of the save is stored, and the
// next save through a working link is.
TEST(ServerLink, ALinkThatStopsPassingBytesMidSaveIsToldAndNothingIsHalfWritten)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db(kNotes, false, TestDatabase::Engine::Server);
    SKIP_WITHOUT_SOCKET(db);
    LinkProxy link(hostOf(db.path()));
    ASSERT_TRUE(link.listening());
    auto workstation = Connection::open(link.through(db.path()));
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(told([&] {
                  InTransaction(*workstation, [&] {
                      workstation->Execute(kInsert, {QStringLiteral("first half")});
                      link.freeze();
                      workstation->Execute(kInsert, {QStringLiteral("second half")});
                  });
              }),
              lostSaving(*workstation));
    // The program's own bound, with the server's figures: the link is judged within a minute.
    EXPECT_LT(took.elapsed(), 60000);
    EXPECT_EQ(notes(db, QStringLiteral("first half")) + notes(db, QStringLiteral("second half")), 0);
    link.thaw();
    save(*workstation, QStringLiteral("through a working link"));
    EXPECT_EQ(notes(db, QStringLiteral("through a working link")), 1);
    EXPECT_EQ(notes(db, QStringLiteral("first half")), 0);
}

// The server stored the save, and the link went before its answer came: the workstation finds out
// on the server that it was stored and says so, stored once.
TEST(ServerLink, ACommitWhoseAnswerIsLostIsFoundStoredOnce)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db(kNotes, false, TestDatabase::Engine::Server);
    SKIP_WITHOUT_SOCKET(db);
    LinkProxy link(hostOf(db.path()));
    auto workstation = Connection::open(link.through(db.path()));
    link.loseNextCommitAnswer();
    EXPECT_EQ(told([&] { save(*workstation, QStringLiteral("once")); }), QStringLiteral("(nothing told)"));
    EXPECT_EQ(link.commitAnswersLost(), 1);
    EXPECT_EQ(notes(db, QStringLiteral("once")), 1);
    save(*workstation, QStringLiteral("the next"));
    EXPECT_EQ(notes(db, QStringLiteral("the next")), 1);
}

// The answer lost and the server out of reach while the workstation looks for it: the save is told
// as not known, and the next save is held until it is: found stored, that save is refused with a
// sentence (never stored twice), and the one after goes through.
TEST(ServerLink, ACommitWhoseFateIsNotKnownHoldsTheNextSaveUntilItIs)
{
    SKIP_WITHOUT_SERVER();
    const ShortBounds bounds;
    TestDatabase db(kNotes, false, TestDatabase::Engine::Server);
    SKIP_WITHOUT_SOCKET(db);
    LinkProxy link(hostOf(db.path()));
    auto workstation = Connection::open(link.through(db.path()));
    const QString name = serverOf(*workstation);
    link.loseNextCommitAnswer(true);
    EXPECT_EQ(told([&] { save(*workstation, QStringLiteral("maybe")); }),
              QStringLiteral("The connection to the hospital server %1 was lost as the save was being stored, and whether "
                             "it was stored cannot be told until the server answers again; nothing more is saved here "
                             "until then.")
                  .arg(name));
    EXPECT_EQ(notes(db, QStringLiteral("maybe")), 1);
    // Still out of reach: still held.
    EXPECT_TRUE(told([&] { save(*workstation, QStringLiteral("again")); })
                    .startsWith(QStringLiteral("The hospital server %1 is not answering, and whether the save of ").arg(name)));
    link.thaw();
    EXPECT_TRUE(told([&] { save(*workstation, QStringLiteral("again")); })
                    .contains(QStringLiteral("was stored after all, so nothing was saved now")));
    EXPECT_EQ(notes(db, QStringLiteral("again")), 0);
    EXPECT_EQ(notes(db, QStringLiteral("maybe")), 1);
    save(*workstation, QStringLiteral("again"));
    EXPECT_EQ(notes(db, QStringLiteral("again")), 1);
}

// A widget whose paints are counted.
class Painted : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), paints % 2 ? Qt::white : Qt::lightGray);
    }
};

class EngineWaits : public ::testing::TestWithParam<TestDatabase::Engine>
{
};

// A save behind another workstation's save waits for it with the windows drawn, their timers
// running and a note saying what it waits for; once the other's is stored, the save goes through.
TEST_P(EngineWaits, ASaveBehindAnotherWorkstationsLockKeepsTheWindowsDrawn)
{
    if (GetParam() == TestDatabase::Engine::Server && !TestDatabase::serverAvailable())
        GTEST_SKIP() << "no PostgreSQL server";
    TestDatabase db(kNotes, false, GetParam());
    auto other = Connection::open(db.secondWorkstationPath());
    other->BeginTrans();
    other->Execute(kInsert, {QStringLiteral("the other's")});
    auto workstation = Connection::open(db.path());

    Painted window;
    window.resize(200, 100);
    window.show();
    int ticks = 0;
    qint64 noteAt = -1;
    QString note;
    QElapsedTimer took;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] {
        ++ticks;
        window.update();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("dlgWaiting") && w->isVisible() && noteAt < 0) {
                noteAt = took.elapsed();
                note = qobject_cast<QProgressDialog*>(w)->labelText();
            }
    });
    QTimer::singleShot(2500, [&] { other->CommitTrans(); });
    ticking.start(50);
    took.start();
    const int paintsBefore = window.paints;
    save(*workstation, QStringLiteral("mine"));
    const qint64 ms = took.elapsed();
    ticking.stop();

    EXPECT_GE(ms, 2000);
    EXPECT_GT(ticks, int(ms / 50 / 3)) << ms << " ms";
    EXPECT_GT(window.paints - paintsBefore, 5);
    EXPECT_GE(noteAt, 0);
    EXPECT_LT(noteAt, 1500);
    EXPECT_EQ(note, QStringLiteral("Waiting for another workstation to finish saving..."));
    EXPECT_EQ(notes(db, QStringLiteral("mine")), 1);
    EXPECT_EQ(notes(db, QStringLiteral("the other's")), 1);
    EXPECT_FALSE(workstation->busy());
}

INSTANTIATE_TEST_SUITE_P(BothEngines, EngineWaits,
                         ::testing::Values(TestDatabase::Engine::File, TestDatabase::Engine::Server),
                         [](const auto& info) { return info.param == TestDatabase::Engine::File ? "File" : "Server"; });

} // namespace
