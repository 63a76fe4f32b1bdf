#!/usr/bin/env bash

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# Gives every file in git that does not name its licence yet the project's
# SPDX header, REUSE style: the copyright of The Wuppdix developers and the
# MIT licence, in a comment at its top or, where the file cannot hold a
# comment (pictures, JSON), in a FILE.license
# beside it. Files that already name a licence stay as they are, so run it
# again after adding files; the test "reuse" then passes.
#   tools/annotate-licence.sh [file...]    (no file: every file in git)
set -euo pipefail
cd "$(dirname "$0")/.."

# All in one function, read whole before it runs: it may annotate this file.
main() {
    annotate=(reuse annotate --copyright "The Wuppdix developers" --license MIT --exclude-year --no-replace)
    tag="SPDX-License""-Identifier:" # split, so that reuse does not read it as this file's own

    # The files to annotate, sorted by how their comments are written; reuse
    # knows most kinds by their names, and what it does not know gets a .license
    # file.
    sidecar=() hash=() slashes=() markup=() roff=() known=()
    if [ $# -eq 0 ]; then
        mapfile -d '' -t files < <(git ls-files -z)
    else
        files=("$@")
    fi
    for f in "${files[@]}"; do
        case "$f" in LICENSE | LICENSES/* | *.license) continue ;; esac
        [ -f "$f" ] && [ ! -e "$f.license" ] || continue
        grep -q "$tag" "$f" && continue
        case "$f" in
        *.png | *.jpg | *.wav | *.ogg | *.svg | *.json) sidecar+=("$f") ;;
        *.desktop | *.supp | .clang-format | */lintian-overrides/*) hash+=("$f") ;;
        *.def) slashes+=("$f") ;;
        *.conf.in) markup+=("$f") ;;
        *.[1-9]) roff+=("$f") ;;
        *) if [ "$(head -c 2 "$f")" = "#!" ]; then hash+=("$f"); else known+=("$f"); fi ;;
        esac
    done

    [ ${#hash[@]} -eq 0 ] || "${annotate[@]}" --style python "${hash[@]}"
    [ ${#slashes[@]} -eq 0 ] || "${annotate[@]}" --style c --single-line "${slashes[@]}"
    [ ${#markup[@]} -eq 0 ] || "${annotate[@]}" --style html "${markup[@]}"
    # Man pages: reuse has no style for roff comments.
    for f in "${roff[@]}"; do
        { printf '.\\" SPDX-FileCopyrightText: The Wuppdix developers\n.\\"\n.\\" %s MIT\n' "$tag"; cat "$f"; } >"$f.new"
        mv "$f.new" "$f"
    done
    [ ${#known[@]} -eq 0 ] || "${annotate[@]}" --skip-unrecognised "${known[@]}"
    # What reuse could not comment on gets its .license file too.
    for f in "${known[@]}"; do
        grep -q "$tag" "$f" || sidecar+=("$f")
    done
    [ ${#sidecar[@]} -eq 0 ] || "${annotate[@]}" --force-dot-license "${sidecar[@]}"
}
main "$@"; exit
