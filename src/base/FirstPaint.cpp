#include "base/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaintExit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Ended once the paint has been handled and drawn, from the event loop, not inside it.
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

void exitAfterFirstPaintWhenAsked(QWidget* window)
{
    const QByteArray wanted = qgetenv("CORVANTA_EXIT_AFTER_PAINT");
    if (wanted.isEmpty() || window->objectName() != QString::fromUtf8(wanted))
        return;
    window->installEventFilter(new FirstPaintExit(window));
}
