#include "base/DrawnWait.h"

#include "base/Forms.h"
#include "base/MsgBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <poll.h>

namespace {

// How long a wait goes on before its note comes up: a moment the nurse does not notice, so that a
// wait of a fraction of a second shows no window.
constexpr int kNoteAfterMs = 300;

int drawnDepth = 0;

bool windowSystem() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The descriptor's state now, or after at most `ms`, without the window system.
bool ready(int descriptor, int ms, bool forWriting)
{
    if (descriptor < 0)
        return false;
    pollfd p{descriptor, short(forWriting ? POLLOUT : POLLIN), 0};
    int rc;
    do
        rc = ::poll(&p, 1, ms);
    while (rc < 0 && errno == EINTR);
    return rc > 0;
}

} // namespace

struct DrawnWait::Parts
{
    QString note;
    QString name;
    bool drawn = false;
    QElapsedTimer since;
    std::unique_ptr<QProgressDialog> dialog;
    std::mutex mutex;
    QEventLoop* loop = nullptr;
    std::atomic<bool> woken{false};
};

DrawnWait::DrawnWait(const QString& note, const QString& name) : m(std::make_unique<Parts>())
{
    m->note = note;
    m->name = name;
    m->drawn = windowSystem();
    m->since.start();
    if (m->drawn)
        QApplication::setOverrideCursor(Qt::BusyCursor);
}

DrawnWait::~DrawnWait()
{
    if (!m->drawn)
        return;
    m->dialog.reset();
    QApplication::restoreOverrideCursor();
}

bool DrawnWait::running() { return drawnDepth > 0; }

void DrawnWait::setNote(const QString& note)
{
    m->note = note;
    if (m->dialog)
        m->dialog->setLabelText(note);
}

void DrawnWait::wake()
{
    std::lock_guard<std::mutex> lock(m->mutex);
    m->woken = true;
    if (m->loop)
        QMetaObject::invokeMethod(m->loop, &QEventLoop::quit, Qt::QueuedConnection);
}

bool DrawnWait::wait(int descriptor, int ms, bool forWriting)
{
    if (m->woken.exchange(false))
        return true;
    if (!m->drawn) {
        // In slices, so that wake() from another thread is seen.
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const int left = int(ms - waited.elapsed());
            if (left <= 0)
                return false;
            if (ready(descriptor, std::min(left, 50), forWriting) || m->woken.exchange(false))
                return true;
        }
    }
    if (ready(descriptor, 0, forWriting))
        return true;
    if (!m->dialog) {
        // The note's window: one the window manager gives no keyboard, so that the box the nurse
        // was typing in keeps it, and nothing of hers is taken for having lost it.
        m->dialog = std::make_unique<QProgressDialog>(m->note, QString(), 0, 0, QApplication::activeWindow());
        m->dialog->setObjectName(m->name);
        m->dialog->setWindowTitle(AppTitle);
        m->dialog->setAttribute(Qt::WA_ShowWithoutActivating);
        m->dialog->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        m->dialog->setFocusPolicy(Qt::NoFocus);
        Forms::setTitleBar(m->dialog.get());
        // The dialog comes up by itself once its time has passed only after a first value is set.
        m->dialog->setMinimumDuration(std::max(0, kNoteAfterMs - int(m->since.elapsed())));
        m->dialog->setValue(0);
    }
    QEventLoop loop;
    bool timedOut = false;
    std::unique_ptr<QSocketNotifier> notifier;
    if (descriptor >= 0) {
        notifier = std::make_unique<QSocketNotifier>(descriptor, forWriting ? QSocketNotifier::Write : QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    }
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    limit.start(ms);
    {
        std::lock_guard<std::mutex> lock(m->mutex);
        if (m->woken.exchange(false))
            return true;
        m->loop = &loop;
    }
    ++drawnDepth;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    --drawnDepth;
    {
        std::lock_guard<std::mutex> lock(m->mutex);
        m->loop = nullptr;
    }
    m->woken = false;
    return !timedOut || ready(descriptor, 0, forWriting);
}
