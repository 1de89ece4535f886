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
// number procedures, the master file's account, the registration row.
void BM_RegisterChargePatient_BareSql(benchmark::State& state)
{
    signOnSyntheticHospital();
    const Counters counters = readCounters();
    auto statementsOf = [](const char* procedure) {
        return ProcedureCatalog::find(QString::fromLatin1(procedure))->statements;
    };
    QStringList sql = {
        QStringLiteral("BEGIN IMMEDIATE"),
        Dialect::translate(QStringLiteral(
            "SELECT COALESCE(MAX(CAST(HospNum AS INTEGER) COLLATE BINARY), 100000) + 1 AS NextNum FROM PATIENT_DATA..tbMaster "
            "WHERE HospNum <> '' AND HospNum NOT GLOB '*[^0-9]*'")),
        Dialect::translate(QStringLiteral(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, "
            "NationalityID, CivilStatusID, HouseStreet, Barangay, ZipCode, AccountNum, BarangayCaptain, DateCreated) "
            "VALUES (@HospNum, @LastName, 'JOSE', 'RAMOS', 'M', '1970-02-28', '56', '01', 'M', '', '', '3100', '', '', "
            "GETDATE())")),
    };
    sql << statementsOf("HEMODIALYSIS..sp_NewHemoIDNum") << statementsOf("HEMODIALYSIS..sp_NewHemoNum");
    sql << Dialect::translate(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbMaster WHERE HospNum = @HospNum"))
        << Dialect::translate(QStringLiteral(
               "UPDATE PATIENT_DATA..tbMaster SET LastName = @LastName, FirstName = 'JOSE', MiddleName = 'RAMOS', "
               "Sex = 'M', BirthDate = '1970-02-28', Age = '56', NationalityID = '01', CivilStatusID = 'M', "
               "HouseStreet = '', Barangay = '', ZipCode = '3100', AccountNum = @HospNum, BarangayCaptain = '' "
               "WHERE HospNum = @HospNum"));
    sql << statementsOf("HEMODIALYSIS..sp_UpdateHemoMaster") << QStringLiteral("COMMIT");
    std::vector<sqlite3_stmt*> prepared;
    for (const QString& s : sql)
        prepared.push_back(prepareBare(s));
    for (auto _ : state) {
        // The new hospital number read first goes into every statement that names it.
        sqlite3_step(prepared[0]);
        sqlite3_reset(prepared[0]);
        sqlite3_step(prepared[1]);
        const QString hospNum = QString::number(sqlite3_column_int64(prepared[1], 0));
        sqlite3_reset(prepared[1]);
        const QString idNum = QStringLiteral("B%1").arg(hospNum);
        for (size_t i = 2; i < prepared.size(); ++i) {
            sqlite3_stmt* stmt = prepared[i];
            bindText(stmt, "@HospNum", hospNum);
            bindText(stmt, "@LastName", kLastName);
            bindText(stmt, "@IDNum", idNum);
            bindText(stmt, "@HemoNum", idNum);
            bindText(stmt, "@AdmDate", QStringLiteral("12/14/2026 10:00:00 AM"));
            bindText(stmt, "@AccountNum", hospNum);
            bindText(stmt, "@OPDStatus", QStringLiteral("H"));
            bindText(stmt, "@TypeOfPatient", QStringLiteral("N"));
            bindText(stmt, "@AccountType", QStringLiteral("P"));
            bindText(stmt, "@Complaints", QStringLiteral("BODY WEAKNESS"));
            bindText(stmt, "@PatientType", QStringLiteral("O"));
            bindText(stmt, "@Classification", QString());
            bindText(stmt, "@EmployeeCode", QStringLiteral("E-BENCH"));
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
