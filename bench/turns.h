// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// What bench_spawn and bench_firstmap share: the programs they start in
// turns, read from their command line (RUNS WARMUP LABEL=PROGRAM...), and the
// median of what they measure.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace turns {

struct Command
{
    int runs = 0;
    int warmup = 0;
    std::vector<std::pair<std::string, std::string>> programs; // label, path
};

// The command line, or nothing after a usage line on the error output.
inline std::optional<Command> read(int argc, char *argv[], const char *tool)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS WARMUP LABEL=PROGRAM...\n", tool);
        return std::nullopt;
    }
    Command command { std::atoi(argv[1]), std::atoi(argv[2]), {} };
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        command.programs.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
    }
    return command;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace turns
