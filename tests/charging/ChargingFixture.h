#pragma once
// The charge patient's record with the unit's charging codes, items and discount, and the window
// "Post Charges" opened from it, driven with the keyboard as the nurse does.
#include "charging/ChargeEntry.h"
#include "charging/PostedCharges.h"
#include "charging/frmCharge.h"
#include "charging/frmPDAF.h"
#include "orders/OrderingFixture.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsDiscountCalculator.h"
#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "requests/GridEntry.h"
#include "reports/ReportTestSupport.h"
#include "reports/frmReportViewer.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "platform/server/ServerTrace.h"
#include "support/StoredRows.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>

inline const char* const kChargingFixture = R"SQL(
INSERT INTO HEMODIALYSIS..tbHemoChargingCode (RevenueID, ItemName, SortOrder) VALUES
    ('DI', '  HEMODIALYSIS ', 1), ('MD', 'PROFESSIONAL FEE', 2), ('OM', 'MEDICINES', 3), ('KS', 'SUPPLIES', 4);
INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID) VALUES
    ('DI', 'HEMODIALYSIS', NULL), ('MD', 'PROFESSIONAL FEE', NULL), ('OM', 'PHARMACY', '20'),
    ('KS', 'CENTRAL SUPPLY', '21');
INSERT INTO STATION..tbARCodes (DeptCode, ModuleCode, EntryKind, ARCode) VALUES
    ('DI', 'ERM', '1', '4101-DI'), ('OM', 'ERM', '1', '4107-OM'), ('KS', 'ERM', '1', '4108-KS');
INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, Status, RateA, RateC) VALUES
    ('HD01', 'HEMODIALYSIS SESSION', 'DI', 'A', 250000, 300000),
    ('HD02', 'DIALYZER REUSE', 'DI', 'A', 7500, 7500),
    ('HD09', 'ISOLATION ROOM', 'DI', 'A', 10000, NULL);
INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D07', 'REYES ', ' ANA', 'B.');
INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, IsDrug, Status, Unit, SellingPriceIn, SellingPriceOut) VALUES
    ('10001', 'EPREX 4000 IU/0.4 ML PFS', 1, 0, 'SYRINGE', 185000, 195000),
    ('10002', 'VENOFER 100 MG/5 ML AMP', 1, 1, 'AMPULE', 65050, 70000),
    ('1200P', 'HD STARTER PACK', 1, 0, 'PACK', 0, 0),
    ('20002', 'BLOODLINE SET (ADULT)', 0, 0, 'SET', 45000, 48000);
INSERT INTO INVENTORY..tbInvLocationStock (ItemID, LocationID, OnHand) VALUES
    ('10001', '20', 10), ('10002', '20', 5), ('1200P', '20', 3), ('20002', '21', 300);
INSERT INTO INVENTORY..tbInvPackage (packageid, Description, RateA, RateC) VALUES ('1200P', 'HD STARTER PACK', 90000, 120000);
INSERT INTO HEMODIALYSIS..tbHemoPatientDiscount (HospNum, IDNum, MSSClass, DiscountType, DiscountName, DiscountPercent)
    VALUES ('100201', '710001', 'C2', 'SM', 'SENIOR CITIZEN', 20);
)SQL";

class ChargePostingTest : public OrderingFixture
{
protected:
    QString extraFixture() const override { return QString::fromUtf8(kChargingFixture); }

    void SetUp() override
    {
        OrderingFixture::SetUp();
        Session.UnitDeptCode = QStringLiteral("DI");
        Charging = {};
        PatientDiscount = {};
        // A failure injected at one call of the next transaction (counted from its BEGIN).
        ServerTrace::setHook([this](const TraceEntry& e) {
            if (e.kind == TraceEntry::Kind::Begin) {
                inTransaction = true;
                transactionCalls = 0;
            }
            if (inTransaction && (++transactionCalls == failAt || (failAtCommit && e.kind == TraceEntry::Kind::Commit)))
                throw DbError(QStringLiteral("injected failure"));
            if (e.kind == TraceEntry::Kind::Commit || e.kind == TraceEntry::Kind::Rollback)
                inTransaction = false;
        });
    }
    void TearDown() override
    {
        ServerTrace::clearHook();
        reporttest::closeAllViewers();
        OrderingFixture::TearDown();
    }

    // The record of the patient open, then "Post Charges".
    frmCharge& postCharges(const QString& hospNum = QStringLiteral("100101"),
                           const QString& idNum = QStringLiteral("512001"), const QString& type = QStringLiteral("I"))
    {
        SendRequestsArea& area = open(hospNum, idNum, type);
        QTest::mouseClick(area.cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
        settle();
        EXPECT_TRUE(frmCharge::Loaded());
        return frmCharge::Get();
    }

    // Types into the entry box what the cell should take, replacing what the box holds, then Enter.
    void type(frmCharge& w, const QString& text)
    {
        w.txtEntry->selectAll();
        QTest::keyClick(w.txtEntry, Qt::Key_Backspace);
        QTest::keyClicks(w.txtEntry, text);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        settle();
    }
    void line(frmCharge& w, const QString& dept, const QString& code)
    {
        type(w, dept);
        type(w, code);
    }

    static QStringList cells(const frmCharge& w, int row)
    {
        QStringList c;
        for (int col = 1; col < ChargeCol::Count; ++col)
            c << w.mshflexEntry->TextMatrix(row, col);
        return c;
    }
    void save(frmCharge& w)
    {
        QTest::mouseClick(w.Command1[frmCharge::Save], Qt::LeftButton);
        settle();
    }
    static QStringList rows(const QString& sql, const QVariantList& values = {}) { return storedRows(sql, values); }
    QString counter() { return rows(QStringLiteral("SELECT ChargeSlip FROM HEMODIALYSIS..tbHemoChargeSlip")).join(u','); }
    // The text of the one slip viewer open, or "" when none; its title is expected to be `title`.
    static QString viewerText(const QString& title)
    {
        const auto open = reporttest::viewers();
        if (open.size() != 1)
            return {};
        EXPECT_EQ(open.first()->windowTitle(), title);
        return open.first()->CRViewer1->ReportSource()->plainText();
    }
    static QString slipText() { return viewerText(QStringLiteral("Print ChargeSlip")); }

    // A fund company on the admission 512001: 100 registered for it, 5000 more allocated to the patient.
    void giveFund()
    {
        exec(QStringLiteral(R"(
INSERT INTO BILLING..tbParsCompany (IDNum, AccountNum) VALUES ('512001', 'CDF-01');
INSERT INTO BILLING..tbPDAFAllocation (HospNum, IDNum, RevenueID, CompanyID, AccountNum, SeqNum, AllocatedFund, UtilizedFund)
VALUES ('100101', '512001', 'DI', 'PCSO', 'CDF-01', 1, 10000, 0),
       ('100101', NULL, 'DI', 'LGU', 'CDF-02', 2, 500000, 0);)"));
    }

    static std::pair<int, int> cursor(const frmCharge& w) { return {w.mshflexEntry->Row(), w.mshflexEntry->Col()}; }

    // Everything a post, a cancel or a revoke may write, the slip counter included: each table's
    // rows in the order they were written. A number a counter gave (a row's key, the stock card a
    // line names) shows as the row's place in that order, for a server's counter goes on past rows
    // rolled back or deleted where the file's starts again after the highest it holds.
    std::string moneyState()
    {
        struct Table
        {
            const char* name;
            const char* key;
        };
        static const Table tables[] = {
            {"HEMODIALYSIS..tbHemoChargeSlip", "rowid"},       {"INVENTORY..tbInvStockCard", "StockCardID"},
            {"BILLING..tbBillCharge", "ChargeID"},             {"HEMODIALYSIS..tbHemoChargePrint", "rowid"},
            {"STATION..tbNurseDiscountSummary", "SummaryID"},  {"BILLING..tbPDAFPayment", "PaymentID"},
            {"BILLING..tbPDAFAllocation", "AllocationID"},     {"HEMODIALYSIS..tbHemoAssessment", "LineKey"}};
        QHash<QString, QHash<QString, int>> places;   // a key's column, upper-cased: its value's place
        QStringList out;
        for (const Table& t : tables) {
            const QString key = QString::fromLatin1(t.key).toUpper();
            QStringList lines;
            Recordset rs = Db().OpenRecordset(
                QStringLiteral(R"sql(SELECT * FROM %1 ORDER BY %2)sql").arg(QString::fromLatin1(t.name), key));
            for (; !rs.eof(); rs.MoveNext()) {
                QStringList fields;
                for (int i = 0; i < rs.FieldCount(); ++i) {
                    const QString field = rs.FieldName(i).toUpper();
                    const QString value = rs.text(i);
                    if (field == QLatin1String("ROWID"))
                        continue;   // the order alone, which the lines already show
                    if (field == key)
                        places[key].insert(value, int(places[key].size()) + 1);
                    fields << (places.contains(field) && !value.isEmpty()
                                   ? u'#' + QString::number(places[field].value(value))
                                   : value);
                }
                lines << fields.join(u'|');
            }
            out << QString::fromLatin1(t.name) + QStringLiteral(": ") + lines.join(u';');
        }
        return out.join(u'\n').toStdString();
    }
    static std::string gridText(const MSHFlexGrid& g)
    {
        QStringList out;
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols(); ++c)
                out << g.TextMatrix(r, c);
        return out.join(u'|').toStdString();
    }
    // Runs `action` with no failure; how many calls its (last) transaction made, BEGIN and COMMIT
    // included.
    int callsOf(const std::function<void()>& action)
    {
        failAt = 0;
        transactionCalls = 0;
        action();
        return transactionCalls;
    }
    // The same, rolled back at its commit: the database stays as it was.
    int callsOfUndone(const std::function<void()>& action)
    {
        failAtCommit = true;
        const int calls = callsOf(action);
        failAtCommit = false;
        return calls - 1;   // not the roll-back
    }

    // An out-patient's fund: 200 registered for the visit 710001, 5000 more from a second sponsor.
    void giveOutPatientFund()
    {
        exec(QStringLiteral(R"(
INSERT INTO BILLING..tbParsCompany (IDNum, AccountNum) VALUES ('710001', 'CDF-11');
INSERT INTO BILLING..tbPDAFAllocation (HospNum, IDNum, RevenueID, CompanyID, AccountNum, SeqNum, AllocatedFund, UtilizedFund)
VALUES ('100201', '710001', 'DI', 'PCSO', 'CDF-11', 1, 20000, 0),
       ('100201', NULL, 'DI', 'LGU', 'CDF-12', 2, 500000, 0);)"));
    }

    bool inTransaction = false;
    int transactionCalls = 0;
    int failAt = 0;   // the call of the transaction (its BEGIN is 1) that fails; 0 none
    bool failAtCommit = false;

};
