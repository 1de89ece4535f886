// A new charge patient's registration saved on the large synthetic hospital (master-file record,
// admission and hemo numbers, registration row, in one transaction), beside the same statements as
// bare SQL, in one run. Every iteration's rows are removed and the counters put back, untimed, so
// the shared file keeps what it held.
#include "BenchHospital.h"

#include "platform/controls/DatePicker.h"
#include "platform/server/Dialect.h"
#include "platform/server/ProcedureCatalog.h"
#include "registration/frmRegister.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

const QString kLastName = QStringLiteral("BENCHREGISTERED");

struct Counters
{
    QString idNum, hemoNum;
};

Counters readCounters()
{
    Recordset rs = Db().query(QStringLiteral(
        "SELECT (SELECT LastValue FROM HEMODIALYSIS..tbHemoCounter WHERE CounterName = 'HemoIDNum') AS IDNum, "
        "(SELECT LastValue FROM HEMODIALYSIS..tbHemoCounter WHERE CounterName = 'HemoNum') AS HemoNum"));
    return {rs.text(0), rs.text(1)};
}

// Removes what the registrations of the run stored and gives the counters their values back.
void putBack(const Counters& counters)
{
    Connection& c = Db();
    c.exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum IN "
                          "(SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE LastName = ?)"),
           {kLastName});
    c.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMaster WHERE LastName = ?"), {kLastName});
    c.exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = ? WHERE CounterName = 'HemoIDNum'"),
           {counters.idNum});
    c.exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = ? WHERE CounterName = 'HemoNum'"),
           {counters.hemoNum});
}

// A blank registration window with a new patient's entries, as the user leaves them before Save.
std::unique_ptr<frmRegister> filledWindow()
{
    CurrentPatient.CurrentHospNum = QString();
    Registration.RegIDNum = QString();
    auto w = std::make_unique<frmRegister>();
    w->Form_Load();
    w->txtName[0]->setText(kLastName);
    w->txtName[1]->setText(QStringLiteral("JOSE"));
    w->txtName[2]->setText(QStringLiteral("RAMOS"));
    w->mskBirthDate->setShownDate(QDate(1970, 2, 28));
    w->txtBirth[1]->setText(QStringLiteral("56"));
    w->txtTown->setText(QStringLiteral("3100"));
    w->txtNationality->setText(QStringLiteral("01"));
    w->txtCivil->setText(QStringLiteral("M"));
    w->txtChief->setPlainText(QStringLiteral("BODY WEAKNESS"));
    return w;
}

void BM_RegisterChargePatient_Save(benchmark::State& state)
{
    signOnSyntheticHospital();
    Get_ServerDate();
    const Counters counters = readCounters();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = filledWindow();
        state.ResumeTiming();
        w->cmdSave_Click();
        state.PauseTiming();
        if (!Registration.PatientRegistered) {
            state.SkipWithError("the registration was not saved");
            break;
        }
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        putBack(counters);
        state.ResumeTiming();
    }
    putBack(counters);
}

// The statements of the save, in its order: the master file's new number and record, the two
// number procedures, the master file's account, the registration row. On the file through the bare
// API; on a server through its bare client library, each as the server's translation writes it.
void BM_RegisterChargePatient_BareSql(benchmark::State& state)
{
    signOnSyntheticHospital();
    const Counters counters = readCounters();
    auto statementsOf = [](const char* procedure) {
        return ProcedureCatalog::find(QString::fromLatin1(procedure))->sourceStatements;
    };
    QStringList sql = {
        QStringLiteral(
            "SELECT COALESCE(MAX(CAST(HospNum AS INTEGER) COLLATE BINARY), 100000) + 1 AS NextNum FROM PATIENT_DATA..tbMaster "
            "WHERE HospNum <> '' AND HospNum NOT GLOB '*[^0-9]*'"),
        QStringLiteral(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, "
            "NationalityID, CivilStatusID, HouseStreet, Barangay, ZipCode, AccountNum, BarangayCaptain, DateCreated) "
            "VALUES (@HospNum, @LastName, 'JOSE', 'RAMOS', 'M', '1970-02-28', '56', '01', 'M', '', '', '3100', '', '', "
            "GETDATE())"),
    };
    sql << statementsOf("HEMODIALYSIS..sp_NewHemoIDNum") << statementsOf("HEMODIALYSIS..sp_NewHemoNum");
    sql << QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbMaster WHERE HospNum = @HospNum")
        << QStringLiteral(
               "UPDATE PATIENT_DATA..tbMaster SET LastName = @LastName, FirstName = 'JOSE', MiddleName = 'RAMOS', "
               "Sex = 'M', BirthDate = '1970-02-28', Age = '56', NationalityID = '01', CivilStatusID = 'M', "
               "HouseStreet = '', Barangay = '', ZipCode = '3100', AccountNum = @HospNum, BarangayCaptain = '' "
               "WHERE HospNum = @HospNum");
    sql << statementsOf("HEMODIALYSIS..sp_UpdateHemoMaster");
    // The values of every statement after the first, the new hospital number read first going
    // into every one that names it.
    const auto valuesFor = [](const QString& hospNum) {
        const QString idNum = QStringLiteral("B%1").arg(hospNum);
        return QList<std::pair<const char*, QString>>{
            {"@HospNum", hospNum}, {"@LastName", kLastName}, {"@IDNum", idNum}, {"@HemoNum", idNum},
            {"@AdmDate", QStringLiteral("12/14/2026 10:00:00 AM")}, {"@AccountNum", hospNum},
            {"@OPDStatus", QStringLiteral("H")}, {"@TypeOfPatient", QStringLiteral("N")},
            {"@AccountType", QStringLiteral("P")}, {"@Complaints", QStringLiteral("BODY WEAKNESS")},
            {"@PatientType", QStringLiteral("O")}, {"@Classification", QString()},
            {"@EmployeeCode", QStringLiteral("E-BENCH")}};
    };
    if (benchOnServer()) {
        std::vector<ServerBare> prepared{prepareServerBare(QStringLiteral("BEGIN"), {})};
        for (const QString& s : sql)
            prepared.push_back(prepareServerBare(s, {}));
        prepared.push_back(prepareServerBare(QStringLiteral("COMMIT"), {}));
        pg_conn* conn = bareServerConnection();
        for (auto _ : state) {
            prepared[0].run(conn);
            PGresult* next = PQexecPrepared(conn, prepared[1].name.constData(), 0, nullptr, nullptr, nullptr, 0);
            if (PQresultStatus(next) != PGRES_TUPLES_OK || PQntuples(next) != 1)
                qFatal("the bare next number: %s", PQresultErrorMessage(next));
            const QString hospNum = QString::fromUtf8(PQgetvalue(next, 0, 0));
            PQclear(next);
            for (size_t i = 2; i < prepared.size(); ++i) {
                for (const auto& [name, value] : valuesFor(hospNum))
                    prepared[i].bind(QString::fromLatin1(name), value);
                prepared[i].run(conn);
            }
            state.PauseTiming();
            putBack(counters);
            state.ResumeTiming();
        }
        putBack(counters);
        return;
    }
    std::vector<sqlite3_stmt*> prepared{prepareBare(QStringLiteral("BEGIN IMMEDIATE"))};
    for (const QString& s : sql)
        prepared.push_back(prepareBare(Dialect::translate(s)));
    prepared.push_back(prepareBare(QStringLiteral("COMMIT")));
    for (auto _ : state) {
        sqlite3_step(prepared[0]);
        sqlite3_reset(prepared[0]);
        sqlite3_step(prepared[1]);
        const QString hospNum = QString::number(sqlite3_column_int64(prepared[1], 0));
        sqlite3_reset(prepared[1]);
        for (size_t i = 2; i < prepared.size(); ++i) {
            sqlite3_stmt* stmt = prepared[i];
            for (const auto& [name, value] : valuesFor(hospNum))
                bindText(stmt, name, value);
            stepAll(stmt);
        }
        state.PauseTiming();
        putBack(counters);
        state.ResumeTiming();
    }
    for (sqlite3_stmt* stmt : prepared)
        sqlite3_finalize(stmt);
    putBack(counters);
}

BENCHMARK(BM_RegisterChargePatient_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterChargePatient_BareSql)->Unit(benchmark::kMillisecond);

} // namespace
