/*
 * Prepares the database on a second thread while the calling thread runs the optional extra work,
 * waits for a short delay and then, if the work is still going on, shows a progress window. Both
 * threads share one Work object on the caller's stack: the preparing thread writes its step and
 * name, and a timer in the window reads them. The thread is joined before Work goes away, also
 * when the extra work throws.
 */
#include "platform/components/UpgradeProgress.h"

#include "platform/server/HospitalServer.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QDialog>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

int g_delayMs = 300;

// What the preparing thread has come to, read by the window.
struct Work
{
    // Guards done and name. The connection and the failure are written without it and so may be
    // read only after the join.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    std::unique_ptr<Connection> connection;
    std::atomic<int> step{0}, steps{0};
    QString name;  // under the mutex
};

QString stepText(Work& work)
{
    // The callback writes name and counters under this same lock, so a step is not shown with
    // another step's name.
    std::lock_guard lock(work.mutex);
    const int steps = work.steps.load();
    if (steps == 0)
        return QStringLiteral("Checking the hospital database...");
    return QStringLiteral("Bringing the hospital database up to date after the program's upgrade: step %1 of %2 (%3).\n"
                          "This is done once; the sign-on follows.")
        .arg(work.step.load())
        .arg(steps)
        .arg(work.name);
}

} // namespace

void setUpgradeProgressDelay(int milliseconds) { g_delayMs = milliseconds; }

std::unique_ptr<Connection> prepareShowingProgress(const QString& path, bool withDemo, QWidget* owner,
                                                   const std::function<void()>& meanwhile)
{
    Work work;
    std::thread preparing([&work, path, withDemo] {
        try {
            work.connection = HospitalServer::prepare(path, withDemo, [&work](int step, int steps, const QString& name) {
                std::lock_guard lock(work.mutex);
                work.name = name;
                work.steps = steps;
                work.step = step;
            });
        } catch (...) {
            // An exception that left the thread's function would end the program, so it is kept
            // here and rethrown by the caller's thread.
            work.failure = std::current_exception();
        }
        std::lock_guard lock(work.mutex);
        work.done = true;
        work.ended.notify_all();
    });
    if (meanwhile) {
        try {
            meanwhile();
        } catch (...) {
            // Destroying a thread that is not joined ends the program, and the thread still uses
            // work. A failure of the preparation itself is dropped here in favour of this
            // exception.
            preparing.join();
            throw;
        }
    }
    bool done = false;
    {
        std::unique_lock lock(work.mutex);
        // The condition is tested before waiting too, so an end that came earlier is not missed.
        // With a delay of 0 the window shows at once unless the work is done.
        done = work.ended.wait_for(lock, std::chrono::milliseconds(g_delayMs), [&work] { return work.done; });
    }
    if (!done) {
        QDialog window(owner);
        window.setObjectName(QStringLiteral("frmUpgradeProgress"));
        window.setWindowTitle(QStringLiteral("Corvanta"));
        window.setWindowModality(Qt::ApplicationModal);
        window.setWindowFlags(window.windowFlags() & ~Qt::WindowCloseButtonHint);
        auto* layout = new QVBoxLayout(&window);
        auto* text = new QLabel(stepText(work), &window);
        text->setObjectName(QStringLiteral("lblStep"));
        auto* bar = new QProgressBar(&window);
        bar->setObjectName(QStringLiteral("prgUpgrade"));
        layout->addWidget(text);
        layout->addWidget(bar);
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &window, [&] {
            // With 4 steps the range is 0 to 8, and step 1 shows as 1, step 2 as 3, step 4 as 7.
            // Before the first report the range is 0 to 0, which Qt draws as a busy bar.
            const int steps = work.steps.load();
            // Each step counts once it has ended; the one running shows as begun.
            bar->setRange(0, steps > 0 ? 2 * steps : 0);
            if (steps > 0)
                bar->setValue(2 * work.step.load() - 1);
            text->setText(stepText(work));
            // Taken only after stepText has returned, because that locks the same mutex and a
            // std::mutex cannot be locked twice by one thread.
            std::lock_guard lock(work.mutex);
            if (work.done)
                loop.quit();
        });
        poll.start(50);
        window.show();
        // Painted and kept painted; the nurse's keys and clicks wait until the file is ready.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    preparing.join();
    if (work.failure)
        std::rethrow_exception(work.failure);
    // A member of a local object is not moved on return by itself, and a unique_ptr cannot be
    // copied.
    return std::move(work.connection);
}
