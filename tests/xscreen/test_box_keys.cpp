// A box on an X display, where a key waits in the program's connection until its event loop reads
// it: a key typed before the box appeared answers nothing, however late the program reads it; the
// nurse's key once she sees it does.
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
constexpr int kReadingMs = 200;

// Types `ahead` through the X server as the box or dialog comes up, before the program has taken it
// in, and once the program has read that key and the box still stands, the nurse's `answer`.
class TypistAtTheBox : public QObject
{
public:
    TypistAtTheBox(Qt::Key ahead, Qt::Key answer) : m_ahead(ahead), m_answer(answer)
    {
        qApp->installEventFilter(this);
    }
    ~TypistAtTheBox() override { qApp->removeEventFilter(this); }

    bool stoodAfterTheKeyTypedAhead = false;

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
            m_answered = true;
            // She answers once she has read it.
            QTimer::singleShot(kReadingMs, this, [this] {
                stoodAfterTheKeyTypedAhead = m_box && m_box->isVisible();
                XKeys::press(m_answer);
            });
        }
        return false;
    }

private:
    Qt::Key m_ahead;
    Qt::Key m_answer;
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
    } boxes[] = {
        {"Enter ahead of OK", vbOKOnly, Qt::Key_Return, Qt::Key_Space, vbOK},
        {"N ahead of Yes or No", vbYesNo | vbQuestion, Qt::Key_N, Qt::Key_Y, vbYes},
        {"Space ahead of No picked first", vbYesNo | vbDefaultButton2, Qt::Key_Space, Qt::Key_Y, vbYes},
        {"Escape ahead of OK or Cancel", vbOKCancel, Qt::Key_Escape, Qt::Key_Return, vbOK},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.name);
        TypistAtTheBox typist(c.ahead, c.answer);
        EXPECT_EQ(MsgBox(QStringLiteral("Cannot post charges."), c.style), c.expected);
        EXPECT_TRUE(typist.stoodAfterTheKeyTypedAhead) << "the key typed ahead answered the box";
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
    EXPECT_TRUE(typist.stoodAfterTheKeyTypedAhead) << "the key typed ahead pressed OK";
}

} // namespace
