// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The benchmarks that run the game itself. wuppdix_bench is the program
// exactly as app/main.cpp starts it; from inside its event loop one of these
// scenarios takes over, chosen by the first argument:
//
//   startup    (bench/startup.cpp) first paint of the splash, then exit
//   launch N   N launches of each theme against the same window without
//              its pictures, each until the window's first paint
//   timers S   real interval timers at 5 .. 900 ms, all at once, S seconds
//   idle S     timer events and wake-ups of each idle theme window, S seconds
//   slide S    the slide at 10 ms in each theme, S seconds: processor time
//              and the area repainted per tick
//   tour       visits all five themes, prints the peak resident memory
//
// Every figure is printed as one line "key value" for bench/run.sh.
#include "bench/decodes.h"
#include "bench/firstpaint.h"
#include "bench/procfs.h"

#include "game/themespec.h"
#include "game/themewindow.h"
#include "platform/platform.h"
#include "resources/catalogue.h"
#include "resources/resources.h"
#include "shell/mainmenu.h"
#include "shell/splash.h"
#include "shell/windows.h"
#include "ui/controls.h"
#include "ui/formwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPaintEvent>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

using namespace bench;

namespace {

void print(const QString &key, double value)
{
    std::printf("%s %.3f\n", qPrintable(key), value);
}

void print(const QString &key, const QString &value)
{
    std::printf("%s %s\n", qPrintable(key), qPrintable(value));
}

double median(std::vector<double> v)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double mean(const std::vector<double> &v)
{
    return v.empty() ? std::nan("") : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// The value below which the share p (0..1) of the values lie.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(std::ceil(p * double(v.size()))) - 1);
    return v[i];
}

// Deleted windows go now, not at some later turn of an outer loop.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Whether the splash shows its crosshair once its first paint is over.
bool splashCursorSet = false;

// The way every player takes: the splash's Start picture opens the menu.
shell::MainMenu *enterMenu()
{
    FirstPaint splash(QStringLiteral("Start"));
    splash.wait();
    settle(50);
    splashCursorSet = shell::Windows::find(QStringLiteral("Start"))->cursor().shape() == Qt::BitmapCursor;
    FirstPaint menu(QStringLiteral("Hauptmenü"));
    shell::Windows::find<shell::SplashWindow>(QStringLiteral("Start"))->openMainMenu();
    menu.wait();
    flushDeletes();
    settle(100);
    return shell::Windows::find<shell::MainMenu>(QStringLiteral("Hauptmenü"));
}

// Launches a theme as the menu does; returns the window once it is painted.
game::ThemeWindow *launch(shell::MainMenu *menu, const QString &theme, double *msToPaint = nullptr)
{
    FirstPaint painted(theme);
    const auto launchedAt = Clock::now();
    menu->launchTheme(shell::Windows::Name(theme));
    const auto paintedAt = painted.wait();
    if (msToPaint)
        *msToPaint = paintedAt ? ms(launchedAt, *paintedAt) : std::nan("");
    return shell::Windows::find<game::ThemeWindow>(theme);
}

// Back to the menu as the back button does, and the theme window gone.
void leave(game::ThemeWindow *w)
{
    FirstPaint menu(QStringLiteral("Hauptmenü"));
    w->backToMainMenu();
    menu.wait();
    flushDeletes();
}

// The theme without its pictures and cursor: the same window, controls and
// menus, with nothing to decode, scale or draw from the artwork.
game::ThemeSpec withoutPictures(const game::ThemeSpec &themeSpec)
{
    game::ThemeSpec s = themeSpec;
    s.clickTargetPicture = {};
    s.catchTargetPicture = {};
    s.hitMarkerPicture = {};
    s.backgroundPicture = {};
    s.playCursor = {};
    for (game::PlacedPicture &p : s.winPictures)
        p.picture = {};
    for (game::PlacedPicture &p : s.chooserPictures)
        p.picture = {};
    return s;
}

void launchBench(int runs)
{
    shell::MainMenu *menu = enterMenu();
    const QList<game::ThemeSpec> &themes = game::themeCatalogue();
    std::vector<game::ThemeSpec> bare;
    for (const game::ThemeSpec &s : themes)
        bare.push_back(withoutPictures(s));

    std::map<QString, std::vector<double>> game, baseline;
    std::map<QString, double> first;
    std::map<QString, qint64> backgroundKey;
    bool shared = true;
    qsizetype decodesAfterFirstRound = 0;
    qsizetype scalesAfterFirstRound = 0;
    for (int run = 0; run < runs; ++run) {
        if (run == 1) {
            decodesAfterFirstRound = decodedPictures().size();
            scalesAfterFirstRound = scaledPictures().size();
        }
        for (size_t i = 0; i < bare.size(); ++i) {
            const QString name = themes[int(i)].name.toString();
            double msToPaint = 0;
            game::ThemeWindow *w = launch(menu, name, &msToPaint);
            if (run == 0)
                first[name] = msToPaint; // decodes and scales the theme's pictures
            else
                game[name].push_back(msToPaint);
            // Every window of a theme shows the very same decoded photograph.
            const qint64 key = w->findChild<ui::ImageControl *>(QStringLiteral("Image1"))->picture().cacheKey();
            if (run == 0)
                backgroundKey[name] = key;
            else if (backgroundKey[name] != key)
                shared = false;
            leave(w);
            settle(20);

            FirstPaint painted(name);
            const auto madeAt = Clock::now();
            auto *bareWindow = new game::ThemeWindow(bare[i]);
            bareWindow->showWindow();
            menu->hide();
            const auto paintedAt = painted.wait();
            baseline[name].push_back(paintedAt ? ms(madeAt, *paintedAt) : std::nan(""));
            FirstPaint back(QStringLiteral("Hauptmenü"));
            menu->showWindow();
            delete bareWindow;
            back.wait();
            settle(20);
        }
    }

    std::vector<double> all, allBaseline, ratios;
    for (const game::ThemeSpec &s : themes) {
        const QString key = QStringLiteral("launch.") + s.name.toString();
        const double gameMedian = median(game[s.name.toString()]);
        const double baselineMedian = median(baseline[s.name.toString()]);
        print(key + QStringLiteral(".first_ms"), first[s.name.toString()]);
        print(key + QStringLiteral(".median_ms"), gameMedian);
        print(key + QStringLiteral(".baseline_median_ms"), baselineMedian);
        print(key + QStringLiteral(".ratio"), gameMedian / baselineMedian);
        print(key + QStringLiteral(".p90_ms"), percentile(game[s.name.toString()], 0.9));
        ratios.push_back(gameMedian / baselineMedian);
        all.insert(all.end(), game[s.name.toString()].begin(), game[s.name.toString()].end());
    }
    print(QStringLiteral("launch.runs"), runs);
    print(QStringLiteral("launch.worst_ratio"), *std::max_element(ratios.begin(), ratios.end()));
    print(QStringLiteral("launch.worst_median_ms"), [&] {
        double worst = 0;
        for (const game::ThemeSpec &s : themes)
            worst = std::max(worst, median(game[s.name.toString()]));
        return worst;
    }());
    print(QStringLiteral("launch.pictures_shared"), shared ? 1 : 0);
    print(QStringLiteral("launch.decodes_first_round"), double(decodesAfterFirstRound));
    print(QStringLiteral("launch.decodes_later_rounds"), double(decodedPictures().size() - decodesAfterFirstRound));
    print(QStringLiteral("launch.scalings_first_round"), double(scalesAfterFirstRound));
    print(QStringLiteral("launch.scalings_later_rounds"), double(scaledPictures().size() - scalesAfterFirstRound));
    for (const QString &s : scaledPictures().mid(0, scalesAfterFirstRound))
        print(QStringLiteral("launch.scaled"), s);
}

void timersBench(int seconds)
{
    shell::MainMenu *menu = enterMenu();
    game::ThemeWindow *w = launch(menu, QStringLiteral("Fisch"));
    settle(500);

    const int intervals[] = { 5, 10, 15, 50, 100, 400, 900 };
    QObject owner;
    std::map<int, std::vector<Clock::time_point>> ticks;
    std::vector<platform::Timer *> timers;
    for (int interval : intervals) {
        platform::Timer *t = platform::current().createTimer(&owner, QStringLiteral("bench%1").arg(interval));
        t->setInterval(interval);
        QObject::connect(
            t, &platform::Timer::tick, &owner, [&ticks, interval] { ticks[interval].push_back(Clock::now()); });
        timers.push_back(t);
    }
    for (platform::Timer *t : timers)
        t->setEnabled(true);
    settle(seconds * 1000);
    for (platform::Timer *t : timers)
        t->setEnabled(false);

    for (int interval : intervals) {
        const auto &at = ticks[interval];
        std::vector<double> periods, deviations;
        for (size_t i = 1; i < at.size(); ++i) {
            periods.push_back(ms(at[i - 1], at[i]));
            deviations.push_back(std::abs(periods.back() - interval));
        }
        const QString key = QStringLiteral("timer.%1").arg(interval);
        print(key + QStringLiteral(".ticks"), double(at.size()));
        print(key + QStringLiteral(".mean_ms"), mean(periods));
        print(key + QStringLiteral(".mean_error_pct"), 100.0 * (mean(periods) - interval) / interval);
        print(key + QStringLiteral(".p99_dev_ms"), percentile(deviations, 0.99));
        print(key + QStringLiteral(".max_dev_ms"),
            deviations.empty() ? std::nan("") : *std::max_element(deviations.begin(), deviations.end()));
    }
    leave(w);
}

// Context switches of every thread of the process, by thread.
std::map<QString, long> contextSwitches()
{
    std::map<QString, long> result;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        QString name;
        long switches = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                name = QString::fromLatin1(line.mid(5).trimmed());
            else if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                switches += line.mid(line.indexOf(':') + 1).trimmed().toLong();
        }
        result[tid + QLatin1Char(' ') + name] = switches;
    }
    return result;
}

// Processor time of another process (the X server), in milliseconds.
double cpuMsOf(const QByteArray &pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (pid.isEmpty() || !stat.open(QIODevice::ReadOnly))
        return std::nan("");
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1e3 / double(sysconf(_SC_CLK_TCK));
}

// Counts the timer events the game receives, all but those of the one
// timer that ends the measurement.
class TimerEventCounter : public QObject
{
public:
    explicit TimerEventCounter(const QObject *ignore)
        : m_ignore(ignore)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TimerEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    std::map<QString, int> receivers;
    int total = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Timer || event->type() == QEvent::ZeroTimerEvent) && watched != m_ignore) {
            ++total;
            ++receivers[QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char('/')
                + watched->objectName()];
        }
        return false;
    }

private:
    const QObject *m_ignore;
};

void idleBench(int seconds)
{
    shell::MainMenu *menu = enterMenu();
    for (const game::ThemeSpec &s : game::themeCatalogue()) {
        game::ThemeWindow *w = launch(menu, s.name.toString());
        settle(1500); // the launch sound has ended

        QEventLoop loop;
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto before = contextSwitches();
        const double cpuBefore = processorTimeMs();
        TimerEventCounter counter(&end);
        end.start(seconds * 1000);
        loop.exec();
        const double cpu = processorTimeMs() - cpuBefore;
        const auto after = contextSwitches();

        const QString key = QStringLiteral("idle.") + s.name.toString();
        print(key + QStringLiteral(".seconds"), seconds);
        print(key + QStringLiteral(".timer_events"), counter.total);
        for (const auto &[receiver, n] : counter.receivers)
            print(key + QStringLiteral(".timer_receiver"), QStringLiteral("%1 x%2").arg(receiver).arg(n));
        long main = 0, others = 0;
        const QString mainTid = QString::number(getpid()) + QLatin1Char(' ');
        for (const auto &[thread, n] : after) {
            const long d = n - (before.count(thread) ? before.at(thread) : 0);
            if (thread.startsWith(mainTid))
                main = d;
            else
                others += d;
        }
        // One wake-up is the end of the measurement itself.
        print(key + QStringLiteral(".main_thread_wakeups"), double(main));
        print(key + QStringLiteral(".other_thread_wakeups"), double(others));
        print(key + QStringLiteral(".cpu_pct"), 100.0 * cpu / (seconds * 1000.0));
        leave(w);
    }
}

// Adds up what is repainted in one window: the union per tick of the slide,
// and the sum over every widget painted (overdraw included).
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    QRegion region;
    long long painted = 0;

    void reset()
    {
        region = QRegion();
        painted = 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != m_window)
            return false;
        const QRegion r = static_cast<QPaintEvent *>(event)->region().translated(w->mapTo(m_window, QPoint()));
        region |= r;
        painted += area(r);
        return false;
    }

private:
    QWidget *m_window;

public:
    static long long area(const QRegion &r)
    {
        long long a = 0;
        for (const QRect &rect : r)
            a += qlonglong(rect.width()) * rect.height();
        return a;
    }
};

void slideBench(int seconds)
{
    shell::MainMenu *menu = enterMenu();
    const QByteArray xserver = qgetenv("WUPPDIX_BENCH_XVFB_PID");
    std::vector<double> cpuAll;
    for (const game::ThemeSpec &s : game::themeCatalogue()) {
        game::ThemeWindow *w = launch(menu, s.name.toString());
        // "Fangen", speed "Nr 5" (10 ms) on the panel, OK, Start.
        w->chooseCatchMode();
        w->openSpeedPanel();
        w->chooseSpeed(5);
        w->closeSpeedPanel();
        settle(300);

        auto *target = w->findChild<ui::PictureBox *>(QStringLiteral("Picture2"));
        platform::Timer *slideTimer = w->findChild<platform::Timer *>(QStringLiteral("Timer5"));
        const QRect playfield(
            w->client()->mapTo(w, QPoint(ui::px(120), ui::px(1560))), QSize(ui::px(6615), ui::px(5400)));

        // A frame is one repaint of the window; it may follow more than one
        // tick when ticks come closer than the repaints. What it may repaint
        // is the target's old and new rectangles of the ticks it follows.
        struct Frame
        {
            QRegion expected, painted;
            long long paintedSum = 0;
            int ticks = 0;
        };
        std::vector<Frame> frames;
        Frame pending;
        int ticks = 0;
        std::unique_ptr<PaintCounter> paints;
        QRect last;
        // Runs after the game's own tick handler: keeps the target short of
        // the loss line, so the slide runs on, and, while paints are counted,
        // books the tick.
        QObject::connect(slideTimer, &platform::Timer::tick, w, [&] {
            ++ticks;
            if (!paints) {
                if (ui::twipsLeft(target) >= 6000)
                    ui::setLeft(target, 120);
                return;
            }
            // Where the game's step put the target: on the tick that sends it
            // back it has been there too, and its place there is repainted.
            const QRect stepped(target->mapTo(w, QPoint()), target->size());
            if (ui::twipsLeft(target) >= 6000)
                ui::setLeft(target, 120);
            const QRect now(target->mapTo(w, QPoint()), target->size());
            if (paints->painted > 0 && pending.ticks > 0) {
                pending.painted = paints->region;
                pending.paintedSum = paints->painted;
                frames.push_back(pending);
                pending = Frame();
            }
            if (!last.isNull()) {
                pending.expected |= QRegion(last) | QRegion(stepped) | QRegion(now);
                ++pending.ticks;
            }
            paints->reset();
            last = now;
        });
        w->startCatchMode();
        settle(1000);

        // First the processor time, with nothing of the benchmark's own in
        // the way but the check above; then, as long again, the paints.
        ticks = 0;
        const double cpuBefore = processorTimeMs();
        const double xserverCpuBefore = cpuMsOf(xserver);
        const auto startedAt = Clock::now();
        settle(seconds * 1000);
        const double wall = ms(startedAt, Clock::now());
        const double cpu = processorTimeMs() - cpuBefore;
        const double xserverCpu = cpuMsOf(xserver) - xserverCpuBefore;
        const double ticksPerSecond = 1000.0 * ticks / wall;
        paints = std::make_unique<PaintCounter>(w);
        settle(seconds * 1000);
        slideTimer->setEnabled(false);
        paints.reset();

        long long repainted = 0, painted = 0, bookedTicks = 0;
        double largest = 0;
        int outside = 0;
        for (const Frame &f : frames) {
            repainted += PaintCounter::area(f.painted);
            painted += f.paintedSum;
            bookedTicks += f.ticks;
            largest = std::max(largest, double(PaintCounter::area(f.painted)) / f.ticks);
            if (!(f.painted - f.expected).isEmpty())
                ++outside;
        }
        const QString key = QStringLiteral("slide.") + s.name.toString();
        print(key + QStringLiteral(".ticks_per_s"), ticksPerSecond);
        print(key + QStringLiteral(".cpu_pct"), 100.0 * cpu / wall);
        print(key + QStringLiteral(".xserver_cpu_pct"), 100.0 * xserverCpu / wall);
        print(key + QStringLiteral(".repaint_px_per_tick"), double(repainted) / double(bookedTicks));
        print(key + QStringLiteral(".repaint_px_per_tick_max"), largest);
        print(key + QStringLiteral(".painted_px_per_tick"), double(painted) / double(bookedTicks));
        print(key + QStringLiteral(".target_px"), double(target->width()) * target->height());
        print(key + QStringLiteral(".playfield_px"), double(playfield.width()) * playfield.height());
        print(key + QStringLiteral(".frames_painting_outside"), outside);
        cpuAll.push_back(100.0 * cpu / wall);
        leave(w);
    }
    print(QStringLiteral("slide.worst_cpu_pct"), *std::max_element(cpuAll.begin(), cpuAll.end()));
}

void tour()
{
    const auto rss = [](const QString &stage) {
        for (const char *field : { "RssAnon", "RssFile", "RssShmem" })
            print(QStringLiteral("tour.%1.%2_kb").arg(stage, QLatin1String(field)), statusKb(field));
    };
    rss(QStringLiteral("splash"));
    shell::MainMenu *menu = enterMenu();
    rss(QStringLiteral("menu"));
    for (const game::ThemeSpec &s : game::themeCatalogue()) {
        game::ThemeWindow *w = launch(menu, s.name.toString());
        settle(200);
        rss(s.name.toString());
        leave(w);
        settle(100);
    }
    // Every picture of the catalogue, decoded at four bytes per pixel.
    double artwork = 0;
    for (const auto &e : res::catalogue::entries)
        if (e.kind != res::catalogue::Kind::Sound)
            artwork += 4.0 * e.width * e.height;
    // The largest resident mappings by file (libraries, fonts, the program).
    const double peak = statusKb("VmHWM");
    const std::map<QString, double> byFile = residentByFile();
    std::vector<std::pair<double, QString>> largest;
    for (const auto &[file, kb] : byFile)
        largest.emplace_back(kb, file);
    std::sort(largest.rbegin(), largest.rend());
    for (size_t i = 0; i < std::min<size_t>(12, largest.size()); ++i)
        print(QStringLiteral("tour.file_rss_kb"), QStringLiteral("%1 %2").arg(largest[i].first).arg(largest[i].second));
    print(QStringLiteral("tour.vmhwm_kb"), peak);
    print(QStringLiteral("tour.splash_cursor_set"), splashCursorSet ? 1 : 0);
    print(QStringLiteral("tour.artwork_kb"), artwork / 1024.0);
    print(QStringLiteral("tour.decodes"), double(decodedPictures().size()));
    print(QStringLiteral("tour.scalings"), double(scaledPictures().size()));
}

void runScenario()
{
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    const int n = args.value(2).toInt();
    if (mode == QLatin1String("launch"))
        launchBench(n > 0 ? n : 50);
    else if (mode == QLatin1String("timers"))
        timersBench(n > 0 ? n : 60);
    else if (mode == QLatin1String("idle"))
        idleBench(n > 0 ? n : 5);
    else if (mode == QLatin1String("slide"))
        slideBench(n > 0 ? n : 5);
    else if (mode == QLatin1String("tour"))
        tour();
    else
        return;
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

// Runs the scenario once the program's own event loop runs. Showing the
// splash (a splash-screen window) before that already processes events
// once; the scenario must not run inside that show.
void runScenarioInEventLoop()
{
    if (QThread::currentThread()->loopLevel() == 0)
        QTimer::singleShot(0, runScenarioInEventLoop);
    else
        runScenario();
}

void scheduleScenario()
{
    const QString mode = QCoreApplication::arguments().value(1);
    if (!mode.isEmpty() && mode != QLatin1String("startup"))
        QTimer::singleShot(0, runScenarioInEventLoop);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleScenario)
