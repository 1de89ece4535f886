#include "platform/server/Connection.h"
#include "support/SyntheticHospital.h"
#include "support/TestServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString scalar(Connection& c, const QString& sql)
{
    Recordset rs = c.query(sql);
    return rs.eof() ? QString() : rs.text(0);
}

// One small hospital for the tests below: 4,000 patients over three years.
Connection& hospital()
{
    static QTemporaryDir dir;
    static std::unique_ptr<Connection> c = [] {
        const QString path = dir.path() + QStringLiteral("/synthetic.sqlite");
        buildSyntheticHospital(path, SyntheticHospitalSize{4000, 3});
        return Connection::open(path);
    }();
    return *c;
}
} // namespace

TEST(SyntheticHospital, EverySessionIsOnAStayOfItsPatientInTheOrderTheyCame)
{
    SKIP_ON_SERVER();
    Connection& c = hospital();
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")), QStringLiteral("4000"));
    const int sessions = scalar(c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoMaster")).toInt();
    EXPECT_GT(sessions, 4000);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoTreatment")).toInt(), sessions);
    // A confined patient's session is on that patient's admission, open on that day; a charge
    // out-patient's on a visit of its own; a cash patient's on the unit's own number.
    EXPECT_EQ(scalar(c, QStringLiteral(
                  "SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoMaster h WHERE NOT CASE"
                  " WHEN h.OPDStatus = 'C' OR h.HospNum GLOB 'C*' THEN h.IDNum GLOB '*B'"
                  " WHEN h.PatientType = 'I' THEN EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient a WHERE a.IDNum = h.IDNum"
                  "   AND a.HospNum = h.HospNum AND a.AdmDate <= h.AdmDate AND (a.DcrDate IS NULL OR a.DcrDate >= h.AdmDate))"
                  " ELSE EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutpatient o WHERE o.IDNum = h.IDNum AND o.HospNum = h.HospNum"
                  "   AND o.ERNum = '') END")),
              QStringLiteral("0"));
    EXPECT_GT(scalar(c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoMaster WHERE PatientType = 'I'")).toInt(), 0);
    EXPECT_GT(scalar(c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoMaster WHERE OPDStatus = 'C'")).toInt(), 0);
    // Numbers follow the dates, as the unit draws them.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoMaster a JOIN HEMODIALYSIS..tbHemoMaster b"
                                       " ON b.HemoNum = printf('%08d', a.HemoNum + 1) WHERE b.AdmDate < a.AdmDate")),
              QStringLiteral("0"));
    // Today is a full day: at least as many sessions as an average day of the last four weeks.
    const double today = scalar(c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoMaster WHERE AdmDate >= date('now', 'localtime')")).toDouble();
    const double lastWeeks = scalar(c, QStringLiteral("SELECT COUNT(*) / 24.0 FROM HEMODIALYSIS..tbHemoMaster"
                                                      " WHERE AdmDate >= date('now', 'localtime', '-28 days')")).toDouble();
    EXPECT_GT(today, 0);
    EXPECT_GE(today, lastWeeks);
    // The wards' requests for confined patients, a few of today's not yet taken.
    EXPECT_GT(scalar(c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoRequest WHERE Processed = 0 AND Revoked = 0")).toInt(), 0);
    EXPECT_GT(scalar(c, QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")).toInt(), 0);
    // A number drawn afterwards is one the hospital has not used.
    const QString next = c.RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoNum"), QStringLiteral("@HemoNum"));
    EXPECT_EQ(next.toInt(), sessions + 1);
    // Like a hospital's file, it carries no planner statistics.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")), QStringLiteral("0"));
}

TEST(SyntheticHospital, PatientsHaveSeveralStaysAndALongTailOfNames)
{
    SKIP_ON_SERVER();
    Connection& c = hospital();
    const double stays = scalar(c, QStringLiteral("SELECT (SELECT COUNT(*) FROM PATIENT_DATA..tbPatient)"
                                                  " + (SELECT COUNT(*) FROM PATIENT_DATA..tbOutpatient)")).toDouble();
    EXPECT_GT(stays / 4000, 3.0);
    EXPECT_GT(scalar(c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbOutpatient WHERE ERNum <> ''")).toInt(), 0);
    // A few names are very common, most are rare: the commonest carries one or a few patients in a
    // hundred, and a short typed start matches many different names.
    const double commonest = scalar(c, QStringLiteral("SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM PATIENT_DATA..tbMaster"
                                                      " GROUP BY LastName)")).toDouble();
    EXPECT_GT(commonest / 4000, 0.01);
    EXPECT_LT(commonest / 4000, 0.05);
    EXPECT_GT(scalar(c, QStringLiteral("SELECT COUNT(DISTINCT LastName) FROM PATIENT_DATA..tbMaster")).toInt(), 1000);
    EXPECT_GT(scalar(c, QStringLiteral("SELECT COUNT(DISTINCT LastName) FROM PATIENT_DATA..tbMaster WHERE LastName LIKE 'SAN%'")).toInt(), 20);
    EXPECT_GT(scalar(c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE LastName = 'SANTOS'")).toInt(), 40);
}
