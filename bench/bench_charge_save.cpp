// Save on "Post Charges" on the large synthetic hospital: a slip of twenty lines (fourteen services,
// four drugs on the stock card, two doctor's fees) for the latest confined patient, every line paid
// from the patient's fund (a registered allocation and a second one), posted in the Save's one
// transaction; beside it the same calls replayed through the bare API, in one run. Whatever a Save
// writes is taken away after each iteration, untimed, and the fund and the slip counter are put
// back at the end.
#include "BenchHospital.h"
#include "SyntheticCopy.h"
#include "ChargeLineCells.h"

#include "charging/ChargeEntry.h"
#include "charging/clsPDAF.h"
#include "charging/frmCharge.h"
#include "platform/components/clsMedicine.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Connection.h"
#include "platform/server/ServerTrace.h"
#include "record/frmFinal.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <optional>

namespace {

// What the run changes of the shared file, read before it starts.
struct Marks
{
    qint64 billCharge = 0, stockCard = 0, summary = 0, payment = 0, allocation = 0;
    qint64 counter = 0;
};
Marks g_marks;
QString g_admission;

qint64 maxOf(Connection& c, const char* table, const char* key)
{
    return c.query(QStringLiteral("SELECT IFNULL(MAX(%1), 0) FROM %2").arg(QLatin1String(key), QLatin1String(table)))
        .text(0)
        .toLongLong();
}

// What the Saves wrote, the fund's use included.
void takeSavesAway(Connection& c)
{
    c.exec(QStringLiteral("DELETE FROM BILLING..tbBillCharge WHERE ChargeID > ?"), {g_marks.billCharge});
    c.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockCard WHERE StockCardID > ?"), {g_marks.stockCard});
    c.exec(QStringLiteral("DELETE FROM STATION..tbNurseDiscountSummary WHERE SummaryID > ?"), {g_marks.summary});
    c.exec(QStringLiteral("DELETE FROM BILLING..tbPDAFPayment WHERE PaymentID > ?"), {g_marks.payment});
    // The slips numbered from the counter the run found.
    c.exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoChargePrint WHERE RefNum GLOB 'C[0-9]*Y' "
                          "AND CAST(substr(RefNum, 2, length(RefNum) - 2) AS INTEGER) >= ?"),
           {g_marks.counter});
    c.exec(QStringLiteral("UPDATE BILLING..tbPDAFAllocation SET UtilizedFund = 0 WHERE AllocationID > ?"),
           {g_marks.allocation});
}

void putBack()
{
    auto c = Connection::open(benchHospitalPath());
    takeSavesAway(*c);
    c->exec(QStringLiteral("DELETE FROM BILLING..tbPDAFAllocation WHERE AllocationID > ?"), {g_marks.allocation});
    c->exec(QStringLiteral("DELETE FROM BILLING..tbParsCompany WHERE AccountNum = 'BENCH-CDF'"));
    c->exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = ?"), {g_marks.counter});
}

struct ChargeBench
{
    clsMedicine medicine;

    ChargeBench()
    {
        frmFinal& record = openLatestInPatient();
        Connection& c = Db();
        Session.UnitDeptCode = QStringLiteral("DI");
        g_admission = CurrentPatient.CurrentAdmissionNum;
        g_marks.billCharge = maxOf(c, "BILLING..tbBillCharge", "ChargeID");
        g_marks.stockCard = maxOf(c, "INVENTORY..tbInvStockCard", "StockCardID");
        g_marks.summary = maxOf(c, "STATION..tbNurseDiscountSummary", "SummaryID");
        g_marks.payment = maxOf(c, "BILLING..tbPDAFPayment", "PaymentID");
        g_marks.allocation = maxOf(c, "BILLING..tbPDAFAllocation", "AllocationID");
        g_marks.counter = c.query(QStringLiteral("SELECT ChargeSlip FROM HEMODIALYSIS..tbHemoChargeSlip")).text(0).toLongLong();
        std::atexit(putBack);
        // A fund company on the admission: a registered allocation too small for a line, so every
        // line is paid from two allocations.
        c.exec(QStringLiteral("INSERT INTO BILLING..tbParsCompany (IDNum, AccountNum) VALUES (?, 'BENCH-CDF')"),
               {g_admission});
        c.exec(QStringLiteral("INSERT INTO BILLING..tbPDAFAllocation (HospNum, IDNum, RevenueID, CompanyID, AccountNum, "
                              "SeqNum, AllocatedFund, UtilizedFund) VALUES (?, ?, 'DI', 'BENCH', 'BENCH-CDF', -2, 100, 0), "
                              "(?, NULL, 'DI', 'BENCH', 'BENCH-CDF2', -1, 100000000, 0)"),
               {CurrentPatient.CurrentHospNum, g_admission, CurrentPatient.CurrentHospNum});
        if (!medicine.InitConnect(c.ConnectionString()))
            qFatal("the medicine component does not connect");
        MedicineInfo = &medicine;

        frmCharge& w = frmCharge::Get();
        w.lblDeptCode->setText(Session.UnitDeptCode);
        w.setPatient(ChargePatient::of(record, PatientDiscount));
    }

    // Twenty complete lines in the entry grid, as the resolver leaves them.
    frmCharge& fill()
    {
        frmCharge& w = frmCharge::Get();
        MSHFlexGrid& g = *w.mshflexEntry;
        g.setRows(22);
        for (int row = 1; row <= 20; ++row) {
            const bool drug = row % 5 == 0;
            const bool fee = row == 7 || row == 14;
            ChargeLineCells{drug ? QStringLiteral("OM") : fee ? QStringLiteral("MD") : QStringLiteral("DI"),
                            QStringLiteral("BN%1").arg(row, 3, 10, QLatin1Char('0')),
                            QStringLiteral("BENCH CHARGE LINE %1").arg(row), drug ? QStringLiteral("20") : QString(),
                            fee ? QString() : QStringLiteral("4101-DI")}
                .writeInto(g, row);
        }
        return w;
    }
};

ChargeBench& bench()
{
    static ChargeBench* b = new ChargeBench;
    return *b;
}

// The calls of the Save's transaction, from its BEGIN to its COMMIT, recorded once; and what puts
// back what a replay of them wrote: each replay takes the number the recording took, the counter
// put back after each.
struct RecordedSave
{
    std::vector<TraceEntry> calls;
    std::function<void()> undo;
};

RecordedSave recordSave(ChargeBench& b)
{
    frmCharge& w = b.fill();
    const qint64 counter =
        Db().query(QStringLiteral("SELECT ChargeSlip FROM HEMODIALYSIS..tbHemoChargeSlip")).text(0).toLongLong();
    frmCharge::SaveRun run;
    RecordedSave saved{recordedTransaction([&] { w.Post_Slip(run); }), [counter] {
                           takeSavesAway(Db());
                           Db().exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = ?"),
                                     {counter});
                       }};
    saved.undo();
    Charging.ChargeSlipTaken = false;
    return saved;
}

// The Save's transaction: the slip number, twenty lines with their fund payments, the summary. Its
// twin, the transaction's calls through the bare API, runs in turn with it (bare_ms).
void BM_ChargeSave20(benchmark::State& state)
{
    ChargeBench& b = bench();
    const RecordedSave saved = recordSave(b);
    BareReplay twin(saved.calls);
    frmCharge* w = nullptr;
    std::optional<frmCharge::SaveRun> run;
    timeInTurn(
        state, twin,
        [&] {
            w = &b.fill();
            run.emplace();
        },
        [&] { w->Post_Slip(*run); },
        [&] {
            takeSavesAway(Db());
            Charging.ChargeSlipTaken = false;
        },
        saved.undo);
}

// The same transaction's calls through the bare API alone.
void BM_ChargeSave20_BareSql(benchmark::State& state)
{
    const RecordedSave saved = recordSave(bench());
    runBare(state, saved.calls, saved.undo);
}

BENCHMARK(BM_ChargeSave20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargeSave20_BareSql)->Unit(benchmark::kMillisecond);

} // namespace
