// A box on an X display, where a key waits in the program's connection until its event loop reads
// it: a key typed before the box appeared answers nothing, however late the program reads it, nor
// do the keys typed on in the same go; the nurse's key once she has read it does.
#include "base/MsgBox.h"
#include "support/XScreen.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

constexpr int kWindowSystemMs = 5000;
// How long the nurse takes to read a box before she answers it, and between two keys typed in one go.
constexpr int kReadingMs = kBoxReadingPauseMs + 200;
constexpr int kTypingMs = 120;

// Types `ahead` through the X server as the box or dialog comes up, before the program has taken it
// in, then `onTheGo` after it as typed in the same go, and once the program has read those keys and
// the box still stands, the nurse's `answer`.
class TypistAtTheBox : public QObject
{
public:
    TypistAtTheBox(Qt::Key ahead, Qt::Key answer, QList<Qt::Key> onTheGo = {})
        : m_ahead(ahead), m_answer(answer), m_onTheGo(std::move(onTheGo))
    {
        qApp->installEventFilter(this);
    }
    ~TypistAtTheBox() override { qApp->removeEventFilter(this); }

    bool stoodAfterTheKeysTypedAhead = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QDialog*>(watched);
        if (window && event->type() == QEvent::WindowActivate && !m_box) {
            m_box = window;
            // Ahead of every filter the box put up, to see the key reach the program at all.
            qApp->removeEventFilter(this);
            qApp->installEventFilter(this);
            XKeys::press(m_ahead);
        } else if (m_box && watched == m_box->windowHandle() && event->type() == QEvent::KeyRelease &&
                   event->spontaneous() && !m_answered) {
            if (!m_onTheGo.isEmpty()) {
                const Qt::Key next = m_onTheGo.takeFirst();
                QTimer::singleShot(kTypingMs, this, [next] { XKeys::press(next); });
                return false;
            }
            m_answered = true;
            // She answers once she has read it.
            QTimer::singleShot(kReadingMs, this, [this] {
                stoodAfterTheKeysTypedAhead = m_box && m_box->isVisible();
                XKeys::press(m_answer);
            });
        }
        return false;
    }

private:
    Qt::Key m_ahead;
    Qt::Key m_answer;
    QList<Qt::Key> m_onTheGo;
    QPointer<QDialog> m_box;
    bool m_answered = false;
};

TEST(BoxOnXDisplay, AKeyTypedBeforeTheBoxAppearedAnswersNothing)
{
    QWidget main;
    main.resize(600, 400);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isActiveWindow(); }, kWindowSystemMs));
    // Nothing may hang: a box still up long after is closed.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* up = QApplication::activeModalWidget())
            up->close();
    });
    guard.start(10000);

    const struct
    {
        const char* name;
        int style;
        Qt::Key ahead;
        Qt::Key answer;
        int expected;
        QList<Qt::Key> onTheGo;
    } boxes[] = {
        {"Enter ahead of OK", vbOKOnly, Qt::Key_Return, Qt::Key_Space, vbOK, {}},
        {"N ahead of Yes or No", vbYesNo | vbQuestion, Qt::Key_N, Qt::Key_Y, vbYes, {}},
        {"Space ahead of No picked first", vbYesNo | vbDefaultButton2, Qt::Key_Space, Qt::Key_Y, vbYes, {}},
        {"Escape ahead of OK or Cancel", vbOKCancel, Qt::Key_Escape, Qt::Key_Return, vbOK, {}},
        // Enter, "LB", Enter, "L011", Enter typed in one go from Post Charges: the box came up
        // after the first, and the rest were typed on without a look at it.
        {"a code typed on in one go", vbOKCancel, Qt::Key_L, Qt::Key_Escape, vbCancel,
         {Qt::Key_B, Qt::Key_Return, Qt::Key_L, Qt::Key_0, Qt::Key_1, Qt::Key_1, Qt::Key_Return}},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.name);
        TypistAtTheBox typist(c.ahead, c.answer, c.onTheGo);
        EXPECT_EQ(MsgBox(QStringLiteral("Cannot post charges."), c.style), c.expected);
        EXPECT_TRUE(typist.stoodAfterTheKeysTypedAhead) << "a key typed ahead answered the box";
    }

    // A modal dialog shown through the same seam: Enter typed ahead presses nothing, the nurse's
    // Escape closes it.
    QDialog dialog(&main);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    (new QVBoxLayout(&dialog))->addWidget(ok);
    TypistAtTheBox typist(Qt::Key_Return, Qt::Key_Escape);
    EXPECT_EQ(ShowModal(&dialog), QDialog::Rejected);
    EXPECT_TRUE(typist.stoodAfterTheKeysTypedAhead) << "the key typed ahead pressed OK";
}

} // namespace
