// The tests' keyboard on an X display: a key counts as handled once the program has had it, also
// where its press closed the window it was typed at, so that its release went to a window no more;
// and keys came at the pace a case names only where the X server's stamps show it.
#include "base/ModalKeys.h"
#include "support/KeyPace.h"
#include "support/Keyboard.h"
#include "support/XScreen.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

constexpr int kWindowSystemMs = 5000;

// A box beside the main window that Enter answers and closes for good, as the request form's OK does.
TEST(KeyboardOnXDisplay, AKeyWhosePressClosedItsWindowWasHandled)
{
    QWidget main;
    main.resize(600, 400);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Keyboard::hasKeyboard(main); }, kWindowSystemMs));

    QPointer<QDialog> form = new QDialog(&main, Qt::Tool);
    form->setAttribute(Qt::WA_DeleteOnClose);
    auto* ok = new QPushButton(QStringLiteral("OK"), form);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, form, &QDialog::close);
    (new QVBoxLayout(form))->addWidget(ok);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Keyboard::hasKeyboard(*form); }, kWindowSystemMs));

    Keyboard::KeysHandled handled;
    // Held a moment, as a keyboard's key: the release comes once the form has gone.
    XKeys::typeAtPace(QStringLiteral("\n"), 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled.count() == 1; }, kWindowSystemMs))
        << "the Enter that closed the form was never counted";
    EXPECT_TRUE(form.isNull()) << "Enter closed the form";
}

// The stamps of a case of three keys typed 200 ms apart, then one after a pause.
TEST(KeyPace, KeysCameAtTheirPaceOnlyWhereTheServersStampsShowIt)
{
    const KeyPace::Pace pace{{3, 200}, {1}};
    const quint32 wrap = 0xffffffffu - 250;
    const struct
    {
        const char* name;
        QList<quint32> presses;
        bool kept;
    } cases[] = {
        {"at the pace, a little late", {1000, 1203, 1405, 2000}, true},
        {"a gap stretched by a server held up", {1000, 1203, 1320 + kTypingPauseMs, 2500}, false},
        {"a gap cut short", {1000, 1100, 1300, 2000}, false},
        {"no pause before the last key", {1000, 1200, 1400, 1399 + kTypingPauseMs}, false},
        {"the server's clock wrapping", {wrap, wrap + 201, wrap + 402, wrap + 1000}, true},
        {"the keys never sent left out", {1000, 1203}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyPace::kept(c.presses, pace), c.kept);
    }
}

// The X server's stamps of the keys typed at a pace, as it took them.
TEST(KeyPace, TheStampsAreThoseOfTheKeysTyped)
{
    XKeys::Stamps stamps;
    XKeys::typeAtPace(QStringLiteral("aB\n"), 0, 100);
    const QList<quint32> presses = stamps.presses(3, kWindowSystemMs);
    ASSERT_EQ(presses.size(), 3) << "Shift is left out, the three keys are in";
    for (qsizetype i = 1; i < presses.size(); ++i)
        EXPECT_GE(qint32(presses[i] - presses[i - 1]), 100 - KeyPace::kSlackMs) << "a key stamped before its time";
}

} // namespace
