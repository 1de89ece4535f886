// The hemodialysis patient list on the large synthetic hospital: filling it, a last-name search and
// opening a patient's record to a filled header, each beside the bare SQL of the same rows, in one run.
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Connection.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerTrace.h"
#include "record/frmFinal.h"
#include "registration/frmHemoList.h"
#include "registration/frmSearch.h"
#include "registration/frmCashPatient.h"
#include "registration/frmPreviousPatient.h"
#include "registration/frmNurseReport.h"
#include "registration/frmSearchHemoPatients.h"
#include "base/DateText.h"
#include "shared/Database.h"
#include "base/MsgBox.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/SyntheticHospital.h"
#include "BenchHospital.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

void signOn() { signOnSyntheticHospital(); }

// The list as the nurse sees it: shown, and painted after every search.
frmHemoList& listWithSearch(int box, const QString& text)
{
    signOn();
    frmHemoList& list = frmHemoList::Get();
    if (!list.isVisible()) {
        list.resize(1280, 800);
        list.show();
    }
    for (QLineEdit* b : list.txtSearch)
        b->clear();
    if (box >= 0)
        list.txtSearch[box]->setText(text);
    return list;
}

// The event loop run for a moment, as it runs while the nurse looks at a window before her next
// click: a load's drawing may come a few turns after the click that made it (after a new sign-on,
// one turn left the list's grid drawing its new rows, 6-9 ms, to the record's opening timed next).
void settle()
{
    QElapsedTimer moment;
    moment.start();
    do
        QCoreApplication::processEvents();
    while (moment.elapsed() < 50);
}

// A charge in-patient of the list's first rows.
int inPatientRow(frmHemoList& list)
{
    for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
        if (list.MSHFlexList->TextMatrix(r, 7) == QLatin1String("I") &&
            list.MSHFlexList->TextMatrix(r, 9) == QLatin1String("H"))
            return r;
    return 0;
}

// The whole list with a charge in-patient's row current and drawn, as a nurse picks one to open;
// none (the benchmark skipped) when the list holds no such row.
frmHemoList* listOnAnInPatient(benchmark::State& state)
{
    frmHemoList& list = listWithSearch(-1, {});
    list.Command1[1]->click();
    const int row = inPatientRow(list);
    if (!row) {
        state.SkipWithError("no charge in-patient in the list");
        return nullptr;
    }
    list.MSHFlexList->setRow(row);
    // Painted, as the nurse sees it before she picks the row: an opening is not charged with the
    // list's own drawing of its load. The program shows the list in the main window's workspace,
    // where the record opens too; here the list is a window of its own, which going inactive when
    // the record's window takes the focus would paint whole again. So the main window is the
    // active one before the row is picked, as it is for the nurse.
    mdiHemoMenu::Get().activateWindow();
    settle();
    return &list;
}

// What opening the list's current row asks of the server, call by call, as the window makes it.
std::vector<TraceEntry> recordedOpening(frmHemoList& list)
{
    std::vector<TraceEntry> calls;
    ServerTrace::setHook([&calls](const TraceEntry& e) { calls.push_back(e); });
    list.MSHFlexList_DblClick();
    frmFinal::Get().Timer1_Timer();
    ServerTrace::clearHook();
    frmFinal::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return calls;
}

// The search values the lists are searched by: the start of a name as a nurse types it, which
// the commonest surname (SANTOS) and a few hundred rarer ones begin with, and the numbers of a
// registration, an admission and an out-patient visit that exist.
struct SearchValues
{
    QString lastName = QStringLiteral("SAN");
    QString hemoHospNum, hemoIDNum, admittedHospNum, admittedIDNum, visitHospNum, visitIDNum;
    QDate registeredOn;  // the day of the latest registration
};

const SearchValues& values()
{
    static const SearchValues v = [] {
        signOn();
        SearchValues out;
        auto pair = [](const char* sql, QString& hospNum, QString& idNum) {
            Recordset rs = Db().query(QString::fromLatin1(sql));
            if (rs.eof())
                return;
            hospNum = rs.text(0);
            idNum = rs.text(1);
        };
        pair("SELECT HospNum, IDNum FROM HEMODIALYSIS..tbHemoMaster ORDER BY AdmDate DESC LIMIT 1",
             out.hemoHospNum, out.hemoIDNum);
        const QString latest = Db().query(QStringLiteral("SELECT MAX(AdmDate) FROM HEMODIALYSIS..tbHemoMaster")).text(0);
        out.registeredOn = QDate::fromString(latest.left(10), Qt::ISODate);
        pair("SELECT HospNum, IDNum FROM PATIENT_DATA..tbPatient ORDER BY AdmDate DESC LIMIT 1",
             out.admittedHospNum, out.admittedIDNum);
        pair("SELECT HospNum, IDNum FROM PATIENT_DATA..tbOutpatient WHERE ERNum = '' ORDER BY AdmDate DESC LIMIT 1",
             out.visitHospNum, out.visitIDNum);
        return out;
    }();
    return v;
}

// One search of a list: the procedure and its values, and how its window is told to run it.
struct ListSearch
{
    const char* name;
    QString procedure;
    std::function<QVariantList()> parameters;
    std::function<void()> runWindow;  // fills the window's grid and paints it
    std::function<int()> windowRows;
    // Closes the window when its benchmark is over, as the nurse closes a list she is done with.
    std::function<void()> close = [] {};
};


// The machine's memory as a step meets it: a random walk over 4 MB, in nanoseconds a load. On a
// shared virtual machine the last-level cache is shared with other guests, and the same walk reads
// 20 ns a load in one process and 100 in the next; a step whose pages no longer fit slows with it,
// the program's and its bare twin's alike. Measured beside each query, so the table can say in
// which state each figure was taken.
double memoryWalkNs()
{
    constexpr std::size_t kLine = 64;
    constexpr std::size_t kLines = (std::size_t(4) << 20) / kLine;
    static const std::vector<std::uint64_t> walk = [] {
        std::vector<std::uint32_t> order(kLines);
        std::iota(order.begin(), order.end(), 0u);
        std::shuffle(order.begin(), order.end(), std::mt19937(20261215));
        std::vector<std::uint64_t> next(kLines * (kLine / sizeof(std::uint64_t)));
        for (std::size_t i = 0; i < kLines; ++i)
            next[std::size_t(order[i]) * (kLine / sizeof(std::uint64_t))] =
                std::uint64_t(order[(i + 1) % kLines]) * (kLine / sizeof(std::uint64_t));
        return next;
    }();
    constexpr int kLoads = 200000;
    std::uint64_t at = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLoads; ++i)
        at = walk[at];
    const auto took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(at);
    return std::chrono::duration<double, std::nano>(took).count() / kLoads;
}

// Pages of the file a connection used since the last call. `read`: read in (from the system's file
// cache or the disk), none for a warm search whose pages fit the connection's cache. `visited`: read
// or found in the cache, a step's work in the trees, which the machine's moods leave alone; set
// beside the time, it tells a deeper tree from a slower machine. Status reads, a few nanoseconds,
// the same on both sides of a pair.
struct Pages
{
    int read = 0;
    int visited = 0;
};

Pages pagesAgain(sqlite3* db)
{
    // A server's pages are its own: nothing counted.
    if (!db)
        return {};
    int hits = 0, misses = 0, highwater = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_HIT, &hits, &highwater, 1);
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highwater, 1);
    return {misses, hits + misses};
}

// The list's procedure as its bare twin runs it, its values bound: on the file its statement on the
// bare API's own connection; on a server its statements, as the program sends them, on the bare
// client library's connection.
class ListTwin
{
public:
    explicit ListTwin(const ListSearch& search)
    {
        const Procedure* p = ProcedureCatalog::find(search.procedure);
        const QVariantList values = search.parameters();
        if (benchOnServer()) {
            for (const QString& statement : p->sourceStatements)
                m_onServer.push_back(prepareServerBare(statement, values, p->parameters));
            return;
        }
        m_stmt = prepareBare(p->statements.last());
        for (int i = 0; i < p->parameters.size(); ++i)
            bindText(m_stmt, p->parameters[i].toUtf8().constData(), i < values.size() ? values[i].toString() : QString());
    }
    ~ListTwin()
    {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
    }
    ListTwin(const ListTwin&) = delete;
    ListTwin& operator=(const ListTwin&) = delete;

    // The rows of its last statement that returns rows.
    int run()
    {
        if (m_stmt)
            return stepAll(m_stmt);
        int rows = 0;
        for (const ServerBare& statement : m_onServer)
            if (const int returned = statement.run(bareServerConnection()); returned >= 0)
                rows = returned;
        return rows;
    }
    // The file's bare connection, for its page counts; none on a server.
    sqlite3* db() const { return m_stmt ? sqlite3_db_handle(m_stmt) : nullptr; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<ServerBare> m_onServer;
};

// The list's procedure as its statement, walked by the bare API on its own connection.
void runBareSearch(benchmark::State& state, const ListSearch& search)
{
    signOn();
    ListTwin twin(search);
    int rows = 0;
    Pages pages;
    sqlite3* db = twin.db();
    const double memoryBefore = memoryWalkNs();
    for (auto _ : state) {
        pagesAgain(db);
        rows = twin.run();
        pages = pagesAgain(db);
    }
    state.counters["rows"] = rows;
    state.counters["pages_read"] = pages.read;
    state.counters["pages_visited"] = pages.visited;
    state.counters["memory_ns"] = (memoryBefore + memoryWalkNs()) / 2;
}

// The same procedure called through the program's call layer, every field of every row read as text,
// in turn with its bare twin (`bare_ms`, the bare statement's mean over the same iterations): the
// two meet the machine in the same moment, which two runs of half a second each one after the
// other did not (a 60-80 us twin read 56 in one round and 74 in the next, the program's call
// alike). Which of the two goes first changes from one iteration to the next. The time is the
// program's call alone.
void runQuerySearch(benchmark::State& state, const ListSearch& search)
{
    signOn();
    const QVariantList values = search.parameters();
    ListTwin bare(search);
    int rows = 0, bareRows = 0;
    Pages pages;
    double bareSeconds = 0;
    std::int64_t turns = 0;
    const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    const auto runBare = [&] {
        const auto start = std::chrono::steady_clock::now();
        bareRows = bare.run();
        bareSeconds += seconds(start, std::chrono::steady_clock::now());
    };
    const double memoryBefore = memoryWalkNs();
    for (auto _ : state) {
        const bool bareFirst = turns++ % 2;
        if (bareFirst)
            runBare();
        pagesAgain(Db().handle());
        const auto start = std::chrono::steady_clock::now();
        Recordset rs = Db().CallProcedure(search.procedure, values);
        qsizetype total = 0;
        rows = 0;
        for (; !rs.eof(); rs.MoveNext(), ++rows)
            for (int f = 0; f < rs.FieldCount(); ++f)
                total += rs.text(f).size();
        benchmark::DoNotOptimize(total);
        state.SetIterationTime(seconds(start, std::chrono::steady_clock::now()));
        pages = pagesAgain(Db().handle());
        if (!bareFirst)
            runBare();
    }
    if (bareRows != rows) {
        state.SkipWithError("the bare twin gave other rows than the program's call");
        return;
    }
    if (turns)
        state.counters["bare_ms"] = bareSeconds / double(turns) * 1000;
    state.counters["rows"] = rows;
    state.counters["pages_read"] = pages.read;
    state.counters["pages_visited"] = pages.visited;
    state.counters["memory_ns"] = (memoryBefore + memoryWalkNs()) / 2;
}

void runWindowSearch(benchmark::State& state, const ListSearch& search)
{
    signOn();
    for (auto _ : state)
        search.runWindow();
    state.counters["rows"] = search.windowRows();
    search.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The same search as the first one after a sign-on: the connection new (no statement prepared, none
// of the file's pages in its cache), the window open already, as the nurse opens it and then types.
void runFirstWindowSearch(benchmark::State& state, const ListSearch& search)
{
    signOn();
    search.runWindow();
    int pagesRead = 0;
    for (auto _ : state) {
        state.PauseTiming();
        signOnSyntheticHospitalAnew();
        pagesAgain(Db().handle());
        state.ResumeTiming();
        search.runWindow();
        state.PauseTiming();
        pagesRead = pagesAgain(Db().handle()).read;
        state.ResumeTiming();
    }
    state.counters["rows"] = search.windowRows();
    state.counters["pages_read"] = pagesRead;
    search.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmSearch& registrationSearch(int option, int box, const QString& text)
{
    signOn();
    frmSearch& window = frmSearch::Get();
    if (!window.isVisible()) {
        window.resize(1280, 800);
        window.show();
    }
    window.optPatientType[option]->setEnabled(true);
    window.optPatientType[option]->setChecked(true);
    for (QLineEdit* b : window.txtSearch)
        b->clear();
    window.txtSearch[box]->setText(text);
    return window;
}

void searchRegistration(int option, int box, const QString& text)
{
    frmSearch& window = registrationSearch(option, box, text);
    window.Command1[0]->click();
    window.repaint();
    QCoreApplication::processEvents();
}

void searchHemoList(int box, const QString& text, int button)
{
    frmHemoList& list = listWithSearch(box, text);
    list.Command1[button]->click();
    list.repaint();
    QCoreApplication::processEvents();
}

const QString kHemoList = QStringLiteral("HEMODIALYSIS..sp_List_HemoPatient");
const QString kRegistrationSearch = QStringLiteral("HEMODIALYSIS..sp_Get_HemoPatient");

// A picker as its caller makes it: most stand alone; the day's patient search writes into the
// schedule sheet that opened it.
template <typename Picker>
Picker* newPicker() { return new Picker(); }
template <>
frmSearchHemoPatients* newPicker<frmSearchHemoPatients>()
{
    static frmNurseReport* sheet = new frmNurseReport();
    return new frmSearchHemoPatients(*sheet);
}

// A modal picker of the family, shown as the nurse sees it, searched and painted.
template <typename Picker>
Picker& picker()
{
    static Picker* window = [] {
        Picker* w = newPicker<Picker>();
        w->resize(1280, 800);
        w->show();
        return w;
    }();
    return *window;
}

template <typename Picker>
void searchPicker(int box, const QString& text, bool dated)
{
    Picker& window = picker<Picker>();
    if (!window.isVisible())
        window.show();
    if (dated)
        window.dtpDateRegistered->setDate(values().registeredOn);
    for (QLineEdit* b : window.txtSearch)
        if (b)
            b->clear();
    window.txtSearch[box]->setText(text);
    // Search takes a text; with none, Refresh lists what the date alone gives.
    window.Command1[text.isEmpty() ? 1 : 0]->click();
    window.repaint();
    QCoreApplication::processEvents();
}

int hemoListRows() { return frmHemoList::Get().MSHFlexList->Rows() - 1; }
int searchRows() { return frmSearch::Get().MSHFlexList->Rows() - 1; }

// Every list and search a nurse runs, each as the window shows it (painted), as the program's call
// of its procedure (the query part) and as the bare statement.
std::vector<ListSearch> listSearches()
{
    // The registration search's patient-type options, in their order on the window.
    struct Opt { enum : int { InPatient = 0, OutPatient = 1, ERPatient = 2 }; };
    auto reg = [](const char* name, const char* kind, int option, int box, std::function<QString()> text) {
        return ListSearch{name, kRegistrationSearch,
                          [kind, box, text] {
                              QVariantList v{QString::fromLatin1(kind), QString(), QString(), QString()};
                              v[1 + box] = text();
                              return v;
                          },
                          [option, box, text] { searchRegistration(option, box, text()); }, searchRows,
                          [] { frmSearch::Unload(); }};
    };
    auto previous = [](const char* name, int box, std::function<QString()> text) {
        return ListSearch{name, QStringLiteral("HEMODIALYSIS..sp_ListPrevious_HemoPatient"),
                          [box, text] {
                              QVariantList v{QString(), QString(), QString(),
                                             DateText::shortDate(values().registeredOn)};
                              v[box] = text();
                              return v;
                          },
                          [box, text] { searchPicker<frmPreviousPatient>(box, text(), true); },
                          [] { return picker<frmPreviousPatient>().MSHFlexList->Rows() - 1; },
                          [] { picker<frmPreviousPatient>().hide(); }};
    };
    auto hemo = [](const char* name, int box, std::function<QString()> text) {
        return ListSearch{name, kHemoList,
                          [box, text] {
                              QVariantList v{QString(), QString(), QString()};
                              if (box >= 0)
                                  v[box] = text();
                              return v;
                          },
                          [box, text] { searchHemoList(box, box >= 0 ? text() : QString(), box >= 0 ? 0 : 1); },
                          hemoListRows};
    };
    return {
        hemo("BM_HemoList_Fill", -1, [] { return QString(); }),
        hemo("BM_HemoList_LastNameSearch", 0, [] { return values().lastName; }),
        hemo("BM_HemoList_HospNumSearch", 1, [] { return values().hemoHospNum; }),
        hemo("BM_HemoList_AdmissionSearch", 2, [] { return values().hemoIDNum; }),
        reg("BM_RegSearch_InPatient_LastName", "A", Opt::InPatient, 0, [] { return values().lastName; }),
        reg("BM_RegSearch_InPatient_HospNum", "A", Opt::InPatient, 1, [] { return values().admittedHospNum; }),
        reg("BM_RegSearch_InPatient_Admission", "A", Opt::InPatient, 2, [] { return values().admittedIDNum; }),
        reg("BM_RegSearch_OutPatient_LastName", "O", Opt::OutPatient, 0, [] { return values().lastName; }),
        reg("BM_RegSearch_OutPatient_HospNum", "O", Opt::OutPatient, 1, [] { return values().visitHospNum; }),
        reg("BM_RegSearch_OutPatient_Admission", "O", Opt::OutPatient, 2, [] { return values().visitIDNum; }),
        reg("BM_RegSearch_ERPatient_LastName", "E", Opt::ERPatient, 0, [] { return values().lastName; }),
        previous("BM_PreviousList_LastName", 0, [] { return values().lastName; }),
        previous("BM_PreviousList_HospNum", 1, [] { return values().hemoHospNum; }),
        previous("BM_PreviousList_Day", 0, [] { return QString(); }),
        ListSearch{"BM_CashList_LastName", QStringLiteral("HEMODIALYSIS..sp_List_CashPatient"),
                   [] { return QVariantList{values().lastName, QString()}; },
                   [] { searchPicker<frmCashPatient>(0, values().lastName, false); },
                   [] { return picker<frmCashPatient>().MSHFlexList->Rows() - 1; },
                   [] { picker<frmCashPatient>().hide(); }},
        ListSearch{"BM_DayList_LastName", QStringLiteral("HEMODIALYSIS..sp_HemoPatientLists"),
                   [] {
                       return QVariantList{values().lastName, QString(), QString(),
                                           DateText::shortDate(values().registeredOn)};
                   },
                   [] { searchPicker<frmSearchHemoPatients>(0, values().lastName, true); },
                   [] { return picker<frmSearchHemoPatients>().MSHFlexList->Rows() - 1; },
                   [] { picker<frmSearchHemoPatients>().hide(); }},
        ListSearch{"BM_DayList_Day", QStringLiteral("HEMODIALYSIS..sp_HemoPatientLists"),
                   [] { return QVariantList{QString(), QString(), QString(), DateText::shortDate(values().registeredOn)}; },
                   [] { searchPicker<frmSearchHemoPatients>(0, QString(), true); },
                   [] { return picker<frmSearchHemoPatients>().MSHFlexList->Rows() - 1; },
                   [] { picker<frmSearchHemoPatients>().hide(); }},
    };
}

constexpr double kPairWarmUp = 0.1;  // seconds

const bool kListSearchesRegistered = [] {
    for (const ListSearch& search : listSearches()) {
        const std::string name = search.name;
        if (search.runWindow) {
            benchmark::RegisterBenchmark(name.c_str(), [search](benchmark::State& s) { runWindowSearch(s, search); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "_FirstAfterSignOn").c_str(),
                                         [search](benchmark::State& s) { runFirstWindowSearch(s, search); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
        }
        // The program's call (its ratio to the twin run in turn with it is the goal) and the bare
        // statement alone (the bare figure beside the painted window's): each is run a moment
        // before it is timed, so neither pays for the pages and caches the one before it left cold.
        benchmark::RegisterBenchmark((name + "_Query").c_str(), [search](benchmark::State& s) { runQuerySearch(s, search); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->MinWarmUpTime(kPairWarmUp);
        benchmark::RegisterBenchmark((name + "_BareSql").c_str(), [search](benchmark::State& s) { runBareSearch(s, search); })
            ->Unit(benchmark::kMillisecond)
            ->MinWarmUpTime(kPairWarmUp);
    }
    return true;
}();

// The record drawn as the program draws it: the opening's own events run, and the window is painted
// once, when its layouts have settled. A paint forced before them (a repaint) was painted again by
// them on the first opening after a sign-on, a second paint the program never makes.
class RecordPainted : public QObject
{
public:
    explicit RecordPainted(QWidget& record) : m_record(record) { m_record.installEventFilter(this); }
    ~RecordPainted() override { m_record.removeEventFilter(this); }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_painted = m_painted || event->type() == QEvent::Paint;
        return false;
    }

private:
    QWidget& m_record;
    bool m_painted = false;
};

// From the double-click on the row to the record's header filled and drawn: the list's current-patient
// load, the record window's load and its header load (the one-shot timer's tick, run at once).
void BM_OpenRecord(benchmark::State& state)
{
    frmHemoList* picked = listOnAnInPatient(state);
    if (!picked)
        return;
    frmHemoList& list = *picked;
    takeBoxesShown();
    const int calls = int(recordedOpening(list).size());
    if (const QString boxes = takeBoxesShown(); !boxes.isEmpty()) {
        state.SkipWithError(("the opening showed a box: " + boxes.toStdString()).c_str());
        return;
    }
    for (auto _ : state) {
        list.MSHFlexList_DblClick();
        frmFinal& record = frmFinal::Get();
        record.Timer1_Timer();
        {
            RecordPainted drawn(record);
            QCoreApplication::processEvents();
            if (!drawn.painted()) {
                state.SkipWithError("the record was not painted");
                break;
            }
        }
        if (record.txtPatient->text().startsWith(u' ')) {
            state.SkipWithError("the header was not filled");
            break;
        }
        state.PauseTiming();
        frmFinal::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["calls"] = calls;
}

// The same opening's calls to the server, recorded from the window itself and replayed through the
// bare API (on a server, its bare client library), every statement prepared once: the work the window asks of the database, without the
// call layer and the window.
void BM_OpenRecord_BareSql(benchmark::State& state)
{
    frmHemoList* picked = listOnAnInPatient(state);
    if (!picked)
        return;
    frmHemoList& list = *picked;
    BareReplay replay(recordedOpening(list));
    for (auto _ : state)
        replay.run();
    state.counters["statements"] = double(replay.statements());
}

BENCHMARK(BM_OpenRecord)->Unit(benchmark::kMillisecond);

// The first opening after a sign-on: the connection new, the list filled on it (as the nurse fills
// it before she picks a row), then the double-click to the record painted.
void BM_OpenRecord_FirstAfterSignOn(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        signOnSyntheticHospitalAnew();
        frmHemoList* picked = listOnAnInPatient(state);
        if (!picked)
            return;
        takeBoxesShown();
        state.ResumeTiming();
        picked->MSHFlexList_DblClick();
        frmFinal& record = frmFinal::Get();
        record.Timer1_Timer();
        bool painted = false;
        {
            RecordPainted drawn(record);
            QCoreApplication::processEvents();
            painted = drawn.painted();
        }
        state.PauseTiming();
        if (!painted) {
            state.SkipWithError("the record was not painted");
            return;
        }
        if (const QString boxes = takeBoxesShown(); !boxes.isEmpty()) {
            state.SkipWithError(("the opening showed a box: " + boxes.toStdString()).c_str());
            return;
        }
        frmFinal::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRecord_FirstAfterSignOn)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenRecord_BareSql)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kPairWarmUp);

// The same opening's calls made again through the program's call layer: the query part.
void BM_OpenRecord_Query(benchmark::State& state)
{
    frmHemoList* picked = listOnAnInPatient(state);
    if (!picked)
        return;
    frmHemoList& list = *picked;
    runThroughProgram(state, recordedOpening(list));
}
BENCHMARK(BM_OpenRecord_Query)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kPairWarmUp);

} // namespace
