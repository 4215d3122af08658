#!/usr/bin/env python3
"""Prints a CTest name filter for the tests a change touched: those whose
programs (any file of their command inside the build folder) are newer than
the stamp, and those that failed in the last run. Prints nothing when none.

    changed_tests.py BUILD_DIR STAMP
"""
import json
import os
import re
import subprocess
import sys


def tests_of(build_dir):
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_dir, check=True,
                             capture_output=True, text=True).stdout
    return json.loads(listing).get("tests", [])


def programs_of(test, build_dir):
    inside = os.path.realpath(build_dir) + os.sep
    for part in test.get("command", []):
        path = os.path.realpath(part) if os.path.isabs(part) else None
        if path and path.startswith(inside) and os.path.isfile(path):
            yield path


def failed_last_time(build_dir):
    log = os.path.join(build_dir, "Testing", "Temporary", "LastTestsFailed.log")
    if not os.path.exists(log):
        return set()
    with open(log) as lines:
        return {line.strip().split(":", 1)[1] for line in lines if ":" in line}


def main():
    build_dir, stamp = sys.argv[1], sys.argv[2]
    since = os.path.getmtime(stamp) if os.path.exists(stamp) else 0.0
    failed = failed_last_time(build_dir)
    chosen = []
    for test in tests_of(build_dir):
        name = test["name"]
        changed = any(os.path.getmtime(program) > since for program in programs_of(test, build_dir))
        if changed or name in failed:
            chosen.append(name)
    if chosen:
        print("^(" + "|".join(re.escape(name) for name in chosen) + ")$")


if __name__ == "__main__":
    main()
