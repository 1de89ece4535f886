#include "base/Controls.h"
#include "shared/Database.h"
#include "support/ProgramSession.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

namespace {

const char* kNotesTable = R"(
CREATE TABLE HEMODIALYSIS..tbTestNotes (Note TEXT NOT NULL);
)";

void addNote(const QString& note)
{
    Db().Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES (?)"), {note});
}

// A window with one button whose handler the test connects.
struct FailingWindow
{
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Save"), &window);

    FailingWindow() { window.show(); }
    void click() { QTest::mouseClick(button, Qt::LeftButton); }
};

TEST(FailureGuard, AGuardedHandlerShowsItsFailureInOneBoxAndTheWindowStays)
{
    ProgramSession program;
    const struct {
        const char* name;
        std::function<void()> failure;
        QString box;
    } cases[] = {
        {"database error", [] { throw DbError(QStringLiteral("The disk is full."), 9002); },
         QStringLiteral("cmdSave_Click: The disk is full.")},
        {"other exception", [] { throw std::runtime_error("Out of paper"); },
         QStringLiteral("cmdSave_Click: Out of paper")},
        {"failing call", [] { Db().Execute(QStringLiteral("SELECT * FROM HEMODIALYSIS..tbNoSuchTable")); },
         QString()},
    };
    for (const auto& c : cases) {
        FailingWindow w;
        QObject::connect(w.button, &QPushButton::clicked, &w.window, guarded("cmdSave_Click", c.failure));
        program.boxes().clear();
        w.click();
        ASSERT_EQ(program.boxes().boxes().size(), 1u) << c.name;
        const auto& box = program.boxes().last();
        if (c.box.isEmpty())
            EXPECT_TRUE(box.text.startsWith("cmdSave_Click: ")) << c.name << ": " << box.text.toStdString();
        else
            EXPECT_EQ(box.text, c.box) << c.name;
        EXPECT_EQ(box.title, AppTitle) << c.name;
        EXPECT_EQ(box.style, int(vbCritical)) << c.name;
        EXPECT_TRUE(w.window.isVisible()) << c.name;
    }
}

// A slot connected without its guard: the failure still ends in one box, the program runs on, and
// what the slot wrote inside its own transaction is gone.
TEST(FailureGuard, AFailureEscapingToTheEventLoopIsShownAndItsTransactionRolledBack)
{
    ProgramSession program(kNotesTable);
    FailingWindow w;
    int runs = 0;
    auto failingAction = [&runs] {
        ++runs;
        Db().BeginTrans();
        addNote(QStringLiteral("half done"));
        throw DbError(QStringLiteral("The charge could not be posted."));
    };
    QObject::connect(w.button, &QPushButton::clicked, &w.window, failingAction);
    const struct {
        const char* way;
        std::function<void()> deliver;
    } ways[] = {
        {"click", [&] { w.click(); }},
        {"deferred call", [&] {
             QTimer::singleShot(0, &w.window, failingAction);
             QTest::qWait(20);
         }},
    };
    for (const auto& way : ways) {
        program.boxes().clear();
        const int before = runs;
        way.deliver();
        EXPECT_EQ(runs, before + 1) << way.way;
        ASSERT_EQ(program.boxes().boxes().size(), 1u) << way.way;
        EXPECT_EQ(program.boxes().last().text, "The charge could not be posted.") << way.way;
        EXPECT_EQ(program.boxes().last().style, int(vbCritical)) << way.way;
        EXPECT_TRUE(w.window.isVisible()) << way.way;
        EXPECT_FALSE(Db().needsRollback()) << way.way;
        EXPECT_EQ(program.db().count("HEMODIALYSIS..tbTestNotes"), 0) << way.way;
    }
    // The connection takes the next action as if nothing had happened.
    InTransaction([] { addNote(QStringLiteral("after")); });
    EXPECT_EQ(program.db().count("HEMODIALYSIS..tbTestNotes"), 1);
}

// A failure inside a box or dialog that an action further out waits on leaves that action's
// transaction to that action: it commits or rolls back what it wrote itself.
TEST(FailureGuard, AnEscapedFailureLeavesATransactionOpenedBeforeItsEvent)
{
    ProgramSession program(kNotesTable);
    // The transaction is the test's own, set up to show that the guard leaves it alone.
    program.boxes().allowTransactionWhileWaiting();
    FailingWindow w;
    QObject::connect(w.button, &QPushButton::clicked, &w.window,
                     [] { throw std::runtime_error("The printer is offline."); });
    Db().BeginTrans();
    addNote(QStringLiteral("outer"));
    w.click();
    ASSERT_EQ(program.boxes().boxes().size(), 1u);
    EXPECT_EQ(program.boxes().last().text, "The printer is offline.");
    EXPECT_TRUE(Db().InTransaction());
    Db().CommitTrans();
    EXPECT_EQ(program.db().count("HEMODIALYSIS..tbTestNotes"), 1);
}

} // namespace
