// Every money cell of the two charging windows as the nurse types into it, through the entry box and
// its key filter: what reaches the cell is posted as exactly that figure, or refused with a sentence
// that says what is wrong, the line left as it was and nothing stored from the refused text.
#include "charging/ChargingFixture.h"
#include "charging/frmCashAssessment.h"
#include "record/frmCashFinal.h"
#include "support/RecordOpening.h"

namespace {

const char* const kCashPatient = R"sql(
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, Age, Sex, AdmDate) VALUES
    ('C0000004', 'AQUINO', 'JOSE', 'RAMOS', '41', 'M', '2026-12-14 10:00:00');
)sql";

class TypedAmountsTest : public ChargePostingTest
{
protected:
    QString extraFixture() const override { return ChargePostingTest::extraFixture() + QString::fromUtf8(kCashPatient); }

    // Post Charges of the in-patient's record, or the cash assessment of the cash patient's.
    ChargingWindow& openWindow(bool cash)
    {
        if (!cash)
            return postCharges();
        ClinicalRecordWindow& record = openRecordAsTheListDoes(
            true, {QStringLiteral("C0000004"), QStringLiteral("00000011B"), QStringLiteral("00000021"),
                   QStringLiteral("O"), QStringLiteral("C")});
        settle();
        record.tabSSTab1->setCurrentIndex(0);
        settle();
        QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
        settle();
        EXPECT_TRUE(frmCashAssessment::Loaded());
        return frmCashAssessment::Get();
    }
    void closeWindows()
    {
        reporttest::closeAllViewers();
        frmCharge::Unload();
        frmCashAssessment::Unload();
        frmFinal::Unload();
        frmCashFinal::Unload();
        settle();
    }

    // Replaces what the box holds with the keys of `text`, as typed, then Enter.
    void key(ChargingWindow& w, const QString& text, bool enter = true)
    {
        w.txtEntry->selectAll();
        QTest::keyClick(w.txtEntry, Qt::Key_Backspace);
        QTest::keyClicks(w.txtEntry, text);
        if (enter) {
            QTest::keyClick(w.txtEntry, Qt::Key_Return);
            settle();
        }
    }
    // A line typed up to its quantity (a service of 75.00) or its unit price (a doctor's fee for
    // one); the money cell's column.
    int toMoneyCell(ChargingWindow& w, bool price)
    {
        if (price) {
            for (const char* cell : {"MD", "D07", "1"})
                key(w, QString::fromLatin1(cell));
        } else {
            for (const char* cell : {"DI", "HD02"})
                key(w, QString::fromLatin1(cell));
        }
        return price ? ChargeCol::UnitPrice : ChargeCol::Quantity;
    }
    static QStringList quantityPriceAmount(const ChargingWindow& w)
    {
        return {w.mshflexEntry->TextMatrix(1, ChargeCol::Quantity), w.mshflexEntry->TextMatrix(1, ChargeCol::UnitPrice),
                w.mshflexEntry->TextMatrix(1, ChargeCol::Amount)};
    }
    // Quantity and amount (centavos) of every line stored, charged or assessed.
    QStringList stored()
    {
        return rows(QStringLiteral("SELECT Quantity, Amount FROM BILLING..tbBillCharge")) +
               rows(QStringLiteral("SELECT Quantity, Amount FROM HEMODIALYSIS..tbHemoAssessment"));
    }
};

struct Typed
{
    const char* typed;
    const char* reaches;    // what the key filter lets into the box
    const char* refusal;    // the sentence, or none when the figure is taken
    const char* stored;     // quantity|centavos after Save; "" when nothing can be saved
};

// The quantity of a 75.00 service: only digits, "." and "/" reach the box.
const Typed kQuantities[] = {
    {"1,500.50", "1500.50", nullptr, "1500.5|11253750"},
    {"1500.50", "1500.50", nullptr, "1500.5|11253750"},
    {"1500.555", "1500.555", nullptr, "1500.555|11254163"},
    {"99999999999999999", "99999999999999999", "Quantity should not be more than 9,999!", ""},
    {"1e17", "117", nullptr, "117|877500"},
    {"-5", "5", nullptr, "5|37500"},
    {"0", "0", "Quantity should be greater than Zero!", ""},
    {"abc", "", "Quantity should be greater than Zero!", ""},
};

// A doctor's fee for one: letters arrive as capitals; a refused fee leaves the fee of 0 the line
// had, which is what a Save then stores.
const Typed kUnitPrices[] = {
    {"1,500.50", "1,500.50", nullptr, "1|150050"},
    {"1500.50", "1500.50", nullptr, "1|150050"},
    {"1500.555", "1500.555", "Unit Price can have at most two decimals (centavos)!", "1|0"},
    {"99999999999999999", "99999999999999999", "Unit Price should not be more than 9,999,999.99!", "1|0"},
    {"1e17", "1E17", "Unit Price should be an amount in pesos, such as 1500.50 or 1,500.50!", "1|0"},
    {"-5", "-5", "Unit Price should be greater than Zero!", "1|0"},
    {"0", "0", "Unit Price should be greater than Zero!", "1|0"},
    {"abc", "ABC", "Unit Price should be greater than Zero!", "1|0"},
};

} // namespace

TEST_F(TypedAmountsTest, EveryMoneyCellTakesTheFigureTypedOrRefusesItWithASentence)
{
    for (bool cash : {false, true}) {
        for (bool price : {false, true}) {
            for (const Typed& c : price ? kUnitPrices : kQuantities) {
                SCOPED_TRACE(std::string(cash ? "cash assessment, " : "post charges, ") +
                             (price ? "unit price " : "quantity ") + c.typed);
                exec(QStringLiteral("DELETE FROM BILLING..tbBillCharge; DELETE FROM HEMODIALYSIS..tbHemoAssessment"));
                ChargingWindow& w = openWindow(cash);
                const int column = toMoneyCell(w, price);
                ASSERT_EQ(w.mshflexEntry->Col(), column);
                const QStringList before = quantityPriceAmount(w);
                session->boxes().clear();

                key(w, QString::fromLatin1(c.typed), false);
                EXPECT_EQ(w.txtEntry->text(), QString::fromLatin1(c.reaches));
                QTest::keyClick(w.txtEntry, Qt::Key_Return);
                settle();
                if (c.refusal) {
                    EXPECT_EQ(session->boxes().texts(), QStringList{QString::fromLatin1(c.refusal)});
                    EXPECT_EQ(quantityPriceAmount(w), before) << "the line is left as it was";
                    EXPECT_EQ(w.mshflexEntry->Col(), column) << "the cursor stays for another try";
                } else {
                    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
                    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, column), QString::fromLatin1(c.reaches));
                }

                session->boxes().clear();
                QTest::mouseClick(w.Command1[ChargingWindow::Save], Qt::LeftButton);
                settle();
                EXPECT_EQ(stored().join(u';'), QString::fromLatin1(c.stored));
                closeWindows();
            }
        }
    }
}

// After a refusal the nurse types the correction straight away: the refused text is selected whole,
// so the correction replaces it, and the correction is what is posted. Ctrl+A selects what the box
// holds as well.
TEST_F(TypedAmountsTest, TheCorrectionTypedAfterARefusalReplacesTheRefusedFigure)
{
    for (bool cash : {false, true}) {
        for (bool price : {false, true}) {
            const char* correction = price ? "250" : "3";
            const QString stores = QString::fromLatin1(price ? "1|25000" : "3|22500");
            for (const Typed& c : price ? kUnitPrices : kQuantities) {
                if (!c.refusal)
                    continue;
                SCOPED_TRACE(std::string(cash ? "cash assessment, " : "post charges, ") +
                             (price ? "unit price " : "quantity ") + c.typed);
                exec(QStringLiteral("DELETE FROM BILLING..tbBillCharge; DELETE FROM HEMODIALYSIS..tbHemoAssessment"));
                ChargingWindow& w = openWindow(cash);
                const int column = toMoneyCell(w, price);
                ASSERT_EQ(w.mshflexEntry->Col(), column);
                key(w, QString::fromLatin1(c.typed));
                ASSERT_EQ(session->boxes().texts(), QStringList{QString::fromLatin1(c.refusal)});
                session->boxes().clear();

                QTest::keyClicks(w.txtEntry, QString::fromLatin1(correction));
                EXPECT_EQ(w.txtEntry->text(), QString::fromLatin1(correction));
                QTest::keyClicks(w.txtEntry, QStringLiteral("9"));
                QTest::keyClick(w.txtEntry, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(w.txtEntry, QString::fromLatin1(correction));
                EXPECT_EQ(w.txtEntry->text(), QString::fromLatin1(correction));
                QTest::keyClick(w.txtEntry, Qt::Key_Return);
                settle();
                EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
                EXPECT_EQ(w.mshflexEntry->TextMatrix(1, column), QString::fromLatin1(correction));

                QTest::mouseClick(w.Command1[ChargingWindow::Save], Qt::LeftButton);
                settle();
                EXPECT_EQ(stored().join(u';'), stores);
                closeWindows();
            }
        }
    }
}
