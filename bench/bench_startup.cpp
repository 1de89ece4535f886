#include "platform/agent/AgentCharacter.h"
#include "platform/components/clsSignedOn.h"
#include "platform/server/HospitalServer.h"
#include "base/MsgBox.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "BenchServer.h"
#include "SyntheticCopy.h"
#include "support/ProgramSession.h"
#include "support/SyntheticHospital.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// The time from the sign-on to the main window on screen: the start-up (its sign-on answered through
// the dialog seam by a user whose password hash is cheap), the components, the first poll and the
// first paint. The real password hashing is timed on its own below (BM_SignOn_RealHash).
void runStartups(benchmark::State& state, const QString& databasePath)
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    MessageSeam::setBoxHandler([](const MessageSeam::Box& box) -> int {
        throw std::runtime_error(("unexpected box: " + box.text).toStdString());
    });
    MessageSeam::setDialogHandler([](QDialog* d) {
        d->findChild<QLineEdit*>("txtUserID")->setText("BENCHNURSE");
        d->findChild<QLineEdit*>("txtPassword")->setText("bench-password");
        d->findChild<QPushButton*>("cmdOK")->click();
        return d->result();
    });
    const QString lock = "corvanta-bench-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (auto _ : state) {
        ResetGlobals();
        auto window = std::make_unique<mdiHemoMenu>(mdiHemoMenu::Building::OnSignOn);
        window->setStartupOptions({databasePath, lock, QApplication::applicationDirPath()});
        if (!window->Form_Load()) {
            state.SkipWithError("the start-up failed");
            break;
        }
        window->showMaximized();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->isVisible());

        state.PauseTiming();
        window->Form_Unload();
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    MessageSeam::reset();
    ResetGlobals();
}

// The signing-on user's password, hashed cheaply as the tests hash theirs: these benchmarks time the
// start-up beyond the hash.
QString benchPasswordHash()
{
    TestDatabase scratch;
    ProgramSession::addUser(scratch, "BENCHNURSE", "bench-password", {"9"}, "E-9001");
    return scratch.query("SELECT PasswordHash FROM Password..tbPasswordUser WHERE UserID = 'BENCHNURSE'").text(0);
}

QString syntheticCopyWithUser(const QTemporaryDir& dir)
{
    return syntheticCopyWithUser(dir, benchPasswordHash());
}

// The demo hospital as `./run.sh` makes it, with the signing-on user, left as the nurse's program
// leaves it when she closes it: no connection open, the write-ahead log folded into the file. A
// connection kept open with its writes still in the log is another workstation at work, which made
// every start begin the whole file's check behind its dialog, as after a crash.
QString demoWithUser(const QTemporaryDir& dir)
{
    if (benchOnServer()) {
        // The demo's hospital on the same server, made once for the process (its owner adds the
        // user); the start signs on as a workstation of the unit does.
        static TestDatabase* demo = [] {
            auto* made = new TestDatabase(QString(), true);
            addBenchNurse(*Connection::open(made->pathAs(Logon::Owner)), benchPasswordHash());
            return made;
        }();
        return demo->path();
    }
    const QString path = dir.filePath(QStringLiteral("hospital.sqlite"));
    addBenchNurse(*HospitalServer::prepare(path, true), benchPasswordHash());
    return path;
}

void BM_StartupDemo(benchmark::State& state)
{
    QTemporaryDir dir;
    runStartups(state, demoWithUser(dir));
}
BENCHMARK(BM_StartupDemo)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartupSynthetic(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString copy = syntheticCopyWithUser(dir);
    if (copy.isEmpty()) {
        state.SkipWithError("could not copy the synthetic hospital");
        return;
    }
    runStartups(state, copy);
}
BENCHMARK(BM_StartupSynthetic)->Unit(benchmark::kMillisecond)->Iterations(10);

// A program started as the nurse starts the program, up to its first dialog painted on the screen:
// the process's whole time, from its start to its end right after that first paint. The display is
// this run's (QT_QPA_PLATFORM and DISPLAY as the benchmarks were started with: offscreen, or a
// virtual X display with its window manager).
class FirstPaintRun
{
public:
    FirstPaintRun(const QString& program, const QString& databasePath) : m_program(program)
    {
        m_env = QProcessEnvironment::systemEnvironment();
        if (!databasePath.isEmpty())
            m_env.insert(QStringLiteral("CORVANTA_DATABASE"), databasePath);
        // The program ends after the sign-on dialog's first paint (honoured for this benchmark only).
        m_env.insert(QStringLiteral("CORVANTA_EXIT_AFTER_PAINT"), QStringLiteral("frmSignOn"));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    }
    void setEnvironment(const QString& name, const QString& value) { m_env.insert(name, value); }
    // Seconds from the start to the end; negative when the program did not get there.
    double once() const
    {
        // The run before ended right after its paint, leaving its one-copy lock behind; a nurse's
        // program that closed leaves none.
        for (const QString& lock : QDir(m_home.path()).entryList({QStringLiteral("*.lock")}, QDir::Files))
            QFile::remove(m_home.filePath(lock));
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        p.start(m_program, {});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        return double(clock.nsecsElapsed()) / 1e9;
    }

private:
    QString m_program;
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
};

QString besideThis(const char* program)
{
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(program);
}

// The program's start-up to its painted sign-on dialog, each run paired with one of a bare Qt
// program showing a dialog of the same size and controls on the same display (its floor: what any
// Qt program pays there), the two in turn so that both meet the machine as it is at that moment.
// The time is the program's; `bare_ms` is the bare dialog's over the same runs.
void runStartupBesideBareDialog(benchmark::State& state, const QString& databasePath)
{
    const FirstPaintRun ours(besideThis("corvanta"), databasePath);
    FirstPaintRun bare(besideThis("corvanta_bare_dialog"), {});
    // On a server the program reaches it before its dialog shows; its twin does the same through the
    // bare client library: the same connection and the start's own statement.
    if (benchOnServer()) {
        bare.setEnvironment(QStringLiteral("CORVANTA_BARE_CONNECTION"), databasePath);
        bare.setEnvironment(QStringLiteral("CORVANTA_BARE_STATEMENT"),
                            QString::fromLatin1(HospitalServer::startFactsStatement()));
    }
    double bareTotal = 0;
    int runs = 0;
    for (auto _ : state) {
        // Which of the two goes first changes from pair to pair.
        const double floorFirst = (runs % 2) ? bare.once() : 0;
        const double seconds = ours.once();
        const double floor = (runs % 2) ? floorFirst : bare.once();
        if (seconds < 0 || floor < 0) {
            state.SkipWithError(seconds < 0 ? "the program did not reach its sign-on dialog"
                                            : "the bare dialog did not show");
            break;
        }
        state.SetIterationTime(seconds);
        bareTotal += floor;
        ++runs;
    }
    if (runs)
        state.counters["bare_ms"] = bareTotal / runs * 1000;
}

// Pairs of starts a figure is the mean of. A start reads a few milliseconds either way from the one
// before it; over ten pairs the same program read 1.07 to 1.21 times the bare dialog from one
// process to the next, over thirty the spread is about half that.
constexpr int kPairedStarts = 30;

void BM_StartupToSignOnDialog_Demo(benchmark::State& state)
{
    QTemporaryDir dir;
    runStartupBesideBareDialog(state, demoWithUser(dir));
}
BENCHMARK(BM_StartupToSignOnDialog_Demo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPairedStarts);

void BM_StartupToSignOnDialog(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString copy = syntheticCopyWithUser(dir);
    if (copy.isEmpty()) {
        state.SkipWithError("could not copy the synthetic hospital");
        return;
    }
    runStartupBesideBareDialog(state, copy);
}
BENCHMARK(BM_StartupToSignOnDialog)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPairedStarts);

// A figure of this process's memory from /proc/self/status ("VmRSS", "VmHWM"), in MB.
double memoryFigure(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Signing on as a nurse does at every start: the user's password checked against a hash made with
// the program's own (slow, on purpose) settings.
void BM_SignOn_RealHash(benchmark::State& state)
{
    TestDatabase db;
    db.exec("INSERT INTO Password..tbPasswordUser (UserID, EmployeeCode, LastName, FirstName, MiddleName, PasswordHash, Active) "
            "VALUES ('REALNURSE', 'E-9002', 'DELA CRUZ', 'MARIA', 'SANTOS', ?, 1)",
            {clsSignedOn::hashPassword("a-real-password")});
    db.exec("INSERT INTO Password..tbPasswordUserDept (UserID, DeptCode) VALUES ('REALNURSE', '9')");
    double added = 0;
    for (auto _ : state) {
        // What the sign-on adds to the process at its peak: the peak is set back to what it holds.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        const double before = memoryFigure("VmRSS:");
        clsSignedOn signedOn(db.path());
        signedOn.setPasswordDeptCode("9");
        if (!signedOn.signOn("REALNURSE", "a-real-password").isEmpty()) {
            state.SkipWithError("the sign-on was refused");
            break;
        }
        added = std::max(added, memoryFigure("VmHWM:") - before);
    }
    state.counters["peak_added_MB"] = added;
}
BENCHMARK(BM_SignOn_RealHash)->Unit(benchmark::kMillisecond)->Iterations(5);

// One ten-second poll of the pending requests on the large hospital, banner shown.
void BM_PollSynthetic(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString copy = syntheticCopyWithUser(dir);
    if (copy.isEmpty()) {
        state.SkipWithError("could not copy the synthetic hospital");
        return;
    }
    ResetGlobals();
    SignedOn = new clsSignedOn(copy);
    SignedOn->setPasswordDeptCode("9");
    if (!SignedOn->signOn("BENCHNURSE", "bench-password").isEmpty()) {
        state.SkipWithError("sign-on failed");
        return;
    }
    MessageSeam::setBoxHandler([](const MessageSeam::Box& box) -> int {
        throw std::runtime_error(("unexpected box: " + box.text).toStdString());
    });
    {
        mdiHemoMenu window;
        for (auto _ : state)
            window.Timer1_Timer();
        state.counters["pending"] = window.Picture1->isHidden() ? 0 : 1;
    }
    MessageSeam::reset();
    delete SignedOn;
    ResetGlobals();
}
BENCHMARK(BM_PollSynthetic)->Unit(benchmark::kMillisecond);

} // namespace
