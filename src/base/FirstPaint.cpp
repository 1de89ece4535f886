/*
 * Ends the process once a watched widget has had its first paint, through an event filter that is
 * installed only while the environment variable is not empty. For a window, a differing name means
 * no filter; for a box, it only changes the exit code.
 */
#include "base/FirstPaint.h"

#include <QByteArray>
#include <QEvent>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaintExit : public QObject
{
public:
    FirstPaintExit(QObject* parent, int exitCode, QByteArray said)
        : QObject(parent), m_exitCode(exitCode), m_said(std::move(said))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Ended once the paint has been handled and drawn, from the event loop, not inside it.
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Captures copies, not `this`, so the exit still happens if the widget and its filter
            // are deleted first.
            QTimer::singleShot(0, [code = m_exitCode, said = m_said] {
                if (!said.isEmpty())
                    std::fprintf(stderr, "%s\n", said.constData());
                // _Exit runs no destructors or exit handlers and need not flush, so buffered
                // output is written out here.
                std::fflush(nullptr);
                std::_Exit(code);
            });
        }
        // The paint must still reach the widget, or nothing would be drawn.
        return false;
    }

private:
    int m_exitCode;
    QByteArray m_said;
    bool m_seen = false;
};

QByteArray wantedWindow() { return qgetenv("CORVANTA_EXIT_AFTER_PAINT"); }

} // namespace

void exitAfterFirstPaintWhenAsked(QWidget* window)
{
    const QByteArray wanted = wantedWindow();
    if (wanted.isEmpty() || window->objectName() != QString::fromUtf8(wanted))
        return;
    window->installEventFilter(new FirstPaintExit(window, 0, {}));
}

void exitAfterBoxWhenAsked(QWidget* box, const QString& text)
{
    const QByteArray wanted = wantedWindow();
    if (wanted.isEmpty())
        return;
    const int exitCode = box->objectName() == QString::fromUtf8(wanted) ? 0 : 1;
    box->installEventFilter(new FirstPaintExit(box, exitCode, text.toUtf8()));
}
