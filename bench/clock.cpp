// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// What this machine gives any program for interval timers, without Qt: one
// thread keeps seven periodic timers at 5, 10, 15, 50, 100, 400 and 900 ms
// by the rule Qt's precise timers follow (the next timeout is the last one
// plus the interval; a timer that has fallen behind by a whole interval
// starts again from now) and sleeps until the earliest one with
// clock_nanosleep. Prints the same figures as "wuppdix_bench timers".
// Then, for as long again, a single timer at 10 ms, the slide's: the
// processor time this machine charges for nothing but waking up that often.
//
//   bench_clock SECONDS
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

long long nowNs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(std::ceil(p * double(v.size()))) - 1);
    return v[i];
}

double cpuMs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct PeriodicTimer
{
    int intervalMs;
    long long timeout;
    std::vector<long long> ticks;
};

// Keeps the timers for the given time; returns the processor time it took,
// in percent of one core.
double keep(std::vector<PeriodicTimer> &timers, int seconds)
{
    const long long start = nowNs();
    for (PeriodicTimer &t : timers)
        t.timeout = start + t.intervalMs * 1000000LL;
    const double cpuBefore = cpuMs();
    const long long end = start + seconds * 1000000000LL;
    while (true) {
        long long next = end;
        for (const PeriodicTimer &t : timers)
            next = std::min(next, t.timeout);
        if (next >= end)
            break;
        const timespec until { time_t(next / 1000000000LL), long(next % 1000000000LL) };
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) { }
        const long long now = nowNs();
        for (PeriodicTimer &t : timers) {
            if (t.timeout > now)
                continue;
            t.ticks.push_back(now);
            t.timeout += t.intervalMs * 1000000LL;
            if (t.timeout < now)
                t.timeout = now + t.intervalMs * 1000000LL;
        }
    }
    return 100.0 * (cpuMs() - cpuBefore) / (seconds * 1000.0);
}

} // namespace

int main(int argc, char *argv[])
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    std::vector<PeriodicTimer> timers;
    for (int interval : { 5, 10, 15, 50, 100, 400, 900 })
        timers.push_back({ interval, 0, {} });
    std::printf("clock.cpu_pct %.3f\n", keep(timers, seconds));
    for (const PeriodicTimer &t : timers) {
        std::vector<double> periods, deviations;
        for (size_t i = 1; i < t.ticks.size(); ++i) {
            periods.push_back(double(t.ticks[i] - t.ticks[i - 1]) / 1e6);
            deviations.push_back(std::abs(periods.back() - t.intervalMs));
        }
        if (periods.empty())
            continue;
        const double mean = std::accumulate(periods.begin(), periods.end(), 0.0) / double(periods.size());
        std::printf("clock.%d.ticks %zu\n", t.intervalMs, t.ticks.size());
        std::printf("clock.%d.mean_ms %.3f\n", t.intervalMs, mean);
        std::printf("clock.%d.mean_error_pct %.3f\n", t.intervalMs, 100.0 * (mean - t.intervalMs) / t.intervalMs);
        std::printf("clock.%d.p99_dev_ms %.3f\n", t.intervalMs, percentile(deviations, 0.99));
        std::printf(
            "clock.%d.max_dev_ms %.3f\n", t.intervalMs, *std::max_element(deviations.begin(), deviations.end()));
    }
    std::vector<PeriodicTimer> slide { { 10, 0, {} } };
    std::printf("clock.wake10.cpu_pct %.3f\n", keep(slide, seconds));
    return 0;
}
