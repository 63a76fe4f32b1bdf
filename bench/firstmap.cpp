// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The time from starting a program to the first map of its first top-level
// window, as the X server sees it: an X client of its own that selects
// SubstructureNotify on the root window, takes the time, starts the program,
// and takes the time again when the MapNotify of the program's new window
// arrives (a window that is not override-redirect and whose _NET_WM_PID, if
// it has one, is the program's). Then it ends the program (its whole process
// group) and starts the next. Needs nothing of the programs: it times the
// peers a player might start instead as well as the game.
//
//   bench_firstmap RUNS WARMUP LABEL=PROGRAM [LABEL=PROGRAM ...]
//
// The programs take turns, in an order that alternates from run to run.
// Prints "firstmap.LABEL.map_ms.median VALUE" (and .min, .mean) for each,
// and "firstmap.LABEL.timeouts N" for starts that showed no window in 20 s.
#include "turns.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Program
{
    std::string label;
    std::string path;
    std::vector<double> mapMs;
    int timeouts = 0;
};

xcb_connection_t *connection = nullptr;
xcb_window_t root = 0;
xcb_atom_t netWmPid = XCB_ATOM_NONE;

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// The process id a window names in _NET_WM_PID, if it names one.
std::optional<pid_t> windowPid(xcb_window_t window)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<pid_t> pid;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
    std::free(reply);
    return pid;
}

// Handles the events that are due, waiting at most until the deadline for
// the first; returns the moment the program's window was mapped, if it was.
std::optional<Clock::time_point> nextMap(pid_t pid, Clock::time_point deadline)
{
    while (true) {
        xcb_generic_event_t *event;
        while ((event = xcb_poll_for_event(connection))) {
            const auto at = Clock::now();
            std::optional<xcb_window_t> mapped;
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (map->event == root && !map->override_redirect)
                    mapped = map->window;
            }
            std::free(event);
            if (mapped) {
                const std::optional<pid_t> owner = windowPid(*mapped);
                if (!owner || *owner == pid)
                    return at;
            }
        }
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "bench_firstmap: lost the X connection\n");
            std::exit(1);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd fd { xcb_get_file_descriptor(connection), POLLIN, 0 };
        poll(&fd, 1, int(left));
    }
}

// Lets the events of the program just ended go by.
void drain(int ms)
{
    nextMap(-1, Clock::now() + std::chrono::milliseconds(ms));
}

std::optional<double> runOnce(const std::string &path)
{
    xcb_flush(connection);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        execl(path.c_str(), path.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    setpgid(pid, pid);
    const std::optional<Clock::time_point> mapped = nextMap(pid, start + std::chrono::seconds(20));
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    drain(100);
    if (!mapped)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(*mapped - start).count();
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<turns::Command> command = turns::read(argc, argv, "bench_firstmap");
    if (!command)
        return 2;
    const int runs = command->runs;
    const int warmup = command->warmup;
    std::vector<Program> programs;
    for (const auto &[label, path] : command->programs)
        programs.push_back({ label, path, {}, 0 });

    int screen = 0;
    connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bench_firstmap: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    root = it.data->root;
    netWmPid = atom("_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    for (int run = -warmup; run < runs; ++run) {
        // Alternate the order, so that no program always follows another.
        for (size_t k = 0; k < programs.size(); ++k) {
            Program &p = programs[(run & 1) ? programs.size() - 1 - k : k];
            const std::optional<double> ms = runOnce(p.path);
            if (run < 0)
                continue;
            if (ms)
                p.mapMs.push_back(*ms);
            else
                ++p.timeouts;
        }
    }
    for (const Program &p : programs) {
        const std::string name = "firstmap." + p.label + ".map_ms";
        if (!p.mapMs.empty()) {
            std::printf("%s.median %.3f\n", name.c_str(), turns::median(p.mapMs));
            std::printf("%s.min %.3f\n", name.c_str(), *std::min_element(p.mapMs.begin(), p.mapMs.end()));
            std::printf("%s.mean %.3f\n", name.c_str(),
                std::accumulate(p.mapMs.begin(), p.mapMs.end(), 0.0) / double(p.mapMs.size()));
        }
        std::printf("firstmap.%s.runs %zu\n", p.label.c_str(), p.mapMs.size());
        std::printf("firstmap.%s.timeouts %d\n", p.label.c_str(), p.timeouts);
    }
    xcb_disconnect(connection);
    return 0;
}
