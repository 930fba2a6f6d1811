"""Runs a program once and measures its wall time and peak resident memory.

A child's own rusage is no good for the memory: a child spawned from Python
inherits Python's peak until it starts the program, and reports that when the
program itself is smaller. GNU time (Debian's `time`), a small process,
starts the program instead and reports the program's own peak."""
import os
import subprocess
import tempfile
import time

TIME = "/usr/bin/time"


def run(arguments, stdin=subprocess.DEVNULL):
    """Returns (status, standard output, standard error, seconds, peak MiB
    or None where GNU time is missing)."""
    with tempfile.NamedTemporaryFile("r") as report:
        measured = os.access(TIME, os.X_OK)
        prefix = [TIME, "-f", "%M", "-o", report.name] if measured else []
        started = time.monotonic()
        process = subprocess.run([*prefix, *arguments], stdin=stdin, capture_output=True)
        seconds = time.monotonic() - started
        peak = None
        if measured:
            # The last line is the figure (a failure's status comes before it).
            lines = [line for line in report.read().splitlines() if line.strip()]
            peak = int(lines[-1]) / 1024 if lines and lines[-1].strip().isdigit() else None
    return process.returncode, process.stdout, process.stderr, seconds, peak


def mib(peak):
    """A peak as the tables print it."""
    return f"{peak:.1f}" if peak is not None else "-"
