// A slip's totals are the sums of the columns they total and what the file holds, to the centavo,
// on the slip printed at the save and on its re-print, where a line's quantity makes its discount
// round apart from its amount and its net amount. In the program as it starts, on the demo
// hospital, through the record's button and the charging window's keys.
#include "charging/ChargingWindow.h"
#include "charging/frmCashAssessment.h"
#include "charging/frmCharge.h"
#include "common/RecordWindow.h"
#include "orders/SendRequestsArea.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "registration/GridClicks.h"
#include "reports/frmReportViewer.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/StoredRows.h"
#include "support/WindowTeardown.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A printed or stored figure in centavos: "2,700.16", "270016".
qint64 centavos(QString text, bool stored)
{
    text.remove(u',');
    if (stored)
        return text.toLongLong();
    const qsizetype dot = text.indexOf(u'.');
    const QString cents = dot < 0 ? QStringLiteral("00") : (text.mid(dot + 1) + QStringLiteral("00")).left(2);
    return (dot < 0 ? text : text.left(dot)).toLongLong() * 100 + cents.toLongLong();
}

// What a slip says of its discount: the header's total and the Discount column's total (the
// second figure of its last total line, after Amount).
struct SlipDiscounts
{
    qint64 header = -1;
    qint64 column = -1;
};

SlipDiscounts discountsOf(const QString& slip)
{
    SlipDiscounts out;
    const QRegularExpressionMatch header =
        QRegularExpression(QStringLiteral("Total Discount: ([0-9,.]+)")).match(slip);
    if (header.hasMatch())
        out.header = centavos(header.captured(1), false);
    const QRegularExpressionMatch total =
        QRegularExpression(QStringLiteral("Grand Total\\n([0-9,.]+)\\n([0-9,.]+)\\n")).match(slip);
    if (total.hasMatch())
        out.column = centavos(total.captured(2), false);
    return out;
}

TEST(SlipTotals, TheHeadersDiscountIsTheColumnsAndTheFilesOnTheSlipAndItsReprint)
{
    const struct
    {
        const char* name;
        bool cash;
        QString idNum;
        void (*open)(RunningProgram&);   // the record of the patient opened as the nurse opens it
        QString title, reprintTitle;
        // The slip's stored discount, per line.
        QString storedSql;
    } cases[] = {
        {"charge slip of a senior citizen out-patient", false, QStringLiteral("710001"), openPatientAtWork,
         QStringLiteral("Print ChargeSlip"), QStringLiteral("RE-Print ChargeSlip"),
         QStringLiteral("SELECT Discount FROM BILLING..tbBillCharge WHERE RefNum = ? AND EntryKind = 'D' "
                        "AND Cancelled = 0 ORDER BY ChargeID")},
        {"assessment slip of a senior citizen cash patient", true, QStringLiteral("00000003B"),
         [](RunningProgram& program) { openFromHemoList(program, QStringLiteral("C0000001"), QStringLiteral("00000003B")); },
         QStringLiteral("Print Assessment Slip"),
         QStringLiteral("RE-Print Assessment Slip"),
         QStringLiteral("SELECT Discount FROM HEMODIALYSIS..tbHemoAssessment WHERE RefNum = ? AND Status <> 'R' "
                        "ORDER BY LineKey")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunningProgram program;
        ASSERT_TRUE(program.started()) << program.boxes().texts().join(u'|').toStdString();
        MessageScript& boxes = program.boxes();
        const auto said = [&] { return boxes.texts().join(u'|').toStdString(); };
        const auto settle = [] { settleEvents(6, 5); };
        // The slip in front, its texts; its viewer closed.
        const auto readSlip = [&](const QString& title) -> QString {
            QMdiSubWindow* frame = program.window().mdiArea->activeSubWindow();
            auto* viewer = frame ? qobject_cast<frmReportViewer*>(frame->widget()) : nullptr;
            if (!viewer) {
                ADD_FAILURE() << "no slip \"" << title.toStdString() << "\" in front: " << said();
                return {};
            }
            EXPECT_EQ(viewer->windowTitle(), title);
            const QString text = viewer->CRViewer1->ReportSource()->plainText();
            frame->close();
            settle();
            return text;
        };

        c.open(program);
        RecordWindow& record = RecordWindow::instance(c.cash ? RecordWindow::Kind::Cash : RecordWindow::Kind::Charge);
        ASSERT_EQ(record.patient().IDNum, c.idNum) << said();
        boxes.clear();
        QTest::mouseClick(record.area<SendRequestsArea>()->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
        settle();
        ChargingWindow* w = c.cash ? (frmCashAssessment::Loaded() ? static_cast<ChargingWindow*>(&frmCashAssessment::Get()) : nullptr)
                                   : (frmCharge::Loaded() ? static_cast<ChargingWindow*>(&frmCharge::Get()) : nullptr);
        ASSERT_NE(w, nullptr) << said();
        // A session, and a third of a paracetamol tablet (2.50 to an out-patient): a fifth of
        // 0.8325 off rounds to 0.17 by itself, while the line's amount 0.83 less its net 0.67
        // leaves 0.16.
        for (const QString& text : {QStringLiteral("DI"), QStringLiteral("DI01"), QStringLiteral("1"), QStringLiteral("OM"),
                                    QStringLiteral("M0007"), QStringLiteral("0.333")}) {
            w->txtEntry->selectAll();
            QTest::keyClicks(w->txtEntry, text);
            QTest::keyClick(w->txtEntry, Qt::Key_Return);
            settle();
        }
        boxes.clear();
        QTest::mouseClick(w->Command1[ChargingWindow::Save], Qt::LeftButton);
        settle();
        const QString slip = readSlip(c.title);
        const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("Slip #: (\\S+)")).match(slip);
        ASSERT_TRUE(number.hasMatch()) << slip.toStdString() << said();
        const QString slipNum = number.captured(1);

        qint64 stored = 0;
        const QStringList lines = storedRows(c.storedSql, {slipNum});
        ASSERT_EQ(lines.size(), 2) << said();
        for (const QString& line : lines)
            stored += centavos(line, true);
        // The tablet's own discount, as the file keeps it.
        EXPECT_EQ(centavos(lines.last(), true), 16);

        const SlipDiscounts printed = discountsOf(slip);
        EXPECT_EQ(printed.column, stored) << slip.toStdString();
        EXPECT_EQ(printed.header, stored) << slip.toStdString();

        // The re-print of the slip from the window's list.
        QTest::mouseClick(w->Command1[ChargingWindow::List], Qt::LeftButton);
        settle();
        MSHFlexGrid* list = w->mshflexList;
        int row = 0;
        for (int r = 1; r < list->Rows() && !row; ++r)
            for (int col = 1; col < list->Cols() && !row; ++col)
                if (list->TextMatrix(r, col).trimmed() == slipNum)
                    row = r;
        ASSERT_GT(row, 0) << slipNum.toStdString();
        GridClicks::click(list, row);
        settle();
        boxes.clear();
        QTest::mouseClick(w->cmdOption[ChargingWindow::Reprint], Qt::LeftButton);
        settle();
        const QString reprint = readSlip(c.reprintTitle);
        const SlipDiscounts reprinted = discountsOf(reprint);
        EXPECT_EQ(reprinted.column, stored) << reprint.toStdString();
        EXPECT_EQ(reprinted.header, stored) << reprint.toStdString();
    }
}

} // namespace
