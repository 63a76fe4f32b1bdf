// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The fuzzer in CI: a fixed run of random sequences over every window and
// all five themes, in which no rule may break and which must reach every
// part of the game (wins, losses, both ends of the process); and a planted
// fault, which the fuzzer must find and cut down to its shortest sequence.
#include "fuzzer.h"

#include "game/themewindow.h"
#include "shell/windows.h"

#include <QtTest>

class TestFuzz : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { fuzz::quietOffscreenNotes(); }
    void noRuleBreaks();
    void plantedFaultIsFoundAndShrunk();
};

namespace {

// Sequences of the CI run; the sanitizer build plays fewer, more slowly.
std::uint64_t ciSequences()
{
    bool ok = false;
    const std::uint64_t n = qEnvironmentVariable("WUPPDIX_FUZZ_SEQUENCES").toULongLong(&ok);
    if (ok)
        return n;
#ifdef WUPPDIX_SANITIZE
    return 1000;
#else
    return 2000;
#endif
}

} // namespace

void TestFuzz::noRuleBreaks()
{
    const std::uint64_t seed = 20240607;
    const fuzz::RunResult r = fuzz::run(seed, 0, ciSequences(), 400);
    qInfo("%s", qPrintable(r.stats.summary()));
    if (r.failure)
        QFAIL(qPrintable(fuzz::report(seed, r.failedSequence, *r.failure)));
    // A run that never wins, loses or ends proves little.
    QVERIFY(r.stats.wins > 0);
    QVERIFY(r.stats.losses > 0);
    QVERIFY(r.stats.levelUps > 0);
    QVERIFY(r.stats.credits > 0);
    QVERIFY(r.stats.lastWindow > 0);
}

void TestFuzz::plantedFaultIsFoundAndShrunk()
{
    // The fault: every Start press brings the mode chooser back.
    const auto plant = [](fuzz::Session &s) {
        s.afterAction = [](const fuzz::Action &a) {
            if (a.kind != fuzz::Kind::Click || (a.control != "Command1" && a.control != "Command3"))
                return;
            for (const QString &name : shell::Windows::existing())
                if (auto *w = shell::Windows::find<game::ThemeWindow>(name))
                    w->findChild<QWidget *>("Frame2")->show();
        };
    };
    fuzz::Stats stats;
    std::optional<fuzz::Failure> found;
    std::uint64_t index = 0;
    for (; index < 200 && !found; ++index)
        found = fuzz::runSequence(7, index, 400, stats, plant);
    QVERIFY2(found, "the planted fault went unnoticed");
    QVERIFY2(found->rule.startsWith("Frame2 never shown again once hidden"), qPrintable(found->rule));
    // The shortest way there: past the splash, into a theme, a mode, Start.
    const QString report = fuzz::report(7, index - 1, *found);
    QVERIFY2(found->actions.size() == 5, qPrintable(report));
    QCOMPARE(found->actions.back().control.startsWith("Command"), true);
    QVERIFY(fuzz::replay(found->actions, fuzz::drawSeedFor(7, index - 1), plant));
    QVERIFY(!fuzz::replay(found->actions, fuzz::drawSeedFor(7, index - 1)));
}

QTEST_MAIN(TestFuzz)
#include "tst_fuzz.moc"
