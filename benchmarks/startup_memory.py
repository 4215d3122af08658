#!/usr/bin/env python3
"""Start-up time and peak memory of the kiosk program, against a minimal Qt
Quick program measured in the same run (offscreen).

    python3 benchmarks/startup_memory.py --build build/native --scenario build/bench/catalogue-5000.json

Start-up: from starting the process to its "First frame shown" line.
Memory: peak resident memory (VmHWM) once the kiosk shows the whole
catalogue of the scenario, played by zpcld-sim; for the references, one
second after their first frame. Runs alternate between the programs.
The goals are set against the minimal program; the second reference (the
same window with QApplication, Qt Quick Controls and Layouts) is printed to
show how much of the kiosk's figures its toolkit takes before its own work.
Every program runs once before the measured runs, so that every measured run
finds the QML disk cache filled; each kiosk run starts without a catalogue
kept from an earlier run (the kiosk would show that one first).
"""
import argparse
import json
import os
import queue
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time


class Program:
    """A started process whose standard output lines are collected with the time they arrived."""

    def __init__(self, command, env, cwd):
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.process.stdout:
            self.lines.put((time.monotonic(), raw.decode("utf-8", "replace")))
        self.lines.put((time.monotonic(), None))

    def wait_for(self, pattern, timeout):
        """Seconds from the start to the first line matching pattern; None on time-out or exit."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                at, line = self.lines.get(timeout=max(0.01, deadline - time.monotonic()))
            except queue.Empty:
                return None
            if line is None:
                return None
            if re.search(pattern, line):
                return at - self.started
            if time.monotonic() > deadline:
                return None

    def peak_kib(self):
        with open(f"/proc/{self.process.pid}/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmHWM")

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def row(name, values, unit):
    print(f"  {name:<44} {min(values):9.1f} {statistics.median(values):9.1f} {max(values):9.1f}  {unit}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/native")
    parser.add_argument("--scenario", required=True)
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()

    with open(arguments.scenario, encoding="utf-8") as f:
        scenario = json.load(f)
    filesets = len(scenario["state"]["fileset"])
    state_bytes = len(json.dumps(scenario["state"], separators=(",", ":")).encode("utf-8"))

    kiosk = os.path.join(arguments.build, "bin", "kiosk")
    minimal = os.path.join(arguments.build, "benchmarks", "startup", "minimal_quick_window")
    controls = os.path.join(arguments.build, "benchmarks", "startup", "minimal_controls_window")
    sim_program = os.path.join(arguments.build, "tools", "zpcld-sim", "zpcld-sim")
    work = tempfile.mkdtemp(prefix="zp-bench-")
    cache = os.path.join(work, "cache")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_STATE_HOME=os.path.join(work, "state"),
               XDG_CACHE_HOME=cache)

    sim = subprocess.Popen([sim_program, "--scenario", os.path.abspath(arguments.scenario), "--port", "0"],
                           stdout=subprocess.PIPE, stdin=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        port = None
        for line in sim.stdout:
            match = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
            if match:
                port = int(match.group(1))
                break
        if port is None:
            sys.exit("zpcld-sim did not start")
        threading.Thread(target=lambda: [None for _ in sim.stdout], daemon=True).start()
        config = os.path.join(work, "kiosk.conf")
        with open(config, "w", encoding="ascii") as f:
            f.write(f"[General]\nkioskPort = {port}\ndebugLevel = 50\n")
        env["ZEPHRIN_KIOSK_CONFIG"] = config

        def run_kiosk():
            # The catalogue the kiosk keeps for when its daemon is away (in
            # its organisation's cache folder), left by an earlier run.
            shutil.rmtree(os.path.join(cache, "Zephrin"), ignore_errors=True)
            program = Program([os.path.abspath(kiosk)], env, work)
            try:
                shown = program.wait_for(r"First frame shown", 60)
                catalogue = program.wait_for(rf"Showing {filesets} of {filesets} filesets", 120)
                if shown is None or catalogue is None:
                    sys.exit("the kiosk did not show the catalogue")
                time.sleep(1.0)  # the grid's first frames with the catalogue
                return shown * 1000, program.peak_kib() / 1024
            finally:
                program.end()

        def run_reference(program_path):
            program = Program([os.path.abspath(program_path)], env, work)
            try:
                shown = program.wait_for(r"First frame shown", 60)
                if shown is None:
                    sys.exit(f"{program_path} showed no frame")
                time.sleep(1.0)
                return shown * 1000, program.peak_kib() / 1024
            finally:
                program.end()

        run_kiosk()
        run_reference(minimal)
        run_reference(controls)
        kiosk_start, kiosk_peak, minimal_start, minimal_peak, controls_start, controls_peak = [], [], [], [], [], []
        for _ in range(arguments.runs):
            start, peak = run_kiosk()
            kiosk_start.append(start)
            kiosk_peak.append(peak)
            start, peak = run_reference(minimal)
            minimal_start.append(start)
            minimal_peak.append(peak)
            start, peak = run_reference(controls)
            controls_start.append(start)
            controls_peak.append(peak)
    finally:
        sim.stdin.close()
        sim.terminate()
        sim.wait()

    difference = statistics.median(kiosk_peak) - statistics.median(minimal_peak)
    allowed = 1.5 * state_bytes / (1024 * 1024)
    start_ratio = statistics.median(kiosk_start) / statistics.median(minimal_start)
    print(f"start-up and memory, catalogue of {filesets} filesets ({state_bytes} bytes of state JSON), "
          f"{arguments.runs} runs each")
    print(f"  {'':<44} {'min':>9} {'median':>9} {'max':>9}")
    row("kiosk: start to first frame", kiosk_start, "ms")
    row("reference: minimal Qt Quick program", minimal_start, "ms")
    row("  the same with the kiosk's toolkit pieces", controls_start, "ms")
    row("kiosk: peak resident memory, catalogue shown", kiosk_peak, "MiB")
    row("reference: minimal Qt Quick window", minimal_peak, "MiB")
    row("  the same with the kiosk's toolkit pieces", controls_peak, "MiB")
    print(f"  {'medians against their goals':<44} {'figure':>9}")
    print(f"  {'start-up kiosk / reference':<44} {start_ratio:9.2f}   goal <= 1.3   "
          f"{'met' if start_ratio <= 1.3 else 'missed'}")
    print(f"  {'memory kiosk - reference (MiB)':<44} {difference:9.1f}   goal <= {allowed:<5.1f} "
          f"{'met' if difference <= allowed else 'missed'} (1.5 x state JSON)")


if __name__ == "__main__":
    main()
