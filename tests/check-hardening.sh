#!/bin/sh

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# Checks an ELF program for the hardening of a Debian package: PIE, full
# RELRO (GNU_RELRO and BIND_NOW), the stack protector and fortified calls.
#   check-hardening.sh <program> "<its compile options>"
set -eu
prog=$1
options=${2:-}
fail=0
check() {
    if eval "$2"; then echo "yes: $1"; else echo "NO:  $1"; fail=1; fi
}
headers=$(readelf -W -h "$prog")
segments=$(readelf -W -l "$prog")
dynamic=$(readelf -W -d "$prog")
symbols=$(readelf -W --dyn-syms "$prog")
check "position independent executable" \
    'echo "$headers" | grep -q "Type:.*DYN" && echo "$dynamic" | grep -q "FLAGS_1.*PIE"'
check "read-only relocations (GNU_RELRO)" 'echo "$segments" | grep -q GNU_RELRO'
check "immediate binding (BIND_NOW)" 'echo "$dynamic" | grep -Eq "BIND_NOW|FLAGS.*NOW"'
check "stack protector" 'echo "$symbols" | grep -q "__stack_chk_fail"'
# A call is fortified where the compiler knows the size of its buffer; a
# program with no such call shows no __*_chk symbol, and then the compile
# options tell.
if echo "$symbols" | grep -Eq "__[a-z0-9_]+_chk@"; then
    echo "yes: fortified libc calls"
else
    check "fortified libc calls (-D_FORTIFY_SOURCE=2; no call with a known buffer size)" \
        'echo "$options" | grep -q -- "-D_FORTIFY_SOURCE=2"'
fi
exit $fail
