#!/usr/bin/env python3

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""tests/sanitizer-suite.py on small CTest trees: a test that failed only
because LeakSanitizer's tracer crashed at its end is run once more and
passes the suite if it passes then; a tracer crash beside a failed check or
a sanitizer's report, a second crash and a plain failure fail it.

    tests/tst_sanitizersuite.py CTEST
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent / "sanitizer-suite.py"
CTEST = "ctest"

TRACER_CRASH = ("Tracer caught signal 11: addr=0x14f0 pc=0x7f0 sp=0x7f0\n"
                "==1==LeakSanitizer has encountered a fatal error.\n")
PASSED = "Totals: 3 passed, 0 failed, 0 skipped, 0 blacklisted, 5ms\n"


def suite(tests):
    """Runs the script on a tree of the given tests (name -> the outputs of
    its runs, one after the other; a run passes when its output is PASSED
    alone). Returns the status and how often each test ran."""
    with tempfile.TemporaryDirectory() as root:
        pathlib.Path(root, "passed").write_text(PASSED, encoding="utf-8")
        lines = []
        for name, outputs in tests.items():
            for run, output in enumerate(outputs):
                pathlib.Path(root, f"{name}.{run}").write_text(output, encoding="utf-8")
            # Each run prints its output, counts itself and fails unless its
            # output is PASSED alone.
            body = (f'n=$(cat {name}.count 2>/dev/null || echo 0); echo $((n + 1)) > {name}.count; '
                    f'cat {name}.$n; cmp -s {name}.$n passed')
            lines.append(f"add_test({name} sh -c [==[{body}]==])")
            lines.append(f'set_tests_properties({name} PROPERTIES WORKING_DIRECTORY "{root}")')
        pathlib.Path(root, "CTestTestfile.cmake").write_text("\n".join(lines) + "\n", encoding="utf-8")
        run = subprocess.run([sys.executable, str(SCRIPT), CTEST, root, "-j2"], capture_output=True, text=True)
        runs = {name: int(pathlib.Path(root, f"{name}.count").read_text()) for name in tests}
        return run.returncode, runs, run.stdout


class SanitizerSuite(unittest.TestCase):
    def test_a_passing_suite_runs_once(self):
        status, runs, out = suite({"a": [PASSED], "b": [PASSED]})
        self.assertEqual((status, runs), (0, {"a": 1, "b": 1}), out)

    def test_a_tracer_crash_alone_is_run_once_more(self):
        status, runs, out = suite({"a": [PASSED + TRACER_CRASH, PASSED], "b": [PASSED]})
        self.assertEqual((status, runs), (0, {"a": 2, "b": 1}), out)

    def test_what_else_fails_the_suite(self):
        cases = {
            "crashes twice": ([PASSED + TRACER_CRASH, PASSED + TRACER_CRASH], 2),
            "a failed check": (["FAIL!  : Test::check() 'x' returned FALSE.\n" + TRACER_CRASH, PASSED], 1),
            "a leak reported": (["==1==ERROR: LeakSanitizer: detected memory leaks\n" + TRACER_CRASH, PASSED], 1),
            "a plain failure": (["Totals: 2 passed, 1 failed\n", PASSED], 1),
        }
        for case, (outputs, times) in cases.items():
            with self.subTest(case):
                status, runs, out = suite({"a": outputs, "b": [PASSED]})
                self.assertEqual((status, runs), (1, {"a": times, "b": 1}), out)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CTEST = sys.argv.pop(1)
    unittest.main()
