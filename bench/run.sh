#!/usr/bin/env bash

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# Runs every benchmark of Wuppdix under an X server of its own (Xvfb) and
# writes the figures: all of them, one "key value" a line, to
# <build>/bench/results.txt, and the table of goals into bench/README.md
# between the result markers.
#
#   bench/run.sh [BUILD_DIR]        (default build-bench, a Release build)
#
# WUPPDIX_BENCH_QUICK=1 runs every part briefly, to try the script out; its
# figures are not the ones to publish. The script needs xvfb, hyperfine,
# linux-perf and time (see bench/README.md); the first-map figures take KDiamond
# and GNOME Mines as references where they are installed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}

quick=${WUPPDIX_BENCH_QUICK:-0}
if [ "$quick" = 1 ]; then
    startupRuns=5 launchRuns=3 firstLaunches=1 timerSeconds=5 idleSeconds=1 slideSeconds=2
else
    startupRuns=40 launchRuns=50 firstLaunches=6 timerSeconds=90 idleSeconds=40 slideSeconds=10
fi

# The figures are those of an idle machine: with WUPPDIX_BENCH_WAIT_IDLE=N
# the script waits up to N seconds for the load average to fall below 0.5.
deadline=$((SECONDS + ${WUPPDIX_BENCH_WAIT_IDLE:-0}))
while awk '{ exit !($1 >= 0.5) }' /proc/loadavg && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 10
done

for tool in Xvfb hyperfine perf /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing (see bench/README.md)" >&2; exit 1; }
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWUPPDIX_BUILD_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target wuppdix wuppdix-sound wuppdix_bench bench_bare bench_floor bench_clock bench_spawn \
    bench_firstmap >/dev/null
bin=$build/bench
out=$bin/results.txt
log=$bin/run.log
: >"$out"
: >"$log"

# On a shared machine the benchmark and its X server take the CPU first
# (the highest nice priority, when the script may set it): the figures
# should be those of an idle machine.
prio=()
if nice -n -20 true 2>/dev/null; then
    prio=(nice -n -20)
fi

# An X server of our own, on the first free display. -noreset: like the X
# server of a desktop session it stays as it is when its last client goes;
# otherwise every start of bench_spawn, hyperfine and perf stat, each the
# only client, would wait for the server to reset (and compile its keymap
# anew), some 40 ms on this kind of machine, in every program's figure alike.
runtime=$(mktemp -d)
fifo=$runtime/display
mkfifo "$fifo"
"${prio[@]}" Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>>"$log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$runtime"' EXIT
read -r display <"$fifo"
export DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime WUPPDIX_BENCH_XVFB_PID=$xvfb
unset SESSION_MANAGER

note() { echo "$1 $2" >>"$out"; }
run() { "${prio[@]}" "$@" 2>>"$log"; }
value() { awk -v k="$1" '$1 == k { print $2; exit }' "$out"; }

note machine.date "$(date -u +%Y-%m-%dT%H:%MZ)"
note machine.cpu "$(lscpu | sed -n 's/^Model name: *//p' | tr ' ' '_')"
note machine.cpus "$(nproc)"
note machine.kernel "$(uname -r)"
note machine.qt "$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo unknown)"
note machine.load_before "$(cut -d' ' -f1 /proc/loadavg)"
note machine.priority "$([ ${#prio[@]} -gt 0 ] && echo nice_-20 || echo normal)"

echo "start-up ..." >&2
run "$bin/bench_spawn" "$startupRuns" 3 "bare=$bin/bench_bare" "game=$bin/wuppdix_bench" "floor=$bin/bench_floor" >>"$out"
# Whole processes, from their start to the end of the splash's first paint,
# where the probe ends them: hyperfine for the time, perf stat for the
# processor time, GNU time for the peak memory.
run hyperfine -N --warmup 3 --runs "$startupRuns" --export-json "$bin/hyperfine.json" \
    "$bin/bench_bare startup" "$bin/wuppdix_bench startup" "$bin/bench_floor startup" >>"$log"
awk '/"command":/ { n = split($0, a, "\""); split(a[4], c, " "); k = split(c[1], p, "/"); name = p[k] }
     /"median":/ { gsub(/[ ,]/, ""); split($0, m, ":"); printf "hyperfine.%s.median_ms %.3f\n", name, m[2] * 1000 }' \
    "$bin/hyperfine.json" >>"$out"
for p in bench_bare wuppdix_bench bench_floor; do
    cpu=$("${prio[@]}" perf stat -x, -e task-clock -r "$startupRuns" "$bin/$p" startup 2>&1 >/dev/null | awk -F, '/task-clock/ { print $1 }')
    note "perf.$p.task_clock_ms" "$cpu"
done

echo "first mapped window ..." >&2
# The same starts as a player meets them, to the first map of the first
# window: the game's own program, the bare program and the games a player
# might pick instead, where they are installed. They run on a session bus of
# their own (KDiamond ends without one) and with a scratch home folder, so
# that the peers' settings of this account stay as they are.
peers=()
for peer in kdiamond gnome-mines; do
    if path=$(PATH=$PATH:/usr/games command -v "$peer"); then
        peers+=("$peer=$path")
    else
        note "firstmap.$peer.skipped" not_installed
        echo "bench/run.sh: $peer is not installed, its reference row is left out (see bench/README.md)" >&2
    fi
done
bus=()
if command -v dbus-run-session >/dev/null; then
    bus=(dbus-run-session --)
    note firstmap.session_bus yes
fi
mkdir -p "$runtime/home"
HOME=$runtime/home run "${bus[@]}" "$bin/bench_firstmap" "$startupRuns" 3 "bare=$bin/bench_bare" "game=$build/wuppdix" \
    "floor=$bin/bench_floor" "${peers[@]}" >>"$out"

echo "theme launch ..." >&2
run "$bin/wuppdix_bench" launch "$launchRuns" >>"$out"
# The same on screens of device pixel ratio 1.5 and 2, where each playfield
# photograph comes from its copy stretched at ratio 2.
run env QT_SCALE_FACTOR=1.5 "$bin/wuppdix_bench" launch "$launchRuns" | sed 's/^launch\./launch15x./' >>"$out"
run env QT_SCALE_FACTOR=2 "$bin/wuppdix_bench" launch "$launchRuns" | sed 's/^launch\./launch2x./' >>"$out"
# A process launches each theme for the first time once: the first launches
# are taken again in processes of their own, and their median is the figure.
for _ in $(seq "$firstLaunches"); do
    run "$bin/wuppdix_bench" launch 1 | grep '\.first_ms ' >>"$out"
    run env QT_SCALE_FACTOR=1.5 "$bin/wuppdix_bench" launch 1 | grep '\.first_ms ' | sed 's/^launch\./launch15x./' >>"$out"
    run env QT_SCALE_FACTOR=2 "$bin/wuppdix_bench" launch 1 | grep '\.first_ms ' | sed 's/^launch\./launch2x./' >>"$out"
done

echo "timers ..." >&2
run "$bin/wuppdix_bench" timers "$timerSeconds" >>"$out"
run "$bin/bench_clock" "$timerSeconds" >>"$out"

echo "memory ..." >&2
# GNU time's peak resident memory of a whole process, in KiB.
peak() {
    run /usr/bin/time -o "$runtime/time" -f '%M' "$@" >"$runtime/output"
    cat "$runtime/time"
}
for i in 1 2 3; do
    note memory.bare.maxrss_kb "$(peak "$bin/bench_bare" startup)"
    note memory.floor.maxrss_kb "$(peak "$bin/bench_floor" startup)"
done
note memory.tour.maxrss_kb "$(peak "$bin/wuppdix_bench" tour)"
cat "$runtime/output" >>"$out"

echo "idle and slide ..." >&2
run "$bin/wuppdix_bench" idle "$idleSeconds" >>"$out"
run perf stat -x, -e task-clock,context-switches -o "$bin/slide-perf.txt" "$bin/wuppdix_bench" slide "$slideSeconds" >>"$out"
awk -F, '/task-clock|context-switches/ { print "perf.slide." $3 " " $1 }' "$bin/slide-perf.txt" >>"$out"
run "$bin/bench_floor" slide "$slideSeconds" >>"$out"

note machine.load_after "$(cut -d' ' -f1 /proc/loadavg)"
sed -i '/^$/d; /^[^ ]*$/d' "$out"

bench/report.sh "$out"
echo "figures: $out; table: bench/README.md" >&2
