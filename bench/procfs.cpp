// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "bench/procfs.h"

#include <QFile>

#include <cmath>

#include <sys/resource.h>

namespace bench {

// Returns the first word after the line "field:" as a number, so "VmHWM:  81234 kB" gives 81234;
// NaN if the file cannot be opened or no line has the field.
double statusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nan("");
    // The colon keeps a field from matching a longer one it begins, such as "Rss" and "RssAnon".
    const QByteArray key = field + ':';
    // Files of /proc have no size: read until a line comes back empty.
    for (QByteArray line; !(line = status.readLine()).isEmpty();) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
    }
    return std::nan("");
}

std::map<QString, double> residentByFile()
{
    std::map<QString, double> byFile;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return byFile;
    QString file;
    for (QByteArray line; !(line = smaps.readLine()).isEmpty();) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // A mapping's header starts with an address range "a-b"; its sixth word, the path, names
        // the file whose later Rss lines are summed, by last path part. Anonymous mappings clear
        // the name, and names in brackets are skipped.
        if (words.size() >= 5 && words[0].contains('-') && !line.startsWith("Rss"))
            file = words.size() >= 6 ? QString::fromLatin1(words[5]).section(QLatin1Char('/'), -1) : QString();
        else if (line.startsWith("Rss:") && !file.isEmpty() && !file.startsWith(QLatin1Char('[')))
            byFile[file] += words.value(1).toDouble();
    }
    return byFile;
}

double processorTimeMs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    // A time of 2 s and 250000 µs gives 2250 ms.
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

} // namespace bench
