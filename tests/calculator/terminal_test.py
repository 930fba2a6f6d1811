"""sensor-layout at a terminal, as a person types: one end-of-input key
(Ctrl-D) on an empty line ends the answers; the program must not wait for a
second one.

Usage: terminal_test.py PATH-TO-sensor-layout"""
import os
import pty
import select
import subprocess
import sys
import time
import unittest

PROGRAM = None


class Terminal(unittest.TestCase):
    def test_one_end_of_input_key_ends_the_answers(self):
        controller, terminal = pty.openpty()
        process = subprocess.Popen([PROGRAM], stdin=terminal, stdout=terminal, stderr=terminal, close_fds=True)
        os.close(terminal)
        shown = b""

        def read_for(seconds):
            nonlocal shown
            # Until the time is up, or the program has ended and all it
            # wrote has been read.
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                ready, _, _ = select.select([controller], [], [], 0.05)
                if ready:
                    try:
                        shown += os.read(controller, 4096)
                    except OSError:  # the terminal closed with the program
                        return
                elif process.poll() is not None:
                    return

        read_for(1)
        os.write(controller, b"3\n")
        read_for(1)
        os.write(controller, b"\x04")  # the terminal's end-of-input key, on an empty line
        read_for(30)
        needed_another = False
        try:
            status = process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            needed_another = True
            os.write(controller, b"\x04")
            status = process.wait(timeout=60)
        read_for(0.2)
        os.close(controller)
        self.assertFalse(needed_another, "the program waited for a second end-of-input key")
        text = shown.decode(errors="replace")
        self.assertIn("Input breath of room: ", text)
        self.assertIn("could not read the length of room: the input ended before it was given", text)
        self.assertEqual(status, 1)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
