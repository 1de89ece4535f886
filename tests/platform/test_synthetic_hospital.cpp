#include "platform/server/Connection.h"
#include "support/SyntheticHospital.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString scalar(Connection& c, const QString& sql)
{
    Recordset rs = c.query(sql);
    return rs.eof() ? QString() : rs.text(0);
}
} // namespace

TEST(SyntheticHospital, HoldsTheCountsItWasAskedFor)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/synthetic.sqlite");
    SyntheticHospitalSize size;
    size.patients = 50;
    size.treatments = 420;  // not a multiple of the patients: the last patient takes the rest
    size.wardRequests = 130;
    size.logBookRequests = 75;
    buildSyntheticHospital(path, size);

    auto c = Connection::open(path);
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")), QStringLiteral("50"));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoCashPatient")), QStringLiteral("5"));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoMaster")), QStringLiteral("420"));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoTreatment")), QStringLiteral("420"));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoRequest")), QStringLiteral("130"));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), QStringLiteral("75"));
    // Every patient has registrations, and every sheet belongs to one.
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(DISTINCT HospNum) FROM HEMODIALYSIS..tbHemoMaster")), QStringLiteral("50"));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoTreatment t"
                                        " WHERE NOT EXISTS (SELECT 1 FROM HEMODIALYSIS..tbHemoMaster h WHERE h.HemoNum = t.HemoNum)")),
              QStringLiteral("0"));
    // The newest session of a confined patient is on the open admission in the master file.
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient p"
                                        " JOIN HEMODIALYSIS..tbHemoMaster h ON h.IDNum = p.IDNum AND h.HospNum = p.HospNum")),
              QStringLiteral("15"));
    EXPECT_GT(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoRequest WHERE Processed = 0 AND Revoked = 0")).toInt(), 0);
    // A number drawn afterwards is one the hospital has not used.
    const QString next = c->RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoNum"), QStringLiteral("@HemoNum"));
    EXPECT_EQ(next, QStringLiteral("00000421"));
}
