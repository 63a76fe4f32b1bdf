// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The command line: the game has no options of its own to play with, but
// answers --help and --version, hands Qt's own options (-platform and the
// like) on to Qt, and refuses everything else.
#pragma once

#include <optional>

namespace app {

// Reads the command line; call it first, before a display is opened. The
// status to end the process with when the command line was answered (help
// or version on the output: 0) or refused (one line on the error output:
// 2); nothing when the game is to start.
std::optional<int> readCommandLine(int argc, char **argv);

} // namespace app
