// The entry windows without a cancel button of Escape's: Escape pressed in a box leaves the window
// open with what was typed into it; only their own buttons (or close box) leave them.
#include "record/frmFinal.h"
#include "reports/frmReport.h"
#include "requests/frmPHEntry.h"
#include "requests/frmPostDiet.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "base/Forms.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class EscapeStays : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = std::make_unique<ProgramSession>();
        components = std::make_unique<ProgramComponents>();
        frmFinal::Get().txtPno->setText(QStringLiteral("100101"));
        frmFinal::Get().txtId->setText(QStringLiteral("512001"));
    }
    void TearDown() override
    {
        frmFinal::Unload();
        for (QWidget* w : Forms::loaded())
            Forms::unload(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        components.reset();
        session.reset();
    }

    std::unique_ptr<ProgramSession> session;
    std::unique_ptr<ProgramComponents> components;
};

TEST_F(EscapeStays, AnEntryWindowWithoutACancelButtonKeepsWhatWasTyped)
{
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    } windows[] = {
        {"request entry", [] { return std::make_unique<frmRequest>(); }},
        {"remarks", [] { return std::make_unique<frmRemarks>(); }},
        {"new diet", [] { return std::make_unique<frmPostDiet>(&frmFinal::Get()); }},
        {"pharmacy request", [] { return std::make_unique<frmPHEntry>(frmFinal::Get()); }},
        {"report date", [] { return std::make_unique<frmReport>(); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QDialog> window = w.make();
        window->show();
        QApplication::setActiveWindow(window.get());
        // A box typed into, where the window has one of its own (a date box keeps only a date).
        QLineEdit* box = nullptr;
        for (QLineEdit* b : window->findChildren<QLineEdit*>())
            if (!box && b->isEnabled() && !b->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(b->parentWidget()))
                box = b;
        QWidget* keys = box ? box : window->focusWidget() ? window->focusWidget() : window.get();
        if (box) {
            box->setFocus();
            box->setText(QStringLiteral("TYPED"));
        }
        QTest::keyClick(keys, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible()) << "Escape closed it";
        if (box)
            EXPECT_EQ(box->text(), QStringLiteral("TYPED"));
        window->hide();
    }
}

} // namespace
