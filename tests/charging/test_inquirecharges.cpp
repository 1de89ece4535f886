#include "shell/StartupFixture.h"
#include "charging/frmInquireCharges.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ProcedureCatalog.h"
#include "support/ProcedureStandIn.h"
#include "support/ProgramSession.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The charges list as the charging procedures will return it: rows for one registration.
std::unique_ptr<ProcedureStandIn> serveCharges(int lines)
{
    return std::make_unique<ProcedureStandIn>(
        QStringLiteral("HEMODIALYSIS..List_All_HemoCharges"), QStringList{"@HospNum", "@IDNum", "@DeptCode"},
        [lines](Connection&, const QVariantList& v) {
            // The reference echoes the second argument, @IDNum, so a test can read back from the
            // grid what the window passed: "512001" comes back as "A512001".
            std::vector<QVariantList> rows;
            for (int i = 0; i < lines; ++i)
                rows.push_back({"DI", QString("HD%1").arg(i), "HEMODIALYSIS", "1", "2600.00", "A" + v[1].toString(),
                                "12/13/2026 09:00:00 AM"});
            return Recordset::fromRows({"DeptID", "ItemID", "Description", "Qty", "Amount", "Reference#", "TransDate"}, rows);
        },
        false);
}

TEST(InquireCharges, OpensWithItsCaptionsAndOnlySearchAndExitOffered)
{
    ProgramSession session;
    frmInquireCharges& w = frmInquireCharges::Get();
    EXPECT_EQ(w.windowTitle(), "Inquiry of Charges");
    const QStringList captions{"Last Name", "First Name", "Middle Name", "Room No.", "Station", "Acct. No."};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.findChild<QLabel*>(QString("lblName(%1)").arg(i))->text(), captions[i]);
    // Labels 6 to 14 hold values, not captions, and stay blank until a patient is chosen.
    for (int i = 6; i < 15; ++i)
        EXPECT_TRUE(w.findChild<QLabel*>(QString("lblName(%1)").arg(i))->text().isEmpty());
    EXPECT_EQ(w.cmdOption[0]->text(), "Search Hemo Patient");
    EXPECT_EQ(w.cmdOption[1]->text(), "Re-print Charges");
    EXPECT_EQ(w.cmdOption[2]->text(), "Exit");
    EXPECT_EQ(w.cmdCancel->text(), "Cancel/Revoke Charges");
    EXPECT_FALSE(w.cmdOption[1]->isEnabled());
    EXPECT_FALSE(w.cmdCancel->isEnabled());
    EXPECT_TRUE(w.cmdOption[2]->isEnabled());
    EXPECT_FALSE(w.optType[0]->isEnabled());
    EXPECT_EQ(w.optType[1]->text(), "Service");
    // isHidden() tells whether the control itself was hidden, whatever the state of its parent
    // window.
    EXPECT_TRUE(w.txtMessage->isHidden());
    EXPECT_EQ(w.txtMessage->text(), "No Charges Entered........");

    w.cmdOption[2]->click();
    EXPECT_FALSE(frmInquireCharges::Loaded());
    // A deleteLater() waits for an event loop, which this test never runs, so pending deletions
    // are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(InquireCharges, LoadsTheChargesOfTheRegistrationInItsHeader)
{
    ProgramSession session;
    auto served = serveCharges(3);
    frmInquireCharges& w = frmInquireCharges::Get();
    w.lblName[12]->setText(" 100101 ");
    w.lblName[13]->setText("512001 ");
    w.Get_Charges();
    EXPECT_TRUE(session.boxes().boxes().empty());
    // Three charges plus the heading row.
    EXPECT_EQ(w.mshflexList->Rows(), 4);
    EXPECT_EQ(w.mshflexList->TextMatrix(1, 6), "A512001") << "numbers passed trimmed";
    EXPECT_EQ(w.mshflexList->Row(), 1);
    EXPECT_EQ(w.mshflexList->ColWidth(1), 11085 / 15);
    EXPECT_TRUE(w.mshflexList->isEnabled());
    EXPECT_TRUE(w.txtMessage->isHidden());

    served.reset();
    served = serveCharges(0);
    w.Get_Charges();
    // With no charges the grid keeps its heading and one further row.
    EXPECT_EQ(w.mshflexList->Rows(), 2);
    EXPECT_FALSE(w.txtMessage->isHidden());
    EXPECT_FALSE(w.mshflexList->isEnabled());
    EXPECT_FALSE(w.cmdOption[0]->isHidden()) << "another patient can always be searched";
    EXPECT_TRUE(w.cmdOption[1]->isHidden());
    EXPECT_FALSE(w.cmdOption[2]->isHidden());
    frmInquireCharges::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
