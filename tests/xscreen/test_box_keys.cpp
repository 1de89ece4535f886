// A box on an X display, where a key waits in the program's connection until its event loop reads
// it: a key typed before the box appeared answers nothing, however late the program reads it, nor
// do the keys typed on in the same go; the nurse's key after a pause answers it at once. Each case
// counts only when the X server stamped its keys at the pace it names (KeyPace).
#include "base/ModalKeys.h"
#include "base/MsgBox.h"
#include "support/KeyPace.h"
#include "support/XScreen.h"
#include "support/Keyboard.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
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
constexpr int kReadingMs = kTypingPauseMs + 200;
constexpr int kTypingMs = 120;

// Types `ahead` through the X server as the box or dialog comes up, before the program has taken it
// in, then `onTheGo` after it as typed in the same go, and once the program has read those keys and
// the box still stands, the nurse's `answer`.
class TypistAtTheBox : public QObject
{
public:
    TypistAtTheBox(Qt::Key ahead, Qt::Key answer, QString onTheGo = {})
        : m_ahead(ahead), m_answer(answer), m_onTheGo(std::move(onTheGo))
    {
        qApp->installEventFilter(this);
    }
    ~TypistAtTheBox() override { qApp->removeEventFilter(this); }

    // The keys typed ahead in one go, then the answer after a pause.
    static KeyPace::Pace pace(const QString& onTheGo) { return {{1 + onTheGo.size(), kTypingMs}, {1}}; }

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
            // Taken by the server before the box reads its clock; the rest at a typist's pace after it.
            XKeys::press(m_ahead);
            if (!m_onTheGo.isEmpty())
                XKeys::typeAtPace(m_onTheGo, kTypingMs, kTypingMs);
        } else if (m_box && watched == m_box->windowHandle() && event->type() == QEvent::KeyRelease &&
                   event->spontaneous() && !m_answered) {
            if (++m_keysRead < 1 + m_onTheGo.size())
                return false;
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
    QString m_onTheGo;
    QPointer<QDialog> m_box;
    qsizetype m_keysRead = 0;
    bool m_answered = false;
};

// Nothing may hang: a box still up long after is closed (Escape's answer).
class Guard
{
public:
    Guard()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget* up = QApplication::activeModalWidget())
                up->close();
        });
        m_timer.start(10000);
    }

private:
    QTimer m_timer;
};

TEST(BoxOnXDisplay, AKeyTypedBeforeTheBoxAppearedAnswersNothing)
{
    QWidget main;
    main.resize(600, 400);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Keyboard::hasKeyboard(main); }, kWindowSystemMs));
    Guard guard;

    const struct
    {
        const char* name;
        int style;
        Qt::Key ahead;
        Qt::Key answer;
        int expected;
        QString onTheGo;
    } boxes[] = {
        {"Enter ahead of OK", vbOKOnly, Qt::Key_Return, Qt::Key_Space, vbOK, {}},
        {"N ahead of Yes or No", vbYesNo | vbQuestion, Qt::Key_N, Qt::Key_Y, vbYes, {}},
        {"Space ahead of No picked first", vbYesNo | vbDefaultButton2, Qt::Key_Space, Qt::Key_Y, vbYes, {}},
        {"Escape ahead of OK or Cancel", vbOKCancel, Qt::Key_Escape, Qt::Key_Return, vbOK, {}},
        // Enter, "LB", Enter, "L011", Enter typed in one go from Post Charges: the box came up
        // after the first, and the rest were typed on without a look at it.
        {"a code typed on in one go", vbOKCancel, Qt::Key_L, Qt::Key_Escape, vbCancel, QStringLiteral("b\nl011\n")},
    };
    bool atPace = true;
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.name);
        atPace &= KeyPace::runAtPace(TypistAtTheBox::pace(c.onTheGo), [&] {
            TypistAtTheBox typist(c.ahead, c.answer, c.onTheGo);
            EXPECT_EQ(MsgBox(QStringLiteral("Cannot post charges."), c.style), c.expected);
            EXPECT_TRUE(typist.stoodAfterTheKeysTypedAhead) << "a key typed ahead answered the box";
        });
    }

    // A modal dialog shown through the same seam: Enter typed ahead presses nothing, the nurse's
    // Escape closes it.
    atPace &= KeyPace::runAtPace(TypistAtTheBox::pace({}), [&] {
        QDialog dialog(&main);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        (new QVBoxLayout(&dialog))->addWidget(ok);
        TypistAtTheBox typist(Qt::Key_Return, Qt::Key_Escape);
        EXPECT_EQ(ShowModal(&dialog), QDialog::Rejected);
        EXPECT_TRUE(typist.stoodAfterTheKeysTypedAhead) << "the key typed ahead pressed OK";
    });
    if (!atPace)
        GTEST_SKIP() << "the X server kept no run of a case at its pace";
}

// The program's window with the keyboard on a button that raises a box, as Post Charges raises the
// fund's refusal: the Enter that pressed it is the last key typed before the box appeared. The keys
// the box's window was handed are counted (those it dropped too), and when the last came.
class RaisingWindow : public QObject
{
public:
    RaisingWindow()
    {
        main.resize(600, 400);
        button = new QPushButton(QStringLiteral("Post Charges"), &main);
        (new QVBoxLayout(&main))->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] {
            if (!m_armed)
                return;
            m_armed = false;
            answer = MsgBox(QStringLiteral("Cannot post charges."), vbOKCancel);
            answeredAfterKeyMs = m_sinceKey.isValid() ? int(m_sinceKey.elapsed()) : -1;
            m_box = nullptr;
        });
        main.show();
        main.activateWindow();
        button->setFocus();
    }

    bool ready() { return QTest::qWaitFor([this] { return Keyboard::hasKeyboard(main); }, kWindowSystemMs); }

    // The keys of `run`: those that raise the box typed in one go, then those at the box after a pause.
    static KeyPace::Pace pace(const QString& raising, int raisingGapMs, const QString& atTheBox, int gapMs)
    {
        return {{raising.size(), raisingGapMs}, {atTheBox.size(), gapMs}};
    }

    // Types `raising` (its first key raises the box), then `atTheBox` from `afterMs` after the box
    // appeared, `gapMs` apart; returns once every key has come and gone.
    void run(const QString& raising, int raisingGapMs, const QString& atTheBox, int afterMs, int gapMs)
    {
        m_armed = true;
        m_atTheBox = atTheBox;
        m_afterMs = afterMs;
        m_gapMs = gapMs;
        qApp->installEventFilter(this);
        XKeys::typeAtPace(raising, 0, raisingGapMs);
        const int typingMs = raising.size() * raisingGapMs + afterMs + atTheBox.size() * gapMs;
        QTest::qWait(typingMs + 2 * kTypingPauseMs);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_box && !m_armed; }, 15000)) << "the box never came or went";
        qApp->removeEventFilter(this);
    }

    QWidget main;
    QPushButton* button = nullptr;
    int answer = 0;
    int keysAtTheBox = 0;
    int answeredAfterKeyMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::WindowActivate && !m_box) {
            m_box = box;
            // Ahead of the box's own filter, to see every key it is handed.
            qApp->removeEventFilter(this);
            qApp->installEventFilter(this);
            if (!m_atTheBox.isEmpty())
                XKeys::typeAtPace(m_atTheBox, m_afterMs, m_gapMs);
        } else if (m_box && watched == m_box->windowHandle() && event->type() == QEvent::KeyPress &&
                   event->spontaneous() && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            ++keysAtTheBox;
            m_sinceKey.start();
        }
        return false;
    }

private:
    bool m_armed = false;
    QPointer<QMessageBox> m_box;
    QString m_atTheBox;
    int m_afterMs = 0;
    int m_gapMs = 0;
    QElapsedTimer m_sinceKey;
};

// The nurse who presses a key after a pause is answered at once; one who presses again and again,
// because nothing seems to happen, by her first or second press.
TEST(BoxOnXDisplay, TheFirstKeyAfterAPauseAnswersTheBoxAtOnce)
{
    const struct
    {
        const char* name;
        QString keys;
        int afterMs;
        int gapMs;
        int mostKeys;
    } cases[] = {
        {"Enter 0.4 s after the box appeared", QStringLiteral("\n"), 400, 0, 1},
        {"Enter again and again, 0.45 s apart", QStringLiteral("\n\n\n\n"), 300, 450, 2},
        {"Enter 0.6 s after", QStringLiteral("\n"), 600, 0, 1},
    };
    bool atPace = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        atPace &= KeyPace::runAtPace(RaisingWindow::pace(QStringLiteral("\n"), 0, c.keys, c.gapMs), [&] {
            RaisingWindow window;
            ASSERT_TRUE(window.ready());
            Guard guard;
            window.run(QStringLiteral("\n"), 0, c.keys, c.afterMs, c.gapMs);
            EXPECT_EQ(window.answer, vbOK) << "the nurse's Enter never answered the box";
            EXPECT_GE(window.keysAtTheBox, 1);
            EXPECT_LE(window.keysAtTheBox, c.mostKeys) << "the box stayed up through the nurse's presses";
            EXPECT_GE(window.answeredAfterKeyMs, 0);
            EXPECT_LT(window.answeredAfterKeyMs, 250) << "the box waited after the key that answered it";
        });
    }
    if (!atPace)
        GTEST_SKIP() << "the X server kept no run of a case at its pace";
}

// Enter, "LB", Enter, "L011", Enter typed in one go from Post Charges at a typist's pace: the first
// Enter raised the box, and the rest, typed on without a look at it, leave it to the nurse, whose
// Escape after a pause answers it.
TEST(BoxOnXDisplay, KeysTypedOnFromTheKeyThatRaisedItLeaveTheBoxUp)
{
    const QString typedOn = QStringLiteral("\nLB\nL011\n");
    const QString escape = QStringLiteral("\x1b");
    bool atPace = true;
    for (const int gapMs : {90, 200}) {
        SCOPED_TRACE(gapMs);
        atPace &= KeyPace::runAtPace(RaisingWindow::pace(typedOn, gapMs, escape, 0), [&] {
            RaisingWindow window;
            ASSERT_TRUE(window.ready());
            Guard guard;
            // Her Escape after a pause: timed from the box, once the keys typed on are done.
            window.run(typedOn, gapMs, escape, int(typedOn.size()) * gapMs + kReadingMs, 0);
            EXPECT_EQ(window.answer, vbCancel) << "a key typed on from the one that raised the box answered it";
        });
    }
    if (!atPace)
        GTEST_SKIP() << "the X server kept no run of a case at its pace";
}

} // namespace
