#!/usr/bin/env python3
"""Reads the failed tests of a CTest JUnit report.

    test_report.py classify REPORT.xml
        One line a failed test, the others first: "FAIL <name>" for a test
        that failed on its own account, "<name>" for one whose only trouble
        was the leak checker's own crash at exit (the sanitizer build's
        "Tracer caught signal", with no report of ours).

    test_report.py excerpts REPORT.xml [LINES]
        What each failed test printed of its cause: the lines from each
        sanitizer report, broken invariant, test failure or crash, a few lines
        on from each, or the output's last lines when it has none of those. A
        failing run's log is long and a CI page shows only its end, so the
        test script prints these after the summary.
"""
import sys
import xml.etree.ElementTree as ET

# What a test's output holds when the test itself went wrong.
REPORTS = ("ERROR: AddressSanitizer", "runtime error:", "detected memory leaks", "[  FAILED  ]")
TRACER_CRASH = "Tracer caught signal"
MARKERS = REPORTS + (
    "ERROR: LeakSanitizer",
    "invariant broken",
    "Failure",
    TRACER_CRASH,
    "LeakSanitizer has encountered",
    "Timeout",
    "terminate called",
    "what():",
)
AFTER = 6  # lines kept after each marked line


def failed_outputs(path):
    """(name, output) of each failed test; nothing when there is no report."""
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"no test report to read ({error})", file=sys.stderr)
        return []
    return [
        (case.get("name"), "".join(node.text or "" for node in case.iter() if node.tag in ("system-out", "failure")))
        for case in root.iter("testcase")
        if case.get("status") == "fail"
    ]


def classify(path):
    only_tracer, other = [], []
    for name, output in failed_outputs(path):
        crashed = TRACER_CRASH in output and not any(report in output for report in REPORTS)
        (only_tracer if crashed else other).append(name)
    for name in other:
        print("FAIL " + name)
    for name in only_tracer:
        print(name)


def excerpt(lines, budget):
    keep = []
    for index, line in enumerate(lines):
        if any(marker in line for marker in MARKERS):
            keep.extend(range(index, min(index + AFTER + 1, len(lines))))
    if not keep:
        keep = range(max(0, len(lines) - budget), len(lines))
    out, last = [], None
    for index in sorted(set(keep))[:budget]:
        if last is not None and index != last + 1:
            out.append("    ...")
        out.append("    " + lines[index].rstrip())
        last = index
    return out


def excerpts(path, budget):
    for name, output in failed_outputs(path):
        print(f"---- what {name} printed")
        print("\n".join(excerpt(output.splitlines(), budget)))


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("classify", "excerpts"):
        sys.exit(__doc__)
    if sys.argv[1] == "classify":
        classify(sys.argv[2])
    else:
        excerpts(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 30)


if __name__ == "__main__":
    main()
