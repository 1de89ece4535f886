// The statement of account as the nurse opens it, F11 on the record of a patient picked from the
// hemodialysis list, on the demo hospital as the program starts.
#include "platform/components/frmStatementOfAccount.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmHemoList.h"
#include "shared/Database.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Yesterday's visit of an out-patient whose fund pays part of his sessions.
const QString kHospNum = QStringLiteral("100113");
const QString kIdNum = QStringLiteral("710006");
const QString kSlip = QStringLiteral("SOA-T1");

struct Listed
{
    QStringList descriptions;  // the slip's lines, top to bottom
    QString balance;
};

class StatementOfAccount : public ::testing::Test
{
protected:
    void SetUp() override { program = std::make_unique<RunningProgram>(); }
    void TearDown() override { program.reset(); }

    static void settle() { settleEvents(6, 5); }
    mdiHemoMenu& main() { return program->window(); }

    frmFinal* openRecord()
    {
        main().mnuHemoList->trigger();
        settle();
        frmHemoList& list = frmHemoList::Get();
        int row = 0;
        for (int r = 1; r < list.MSHFlexList->Rows() && !row; ++r)
            if (list.MSHFlexList->TextMatrix(r, 1) == kHospNum && list.MSHFlexList->TextMatrix(r, 2) == kIdNum)
                row = r;
        if (row == 0)
            return nullptr;
        GridClicks::click(list.MSHFlexList, row);
        GridClicks::doubleClick(list.MSHFlexList, row);
        settle();
        return frmFinal::Loaded() ? &frmFinal::Get() : nullptr;
    }

    // F11 on the record: the statement's lines of the slip and its balance; the statement closed.
    Listed statementOf(QWidget& record)
    {
        QTest::keyClick(&record, Qt::Key_F11);
        settle();
        QMdiSubWindow* frame = main().mdiArea->activeSubWindow();
        auto* soa = frame ? qobject_cast<frmStatementOfAccount*>(frame->widget()) : nullptr;
        if (!soa) {
            ADD_FAILURE() << "no statement of account: " << program->boxes().texts().join(u'|').toStdString();
            return {};
        }
        using Col = frmStatementOfAccount::StatementCol;
        const MSHFlexGrid& g = *soa->mshflexStatement;
        Listed listed;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, Col::RefNum) == kSlip)
                listed.descriptions << g.TextMatrix(r, Col::Description);
        listed.balance = soa->lblTotal->text();
        frame->close();
        settle();
        return listed;
    }

    std::unique_ptr<RunningProgram> program;
};

// Lines posted out of time order: the statement lists them by their date and time (across noon,
// across midnight, across a year), lines of one moment in the order they were posted, and the
// balance takes every one of them.
TEST_F(StatementOfAccount, ListsTheLinesInTheOrderOfTheirDateAndTimeThenOfTheirPosting)
{
    ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
    frmFinal* record = openRecord();
    ASSERT_NE(record, nullptr) << program->boxes().texts().join(u'|').toStdString();
    const Listed before = statementOf(*record);
    EXPECT_TRUE(before.descriptions.isEmpty());
    ASSERT_TRUE(before.balance.startsWith(QStringLiteral("Balance: "))) << before.balance.toStdString();

    // Posted in this order; each line's amount is a figure of its own, so the balance shows a
    // line left out or counted twice.
    const struct
    {
        const char* description;
        const char* at;
        const char* entryKind;
        int amount;
    } posted[] = {
        {"REVERSAL 2:00 PM", "2026-01-01 14:00:00", "C", 1},
        {"CHARGE 12:40 PM", "2026-01-01 12:40:00", "D", 1},
        {"NEW YEAR 12:15 AM", "2026-01-01 00:15:00", "D", 20},
        {"DEC 30 1:00 PM", "2025-12-30 13:00:00", "D", 400},
        {"DEC 30 9:00 AM", "2025-12-30 09:00:00", "D", 8000},
        {"DEC 31 11:30 PM", "2025-12-31 23:30:00", "D", 160000},
        {"JAN 2 8:00 AM", "2026-01-02 08:00:00", "D", 3200000},
        {"JAN 2 12:05 AM", "2026-01-02 00:05:00", "D", 64000000},
        {"Z POSTED FIRST AT 2:00 PM", "2026-01-01 14:00:00", "D", 2},
        {"A POSTED LAST AT 2:00 PM", "2026-01-01 14:00:00", "D", 4},
    };
    qint64 owed = 0;
    for (const auto& p : posted) {
        Db().Execute(QStringLiteral(R"sql(
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, Discount, TransDate,
                                   RevenueID, EntryKind, RefNum)
VALUES (?, ?, 'LB01', ?, 1, ?, 0, ?, 'LB', ?, ?))sql"),
                     {kHospNum, kIdNum, QString::fromLatin1(p.description), p.amount, QString::fromLatin1(p.at),
                      QString::fromLatin1(p.entryKind), kSlip});
        owed += QByteArray(p.entryKind) == "C" ? -p.amount : p.amount;
    }
    // A fund payment between the noon charge and its reversal.
    Db().Execute(QStringLiteral(R"sql(
INSERT INTO BILLING..tbPDAFPayment (IDNum, HospNum, AccountNum, CompanyID, Amount, RefNum, DrCr, RevenueID, ItemID,
                                    PaymentDate)
VALUES (?, ?, 'A00106', 'PCSO', 128000000, ?, 'C', 'LB', 'LB01', '2026-01-01 13:00:00'))sql"),
                 {kIdNum, kHospNum, kSlip});
    owed -= 128000000;

    const Listed after = statementOf(*record);
    EXPECT_EQ(after.descriptions.join(QStringLiteral(" | ")).toStdString(),
              "DEC 30 9:00 AM | DEC 30 1:00 PM | DEC 31 11:30 PM | NEW YEAR 12:15 AM | CHARGE 12:40 PM | "
              "FUND PAYMENT PCSO | REVERSAL 2:00 PM | Z POSTED FIRST AT 2:00 PM | A POSTED LAST AT 2:00 PM | "
              "JAN 2 12:05 AM | JAN 2 8:00 AM");
    // What was owed before, with what these lines add and take off.
    auto centavos = [](const QString& balance) {
        QString figure = balance.section(u':', 1).trimmed().remove(u',');
        const bool negative = figure.startsWith(u'-');
        figure.remove(u'-');
        const qint64 value = figure.section(u'.', 0, 0).toLongLong() * 100 + figure.section(u'.', 1).toLongLong();
        return negative ? -value : value;
    };
    EXPECT_EQ(centavos(after.balance), centavos(before.balance) + owed)
        << before.balance.toStdString() << " then " << after.balance.toStdString();
}

} // namespace
