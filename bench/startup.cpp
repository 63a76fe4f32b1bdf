// Start-up probe, linked into a program that is started with the argument
// "startup": from the moment the QApplication exists it watches for the
// first paint of the first window; once that paint is over it prints the
// milestones as milliseconds since WUPPDIX_BENCH_T0 (the steady clock in
// nanoseconds, taken by bench_spawn just before it started the process)
// and ends the process at once.
#include "bench/firstpaint.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#ifdef WUPPDIX_BENCH_GAME
#include "bench/decodes.h"
#endif

namespace {

bench::Clock::time_point t0()
{
    const char *env = std::getenv("WUPPDIX_BENCH_T0");
    const long long ns = env ? std::atoll(env) : 0;
    return bench::Clock::time_point(std::chrono::nanoseconds(ns));
}

// Whether a Qt Multimedia backend has been loaded into the process: that
// happens with the first sound effect, not with the program's own libraries.
bool multimediaBackendLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("plugins/multimedia/");
}

void probeStartup()
{
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.at(1) != QLatin1String("startup"))
        return;
    const auto start = t0();
    const auto app = bench::Clock::now();
    auto loop = std::make_shared<bench::Clock::time_point>();
    QTimer::singleShot(0, [loop] { *loop = bench::Clock::now(); });
    new bench::FirstPaint({}, [start, app, loop](bench::Clock::time_point paint) {
        std::printf("qapp_ms %.3f\n", bench::ms(start, app));
        std::printf("loop_ms %.3f\n", bench::ms(start, *loop));
        std::printf("paint_ms %.3f\n", bench::ms(start, paint));
        std::printf("sound_backend_loaded %d\n", multimediaBackendLoaded() ? 1 : 0);
#ifdef WUPPDIX_BENCH_GAME
        for (const QString &line : bench::decodedPictures())
            std::printf("decoded %s\n", qPrintable(line));
#endif
        std::fflush(stdout);
        std::_Exit(0);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(probeStartup)
