#include "platform/components/clsSignedOn.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The first sign-on try of a program's run, for an unknown user name and for a known user with a
// wrong password: the two must take the same time, or the time tells a guesser which names exist.
// Every iteration is a fresh component, so each is a first try. The user is hashed as the user tool
// hashes, so the work is the real one.
TestDatabase& signOnDatabase()
{
    static std::unique_ptr<TestDatabase> db = [] {
        auto made = std::make_unique<TestDatabase>();
        clsSignedOn::addUser(made->path(), {"NURSE", "E-100", "DELA CRUZ", "MARIA", "", {"9"}}, "right horse");
        return made;
    }();
    return *db;
}

void firstTry(benchmark::State& state, const char* user)
{
    TestDatabase& db = signOnDatabase();
    for (auto _ : state) {
        clsSignedOn component(db.path());
        component.setPasswordDeptCode("9");
        benchmark::DoNotOptimize(component.signOn(user, "wrong horse"));
        state.PauseTiming();
        // Keep the lock-out from deciding the later iterations.
        db.exec("DELETE FROM Password..tbSignOnFailure");
        state.ResumeTiming();
    }
}

void BM_FirstSignOnTryUnknownUser(benchmark::State& state) { firstTry(state, "NOBODY"); }
void BM_FirstSignOnTryKnownUser(benchmark::State& state) { firstTry(state, "NURSE"); }

} // namespace

BENCHMARK(BM_FirstSignOnTryUnknownUser)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstSignOnTryKnownUser)->Unit(benchmark::kMillisecond)->Iterations(10);
