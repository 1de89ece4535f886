// A unit's workstations on one hospital on a server, each the program in a process of its own as
// `main` starts it, posting the patient at work's charges through the real Post Charges window:
// two log-ons saving at once keep every slip they printed whole and its number their own; one
// whose clock stands a day off stamps the server's day on its charges, its request and its
// registration.
#include "base/DateText.h"
#include "support/OtherClock.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

#define SKIP_WITHOUT_SERVER()                                                                                      \
    if (!TestDatabase::serverAvailable())                                                                           \
    GTEST_SKIP() << "No PostgreSQL server could be started for the workstations: "                                   \
                 << qPrintable(TestServer::run().unavailable())

// The admission of the patient at work, whose charges the workstations post.
const QString kIdNum = QStringLiteral("710001");
// What every slip a workstation saves holds: its items, in order.
const QString kSlipItems = QStringLiteral("DI01 L001 M0007");

// A workstation posting the patient at work's charges (corvanta_test_workstation --charges PLACE
// SAVES, or --day PLACE): its home its own, it opens Post Charges and waits to be told to save.
class ChargingWorkstation
{
public:
    struct Slip
    {
        QString number;
        QString date;   // as the slip shows it
    };

    explicit ChargingWorkstation(const QStringList& arguments, qint64 clockOffSeconds = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("CORVANTA_TEST_ENGINE"));
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        m_process.setProcessEnvironment(env);
        if (clockOffSeconds != 0)
            m_clockSet = setClockOff(m_process, clockOffSeconds);
        m_process.start(testPath(QStringLiteral("workstation")), arguments);
    }
    ~ChargingWorkstation()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool clockSet() const { return m_clockSet; }
    // Its Post Charges window open, waiting; its own clock as it read it then.
    bool ready()
    {
        while (!m_out.contains(QStringLiteral("ready\n"))) {
            if (!m_process.waitForReadyRead(60000))
                return false;
            m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        }
        for (const QString& line : m_out.split(u'\n'))
            if (line.startsWith(QStringLiteral("clock ")))
                m_clock = QDateTime::fromString(line.mid(6), Qt::ISODate);
        return true;
    }
    // Told to save now: the line reaches it at once, not when this process next waits on it.
    void go()
    {
        m_process.write("\n");
        m_process.waitForBytesWritten(5000);
    }
    // Ended by itself after its saves; false (said) where it did not.
    bool finished()
    {
        const bool ended = m_process.waitForFinished(120000);
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        m_boxes = QString::fromUtf8(m_process.readAllStandardError());
        return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // Every slip the program printed, in the order saved.
    QList<Slip> slips() const
    {
        QList<Slip> out;
        for (const QString& line : m_out.split(u'\n'))
            if (line.startsWith(QStringLiteral("saved ")))
                out.push_back({line.section(u' ', 1, 1), line.section(u' ', 2)});
        return out;
    }
    QDateTime clock() const { return m_clock; }
    // The lines it wrote on its standard output.
    QStringList told() const { return m_out.split(u'\n', Qt::SkipEmptyParts); }
    // What it wrote on its standard error: the boxes it showed, and any step that failed.
    std::string said() const { return m_boxes.toStdString(); }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QString m_out;
    QString m_boxes;
    QDateTime m_clock;
    bool m_clockSet = false;
};

QStringList column(ServerSession& session, const QString& sql, const QVariantList& values = {})
{
    QList<QStringList> rows;
    EXPECT_TRUE(session.exec(sql, values, &rows)) << qPrintable(session.error());
    QStringList out;
    for (const QStringList& row : rows)
        out << row.value(0);
    return out;
}

TEST(WorkstationsOnAServer, TwoLogOnsSavingOnePatientsChargesAtOnceKeepEveryPrintedSlipWholeAndTheirOwn)
{
    SKIP_WITHOUT_SERVER();
    constexpr int kSaves = 4;
    TestDatabase db({}, true, TestDatabase::Engine::Server);
    ServerSession look(db.pathAs(Logon::Owner));
    ASSERT_TRUE(look.connected()) << qPrintable(look.error());
    const QString slipsSql = QStringLiteral(R"sql(SELECT DISTINCT COALESCE(RefNum, '') FROM billing.tbBillCharge
                                                  WHERE IDNum = $1 ORDER BY 1)sql");
    const QStringList earlier = column(look, slipsSql, {kIdNum});
    const QSet<QString> before(earlier.begin(), earlier.end());

    ChargingWorkstation one({QStringLiteral("--charges"), db.path(), QString::number(kSaves)});
    ChargingWorkstation two({QStringLiteral("--charges"), db.secondWorkstationPath(), QString::number(kSaves)});
    ASSERT_TRUE(one.ready()) << one.said();
    ASSERT_TRUE(two.ready()) << two.said();
    one.go();
    two.go();
    ASSERT_TRUE(one.finished()) << one.said();
    ASSERT_TRUE(two.finished()) << two.said();

    QStringList told;
    for (const ChargingWorkstation* station : {&one, &two}) {
        EXPECT_EQ(station->slips().size(), kSaves) << "every save printed its slip: " << station->said();
        for (const ChargingWorkstation::Slip& slip : station->slips())
            told << slip.number;
    }
    const QSet<QString> toldSet(told.begin(), told.end());
    EXPECT_EQ(toldSet.size(), told.size()) << "a slip number printed twice: " << qPrintable(told.join(u' '));

    // Each printed slip holds its three lines once, each its own charge number.
    for (const QString& slip : toldSet) {
        QStringList items = column(look, QStringLiteral(R"sql(SELECT ItemID FROM billing.tbBillCharge
                                                             WHERE RefNum = $1 AND IDNum = $2 AND EntryKind = 'D')sql"),
                                   {slip, kIdNum});
        std::sort(items.begin(), items.end());
        EXPECT_EQ(items.join(u' '), kSlipItems) << qPrintable(slip);
    }
    EXPECT_EQ(look.scalar(QStringLiteral(R"sql(SELECT count(*) - count(DISTINCT ChargeID) FROM billing.tbBillCharge)sql")),
              QStringLiteral("0"));
    // No line stands under a slip no workstation printed, nor without a slip.
    const QStringList after = column(look, slipsSql, {kIdNum});
    const QSet<QString> added = QSet<QString>(after.begin(), after.end()) - before;
    EXPECT_EQ(added, toldSet);
}

// Every value of the hospital's columns named for a date or a time (but a birth date, which is typed),
// as text, by "schema.table.column".
QMultiHash<QString, QString> stamps(ServerSession& session)
{
    QList<QStringList> columns;
    EXPECT_TRUE(session.exec(QStringLiteral(R"sql(
SELECT c.table_schema, c.table_name, c.column_name
FROM information_schema.columns c
JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name
WHERE t.table_type = 'BASE TABLE' AND c.table_schema NOT IN ('pg_catalog', 'information_schema')
  AND (c.column_name ILIKE '%date%' OR c.column_name ILIKE '%time%' OR c.column_name ILIKE '%stamp%'
       OR c.column_name ILIKE '%when%')
  AND c.column_name NOT ILIKE '%birth%')sql"),
                             {}, &columns))
        << qPrintable(session.error());
    QMultiHash<QString, QString> out;
    for (const QStringList& c : columns) {
        const QString table = session.identifier(c[0]) + u'.' + session.identifier(c[1]);
        const QString name = session.identifier(c[2]);
        const QString where = c.join(u'.');
        for (const QString& value :
             column(session, QStringLiteral(R"sql(SELECT %1::text FROM %2 WHERE %1 IS NOT NULL)sql").arg(name, table)))
            out.insert(where, value);
    }
    return out;
}

// The server's clock now, as the program reads it.
QDateTime serverNow(ServerSession& session)
{
    return DateText::parse(session.scalar(QStringLiteral(R"sql(SELECT corvanta.getdate())sql")));
}

TEST(WorkstationsOnAServer, AWorkstationWhoseClockIsADayOffStampsTheServersDay)
{
    SKIP_WITHOUT_SERVER();
    const struct
    {
        const char* name;
        qint64 seconds;
    } cases[] = {{"a day ahead", 86400}, {"a day behind", -86400}};
    for (const auto& off : cases) {
        SCOPED_TRACE(off.name);
        TestDatabase db({}, true, TestDatabase::Engine::Server);
        ServerSession look(db.pathAs(Logon::Owner));
        ASSERT_TRUE(look.connected()) << qPrintable(look.error());
        const QMultiHash<QString, QString> before = stamps(look);
        const QDateTime from = serverNow(look).addSecs(-1);

        ChargingWorkstation station({QStringLiteral("--day"), db.path()}, off.seconds);
        ASSERT_TRUE(station.clockSet()) << "libfaketime is not installed (setup.sh installs it)";
        ASSERT_TRUE(station.ready()) << station.said();
        const qint64 clockOff = QDateTime::currentDateTime().secsTo(station.clock());
        ASSERT_LT(std::abs(clockOff - off.seconds), 600) << "the workstation's own clock: "
                                                         << qPrintable(station.clock().toString(Qt::ISODate));
        station.go();
        ASSERT_TRUE(station.finished()) << station.said();
        const QDateTime to = serverNow(look).addSecs(1);
        const auto within = [&](const QString& text) {
            const QDateTime at = DateText::parse(text);
            if (text.contains(u':'))
                return at >= from && at <= to;
            return at.date() >= from.date() && at.date() <= to.date();
        };

        ASSERT_EQ(station.slips().size(), 1) << station.said();
        EXPECT_TRUE(station.told().contains(QStringLiteral("sent"))) << station.said();
        EXPECT_TRUE(station.told().contains(QStringLiteral("registered"))) << station.said();
        const ChargingWorkstation::Slip slip = station.slips().front();
        EXPECT_TRUE(within(slip.date)) << "the slip's date " << qPrintable(slip.date);
        // Its footer says when it was printed, to the minute.
        const QString printed = station.told().filter(QRegularExpression(QStringLiteral("^printed "))).value(0).mid(8);
        const QDateTime printedAt = QLocale::c().toDateTime(printed, DateText::kPrintedOnFormat);
        EXPECT_TRUE(printedAt >= from.addSecs(-60) && printedAt <= to) << "printed " << qPrintable(printed);

        const QMultiHash<QString, QString> after = stamps(look);
        QStringList stamped;
        for (const QString& where : after.uniqueKeys()) {
            QStringList values = after.values(where);
            for (const QString& old : before.values(where))
                values.removeOne(old);
            if (!values.isEmpty())
                stamped << where;
            for (const QString& value : values)
                EXPECT_TRUE(within(value)) << qPrintable(where) << " " << qPrintable(value) << " is not the server's "
                                           << qPrintable(from.toString(Qt::ISODate));
        }
        // The charge, the request and the registration, each stamped.
        for (const char* where : {"billing.tbbillcharge.transdate", "station.tbnurselogbook.requestdate",
                                  "hemodialysis.tbhemomaster.admdate"})
            EXPECT_TRUE(stamped.contains(QString::fromLatin1(where))) << where << " among " << qPrintable(stamped.join(u' '));
    }
}

} // namespace
