// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// wuppdix_fuzz: the long run of the fuzzer, and the replay of one sequence.
//
//   wuppdix_fuzz --sequences 100000 --seed 1      plays sequences 0 .. 99999
//   wuppdix_fuzz --seed 1 --only 4711            replays and shrinks one
//
// Exit status 0: no rule broken; 1: a rule broken (the report says which,
// with the shortest sequence found); a crash names the sequence it hit.
#include "fuzzer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The text the crash handler writes. It is formatted ahead of time and rewritten as the run
// advances, so the handler formats nothing itself.
char crashNote[160];

// After writing the note, the handler restores the default action and raises the signal again, so
// the process still ends by that same signal.
void onCrash(int sig)
{
    if (::write(STDERR_FILENO, crashNote, std::strlen(crashNote)) < 0) { }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

int main(int argc, char **argv)
{
    // An empty or unset variable means the offscreen platform is used; a value already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fuzz::quietOffscreenNotes();
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Plays random sequences of the game and checks its rules."));
    args.addHelpOption();
    args.addOption(
        { QStringLiteral("seed"), QStringLiteral("Seed of the run."), QStringLiteral("n"), QStringLiteral("1") });
    args.addOption(
        { QStringLiteral("first"), QStringLiteral("First sequence."), QStringLiteral("n"), QStringLiteral("0") });
    args.addOption({ QStringLiteral("sequences"), QStringLiteral("How many sequences."), QStringLiteral("n"),
        QStringLiteral("1000") });
    args.addOption({ QStringLiteral("only"), QStringLiteral("Replay this one sequence."), QStringLiteral("n") });
    args.addOption({ QStringLiteral("max-steps"), QStringLiteral("Longest sequence."), QStringLiteral("n"),
        QStringLiteral("400") });
    args.process(app);

    // toULongLong yields 0 for text that is not a number, so a malformed --seed runs with seed 0.
    const std::uint64_t seed = args.value(QStringLiteral("seed")).toULongLong();
    std::uint64_t first = args.value(QStringLiteral("first")).toULongLong();
    std::uint64_t count = args.value(QStringLiteral("sequences")).toULongLong();
    // --only overrides both --first and --sequences: the run becomes exactly the one sequence
    // given.
    if (args.isSet(QStringLiteral("only"))) {
        first = args.value(QStringLiteral("only")).toULongLong();
        count = 1;
    }
    const int maxSteps = args.value(QStringLiteral("max-steps")).toInt();

    // A generic note, in place the moment the handlers below are installed; it is replaced just
    // before the run starts.
    std::snprintf(crashNote, sizeof crashNote,
        "wuppdix_fuzz: crashed; replay with --seed %llu --only <the last "
        "sequence reported>\n",
        static_cast<unsigned long long>(seed));
    for (int sig : { SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL })
        std::signal(sig, onCrash);

    QElapsedTimer clock;
    clock.start();
    std::uint64_t next = first;
    // Each call advances next by one and rewrites the note to name it. Starting from first = 5,
    // the note names sequence 6 after the first call.
    const auto progress = [&](const fuzz::Stats &s) {
        ++next;
        std::snprintf(crashNote, sizeof crashNote,
            "wuppdix_fuzz: crashed in sequence %llu; replay with --seed %llu "
            "--only %llu\n",
            static_cast<unsigned long long>(next), static_cast<unsigned long long>(seed),
            static_cast<unsigned long long>(next));
        // The progress line is printed only when the sequence count is a multiple of 10000; the
        // flush below happens on every call.
        if (s.sequences % 10000 == 0)
            std::printf("%llu sequences, %llu steps, %.0f s\n", static_cast<unsigned long long>(s.sequences),
                static_cast<unsigned long long>(s.steps), clock.elapsed() / 1000.0);
        // Flushed at once because the crash handler re-raises the signal without flushing stdio,
        // which would otherwise lose buffered lines.
        std::fflush(stdout);
    };
    std::snprintf(crashNote, sizeof crashNote,
        "wuppdix_fuzz: crashed in sequence %llu; replay with --seed %llu "
        "--only %llu\n",
        static_cast<unsigned long long>(first), static_cast<unsigned long long>(seed),
        static_cast<unsigned long long>(first));
    const fuzz::RunResult result = fuzz::run(seed, first, count, maxSteps, progress);
    const double seconds = clock.elapsed() / 1000.0;
    // The range shown is first to first + count − 1; for --only 4711 it reads 4711 .. 4711.
    std::printf("seed %llu, sequences %llu .. %llu: %s\n%.1f s\n", static_cast<unsigned long long>(seed),
        static_cast<unsigned long long>(first), static_cast<unsigned long long>(first + count - 1),
        qPrintable(result.stats.summary()), seconds);
    // A broken rule gives exit status 1 and the report; otherwise the status is 0.
    if (result.failure) {
        std::printf("%s", qPrintable(fuzz::report(seed, result.failedSequence, *result.failure)));
        return 1;
    }
    std::printf("no rule broken\n");
    return 0;
}
