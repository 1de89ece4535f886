/*
 * Sends examination rows through sendtest::send and checks what the charging did: which procedures
 * were called, in what order and with what values, and which rows the database holds afterwards. A
 * trace hook set in SetUp collects the calls while a send runs, and the HospitalInfo switches
 * choose the departments to charge. The numbers of a send come back in the global SentRequests,
 * which some tests also set beforehand to play an earlier send or another workstation.
 */
#include "SendFixture.h"
#include "platform/server/ServerTrace.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/ProgramSession.h"

#include <gtest/gtest.h>

namespace {

using sendtest::kSendDate;
using sendtest::Row;

// Section and stat are the same for every row, so the tests differ only in department, code,
// amount and quantity.
Row line(const char* dept, const char* code, qint64 amount, int quantity)
{
    return {dept, code, "C", "N", amount, quantity};
}

class DepartmentChargingTest : public ::testing::Test
{
protected:
    // The session is a member and already exists here; what it calls while being built is not
    // recorded. The hook keeps `this`, which is why TearDown has to clear it before the fixture is
    // destroyed.
    void SetUp() override
    {
        Session.UnitDeptCode = QStringLiteral("DI");
        ServerTrace::setHook([this](const TraceEntry& e) {
            if (e.kind != TraceEntry::Kind::Procedure)
                return;
                    // The call for a new send number empties the list, so that `calls` begins
                    // after it. The stat request saved for each laboratory row is passed over, as
                    // it belongs to the send and not to its charging.
                    if (e.text == QLatin1String("STATION..sp_Nurse_NewSendNum"))
                calls.clear();
            else if (charging && !e.text.contains(QLatin1String("SaveStatRequest")))
                calls.push_back(e);
        });
    }
    void TearDown() override { ServerTrace::clearHook(); }

    // One send; the calls of its charging only.
    void send(const std::vector<Row>& rows, const QString& admission = QStringLiteral("512001"))
    {
        charging = true;
        sendtest::send(rows, admission);
        charging = false;
    }

    QStringList calledNames() const
    {
        QStringList names;
        for (const TraceEntry& e : calls)
            names << e.text;
        return names;
    }

    ProgramSession session;
    std::vector<TraceEntry> calls;
    bool charging = false;
};

// Called twice when the laboratory is charged, before and after kLabCharging. The second call
// carries the request number as its third value and X as its fourth.
const QString kFirstNumber = QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum");
const QString kPrintToWard = QStringLiteral("STATION..spNurse_PrintToWard");
const QString kLabCharging = QStringLiteral("LABORATORY..Lab_NurseCharging2");

// The names are compared as a list, so their order counts as well as their number. Two X-ray rows
// still give one call, and the PA and NU rows give none even with every switch on.
TEST_F(DepartmentChargingTest, EachSwitchChargesItsDepartmentOnceAndNothingElse)
{
    struct Case
    {
        const char* name;
        bool lb, xr, us, ct, hs;
        std::vector<Row> lines;
        QStringList expected;
    };
    const std::vector<Row> everyKind{line("LB", "L001", 20000, 1), line("XR", "X001", 35000, 1), line("US", "U001", 90000, 1),
                                      line("CT", "C001", 500000, 1), line("HS", "H001", 40000, 1), line("PA", "P001", 10000, 1),
                                      line("NU", "N001", 10000, 1)};
    const Case cases[] = {
        {"x-ray rows only, every switch on", true, true, true, true, true, {line("XR", "X001", 35000, 1), line("XR", "X002", 1, 1)},
         {"STATION..sp_Nurse_Save_XRCharging"}},
        {"every kind, every switch on", true, true, true, true, true, everyKind,
         {kFirstNumber, kPrintToWard, kLabCharging, kFirstNumber, "STATION..sp_Nurse_Save_XRCharging",
          "STATION..sp_Nurse_Save_USCharging", "STATION..sp_Nurse_Save_CTCharging", "STATION..sp_Nurse_Save_HSCharging"}},
        {"every kind, every switch off", false, false, false, false, false, everyKind, {}},
        {"switches on for departments the send lacks", true, true, true, true, false, {line("HS", "H001", 40000, 1)}, {}},
        {"ultrasound and CT only", false, false, true, true, false, everyKind,
         {"STATION..sp_Nurse_Save_USCharging", "STATION..sp_Nurse_Save_CTCharging"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All five switches are set for each case, so none carries over from the case before.
        HospitalInfo.IsLBDirectCharging = c.lb;
        HospitalInfo.IsXRDirectCharging = c.xr;
        HospitalInfo.IsUSDirectCharging = c.us;
        HospitalInfo.IsCTDirectCharging = c.ct;
        HospitalInfo.IsHSDirectCharging = c.hs;
        // The cases share one database and their charges add up, so each case is measured by the
        // difference.
        const int chargesBefore = session.db().count(QStringLiteral("BILLING..tbBillCharge"));
        send(c.lines);
        EXPECT_EQ(calledNames(), c.expected);
        // Every line of a charged department is posted; none of another.
        int charged = 0;
        for (const Row& l : c.lines) {
            const QString d = QString::fromLatin1(l.dept);
            // Each true condition adds 1. With every switch on, the seven rows of everyKind give
            // 5, as PA and NU have no switch here; with ultrasound and CT only they give 2.
            charged += (d == "LB" && c.lb) || (d == "XR" && c.xr) || (d == "US" && c.us) || (d == "CT" && c.ct)
                       || (d == "HS" && c.hs);
        }
        EXPECT_EQ(session.db().count(QStringLiteral("BILLING..tbBillCharge")) - chargesBefore, charged);
    }
}

TEST_F(DepartmentChargingTest, LaboratoryRowsGetOneRequestAndOneChargeSlip)
{
    HospitalInfo.IsLBDirectCharging = true;
    // Planted so that a slip number left over from an earlier send would be recognised below.
    SentRequests.LastReferenceNum = QStringLiteral("OLD-SLIP");
    // L003 has the amount 0 and is still expected among the five charges. L002 is posted as 15050
    // x 3 = 45150 centavos. The blanks around the admission number show which calls trim it.
    send({line("LB", "L001", 20000, 1), line("LB", "L002", 15050, 3), line("LB", "L003", 0, 1), line("LB", "L004", 100, 2),
          line("LB", "L005", 100, 1)},
         QStringLiteral(" 512001 "));

    // Fatal, because the lines below index the four calls.
    ASSERT_EQ(calledNames(), (QStringList{kFirstNumber, kPrintToWard, kLabCharging, kFirstNumber}));
    // The number calls send the header box's text as it stands, the charging procedure trimmed.
    EXPECT_EQ(calls[0].values.value(0).toString(), QStringLiteral(" 512001 "));
    EXPECT_EQ(calls[0].values.value(1).toString(), QStringLiteral("E-0001"));
    // The date goes as the text the send was given, and DI is the unit code SetUp put in the
    // session.
    EXPECT_EQ(calls[1].values, (QVariantList{kSendDate, QStringLiteral("DI")}));
    EXPECT_EQ(calls[2].values.value(0).toString(), QStringLiteral("512001"));
    EXPECT_EQ(calls[3].values.value(2).toString(), SentRequests.LastRequestNum);
    EXPECT_EQ(calls[3].values.value(3).toString(), QStringLiteral("X"));

    EXPECT_FALSE(SentRequests.LastRequestNum.isEmpty());
    EXPECT_FALSE(SentRequests.LastReferenceNum.isEmpty());
    EXPECT_NE(SentRequests.LastReferenceNum, QStringLiteral("OLD-SLIP"));
    auto& db = session.db();
    // All five log-book rows must carry the same pair of numbers, so one request and one slip
    // cover the whole send.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("RequestNum = ? AND ChargeSlip = ?"),
                       {SentRequests.LastRequestNum, SentRequests.LastReferenceNum}),
              5);
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillCharge"), QStringLiteral("RefNum = ? AND RevenueID = 'LB'"),
                       {SentRequests.LastReferenceNum}),
              5);
    // The price times the quantity sent.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Amount FROM BILLING..tbBillCharge WHERE ItemID = 'L002'")),
              QStringLiteral("45150"));
}

TEST_F(DepartmentChargingTest, NumbersAreOnlyThoseOfTheSendInProgress)
{
    HospitalInfo.IsLBDirectCharging = true;
    send({line("LB", "L001", 20000, 1)});
    // Copied, because the next sends overwrite the global.
    const QString first = SentRequests.LastReferenceNum;
    ASSERT_FALSE(first.isEmpty());

    // A send whose laboratory rows are not charged directly has no numbers of its own.
    HospitalInfo.IsLBDirectCharging = false;
    send({line("LB", "L001", 20000, 1)});
    // A null QString equals an empty one, so either passes; what must not remain is the number of
    // the first send.
    EXPECT_EQ(SentRequests.LastRequestNum, QString());
    EXPECT_EQ(SentRequests.LastReferenceNum, QString());

    HospitalInfo.IsLBDirectCharging = true;
    send({line("LB", "L002", 20000, 1)});
    EXPECT_NE(SentRequests.LastReferenceNum, first);
    EXPECT_FALSE(SentRequests.LastReferenceNum.isEmpty());
}

// In a send of both kinds the laboratory is charged before X-ray, so by the time the X-ray row
// fails there is laboratory work to undo as well.
TEST_F(DepartmentChargingTest, AFailedChargeLeavesNothingOfTheSend)
{
    HospitalInfo.IsXRDirectCharging = true;
    HospitalInfo.IsLBDirectCharging = true;
    // The doubled dots are part of a single quoted table name. SQLite's ABORT undoes only the
    // statement that failed, so the rest of the send goes only if the transaction around it is
    // rolled back.
    session.db().exec(QStringLiteral(R"(CREATE TRIGGER planted BEFORE INSERT ON "BILLING..tbBillCharge"
        WHEN NEW.RevenueID = 'XR' BEGIN SELECT RAISE(ABORT, 'planted failure'); END)"));
    try {
        send({line("LB", "L001", 20000, 1), line("XR", "X001", 35000, 1)});
        FAIL() << "the charge did not fail";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("planted failure")));
    }
    auto& db = session.db();
    for (const char* table : {"STATION..tbNurseLogBook", "BILLING..tbBillCharge", "STATION..tbNurse_DepartmentCharging",
                              "STATION..tbNurseSend"})
        EXPECT_EQ(db.count(QString::fromLatin1(table)), 0) << table;
    // The counters are back at 0 too: the numbers drawn by the failed send are not used up.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(LastValue) FROM STATION..tbNurseCounter")), QStringLiteral("0"));
}

// Two workstations signed on with one user code: each keeps its own send number, and neither's
// send clears or charges the other's rows.
TEST_F(DepartmentChargingTest, TwoWorkstationsOnOneUserCodeKeepTheirOwnRows)
{
    HospitalInfo.IsXRDirectCharging = true;
    auto& db = session.db();
    // Stat rows are planted by hand, since sendtest::send saves them for laboratory rows only and
    // these sends are all X-ray.
    const QString stage = QStringLiteral(
        "INSERT INTO STATION..tbNurse_StatRequest (UserID, ExamID, SendID) VALUES ('E-0001', 'L001', ?)");

    send({line("XR", "X001", 35000, 1)});  // workstation A
    const QString sendA = SentRequests.LastSendID;
    db.exec(stage, {sendA});
    // One process plays both workstations, and the remembered send number is what is swapped to
    // tell them apart.
    SentRequests.LastSendID.clear();   // workstation B has sent nothing yet

    send({line("XR", "X002", 35000, 1)});  // workstation B, same patient, same user code
    const QString sendB = SentRequests.LastSendID;
    EXPECT_NE(sendA, sendB);
    // The planted stat row and the department row of A must both outlast B's send.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_StatRequest"), QStringLiteral("SendID = ?"), {sendA}), 1);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_DepartmentCharging"), QStringLiteral("SendID = ?"), {sendA}), 1);
    // B charged its own line only: A's was charged once, by A.
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillCharge"), QStringLiteral("ItemID = 'X001'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillCharge"), QStringLiteral("ItemID = 'X002'")), 1);

    db.exec(stage, {sendB});
    // From here A's first send is the remembered one, so the next send must remove its two rows
    // and leave B's two.
    SentRequests.LastSendID = sendA;   // A sends again: it clears its own earlier rows only
    send({line("XR", "X003", 35000, 1)});
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_StatRequest"), QStringLiteral("SendID = ?"), {sendA}), 0);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_DepartmentCharging"), QStringLiteral("SendID = ?"), {sendA}), 0);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_StatRequest"), QStringLiteral("SendID = ?"), {sendB}), 1);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_DepartmentCharging"), QStringLiteral("SendID = ?"), {sendB}), 1);

    // Rows of the user's sends of earlier days go with the next send, whoever made them.
    db.exec(QStringLiteral("UPDATE STATION..tbNurseSend SET SendDate = '2000-01-01 08:00:00' WHERE SendID = ?"), {sendB});
    // The remembered send is now A's X003 one, so B's rows are not cleared as the sender's own;
    // only their old date can remove them.
    send({line("XR", "X004", 35000, 1)});
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_StatRequest"), QStringLiteral("SendID = ?"), {sendB}), 0);
}

} // namespace
