// A day's charges and assessments posted in the program as it starts, on the demo hospital, then
// read back in every place the money shows: the slip, its re-print, the statement of account, the
// inquiry of charges, the Daily Income Report and the Bills Rendered reports. Every place has the
// same full amount, discount and net amount, to the centavo, of what stands once a service and a
// drug or supply were cancelled and an assessment line revoked.
#include "charging/ChargeEntry.h"
#include "charging/PostedCharges.h"
#include "charging/frmCashAssessment.h"
#include "charging/frmCharge.h"
#include "charging/frmInquireCharges.h"
#include "orders/SendRequestsArea.h"
#include "platform/components/frmStatementOfAccount.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmHemoList.h"
#include "reports/frmReport.h"
#include "reports/frmReportViewer.h"
#include "shared/Database.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/TestDatabase.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// Yesterday's visit of an out-patient of the medical social service (20% off) whose sponsor pays
// his sessions and his doctor's fees, and yesterday's cash patient, a senior citizen (20% off).
const QString kChargeHospNum = QStringLiteral("100113");
const QString kChargeIdNum = QStringLiteral("710006");
const QString kCashHospNum = QStringLiteral("C0000005");
const QString kCashIdNum = QStringLiteral("00000007B");

// The full amount, the discount and the net amount of some lines.
struct Figures
{
    Money gross;
    Money discount;
    Money net;

    Figures& operator+=(const Figures& o)
    {
        gross += o.gross;
        discount += o.discount;
        net += o.net;
        return *this;
    }
    Figures operator-(const Figures& o) const { return {gross - o.gross, discount - o.discount, net - o.net}; }
    bool operator==(const Figures&) const = default;
};

void PrintTo(const Figures& f, std::ostream* os)
{
    *os << pesoText(f.gross, PesoForm::Display).toStdString() << " less "
        << pesoText(f.discount, PesoForm::Display).toStdString() << " = "
        << pesoText(f.net, PesoForm::Display).toStdString();
}

// An amount as the program shows it, grouped ("1,500.50") or plain ("1500.5"), negative or not.
Money amountOf(QString text)
{
    text = text.trimmed().remove(u',');
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const QStringList parts = text.split(u'.');
    bool wholeOk = false;
    const qint64 whole = parts.value(0).toLongLong(&wholeOk);
    const QString fraction = parts.value(1).leftJustified(2, u'0');
    EXPECT_TRUE(wholeOk && parts.size() <= 2 && fraction.size() == 2) << "an amount: \"" << text.toStdString() << '"';
    const qint64 centavos = whole * 100 + fraction.toLongLong();
    return Money::fromCentavos(negative ? -centavos : centavos);
}

// Every text a report draws, page after page, as it draws them.
QStringList drawnTexts(const ReportDocument& doc)
{
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportPage::DrawnText& t : doc.page(p)->drawnTexts())
            out << t.text;
    return out;
}

// The `count` texts drawn after the first one that begins with `label`: a totals line's figures.
QStringList after(const QStringList& texts, const QString& label, int count)
{
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (texts[i].startsWith(label))
            return texts.mid(i + 1, count);
    ADD_FAILURE() << "no \"" << label.toStdString() << "\" in " << texts.join(u'|').toStdString();
    return QStringList(count, QString());
}

Figures figuresOf(const QStringList& cells)
{
    return {amountOf(cells.value(0)), amountOf(cells.value(1)), amountOf(cells.value(2))};
}

class ChargingDay : public ::testing::Test
{
protected:
    void SetUp() override { program = std::make_unique<RunningProgram>(); }
    void TearDown() override { program.reset(); }

    static void settle() { settleEvents(6, 5); }
    MessageScript& boxes() { return program->boxes(); }
    mdiHemoMenu& main() { return program->window(); }
    QWidget* active()
    {
        QMdiSubWindow* frame = main().mdiArea->activeSubWindow();
        return frame ? frame->widget() : nullptr;
    }
    void expectNoBox(const char* step)
    {
        EXPECT_TRUE(boxes().boxes().empty()) << step << ": " << boxes().texts().join(u'|').toStdString();
        boxes().clear();
    }

    static int rowWith(MSHFlexGrid* grid, int col, const QString& text, int from = 1)
    {
        for (int r = from; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, col).trimmed() == text)
                return r;
        return 0;
    }
    void openFromList(const QString& hospNum, const QString& idNum)
    {
        openFromHemoList(*program, hospNum, idNum);
    }
    static void enter(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    }
    // A line typed as the nurse types it: department, item, quantity and, for a doctor, his fee.
    static void typeLine(QLineEdit* box, const QString& dept, const QString& item, const QString& quantity,
                         const QString& fee = {})
    {
        enter(box, dept);
        enter(box, item);
        enter(box, quantity);
        if (!fee.isEmpty())
            enter(box, fee);
    }
    // What the entry grid priced for each line, by item code.
    static QMap<QString, Figures> typedLines(const MSHFlexGrid& entry)
    {
        QMap<QString, Figures> out;
        for (int r = 1; r < entry.Rows(); ++r) {
            const QString item = entry.TextMatrix(r, ChargeCol::Code);
            if (item.isEmpty())
                continue;
            const Money gross = amountOf(entry.TextMatrix(r, ChargeCol::Amount));
            const Money discount = amountOf(entry.TextMatrix(r, ChargeCol::DiscountTotal));
            out.insert(item, {gross, discount, gross - discount});
        }
        return out;
    }
    static Figures total(const QMap<QString, Figures>& lines)
    {
        Figures sum;
        for (const Figures& f : lines)
            sum += f;
        return sum;
    }

    // The report in front, its texts; its viewer closed.
    QStringList readViewer(const QString& title)
    {
        auto* viewer = qobject_cast<frmReportViewer*>(active());
        if (!viewer) {
            ADD_FAILURE() << "no viewer \"" << title.toStdString() << "\" in front: " << boxes().texts().join(u'|').toStdString();
            return {};
        }
        EXPECT_EQ(viewer->windowTitle(), title);
        const QStringList texts = drawnTexts(*viewer->CRViewer1->ReportSource());
        main().mdiArea->activeSubWindow()->close();
        settle();
        return texts;
    }
    // A report of the menu for today, as the date dialog offers it.
    QStringList printForToday(const char* item)
    {
        boxes().onDialog([](QDialog* dialog) {
            if (auto* dates = qobject_cast<frmReport*>(dialog))
                dates->cmdOption[0]->click();
            return dialog->result();
        });
        main().findChild<QAction*>(QString::fromLatin1(item))->trigger();
        settle();
        auto* viewer = qobject_cast<frmReportViewer*>(active());
        return readViewer(viewer ? viewer->windowTitle() : QString());
    }
    // The rows of a report whose slip column holds `slip`: the amount, discount and net amount
    // `offset` texts after it.
    static Figures rowsOfSlip(const QStringList& texts, const QString& slip, int offset)
    {
        Figures sum;
        for (qsizetype i = 0; i + offset + 2 < texts.size(); ++i)
            if (texts[i] == slip)
                sum += figuresOf(texts.mid(i + offset, 3));
        return sum;
    }

    // F11 on the record: the statement of account of the admission, read and closed. Its lines of
    // the slip, and the balance.
    std::pair<Figures, Money> statementOf(QWidget& record, const QString& slip)
    {
        QTest::keyClick(&record, Qt::Key_F11);
        settle();
        auto* soa = qobject_cast<frmStatementOfAccount*>(active());
        if (!soa) {
            ADD_FAILURE() << "no statement of account: " << boxes().texts().join(u'|').toStdString();
            return {};
        }
        using Col = frmStatementOfAccount::StatementCol;
        const MSHFlexGrid& g = *soa->mshflexStatement;
        Figures lines;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, Col::RefNum) == slip && !g.TextMatrix(r, Col::Amount).isEmpty()) {
                lines += {amountOf(g.TextMatrix(r, Col::Amount)), amountOf(g.TextMatrix(r, Col::Discount)),
                          amountOf(g.TextMatrix(r, Col::NetAmount))};
                // A line taken back is taken back in its quantity too, a service as a drug.
                EXPECT_EQ(g.TextMatrix(r, Col::Quantity).startsWith(u'-'), g.TextMatrix(r, Col::Amount).startsWith(u'-'))
                    << g.TextMatrix(r, Col::Description).toStdString();
            }
        const Money balance = amountOf(soa->lblTotal->text().section(u':', 1));
        main().mdiArea->activeSubWindow()->close();
        settle();
        return {lines, balance};
    }

    // The inquiry of charges for a registration of yesterday: its listed lines of the slip.
    Figures inquiryOf(const QString& hospNum, const QString& idNum, const QString& slip)
    {
        frmInquireCharges& inquiry = pickPreviousPatient(*program, hospNum, idNum);
        const MSHFlexGrid& g = *inquiry.mshflexList;
        Figures lines;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, PostedChargeRow::SlipNum) == slip)
                lines += {amountOf(g.TextMatrix(r, PostedChargeRow::Amount)),
                          amountOf(g.TextMatrix(r, PostedChargeRow::Discount)),
                          amountOf(g.TextMatrix(r, PostedChargeRow::NetAmount))};
        QTest::mouseClick(inquiry.cmdOption[2], Qt::LeftButton);
        settle();
        return lines;
    }

    QString scalar(const QString& sql, const QVariantList& values)
    {
        Recordset rs = Db().OpenRecordset(sql, values);
        return rs.eof() ? QString() : rs.text(0);
    }

    std::unique_ptr<RunningProgram> program;
};

TEST_F(ChargingDay, EveryPlaceTheMoneyShowsHasTheSameFigures)
{
    ASSERT_TRUE(program->started()) << boxes().texts().join(u'|').toStdString();
    boxes().clear();

    // --- The charge patient: a service of each department, a doctor's fee, a drug and a supply. ---
    openFromList(kChargeHospNum, kChargeIdNum);
    ASSERT_TRUE(frmFinal::Loaded()) << boxes().texts().join(u'|').toStdString();
    frmFinal& record = frmFinal::Get();
    boxes().clear();
    QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCharge::Loaded());
    frmCharge& charge = frmCharge::Get();
    expectNoBox("Post Charges opened for a fund patient");
    struct Line
    {
        const char* dept;
        const char* item;
        const char* quantity;
    };
    for (const Line& l : {Line{"DI", "DI01", "1"}, Line{"LB", "L001", "1"}, Line{"XR", "X002", "1"}, Line{"US", "U002", "1"},
                          Line{"HS", "H003", "1"}, Line{"OR", "OR02", "2"}, Line{"OM", "M0001", "1"}, Line{"KS", "S0001", "2"}})
        typeLine(charge.txtEntry, QString::fromLatin1(l.dept), QString::fromLatin1(l.item), QString::fromLatin1(l.quantity));
    typeLine(charge.txtEntry, QStringLiteral("MD"), QStringLiteral("D001"), QStringLiteral("1"), QStringLiteral("1500.50"));
    expectNoBox("nine lines typed");
    const QMap<QString, Figures> charged = typedLines(*charge.mshflexEntry);
    ASSERT_EQ(charged.size(), 9) << charged.keys().join(u' ').toStdString();
    // The discount takes a fifth off every line but the doctor's fee, which it does not reach.
    const Figures charges = total(charged);
    EXPECT_EQ(charged[QStringLiteral("D001")].discount, Money());
    EXPECT_EQ(charges.discount * 5, charges.gross - charged[QStringLiteral("D001")].gross);

    QTest::mouseClick(charge.Command1[frmCharge::Save], Qt::LeftButton);
    settle();
    const QString slip = scalar(QStringLiteral("SELECT DISTINCT RefNum FROM BILLING..tbBillCharge WHERE IDNum = ?"),
                                {kChargeIdNum});
    ASSERT_FALSE(slip.isEmpty()) << boxes().texts().join(u'|').toStdString();
    expectNoBox("the slip posted");
    // The fund slip: every line, what the fund paid of them, and what is left to the patient.
    {
        const QStringList cells = after(readViewer(QStringLiteral("Print ChargeSlip")), QStringLiteral("Grand Total"), 5);
        EXPECT_EQ(figuresOf(cells), charges);
        const Money paid = amountOf(scalar(
            QStringLiteral("SELECT printf('%.2f', SUM(Amount) / 100.0) FROM BILLING..tbPDAFPayment WHERE RefNum = ?"), {slip}));
        EXPECT_GT(paid, Money());
        EXPECT_EQ(amountOf(cells.value(3)), paid);
        EXPECT_EQ(amountOf(cells.value(4)), charges.net - paid);
    }

    // A service and a supply cancelled from the list of charges entered.
    Figures cancelled;
    for (const char* item : {"X002", "S0001"}) {
        const int row = rowWith(charge.mshflexList, PostedChargeRow::ItemCode, QString::fromLatin1(item));
        ASSERT_GT(row, 0) << item << " is listed";
        GridClicks::click(charge.mshflexList, row);
        boxes().answer(vbYes);
        GridClicks::doubleClick(charge.mshflexList, row);
        settle();
        EXPECT_EQ(boxes().texts(), QStringList{QStringLiteral("Are you sure you want to Cancel this Charge?")});
        boxes().clear();
        cancelled += charged[QString::fromLatin1(item)];
    }
    const Figures standing = charges - cancelled;
    const Money fundLeft = amountOf(scalar(
        QStringLiteral("SELECT printf('%.2f', SUM(Amount) / 100.0) FROM BILLING..tbPDAFPayment WHERE RefNum = ?"), {slip}));

    // The slip printed again: the lines that stand.
    GridClicks::click(charge.mshflexList, 1);
    QTest::mouseClick(charge.cmdOption[frmCharge::Reprint], Qt::LeftButton);
    settle();
    {
        const QStringList cells = after(readViewer(QStringLiteral("Print ChargeSlip")), QStringLiteral("Grand Total"), 5);
        EXPECT_EQ(figuresOf(cells), standing);
        EXPECT_EQ(amountOf(cells.value(3)), fundLeft);
        EXPECT_EQ(amountOf(cells.value(4)), standing.net - fundLeft);
    }
    QTest::mouseClick(charge.Command1[frmCharge::Exit], Qt::LeftButton);
    settle();
    expectNoBox("the charges cancelled and re-printed");

    // The statement of account: the slip's lines and their reversals, and what the fund left owing.
    const auto [chargeStatement, chargeBalance] = statementOf(record, slip);
    EXPECT_EQ(chargeStatement, standing);
    EXPECT_EQ(chargeBalance, standing.net - fundLeft);
    boxes().answer(vbYes);
    QTest::mouseClick(record.sendRequests->cmdExit, Qt::LeftButton);
    settle();
    boxes().clear();

    // --- The cash patient: an assessment of each kind, one line revoked. ---
    openFromList(kCashHospNum, kCashIdNum);
    ASSERT_TRUE(frmCashFinal::Loaded()) << boxes().texts().join(u'|').toStdString();
    frmCashFinal& cash = frmCashFinal::Get();
    boxes().clear();
    cash.tabSSTab1->setCurrentIndex(0);
    settle();
    QTest::mouseClick(cash.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCashAssessment::Loaded());
    frmCashAssessment& assessment = frmCashAssessment::Get();
    typeLine(assessment.txtEntry, QStringLiteral("DI"), QStringLiteral("DI01"), QStringLiteral("1"));
    typeLine(assessment.txtEntry, QStringLiteral("OM"), QStringLiteral("M0002"), QStringLiteral("2"));
    typeLine(assessment.txtEntry, QStringLiteral("KS"), QStringLiteral("S0001"), QStringLiteral("4"));
    typeLine(assessment.txtEntry, QStringLiteral("MD"), QStringLiteral("D002"), QStringLiteral("1"), QStringLiteral("800"));
    expectNoBox("four lines assessed");
    const QMap<QString, Figures> assessed = typedLines(*assessment.mshflexEntry);
    ASSERT_EQ(assessed.size(), 4);
    const Figures assessments = total(assessed);
    EXPECT_EQ(assessments.discount * 5, assessments.gross - assessed[QStringLiteral("D002")].gross);
    QTest::mouseClick(assessment.Command1[frmCashAssessment::Save], Qt::LeftButton);
    settle();
    const QString cashSlip = scalar(
        QStringLiteral("SELECT DISTINCT RefNum FROM HEMODIALYSIS..tbHemoAssessment WHERE IDNum = ? AND AssessDate >= date(GETDATE())"),
        {kCashIdNum});
    ASSERT_FALSE(cashSlip.isEmpty()) << boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(figuresOf(after(readViewer(QStringLiteral("Print Assessment Slip")), QStringLiteral("Grand Total"), 3)),
              assessments);

    const int revokedRow = rowWith(assessment.mshflexList, AssessmentListRow::ItemCode, QStringLiteral("S0001"));
    ASSERT_GT(revokedRow, 0);
    GridClicks::click(assessment.mshflexList, revokedRow);
    QTest::mouseClick(assessment.cmdOption[frmCashAssessment::Revoke], Qt::LeftButton);
    settle();
    const Figures assessedStanding = assessments - assessed[QStringLiteral("S0001")];
    const int keptRow = rowWith(assessment.mshflexList, AssessmentListRow::ItemCode, QStringLiteral("DI01"));
    ASSERT_GT(keptRow, 0);
    GridClicks::click(assessment.mshflexList, keptRow);
    QTest::mouseClick(assessment.cmdOption[frmCashAssessment::Reprint], Qt::LeftButton);
    settle();
    EXPECT_EQ(figuresOf(after(readViewer(QStringLiteral("RE-Print Assessment Slip")), QStringLiteral("Grand Total"), 3)),
              assessedStanding);
    QTest::mouseClick(assessment.Command1[frmCashAssessment::Exit], Qt::LeftButton);
    settle();
    expectNoBox("the assessment revoked and re-printed");

    // Nothing of it is paid yet: the statement owes all that stands.
    const auto [cashStatement, cashBalance] = statementOf(cash, cashSlip);
    EXPECT_EQ(cashStatement, assessedStanding);
    EXPECT_EQ(cashBalance, assessedStanding.net);
    boxes().answer(vbYes);
    QTest::mouseClick(cash.sendRequests->cmdExit, Qt::LeftButton);
    settle();
    boxes().clear();

    // --- The inquiry and the day's reports. ---
    EXPECT_EQ(inquiryOf(kChargeHospNum, kChargeIdNum, slip), standing);
    EXPECT_EQ(inquiryOf(kCashHospNum, kCashIdNum, cashSlip), assessedStanding);

    // The income report: time, slip, kind, patient, department, description, quantity, amount, ...
    const QStringList income = printForToday("mnuIncome");
    EXPECT_EQ(rowsOfSlip(income, slip, 6), standing);
    EXPECT_EQ(rowsOfSlip(income, cashSlip, 6), assessedStanding);
    // Bills rendered: the out-patient's total among the out-patients, and nothing of him among the
    // in-patients.
    EXPECT_EQ(figuresOf(after(printForToday("mnuBillsO"), QStringLiteral("Total ") + kChargeHospNum, 3)), standing);
    const QStringList inPatients = printForToday("mnuBillsI");
    EXPECT_FALSE(inPatients.isEmpty());
    EXPECT_FALSE(inPatients.join(u'|').contains(kChargeIdNum));
    expectNoBox("the inquiry and the reports");
}

// Post Charges left open for one patient and reached again from another patient's record: the list
// of charges entered, the fund button and the fund's gate are the second patient's, before anything
// is clicked. An in-patient's sponsor with nothing left refuses his entry, and no one else's.
TEST_F(ChargingDay, PostChargesReachedForAnotherPatientShowsThatPatientsChargesAndFund)
{
    ASSERT_TRUE(program->started()) << boxes().texts().join(u'|').toStdString();
    const QString noFundLeft = QStringLiteral("Cannot post charges, CDF Balance is 0.00 or Cost Center is not applicable "
                                              "for the Fund.Contact Credit and Collection for Information");
    const struct
    {
        QString hospNum, idNum;
        bool fund;        // the fund button shows
        bool refused;     // the fund's gate refuses entry
    } patients[] = {{kChargeHospNum, kChargeIdNum, true, false},
                    {QStringLiteral("100109"), QStringLiteral("710001"), false, false},
                    // The window of the patient before went with his record: this one's button
                    // stands as made, disabled, since a fund without balance changes nothing of it.
                    {QStringLiteral("100101"), QStringLiteral("512001"), true, true},
                    {QStringLiteral("100109"), QStringLiteral("710001"), false, false},
                    {kChargeHospNum, kChargeIdNum, true, false}};
    for (const auto& p : patients) {
        SCOPED_TRACE(p.idNum.toStdString());
        boxes().clear();
        openFromList(p.hospNum, p.idNum);
        ASSERT_TRUE(frmFinal::Loaded());
        boxes().clear();
        QTest::mouseClick(frmFinal::Get().sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
        settle();
        EXPECT_EQ(boxes().texts(), p.refused ? QStringList{noFundLeft} : QStringList());
        ASSERT_TRUE(frmCharge::Loaded());
        frmCharge& charge = frmCharge::Get();
        ASSERT_EQ(charge.PatientIDNum(), p.idNum);
        EXPECT_EQ(charge.cmdCDF->isVisible(), p.fund);
        EXPECT_EQ(charge.cmdCDF->isEnabled(), p.fund && !p.refused);
        EXPECT_EQ(charge.Command1[frmCharge::Save]->isEnabled(), !p.refused);
        EXPECT_EQ(charge.txtEntry->isEnabled(), !p.refused);
        QStringList listed;
        for (int r = 1; r < charge.mshflexList->Rows(); ++r)
            if (!charge.mshflexList->TextMatrix(r, PostedChargeRow::ItemCode).isEmpty())
                listed << charge.mshflexList->TextMatrix(r, PostedChargeRow::SlipNum);
        listed.removeDuplicates();
        listed.sort();
        QStringList slips;
        for (Recordset rs = Db().OpenRecordset(
                 QStringLiteral("SELECT DISTINCT RefNum FROM BILLING..tbBillCharge WHERE IDNum = ? AND Cancelled = 0 "
                                "AND EntryKind = 'D' ORDER BY RefNum"),
                 {p.idNum});
             !rs.eof(); rs.MoveNext())
            slips << rs.text(0);
        EXPECT_EQ(listed.join(u' ').toStdString(), slips.join(u' ').toStdString());
        EXPECT_EQ(charge.mshflexList->isEnabled(), !slips.isEmpty()) << "a listed line takes the click that cancels it";
    }
}

// The demo's charges as the program writes them: each drug and supply the stock card issued is on
// the bill once, none besides; every discount is of a code a slip names, and every registration
// with a discount is in the classification table the discount component reads.
TEST(ChargingDemo, ItsChargesAreAsThePostingWritesThem)
{
    TestDatabase db(QString(), true);
    EXPECT_GT(db.count(QStringLiteral("INVENTORY..tbInvStockCard"), QStringLiteral("Quantity > 0")), 0);
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvStockCard s"),
                       QStringLiteral("s.Quantity > 0 AND (SELECT COUNT(*) FROM BILLING..tbBillCharge b "
                                      "WHERE b.StockCardID = s.StockCardID) <> 1")),
              0);
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillCharge"), QStringLiteral("RevenueID IN ('OM', 'KS') AND StockCardID IS NULL")),
              0);
    for (Recordset rs = db.query(QStringLiteral("SELECT DiscountType FROM BILLING..tbBillCharge WHERE DiscountType <> '' "
                                                "UNION SELECT DiscountType FROM HEMODIALYSIS..tbHemoAssessment "
                                                "WHERE DiscountType <> '' UNION SELECT DiscountType FROM "
                                                "HEMODIALYSIS..tbHemoPatientDiscount"));
         !rs.eof(); rs.MoveNext())
        EXPECT_FALSE(DiscountTypeName(rs.text(0)).isEmpty()) << rs.text(0).toStdString();
    EXPECT_EQ(db.count(QStringLiteral("(SELECT IDNum FROM BILLING..tbBillCharge WHERE Discount > 0 UNION "
                                      "SELECT IDNum FROM HEMODIALYSIS..tbHemoAssessment WHERE Discount > 0) d"),
                       QStringLiteral("NOT EXISTS (SELECT 1 FROM HEMODIALYSIS..tbHemoPatientDiscount p WHERE p.IDNum = d.IDNum)")),
              0);
}

} // namespace
