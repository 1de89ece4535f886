// The program ended as a nurse ends her shift: the main window's close box (or Alt+F4, which the
// window manager turns into the same close) with a record still open. The record goes with the
// program, which releases its components and ends; nothing stays open under her sign-on.
#include "base/Forms.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/frmHemoList.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"
#include "treatment/TreatmentSheetArea.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Opening
{
    const char* what;
    const char* hospNum;
    const char* idNum;
    bool cash;
    bool editing;   // the treatment sheet left in its edit state
};

void PrintTo(const Opening& o, std::ostream* os) { *os << o.what; }

class ClosingProgram : public ::testing::TestWithParam<Opening>
{
protected:
    void SetUp() override
    {
        program = std::make_unique<RunningProgram>();
        ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
        main().activateWindow();
        settleEvents(6, 5);
        program->boxes().clear();
    }
    void TearDown() override { program.reset(); }

    mdiHemoMenu& main() { return program->window(); }

    void openFromList(const QString& hospNum, const QString& idNum)
    {
        // A free laboratory examination offered is not taken now.
        program->boxes().answer(vbNo);
        openFromHemoList(*program, hospNum, idNum);
        program->boxes().clear();
    }

    std::unique_ptr<RunningProgram> program;
};

TEST_P(ClosingProgram, TheMainWindowsCloseTakesTheOpenRecordAlongAndEndsTheProgram)
{
    const Opening& o = GetParam();
    openFromList(QString::fromLatin1(o.hospNum), QString::fromLatin1(o.idNum));
    ClinicalRecordWindow* record = o.cash ? static_cast<ClinicalRecordWindow*>(&frmCashFinal::Get())
                                          : static_cast<ClinicalRecordWindow*>(&frmFinal::Get());
    ASSERT_TRUE(o.cash ? frmCashFinal::Loaded() : frmFinal::Loaded());
    if (o.editing) {
        record->tabSSTab1->setCurrentIndex(5);
        settleEvents(6, 5);
        record->treatmentSheet->cmdAssess[0]->click();
        settleEvents(6, 5);
        program->boxes().clear();
    }
    ASSERT_FALSE(Forms::loaded().isEmpty());

    // The record's own title bar has no close box: its close, asked alone, still does nothing.
    record->close();
    settleEvents(6, 5);
    ASSERT_TRUE(o.cash ? frmCashFinal::Loaded() : frmFinal::Loaded());

    // The close as the window manager delivers it to the running program, whose event loop
    // must then end by itself (the watchdog's 99 says it did not).
    QTimer::singleShot(0, &main(), [this] { main().close(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    const int ended = QCoreApplication::exec();
    watchdog.stop();
    EXPECT_EQ(ended, 0) << "the program's event loop ends";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settleEvents(6, 5);

    EXPECT_FALSE(main().isVisible()) << "the main window is closed";
    EXPECT_FALSE(frmFinal::Loaded());
    EXPECT_FALSE(frmCashFinal::Loaded());
    EXPECT_FALSE(frmHemoList::Loaded());
    QStringList left;
    for (QWidget* w : Forms::loaded())
        if (w != &main())
            left << w->objectName();
    EXPECT_TRUE(left.isEmpty()) << "still loaded: " << left.join(u',').toStdString();
    EXPECT_EQ(SignedOn, nullptr) << "the sign-on is released with the program";
    QStringList visible;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            visible << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    EXPECT_TRUE(visible.isEmpty()) << "still shown: " << visible.join(u',').toStdString();
    EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Records, ClosingProgram,
    ::testing::Values(Opening{"charge record on its treatment sheet", "100109", "710001", false, false},
                      Opening{"charge record with its sheet being edited", "100109", "710001", false, true},
                      Opening{"cash record", "C0000004", "00000006B", true, false}),
    [](const ::testing::TestParamInfo<Opening>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

} // namespace
