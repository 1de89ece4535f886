/*
 * Judges from the X server's own key times whether a case was typed at the pace it asks for, and
 * types it again when it was not. Each run's test failures are held back while it types; the
 * stamped presses then go through kept. A run at its pace has its failures reported for real and
 * ends the matter, while any other leaves just a printed line with its gaps.
 */
#include "support/KeyPace.h"

#include "base/ModalKeys.h"
#include "support/XScreen.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace KeyPace {
namespace {

// How long the keys of a run may still take to reach the server once the run is over.
constexpr int kLastKeysMs = 5000;

QString gapsOf(const QList<quint32>& presses)
{
    QStringList gaps;
    for (qsizetype i = 1; i < presses.size(); ++i)
        gaps << QString::number(qint32(presses[i] - presses[i - 1]));
    return gaps.join(u' ');
}

} // namespace

bool kept(const QList<quint32>& presses, const Pace& pace)
{
    qsizetype i = 0;
    for (const InOneGo& go : pace) {
        for (qsizetype k = 0; k < go.keys && i < presses.size(); ++k, ++i) {
            if (i == 0)
                continue;
            // The server's clock wraps at 32 bits: its times are compared by their difference.
            const qint32 gap = qint32(presses[i] - presses[i - 1]);
            // For goes of two keys 50 ms apart and then one key, stamps 1000 and 1055 pass, 55
            // being within kSlackMs of 50; the third key opens a go and needs at least
            // kTypingPauseMs before it.
            const bool atPace = k == 0 ? gap >= kTypingPauseMs : std::abs(gap - go.gapMs) <= kSlackMs;
            if (!atPace)
                return false;
        }
    }
    return true;
}

bool runAtPace(const Pace& pace, const std::function<void()>& typing)
{
    qsizetype keys = 0;
    for (const InOneGo& go : pace)
        keys += go.keys;
    for (int run = 1; run <= kRuns; ++run) {
        testing::TestPartResultArray failures;
        QList<quint32> presses;
        {
            // Reporter and stamps end with this block: a failure added again inside it would land
            // back in the array.
            testing::ScopedFakeTestPartResultReporter held(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            XKeys::Stamps stamps;
            typing();
            presses = stamps.presses(keys, kLastKeysMs);
        }
        if (kept(presses, pace)) {
            for (int i = 0; i < failures.size(); ++i) {
                const testing::TestPartResult& failure = failures.GetTestPartResult(i);
                if (failure.failed())
                    ADD_FAILURE_AT(failure.file_name(), failure.line_number()) << failure.message();
            }
            return true;
        }
        std::printf("The X server stamped the keys of run %d off their pace (gaps of %s ms): %s\n", run,
                    qPrintable(gapsOf(presses)), run < kRuns ? "run again" : "no run kept it");
    }
    return false;
}

} // namespace KeyPace
