#include "support/SyntheticHospital.h"

#include <unistd.h>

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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Raise when the generator's output changes, so cached files are rebuilt.
constexpr int kGeneratorVersion = 2;

// The surnames most often met, with their share of the patients in percent (a quarter of them
// together); the rest of the patients carry one of thousands of rarer names.
struct CommonName
{
    const char* name;
    double percent;
};
const CommonName kCommonLastNames[] = {
    {"SANTOS", 2.0},    {"REYES", 1.7},      {"CRUZ", 1.5},      {"BAUTISTA", 1.2},   {"GARCIA", 1.1},
    {"MENDOZA", 1.0},   {"OCAMPO", 0.9},     {"TORRES", 0.9},    {"DELA CRUZ", 0.9},  {"RAMOS", 0.85},
    {"AQUINO", 0.8},    {"CASTILLO", 0.75},  {"FLORES", 0.7},    {"VILLANUEVA", 0.7}, {"GONZALES", 0.65},
    {"DE LEON", 0.6},   {"RIVERA", 0.6},     {"CASTRO", 0.55},   {"NAVARRO", 0.5},    {"SALAZAR", 0.5},
    {"MERCADO", 0.45},  {"LOPEZ", 0.45},     {"PASCUAL", 0.45},  {"DIZON", 0.4},      {"SORIANO", 0.4},
    {"VALDEZ", 0.4},    {"DOMINGO", 0.4},    {"HERNANDEZ", 0.35}, {"SANTIAGO", 0.35}, {"SAN JOSE", 0.3},
    {"SANCHEZ", 0.3},   {"AGUILAR", 0.3},    {"MANALO", 0.3},    {"TOMAS", 0.25},     {"ANDRADA", 0.25},
    {"ILAGAN", 0.2},    {"MACARAEG", 0.2},   {"PANGANIBAN", 0.2}, {"ESPIRITU", 0.2},  {"SAMSON", 0.2}};
const CommonName kCommonFirstNames[] = {
    {"JOSE", 3.0},      {"MARIA", 3.0},      {"JUAN", 2.0},      {"ROSARIO", 1.5},    {"ANTONIO", 1.5},
    {"LUZVIMINDA", 1.0}, {"ROMEO", 1.0},     {"CORAZON", 1.0},   {"EDUARDO", 1.0},    {"NENITA", 1.0},
    {"DANILO", 1.0},    {"MILAGROS", 1.0},   {"FELIPE", 0.8},    {"CRISTINA", 0.8},   {"ARTURO", 0.8},
    {"REMEDIOS", 0.8},  {"JOEL", 0.8},       {"ERLINDA", 0.8},   {"VIRGILIO", 0.7},   {"TERESA", 0.7},
    {"ROMMEL", 0.7},    {"ADELAIDA", 0.7},   {"ALFREDO", 0.7},   {"JOSEFINA", 0.7},   {"NOEL", 0.6},
    {"CONCEPCION", 0.6}, {"RODOLFO", 0.6},   {"MARIBEL", 0.6},   {"MA. LOURDES", 0.5}, {"JOHN PAUL", 0.5}};
constexpr int kRareLastNames = 8000;
constexpr int kRareFirstNames = 1500;

// Names made of the syllables of the islands' names, the same list on every build.
const char* const kFirstSyllables[] = {"MA", "MALA", "DI", "DA", "BA", "BU", "CA", "CO", "SA", "SAN", "PA", "PE",
                                       "TA", "TI", "LA", "LU", "GA", "GO", "NA", "VI", "VE", "RO", "RI", "SI",
                                       "ES", "AL", "AR", "IL", "DE", "MO", "QUI", "ZA", "YA", "HU", "JA"};
const char* const kMiddleSyllables[] = {"BA", "NA", "LA", "CA", "GA", "TA", "RA", "SA", "YA", "DI", "LI",
                                        "NI", "RI", "TI", "GU", "MU", "BU", "LO", "NO", "PI", "MA"};
const char* const kLastSyllables[] = {"NAN", "LAN", "GAN", "BAN", "TAN", "DO", "NO", "RO", "LES", "RES", "NES",
                                      "TOS", "GO", "NIO", "ZON", "NAL", "BAL", "GUE", "YAN", "NA", "RIN", "CIO"};
const char* const kRooms[] = {"MW-102", "MW-104", "MW-210", "PW-202", "PW-305", "SW-110", "ICU-3", "CCU-1"};
const char* const kTowns[] = {"3100", "3101", "3105", "3109", "3111", "3114", "3115", "3119", "3121", "3132"};
const char* const kLabExams[] = {"L001", "L002", "L010", "L011", "L012", "L013", "L020", "L030", "L031", "L050"};
const char* const kComplaints[] = {"FEVER", "COUGH", "ABDOMINAL PAIN", "BODY WEAKNESS", "HYPERTENSION", "CHEST PAIN",
                                   "DIFFICULTY OF BREATHING", "VOMITING", "PRENATAL CHECK-UP", "FOLLOW-UP"};

template <size_t N>
const char* pick(const char* const (&list)[N], quint32 n) { return list[n % N]; }

// Draws names by their share: the common ones by their percent, the rare ones (made from
// syllables, distinct) sharing the rest by a long tail, each rarer than the one before.
class NamePool
{
public:
    template <size_t N>
    NamePool(const CommonName (&common)[N], int rare, quint32 seed)
    {
        QRandomGenerator random(seed);
        std::unordered_map<std::string, bool> seen;
        double commonShare = 0;
        for (const CommonName& c : common) {
            add(c.name, c.percent / 100.0);
            seen[c.name] = true;
            commonShare += c.percent / 100.0;
        }
        double tail = 0;
        for (int rank = 0; rank < rare; ++rank)
            tail += 1.0 / (rank + 20);
        for (int rank = 0; rank < rare;) {
            const quint32 r = random.generate();
            std::string name = pick(kFirstSyllables, r);
            for (quint32 middle = (r >> 8) % 3; middle > 0; --middle)
                name += pick(kMiddleSyllables, r >> (10 + 5 * middle));
            name += pick(kLastSyllables, r >> 24);
            if (seen.emplace(name, true).second) {
                add(name, (1.0 - commonShare) / (rank + 20) / tail);
                ++rank;
            }
        }
    }
    const std::string& draw(QRandomGenerator& random) const
    {
        const double at = random.generateDouble() * m_cumulative.back();
        const size_t i = size_t(std::upper_bound(m_cumulative.begin(), m_cumulative.end(), at) - m_cumulative.begin());
        return m_names[std::min(i, m_names.size() - 1)];
    }

private:
    void add(std::string name, double share)
    {
        m_names.push_back(std::move(name));
        m_cumulative.push_back((m_cumulative.empty() ? 0 : m_cumulative.back()) + share);
    }
    std::vector<std::string> m_names;
    std::vector<double> m_cumulative;
};

QByteArray schemaHash(const SyntheticHospitalSize& size)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    addFolderTo(hash, QStringLiteral(":/server/schema"), {QStringLiteral("*.sql")});
    hash.addData(QByteArray::number(kGeneratorVersion));
    hash.addData(QByteArray::number(size.patients) + ',' + QByteArray::number(size.years));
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

constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

// The shape of the hospital, per patient of the master file.
constexpr double kDialysisShare = 0.025;       // patients the unit dialyses at some time
constexpr double kDialysisYearsMean = 3.0;     // how long a patient stays on dialysis, on average
constexpr double kCashShare = 0.2;             // of the unit's patients, those who pay cash
constexpr int kDaysBetweenConfinements = 200;  // a dialysis patient's admissions, on average
constexpr int kPendingWardRequests = 12;       // sent by the wards today, not yet taken

// A stay or visit of a patient: an admission, an out-patient or emergency-room visit. Numbered
// once all are known, in the order they began, as the hospital numbers them.
struct Stay
{
    qint64 from, to;  // seconds from today's midnight; `to` past now: still open
    int patient;
    char kind;        // 'A' admission, 'O' out-patient visit, 'E' emergency room
    quint32 r;
};

// A dialysis session: a registration of the unit with its treatment sheet.
struct Session
{
    qint64 at;
    int patient;
    int stay;  // the admission or visit it is on; -1 for a cash patient (the unit's own number)
    bool first;
    quint32 r;
};

struct Patient
{
    std::string hospNum, account;
    bool cash = false;
};

// Numbers the items of `items` in the order of `when`, from `first`: the number of item i.
template <typename T, typename When>
std::vector<qint64> numberInOrder(std::vector<T>& items, When when, qint64 first)
{
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return when(items[a]) < when(items[b]); });
    std::vector<qint64> number(items.size());
    for (size_t n = 0; n < order.size(); ++n)
        number[order[n]] = first + qint64(n);
    return number;
}

void fill(const QString& path, const SyntheticHospitalSize& size)
{
    Db db(path);
    Clock clock;
    QRandomGenerator random(20261214);  // the same hospital every time
    const NamePool lastNames(kCommonLastNames, kRareLastNames, 7);
    const NamePool firstNames(kCommonFirstNames, kRareFirstNames, 11);
    const qint64 horizon = qint64(size.years) * 365;  // days of history
    const qint64 now = QTime::currentTime().msecsSinceStartOfDay() / 1000;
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
        "INSERT INTO \"PATIENT_DATA..tbPatient\" (IDNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, AccountNum,"
        " PatientClass, AttendingDoctor1, ChiefComplaint) VALUES (?,?,?,?,?,?,?,?,'D001',?)");
    sqlite3_stmt* visit = db.prepare(
        "INSERT INTO \"PATIENT_DATA..tbOutpatient\" (IDNum, HospNum, AdmDate, DcrDate, BillingDate, OPDStatus, ERNum,"
        " AccountNum, PatientClass, AttendingDoctor1, ChiefComplaint) VALUES (?,?,?,?,?,'',?,?,?,'D002',?)");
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
        " VALUES (?,?,?,?,?,'16005','Charge','I',?,?,?,?,?)");
    sqlite3_stmt* logBook = db.prepare(
        "INSERT INTO \"STATION..tbNurseLogBook\" (HospNum, IDNum, PatientType, ItemID, Amount, Quantity, SectionID,"
        " RequestDate, RevenueID, RequestedBy, RequestingDept, Stat, Status, RequestNum, ProcessDate)"
        " VALUES (?,?,?,?,?,1,?,?,'LB','16001','DI',?,?,?,?)");

    std::vector<Patient> patients;
    std::vector<Stay> stays;
    std::vector<Session> sessions;
    patients.reserve(size_t(size.patients));
    const auto stay = [&](qint64 from, qint64 to, int p, char kind) {
        stays.push_back({from, to, p, kind, random.generate()});
        return int(stays.size() - 1);
    };
    const auto dayAt = [&](qint64 day, qint64 fromHour, qint64 hours) {
        return day * kDay + fromHour * kHour + qint64(random.bounded(quint32(hours * kHour)));
    };
    for (int p = 0; p < size.patients; ++p) {
        const quint32 r = random.generate();
        const bool dialysed = random.generateDouble() < kDialysisShare;
        const bool cashPatient = dialysed && random.generateDouble() < kCashShare;
        const std::string hospNum = cashPatient ? fmt("C%07lld", p + 1) : fmt("%07lld", 1000000 + p);
        const std::string account = cashPatient ? hospNum : (r % 3 == 0) ? std::string("A00101") : hospNum;
        const int birthYear = QDate::currentDate().year() - 18 - int(r % 70);
        const std::string birth = fmt("%04lld", birthYear) + "-" + fmt("%02lld", 1 + r % 12) + "-" + fmt("%02lld", 1 + r % 28);
        const std::string age = std::to_string(QDate::currentDate().year() - birthYear);
        const char* sex = (r & 1) ? "M" : "F";
        const std::string street = fmt("%lld Rizal St.", 1 + r % 300);
        const std::string barangay = fmt("Brgy. %lld", 1 + r % 80);
        const std::string& last = lastNames.draw(random);
        const std::string& first = firstNames.draw(random);
        const std::string& middle = lastNames.draw(random);
        // First seen at the hospital some day of the years, most of the patients long ago.
        const qint64 firstDay = -qint64(random.bounded(quint32(horizon)));
        const std::string created = clock.at(firstDay * kDay + 8 * kHour);
        if (cashPatient) {
            Binder{cash}.t(hospNum).t(last).t(first).t(middle).t(street).t(barangay).t(pick(kTowns, r))
                .t(birth).t(age).t(sex).t(created);
            db.step(cash);
        }
        // Cash patients are in the master file too: the hospital knows everybody it has treated.
        Binder{master}.t(hospNum).t(last).t(first).t(middle).t(sex).t(birth).t(age).t(street).t(barangay)
            .t(pick(kTowns, r)).t(account).t(created);
        db.step(master);
        patients.push_back({hospNum, account, cashPatient});

        // The hospital's own stays: a few admissions, several out-patient visits, now and then the
        // emergency room, on days from the first one up to today.
        const auto someDay = [&] { return firstDay + qint64(random.bounded(quint32(-firstDay + 1))); };
        const quint32 admissions = (r >> 8) % 20 < 12 ? 0 : (r >> 8) % 20 < 17 ? 1 : (r >> 8) % 20 < 19 ? 2 : 4;
        for (quint32 a = 0; a < admissions; ++a) {
            const qint64 day = someDay();
            const qint64 from = dayAt(day, 0, 24);
            stay(from, from + (2 + qint64(random.bounded(9))) * kDay, p, 'A');
        }
        for (quint32 v = 0, visits = random.bounded(7u); v < visits; ++v) {
            const qint64 from = dayAt(someDay(), 8, 9);
            stay(from, from + 2 * kHour, p, 'O');
        }
        if ((r >> 16) % 5 == 0) {
            const qint64 from = dayAt(someDay(), 0, 24);
            stay(from, from + 5 * kHour, p, 'E');
        }

        // The unit's patient: from the day dialysis began, three sessions a week (Mondays,
        // Wednesdays and Fridays, or the days between), until the patient stops (a transplant,
        // another unit, death) or today. Now and then confined: the sessions of those days are on
        // the admission.
        if (!dialysed)
            continue;
        const qint64 start = -qint64(random.bounded(quint32(horizon)));
        const qint64 years = qint64(-std::log(1.0 - random.generateDouble()) * kDialysisYearsMean * 365);
        const qint64 end = std::min<qint64>(0, start + years);
        const qint64 group = random.generateDouble() < 0.6 ? 0 : 1;  // today's group is the larger
        const qint64 shift = random.bounded(3u);
        int confinement = -1;
        qint64 confinedUntil = start - 1;
        qint64 nextConfinement = cashPatient ? 1 : start + random.bounded(quint32(2 * kDaysBetweenConfinements));
        bool firstSession = true;
        for (qint64 day = start; day <= end; ++day) {
            if ((((-day) % 7) + 7) % 7 % 2 != group || ((-day) % 7 + 7) % 7 == 6)
                continue;
            if (day >= nextConfinement) {
                const qint64 days = 3 + random.bounded(6u);
                // Discharged in the evening of the last day, after that day's session.
                confinement = stay(dayAt(day, 0, 6), (day + days) * kDay + 20 * kHour, p, 'A');
                confinedUntil = day + days;
                nextConfinement = day + days + 1 + random.bounded(quint32(2 * kDaysBetweenConfinements));
            }
            const qint64 at = dayAt(day, 6 + 4 * shift, 1);
            int on = -1;
            if (day <= confinedUntil)
                on = confinement;
            else if (!cashPatient)
                on = stay(at - 1800, at + 5 * kHour, p, 'O');
            sessions.push_back({at, p, on, firstSession, random.generate()});
            firstSession = false;
        }
    }

    // Numbers in the order things began: admissions, visits, sessions.
    const std::vector<qint64> stayNumber = numberInOrder(stays, [](const Stay& s) { return s.from; }, 0);
    std::vector<qint64> admissionNumber(stays.size()), visitNumber(stays.size());
    {
        std::vector<size_t> byNumber(stays.size());
        for (size_t i = 0; i < stays.size(); ++i)
            byNumber[size_t(stayNumber[i])] = i;
        qint64 admissions = 0, visits = 0;
        for (size_t i : byNumber) {
            Stay& s = stays[i];
            const Patient& patient = patients[size_t(s.patient)];
            const bool open = s.to > now;
            const std::string from = clock.at(s.from);
            const std::string to = clock.at(s.to);
            if (s.kind == 'A') {
                admissionNumber[i] = 5000000 + ++admissions;
                Binder b{admission};
                b.t(fmt("%07lld", admissionNumber[i])).t(patient.hospNum).t(from);
                if (open)
                    b.null().null();
                else
                    b.t(to).t(to);
                b.t(pick(kRooms, s.r)).t(patient.account).t((s.r & 2) ? "P" : "S").t(pick(kComplaints, s.r >> 4));
                db.step(admission);
            } else {
                visitNumber[i] = 7000000 + ++visits;
                Binder b{visit};
                b.t(fmt("%07lld", visitNumber[i])).t(patient.hospNum).t(from);
                if (open)
                    b.null().null();
                else
                    b.t(to).t(to);
                b.t(s.kind == 'E' ? fmt("ER%06lld", visits) : std::string()).t(patient.account)
                    .t((s.r & 2) ? "P" : "S").t(pick(kComplaints, s.r >> 4));
                db.step(visit);
            }
        }
    }

    std::stable_sort(sessions.begin(), sessions.end(), [](const Session& a, const Session& b) { return a.at < b.at; });
    qint64 hemoNum = 0, unitIDNum = 0, requestNum = 0;
    for (const Session& s : sessions) {
        const Patient& patient = patients[size_t(s.patient)];
        const quint32 r = s.r;
        const bool confined = s.stay >= 0 && stays[size_t(s.stay)].kind == 'A';
        const std::string idNum = s.stay < 0 ? fmt("%08lldB", ++unitIDNum)
                                  : confined ? fmt("%07lld", admissionNumber[size_t(s.stay)])
                                             : fmt("%07lld", visitNumber[size_t(s.stay)]);
        const std::string when = clock.at(s.at);
        const std::string hemo = fmt("%08lld", ++hemoNum);
        Binder b{registration};
        b.t(hemo).t(patient.hospNum).t(idNum).t(when).t(patient.account).t(r % 97 == 0 ? "R" : patient.cash ? "C" : "H")
            .t(s.first ? "N" : "O").t(patient.account == patient.hospNum ? "P" : "C").t(confined ? "I" : "O")
            .t((r & 2) ? "P" : "S");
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

        // A confined patient's session is asked for by the ward in the morning.
        const qint64 day = s.at >= 0 ? 0 : (s.at - kDay + 1) / kDay;
        if (confined) {
            const bool revoked = r % 20 == 0;
            Binder w{wardRequest};
            w.t(patient.hospNum).t(idNum).t(clock.at(s.at)).t(clock.at(day * kDay + 5 * kHour + (r % 3600)))
                .t(pick(kRooms, r >> 3));
            if (revoked)
                w.n(0).null().null();
            else
                w.n(1).t("16001").t(clock.at(day * kDay + 5 * kHour + 3600 + (r % 3600)));
            if (revoked)
                w.n(1).t(clock.at(day * kDay + 5 * kHour + 3600));
            else
                w.n(0).null();
            db.step(wardRequest);
        }

        // The monthly laboratory work-up: resulted long ago, processed lately, pending today.
        if (r % 12 == 0) {
            const char* status = day < -3 ? "R" : day < 0 ? "X" : "P";
            for (quint32 e = 0, exams = 3 + (r >> 4) % 3; e < exams; ++e) {
                Binder l{logBook};
                l.t(patient.hospNum).t(idNum).t(confined ? "I" : "O").t(pick(kLabExams, (r >> 8) + e * 3))
                    .n(15000 + qint64((r >> 12) % 20) * 1000).t("C").t(clock.at(s.at + kHour)).t((r % 10 == 0) ? "Y" : "N")
                    .t(status).t(fmt("%09lld", ++requestNum));
                if (*status == 'P')
                    l.null();
                else
                    l.t(clock.at(s.at + 3 * kHour));
                db.step(logBook);
            }
        }
    }

    // This morning the wards asked for a few of their confined patients, not taken yet.
    int pending = 0;
    for (size_t i = 0; i < stays.size() && pending < kPendingWardRequests; ++i) {
        const Stay& s = stays[i];
        if (s.kind != 'A' || s.to <= now)
            continue;
        Binder w{wardRequest};
        w.t(patients[size_t(s.patient)].hospNum).t(fmt("%07lld", admissionNumber[i])).t(clock.at(13 * kHour))
            .t(clock.at(5 * kHour + pending * 300)).t(pick(kRooms, s.r)).n(0).null().null().n(0).null();
        db.step(wardRequest);
        ++pending;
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
    // No ANALYZE: a hospital's file carries no planner statistics, and neither does this one.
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
    if (patients > 0 && patients < size.patients)
        size.patients = patients;
    // Kept in a folder of the user's own under the temporary one: a hospital's file is opened only in
    // a folder no one else may write. The benchmarks' server, another user, passes through it to its
    // own folder beside the file.
    const QString folder = QDir::tempPath() + QStringLiteral("/corvanta-synthetic-") + QString::number(::getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ExeGroup | QFileDevice::ExeOther);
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
        const bool kept = QFile::rename(building, path);
        // Its emptied log, which the file's engine keeps in place, went with the name it was built under.
        for (const char* beside : {"-wal", "-shm"})
            QFile::remove(building + QLatin1String(beside));
        if (!kept) {
            QFile::remove(building);
            throw DbError(QStringLiteral("Cannot keep the synthetic hospital at %1").arg(path));
        }
    }
    return path;
}

void addFolderTo(QCryptographicHash& hash, const QString& folder, const QStringList& nameFilters)
{
    QStringList files;
    QDirIterator it(folder, nameFilters, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& f : files) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
}
