#pragma once
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QMdiArea;
class QMdiSubWindow;

// The program's windows. A window loads on its first use (Get), registers here in load order,
// and unloads when closed or unloaded; the shutdown unloads the ones still loaded, last first.
namespace Forms {

void registerLoaded(QWidget* window);
void unregister(QWidget* window);
// Loaded windows, in the order they loaded.
QList<QWidget*> loaded();

// The main window's workspace; child windows open in it. Without one (tests) they open on their own.
void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();

// How a working window's workspace frame looks. The default is an ordinary child: sizeable, with
// minimise, maximise and close boxes, placed where the workspace puts it.
struct ChildFrame
{
    bool maximised = false;
    // Opens maximised also when the window in front is maximised: a window that grows with its
    // frame then joins the workspace's windows as they are, where one of its own size stands over
    // them at that size.
    bool maximisedWithFront = false;
    // No minimise or maximise box.
    bool fixed = false;
    // False: the frame has a title only, and the window closes from a button of its own. A frame
    // with a close box also closes with Ctrl+F4.
    bool closeBox = true;
    // A window that only shows something (a report, a statement) closes with Escape as well.
    bool closeOnEscape = false;
    // Where the frame stands in the workspace (pixels); it goes back there whenever it is moved.
    std::optional<QPoint> keepAt;
};

// The title bar of a window of its own (a dialog, a list): a fixed border and no minimise or maximise
// box. With a close box, the window manager draws the bar and its one box closes the window as the
// window's close does. Without one (no control box), the window manager draws nothing and the
// program draws the bar over the window: the caption alone, in the look of the workspace's frames,
// the window's controls below it as drawn. Set once, when the window is built, after its controls.
struct TitleBar
{
    bool closeBox = true;
    // A bar of the program's own moves the window where it is dragged; otherwise it stays.
    bool movable = false;
    // A tool window's: not shown in the task bar.
    bool toolWindow = false;
    // False, with no close box: no caption bar at all, neither the window manager's nor the
    // program's (an empty caption); the window draws what stands in its place, if anything.
    bool captionBar = true;
};
void setTitleBar(QWidget* window, const TitleBar& bar = {});
// The bar the program draws over a window without a control box; none for any other window.
QWidget* captionBar(const QWidget* window);

// Shows a modeless working window as a child of the workspace, or brings it to the front. The
// frame's options are set here and only here, when the frame is made; a window brought to the front
// keeps the frame it has. A frame opens whole within the workspace, and the window in front has the
// keyboard. Without a workspace the window shows on its own and the options go unused.
void showChild(QWidget* window, const ChildFrame& frame = {});
// Makes a window (or a workspace frame) the active one, restoring it first when it is minimised.
// A window of the workspace closed while it is the active one brings back the frame that was active
// when it opened, when that one is still open.
void bringForward(QMdiSubWindow* frame);
void bringForward(QWidget* window);
// Runs `activate` each time the window becomes the active one: as a window of its own, or as a
// child in the workspace, whose frame is what the user activates.
void onActivate(QWidget* window, std::function<void()> activate);
// The first control within `within` that the Tab key reaches (shown, enabled, taking Tab); none
// when it holds no such control.
QWidget* firstTabStop(QWidget* within);
// Unloads a window: closes it (and its workspace frame) and deletes it once control returns.
void unload(QWidget* window);
// What the program gives back once windows have gone and none for a second, before the memory
// they freed goes back to the system: what their work left in caches that the next window can do
// without. Empty for nothing.
void setReleaseAtRest(std::function<void()> release);
// How long the workspace stays empty, with nothing shown beside the main window, before the
// windows' pictures of themselves (the main window's is 8 MB maximised on a 1920x1080 screen) go
// back to the system too: a minute. Tests shorten it.
void setPictureRest(int ms);

} // namespace Forms

// A window of one instance: `frmHemoList::Get()` loads it when needed, `Loaded()` tells whether it
// is, `Unload()` unloads it. The window class derives from this and from its Qt widget class.
template <typename T>
class FormInstance
{
public:
    // The loaded window; when none is loaded, one is made (with these arguments, if any).
    template <typename... Args>
    static T& Get(Args&&... args)
    {
        if (!s_instance) {
            s_instance = new T(std::forward<Args>(args)...);
            s_instance->setAttribute(Qt::WA_DeleteOnClose);
            Forms::registerLoaded(s_instance);
        }
        return *s_instance;
    }
    static bool Loaded() { return s_instance != nullptr; }
    static void Unload()
    {
        if (T* window = s_instance) {
            s_instance = nullptr;
            Forms::unload(window);
        }
    }

protected:
    FormInstance() = default;
    ~FormInstance()
    {
        if (s_instance && static_cast<FormInstance*>(s_instance) == this)
            s_instance = nullptr;
    }

private:
    static inline T* s_instance = nullptr;
};
