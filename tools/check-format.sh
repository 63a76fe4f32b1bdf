#!/usr/bin/env bash

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# Fails on a C++ file that clang-format (the repository's .clang-format)
# would change, and names it. `tools/check-format.sh --fix` formats them.
#   tools/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}"
    exit
fi
unformatted=0
for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "not formatted: $f (tools/check-format.sh --fix)"
        unformatted=$((unformatted + 1))
    fi
done
echo "${#files[@]} files, $unformatted not formatted"
[ "$unformatted" -eq 0 ]
