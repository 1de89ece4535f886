// The box that asks about what both workstations changed on the treatment sheet, on an X display,
// the keys through the X server: the nurse closes it with Enter (its default, Cancel) once she has
// read it and presses Enter again on its heels, as by habit. Neither Enter stores anything over what
// the box has just named, however soon after the first the second comes.
#include "base/ModalKeys.h"
#include "platform/server/Connection.h"
#include "record/frmFinal.h"
#include "shared/Database.h"
#include "shell/mdiHemoMenu.h"
#include "support/Keyboard.h"
#include "support/RunningProgram.h"
#include "support/StoredRows.h"
#include "support/WindowTeardown.h"
#include "support/XScreen.h"
#include "treatment/TreatmentSheetArea.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kWindowSystemMs = 5000;
const QString kRamosHemo = QStringLiteral("00000010");

// Once the box has taken the nurse's Enter, her second Enter `gapMs` after it.
class EnterAgain : public QObject
{
public:
    explicit EnterAgain(int gapMs) : m_gapMs(gapMs) { qApp->installEventFilter(this); }
    ~EnterAgain() override { qApp->removeEventFilter(this); }

    bool pressed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::WindowActivate && !m_box) {
            m_box = box;
            // Ahead of the box's own filters, to see the key it is handed.
            qApp->removeEventFilter(this);
            qApp->installEventFilter(this);
        } else if (m_box && !pressed && watched == m_box->windowHandle() && event->type() == QEvent::KeyPress &&
                   event->spontaneous() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
            pressed = true;
            XKeys::typeAtPace(QStringLiteral("\n"), m_gapMs, 0);
        }
        return false;
    }

private:
    int m_gapMs;
    QPointer<QMessageBox> m_box;
};

class SavedElsewhereKeys : public RunningProgramTest
{
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        openPatientAtWork(*program);
        ASSERT_TRUE(frmFinal::Loaded());
        ASSERT_TRUE(QTest::qWaitFor([this] { return Keyboard::hasKeyboard(main()); }, kWindowSystemMs));
        other = Connection::open(Db().DataSource());
        program->boxes().answerShownBoxesWithEnter();
    }
    void TearDown() override
    {
        other.reset();
        RunningProgramTest::TearDown();
    }

    TreatmentSheetArea& sheet() { return *frmFinal::Get().treatmentSheet; }
    QString stored()
    {
        return storedRows(QStringLiteral("SELECT t.Pre1, o.BF FROM HEMODIALYSIS..tbHemoTreatment t JOIN "
                                         "HEMODIALYSIS..tbHemoOtherData o ON o.HemoNum = t.HemoNum WHERE t.HemoNum = ?"),
                          {kRamosHemo})
            .join(u'\n');
    }

    std::unique_ptr<Connection> other;
};

TEST_F(SavedElsewhereKeys, EnterAgainOnTheHeelsOfTheBoxStoresNothingOverWhatItNamed)
{
    for (int gapMs : {150, 250, 400}) {
        SCOPED_TRACE(gapMs);
        TreatmentSheetArea& s = sheet();
        s.cmdAssess[3]->click();
        settleEvents(6, 5);
        s.cmdAssess[0]->click();
        s.txtAssessent[0]->setPlainText(QStringLiteral("DIZZY"));
        s.txtBF->setText(QStringLiteral("350"));
        // The weights after the run.
        for (int box : {13, 15, 17})
            s.txtTreatment[size_t(box)]->setText(box == 13 ? QStringLiteral("59.5") : QStringLiteral("1.9"));
        const QString others = QStringLiteral("CHEST PAIN %1").arg(gapMs);
        other->Execute(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoTreatment SET Pre1 = ? WHERE HemoNum = ?"),
                       {others, kRamosHemo});

        // On Save by the keyboard, Enter; the box, read and closed with Enter; Enter again.
        s.cmdAssess[1]->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.cmdAssess[1]->hasFocus(); }, kWindowSystemMs));
        program->boxes().clear();
        EnterAgain habit(gapMs);
        XKeys::press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return habit.pressed; }, 15000)) << "the box never took an Enter";
        QTest::qWait(gapMs + 2 * kTypingPauseMs);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 15000));
        settleEvents(6, 5);

        ASSERT_GE(program->boxes().texts().size(), 1);
        EXPECT_TRUE(program->boxes().texts().first().startsWith(
            QStringLiteral("Another workstation saved this treatment sheet after it was shown here, and changed what "
                           "you changed too:\n\npre-dialysis complaints: yours \"DIZZY\"")))
            << program->boxes().texts().first().toStdString();
        EXPECT_EQ(program->boxes().texts().size(), 1) << program->boxes().texts().join(u'|').toStdString();
        EXPECT_EQ(stored().section(u'|', 0, 0), others);
        EXPECT_EQ(s.txtAssessent[0]->toPlainText().trimmed(), QStringLiteral("DIZZY"));
        EXPECT_TRUE(s.cmdAssess[1]->isEnabled());
    }
}

} // namespace
