// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// What the program writes to its error output, caught for a test.
#pragma once

#include <QByteArray>
#include <QString>

#include <unistd.h>

#include <cstdio>

// Everything written to the error output (file descriptor 2) while it lives.
class ErrorOutput
{
public:
    ErrorOutput()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        m_file = std::tmpfile();
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~ErrorOutput() { restore(); }

    // What was written so far; the capture goes on.
    QString text() const
    {
        std::fflush(stderr);
        QByteArray all;
        char buffer[4096];
        // Read at an offset: the file position is the writers' too.
        for (ssize_t n; (n = pread(fileno(m_file), buffer, sizeof buffer, all.size())) > 0;)
            all.append(buffer, n);
        return QString::fromLocal8Bit(all);
    }

    // Ends the capture; what was written.
    QString take()
    {
        restore();
        return text();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    int m_saved = -1;
    std::FILE *m_file = nullptr;
};
