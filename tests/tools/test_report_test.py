#!/usr/bin/env python3
"""Tests of tools/test_report.py: which failed tests the sanitizer suite runs
once more (the leak checker's own crash and nothing else), and what each
failed test's cause reads as at the end of the log."""
import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tools"))
import test_report  # noqa: E402

PASSED = "[ RUN      ] Suite.Case\n[       OK ] Suite.Case (5 ms)\n[  PASSED  ] 1 test.\n"
FAILED = "[ RUN      ] Suite.Case\nfile.cpp:12: Failure\nExpected equality\n[  FAILED  ] Suite.Case (5 ms)\n"
DUMP = "Printing page 1\n" + "  block free\n" * 200 + "End page 1\n"
TRACER = "Tracer caught signal 11: addr=0x36a0\n==1==LeakSanitizer has encountered a fatal error.\n"
ASAN = "==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\n    #0 0x4 in Frame game.cpp:3\n"


class TestReportTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="test_report_")
        self.addCleanup(shutil.rmtree, self.folder)

    def report(self, cases):
        suite = ElementTree.Element("testsuite")
        for name, status, output in cases:
            case = ElementTree.SubElement(suite, "testcase", name=name, status=status)
            ElementTree.SubElement(case, "system-out").text = output
        path = os.path.join(self.folder, "suite.xml")
        ElementTree.ElementTree(suite).write(path)
        return path

    def run_tool(self, *arguments):
        out = io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
            sys.argv = ["test_report.py", *arguments]
            test_report.main()
        return out.getvalue().splitlines()

    def test_only_the_leak_checkers_own_crash_is_run_again(self):
        cases = [
            ("Passed.Case", "passed", PASSED + DUMP),
            ("Tracer.OnlyCrash", "fail", PASSED + DUMP + TRACER),
            # A play's output cut in its middle keeps both ends.
            ("Tracer.CutInTheMiddle", "fail", PASSED + "...\n" + TRACER),
            ("Tracer.AfterAFailure", "fail", FAILED + DUMP + TRACER),
            ("Asan.Report", "fail", PASSED + ASAN),
            ("Plain.Failure", "fail", FAILED + DUMP),
            # Cut at its end, the crash's line is gone: an unknown failure.
            ("Tracer.CutAtItsEnd", "fail", PASSED + DUMP),
        ]
        self.assertEqual(
            self.run_tool("classify", self.report(cases)),
            [
                "FAIL Tracer.AfterAFailure",
                "FAIL Asan.Report",
                "FAIL Plain.Failure",
                "FAIL Tracer.CutAtItsEnd",
                "Tracer.OnlyCrash",
                "Tracer.CutInTheMiddle",
            ],
        )

    def test_a_report_that_cannot_be_read_names_no_test(self):
        self.assertEqual(self.run_tool("classify", os.path.join(self.folder, "missing.xml")), [])
        broken = os.path.join(self.folder, "broken.xml")
        with open(broken, "w", encoding="utf-8") as f:
            f.write("<testsuite><testcase")
        self.assertEqual(self.run_tool("excerpts", broken), [])

    def test_excerpts_give_each_failed_tests_cause_and_not_its_dump(self):
        path = self.report(
            [
                ("Passed.Case", "passed", PASSED),
                ("Plain.Failure", "fail", FAILED + DUMP),
                ("Asan.Report", "fail", PASSED + DUMP + ASAN),
                ("Quiet.Crash", "fail", "line %d\n" * 50 % tuple(range(50))),
            ]
        )
        lines = self.run_tool("excerpts", path, "20")
        text = "\n".join(lines)
        self.assertNotIn("Passed.Case", text)
        self.assertIn("---- what Plain.Failure printed", lines)
        self.assertIn("    file.cpp:12: Failure", lines)
        self.assertIn("    ==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020", lines)
        # A few lines after a cause, not the whole page dump.
        self.assertLessEqual(text.count("block free"), test_report.AFTER)
        # Without a marked line, the last lines, within the budget.
        quiet = lines[lines.index("---- what Quiet.Crash printed") + 1 :]
        self.assertEqual(quiet, ["    line %d" % n for n in range(30, 50)])


if __name__ == "__main__":
    unittest.main()
