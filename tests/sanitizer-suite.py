#!/usr/bin/env python3

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""Runs the test suite of the sanitizer tree:

    sanitizer-suite.py CTEST TREE [ctest arguments...]

LeakSanitizer checks for leaks at the end of every process, and to do so it
stops the process's threads with a tracer of its own. Now and then, more
often on a busy machine, that tracer itself crashes ("Tracer caught signal
11", then "LeakSanitizer has encountered a fatal error"), a known fault of
the tool (google/sanitizers issue 1353) that says nothing about the program:
no leak was looked for. A test that failed with that alone is run once more
and must pass then. Any other failure stands: a test whose output shows a
failed check, a sanitizer's report or a timeout, or that fails again.
"""

import re
import subprocess
import sys

TRACER_CRASH = ("Tracer caught signal 11", "LeakSanitizer has encountered a fatal error")
# What a failure of the program looks like in a test's output; a test that
# shows any of these is not run again.
REAL_FAULTS = ("FAIL!", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY:",
               "Timeout", "Exception:")

RESULT = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.*\s*(\*\*\*)?(\w+)")
START = re.compile(r"^\s*Start\s+\d+: ")


def failed_tests(log):
    """Each failed test of a ctest log with the output ctest showed for it."""
    failed = {}
    current = None
    for line in log.splitlines():
        result = RESULT.match(line)
        if result:
            current = None
            if result.group(3) != "Passed":
                current = result.group(1)
                failed[current] = [line]
            continue
        if START.match(line) or line.startswith(("The following tests FAILED", "Total Test time")):
            current = None
        elif current:
            failed[current].append(line)
    return {name: "\n".join(lines) for name, lines in failed.items()}


def only_tracer_crash(output):
    return all(sign in output for sign in TRACER_CRASH) and not any(fault in output for fault in REAL_FAULTS)


def run(command):
    print("+", " ".join(command), flush=True)
    process = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    sys.stdout.write(process.stdout)
    sys.stdout.flush()
    return process.returncode, process.stdout


def main():
    ctest, tree, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    status, log = run([ctest, "--test-dir", tree, "--output-on-failure", *arguments])
    if status == 0:
        return 0
    failed = failed_tests(log)
    if not failed or not all(only_tracer_crash(output) for output in failed.values()):
        return 1
    names = sorted(failed)
    print(f"LeakSanitizer's tracer crashed at the end of {', '.join(names)}; running "
          f"{'it' if len(names) == 1 else 'them'} once more", flush=True)
    pattern = "^(" + "|".join(re.escape(name) for name in names) + ")$"
    status, _ = run([ctest, "--test-dir", tree, "--output-on-failure", "-R", pattern])
    return 0 if status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
