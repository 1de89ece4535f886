/*
 * Checks the window shown while an older database file is brought up to date, and the refusal of a
 * file that belongs to another program. One test builds a file at schema version 33, upgrades it
 * and samples the visible window with a timer; the other hands over a foreign file and expects a
 * DbError. Both set the window's delay to zero and leave it to a guard object to put the delay
 * back.
 */
#include "base/DbError.h"
#include "platform/components/UpgradeProgress.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/MigrationList.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// A file as the program before the registrations' names left it (schema version 33), holding a
// unit's registrations: the next start fills the names' table from them.
QString fileBeforeTheNames(const QTemporaryDir& dir, int registrations)
{
    const QString path = dir.path() + QStringLiteral("/before.sqlite");
    QFile(path).open(QIODevice::WriteOnly);
    auto c = Connection::open(path);
    QStringList scripts;
    QDirIterator it(QStringLiteral(":/server/schema"), {QStringLiteral("*.sql")});
    while (it.hasNext())
        scripts << it.next();
    // The iterator promises no order. Sorting by the four-digit prefix runs the scripts in version
    // order and lets the loop stop at the first one above 33, such as 0034_registration_names.
    scripts.sort();
    for (const QString& script : scripts) {
        const int version = QFileInfo(script).fileName().left(4).toInt();
        if (version > 33)
            break;
        QFile f(script);
        f.open(QIODevice::ReadOnly);
        HospitalServer::runScript(*c, QString::fromUtf8(f.readAll()) + QStringLiteral("\nPRAGMA user_version = %1;").arg(version));
    }
    c->exec(QStringLiteral("PRAGMA application_id = %1").arg(HospitalServer::kApplicationId));
    // The recursive query counts from 1 to the wanted number, one registration each: i = 1 gives
    // HemoNum 00000001, IDNum 00000001B and 2020-01-01 01:00:00. They all belong to patient
    // 100001, so each filled name must be SANTOS.
    HospitalServer::runScript(*c, QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('100001', 'SANTOS', 'ANA');"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        " INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType)"
        " SELECT printf('%08d', i), '100001', printf('%08dB', i), datetime('2020-01-01', '+' || i || ' hours'), 'H', 'O'"
        " FROM n;").arg(registrations));
    return path;
}

QString scalar(const QString& path, const QString& sql)
{
    auto c = Connection::open(path);
    return c->query(sql).text(0);
}

// Puts the delay back to 300 on every way out of a test, an early return from a failed assertion
// included, so that later tests do not inherit the zero.
struct DelayBack
{
    ~DelayBack() { setUpgradeProgressDelay(300); }
};

} // namespace

TEST(UpgradeProgress, AnUpgradeThatFillsATableShowsItsStepInAWindowUntilTheFileIsReady)
{
    QTemporaryDir dir;
    const QString path = fileBeforeTheNames(dir, 100000);
    DelayBack back;
    setUpgradeProgressDelay(0);
    // What the window says while the work goes on, as the nurse would read it.
    QStringList seen;
    bool painted = false;
    QTimer look;
    // The timer lives in this thread, so it can fire during the upgrade only if
    // prepareShowingProgress() lets events run while it works. A sample therefore also shows that
    // the window is kept responsive.
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmUpgradeProgress") && w->isVisible()) {
                painted = true;
                seen << w->findChild<QLabel*>(QStringLiteral("lblStep"))->text();
            }
    });
    look.start(10);
    prepareShowingProgress(path, false, nullptr);
    look.stop();

    EXPECT_TRUE(painted);
    // The steps are the migrations after the file's version, the names' table first.
    const auto migrations = MigrationList::migrations();
    // Uses the same limit of 33 as the file built above; the two must change together, or the
    // "step 1 of" total no longer fits.
    const auto steps = std::count_if(migrations.begin(), migrations.end(), [](const auto& m) { return m.version > 33; });
    EXPECT_TRUE(seen.filter(QStringLiteral("step 1 of %1 (0034_registration_names)").arg(steps)).size() > 0)
        << seen.join(u'|').toStdString();
    EXPECT_EQ(HospitalServer::schemaVersion(path), HospitalServer::latestSchemaVersion());
    EXPECT_EQ(scalar(path, QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoRegistrationName WHERE LastName = 'SANTOS'")),
              QStringLiteral("100000"));
    // Gone once the file is ready.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("frmUpgradeProgress") && w->isVisible());
}

TEST(UpgradeProgress, AFileThePreparationRefusesIsRefusedToTheCaller)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/other.sqlite");
    {
        // The inner scope closes this connection before the preparation looks at the file.
        QFile(path).open(QIODevice::WriteOnly);
        auto c = Connection::open(path);
        c->exec(QStringLiteral("CREATE TABLE notes (x)"));
        c->exec(QStringLiteral("INSERT INTO notes VALUES (1)"));
    }
    DelayBack back;
    setUpgradeProgressDelay(0);
    try {
        prepareShowingProgress(path, false, nullptr);
        FAIL() << "a file of another program was taken";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains(path)) << e.Description().toStdString();
    }
    // The single row is still there after the refusal.
    EXPECT_EQ(scalar(path, QStringLiteral("SELECT COUNT(*) FROM notes")), QStringLiteral("1"));
}
