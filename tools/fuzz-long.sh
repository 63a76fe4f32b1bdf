#!/usr/bin/env bash

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# The long run of the fuzzer: 100,000 random sequences (or as many as given)
# over every window and all five themes, split over the machine's cores.
#
#   tools/fuzz-long.sh [sequences] [seed]
#
# Builds the fuzzer into build-rel if needed. Each share prints its figures;
# a broken rule prints the seed, the sequence and the shortest sequence of
# actions found that breaks it, and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
sequences=${1:-100000}
seed=${2:-1}
build=${WUPPDIX_FUZZ_BUILD:-build-rel}

if [ ! -x "$build/tests/fuzz/wuppdix_fuzz" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWUPPDIX_SANITIZER_SUITE=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target wuppdix_fuzz >/dev/null

jobs=$(nproc)
share=$(( (sequences + jobs - 1) / jobs ))
logs=$(mktemp -d)
start=$(date +%s)
pids=()
for ((j = 0; j < jobs; j++)); do
    first=$(( j * share ))
    count=$(( sequences - first < share ? sequences - first : share ))
    [ "$count" -gt 0 ] || break
    QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/wuppdix_fuzz" --seed "$seed" --first "$first" \
        --sequences "$count" >"$logs/$j.log" 2>&1 &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
for log in "$logs"/*.log; do
    grep -v '^[0-9]* sequences, [0-9]* steps, ' "$log" || true
done
echo "all shares: $sequences sequences in $(( $(date +%s) - start )) s of wall time"
rm -rf "$logs"
exit $status
