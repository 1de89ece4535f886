/*
 * Checks the two ways of printing a laboratory request form again. The small box shown after a
 * send reprints the last send's form into a viewer, and the list window reprints whichever posted
 * slip is picked straight to the printer, which here writes PDF files to a temporary folder. The
 * tests first post exams with send(), then drive the windows by mouse clicks and look at the
 * viewers, the message boxes and the stored form lines. The fixture opens the charge record window
 * both of them are shown for, and takes everything down in a fixed order.
 */
#include "SendFixture.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "record/frmFinal.h"
#include "reports/ReportTestSupport.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/frmReprintLabForm.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using sendtest::send;

const QString kFixture = QStringLiteral(R"sql(
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID) VALUES
    ('L001', 'COMPLETE BLOOD COUNT', 'H'), ('L012', 'POTASSIUM', 'C');
)sql");

class LabFormReprintTest : public ::testing::Test
{
protected:
    LabFormReprintTest()
    {
        // Sends printouts to the temporary folder, where the tests can count them; it is set
        // before any window is opened.
        qputenv("CORVANTA_PRINTOUT_DIR", printouts.path().toUtf8());
        Session.UnitDeptCode = QStringLiteral("DI");
        Session.ServerDate = sendtest::kSendDate;
        // With direct charging on, a send of laboratory exams produces the charge slip that a
        // reprint needs. One test turns it off to have no slip.
        HospitalInfo.IsLBDirectCharging = true;
        components.emplace();
        // Set again once the components exist, so that the tests run on the fixed date whatever
        // their construction left there.
        Session.ServerDate = sendtest::kSendDate;
        frmFinal& record = frmFinal::Get();
        record.txtPno->setText(QStringLiteral("100101"));
        record.txtId->setText(QStringLiteral("512001"));
        record.txtPatient->setText(QStringLiteral("DELA CRUZ, JUAN"));
    }
    ~LabFormReprintTest() override
    {
        // The box goes before the record it belongs to, then the viewers, then the components. The
        // session and the temporary folder are members and outlive this body.
        frmPrintRequestForm::Unload();
        frmFinal::Unload();
        reporttest::closeAllViewers();
        components.reset();
        qunsetenv("CORVANTA_PRINTOUT_DIR");
    }

    // The priorities of the stored form lines in the order of their FormLineID, so a test sees
    // both how many lines were written and which code each one carries.
    QStringList formPriorities()
    {
        QStringList out;
        Recordset rs = session.db().query(
            QStringLiteral("SELECT Priority FROM LABORATORY..tbLabRequestForm WHERE UserID = 'E-0001' ORDER BY FormLineID"));
        for (; !rs.eof(); rs.MoveNext())
            out << rs.text("Priority");
        return out;
    }

    QTemporaryDir printouts;
    ProgramSession session{kFixture};
    std::optional<ProgramComponents> components;
};

TEST_F(LabFormReprintTest, ReprintBoxShowsTheLastSendsFormInAViewerAndCloses)
{
    // Each row gives department, exam, section and priority; Y is the urgent one that the form
    // shows as STAT.
    send({{"LB", "L001", "H", "Y"}, {"LB", "L012", "C", "N"}});
    frmPrintRequestForm::ShowFor(frmFinal::Get(), true);
    frmPrintRequestForm& box = frmPrintRequestForm::Get();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Printing of Request Form"));
    EXPECT_FALSE(box.isModal());

    QTest::mouseClick(box.cmdOption[frmPrintRequestForm::Reprint], Qt::LeftButton);
    reporttest::settle();
    // The box has closed itself after the click, yet the viewer it opened stays.
    EXPECT_FALSE(frmPrintRequestForm::Loaded());
    ASSERT_EQ(reporttest::viewers().size(), 1);
    frmReportViewer* viewer = reporttest::viewers().first();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("RE-PRINT LABORATORY REQUEST FORM"));
    const QString text = viewer->CRViewer1->ReportSource()->plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Reference #: ") + SentRequests.LastReferenceNum)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("POTASSIUM")));
    EXPECT_TRUE(text.contains(QStringLiteral("Priority: STAT")));
    EXPECT_TRUE(text.contains(QStringLiteral("Post-Dialysis")));
    // The same codes as the first print, each line its own.
    EXPECT_EQ(formPriorities(), (QStringList{"Y", "N"}));
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(LabFormReprintTest, ReprintBoxWithoutASlipSaysSo)
{
    // Without direct charging the send posts the exam but leaves no slip, so the reprint has
    // nothing to look up and says so instead of opening an empty viewer.
    HospitalInfo.IsLBDirectCharging = false;
    send({{"LB", "L001", "H", "Y"}});
    frmPrintRequestForm::ShowFor(frmFinal::Get(), true);
    QTest::mouseClick(frmPrintRequestForm::Get().cmdOption[frmPrintRequestForm::Reprint], Qt::LeftButton);
    reporttest::settle();
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_EQ(session.boxes().last().text, QStringLiteral("There is no charge slip of laboratory exams to re-print."));
    EXPECT_TRUE(reporttest::viewers().isEmpty());
    EXPECT_FALSE(frmPrintRequestForm::Loaded());
}

TEST_F(LabFormReprintTest, ReprintBoxClosesWithItsRecordWindow)
{
    frmPrintRequestForm::ShowFor(frmFinal::Get(), true);
    frmPrintRequestForm::ShowFor(frmFinal::Get(), true);   // a later send keeps the one box
    ASSERT_TRUE(frmPrintRequestForm::Loaded());
    frmFinal::Unload();
    // Two rounds, because the box closes as a consequence of the record going and its own events
    // may come only after the first round.
    reporttest::settle();
    reporttest::settle();
    EXPECT_FALSE(frmPrintRequestForm::Loaded());

    // Shown again for the record that took the place of one still going, the box is the new
    // record's: the one going after it leaves it open.
    frmPrintRequestForm::ShowFor(frmFinal::Get(), true);
    // No settling here on purpose: the old record is still on its way out when the next line
    // fetches a new one and shows the box for it.
    frmFinal::Unload();
    frmPrintRequestForm::ShowFor(frmFinal::Get(), true);
    reporttest::settle();
    reporttest::settle();
    EXPECT_TRUE(frmPrintRequestForm::Loaded());
    frmFinal::Unload();
    reporttest::settle();
    reporttest::settle();
    EXPECT_FALSE(frmPrintRequestForm::Loaded());
}

TEST_F(LabFormReprintTest, ListWindowReprintsThePickedSlipDirectly)
{
    send({{"LB", "L001", "H", "Y"}, {"LB", "L012", "C", "N"}});
    const QString firstSlip = SentRequests.LastReferenceNum;
    send({{"LB", "L012", "C", "N"}});
    // Proves that the callback ran. Without it, a list window that never opened would pass every
    // check written inside.
    bool checked = false;
    session.boxes().onDialog([&](QDialog* d) {
        auto* list = qobject_cast<frmReprintLabForm*>(d);
        EXPECT_NE(list, nullptr);
        // A plain return stands in for a fatal assertion, which Google Test allows only in
        // functions returning void.
        if (!list)
            return 0;
        EXPECT_EQ(list->windowTitle(), QStringLiteral("List of Posted Laboratory Exams"));
        MSHFlexGrid& g = *list->mshflexLabList;
        // The heading and three posted exams: two of the first slip and one of the second.
        EXPECT_EQ(g.Rows(), 4);
        EXPECT_EQ(g.Cols(), 13);
        EXPECT_EQ(g.TextMatrix(1, frmReprintLabForm::LabListCol::ChargeSlip), firstSlip);
        EXPECT_EQ(g.TextMatrix(1, frmReprintLabForm::LabListCol::ChargeDate), sendtest::kSendDate);
        EXPECT_EQ(g.TextMatrix(2, frmReprintLabForm::LabListCol::Type), QStringLiteral("N"));
        // Nothing is picked yet when the window opens, so the reprint button waits for a click on
        // a row.
        EXPECT_FALSE(list->cmdOption[frmReprintLabForm::ReprintForm]->isEnabled());

        QTableView* view = g.view();
        // The view's model leaves out the heading, so its row 1 is the grid's row 2, the second
        // exam of the first slip. Picking any exam reprints the whole slip it is on.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(1, frmReprintLabForm::LabListCol::Code)).center());
        EXPECT_TRUE(list->cmdOption[frmReprintLabForm::ReprintForm]->isEnabled());
        QTest::mouseClick(list->cmdOption[frmReprintLabForm::ReprintForm], Qt::LeftButton);
        checked = true;
        EXPECT_TRUE(list->isVisible() || list->result() == 0);   // stays open for another re-print
        QTest::mouseClick(list->cmdOption[frmReprintLabForm::Exit], Qt::LeftButton);
        return 1;
    });
    frmReprintLabForm::Open(frmFinal::Get());
    ASSERT_TRUE(checked);
    // One PDF and no viewer in between: this window prints directly.
    EXPECT_EQ(QDir(printouts.path()).entryList({QStringLiteral("*.pdf")}).size(), 1);
    // Both lines of the first slip. Had the second slip been taken, there would be a single N.
    EXPECT_EQ(formPriorities(), (QStringList{"Y", "N"}));
    EXPECT_EQ(session.db().scalar(QStringLiteral("SELECT MIN(ChargeDate) FROM LABORATORY..tbLabRequestForm")),
              QStringLiteral("2017-05-18 14:05:09"));
}

TEST_F(LabFormReprintTest, ListWindowWithNothingPostedCannotReprint)
{
    bool checked = false;
    session.boxes().onDialog([&](QDialog* d) {
        auto* list = static_cast<frmReprintLabForm*>(d);
        // The heading and one blank row, which a count of rows alone could take for a posted exam;
        // hence the grid is disabled too.
        EXPECT_EQ(list->mshflexLabList->Rows(), 2);
        EXPECT_FALSE(list->mshflexLabList->isEnabled());
        EXPECT_FALSE(list->cmdOption[frmReprintLabForm::ReprintForm]->isEnabled());
        checked = true;
        return 0;
    });
    frmReprintLabForm::Open(frmFinal::Get());
    EXPECT_TRUE(checked);
}

} // namespace
