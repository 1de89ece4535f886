#include "BenchHospital.h"
#include "SyntheticCopy.h"

#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/server/Connection.h"
#include "platform/server/FileEngine.h"
#include "platform/server/Dialect.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerTrace.h"
#include "shared/Database.h"
#include "base/MsgBox.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "record/frmFinal.h"
#include "support/SyntheticHospital.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <sqlite3.h>
#include <utility>

namespace {

// The bare twins' connection, once opened (bareConnection()).
sqlite3* g_bareConnection = nullptr;

const QString kUser = QStringLiteral("BENCHNURSE");
const QString kPassword = QStringLiteral("bench-password");

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const QByteArray bytes = value.toString().toUtf8();
    sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void removeBenchUser()
{
    auto c = Connection::open(benchHospitalPath());
    c->exec(QStringLiteral("DELETE FROM Password..tbPasswordUserDept WHERE UserID = ?"), {kUser});
    c->exec(QStringLiteral("DELETE FROM Password..tbPasswordUser WHERE UserID = ?"), {kUser});
}

// The benchmark's user, added once for the run. Other benchmarks of the run put their own program
// state in place (a test session, a start-up of their own); signing on again puts this one back.
struct BenchUser
{
    BenchUser()
    {
        removeBenchUser();
        auto c = Connection::open(benchHospitalPath());
        c->exec(QStringLiteral("INSERT INTO Password..tbPasswordUser (UserID, EmployeeCode, LastName, FirstName, "
                               "PasswordHash) VALUES (?, 'E-BENCH', 'BENCH', 'NURSE', ?)"),
                {kUser, clsSignedOn::hashPassword(kPassword)});
        c->exec(QStringLiteral("INSERT INTO Password..tbPasswordUserDept (UserID, DeptCode) VALUES (?, '9')"),
                {kUser});
        std::atexit(removeBenchUser);
    }
};

QString g_boxesShown;

struct SignedOnHospital
{
    clsSignedOn* signedOn = nullptr;

    SignedOnHospital() { signOnAnew(); }

    // A sign-on of its own: a connection of its own, which has prepared no statement and holds no
    // page of the file yet. The one before is left as it is (what the components of its time
    // still hold stays valid), not used again; it gives back the file's pages it kept, as the
    // program's connection does at rest. Kept, they would pile up over a run's new sign-ons and
    // fill the page stretch, and the benchmarks after would take their pages where the program's
    // never do. The bare twins' connection gives back its pages too: the library's allocator is
    // the process's, so they lie in the program's page stretch, where the program never has a
    // second connection's pages at a sign-on; left among the free ones, they kept the stretch's
    // large pages split, and the new connection's first search took its pages 4 kB at a time
    // (the hemodialysis list by name, after the list's fill and its twins: 45-48 ms, 26-31 without).
    void signOnAnew()
    {
        static BenchUser user;
        if (g_bareConnection)
            sqlite3_db_release_memory(g_bareConnection);
        if (signedOn && signedOn->Connected())
            signedOn->SQLConnection().releaseCache();
        signedOn = new clsSignedOn(benchHospitalPath());
        signedOn->setPasswordDeptCode(QStringLiteral("9"));
        const QString refusal = signedOn->signOn(kUser, kPassword);
        if (!refusal.isEmpty())
            qFatal("sign-on refused: %s", qPrintable(refusal));
    }

    // The program's state as this benchmark set it, whatever another benchmark left: the user
    // signed on and the components the main window starts after the sign-on, started by the main
    // window's own code, so that a record opens with everything it reads.
    void putInPlace()
    {
        if (SignedOn == signedOn && PatientFinder && WardRequest && WardResults)
            return;
        SignedOn = signedOn;
        MessageSeam::setBoxHandler([](const MessageSeam::Box& box) {
            g_boxesShown += box.text + QLatin1Char('\n');
            return int(vbNo);
        });
        MessageSeam::setDialogHandler([](QDialog*) { return 0; });
        mdiHemoMenu& main = mdiHemoMenu::Get();
        if (!main.startComponents())
            qFatal("the main window's components did not start");
        // Shown, as the nurse has it: the windows it holds are painted, not drawn into a hidden one.
        if (!main.isVisible()) {
            main.resize(1280, 900);
            main.show();
        }
    }
};

} // namespace

void closeAsTheNurseDoes(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

QString takeBoxesShown()
{
    return std::exchange(g_boxesShown, QString());
}

namespace {
SignedOnHospital& signedOnHospital()
{
    static SignedOnHospital* h = new SignedOnHospital;
    return *h;
}
} // namespace

void signOnSyntheticHospital() { signedOnHospital().putInPlace(); }

void signOnSyntheticHospitalAnew()
{
    signedOnHospital().signOnAnew();
    signedOnHospital().putInPlace();
}

frmFinal& openLatestInPatient() { return openLatestChargePatient(QStringLiteral("I")); }

frmFinal& openLatestChargePatient(const QString& patientType, const QString& also)
{
    signOnSyntheticHospital();
    Get_ServerDate();
    Recordset rs = Db().OpenRecordset(
        QStringLiteral("SELECT h.HemoNum, h.HospNum, h.IDNum FROM HEMODIALYSIS..tbHemoMaster h "
                       "WHERE h.OPDStatus = 'H' AND h.PatientType = ?") +
            (also.isEmpty() ? QString() : QStringLiteral(" AND ") + also) +
            QStringLiteral(" ORDER BY h.AdmDate DESC LIMIT 1"),
        {patientType});
    if (rs.eof())
        qFatal("the synthetic hospital has no charge patient of type %s", qPrintable(patientType));
    CurrentPatient.CurrentHemoNum = rs.text(0);
    CurrentPatient.CurrentHospNum = rs.text(1);
    CurrentPatient.CurrentAdmissionNum = rs.text(2);
    CurrentPatient.CurrentPatientType = patientType;
    CurrentPatient.CurrentOPDStatus = QStringLiteral("H");
    rs.Close();
    // A record holds the patient it took at its first tick: one left open on another patient by an
    // earlier benchmark is closed, so the record opened here takes this one.
    if (frmFinal::Get().txtPno->text() != CurrentPatient.CurrentHospNum) {
        frmFinal::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmFinal& record = frmFinal::Get();
    if (record.txtPno->text() != CurrentPatient.CurrentHospNum) {
        record.txtPno->setText(CurrentPatient.CurrentHospNum);
        record.txtId->setText(CurrentPatient.CurrentAdmissionNum);
        record.resize(1280, 800);
        record.show();
        record.Timer1_Timer();
        QCoreApplication::processEvents();
    }
    return record;
}

int stepAll(sqlite3_stmt* stmt)
{
    int rows = 0;
    qsizetype total = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int col = 0, n = sqlite3_column_count(stmt); col < n; ++col)
            total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                                       sqlite3_column_bytes(stmt, col)).size();
    }
    benchmark::DoNotOptimize(total);
    // A bare twin that fails would time nothing and look fast: it ends the run instead.
    if (sqlite3_reset(stmt) != SQLITE_OK)
        qFatal("a bare statement failed: %s\n%s", sqlite3_errmsg(sqlite3_db_handle(stmt)), sqlite3_sql(stmt));
    return rows;
}

sqlite3* openBare(const QString& path)
{
    sqlite3* opened = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        qFatal("bare connection: %s", sqlite3_errmsg(opened));
    sqlite3_busy_timeout(opened, 30000);
    // The program's own settings (FileEngine::settings): a twin that synced every commit to the disk,
    // skipped the foreign keys or kept fewer of the file's pages would do more, or less, work than the
    // program for the same rows.
    for (const char* pragma : FileEngine::settings())
        if (sqlite3_exec(opened, pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("bare connection: %s", sqlite3_errmsg(opened));
    // A view written with the server's functions is shadowed, for this connection only, by the
    // same view written with SQLite's built-ins.
    sqlite3_stmt* views = nullptr;
    sqlite3_prepare_v2(opened, "SELECT sql FROM sqlite_master WHERE type = 'view'", -1, &views, nullptr);
    QStringList rewritten;
    while (sqlite3_step(views) == SQLITE_ROW) {
        const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(views, 0)));
        QString plain = plainSql(sql);
        if (plain != sql)
            rewritten << plain.replace(QRegularExpression(QStringLiteral("^\\s*CREATE\\s+VIEW"),
                                                          QRegularExpression::CaseInsensitiveOption),
                                       QStringLiteral("CREATE TEMP VIEW"));
    }
    sqlite3_finalize(views);
    for (const QString& view : rewritten)
        if (sqlite3_exec(opened, view.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("bare view: %s\n%s", sqlite3_errmsg(opened), qPrintable(view));
    return opened;
}

sqlite3* bareConnection()
{
    static sqlite3* db = [] {
        signOnSyntheticHospital();
        g_bareConnection = openBare(benchHospitalPath());
        return g_bareConnection;
    }();
    return db;
}

namespace {

// The argument text of the call that opens at `open` (just past its parenthesis), and where the
// call ends (just past its closing parenthesis).
QString callArgument(const QString& sql, qsizetype open, qsizetype& end)
{
    int depth = 1;
    bool quoted = false;
    for (qsizetype i = open; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')' && --depth == 0) {
            end = i + 1;
            return sql.mid(open, i - open);
        }
    }
    qFatal("unbalanced call in: %s", qPrintable(sql));
}

// A call's argument text split at its own commas (not those inside parentheses or literals).
QStringList callArguments(const QString& text)
{
    QStringList out;
    int depth = 0;
    bool quoted = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        else if (!quoted && depth == 0 && c == u',') {
            out << text.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    out << text.mid(from).trimmed();
    return out;
}

} // namespace

QString plainSql(const QString& translated)
{
    // Each of the server's own functions as SQLite's built-ins write it; the argument is named once
    // per use, as a hand-written query would.
    struct Rewrite { const char* name; QString (*as)(const QString& x); };
    static const Rewrite rewrites[] = {
        // The stored form "yyyy-MM-dd HH:mm:ss" cut and put together month first, the hour of the
        // clock and its half of the day looked up by position: no date is parsed on the way.
        {"MDYTIME", [](const QString& x) {
             return QStringLiteral("(substr(%1, 6, 2) || '/' || substr(%1, 9, 2) || '/' || substr(%1, 1, 4) || ' ' || "
                                   "substr('120102030405060708091011120102030405060708091011', substr(%1, 12, 2) * 2 + 1, 2) || "
                                   "substr(%1, 14, 6) || substr(' AM PM', (substr(%1, 12, 2) >= '12') * 3 + 1, 3))").arg(x);
         }},
        {"MDY", [](const QString& x) {
             return QStringLiteral("(substr(%1, 6, 2) || '/' || substr(%1, 9, 2) || '/' || substr(%1, 1, 4))").arg(x);
         }},
        {"LONGDATETIME", [](const QString& x) { return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1)").arg(x); }},
        // A month-first "MM/dd/yyyy hh:mm:ss AM" or "MM/dd/yyyy" text to the storage form, by position;
        // a value in the storage form already (a date bound as a date) as it stands.
        {"TODATETIME", [](const QString& x) {
             return QStringLiteral("CASE WHEN substr(%1, 5, 1) = '-' THEN %1 "
                                   "WHEN length(%1) = 10 THEN printf('%s-%s-%s 00:00:00', substr(%1, 7, 4), "
                                   "substr(%1, 1, 2), substr(%1, 4, 2)) "
                                   "ELSE printf('%s-%s-%s %02d:%s', substr(%1, 7, 4), substr(%1, 1, 2), substr(%1, 4, 2), "
                                   "substr(%1, 12, 2) % 12 + CASE WHEN substr(%1, 21, 2) = 'PM' THEN 12 ELSE 0 END, "
                                   "substr(%1, 15, 5)) END").arg(x);
         }},
        {"GETDATE", [](const QString&) { return QStringLiteral("datetime('now', 'localtime')"); }},
        // A patient's age on a day in whole years from the stored birth date (the blank date none),
        // else the age stored: the years between, less one before the birthday's month and day.
        {"AGEON", [](const QString& x) {
             const QStringList a = callArguments(x);
             if (a.size() != 3)
                 qFatal("AGEON takes three values: %s", qPrintable(x));
             return QStringLiteral("(CASE WHEN date(%1) IS NOT NULL AND date(%1) <> '1900-01-01' AND date(%2) IS NOT NULL "
                                   "AND date(%1) <= date(%2) THEN CAST(substr(%2, 1, 4) AS INTEGER) - "
                                   "CAST(substr(%1, 1, 4) AS INTEGER) - (substr(%2, 6, 5) < substr(%1, 6, 5)) ELSE %3 END)")
                 .arg(a[0], a[1], a[2]);
         }},
        // The databases' own functions, as the look-ups they stand for.
        {"STATION__fncAllowQtyEntry", [](const QString& x) {
             return QStringLiteral("(SELECT AllowQty FROM \"BUILD_FILE..tbcoLabExam\" WHERE LabexamID = %1)").arg(x);
         }},
        {"PATIENT_DATA__fn_GetOldHospNum", [](const QString& x) {
             return QStringLiteral("(SELECT OldHospNum FROM \"PATIENT_DATA..tbMaster\" WHERE HospNum = %1)").arg(x);
         }},
    };
    QString sql = translated;
    for (const Rewrite& r : rewrites) {
        const QString call = QString::fromLatin1(r.name) + u'(';
        qsizetype at = 0;
        while ((at = sql.indexOf(call, at, Qt::CaseInsensitive)) >= 0) {
            if (at > 0 && (sql[at - 1].isLetterOrNumber() || sql[at - 1] == u'_')) {
                at += call.size();
                continue;
            }
            qsizetype end = 0;
            const QString argument = callArgument(sql, at + call.size(), end);
            const QString replaced = r.as(argument);
            sql.replace(at, end - at, replaced);
            at += replaced.size();
        }
    }
    return sql;
}

sqlite3_stmt* prepareBare(const QString& translated, sqlite3* db)
{
    if (!db)
        db = bareConnection();
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = plainSql(translated).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("bare statement: %s\n%s", sqlite3_errmsg(db), sql.constData());
    return stmt;
}

void bindText(sqlite3_stmt* stmt, const char* name, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    if (const int i = sqlite3_bind_parameter_index(stmt, name))
        sqlite3_bind_text(stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

std::vector<sqlite3_stmt*> prepareRecorded(const std::vector<TraceEntry>& calls, sqlite3* db)
{
    std::vector<sqlite3_stmt*> prepared;
    for (const TraceEntry& call : calls) {
        // The caller's transaction is replayed too: outside one every statement would commit alone.
        if (call.kind == TraceEntry::Kind::Begin) {
            prepared.push_back(prepareBare(QStringLiteral("BEGIN"), db));
        } else if (call.kind == TraceEntry::Kind::Commit) {
            prepared.push_back(prepareBare(QStringLiteral("COMMIT"), db));
        } else if (call.kind == TraceEntry::Kind::Rollback) {
            prepared.push_back(prepareBare(QStringLiteral("ROLLBACK"), db));
        } else if (call.kind == TraceEntry::Kind::Statement) {
            sqlite3_stmt* stmt = prepareBare(Dialect::translate(call.text), db);
            for (int i = 0; i < call.values.size(); ++i)
                bindValue(stmt, i + 1, call.values[i]);
            prepared.push_back(stmt);
        } else if (call.kind == TraceEntry::Kind::Procedure) {
            const Procedure* p = ProcedureCatalog::find(call.text);
            if (!p || p->native)
                continue;
            for (const QString& statement : p->statements) {
                sqlite3_stmt* stmt = prepareBare(statement, db);
                for (int i = 0; i < p->parameters.size(); ++i)
                    if (const int index = sqlite3_bind_parameter_index(stmt, p->parameters[i].toUtf8().constData()))
                        bindValue(stmt, index, i < call.values.size() ? call.values[i] : QVariant());
                prepared.push_back(stmt);
            }
        }
    }
    return prepared;
}

std::vector<TraceEntry> recorded(const std::function<void()>& action)
{
    std::vector<TraceEntry> calls;
    ServerTrace::setHook([&calls](const TraceEntry& e) { calls.push_back(e); });
    action();
    ServerTrace::clearHook();
    return calls;
}

std::vector<TraceEntry> recordedTransaction(const std::function<void()>& action)
{
    std::vector<TraceEntry> calls;
    bool inside = false;
    ServerTrace::setHook([&](const TraceEntry& e) {
        inside = inside || e.kind == TraceEntry::Kind::Begin;
        if (inside)
            calls.push_back(e);
        inside = inside && e.kind != TraceEntry::Kind::Commit;
    });
    action();
    ServerTrace::clearHook();
    return calls;
}

void runBare(benchmark::State& state, const std::vector<TraceEntry>& calls, const std::function<void()>& afterEach,
             sqlite3* db)
{
    BareReplay replay(calls, db);
    runBare(state, replay, afterEach);
}

void runBare(benchmark::State& state, BareReplay& replay, const std::function<void()>& afterEach)
{
    for (auto _ : state) {
        replay.run();
        state.PauseTiming();
        afterEach();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(replay.statements());
}

std::vector<ServerBare> prepareRecordedOnServer(const std::vector<TraceEntry>& calls, pg_conn* conn)
{
    std::vector<ServerBare> prepared;
    for (const TraceEntry& call : calls) {
        switch (call.kind) {
        case TraceEntry::Kind::Begin: prepared.push_back(prepareServerBare(QStringLiteral("BEGIN"), {}, {}, conn)); break;
        case TraceEntry::Kind::Commit: prepared.push_back(prepareServerBare(QStringLiteral("COMMIT"), {}, {}, conn)); break;
        case TraceEntry::Kind::Rollback: prepared.push_back(prepareServerBare(QStringLiteral("ROLLBACK"), {}, {}, conn)); break;
        case TraceEntry::Kind::Statement: {
            // Several statements in one text take their values one after the other.
            const QStringList parts = call.text.contains(u';') ? Dialect::splitStatements(call.text) : QStringList{call.text};
            QVariantList rest = call.values;
            for (const QString& part : parts) {
                prepared.push_back(prepareServerBare(part, rest, {}, conn));
                const qsizetype used = qsizetype(Dialect::translateForServer(part).places.size());
                rest = rest.mid(std::min(used, rest.size()));
            }
            break;
        }
        case TraceEntry::Kind::Procedure: {
            const Procedure* p = ProcedureCatalog::find(call.text);
            if (!p || p->native)
                continue;
            for (const QString& statement : p->sourceStatements)
                prepared.push_back(prepareServerBare(statement, call.values, p->parameters, conn));
            break;
        }
        }
    }
    return prepared;
}

BareReplay::BareReplay(const std::vector<TraceEntry>& calls, sqlite3* db)
{
    if (benchOnServer() && !db)
        m_onServer = prepareRecordedOnServer(calls);
    else
        m_prepared = prepareRecorded(calls, db);
}

BareReplay::BareReplay(const std::vector<TraceEntry>& calls, pg_conn* server)
    : m_onServer(prepareRecordedOnServer(calls, server)), m_server(server)
{
}

BareReplay::~BareReplay()
{
    for (sqlite3_stmt* stmt : m_prepared)
        sqlite3_finalize(stmt);
}

int BareReplay::run(int* total)
{
    int rows = 0, all = 0;
    for (sqlite3_stmt* stmt : m_prepared) {
        const int returned = stepAll(stmt);
        all += returned;
        if (sqlite3_column_count(stmt))
            rows = returned;
    }
    pg_conn* server = m_server ? m_server : (m_onServer.empty() ? nullptr : bareServerConnection());
    for (const ServerBare& statement : m_onServer)
        if (const int returned = statement.run(server); returned >= 0) {
            rows = returned;
            all += returned;
        }
    if (total)
        *total = all;
    return rows;
}

double BareReplay::seconds()
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void timeInTurn(benchmark::State& state, BareReplay& twin, const std::function<void()>& prepare,
                const std::function<void()>& step, const std::function<void()>& undo,
                const std::function<void()>& undoTwin)
{
    double bareSeconds = 0;
    std::int64_t turns = 0;
    const auto runTwin = [&] {
        bareSeconds += twin.seconds();
        undoTwin();
    };
    for (auto _ : state) {
        state.PauseTiming();
        const bool twinFirst = turns++ % 2;
        if (twinFirst)
            runTwin();
        prepare();
        state.ResumeTiming();
        step();
        state.PauseTiming();
        undo();
        if (!twinFirst)
            runTwin();
        state.ResumeTiming();
    }
    if (turns)
        state.counters["bare_ms"] = bareSeconds / double(turns) * 1000;
}

void runThroughProgram(benchmark::State& state, const std::vector<TraceEntry>& calls)
{
    Connection& c = Db();
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        qsizetype total = 0;
        for (const TraceEntry& call : calls) {
            Recordset rs;
            switch (call.kind) {
            case TraceEntry::Kind::Begin: c.BeginTrans(); continue;
            case TraceEntry::Kind::Commit: c.CommitTrans(); continue;
            case TraceEntry::Kind::Rollback: c.RollbackTrans(); continue;
            case TraceEntry::Kind::Statement: rs = c.OpenRecordset(call.text, call.values); break;
            case TraceEntry::Kind::Procedure: rs = c.CallProcedure(call.text, call.values); break;
            }
            for (; !rs.eof(); rs.MoveNext(), ++rows)
                for (int f = 0; f < rs.FieldCount(); ++f)
                    total += rs.text(f).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["rows"] = rows;
}

