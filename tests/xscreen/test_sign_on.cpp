// Sign On on an X display, the nurse at the keyboard and every box shown as the program shows it:
// an Enter before the password is typed is no try, and the refusal after the last try says that
// the program closes instead of asking her to try again.
#include "platform/components/clsSignedOn.h"
#include "platform/components/frmSignOn.h"
#include "platform/server/Connection.h"
#include "support/Keyboard.h"
#include "support/RunningProgram.h"
#include "support/XScreen.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kWindowSystemMs = 5000;
// A typist's pace.
constexpr int kKeyGapMs = 90;

// Counts the boxes shown.
class BoxesShown : public QObject
{
public:
    BoxesShown() { qApp->installEventFilter(this); }
    ~BoxesShown() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
            ++count;
        return false;
    }
};

// Typed into the dialog once the window manager has given it the keyboard; the keys end with an
// Enter that brings up a box, which the nurse reads and answers with her Enter.
void typeUpToABox(QDialog& dialog, const QString& keys)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, kWindowSystemMs)) << "the dialog has the keyboard";
    BoxesShown boxes;
    XKeys::typeAtPace(keys, 0, kKeyGapMs);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return boxes.count > 0 && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        kWindowSystemMs + int(keys.size()) * kKeyGapMs))
        << "a box came up and was answered";
}

TEST(SignOnOnXDisplay, AnEnterBeforeThePasswordLeavesTheTriesAndTheLastRefusalSaysTheProgramCloses)
{
    QString keyboardAfterEnter;
    RunningProgram::Options options;
    options.boxesShown = true;
    options.signOn = [&](QDialog* signOn) {
        return Keyboard::atModalWindow(*signOn, [&] {
            typeUpToABox(*signOn, QStringLiteral("NURSE\n"));
            QWidget* focus = signOn->focusWidget();
            keyboardAfterEnter = focus ? focus->objectName() : QString();
            // Her three tries, each refused.
            for (int i = 0; i < frmSignOn::kMaxAttempts && signOn->isVisible(); ++i)
                typeUpToABox(*signOn, QStringLiteral("guess%1\n").arg(i));
        });
    };
    RunningProgram program(options);
    EXPECT_FALSE(program.started());
    EXPECT_EQ(keyboardAfterEnter.toStdString(), "txtPassword") << "the box asking for the password leaves her there";
    const QStringList said{frmSignOn::kTypePassword, clsSignedOn::kInvalidCredentials,
                           clsSignedOn::kInvalidCredentials, frmSignOn::kLastTryRefused,
                           QStringLiteral("Connection Failed")};
    EXPECT_EQ(program.boxes().texts().join(u'|').toStdString(), said.join(u'|').toStdString());
    // Three failures are kept for the name, not four: the lock-out across workstations counts her
    // tries only.
    auto connection = Connection::open(program.databasePath());
    EXPECT_EQ(connection->query(QStringLiteral("SELECT COUNT(*) FROM Password..tbSignOnFailure WHERE UserID = ?"),
                                {QStringLiteral("NURSE")})
                  .Fields(0)
                  .toInt(),
              frmSignOn::kMaxAttempts);
}

} // namespace
