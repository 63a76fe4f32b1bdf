#!/usr/bin/env bash

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# Turns the figures of one run (results.txt, written by bench/run.sh) into the
# table of goals in bench/README.md, between the result markers.
#
#   bench/report.sh RESULTS_FILE
set -euo pipefail
cd "$(dirname "$0")/.."
results=$1
readme=bench/README.md

v() { awk -v k="$1" '$1 == k { print $2; exit }' "$results"; }
# The median of every value of a key (the memory baselines are taken thrice).
vmed() { awk -v k="$1" '$1 == k { print $2 }' "$results" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
# met if the awk condition holds.
verdict() { awk "BEGIN { exit !($1) }" && echo met || echo "**missed**"; }
themes=(Computer Dschungel Fisch Horror Smiley)
intervals=(5 10 15 50 100 400 900)

# The first map of the first window, the game and the bare program with the
# peers as reference rows.
firstmap() {
    local game bare ratio
    game=$(v firstmap.game.map_ms.median)
    bare=$(v firstmap.bare.map_ms.median)
    ratio=$(calc %.3f "$game / $bare")
    echo "### 1b. Start-up: process start to the first map of its first window"
    echo
    echo "Seen from an X client on the root window (\`bench_firstmap\`): from just before the program is started to the"
    echo "MapNotify of its first top-level window, median of $(v firstmap.game.runs | cut -d. -f1) starts per program, the programs taking turns;"
    echo "on a session bus of their own$( [ "$(v firstmap.session_bus)" = yes ] || echo " (**none: dbus-run-session missing**)") and a scratch home folder."
    echo
    echo "| Program | median | fastest | / bare | Goal | |"
    echo "|---|---|---|---|---|---|"
    echo "| **the game (\`wuppdix\`)** | **$game ms** | $(v firstmap.game.map_ms.min) ms | **$ratio×** | at most 1.2× | $(verdict "$ratio <= 1.2") |"
    echo "| bare Qt program, one empty window of the same size | $bare ms | $(v firstmap.bare.map_ms.min) ms | 1× | | |"
    local floor
    floor=$(v firstmap.floor.map_ms.median)
    if [ -n "$floor" ]; then
        local toFloor
        toFloor=$(calc %.3f "$game / $floor")
        echo "| plain Qt building the same splash (\`bench_floor\`) | $floor ms | $(v firstmap.floor.map_ms.min) ms | $(calc %.3f "$floor / $bare")× | | |"
        echo "| **the game / plain Qt building the same splash** | **$toFloor×** | | | at most 1.1× | $(verdict "$toFloor <= 1.1") |"
    fi
    local peer name
    for peer in kdiamond gnome-mines; do
        name=$([ $peer = kdiamond ] && echo "KDiamond" || echo "GNOME Mines")
        if [ -n "$(v "firstmap.$peer.map_ms.median")" ]; then
            echo "| reference: $name (\`$peer\`, Debian's package) | $(v "firstmap.$peer.map_ms.median") ms | $(v "firstmap.$peer.map_ms.min") ms | $(calc %.2f "$(v "firstmap.$peer.map_ms.median") / $bare")× | | |"
        else
            echo "| reference: $name (\`$peer\`) | not installed: \`apt-get install $peer\` | | | | |"
        fi
    done
}

table() {
    local startGame startBare startFloor ratio
    startGame=$(v startup.game.paint_ms.median)
    startBare=$(v startup.bare.paint_ms.median)
    startFloor=$(v startup.floor.paint_ms.median)
    ratio=$(v startup.ratio)

    echo "Run of $(v machine.date) on $(v machine.cpus) × $(v machine.cpu | tr '_' ' '), Linux $(v machine.kernel),"
    echo "Qt $(v machine.qt) (Debian), Xvfb, no audio server. Load average $(v machine.load_before) before"
    echo "and $(v machine.load_after) after the run; benchmark and X server at priority: $(v machine.priority | tr '_' ' ')."
    echo
    echo "### 1. Start-up: process start to the end of the splash's first paint"
    echo
    echo "| Figure | Value | Goal | |"
    echo "|---|---|---|---|"
    echo "| game, median of $(v startup.runs) starts | $startGame ms | | |"
    echo "| bare Qt program, one empty window of the same size | $startBare ms | | |"
    echo "| **game / bare** | **$ratio×** | at most 1.2× | $(verdict "$ratio <= 1.2") |"
    echo "| plain Qt doing the splash's first paint (bench_floor) | $startFloor ms | | |"
    echo "| game / plain Qt doing the same | $(calc %.2f "$startGame / $startFloor")× | | |"
    echo "| whole process to first paint and exit, hyperfine median: game / bare | $(v hyperfine.wuppdix_bench.median_ms) / $(v hyperfine.bench_bare.median_ms) ms = $(calc %.2f "$(v hyperfine.wuppdix_bench.median_ms) / $(v hyperfine.bench_bare.median_ms)")× | | |"
    echo "| whole process, hyperfine median: plain Qt doing the splash's first paint | $(v hyperfine.bench_floor.median_ms) ms | | |"
    echo "| processor time to first paint and exit, perf stat: game / bare | $(v perf.wuppdix_bench.task_clock_ms) / $(v perf.bench_bare.task_clock_ms) ms = $(calc %.2f "$(v perf.wuppdix_bench.task_clock_ms) / $(v perf.bench_bare.task_clock_ms)")× | | |"
    echo "| processor time, perf stat: plain Qt doing the splash's first paint | $(v perf.bench_floor.task_clock_ms) ms | | |"
    echo "| of the game's time: libraries loaded and QApplication made (game / bare) | $(v startup.game.qapp_ms.median) / $(v startup.bare.qapp_ms.median) ms | | |"
    echo "| pictures decoded before the first paint | $(awk '$1 == "startup.game.note" && $2 == "decoded" { printf "%s%s %s", sep, $3, $4; sep = ", " }' "$results") | only what the first paint shows: the loudspeaker (bmp 32×32) | $(verdict "$(awk '$1 == "startup.game.note" && $2 == "decoded"' "$results" | wc -l) <= 1") |"
    local audio
    audio=$(awk '$1 == "startup.game.note" && $2 == "audio_libraries_mapped" { n = $3 > n ? $3 : n } END { print n + 0 }' "$results")
    echo "| audio libraries mapped before the first paint (the sound module, libpulse), in any start | $audio | none: the sound module loads afterwards | $(verdict "$audio == 0") |"
    echo "| the splash's crosshair cursor, decoded and set right after the first paint | $( [ "$(v tour.splash_cursor_set)" = 1.000 ] && echo set || echo "not set") | set | $(verdict "$(v tour.splash_cursor_set) == 1") |"
    echo
    firstmap
    echo
    echo "### 2. Theme launch: \`launchTheme\` to the end of the theme window's first paint"
    echo
    echo "Median of $(v launch.runs | cut -d. -f1) launches per theme (the first launch of each theme, which decodes and scales its"
    echo "pictures, is shown apart: the median of $(awk '$1 == "launch.Computer.first_ms"' "$results" | wc -l) processes, each launching it once first); baseline: the same window built and"
    echo "shown from its ThemeSpec with every picture and the cursor left out, in the same run, launches and baselines taking turns."
    echo
    echo "| Theme | first launch | median | baseline median | ratio (goal ≤ 1.5×) | under 16.7 ms | 90th percentile |"
    echo "|---|---|---|---|---|---|---|"
    local t
    for t in "${themes[@]}"; do
        local m r
        m=$(v "launch.$t.median_ms")
        r=$(v "launch.$t.ratio")
        echo "| $t | $(calc %.1f "$(vmed "launch.$t.first_ms")") ms | $(calc %.1f "$m") ms | $(calc %.1f "$(v "launch.$t.baseline_median_ms")") ms | $(calc %.2f "$r")× $(verdict "$r <= 1.5") | $(verdict "$m < 16.7") | $(calc %.1f "$(v "launch.$t.p90_ms")") ms |"
    done
    echo
    echo "| Figure | Value | Goal | |"
    echo "|---|---|---|---|"
    echo "| pictures decoded in the first round / in all later launches | $(calc %d "$(v launch.decodes_first_round)") / $(calc %d "$(v launch.decodes_later_rounds)") | decoded once per process | $(verdict "$(v launch.decodes_later_rounds) == 0") |"
    echo "| pictures scaled after decoding, in the first round / later (a playfield photograph comes stretched by the build) | $(calc %d "$(v launch.scalings_first_round)") / $(calc %d "$(v launch.scalings_later_rounds)") | once per process | $(verdict "$(v launch.scalings_later_rounds) == 0") |"
    echo "| every window of a theme shows the very same decoded photograph | $( [ "$(v launch.pictures_shared)" = 1.000 ] && echo yes || echo no) | shared | $(verdict "$(v launch.pictures_shared) == 1") |"
    echo
    echo "### 2b. A theme's first launch against its later launches, at device pixel ratios 1, 1.5 and 2"
    echo
    echo "The same run at ratio 1 and again under \`QT_SCALE_FACTOR=1.5\` and \`=2\`. A photograph is stretched over the"
    echo "playfield by the build at ratios 1, 1.5 and 2 (441 × 360, 662 × 540 and 882 × 720 device pixels) and shown where"
    echo "it lies in the program; between those ratios the copy at the next one up is scaled down. The first launch of each theme against the median of its later"
    echo "launches at the same ratio (the first launch: the median of $(awk '$1 == "launch2x.Computer.first_ms"' "$results" | wc -l) processes); the first theme a process launches"
    echo "($(echo "${themes[0]}")) also carries what the process does only once, and may take twice as long."
    echo
    echo "| Theme | ratio | first launch | median of later launches | first / later | goal | | baseline median |"
    echo "|---|---|---|---|---|---|---|---|"
    local prefix
    for t in "${themes[@]}"; do
        for prefix in launch launch15x launch2x; do
            local first later goal dpr
            first=$(vmed "$prefix.$t.first_ms")
            later=$(v "$prefix.$t.median_ms")
            [ -n "$first" ] || continue
            dpr=$(case $prefix in launch) echo 1 ;; launch15x) echo 1.5 ;; *) echo 2 ;; esac)
            goal=$([ "$t" = "${themes[0]}" ] && echo 2 || echo 1.5)
            echo "| $t | $dpr | $(calc %.1f "$first") ms | $(calc %.1f "$later") ms | $(calc %.2f "$first / $later")× | ≤ $goal× | $(verdict "$first <= $goal * $later") | $(calc %.1f "$(v "$prefix.$t.baseline_median_ms")") ms |"
        done
    done
    echo
    echo "### 3. Timer cadence: real timers (QTimer, precise) of the game's platform, all seven at once, $(v timer.900.ticks | cut -d. -f1) periods of 900 ms"
    echo
    echo "The machine's own clock beside them: \`bench_clock\`, one thread keeping the same seven timers by the"
    echo "rule Qt's precise timers follow, with \`clock_nanosleep\` and no Qt, for as long right after."
    echo
    echo "| Interval | ticks | mean period | error of the mean (goal within 1 %) | 99th percentile deviation (goal under 2 ms) | largest deviation | machine's clock: error of the mean | machine's clock: 99th percentile deviation |"
    echo "|---|---|---|---|---|---|---|---|"
    local i
    for i in "${intervals[@]}"; do
        local e d
        e=$(v "timer.$i.mean_error_pct")
        d=$(v "timer.$i.p99_dev_ms")
        echo "| $i ms | $(v "timer.$i.ticks" | cut -d. -f1) | $(calc %.3f "$(v "timer.$i.mean_ms")") ms | $(calc %+.2f "$e") % $(verdict "$e <= 1 && $e >= -1") | $(calc %.2f "$d") ms $(verdict "$d < 2") | $(calc %.2f "$(v "timer.$i.max_dev_ms")") ms | $(calc %+.2f "$(v "clock.$i.mean_error_pct")") % | $(calc %.2f "$(v "clock.$i.p99_dev_ms")") ms |"
    done
    echo
    echo "### 4. Memory: peak resident memory after visiting all five themes"
    echo
    local bare floor tour art limit
    bare=$(vmed memory.bare.maxrss_kb)
    floor=$(vmed memory.floor.maxrss_kb)
    tour=$(v memory.tour.maxrss_kb)
    art=$(v tour.artwork_kb)
    limit=$(calc %.0f "1.2 * ($bare + $art)")
    echo "| Figure | Value | Goal | |"
    echo "|---|---|---|---|"
    echo "| bare Qt program at its first paint (GNU time, median of 3) | $(calc %.1f "$bare / 1024") MiB | | |"
    echo "| decoded artwork: every picture of the catalogue at 4 bytes a pixel | $(calc %.1f "$art / 1024") MiB | | |"
    echo "| **game after the splash, the menu and all five themes** | **$(calc %.1f "$tour / 1024") MiB** | at most 41 MiB (and 1.2 × (bare + artwork) = $(calc %.1f "$limit / 1024") MiB) | $(verdict "$tour <= 41 * 1024 && $tour <= $limit") |"
    echo "| plain Qt doing the splash's first paint (bench_floor) | $(calc %.1f "$floor / 1024") MiB | | |"
    echo "| game's own memory (heap) / files mapped (libraries, fonts) at the end of the tour | $(calc %.1f "$(v tour.Smiley.RssAnon_kb) / 1024") / $(calc %.1f "$(v tour.Smiley.RssFile_kb) / 1024") MiB | | |"
    echo "| the same for the bare program at its first paint | $(calc %.1f "$(v startup.bare.rss_anon_kb.median) / 1024") / $(calc %.1f "$(v startup.bare.rss_file_kb.median) / 1024") MiB | | |"
    echo
    echo "### 5. Idle and slide"
    echo
    echo "| Theme | timer events in $(v idle.Computer.seconds | cut -d. -f1) s idle (goal none) | main-thread wake-ups (one ends the measurement) | slide at 10 ms: ticks/s | processor time (goal under 5 % of a core) | X server | repainted px per tick | target px | playfield px | frames repainting beyond the target's old and new rectangles (goal none) |"
    echo "|---|---|---|---|---|---|---|---|---|---|"
    for t in "${themes[@]}"; do
        local te cpu out
        te=$(v "idle.$t.timer_events")
        cpu=$(v "slide.$t.cpu_pct")
        out=$(v "slide.$t.frames_painting_outside")
        echo "| $t | $(calc %d "$te") $(verdict "$te == 0") | $(calc %d "$(v "idle.$t.main_thread_wakeups")") | $(calc %.1f "$(v "slide.$t.ticks_per_s")") | $(calc %.2f "$cpu") % $(verdict "$cpu < 5") | $(calc %.2f "$(v "slide.$t.xserver_cpu_pct")") % | $(calc %.0f "$(v "slide.$t.repaint_px_per_tick")") (largest $(calc %.0f "$(v "slide.$t.repaint_px_per_tick_max")")) | $(calc %.0f "$(v "slide.$t.target_px")") | $(calc %.0f "$(v "slide.$t.playfield_px")") | $(calc %d "$out") $(verdict "$out == 0") |"
    done
    echo
    echo "Plain Qt doing the same slide (\`bench_floor slide\`: a box of the target's size moved 4 pixels every 10 ms over"
    echo "a picture of the playfield's size): $(calc %.2f "$(v floorslide.cpu_pct)") % of a core at $(calc %.1f "$(v floorslide.ticks_per_s)") ticks/s."
    echo "This machine's own charge for waking a program 100 times a second, with nothing done at each wake-up"
    echo "(\`bench_clock\`: one thread, clock_nanosleep, no Qt): $(calc %.2f "$(v clock.wake10.cpu_pct)") % of a core."
    echo "The processor time of the game is measured first, with only the benchmark's check that keeps the target"
    echo "short of the loss line; the paints are counted afterwards, for as long again."
    echo "The whole slide run (five themes, start-up included), perf stat: $(v perf.slide.task-clock) ms of processor time, $(v perf.slide.context-switches) context switches."
}

block=$(mktemp)
table >"$block"
awk -v block="$block" '
    /<!-- results begin -->/ { print; while ((getline line < block) > 0) print line; skip = 1; next }
    /<!-- results end -->/ { skip = 0 }
    !skip' "$readme" >"$readme.new"
mv "$readme.new" "$readme"
rm -f "$block"
