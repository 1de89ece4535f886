// The tests' keyboard on an X display: a key counts as handled once the program has had it, also
// where its press closed the window it was typed at, so that its release went to a window no more.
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isActiveWindow(); }, kWindowSystemMs));

    QPointer<QDialog> form = new QDialog(&main, Qt::Tool);
    form->setAttribute(Qt::WA_DeleteOnClose);
    auto* ok = new QPushButton(QStringLiteral("OK"), form);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, form, &QDialog::close);
    (new QVBoxLayout(form))->addWidget(ok);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isActiveWindow(); }, kWindowSystemMs));

    Keyboard::KeysHandled handled;
    // Held a moment, as a keyboard's key: the release comes once the form has gone.
    XKeys::typeAtPace(QStringLiteral("\n"), 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled.count() == 1; }, kWindowSystemMs))
        << "the Enter that closed the form was never counted";
    EXPECT_TRUE(form.isNull()) << "Enter closed the form";
}

} // namespace
