// Save on "&Send Requests" on the large synthetic hospital: twenty order rows (eight laboratory
// exams, three each of x-ray, ultrasound, CT scan and heart station) sent with every direct
// charging switched on, from the click to the tab reset (the laboratory request form printed to a
// PDF file, the request lists read again), and the send's transaction alone; beside them the
// transaction's calls replayed through the bare API, in one run. Whatever a send writes is taken
// away after each iteration, and the hospital's settings and counters are put back at the end.
#include "BenchHospital.h"
#include "SyntheticCopy.h"

#include "orders/OrderRows.h"
#include "orders/SendRequestsArea.h"
#include "platform/server/Connection.h"
#include "platform/server/ServerTrace.h"
#include "record/frmFinal.h"
#include "requests/frmPrintRequestForm.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// What the run changes of the shared file, read before it starts.
struct Marks
{
    qint64 logBook = 0, statRequest = 0, charging = 0, billCharge = 0, send = 0, formLine = 0;
    qint64 requestNum = 0, referenceNum = 0;
    QString settings;   // the direct-charging switches, as one row of text; empty: no settings row
};

// The exams the send orders, added for the run: "SND01" to "SND08" for the laboratory,
// "SND11" to "SND13" for each other department.
const char* const kAddExams = R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8)
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID, stat, Common, Status, RateA, RateB, RateC, RateD, RateE)
SELECT printf('SND%02d', i), 'BENCH SEND EXAM ' || i, 'C', 'N', 'Y', 'A', 25000, 25000, 25000, 25000, 25000 FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO BUILD_FILE..tbCoExam (RevenueID, ExamID, Description, Status, Common, RateA, RateB, RateC, RateD, RateE)
SELECT substr('XRUSCTHS', 1 + 2 * (i / 3), 2), printf('SND%02d', 11 + i % 3), 'BENCH SEND STUDY ' || i, 'A', 'N',
    25000, 25000, 25000, 25000, 25000 FROM n;
)";
const char* const kRemoveExams = R"(
DELETE FROM BUILD_FILE..tbcoLabExam WHERE LabexamID GLOB 'SND[0-9][0-9]';
DELETE FROM BUILD_FILE..tbCoExam WHERE ExamID GLOB 'SND[0-9][0-9]';
)";
Marks g_marks;

qint64 maxOf(Connection& c, const char* table, const char* key)
{
    return c.query(QStringLiteral("SELECT IFNULL(MAX(%1), 0) FROM %2").arg(QLatin1String(key), QLatin1String(table)))
        .text(0)
        .toLongLong();
}

void takeSendsAway(Connection& c)
{
    c.exec(QStringLiteral("DELETE FROM BILLING..tbBillCharge WHERE ChargeID > ?"), {g_marks.billCharge});
    c.exec(QStringLiteral("DELETE FROM STATION..tbNurse_DepartmentCharging WHERE ChargingID > ?"),
           {g_marks.charging});
    c.exec(QStringLiteral("DELETE FROM STATION..tbNurse_StatRequest WHERE StatRequestID > ?"), {g_marks.statRequest});
    c.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE LogBookID > ?"), {g_marks.logBook});
    c.exec(QStringLiteral("DELETE FROM STATION..tbNurseSend WHERE SendID > ?"), {g_marks.send});
    c.exec(QStringLiteral("DELETE FROM LABORATORY..tbLabRequestForm WHERE FormLineID > ?"), {g_marks.formLine});
}

void putBack()
{
    auto c = Connection::open(benchHospitalPath());
    takeSendsAway(*c);
    c->exec(QStringLiteral("UPDATE STATION..tbNurseCounter SET LastValue = ? WHERE CounterName = 'RequestNum'"),
            {g_marks.requestNum});
    c->exec(QStringLiteral("UPDATE STATION..tbNurseCounter SET LastValue = ? WHERE CounterName = 'ReferenceNum'"),
            {g_marks.referenceNum});
    c->Execute(QString::fromLatin1(kRemoveExams));
    if (g_marks.settings.isEmpty()) {
        c->exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbHospitalInfo"));
        return;
    }
    const QStringList s = g_marks.settings.split(QLatin1Char(','));
    c->exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsLBDirectCharging = ?, IsXRDirectCharging = ?,"
                           " IsUSDirectCharging = ?, IsCTDirectCharging = ?, IsHSDirectCharging = ?"),
            {s.value(0), s.value(1), s.value(2), s.value(3), s.value(4)});
}

struct SendBench
{
    QTemporaryDir printouts;
    std::vector<OrderValues> rows;

    SendBench()
    {
        openLatestInPatient();
        qputenv("CORVANTA_PRINTOUT_DIR", printouts.path().toUtf8());
        Connection& c = Db();
        g_marks.logBook = maxOf(c, "STATION..tbNurseLogBook", "LogBookID");
        g_marks.statRequest = maxOf(c, "STATION..tbNurse_StatRequest", "StatRequestID");
        g_marks.charging = maxOf(c, "STATION..tbNurse_DepartmentCharging", "ChargingID");
        g_marks.billCharge = maxOf(c, "BILLING..tbBillCharge", "ChargeID");
        g_marks.send = maxOf(c, "STATION..tbNurseSend", "SendID");
        g_marks.formLine = maxOf(c, "LABORATORY..tbLabRequestForm", "FormLineID");
        g_marks.requestNum = c.query(QStringLiteral(
            "SELECT LastValue FROM STATION..tbNurseCounter WHERE CounterName = 'RequestNum'")).text(0).toLongLong();
        g_marks.referenceNum = c.query(QStringLiteral(
            "SELECT LastValue FROM STATION..tbNurseCounter WHERE CounterName = 'ReferenceNum'")).text(0).toLongLong();
        Recordset settings = c.query(QStringLiteral(
            "SELECT IFNULL(IsLBDirectCharging, 0) || ',' || IFNULL(IsXRDirectCharging, 0) || ',' ||"
            " IFNULL(IsUSDirectCharging, 0) || ',' || IFNULL(IsCTDirectCharging, 0) || ',' ||"
            " IFNULL(IsHSDirectCharging, 0) FROM PATIENT_DATA..tbHospitalInfo"));
        g_marks.settings = settings.eof() ? QString() : settings.text(0);
        settings.Close();
        if (c.query(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbcoLabExam WHERE LabexamID GLOB 'SND[0-9][0-9]'"))
                .text(0) != QLatin1String("0"))
            qFatal("the synthetic hospital already holds exams coded like the benchmark's");
        std::atexit(putBack);
        c.Execute(QString::fromLatin1(kAddExams));
        if (g_marks.settings.isEmpty())
            c.exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (company, Address1, Bygeneric, MTSServerName,"
                                  " PhoneNum) VALUES ('SYNTHETIC HOSPITAL', '1 BENCH STREET', 0, '', '555-0100')"));
        c.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsLBDirectCharging = 1, IsXRDirectCharging = 1,"
                              " IsUSDirectCharging = 1, IsCTDirectCharging = 1, IsHSDirectCharging = 1"));

        Recordset lab = c.query(QStringLiteral(
            "SELECT LabexamID, LabExam, LabSectionID FROM BUILD_FILE..tbcoLabExam WHERE LabexamID GLOB 'SND[0-9][0-9]'"));
        for (; !lab.eof(); lab.MoveNext())
            rows.push_back(row(QStringLiteral("LB"), lab.text(0), lab.text(1), lab.text(2)));
        for (const char* dept : {"XR", "US", "CT", "HS"}) {
            Recordset exams = c.query(QStringLiteral("SELECT ExamID, Description FROM BUILD_FILE..tbCoExam "
                                                     "WHERE RevenueID = ? AND ExamID GLOB 'SND[0-9][0-9]'"),
                                      {QString::fromLatin1(dept)});
            for (; !exams.eof(); exams.MoveNext())
                rows.push_back(row(QString::fromLatin1(dept), exams.text(0), exams.text(1), QString()));
        }
        if (rows.size() != 20)
            qFatal("the synthetic hospital has %d of the twenty exams the send needs", int(rows.size()));
    }

    static OrderValues row(const QString& dept, const QString& code, const QString& description, const QString& section)
    {
        OrderValues v;
        v.dept = dept;
        v.code = code;
        v.description = description;
        v.qty = QStringLiteral("1");
        v.amount = QStringLiteral(" 250.00");
        v.section = section;
        v.stat = QStringLiteral("N");
        v.specimen = QStringLiteral("0");
        v.transplant = v.dialysis = v.amPickUp = QStringLiteral("0");
        return v;
    }

    // The twenty rows in the grid, as the catalogue lists and pickers write them.
    SendRequestsArea& fill()
    {
        SendRequestsArea& area = *frmFinal::Get().sendRequests;
        for (const OrderValues& v : rows)
            Write_OrderRow(*area.mshflexOrders, v);
        return area;
    }

    void afterSend()
    {
        frmPrintRequestForm::Unload();
        takeSendsAway(Db());
    }
};

SendBench& bench()
{
    static SendBench* b = new SendBench;
    return *b;
}

// From the click on Save to the tab reset: the room check, the send, the form printed, the box,
// the request lists read again, the catalogue lists filled again.
void BM_Send20_Click(benchmark::State& state)
{
    SendBench& b = bench();
    for (auto _ : state) {
        state.PauseTiming();
        SendRequestsArea& area = b.fill();
        state.ResumeTiming();
        area.cmdSave->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        b.afterSend();
        state.ResumeTiming();
    }
}

// The send's transaction alone.
void BM_Send20_Transaction(benchmark::State& state)
{
    SendBench& b = bench();
    for (auto _ : state) {
        state.PauseTiming();
        SendRequestsArea& area = b.fill();
        state.ResumeTiming();
        area.Send_Orders();
        state.PauseTiming();
        area.Initialize();
        b.afterSend();
        state.ResumeTiming();
    }
}

// The calls of the send's transaction, from its BEGIN to its COMMIT, through the bare API.
void BM_Send20_BareSql(benchmark::State& state)
{
    SendBench& b = bench();
    SendRequestsArea& area = b.fill();
    const std::vector<TraceEntry> calls = recordedTransaction([&] { area.Send_Orders(); });
    area.Initialize();
    b.afterSend();
    runBare(state, calls, [&] { takeSendsAway(Db()); });
}

BENCHMARK(BM_Send20_Click)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Send20_Transaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Send20_BareSql)->Unit(benchmark::kMillisecond);

} // namespace
