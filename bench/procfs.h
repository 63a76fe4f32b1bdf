// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// What the kernel tells a process of its own memory and processor time; the
// files of /proc are read line by line, so that reading them takes no memory
// worth counting.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace bench {

// A figure of /proc/self/status in KiB, such as "VmHWM" (the peak resident
// memory so far), "RssAnon" or "RssFile"; NaN where there is none.
double statusKb(const QByteArray &field);

// The resident memory of each file mapped into the process (its libraries,
// fonts, the program itself), in KiB, by file name.
std::map<QString, double> residentByFile();

// Processor time of the process (all threads) so far, in milliseconds.
double processorTimeMs();

} // namespace bench
