// A save on a connection of its own, as a workstation's component opens one, on a machine with few
// mounts and with two thousand (a mount namespace of its own, as a host of containers has): a
// connection looks at the database's paths before it opens it, and that look must cost the same
// however many mounts the machine has. The two are measured in turn, a round of saves in each, so
// that a busy machine weighs on both alike; the first connection after a change of namespace (the
// table read once there) is left out, as a workstation stays in its own. Making the mounts takes
// root; elsewhere the benchmark says so and measures nothing.
#include "BenchServer.h"

#include "platform/server/Connection.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kManyMounts = 2000;
constexpr int kSavesARound = 50;

// A mount namespace of the process's own, entered; -1 where none can be made.
int ownNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return -1;
    return ::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
}

void BM_SaveOnAConnectionOfItsOwn(benchmark::State& state)
{
    // A connection to a server looks at no path of this machine's: the mounts are the file's alone.
    if (benchOnServer()) {
        state.SkipWithError("the file's own: a connection to a server looks at no path");
        return;
    }
    const int outside = ::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    const int few = ownNamespace();
    QTemporaryDir points;
    std::vector<QByteArray> made;
    int many = -1;
    if (few >= 0 && ::setns(outside, CLONE_NEWNS) == 0 && (many = ownNamespace()) >= 0) {
        for (int i = 0; i < kManyMounts; ++i) {
            const QByteArray point = QFile::encodeName(points.filePath(QString::number(i)));
            if (::mkdir(point.constData(), 0700) != 0 || ::mount("bench", point.constData(), "tmpfs", 0, "size=4k") != 0)
                break;
            made.push_back(point);
        }
    }
    if (few < 0 || many < 0 || int(made.size()) < kManyMounts) {
        state.SkipWithError("no mount namespace with two thousand mounts can be made here (it takes root)");
    } else {
        TestDatabase db(QStringLiteral("CREATE TABLE HEMODIALYSIS..tbBenchSaves (Slip INTEGER, Amount INTEGER);"));
        int slip = 0;
        const auto save = [&] {
            auto c = Connection::open(db.path());
            c->writeAllOrNothing([&] {
                c->exec(QStringLiteral("INSERT INTO HEMODIALYSIS..tbBenchSaves (Slip, Amount) VALUES (?, 250000)"),
                        {++slip});
            });
        };
        // The twin: the same save through the bare library on a plain connection of its own, which
        // looks at nothing; what the mounts cost it is the system's own, in every path it walks.
        const QByteArray path = db.path().toUtf8();
        const auto bareSave = [&] {
            sqlite3* bare = nullptr;
            sqlite3_open_v2(path.constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(bare, "PRAGMA synchronous=NORMAL; BEGIN IMMEDIATE; INSERT INTO "
                               "\"HEMODIALYSIS..tbBenchSaves\" (Slip, Amount) VALUES (0, 250000); COMMIT",
                         nullptr, nullptr, nullptr);
            sqlite3_close(bare);
        };
        qint64 ours[2] = {}, bare[2] = {};
        const auto round = [](const std::function<void()>& one) {
            one();
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < kSavesARound; ++i)
                one();
            return timer.nsecsElapsed();
        };
        for (auto _ : state) {
            for (const int space : {few, many}) {
                ::setns(space, CLONE_NEWNS);
                const int at = space == few ? 0 : 1;
                ours[at] += round(save);
                bare[at] += round(bareSave);
            }
        }
        const double saves = double(state.iterations()) * kSavesARound;
        state.counters["few_per_s"] = saves / (double(ours[0]) / 1e9);
        state.counters["2000_per_s"] = saves / (double(ours[1]) / 1e9);
        state.counters["2000_over_few"] = double(ours[1]) / double(ours[0]);
        state.counters["bare_2000_over_few"] = double(bare[1]) / double(bare[0]);
    }
    // The mounts go before their folder does; the namespaces go with the last thing in them.
    for (const QByteArray& point : made)
        ::umount2(point.constData(), MNT_DETACH);
    ::setns(outside, CLONE_NEWNS);
    for (const int fd : {outside, few, many})
        if (fd >= 0)
            ::close(fd);
}
BENCHMARK(BM_SaveOnAConnectionOfItsOwn)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
