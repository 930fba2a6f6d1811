"""Prints how sensor-plan --rooms scales: seconds and peak memory for
schedules of growing size, at effort 0 (the grid and rows, the default for
schedules) and 1 (the search), so that memory can be seen not to grow with the rooms.

Usage: schedule_bench.py PATH-TO-sensor-plan [LARGEST]"""
import os
import random
import subprocess
import sys
import tempfile

import measured_run


def schedule(rooms):
    generator = random.Random(1)
    lines = ["name,range,length,breadth"]
    for i in range(rooms):
        lines.append(f"Room {i},{generator.choice([2, 2.5, 3, 4, 5])},"
                     f"{generator.uniform(3, 40):.2f},{generator.uniform(2, 20):.2f}")
    return "\n".join(lines) + "\n"


def measure(program, path, effort):
    status, _, _, seconds, peak = measured_run.run([program, "--rooms", path, "--effort", str(effort)])
    if status != 0:
        raise SystemExit(f"sensor-plan failed on {path}")
    return seconds, peak


def main():
    program = sys.argv[1]
    largest = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    print(f"{'rooms':>8} {'effort':>6} {'seconds':>9} {'ms a room':>10} {'peak MiB':>9}")
    with tempfile.TemporaryDirectory() as folder:
        rooms = 1000
        while rooms <= largest:
            path = os.path.join(folder, f"rooms-{rooms}.csv")
            with open(path, "w") as file:
                file.write(schedule(rooms))
            for effort in (0, 1):
                if effort == 1 and rooms > 1000:
                    continue  # the search costs up to a second a room: a hundred rooms show it
                measured = path
                if effort == 1:
                    measured = os.path.join(folder, "rooms-100.csv")
                    with open(measured, "w") as file:
                        file.write(schedule(100))
                seconds, peak = measure(program, measured, effort)
                rooms_measured = 100 if effort == 1 else rooms
                print(f"{rooms_measured:>8} {effort:>6} {seconds:>9.2f} {1000 * seconds / rooms_measured:>10.3f} "
                      f"{measured_run.mib(peak):>9}")
            rooms *= 10


if __name__ == "__main__":
    main()
