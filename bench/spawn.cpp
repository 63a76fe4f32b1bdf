// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Starts programs with the argument "startup" again and again, in turns, and
// gathers what bench/startup.cpp prints: the milliseconds from just before
// the process was started to the first paint of its first window.
//
//   bench_spawn RUNS WARMUP LABEL=PROGRAM [LABEL=PROGRAM ...]
//
// Prints "startup.LABEL.KEY.median VALUE" (and .min, .mean) for every figure,
// and "startup.ratio VALUE": the median of the second program's paint time
// over that of the first.
#include "turns.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Program
{
    std::string label;
    std::string path;
    std::map<std::string, std::vector<double>> figures;
    std::set<std::string> notes; // lines that are not figures, such as "decoded bmp 32x32"
};

// Runs the program once; returns its output.
std::string runOnce(const std::string &path)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(1);
    const long long spawnedAtNs
        = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
              .count();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("WUPPDIX_BENCH_T0", std::to_string(spawnedAtNs).c_str(), 1);
        execl(path.c_str(), path.c_str(), "startup", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<turns::Command> command = turns::read(argc, argv, "bench_spawn");
    if (!command)
        return 2;
    const int runs = command->runs;
    const int warmup = command->warmup;
    std::vector<Program> programs;
    for (const auto &[label, path] : command->programs)
        programs.push_back({ label, path, {}, {} });
    for (int run = -warmup; run < runs; ++run) {
        // Alternate the order, so that neither program always follows the other.
        for (size_t k = 0; k < programs.size(); ++k) {
            Program &p = programs[(run & 1) ? programs.size() - 1 - k : k];
            std::istringstream lines(runOnce(p.path));
            std::string line;
            while (std::getline(lines, line)) {
                std::istringstream words(line);
                std::string key;
                double value;
                if (words >> key >> value
                    && (key.find("_ms") != std::string::npos || key.find("_kb") != std::string::npos)) {
                    if (run >= 0)
                        p.figures[key].push_back(value);
                } else if (run >= 0) {
                    p.notes.insert(line);
                }
            }
        }
    }
    for (const Program &p : programs) {
        for (const auto &[key, values] : p.figures) {
            const std::string name = "startup." + p.label + "." + key;
            std::printf("%s.median %.3f\n", name.c_str(), turns::median(values));
            std::printf("%s.min %.3f\n", name.c_str(), *std::min_element(values.begin(), values.end()));
            std::printf("%s.mean %.3f\n", name.c_str(),
                std::accumulate(values.begin(), values.end(), 0.0) / double(values.size()));
        }
        for (const std::string &note : p.notes)
            std::printf("startup.%s.note %s\n", p.label.c_str(), note.c_str());
    }
    if (programs.size() >= 2) {
        const double base = turns::median(programs[0].figures["paint_ms"]);
        const double game = turns::median(programs[1].figures["paint_ms"]);
        std::printf("startup.runs %d\n", runs);
        std::printf("startup.ratio %.3f\n", base > 0 ? game / base : 0.0);
    }
    return 0;
}
