#include "support/XScreen.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStartMs = 15000;

pid_t spawn(const QList<QByteArray>& argv, int keepFd = -1, const QList<std::pair<QByteArray, QByteArray>>& env = {})
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (const auto& [name, value] : env)
        setenv(name.constData(), value.constData(), 1);
    // The child: its own process group, so that a test run stopped by a signal does not leave the
    // display behind for the group's signal to miss; nothing of the parent's open but `keepFd`.
    setpgid(0, 0);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            close(fd);
    std::vector<char*> args;
    for (const QByteArray& a : argv)
        args.push_back(const_cast<char*>(a.constData()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void end(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const QDeadlineTimer deadline(3000);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        QThread::msleep(10);
    }
    pid = 0;
}

// Why a process started has not come up: it ended, and how (it is then no more to end), or it is
// still starting.
QString whyNotUp(pid_t& pid)
{
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid)
        return QStringLiteral("it framed no window within %1 s").arg(kStartMs / 1000);
    pid = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return QStringLiteral("it could not be run (is it installed? setup.sh installs it)");
    if (WIFSIGNALED(status))
        return QStringLiteral("it was ended by signal %1").arg(WTERMSIG(status));
    return QStringLiteral("it ended with status %1").arg(WEXITSTATUS(status));
}

Display* keyboardConnection()
{
    static Display* display = [] {
        Display* d = XOpenDisplay(nullptr);
        if (!d)
            std::abort();
        return d;
    }();
    return display;
}

// `afterMs`: the server takes the key that long after the one before it, on its own clock.
void keyTo(Display* d, KeySym sym, bool down, unsigned long afterMs = CurrentTime)
{
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0)
        std::abort();
    XTestFakeKeyEvent(d, code, down ? True : False, afterMs);
}

struct Held
{
    KeySym sym;
    bool needsShift;
};

Held symbolFor(Display* d, uint32_t unicode)
{
    if (unicode == '\n' || unicode == '\r')
        return {XK_Return, false};
    if (unicode == '\t')
        return {XK_Tab, false};
    if (unicode == 0x1b)
        return {XK_Escape, false};
    KeySym sym = unicode;
    bool shift = false;
    if (unicode >= 'A' && unicode <= 'Z') {
        sym = unicode - 'A' + 'a';
        shift = true;
    } else {
        const KeyCode code = XKeysymToKeycode(d, sym);
        shift = code != 0 && XkbKeycodeToKeysym(d, code, 0, 0) != sym;
    }
    return {sym, shift};
}

KeySym symbolFor(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return XK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Backtab: return XK_Tab;
    case Qt::Key_Space: return XK_space;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_PageUp: return XK_Prior;
    case Qt::Key_PageDown: return XK_Next;
    default: std::abort();
    }
}

} // namespace

XScreen::XScreen()
{
    m_home = QDir::tempPath() + QStringLiteral("/corvanta-xscreen-%1").arg(getpid());
    QDir().mkpath(m_home);
    if (startServer())
        startWindowManager();
}

XScreen::~XScreen()
{
    end(m_windowManager);
    end(m_server);
    QDir(m_home).removeRecursively();
}

bool XScreen::startServer()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        m_failure = QStringLiteral("no pipe for the display's number");
        return false;
    }
    m_server = spawn({"Xvfb", "-displayfd", QByteArray::number(pipeFds[1]), "-screen", "0", "1920x1080x24",
                      "-nolisten", "tcp", "-noreset"},
                     pipeFds[1]);
    close(pipeFds[1]);
    // A keyboard's keys are stamped by the system as they are struck, whatever else the machine is
    // doing; the keys of the test extension by the server as it takes them. On a busy machine the
    // server goes before the tests' own work (where the user may raise it), so that a key typed at
    // a typist's pace is stamped at that pace.
    if (m_server > 0)
        setpriority(PRIO_PROCESS, id_t(m_server), -10);
    // The server writes its display's number once it takes connections.
    QByteArray number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    const QDeadlineTimer deadline(kStartMs);
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        if (poll(&wait, 1, int(deadline.remainingTime())) <= 0)
            break;
        char buffer[16];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, n);
    }
    close(pipeFds[0]);
    if (!number.endsWith('\n')) {
        m_failure = QStringLiteral("Xvfb did not start (is it installed? setup.sh installs it)");
        return false;
    }
    qputenv("DISPLAY", ":" + number.trimmed());
    return true;
}

bool XScreen::startWindowManager()
{
    // Its settings and caches in a home of its own: nothing of the user's configuration.
    const QByteArray home = m_home.toUtf8();
    m_windowManager = spawn({"openbox", "--sm-disable"}, -1,
                            {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/config"}, {"XDG_CACHE_HOME", home + "/cache"},
                             {"XDG_DATA_HOME", home + "/data"}});
    // Up once it frames a window mapped: it names itself on the root window before it has read its
    // settings and theme, and a window shown meanwhile waits for it.
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        m_failure = QStringLiteral("the display started does not take connections");
        return false;
    }
    XSetWindowAttributes attributes{};
    attributes.event_mask = StructureNotifyMask;
    const Window probe = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWEventMask, &attributes);
    XMapWindow(d, probe);
    XFlush(d);
    const QDeadlineTimer deadline(kStartMs);
    bool up = false;
    while (!up && !deadline.hasExpired()) {
        while (!up && XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);
            up = event.type == ReparentNotify;
        }
        if (!up)
            QThread::msleep(10);
    }
    XDestroyWindow(d, probe);
    XCloseDisplay(d);
    if (!up)
        m_failure = QStringLiteral("openbox did not start on the display: %1").arg(whyNotUp(m_windowManager));
    return up;
}

namespace XKeys {

void type(const QString& text)
{
    Display* d = keyboardConnection();
    for (const uint unicode : text.toUcs4()) {
        const Held h = symbolFor(d, unicode);
        if (h.needsShift)
            keyTo(d, XK_Shift_L, true);
        keyTo(d, h.sym, true);
        keyTo(d, h.sym, false);
        if (h.needsShift)
            keyTo(d, XK_Shift_L, false);
    }
    XSync(d, False);
}

void typeAtPace(const QString& text, int firstAfterMs, int gapMs)
{
    // How long a key is held down, within the gap to the next.
    constexpr int kHeldMs = 30;
    Display* d = keyboardConnection();
    int wait = firstAfterMs;
    for (const uint unicode : text.toUcs4()) {
        const Held h = symbolFor(d, unicode);
        if (h.needsShift) {
            keyTo(d, XK_Shift_L, true, wait);
            wait = 0;
        }
        keyTo(d, h.sym, true, wait);
        keyTo(d, h.sym, false, kHeldMs);
        if (h.needsShift)
            keyTo(d, XK_Shift_L, false);
        wait = std::max(gapMs - kHeldMs, 1);
    }
    XFlush(d);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    Display* d = keyboardConnection();
    if (key == Qt::Key_Backtab)
        modifiers |= Qt::ShiftModifier;
    const std::pair<Qt::KeyboardModifier, KeySym> held[] = {
        {Qt::ShiftModifier, XK_Shift_L}, {Qt::ControlModifier, XK_Control_L}, {Qt::AltModifier, XK_Alt_L}};
    for (const auto& [modifier, sym] : held)
        if (modifiers & modifier)
            keyTo(d, sym, true);
    keyTo(d, symbolFor(key), true);
    keyTo(d, symbolFor(key), false);
    for (const auto& [modifier, sym] : held)
        if (modifiers & modifier)
            keyTo(d, sym, false);
    XSync(d, False);
}

quintptr focusWindow()
{
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(keyboardConnection(), &focus, &revertTo);
    return focus;
}

Stamps::Stamps() : m_display(XOpenDisplay(nullptr))
{
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    // The raw presses: every key the server takes, whichever window it then sends it to, or none.
    if (!m_display || !XQueryExtension(m_display, "XInputExtension", &m_xinput, &event, &error) ||
        XIQueryVersion(m_display, &major, &minor) != Success)
        std::abort();
    unsigned char bits[XIMaskLen(XI_RawKeyPress)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    // Listening before a key is sent.
    XSync(m_display, False);
}

Stamps::~Stamps() { XCloseDisplay(m_display); }

QList<quint32> Stamps::presses(qsizetype count, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    read();
    pollfd wait{ConnectionNumber(m_display), POLLIN, 0};
    while (m_presses.size() < count && !deadline.hasExpired()) {
        poll(&wait, 1, int(deadline.remainingTime()));
        read();
    }
    return m_presses;
}

void Stamps::read()
{
    while (XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != m_xinput || !XGetEventData(m_display, &cookie))
            continue;
        const auto* key = static_cast<const XIRawEvent*>(cookie.data);
        if (key->evtype == XI_RawKeyPress && !(key->flags & XIKeyRepeat) &&
            !IsModifierKey(XkbKeycodeToKeysym(m_display, KeyCode(key->detail), 0, 0)))
            m_presses.push_back(quint32(key->time));
        XFreeEventData(m_display, &cookie);
    }
}

} // namespace XKeys

namespace XMouse {

void click(QPoint global)
{
    // How long the button is held, as a hand holds it.
    constexpr unsigned long kHeldMs = 40;
    Display* d = keyboardConnection();
    XTestFakeMotionEvent(d, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(d, Button1, True, CurrentTime);
    XTestFakeButtonEvent(d, Button1, False, kHeldMs);
    XSync(d, False);
}

void drag(QPoint from, QPoint to)
{
    // A hand's move: steps some milliseconds apart, each a motion the program sees.
    constexpr int kSteps = 20;
    constexpr unsigned long kStepMs = 15;
    Display* d = keyboardConnection();
    XTestFakeMotionEvent(d, -1, from.x(), from.y(), CurrentTime);
    XTestFakeButtonEvent(d, Button1, True, CurrentTime);
    for (int step = 1; step <= kSteps; ++step) {
        const QPoint at = from + (to - from) * step / kSteps;
        XTestFakeMotionEvent(d, -1, at.x(), at.y(), kStepMs);
    }
    XTestFakeButtonEvent(d, Button1, False, kStepMs);
    XSync(d, False);
}

} // namespace XMouse
