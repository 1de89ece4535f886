// The program's date and time box as a nurse types into it: what it shows is what it holds, and a
// typed date that is no date, or lies outside the box's days, is refused whole with a sentence.
#include "base/Controls.h"
#include "base/DateText.h"
#include "platform/controls/DatePicker.h"
#include "support/MessageScript.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A box between two controls, as on a window: Tab comes into it from the first and leaves it for
// the button.
struct Form
{
    QWidget window;
    QLineEdit* before;
    DatePicker* box;
    QPushButton* go;

    explicit Form(const QString& format)
    {
        window.resize(400, 200);
        before = new QLineEdit(&window);
        before->setGeometry(0, 0, 100, 24);
        box = dateBox(ControlBuilder(&window), QStringLiteral("dtpTest"), format, QStringLiteral("the test date"), 0,
                      600, 1800, 315);
        go = new QPushButton(QStringLiteral("&Go"), &window);
        go->setGeometry(0, 100, 100, 30);
        // A shortcut of the window that clicks the button, as a menu's key or a button's Alt key does.
        auto* shortcut = new QAction(&window);
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
        window.addAction(shortcut);
        QObject::connect(shortcut, &QAction::triggered, go, &QPushButton::click);
        QWidget::setTabOrder(before, box);
        QWidget::setTabOrder(box, go);
        window.show();
        QApplication::setActiveWindow(&window);
        before->setFocus(Qt::OtherFocusReason);
    }
    // Tab into the box, the keys, Tab out.
    void typeThrough(const QString& keys)
    {
        QTest::keyClick(before, Qt::Key_Tab);
        QTest::keyClicks(box, keys);
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

const QDate kHad(2026, 6, 15);

TEST(DatePicker, ATypedDateIsTakenWholeOrRefusedWhole)
{
    const struct
    {
        const char* name;
        const char* typed;
        QDate taken;      // invalid: refused
        QString refusal;
    } cases[] = {
        {"in full", "12/01/2025", {2025, 12, 1}, {}},
        {"without separators", "12012025", {2025, 12, 1}, {}},
        {"short parts", "1/5/2026", {2026, 1, 5}, {}},
        {"a leap day", "02/29/2028", {2028, 2, 29}, {}},
        {"a day past the month's end", "02/30/2026", {},
         "The test date \"02/30/2026\" is no date: the box keeps 06/15/2026."},
        {"day first in a month-first box", "31/12/2026", {},
         "The test date \"31/12/2026\" is no date: the box keeps 06/15/2026."},
        {"a thirteenth month", "13/01/2026", {},
         "The test date \"13/01/2026\" is no date: the box keeps 06/15/2026."},
        {"a part left short of the year", "06/15/26", {},
         "The test date \"06/15/0026\" is before 01/02/1900, the earliest day it takes: the box keeps 06/15/2026."},
        {"the server's blank date", "01/01/1900", {},
         "The test date \"01/01/1900\" is before 01/02/1900, the earliest day it takes: the box keeps 06/15/2026."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageScript boxes;
        Form form(DateText::kShortDateFormat);
        form.box->setDate(kHad);
        QSignalSpy changed(form.box, &QDateTimeEdit::dateChanged);
        form.typeThrough(QString::fromLatin1(c.typed));
        EXPECT_EQ(QApplication::focusWidget(), c.taken.isValid() ? static_cast<QWidget*>(form.go) : form.box)
            << "Tab leaves the box on a date taken only";
        if (c.taken.isValid()) {
            EXPECT_EQ(form.box->date(), c.taken);
            EXPECT_TRUE(boxes.boxes().empty()) << boxes.texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(form.box->date(), kHad);
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(boxes.texts(), QStringList{c.refusal});
        }
        EXPECT_EQ(form.box->text(), DateText::shortDate(form.box->date())) << "the box shows what it holds";
    }
}

TEST(DatePicker, ADayOutsideTheBoxsDaysIsRefusedWithThem)
{
    const struct
    {
        const char* typed;
        QString refusal;
    } cases[] = {
        {"06/13/2026", "The test date \"06/13/2026\" is before 06/14/2026, the earliest day it takes: the box keeps 06/15/2026."},
        {"06/16/2026", "The test date \"06/16/2026\" is after 06/15/2026, the latest day it takes: the box keeps 06/15/2026."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageScript boxes;
        Form form(DateText::kShortDateFormat);
        form.box->setDateRange(kHad.addDays(-1), kHad);
        form.box->setDate(kHad);
        form.typeThrough(QString::fromLatin1(c.typed));
        EXPECT_EQ(form.box->date(), kHad);
        EXPECT_EQ(boxes.texts(), QStringList{c.refusal});
    }
    MessageScript boxes;
    Form form(DateText::kShortDateFormat);
    form.box->setDateRange(kHad.addDays(-1), kHad);
    form.box->setDate(kHad);
    form.typeThrough(QStringLiteral("06/14/2026"));
    EXPECT_EQ(form.box->date(), kHad.addDays(-1));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(DatePicker, ATypedTimeIsTakenOrRefusedWhole)
{
    const struct
    {
        const char* name;
        const char* typed;
        QTime taken;
        QString refusal;
    } cases[] = {
        {"in full", "09:30:00 PM", {21, 30}, {}},
        {"digits and the half of the day", "093000p", {21, 30}, {}},
        {"noon", "12:00:00 PM", {12, 0}, {}},
        {"midnight", "12:00:00 AM", {0, 0}, {}},
        {"an hour past twelve", "13:00:00 AM", {}, "The test date \"13:00:00 AM\" is no time: the box keeps 10:15:20 AM."},
        {"a minute past the hour's end", "10:75:00 AM", {}, "The test date \"10:75:00 AM\" is no time: the box keeps 10:15:20 AM."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageScript boxes;
        Form form(DateText::kTimeFormat);
        form.box->setTime(QTime(10, 15, 20));
        form.typeThrough(QString::fromLatin1(c.typed));
        EXPECT_EQ(form.box->time(), c.taken.isValid() ? c.taken : QTime(10, 15, 20));
        EXPECT_EQ(boxes.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

// A box that may hold no date: left alone it holds none, emptied it holds none again, and a date
// typed in part of it is no date.
TEST(DatePicker, ABoxThatMayHoldNoDate)
{
    MessageScript boxes;
    Form form(DateText::kShortDateFormat);
    form.box->allowBlank();
    form.box->clear();
    EXPECT_TRUE(form.box->isBlank());
    EXPECT_EQ(form.box->text(), QStringLiteral("  /  /    "));
    EXPECT_FALSE(form.box->shownDate().isValid());

    form.typeThrough(QString());
    EXPECT_TRUE(form.box->isBlank());

    form.before->setFocus();
    form.typeThrough(QStringLiteral("03151961"));
    EXPECT_EQ(form.box->shownDate(), QDate(1961, 3, 15));

    form.before->setFocus();
    QTest::keyClick(form.before, Qt::Key_Tab);
    QTest::keyClick(form.box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.box, Qt::Key_Delete);
    EXPECT_EQ(form.box->text(), QStringLiteral("  /  /    "));
    QTest::keyClick(form.box, Qt::Key_Tab);
    EXPECT_TRUE(form.box->isBlank());
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.texts().join(u'|').toStdString();

    form.before->setFocus();
    form.typeThrough(QStringLiteral("02//1970"));
    EXPECT_TRUE(form.box->isBlank());
    EXPECT_EQ(boxes.texts(), QStringList{"The test date \"02/  /1970\" is no date: the box stays empty."});
}

// The arrows move between the parts and step the one they are in; Tab never does.
TEST(DatePicker, TheArrowsMoveBetweenThePartsAndStepThem)
{
    MessageScript boxes;
    Form form(DateText::kShortDateFormat);
    form.box->setDate(kHad);
    QTest::keyClick(form.before, Qt::Key_Tab);
    QTest::keyClick(form.box, Qt::Key_Right);
    QTest::keyClicks(form.box, QStringLiteral("20"));
    EXPECT_EQ(form.box->text(), QStringLiteral("06/20/2026"));
    QTest::keyClick(form.box, Qt::Key_Left);
    QTest::keyClick(form.box, Qt::Key_Left);
    QTest::keyClick(form.box, Qt::Key_Up);
    EXPECT_EQ(form.box->date(), QDate(2026, 7, 20)) << "the typed day is taken, then the month steps";
    QTest::keyClick(form.box, Qt::Key_End);
    QTest::keyClicks(form.box, QStringLiteral("2027"));
    QTest::keyClick(form.box, Qt::Key_Tab);
    EXPECT_EQ(form.box->date(), QDate(2027, 7, 20));
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.texts().join(u'|').toStdString();
}

// What ends the typing: a click elsewhere, a shortcut, Enter. A refusal keeps the click or the
// shortcut from acting; a date taken is what it acts on.
TEST(DatePicker, AClickAShortcutOrEnterActsOnTheDateTakenAndNotPastARefusal)
{
    enum class End { Click, Shortcut, Enter };
    const struct
    {
        const char* name;
        End end;
    } ends[] = {{"a click on the button", End::Click}, {"the window's shortcut", End::Shortcut}, {"Enter", End::Enter}};
    for (const auto& e : ends) {
        for (const bool wrong : {true, false}) {
            SCOPED_TRACE(std::string(e.name) + (wrong ? ", a wrong date" : ", a right date"));
            MessageScript boxes;
            Form form(DateText::kShortDateFormat);
            form.box->setDate(kHad);
            QDate seen;
            QObject::connect(form.go, &QPushButton::clicked, [&] { seen = form.box->date(); });
            QSignalSpy entered(form.box, &DatePicker::entered);
            QTest::keyClick(form.before, Qt::Key_Tab);
            QTest::keyClicks(form.box, wrong ? QStringLiteral("02/30/2026") : QStringLiteral("02/28/2026"));
            switch (e.end) {
            case End::Click: QTest::mouseClick(form.go, Qt::LeftButton); break;
            case End::Shortcut: QTest::keyClick(form.box, Qt::Key_G, Qt::ControlModifier); break;
            case End::Enter: QTest::keyClick(form.box, Qt::Key_Return); break;
            }
            EXPECT_EQ(form.box->date(), wrong ? kHad : QDate(2026, 2, 28));
            EXPECT_EQ(boxes.boxes().size(), wrong ? 1u : 0u);
            if (e.end == End::Enter) {
                EXPECT_EQ(entered.count(), wrong ? 0 : 1);
            } else {
                EXPECT_EQ(seen, wrong ? QDate() : QDate(2026, 2, 28));
            }
        }
    }
}

// A window of the workspace whose button has an Alt letter: the letter ends the typing as a click
// does. A refused date keeps the button from acting and the key from reaching anything else; the
// box takes the next date typed whole, and the letter then acts on it.
TEST(DatePicker, AButtonsAltLetterInTheWorkspaceActsOnlyOnADateTaken)
{
    QMdiArea workspace;
    workspace.resize(600, 400);
    auto* page = new QWidget;
    DatePicker* box = dateBox(ControlBuilder(page), QStringLiteral("dtpTest"), DateText::kShortDateFormat,
                              QStringLiteral("the test date"), 0, 600, 1800, 315);
    auto* go = new QPushButton(QStringLiteral("&Go"), page);
    go->setGeometry(0, 100, 100, 30);
    workspace.addSubWindow(page)->show();
    workspace.show();
    QApplication::setActiveWindow(&workspace);
    box->setDate(kHad);
    QDate seen;
    QObject::connect(go, &QPushButton::clicked, [&] { seen = box->date(); });
    box->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), box);

    MessageScript boxes;
    QTest::keyClicks(box, QStringLiteral("02/30/2026"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(seen, QDate()) << "Go pressed past a refusal";
    EXPECT_EQ(box->date(), kHad);

    boxes.clear();
    // Home goes back to the month, as in any typing.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClicks(box, QStringLiteral("02/28/2026"));
    EXPECT_EQ(box->text(), QStringLiteral("02/28/2026")) << "no key of the next date lost";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(seen, QDate(2026, 2, 28));
}

// However the typing ended, a refused date leaves the keyboard in its box with the whole text
// selected from the first part: the ending key or click does not act, and the date typed next
// replaces the refused one whole and is the one the box takes. Each kind of box, each ending.
TEST(DatePicker, ARefusedDateKeepsTheKeyboardAndIsCorrectedByTypingOverIt)
{
    enum class End { Tab, Backtab, Enter, Shortcut, Click };
    const struct
    {
        const char* name;
        End end;
    } ends[] = {{"Tab", End::Tab},
                {"Shift+Tab", End::Backtab},
                {"Enter", End::Enter},
                {"the window's shortcut", End::Shortcut},
                {"a click in the box before", End::Click}};
    const struct
    {
        const char* kind;
        QString format;
        const char* wrong;
        QString refusal;
        const char* corrected;
        QDateTime taken;
    } kinds[] = {
        {"a date", DateText::kShortDateFormat, "02/30/2026",
         "The test date \"02/30/2026\" is no date: the box keeps 06/15/2026.", "12152026", {{2026, 12, 15}, {}}},
        {"a time", DateText::kTimeFormat, "13:00:00 AM",
         "The test date \"13:00:00 AM\" is no time: the box keeps 10:15:20 AM.", "093000p", {{2000, 1, 1}, {21, 30}}},
    };
    for (const auto& k : kinds) {
        for (const auto& e : ends) {
            SCOPED_TRACE(std::string(k.kind) + ", ended by " + e.name);
            MessageScript boxes;
            Form form(k.format);
            form.box->setDateTime(QDateTime(kHad, QTime(10, 15, 20)));
            const QDateTime had = form.box->dateTime();
            int pressed = 0;
            QObject::connect(form.go, &QPushButton::clicked, [&] { ++pressed; });
            QTest::keyClick(form.before, Qt::Key_Tab);
            QTest::keyClicks(form.box, QString::fromLatin1(k.wrong));
            switch (e.end) {
            case End::Tab: QTest::keyClick(form.box, Qt::Key_Tab); break;
            case End::Backtab: QTest::keyClick(form.box, Qt::Key_Backtab); break;
            case End::Enter: QTest::keyClick(form.box, Qt::Key_Return); break;
            case End::Shortcut: QTest::keyClick(form.box, Qt::Key_G, Qt::ControlModifier); break;
            case End::Click: QTest::mouseClick(form.before, Qt::LeftButton); break;
            }
            QApplication::processEvents();
            EXPECT_EQ(boxes.texts(), QStringList{k.refusal});
            EXPECT_EQ(form.box->dateTime(), had);
            EXPECT_EQ(QApplication::focusWidget(), form.box) << "the box keeps the keyboard";
            auto* text = form.box->findChild<QLineEdit*>();
            EXPECT_EQ(text->selectedText(), text->text()) << "the whole text is selected";
            EXPECT_EQ(text->cursorPosition(), 0) << "from the first part";

            boxes.clear();
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(k.corrected));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(boxes.boxes().empty()) << boxes.texts().join(u'|').toStdString();
            if (k.format == DateText::kTimeFormat)
                EXPECT_EQ(form.box->time(), k.taken.time());
            else
                EXPECT_EQ(form.box->date(), k.taken.date());
            EXPECT_EQ(QApplication::focusWidget(), form.go);
            EXPECT_EQ(pressed, 0) << "the ending key or click did not act";
            EXPECT_TRUE(form.before->text().isEmpty()) << "nothing typed went elsewhere";
        }
    }
}

// Tab and Shift+Tab come into a box at its first part, so a date typed in full fills it from the
// month; a date typed in full is taken as typed or refused whole, never in part.
TEST(DatePicker, ADateTypedInFullIsTakenFromTheFirstPartOrRefusedWhole)
{
    const struct
    {
        const char* name;
        Qt::Key into;     // the key that brings the keyboard in; Key_unknown: a click on the year
        const char* typed;
        QDate taken;
        QString refusal;
    } cases[] = {
        {"Tab in", Qt::Key_Tab, "12152026", {2026, 12, 15}, {}},
        {"Shift+Tab in", Qt::Key_Backtab, "12152026", {2026, 12, 15}, {}},
        {"a thirteenth month in full", Qt::Key_Tab, "13132026", {},
         "The test date \"13/13/2026\" is no date: the box keeps 06/15/2026."},
        {"a date typed again past the year", Qt::Key_Tab, "1215202612172026", {},
         "The test date \"12/15/202612172026\" is no date: the box keeps 06/15/2026."},
        {"a date typed into the year clicked", Qt::Key_unknown, "12152026", {},
         "The test date \"06/15/12152026\" is no date: the box keeps 06/15/2026."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageScript boxes;
        Form form(DateText::kShortDateFormat);
        form.box->setDate(kHad);
        if (c.into == Qt::Key_Backtab) {
            form.go->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(form.go, Qt::Key_Backtab);
        } else if (c.into == Qt::Key_Tab) {
            QTest::keyClick(form.before, Qt::Key_Tab);
        } else {
            // Past the text's end: the year.
            auto* text = form.box->findChild<QLineEdit*>();
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 4, text->height() / 2));
        }
        ASSERT_EQ(QApplication::focusWidget(), form.box);
        QTest::keyClicks(form.box, QString::fromLatin1(c.typed));
        QTest::keyClick(form.box, Qt::Key_Return);
        EXPECT_EQ(form.box->date(), c.taken.isValid() ? c.taken : kHad);
        EXPECT_EQ(boxes.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

} // namespace
