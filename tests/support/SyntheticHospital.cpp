#include "support/SyntheticHospital.h"

#include "base/DbError.h"
#include "platform/server/HospitalServer.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QUuid>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Raise when the generator's output changes, so cached files are rebuilt.
constexpr int kGeneratorVersion = 1;

const char* const kLastNames[] = {
    "SANTOS", "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA", "MENDOZA", "TORRES", "TOMAS", "ANDRADA",
    "CASTILLO", "FLORES", "VILLANUEVA", "RAMOS", "CASTRO", "RIVERA", "AQUINO", "NAVARRO", "SALAZAR",
    "MERCADO", "DE LEON", "DELA CRUZ", "GONZALES", "LOPEZ", "PASCUAL", "DIZON", "MANALO", "SORIANO",
    "VALDEZ", "DOMINGO", "HERNANDEZ", "ILAGAN", "MACARAEG", "PANGANIBAN", "ESPIRITU", "AGUILAR"};
const char* const kFirstNames[] = {
    "JOSE", "MARIA", "JUAN", "ROSARIO", "ANTONIO", "LUZVIMINDA", "ROMEO", "CORAZON", "EDUARDO", "NENITA",
    "DANILO", "MILAGROS", "FELIPE", "CRISTINA", "ARTURO", "REMEDIOS", "JOEL", "ERLINDA", "VIRGILIO",
    "TERESA", "ROMMEL", "ADELAIDA", "ALFREDO", "JOSEFINA", "NOEL", "CONCEPCION", "RODOLFO", "MARIBEL"};
const char* const kTowns[] = {"3100", "3101", "3105", "3109", "3111", "3114", "3115", "3119", "3121", "3132"};
const char* const kLabExams[] = {"L001", "L002", "L010", "L011", "L012", "L013", "L020", "L030", "L031", "L050"};

template <size_t N>
const char* pick(const char* const (&list)[N], quint32 n) { return list[n % N]; }

QByteArray schemaHash(const SyntheticHospitalSize& size)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList files;
    QDirIterator it(QStringLiteral(":/server/schema"), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& f : files) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    hash.addData(QByteArray::number(kGeneratorVersion));
    hash.addData(QByteArray::number(size.patients) + ',' + QByteArray::number(size.treatments) + ','
                 + QByteArray::number(size.wardRequests) + ',' + QByteArray::number(size.logBookRequests));
    return hash.result().toHex().left(16);
}

class Db
{
public:
    explicit Db(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail();
        // A file nobody else has open yet, rebuilt from nothing on any failure: no journal needed.
        run("PRAGMA journal_mode=OFF");
        run("PRAGMA synchronous=OFF");
        run("PRAGMA cache_size=-262144");
        run("PRAGMA foreign_keys=OFF");
        run("PRAGMA temp_store=MEMORY");
        run("PRAGMA threads=4");
    }
    ~Db()
    {
        for (sqlite3_stmt* s : m_statements)
            sqlite3_finalize(s);
        sqlite3_close_v2(m_db);
    }
    void run(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            fail();
        m_statements.push_back(s);
        return s;
    }
    void step(sqlite3_stmt* s)
    {
        if (sqlite3_step(s) != SQLITE_DONE)
            fail();
        sqlite3_reset(s);
    }
    // The schema's own indexes (not those of primary keys), as statements that create them.
    std::vector<std::string> indexDefinitions() { return column("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"); }
    std::vector<std::string> indexDrops()
    {
        return column("SELECT 'DROP INDEX \"' || name || '\"' FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    }
    [[noreturn]] void fail() const
    {
        throw DbError(QStringLiteral("Building the synthetic hospital: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

private:
    std::vector<std::string> column(const char* sql)
    {
        std::vector<std::string> out;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            fail();
        while (sqlite3_step(s) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return out;
    }

    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
};

// Binds one value after another, as text (the copies live until the statement is reset).
struct Binder
{
    sqlite3_stmt* s;
    int i = 0;
    Binder& t(const char* v) { sqlite3_bind_text(s, ++i, v, -1, SQLITE_TRANSIENT); return *this; }
    Binder& t(const std::string& v) { sqlite3_bind_text(s, ++i, v.data(), int(v.size()), SQLITE_TRANSIENT); return *this; }
    Binder& n(qint64 v) { sqlite3_bind_int64(s, ++i, v); return *this; }
    Binder& d(double v) { sqlite3_bind_double(s, ++i, v); return *this; }
    Binder& null() { sqlite3_bind_null(s, ++i); return *this; }
};

std::string fmt(const char* format, qint64 value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(value));
    return buffer;
}

// Server date-times as the schema stores them, counted in seconds from the build's midnight.
// Formatting a few million of them through QDateTime would cost more than inserting the rows.
class Clock
{
public:
    Clock() : m_today(QDate::currentDate()) {}
    std::string at(qint64 secondsFromToday)
    {
        qint64 days = secondsFromToday / kSecondsPerDay;
        qint64 seconds = secondsFromToday % kSecondsPerDay;
        if (seconds < 0) {
            seconds += kSecondsPerDay;
            --days;
        }
        std::string& day = m_days[days];
        if (day.empty())
            day = m_today.addDays(days).toString(QStringLiteral("yyyy-MM-dd ")).toStdString();
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
        return day + time;
    }

private:
    static constexpr qint64 kSecondsPerDay = 24 * 3600;
    QDate m_today;
    std::unordered_map<qint64, std::string> m_days;
};

constexpr qint64 kDay = 24 * 3600;

void fill(const QString& path, const SyntheticHospitalSize& size)
{
    Db db(path);
    Clock clock;
    QRandomGenerator random(20261214);  // the same hospital every time
    db.run("BEGIN");
    // Rows go in faster without the indexes; they are built once, at the end, from sorted data.
    const std::vector<std::string> indexes = db.indexDefinitions();
    for (const std::string& drop : db.indexDrops())
        db.run(drop.c_str());

    sqlite3_stmt* master = db.prepare(
        "INSERT INTO \"PATIENT_DATA..tbMaster\" (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age,"
        " NationalityID, CivilStatusID, HouseStreet, Barangay, ZipCode, AccountNum, DateCreated)"
        " VALUES (?,?,?,?,?,?,?,'01','M',?,?,?,?,?)");
    sqlite3_stmt* cash = db.prepare(
        "INSERT INTO \"HEMODIALYSIS..tbHemoCashPatient\" (HospNum, LastName, FirstName, MiddleName, HouseStreet,"
        " Barangay, ZipCode, BirthDate, Age, Sex, CivilStatusID, NationalityID, AdmDate)"
        " VALUES (?,?,?,?,?,?,?,?,?,?,'M','01',?)");
    sqlite3_stmt* admission = db.prepare(
        "INSERT INTO \"PATIENT_DATA..tbPatient\" (IDNum, HospNum, AdmDate, RoomID, AccountNum, PatientClass,"
        " AttendingDoctor1, ChiefComplaint) VALUES (?,?,?,?,?,?,'D001','BODY WEAKNESS')");
    sqlite3_stmt* visit = db.prepare(
        "INSERT INTO \"PATIENT_DATA..tbOutpatient\" (IDNum, HospNum, AdmDate, OPDStatus, ERNum, AccountNum,"
        " PatientClass, AttendingDoctor1) VALUES (?,?,?,'','',?,?,'D002')");
    sqlite3_stmt* registration = db.prepare(
        "INSERT INTO \"HEMODIALYSIS..tbHemoMaster\" (HemoNum, HospNum, IDNum, AdmDate, AccountNum, OPDStatus,"
        " TypeOfPatient, AccountType, Complaints, PatientType, Classification, EmployeeCode, HemoLocation, DateEntered)"
        " VALUES (?,?,?,?,?,?,?,?,'MAINTENANCE HEMODIALYSIS',?,?,'16001',?,?)");
    sqlite3_stmt* treatment = db.prepare(
        "INSERT INTO \"HEMODIALYSIS..tbHemoTreatment\" (HemoNum, IDNum, Pre1, Pre2, Pre3, Pre4, Pre5, Pre6, Pre7,"
        " Pre8, Pre9, Pre10, Pre11, Pre12, Pre13, Post1, Post2, Post3, Post4, Post5, Post6, Post7,"
        " Post8, Post9, Post10, Post11, Post12, Post13, DateSaved)"
        " VALUES (?,?,'NONE','ALERT','REGULAR','CLEAR','+1','AVF L','',"
        " ?,?,?,?,?,'STABLE','NONE','ALERT','REGULAR','CLEAR','NONE','NO BLEEDING','',"
        " ?,?,?,?,?,'STABLE',?)");
    sqlite3_stmt* wardRequest = db.prepare(
        "INSERT INTO \"HEMODIALYSIS..tbHemoRequest\" (HospNum, IDNum, RequestDate, DateSent, StationID, RequestedBy,"
        " AccountKind, PatientType, Processed, ProcessedBy, ProcessedDate, Revoked, RevokedDate)"
        " VALUES (?,?,?,?,?,'16005',?,?,?,?,?,?,?)");
    sqlite3_stmt* logBook = db.prepare(
        "INSERT INTO \"STATION..tbNurseLogBook\" (HospNum, IDNum, PatientType, ItemID, Amount, Quantity, SectionID,"
        " RequestDate, RevenueID, RequestedBy, RequestingDept, Stat, Status, RequestNum, ProcessDate)"
        " VALUES (?,?,?,?,?,1,?,?,'LB','16001','DI',?,?,?,?)");

    // Who each patient is: kind 0-2 a confined charge patient, 3-8 a charge out-patient, 9 cash.
    struct Patient
    {
        std::string hospNum, account, lastVisit;
        char kind;
    };
    std::vector<Patient> patients;
    patients.reserve(size_t(size.patients));
    for (int p = 0; p < size.patients; ++p) {
        const quint32 r = random.generate();
        const int kindDigit = p % 10;
        const char kind = kindDigit < 3 ? 'I' : kindDigit < 9 ? 'O' : 'C';
        const std::string hospNum = kind == 'C' ? fmt("C%07lld", p + 1) : fmt("%07lld", 1000000 + p);
        const std::string account = (r % 3 == 0) ? std::string("A00101") : hospNum;
        const int birthYear = 1940 + int(r % 60);
        const std::string birth = fmt("%04lld", birthYear) + "-" + fmt("%02lld", 1 + r % 12) + "-" + fmt("%02lld", 1 + r % 28);
        const std::string age = std::to_string(QDate::currentDate().year() - birthYear);
        const char* sex = (r & 1) ? "M" : "F";
        const std::string street = fmt("%lld Rizal St.", 1 + r % 300);
        const std::string barangay = fmt("Brgy. %lld", 1 + r % 80);
        const char* last = pick(kLastNames, r >> 3);
        const char* first = pick(kFirstNames, r >> 9);
        const char* middle = pick(kLastNames, r >> 15);
        const std::string created = clock.at(-qint64(r % 3000) * kDay);
        if (kind == 'C') {
            Binder{cash}.t(hospNum).t(last).t(first).t(middle).t(street).t(barangay).t(pick(kTowns, r))
                .t(birth).t(age).t(sex).t(created);
            db.step(cash);
        }
        // Cash patients are in the master file too: the hospital knows everybody it has treated.
        Binder{master}.t(hospNum).t(last).t(first).t(middle).t(sex).t(birth).t(age).t(street).t(barangay)
            .t(pick(kTowns, r)).t(kind == 'C' ? hospNum : account).t(created);
        db.step(master);
        patients.push_back({hospNum, kind == 'C' ? std::string() : account, std::string(), kind});
    }

    // Sessions three times a week, the newest today; each session is a registration with its sheet.
    const int perPatient = size.patients > 0 ? std::max(1, size.treatments / size.patients) : 0;
    qint64 hemoNum = 0, unitIDNum = 0;
    for (int p = 0; p < size.patients && hemoNum < size.treatments; ++p) {
        Patient& patient = patients[size_t(p)];
        const int sessions = (p == size.patients - 1) ? int(size.treatments - hemoNum) : perPatient;
        for (int s = 0; s < sessions; ++s) {
            const quint32 r = random.generate();
            const qint64 daysBack = qint64(sessions - 1 - s) * 7 / 3 + (p % 3);
            const std::string when = clock.at(-daysBack * kDay + 7 * 3600 + qint64(r % 36000));
            const bool newest = s == sessions - 1;
            std::string idNum;
            if (newest && patient.kind == 'I') {
                idNum = fmt("%07lld", 5000000 + p);
                Binder{admission}.t(idNum).t(patient.hospNum).t(clock.at(-(daysBack + 2) * kDay + 36000))
                    .t((r & 1) ? "MW-102" : "PW-202").t(patient.account).t((r & 2) ? "P" : "S");
                db.step(admission);
            } else if (newest && patient.kind == 'O') {
                idNum = fmt("%07lld", 7000000 + p);
                Binder{visit}.t(idNum).t(patient.hospNum).t(when).t(patient.account).t((r & 2) ? "P" : "S");
                db.step(visit);
            } else {
                idNum = fmt("%08lldB", ++unitIDNum);
            }
            patient.lastVisit = idNum;
            const std::string hemo = fmt("%08lld", ++hemoNum);
            const char* status = patient.kind == 'C' ? "C" : "H";
            Binder b{registration};
            b.t(hemo).t(patient.hospNum).t(idNum).t(when).t(patient.account).t(r % 97 == 0 ? "R" : status)
                .t(s == 0 ? "N" : "O").t(patient.account == patient.hospNum || patient.account.empty() ? "P" : "C")
                .t(newest && patient.kind == 'I' ? "I" : "O").t((r & 2) ? "P" : "S");
            if (r % 5 == 0)
                b.null();
            else
                b.t((r & 4) ? "O" : "M");
            b.t(when);
            db.step(registration);

            const double preWeight = 45.0 + double(r % 400) / 10.0;
            const double gain = double(r % 35) / 10.0;
            Binder{treatment}.t(hemo).t(idNum).d(preWeight).d(gain).d(gain).t("150/90").t("140/90")
                .d(preWeight - gain).d(gain).d(gain).t("130/80").t("120/80").t(when);
            db.step(treatment);
        }
    }

    // Requests from the wards: all but the newest handled long ago, a few of them revoked.
    for (int q = 0; q < size.wardRequests && !patients.empty(); ++q) {
        const Patient& patient = patients[size_t(q) % patients.size()];
        const quint32 r = random.generate();
        const bool pending = q >= size.wardRequests - 40;
        const qint64 daysBack = pending ? 0 : 1 + qint64(size.wardRequests - q) / 300;
        const std::string sent = clock.at(-daysBack * kDay + 6 * 3600 + qint64(r % 3600));
        const std::string wanted = clock.at(-daysBack * kDay + 13 * 3600);
        const bool revoked = !pending && r % 20 == 0;
        Binder b{wardRequest};
        b.t(patient.hospNum).t(patient.lastVisit).t(wanted).t(sent).t(patient.kind == 'I' ? "MW" : "OPD")
            .t(patient.kind == 'C' ? "Cash" : "Charge").t(patient.kind == 'I' ? "I" : "O");
        if (pending || revoked)
            b.n(0).null().null();
        else
            b.n(1).t("16001").t(clock.at(-daysBack * kDay + 9 * 3600));
        if (revoked)
            b.n(1).t(clock.at(-daysBack * kDay + 10 * 3600));
        else
            b.n(0).null();
        db.step(wardRequest);
    }

    // Laboratory requests the unit sent: resulted long ago, processed lately, pending today.
    for (int q = 0; q < size.logBookRequests && !patients.empty(); ++q) {
        const Patient& patient = patients[(size_t(q) * 7) % patients.size()];
        const quint32 r = random.generate();
        const qint64 daysBack = qint64(size.logBookRequests - q) / 500;
        const std::string requested = clock.at(-daysBack * kDay + 8 * 3600 + qint64(r % 20000));
        const char* status = daysBack > 3 ? "R" : daysBack > 0 ? "X" : "P";
        Binder b{logBook};
        b.t(patient.hospNum).t(patient.lastVisit).t(patient.kind == 'I' ? "I" : "O").t(pick(kLabExams, r))
            .n(15000 + qint64(r % 20) * 1000).t("C").t(requested).t((r % 10 == 0) ? "Y" : "N").t(status)
            .t(fmt("%09lld", q + 1));
        if (*status == 'P')
            b.null();
        else
            b.t(clock.at(-daysBack * kDay + 11 * 3600));
        db.step(logBook);
    }

    // The number procedures carry on after the hospital's history.
    const std::string counters =
        "UPDATE \"HEMODIALYSIS..tbHemoCounter\" SET LastValue = CASE CounterName"
        " WHEN 'HemoNum' THEN " + std::to_string(hemoNum) +
        " WHEN 'HemoIDNum' THEN " + std::to_string(unitIDNum) +
        " WHEN 'HemoCashNumber' THEN " + std::to_string(size.patients) + " ELSE LastValue END";
    db.run(counters.c_str());
    for (const std::string& create : indexes)
        db.run(create.c_str());
    db.run("COMMIT");
    db.run("PRAGMA analysis_limit=1000");
    db.run("ANALYZE");
}

} // namespace

void buildSyntheticHospital(const QString& path, const SyntheticHospitalSize& size)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("The synthetic hospital's file %1 exists already.").arg(path));
    HospitalServer::prepare(path, false);
    fill(path, size);
}

QString syntheticHospitalPath()
{
    SyntheticHospitalSize size;
    // A smaller hospital of the same shape, to see how the benchmarks grow with its size.
    const int patients = qEnvironmentVariableIntValue("CORVANTA_SYNTHETIC_PATIENTS");
    if (patients > 0 && patients < size.patients) {
        const int scale = size.patients / patients;
        size = {patients, size.treatments / scale, size.wardRequests / scale, size.logBookRequests / scale};
    }
    const QString folder = QDir::tempPath();
    const QString path = folder + QStringLiteral("/corvanta-synthetic-%1.sqlite").arg(QString::fromLatin1(schemaHash(size)));
    // Benchmarks may start together: one builds, the others wait for it.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10 * 60 * 1000);
    lock.lock();
    if (!QFileInfo::exists(path)) {
        const QString building = path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128);
        try {
            buildSyntheticHospital(building, size);
        } catch (...) {
            QFile::remove(building);
            throw;
        }
        if (!QFile::rename(building, path)) {
            QFile::remove(building);
            throw DbError(QStringLiteral("Cannot keep the synthetic hospital at %1").arg(path));
        }
    }
    return path;
}
