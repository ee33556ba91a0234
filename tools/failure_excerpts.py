#!/usr/bin/env python3
"""Prints what each failed test of a CTest JUnit report said went wrong.

A failing run's log is long, and only its end may be read (a CI page shows
the last lines): this puts, after the summary, each failed test's own cause,
that is the lines from the first sanitizer report, broken invariant, gtest
failure or leak checker crash, a few lines on from each, and the last lines
when none of those is in the output.

    failure_excerpts.py REPORT.xml [LINES]
"""
import sys
import xml.etree.ElementTree as ET

MARKERS = (
    "ERROR: AddressSanitizer",
    "ERROR: LeakSanitizer",
    "runtime error:",
    "invariant broken",
    "Failure",
    "[  FAILED  ]",
    "Tracer caught signal",
    "LeakSanitizer has encountered",
    "Timeout",
    "terminate called",
    "what():",
)
AFTER = 6  # lines kept after each marked line


def excerpt(lines, budget):
    keep = []
    for index, line in enumerate(lines):
        if any(marker in line for marker in MARKERS):
            keep.extend(range(index, min(index + AFTER + 1, len(lines))))
    if not keep:
        keep = range(max(0, len(lines) - budget), len(lines))
    chosen = sorted(set(keep))[:budget]
    out, last = [], None
    for index in chosen:
        if last is not None and index != last + 1:
            out.append("    ...")
        out.append("    " + lines[index].rstrip())
        last = index
    return out


def main():
    budget = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    try:
        root = ET.parse(sys.argv[1]).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"no test report to excerpt ({error})")
        return
    for case in root.iter("testcase"):
        if case.get("status") != "fail":
            continue
        text = "".join(node.text or "" for node in case.iter() if node.tag in ("system-out", "failure"))
        print(f"---- what {case.get('name')} printed")
        print("\n".join(excerpt(text.splitlines(), budget)))


if __name__ == "__main__":
    main()
