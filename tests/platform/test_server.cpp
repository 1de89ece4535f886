#include "base/DbError.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ServerClock.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(HospitalServer, TheEnvironmentNamesAnotherDatabaseFile)
{
    qputenv("CORVANTA_DATABASE", "/tmp/elsewhere/hospital-test.sqlite");
    EXPECT_EQ(HospitalServer::databasePath(), "/tmp/elsewhere/hospital-test.sqlite");
    qunsetenv("CORVANTA_DATABASE");
    EXPECT_TRUE(HospitalServer::databasePath().endsWith("/hospital.sqlite"));
}

TEST(HospitalServer, AFreshFileGetsEveryMigrationAndTheDemoOnlyOnce)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/h.sqlite";
    HospitalServer::prepare(path, true);
    EXPECT_EQ(HospitalServer::schemaVersion(path), HospitalServer::latestSchemaVersion());
    auto c = Connection::open(path);
    const int users = c->query("SELECT COUNT(*) FROM Password..tbPasswordUser").Fields(0).toInt();
    ASSERT_GT(users, 0);
    c->exec("UPDATE PATIENT_DATA..tbHospitalInfo SET company = 'Changed by the user'");
    c.reset();
    HospitalServer::prepare(path, true);
    c = Connection::open(path);
    EXPECT_EQ(c->query("SELECT COUNT(*) FROM Password..tbPasswordUser").Fields(0).toInt(), users);
    EXPECT_EQ(c->query("SELECT company FROM PATIENT_DATA..tbHospitalInfo").text(0), "Changed by the user");
}

TEST(HospitalServer, ConnectionsUseWalForeignKeysAndTheServerClock)
{
    TestDatabase db;
    EXPECT_EQ(db.scalar("PRAGMA journal_mode").toLower(), "wal");
    EXPECT_EQ(db.scalar("PRAGMA foreign_keys"), "1");
    ServerClock::setFixed(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    EXPECT_EQ(db.scalar("SELECT GETDATE()"), "2024-02-29 23:59:59");
    EXPECT_EQ(db.scalar("SELECT MDYTIME(TODATETIME('02/29/2024 11:59:59 PM'))"), "02/29/2024 11:59:59 PM");
    ServerClock::reset();
    EXPECT_THROW(db.scalar("SELECT TODATETIME('31/31/2024')"), DbError);
}

TEST(HospitalServer, AConnectionTextOpensTheSameFileWithoutASecret)
{
    TestDatabase db;
    const QString text = db.connection().ConnectionString();
    EXPECT_FALSE(text.contains("Password", Qt::CaseInsensitive));
    auto other = Connection::openConnectionString(text);
    EXPECT_EQ(other->DataSource(), db.path());
    EXPECT_THROW(Connection::openConnectionString("Provider=x"), DbError);
}

} // namespace
