// The title bars of the program's windows as the window manager draws them (openbox, as on the
// workstations): the request entries of the laboratory, x-ray and ultrasound, the exam pickers and
// the report date dialog carry a close box alone, which closes the window; the pharmacy and central
// supply entries and the pickers without a control box carry no box, their caption drawn by the
// program, and no window offers a minimise or maximise to the window manager; the report date
// dialog in its year form, narrower, still shows its caption whole; and a caption the program draws
// stays on the screen wherever it is dragged.
#include "base/Forms.h"
#include "base/MsgBox.h"
#include "common/frmMessage.h"
#include "common/frmTransaction_UserValidation.h"
#include "orders/ExamPicker.h"
#include "orders/SendRequestsArea.h"
#include "record/frmFinal.h"
#include "reports/frmReportViewer.h"
#include "reports/modReportMenu.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/Keyboard.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kWindowManagerMs = 5000;

Display* display()
{
    static Display* d = XOpenDisplay(nullptr);
    return d;
}

// A property of a window the window manager has taken, as 32-bit items.
std::vector<unsigned long> property(QWidget* window, const char* name, Atom type)
{
    Display* d = display();
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(d, Window(window->winId()), XInternAtom(d, name, False), 0, 64, False, type, &actualType,
                           &format, &count, &after, &data) == Success
        && data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// What the window manager says of a window it has framed: the actions its title bar's boxes and
// keys offer, and the sizes of its frame's edges (the title bar's height on top).
struct Framed
{
    QStringList actions;
    int top = 0;
    int left = 0;
    int right = 0;
};

Framed askWindowManager(QWidget* window)
{
    Framed framed;
    std::vector<unsigned long> extents;
    // The window manager writes both once it has framed the window; one it never framed reads empty.
    [[maybe_unused]] const bool framedInTime = QTest::qWaitFor(
        [&] {
            extents = property(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
            return extents.size() == 4 && !property(window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM).empty();
        },
        kWindowManagerMs);
    if (extents.size() == 4) {
        framed.left = int(extents[0]);
        framed.right = int(extents[1]);
        framed.top = int(extents[2]);
    }
    for (unsigned long atom : property(window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM)) {
        char* name = XGetAtomName(display(), Atom(atom));
        framed.actions << QString::fromLatin1(name).remove(QStringLiteral("_NET_WM_ACTION_"));
        XFree(name);
    }
    return framed;
}

// The close box, as the window manager presses it.
void pressCloseBox(QWidget* window)
{
    Display* d = display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window->winId());
    event.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // from the user
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(d);
}

// How much is drawn on the window manager's title bar of a window: the pixels that stand apart from
// the bar's own shade in their row (its caption, icon and boxes).
int inkOnce(QWidget* window, const Framed& framed)
{
    const QRect client = window->geometry();
    const QImage bar = QGuiApplication::primaryScreen()
                           ->grabWindow(0, client.x() - framed.left, client.y() - framed.top,
                                        client.width() + framed.left + framed.right, framed.top)
                           .toImage();
    int ink = 0;
    for (int y = 0; y < bar.height(); ++y) {
        std::vector<int> shades;
        for (int x = 0; x < bar.width(); ++x)
            shades.push_back(qGray(bar.pixel(x, y)));
        std::vector<int> sorted = shades;
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        const int shade = sorted[sorted.size() / 2];
        ink += int(std::count_if(shades.begin(), shades.end(), [shade](int s) { return std::abs(s - shade) > 64; }));
    }
    return ink;
}

// The same, once the window manager has done drawing the bar: on a busy machine it draws the bar
// of a window it has just made active a moment after the keyboard went there, so a look too soon
// sees it half drawn or in its colours of a window in the background.
int titleBarInk(QWidget* window, const Framed& framed)
{
    int last = inkOnce(window, framed);
    int alike = 0;
    const QDeadlineTimer deadline(kWindowManagerMs);
    while (alike < 3 && !deadline.hasExpired()) {
        QTest::qWait(50);
        const int now = inkOnce(window, framed);
        alike = now == last ? alike + 1 : 0;
        last = now;
    }
    return last;
}

class TitleBars : public RunningProgramTest
{
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        openPatientAtWork(*program);
        ASSERT_TRUE(frmFinal::Loaded());
        backToTheMainWindow();
    }

    // The window `open` brings up, looked at while the nurse has it in front; what the window
    // manager said of it.
    Framed atWindow(const std::function<void()>& open, const std::function<void(QDialog&, const Framed&)>& look)
    {
        Framed framed;
        bool shown = false;
        program->boxes().onDialog([&](QDialog* window) {
            return Keyboard::atModalWindow(*window, [&] {
                shown = true;
                framed = askWindowManager(window);
                look(*window, framed);
            });
        });
        open();
        settleEvents(6, 5);
        EXPECT_TRUE(shown) << "the window came up";
        return framed;
    }

    // A window with a close box alone: the window manager's bar, no minimise or maximise box, and
    // the close box closes the window.
    static void closeBoxAlone(QDialog& window, const Framed& framed)
    {
        EXPECT_GT(framed.top, framed.left) << "the window manager draws the title bar";
        EXPECT_TRUE(framed.actions.contains(QStringLiteral("CLOSE"))) << framed.actions.join(u' ').toStdString();
        for (const char* box : {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
            EXPECT_FALSE(framed.actions.contains(QLatin1String(box))) << box;
        EXPECT_EQ(Forms::captionBar(&window), nullptr);
        pressCloseBox(&window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, kWindowManagerMs)) << "the close box closes it";
    }

    // A window without a control box: no bar of the window manager's, and so no box, nor a minimise
    // or maximise the window manager offers otherwise (its menu, its keys); the caption drawn by the
    // program across the window's top.
    static void noBox(QDialog& window, const Framed& framed, const QString& caption)
    {
        EXPECT_EQ(framed.top, 0) << "the window manager draws no title bar";
        EXPECT_FALSE(framed.actions.isEmpty()) << "the window manager framed the window";
        for (const char* box : {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
            EXPECT_FALSE(framed.actions.contains(QLatin1String(box))) << box;
        EXPECT_EQ(window.windowTitle(), caption);
        QWidget* bar = Forms::captionBar(&window);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_LE(bar->y(), 4);
        EXPECT_GE(bar->width(), window.width() - 8);
    }
};

TEST_F(TitleBars, TheRequestEntriesOfTheLaboratoryXrayAndUltrasoundHaveACloseBoxAlone)
{
    SendRequestsArea& orders = *frmFinal::Get().sendRequests;
    for (QPushButton* opener : {orders.cmdLabMore, orders.cmdXrayMore, orders.cmdUltraMore}) {
        SCOPED_TRACE(opener->objectName().toStdString());
        atWindow([&] { opener->click(); }, [](QDialog& window, const Framed& framed) { closeBoxAlone(window, framed); });
        EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
        program->boxes().clear();
    }
}

TEST_F(TitleBars, ThePharmacyAndCentralSupplyEntriesHaveNoBox)
{
    SendRequestsArea& orders = *frmFinal::Get().sendRequests;
    const struct {
        const char* caption;
        std::function<void()> open;
    } entries[] = {{"Pharmacy Request Entry", [&] { orders.Request_Pharmacy(); }},
                   {"Central Supply Request Entry", [&] { orders.Request_CentralSupply(); }}};
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.caption);
        atWindow(entry.open, [&](QDialog& window, const Framed& framed) {
            noBox(window, framed, QString::fromLatin1(entry.caption));
        });
        EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
        program->boxes().clear();
    }
}

TEST_F(TitleBars, TheExamPickersHaveNoBoxButTheNeurologyPickersCloseBox)
{
    const struct {
        Catalogue catalogue;
        const char* caption;
        bool closeBox;
    } pickers[] = {
        {Catalogue::Audio, "Audiometry Examinations", false},  {Catalogue::CT, "CT Scan Examinations", false},
        {Catalogue::HS, "Heart Station Examinations", false},   {Catalogue::Nuclear, "Nuclear Medicine Examinations", false},
        {Catalogue::PT, "PTExaminations", false},               {Catalogue::RTS, "Pulmonary Examinations", false},
        {Catalogue::Neuro, "Neurology Examinations", true},
    };
    for (const auto& picker : pickers) {
        SCOPED_TRACE(picker.caption);
        atWindow([&] { ExamPicker::Get(picker.catalogue).showFor(QString()); },
                 [&](QDialog& window, const Framed& framed) {
                     if (picker.closeBox)
                         closeBoxAlone(window, framed);
                     else
                         noBox(window, framed, QString::fromLatin1(picker.caption));
                 });
        program->boxes().clear();
    }
}

// The histopathology request, the outside component's dialog, gets its title bar where every other
// window does: the close box alone.
TEST_F(TitleBars, TheHistopathologyRequestHasACloseBoxAlone)
{
    SendRequestsArea& orders = *frmFinal::Get().sendRequests;
    atWindow([&] { orders.cmdNextPatient[SendRequestsArea::Cytology]->click(); },
             [](QDialog& window, const Framed& framed) {
                 EXPECT_EQ(window.windowTitle(), QStringLiteral("Histopathology Request"));
                 closeBoxAlone(window, framed);
             });
    EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
}

// The dialogs drawn without a caption bar, the access-code entry and the registered patient's
// question: no bar of the window manager's nor of the program's, and no minimise or maximise the
// window manager offers otherwise.
TEST_F(TitleBars, TheDialogsWithoutACaptionBarHaveNoneAndOfferNoMinimiseOrMaximise)
{
    const struct {
        const char* window;
        std::function<std::unique_ptr<QDialog>()> make;
    } dialogs[] = {
        {"frmTransaction_UserValidation", [this] { return std::make_unique<frmTransaction_UserValidation>(&main()); }},
        {"frmMessage", [this] { return std::make_unique<frmMessage>(&main()); }},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.window);
        std::unique_ptr<QDialog> window = dialog.make();
        atWindow([&] { ShowModal(window.get()); }, [](QDialog& shown, const Framed& framed) {
            EXPECT_EQ(framed.top, 0) << "the window manager draws no title bar";
            EXPECT_EQ(Forms::captionBar(&shown), nullptr) << "nor does the program";
            EXPECT_FALSE(framed.actions.isEmpty()) << "the window manager framed the window";
            for (const char* box : {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
                EXPECT_FALSE(framed.actions.contains(QLatin1String(box))) << box;
            shown.reject();
        });
        program->boxes().clear();
    }
}

// The movable pulmonary picker, dragged by its caption past every edge of the screen: its caption
// stays whole on the screen's usable part, and a drag brings it back to the middle.
TEST_F(TitleBars, ThePulmonaryPickersCaptionStaysOnTheScreenWhereverItIsDragged)
{
    atWindow([] { ExamPicker::Get(Catalogue::RTS).showFor(QString()); }, [](QDialog& window, const Framed&) {
        QWidget* bar = Forms::captionBar(&window);
        ASSERT_NE(bar, nullptr);
        const QRect area = window.screen()->availableGeometry();
        const auto caption = [bar] { return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()); };
        // Where the window stands once the moves of a drag are through.
        const auto settled = [&window] {
            QPoint last = window.pos();
            int alike = 0;
            const QDeadlineTimer deadline(kWindowManagerMs);
            while (alike < 3 && !deadline.hasExpired()) {
                QTest::qWait(50);
                alike = window.pos() == last ? alike + 1 : 0;
                last = window.pos();
            }
        };
        const struct {
            const char* edge;
            QPoint to;
        } drags[] = {
            {"above the top", {area.center().x(), area.top() - 400}},
            {"past the left", {area.left() - 2000, area.center().y()}},
            {"below the bottom", {area.center().x(), area.bottom() + 400}},
            {"past the right", {area.right() + 2000, area.center().y()}},
            {"past the top left corner", {area.left() - 2000, area.top() - 400}},
        };
        for (const auto& drag : drags) {
            SCOPED_TRACE(drag.edge);
            Mouse::drag(bar, bar->rect().center(), drag.to);
            settled();
            EXPECT_TRUE(area.contains(caption()))
                << caption().x() << "," << caption().y() << " " << caption().width() << "x" << caption().height();
        }
        Mouse::drag(bar, bar->rect().center(), area.center());
        settled();
        EXPECT_LE((caption().center() - area.center()).manhattanLength(), 4) << "dragged back to the middle";
    });
}

TEST_F(TitleBars, TheReportDateDialogHasACloseBoxAloneAndItsCaptionWholeInItsYearForm)
{
    const struct {
        const char* form;
        const char* item;
    } forms[] = {{"dates", "mnuMonthlySummary"}, {"year", "mnuHemoNewPayService"}};
    int ink[2] = {0, 0};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(forms[i].form);
        atWindow([&] { ReportMenu_Click(QString::fromLatin1(forms[i].item)); },
                 [&](QDialog& window, const Framed& framed) {
                     EXPECT_EQ(window.windowTitle(), QStringLiteral("ENTER Report Date"));
                     ink[i] = titleBarInk(&window, framed);
                     closeBoxAlone(window, framed);
                 });
        EXPECT_TRUE(ReportDates.ReportDateFrom.isEmpty() && ReportDates.ReportDateTo.isEmpty()) << "closed unanswered";
        const QList<QMdiSubWindow*> frames = main().mdiArea->subWindowList();
        EXPECT_TRUE(std::none_of(frames.begin(), frames.end(),
                                 [](QMdiSubWindow* f) { return qobject_cast<frmReportViewer*>(f->widget()); }))
            << "no report";
    }
    // The year form's bar draws as much as the wider form's: the same caption, icon and close box,
    // nothing of the caption cut away.
    EXPECT_GT(ink[0], 0);
    EXPECT_NEAR(ink[1], ink[0], ink[0] / 10) << "the year form's caption is cut short";
}

// A box has its close box alone: minimised, it would take the window it stands over with it and
// leave the program waiting on a box no one sees. Its close box gives the cancelling answer, or
// the only one.
TEST(BoxTitleBar, ABoxHasItsCloseBoxAloneAndItGivesTheCancellingAnswer)
{
    QWidget main;
    main.resize(600, 400);
    (new QVBoxLayout(&main))->addWidget(new QPushButton(QStringLiteral("Post Charges")));
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Keyboard::hasKeyboard(main); }, kWindowManagerMs));
    const struct {
        int style;
        int expected;
    } boxes[] = {{vbOKOnly, vbOK}, {vbOKCancel, vbCancel}, {vbYesNo, vbNo}, {vbYesNoCancel, vbCancel}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.style);
        Framed framed;
        bool looked = false;
        QTimer nurse;
        QObject::connect(&nurse, &QTimer::timeout, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!shown || !Keyboard::hasKeyboard(*shown))
                return;
            nurse.stop();
            looked = true;
            framed = askWindowManager(shown);
            pressCloseBox(shown);
        });
        nurse.start(20);
        // Shut by the test's deadline, should the close box do nothing.
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [] {
            if (auto* left = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                left->done(-1);
        });
        deadline.start(3 * kWindowManagerMs);
        const int answer = MsgBox(QStringLiteral("Cannot post charges."), box.style);
        ASSERT_TRUE(looked) << "the box never had the keyboard";
        EXPECT_GT(framed.top, framed.left) << "the window manager draws the title bar";
        EXPECT_TRUE(framed.actions.contains(QStringLiteral("CLOSE"))) << framed.actions.join(u' ').toStdString();
        for (const char* button : {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
            EXPECT_FALSE(framed.actions.contains(QLatin1String(button))) << button;
        EXPECT_EQ(answer, box.expected) << "the close box gave the answer";
        QTest::qWaitFor([&] { return Keyboard::hasKeyboard(main); }, kWindowManagerMs);
    }
}

} // namespace
