"""The fixture of the tests that start the shipped launcher."""

import re
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from installation import BUILD, Installation, put

FIXTURES = BUILD / "tests/shipped"
MARKER = FIXTURES / "marker.dll"
PROBE = FIXTURES / "probe/Tandril.dll"
FAILURE = 255  # -1, as a Unix parent sees it


class Outcome:
    def __init__(self, exit_code, output):
        self.exit_code = exit_code
        self.output = output
        self.lines = output.splitlines()
        self.report = dict(line.split("=", 1) for line in self.lines if "=" in line)
        self.loaded = [line.removeprefix("loaded ") for line in self.lines if line.startswith("loaded ")]


class LauncherCase(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.install()

    def scratch(self, parent=None):
        folder = tempfile.TemporaryDirectory(dir=parent)
        self.addCleanup(folder.cleanup)
        return Path(folder.name).resolve()

    def install(self, name="user"):
        """Replaces self.site by a new installation, with the probe as its managed program."""
        self.site = Installation(self.scratch() / name)
        put(self.site.app / "Tandril.dll", PROBE)

    def wait_until(self, condition):
        deadline = time.monotonic() + 60
        while not condition():
            self.assertLess(time.monotonic(), deadline, "the condition never held")
            time.sleep(0.01)

    def launch(self, *arguments, **options):
        with tempfile.TemporaryFile() as output:
            process = self.site.start(*arguments, stdout=output, stderr=subprocess.STDOUT, **options)
            try:
                process.wait(timeout=240)
            finally:
                process.kill()
            output.seek(0)
            return Outcome(process.returncode, output.read().decode(errors="replace"))

    def run_program(self, *arguments):
        """Launches, and requires that the managed program ran on the real runtime."""
        outcome = self.launch(*arguments)
        self.assertRegex(outcome.report.get("runtime", ""), r"^\.NET 10\.", outcome.output + self.site.log())
        self.assertEqual(outcome.exit_code, 0, outcome.output)
        return outcome

    def log_entries(self):
        """The log as "[level] message" texts, after checking the form of each entry."""
        *entries, rest = self.site.log().split("\r\n")
        self.assertEqual(rest, "")
        start = re.compile(r"^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[Tandril\] ")
        for entry in entries:
            self.assertRegex(entry, start)
        return [start.sub("", entry) for entry in entries]
