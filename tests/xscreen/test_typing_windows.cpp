// Windows that take typing, on an X display, where the window manager gives a window the keyboard
// only a moment after it appears and the keys typed meanwhile are sent to the window under it: what
// the nurse types at such a window as it comes up, or just after, lands in its box, in order.
#include "base/MsgBox.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/frmPickList.h"
#include "record/frmFinal.h"
#include "shared/modGlobals.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"
#include "support/XScreen.h"
#include "treatment/MedicationsArea.h"
#include "support/Keyboard.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

constexpr int kWindowSystemMs = 5000;
// A typist's pace.
constexpr int kKeyGapMs = 90;

// Types `keys` at the nurse's pace from `afterMs` after `window` is shown (before the window manager
// may have given it the keyboard), and once they have all come, `then` reads the window and a window
// still up is closed.
class TypistAtTheWindow : public QObject
{
public:
    TypistAtTheWindow(QDialog& window, QString keys, int afterMs, std::function<void()> then)
        : m_window(&window), m_keys(std::move(keys)), m_afterMs(afterMs), m_then(std::move(then))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !m_typing) {
            m_typing = true;
            XKeys::typeAtPace(m_keys, m_afterMs, kKeyGapMs);
            const int typingMs = m_afterMs + int(m_keys.size()) * kKeyGapMs;
            QTimer::singleShot(typingMs + 1500, this, [this] {
                if (m_then)
                    m_then();
                if (m_window && m_window->isVisible())
                    m_window->done(m_window->result());
            });
        }
        return false;
    }

private:
    QPointer<QDialog> m_window;
    QString m_keys;
    int m_afterMs;
    std::function<void()> m_then;
    bool m_typing = false;
};

// A window with a search box, opened by Enter on a button as the program's pickers are: the word
// typed on from the Enter, or typed just after the window showed, is in the box.
TEST(TypingWindowOnXDisplay, TheKeysTypedAsItComesUpLandInItsBoxInOrder)
{
    QWidget main;
    main.resize(600, 400);
    auto* open = new QPushButton(QStringLiteral("Search"), &main);
    (new QVBoxLayout(&main))->addWidget(open);
    main.show();
    main.activateWindow();
    open->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Keyboard::hasKeyboard(main); }, kWindowSystemMs));

    const struct
    {
        const char* name;
        QString fromTheButton;
        QString atTheWindow;
        int afterMs;
    } cases[] = {
        {"typed on from the Enter that opened it", QStringLiteral("\nPARA"), QString(), 0},
        {"typed at once as it showed", QStringLiteral("\n"), QStringLiteral("PARA"), 0},
        {"typed 0.3 s after it showed", QStringLiteral("\n"), QStringLiteral("PARA"), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString typed;
        QMetaObject::Connection opening = QObject::connect(open, &QPushButton::clicked, [&] {
            QDialog picker(&main);
            auto* search = new QLineEdit(&picker);
            auto* ok = new QPushButton(QStringLiteral("OK"), &picker);
            auto* layout = new QVBoxLayout(&picker);
            layout->addWidget(search);
            layout->addWidget(ok);
            TypistAtTheWindow typist(picker, c.atTheWindow, c.afterMs, [&] { typed = search->text(); });
            MessageSeam::showModalAsTheProgramDoes(&picker);
        });
        XKeys::typeAtPace(c.fromTheButton, 0, kKeyGapMs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !typed.isEmpty(); }, 10000));
        QObject::disconnect(opening);
        EXPECT_EQ(typed, QStringLiteral("PARA"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Keyboard::hasKeyboard(main); }, kWindowSystemMs));
        open->setFocus();
    }
}

// Sign On, as the program starts: the nurse types her user name, Tab, her password and Enter 0.3 s
// after the window appeared, and is signed on.
TEST(TypingWindowOnXDisplay, SignOnTakesWhatTheNurseTypesAsItAppears)
{
    RunningProgram::Options options;
    options.signOn = [](QDialog* signOn) {
        TypistAtTheWindow typist(*signOn, QStringLiteral("NURSE\tcorvanta\n"), 300, {});
        return MessageSeam::showModalAsTheProgramDoes(signOn);
    };
    RunningProgram program(options);
    EXPECT_TRUE(program.started()) << program.boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(SignedOn ? SignedOn->UserID() : QString(), QStringLiteral("NURSE"));
}

// The medicines picker of the record's Medications, opened by Enter on its search button: "PARA"
// typed on from that Enter, or at once as it showed, is in its search box.
TEST(TypingWindowOnXDisplay, TheMedicinesPickerTakesTheWordTypedAsItOpens)
{
    const struct
    {
        const char* name;
        QString fromTheButton;
        QString atTheWindow;
    } cases[] = {
        {"typed on from the Enter", QStringLiteral("\nPARA"), QString()},
        {"typed as it showed", QStringLiteral("\n"), QStringLiteral("PARA")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunningProgram program;
        ASSERT_TRUE(program.started()) << program.boxes().texts().join(u'|').toStdString();
        ASSERT_TRUE(program.showOnScreen()) << "the main window stays inactive";
        program.boxes().answer(vbNo);
        openFromHemoList(program, QStringLiteral("100109"), QStringLiteral("710001"));
        ASSERT_TRUE(frmFinal::Loaded());
        frmFinal& record = frmFinal::Get();
        record.tabSSTab1->setCurrentIndex(6);
        settleEvents(6, 5);
        record.medications->cmdMedication[0]->click();
        QPushButton* search = record.medications->cmdSearch[0];
        search->setFocus();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return search->hasFocus() && Keyboard::hasKeyboard(record); }, kWindowSystemMs));

        QString typed;
        QString picker;
        program.boxes().onDialog([&](QDialog* dialog) {
            picker = dialog->objectName();
            auto* list = qobject_cast<frmPickList*>(dialog);
            TypistAtTheWindow typist(*dialog, c.atTheWindow, 0, [&] {
                if (list)
                    typed = list->txtSearch->text();
                dialog->reject();
            });
            return MessageSeam::showModalAsTheProgramDoes(dialog);
        });
        XKeys::typeAtPace(c.fromTheButton, 0, kKeyGapMs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !picker.isEmpty() && !QApplication::activeModalWidget(); }, 15000));
        EXPECT_EQ(picker, QStringLiteral("frmMedicineList"));
        EXPECT_EQ(typed, QStringLiteral("PARA"));
    }
}

} // namespace
