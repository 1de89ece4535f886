// The hemodialysis patient list on the large synthetic hospital: filling it, a last-name search and
// opening a patient's record to a filled header, each beside the bare SQL of the same rows, in one run.
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Connection.h"
#include "platform/server/Dialect.h"
#include "platform/server/ProcedureCatalog.h"
#include "record/frmFinal.h"
#include "registration/frmHemoList.h"
#include "shared/Database.h"
#include "base/MsgBox.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/SyntheticHospital.h"
#include "BenchHospital.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sqlite3.h>

namespace {

void signOn() { signOnSyntheticHospital(); }

frmHemoList& listWithSearch(int box, const QString& text)
{
    signOn();
    frmHemoList& list = frmHemoList::Get();
    for (QLineEdit* b : list.txtSearch)
        b->clear();
    if (box >= 0)
        list.txtSearch[box]->setText(text);
    return list;
}

// The list procedure's own statement, with the three search texts.
void runBareList(benchmark::State& state, const QString& lastName)
{
    signOn();
    const Procedure* p = ProcedureCatalog::find(QStringLiteral("HEMODIALYSIS..sp_List_HemoPatient"));
    sqlite3_stmt* stmt = prepareBare(p->statements.last());
    bindText(stmt, "@LastName", lastName);
    bindText(stmt, "@HospNum", QString());
    bindText(stmt, "@IDNum", QString());
    int rows = 0;
    for (auto _ : state)
        rows = stepAll(stmt);
    sqlite3_finalize(stmt);
    state.counters["rows"] = rows;
}

void runList(benchmark::State& state, int box, const QString& text, int button)
{
    frmHemoList& list = listWithSearch(box, text);
    for (auto _ : state)
        list.Command1[button]->click();
    state.counters["rows"] = list.MSHFlexList->Rows() - 1;
}

void BM_HemoList_Fill(benchmark::State& state) { runList(state, -1, {}, 1); }
void BM_HemoList_Fill_BareSql(benchmark::State& state) { runBareList(state, {}); }
void BM_HemoList_LastNameSearch(benchmark::State& state) { runList(state, 0, QStringLiteral("SANTOS"), 0); }
void BM_HemoList_LastNameSearch_BareSql(benchmark::State& state) { runBareList(state, QStringLiteral("SANTOS")); }

// A charge in-patient of the list's first rows.
int inPatientRow(frmHemoList& list)
{
    for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
        if (list.MSHFlexList->TextMatrix(r, 7) == QLatin1String("I") &&
            list.MSHFlexList->TextMatrix(r, 9) == QLatin1String("H"))
            return r;
    return 0;
}

// From the double-click on the row to the record's header filled: the list's current-patient load,
// the record window's load and its header load (the one-shot timer's tick, run at once).
void BM_OpenRecord_ToFilledHeader(benchmark::State& state)
{
    frmHemoList& list = listWithSearch(-1, {});
    list.Command1[1]->click();
    const int row = inPatientRow(list);
    if (!row) {
        state.SkipWithError("no charge in-patient in the list");
        return;
    }
    list.MSHFlexList->setRow(row);
    for (auto _ : state) {
        list.MSHFlexList_DblClick();
        frmFinal& record = frmFinal::Get();
        record.Timer1_Timer();
        if (record.txtPatient->text().startsWith(u' ')) {
            state.SkipWithError("the header was not filled");
            break;
        }
        state.PauseTiming();
        frmFinal::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The rows that opening reads, through the bare API: the patient, the admission with its room and
// doctors, the registration's account, the admission's extension with diet and package, the free
// laboratory offer.
void BM_OpenRecord_BareSql(benchmark::State& state)
{
    frmHemoList& list = listWithSearch(-1, {});
    list.Command1[1]->click();
    const int row = inPatientRow(list);
    if (!row) {
        state.SkipWithError("no charge in-patient in the list");
        return;
    }
    const QString hospNum = list.MSHFlexList->TextMatrix(row, 1);
    const QString idNum = list.MSHFlexList->TextMatrix(row, 2);
    const QStringList statements = {
        QStringLiteral("SELECT m.*, n.Nationality, cs.CivilStatus, a.Town, a.Province, c.Company "
                       "FROM PATIENT_DATA..tbMaster m "
                       "LEFT JOIN BUILD_FILE..tbCoNationality n ON n.NationalityID = m.NationalityID "
                       "LEFT JOIN BUILD_FILE..tbCoCivilStatus cs ON cs.CivilStatusID = m.CivilStatusID "
                       "LEFT JOIN BUILD_FILE..tbCoAddress a ON a.ZipCode = m.ZipCode "
                       "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = m.AccountNum WHERE m.HospNum = @HospNum"),
        QStringLiteral("SELECT p.*, r.RoomClassID, r.RoomRate, s.Station, d1.LastName, d2.LastName, d3.LastName, c.Company "
                       "FROM PATIENT_DATA..tbPatient p LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                       "LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID "
                       "LEFT JOIN BUILD_FILE..tbCoDoctor d1 ON d1.DoctorID = p.AttendingDoctor1 "
                       "LEFT JOIN BUILD_FILE..tbCoDoctor d2 ON d2.DoctorID = p.AttendingDoctor2 "
                       "LEFT JOIN BUILD_FILE..tbCoDoctor d3 ON d3.DoctorID = p.AdmittingDoctor "
                       "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = p.AccountNum WHERE p.IDNum = @IDNum"),
        QStringLiteral("SELECT h.AccountNum, h.HospNum, h.Classification, c.Company FROM HEMODIALYSIS..tbHemoMaster h "
                       "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = h.AccountNum "
                       "WHERE h.HospNum = @HospNum AND h.IDNum = @IDNum ORDER BY h.AdmDate DESC"),
        QStringLiteral("SELECT p.*, d.Diet, e.Description FROM PATIENT_DATA..tbPatient2 p "
                       "LEFT JOIN BUILD_FILE..tbCoDiet d ON d.DietID = p.DietID "
                       "LEFT JOIN BUILD_FILE..tbExecPackageCode e ON e.PackageID = p.PackageId WHERE p.IDNum = @IDNum"),
        QStringLiteral("SELECT FreeLabCount FROM HEMODIALYSIS..tbHemoFreeLab WHERE HospNum = @HospNum AND IDNum = @IDNum"),
    };
    std::vector<sqlite3_stmt*> prepared;
    for (const QString& s : statements) {
        sqlite3_stmt* stmt = prepareBare(Dialect::translate(s));
        bindText(stmt, "@HospNum", hospNum);
        bindText(stmt, "@IDNum", idNum);
        prepared.push_back(stmt);
    }
    for (auto _ : state)
        for (sqlite3_stmt* stmt : prepared)
            stepAll(stmt);
    for (sqlite3_stmt* stmt : prepared)
        sqlite3_finalize(stmt);
}

BENCHMARK(BM_HemoList_Fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HemoList_Fill_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HemoList_LastNameSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HemoList_LastNameSearch_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRecord_ToFilledHeader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRecord_BareSql)->Unit(benchmark::kMillisecond);

} // namespace

