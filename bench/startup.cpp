// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Start-up probe, linked into a program that is started with the argument
// "startup": from the moment the QApplication exists it watches for the
// first paint of the first window; once that paint is over it prints the
// milestones as milliseconds since WUPPDIX_BENCH_T0 (the steady clock in
// nanoseconds, taken by bench_spawn just before it started the process)
// and ends the process at once.
#include "bench/firstpaint.h"
#include "bench/procfs.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>

#ifdef WUPPDIX_BENCH_GAME
#include "bench/decodes.h"
#endif

namespace {

bench::Clock::time_point spawnedAt()
{
    const char *env = std::getenv("WUPPDIX_BENCH_T0");
    const long long ns = env ? std::atoll(env) : 0;
    return bench::Clock::time_point(std::chrono::nanoseconds(ns));
}

void probeStartup()
{
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.at(1) != QLatin1String("startup"))
        return;
    const auto start = spawnedAt();
    const auto app = bench::Clock::now();
    auto loop = std::make_shared<bench::Clock::time_point>();
    auto *probe = new bench::FirstPaint({}, [start, app, loop](bench::Clock::time_point paint) {
        std::printf("qapp_ms %.3f\n", bench::ms(start, app));
        std::printf("loop_ms %.3f\n", bench::ms(start, *loop));
        std::printf("paint_ms %.3f\n", bench::ms(start, paint));
        // The memory at that moment: the program's own (heap and stacks) and
        // the pages of its libraries and other files it has touched.
        std::printf("rss_anon_kb %.0f\n", bench::statusKb("RssAnon"));
        std::printf("rss_file_kb %.0f\n", bench::statusKb("RssFile"));
        std::printf("rss_peak_kb %.0f\n", bench::statusKb("VmHWM"));
        // Each mapped file, only for bench_spawn: the whole-process timings
        // (hyperfine, perf stat) should not include reading them.
        // And the audio libraries among them (the sound module and
        // libpulse), which the game loads only after this.
        if (std::getenv("WUPPDIX_BENCH_T0")) {
            int audio = 0;
            for (const auto &[file, kb] : bench::residentByFile()) {
                std::printf("rss_file.%s_kb %.0f\n", qPrintable(file), kb);
                audio
                    += file.startsWith(QLatin1String("libwuppdix-sound")) || file.startsWith(QLatin1String("libpulse"));
            }
            std::printf("audio_libraries_mapped %d\n", audio);
        }
#ifdef WUPPDIX_BENCH_GAME
        for (const QString &line : bench::decodedPictures())
            std::printf("decoded %s\n", qPrintable(line));
#endif
        std::fflush(stdout);
        std::_Exit(0);
    });
    QTimer::singleShot(0, [loop, probe] {
        *loop = bench::Clock::now();
        // First in line again, ahead of any filter the program has added
        // since, so that nothing the program does after its first paint is
        // counted in it.
        QCoreApplication::instance()->installEventFilter(probe);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(probeStartup)
