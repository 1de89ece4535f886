/*
 * Two threads, each on its own connection, register 40 patients apiece at the same time, and the
 * test proves that no hospital, admission or hemo number is given out twice. Each thread writes
 * only to its own Copy, and the test reads both only after joining the threads, so the lists need
 * no lock. The row counts at the end check that the registrations behind those numbers were really
 * stored.
 */
#include "RegistrationFixture.h"

#include "platform/server/ProcedureCatalog.h"

#include <QSet>
#include <thread>

namespace {

// One copy of the program registering new patients on its own connection: each registration is
// the save's own sequence (master file, numbers, registration row) in one transaction.
struct Copy
{
    QStringList hospitalNumbers, admissionNumbers, hemoNumbers;
    // Empty means every registration went through. An exception leaving a thread's function ends
    // the whole process, so a database error is kept here as text for the test to report.
    QString failure;

    void run(const QString& path, const QString& name, int registrations)
    {
        try {
            auto c = Connection::open(path);
            clsPatientFinder index;
            index.InitConnection(c.get(), QString());
            for (int i = 0; i < registrations; ++i) {
                c->BeginTrans();
                clsPatient& master = index.PatientMaster;
                master.clear();
                master.LastName = name;
                master.FirstName = QString::number(i);
                master.Update();
                const QString admission =
                    c->RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoIDNum"), QStringLiteral("@HemoIDNum")) +
                    QStringLiteral("B");
                const QString hemo =
                    c->RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoNum"), QStringLiteral("@HemoNum"));
                // The 'X' among these arguments is the mark by which the test later counts its own
                // rows in tbHemoMaster.
                c->ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_UpdateHemoMaster"),
                                    {master.HospitalNumber, admission, hemo, QStringLiteral("12/14/2026 10:00:00 AM"),
                                     master.HospitalNumber, QStringLiteral("H"), QStringLiteral("N"),
                                     QStringLiteral("P"), QStringLiteral("X"), QStringLiteral("O"), QString(),
                                     QStringLiteral("E-0001")});
                c->CommitTrans();
                // Numbers are noted only after the commit, so a registration that failed halfway
                // adds none to the lists.
                hospitalNumbers << master.HospitalNumber;
                admissionNumbers << admission;
                hemoNumbers << hemo;
            }
        } catch (const DbError& e) {
            failure = e.Description();
        }
    }
};

TEST_F(RegistrationTest, TwoCopiesRegisteringAtOnceNeverReceiveTheSameNumber)
{
    // The catalogue loads once, before the copies start.
    ASSERT_NE(ProcedureCatalog::find(QStringLiteral("HEMODIALYSIS..sp_NewHemoNum")), nullptr);
    ServerTrace::clearHook();
    constexpr int kEach = 40;
    Copy first, second;
    std::thread a([&] { first.run(session.db().path(), QStringLiteral("FIRSTCOPY"), kEach); });
    std::thread b([&] { second.run(session.db().secondWorkstationPath(), QStringLiteral("SECONDCOPY"), kEach); });
    a.join();
    b.join();
    ASSERT_TRUE(first.failure.isEmpty()) << first.failure.toStdString();
    ASSERT_TRUE(second.failure.isEmpty()) << second.failure.toStdString();
    // The set drops repeats: 40 and 40 numbers must leave 80, and a single number given twice
    // would leave 79.
    for (auto numbers : {&Copy::hospitalNumbers, &Copy::admissionNumbers, &Copy::hemoNumbers}) {
        const QStringList all = first.*numbers + second.*numbers;
        EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 2 * kEach);
    }
    EXPECT_EQ(count(QStringLiteral("HEMODIALYSIS..tbHemoMaster"), QStringLiteral("Complaints = 'X'")), 2 * kEach);
    EXPECT_EQ(count(QStringLiteral("PATIENT_DATA..tbMaster"), QStringLiteral("LastName IN ('FIRSTCOPY', 'SECONDCOPY')")),
              2 * kEach);
}

} // namespace
