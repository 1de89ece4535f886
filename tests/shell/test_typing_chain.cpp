// Tab in the windows a nurse types into, in the program as it starts: it goes from a box she can
// type into to the next and never stops at a box that takes no typing (the last treatment's
// figures, a number the program issued, a name it looked up), which a click still reaches, to read
// or copy. The Nurse's Report, which has no cancel button, keeps what she typed when she presses
// Escape. Run offscreen and on an X display, the keys typed through the X server.
#include "base/Forms.h"
#include "common/frmMessage.h"
#include "platform/controls/DatePicker.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmCashPatient.h"
#include "registration/frmCashRegister.h"
#include "registration/frmNurseReport.h"
#include "registration/frmRegister.h"
#include "registration/frmSearch.h"
#include "shell/mdiHemoMenu.h"
#include "support/Keyboard.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"
#include "treatment/TreatmentSheetArea.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

void settle() { settleEvents(6, 5); }

// A typist's pace through the X server: the next key some 90 ms after the last.
void atTypistsPace()
{
    if (!Keyboard::throughXServer())
        return;
    static QElapsedTimer sinceLastKey;
    constexpr int kKeyMs = 90;
    if (sinceLastKey.isValid() && sinceLastKey.elapsed() < kKeyMs)
        QTest::qWait(int(kKeyMs - sinceLastKey.elapsed()));
    sinceLastKey.restart();
}
void press(Qt::Key key)
{
    atTypistsPace();
    Keyboard::press(key);
    settle();
}
void type(const QString& text)
{
    for (QChar c : text) {
        atTypistsPace();
        Keyboard::type(QString(c));
    }
    settle();
}
QWidget* focus() { return QApplication::focusWidget(); }
bool holds(QWidget* box) { return focus() == box || (focus() && box->isAncestorOf(focus())); }

template <typename T>
T* nearest(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* found = qobject_cast<T*>(w))
            return found;
    return nullptr;
}

// The named control the keyboard is in (a date box for its inner text).
QString nameOf(QWidget* w)
{
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

QString textOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->toPlainText();
    return {};
}

// Where the keyboard stops: a box that would drop what she types there, said in a sentence; none
// when it is a box that takes the character typed at it, or no box at all (a button, an option).
QString dropsTyping(QWidget* at)
{
    const QString name = nameOf(at);
    // A date box takes typing while it is open for it; what it takes is its own rule.
    if (auto* date = nearest<QAbstractSpinBox>(at))
        return date->isReadOnly() ? name + QStringLiteral(" takes the keyboard but no typing") : QString();
    if (nearest<QComboBox>(at))
        return {};
    QWidget* box = qobject_cast<QLineEdit*>(at) ? at : nullptr;
    if (!box)
        box = nearest<QPlainTextEdit>(at);
    if (!box)
        box = nearest<QTextEdit>(at);
    if (!box)
        return {};
    const QString before = textOf(box);
    type(QStringLiteral("7"));
    const QString after = textOf(box);
    if (after == before || !after.contains(u'7'))
        return QStringLiteral("%1 dropped the \"7\" typed (it holds \"%2\")").arg(name, after);
    return {};
}

// Tab through `window` from its first stop until it comes back round or leaves the window, a "7"
// typed at each box it stops at: the boxes that dropped it. `stops` counts the stops.
QStringList typingDroppedOnTheWay(QWidget* window, int& stops)
{
    QStringList dropped;
    QWidget* start = Forms::firstTabStop(window);
    EXPECT_NE(start, nullptr);
    if (start)
        start->setFocus(Qt::TabFocusReason);
    settle();
    stops = 0;
    if (start) {
        ++stops;
        if (const QString fault = dropsTyping(start); !fault.isEmpty())
            dropped << fault;
    }
    for (int i = 0; i < 250 && start; ++i) {
        press(Qt::Key_Tab);
        QWidget* at = focus();
        if (!at || at == start || !window->isAncestorOf(at))
            return dropped;
        ++stops;
        const QString fault = dropsTyping(at);
        if (!fault.isEmpty())
            dropped << fault;
    }
    ADD_FAILURE() << "Tab never came back round to " << (start ? nameOf(start).toStdString() : "");
    return dropped;
}

// A box that takes no typing, clicked: it has the keyboard, to read or copy, and Tab goes on from
// it to `next`, a box she can type into.
void clickedThenTabbedOn(QLineEdit* box, QWidget* next)
{
    SCOPED_TRACE(box->objectName().toStdString());
    EXPECT_TRUE(box->isReadOnly());
    QTest::mouseClick(box, Qt::LeftButton);
    settle();
    EXPECT_EQ(focus(), box) << "a click reaches it";
    press(Qt::Key_Tab);
    EXPECT_TRUE(holds(next)) << "Tab goes on from it to " << next->objectName().toStdString() << ", not to "
                             << nameOf(focus()).toStdString();
}

using TypingChain = RunningProgramTest;

// The treatment sheet opened for editing: Tab walks the record from its header through the sheet,
// stopping only at boxes that take what she types. The last treatment's figures and the header's
// names and numbers are read, not typed: a click reaches them.
TEST_F(TypingChain, TheTreatmentSheetBeingEditedAndTheRecordsHeaderStopOnlyWhereTypingLands)
{
    program->boxes().answer(vbNo);   // the free laboratory examination is not taken now
    openFromHemoList(*program, QStringLiteral("100109"), QStringLiteral("710001"));
    ASSERT_TRUE(frmFinal::Loaded());
    program->boxes().clear();
    backToTheMainWindow();
    frmFinal& record = frmFinal::Get();
    TreatmentSheetArea& sheet = *record.treatmentSheet;
    ASSERT_EQ(record.tabSSTab1->currentIndex(), 5);
    EXPECT_EQ(focus(), Forms::firstTabStop(&record))
        << "the record opens with the keyboard where Tab starts, not in " << nameOf(focus()).toStdString();
    sheet.cmdAssess[0]->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_EQ(focus(), sheet.txtAssessent[0]) << "Edit puts the keyboard in the first assessment";

    int stops = 0;
    const QStringList dropped = typingDroppedOnTheWay(&record, stops);
    EXPECT_EQ(dropped.join(u'\n').toStdString(), "");
    EXPECT_GT(stops, 40) << "Tab walked the sheet";
    EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();

    clickedThenTabbedOn(sheet.txtTreatment[0], sheet.txtTreatment[12]);
    clickedThenTabbedOn(sheet.txtTreatment[11], sheet.txtTreatment[22]);
    clickedThenTabbedOn(record.txtPatient, record.txtStatus);
}

// The registrations as the registration search opens them, and a cash patient's loaded from the
// cash list, his identity locked: Tab passes by the numbers and the locked boxes.
TEST_F(TypingChain, TheRegistrationsStopOnlyWhereTypingLands)
{
    const struct
    {
        const char* what;
        int link;                 // of the registration search
        bool loadCashPatient;     // C0000001, registered today, loaded for editing
        int lockedBoxes;          // the boxes read-only once loaded
    } cases[] = {
        {"a charge patient's, empty", 0, false, 3},
        {"a cash patient's, empty", 1, false, 3},
        {"a cash patient's, his registration loaded for editing", 1, true, 7},
    };
    main().mnuOut->trigger();
    settle();
    ASSERT_TRUE(frmSearch::Loaded());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool walked = false;
        auto walk = [&](RegistrationWindow& registration) {
            walked = true;
            if (c.loadCashPatient) {
                program->boxes().onDialog([](QDialog* d) {
                    auto* picker = qobject_cast<frmCashPatient*>(d);
                    EXPECT_NE(picker, nullptr);
                    if (!picker)
                        return d->result();
                    picker->show();
                    GridClicks::doubleClick(picker->MSHFlexList,
                                            GridClicks::rowOf(picker->MSHFlexList, QStringLiteral("C0000001")));
                    return d->result();
                });
                program->boxes().onDialog([](QDialog* d) {
                    auto* question = qobject_cast<frmMessage*>(d);
                    EXPECT_NE(question, nullptr);
                    if (question)
                        question->cmdEdit->click();
                    return d->result();
                });
                registration.cmdSearch->click();
                settle();
                ASSERT_EQ(registration.txtHospital[0]->text(), QStringLiteral("C0000001"));
                ASSERT_TRUE(registration.txtName[0]->isReadOnly()) << "his identity is locked";
            }
            int locked = 0;
            for (QLineEdit* box : registration.findChildren<QLineEdit*>())
                if (box->isReadOnly() && box->isVisible() && box->isEnabled())
                    ++locked;
            EXPECT_EQ(locked, c.lockedBoxes);
            int stops = 0;
            const QStringList dropped = typingDroppedOnTheWay(&registration, stops);
            EXPECT_EQ(dropped.join(u'\n').toStdString(), "");
            EXPECT_GT(stops, 12);
            clickedThenTabbedOn(registration.txtHospital[0], registration.dtpDateRegister[0]);
            registration.cmdOptions->click();
        };
        if (c.link == 0)
            onNextWindow<frmRegister>(program->boxes(), [&](frmRegister& w) { walk(w); });
        else
            onNextWindow<frmCashRegister>(program->boxes(), [&](frmCashRegister& w) { walk(w); });
        frmSearch::Get().lblProcedures[size_t(c.link)]->click();
        settle();
        EXPECT_TRUE(walked);
        program->boxes().clear();
        backToTheMainWindow();
    }
}

// Escape in the Nurse's Report, with a name typed for the search or the highlights written: the
// window stays with what she typed, as the windows without a cancel button do. Its close box
// still closes it.
TEST_F(TypingChain, EscapeInTheNursesReportKeepsWhatWasTyped)
{
    const struct
    {
        const char* what;
        QLineEdit* frmNurseReport::*line;
        QTextEdit* frmNurseReport::*text;
        const char* typed;
    } cases[] = {
        {"a name typed for the search", &frmNurseReport::txtPatient, nullptr, "SANTOS"},
        {"the highlights written", nullptr, &frmNurseReport::txtHighlights, "BP STABLE ALL THROUGH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool stayed = false;
        onNextWindow<frmNurseReport>(program->boxes(), [&](frmNurseReport& sheet) {
            QWidget* box = c.line ? static_cast<QWidget*>(sheet.*c.line) : static_cast<QWidget*>(sheet.*c.text);
            for (int i = 0; i < 40 && !holds(box); ++i)
                press(Qt::Key_Tab);
            ASSERT_TRUE(holds(box)) << "Tab reaches " << box->objectName().toStdString();
            type(QString::fromLatin1(c.typed));
            press(Qt::Key_Escape);
            QTest::qWait(200);
            stayed = sheet.isVisible();
            EXPECT_TRUE(stayed) << "Escape closed the Nurse's Report";
            EXPECT_EQ(textOf(box), QString::fromLatin1(c.typed));
            EXPECT_TRUE(holds(box)) << "the keyboard stays where she typed";
            EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
            // The close box: what was not saved goes with the window.
            sheet.close();
            settle();
            EXPECT_FALSE(sheet.isVisible()) << "the close box closes it";
        });
        main().mnuPatientSchedule->trigger();
        settle();
        EXPECT_TRUE(stayed);
        EXPECT_EQ(program->boxes().dialogs().count(QStringLiteral("frmNurseReport")), 1);
        program->boxes().clear();
        backToTheMainWindow();
    }
}

} // namespace
