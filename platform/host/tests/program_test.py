"""The virtual-board program as a user meets it. Arguments: the program, and the flash image of a new board."""

import filecmp
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM, NEW_FLASH = sys.argv[1:3]


class ProgramTest(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.flash = self.folder / "state" / "flash.bin"

    def command(self, script, state="state"):
        (self.folder / "script").write_text(script)
        return [PROGRAM, "--state", state, "--usb", ".", "--resolution", "800x600", "--headless", "--script", "script"]

    def run_script(self, *arguments):
        return subprocess.run(self.command(*arguments), cwd=self.folder, capture_output=True, text=True)

    def test_expect_looks_at_the_screen(self):
        missing = self.run_script("# a comment\n\nexpect Nothing Of The Kind\n")
        self.assertEqual(missing.returncode, 1)
        self.assertIn('line 3: "Nothing Of The Kind" is not on the screen', missing.stderr)
        shown = re.search(r"^  \d+,\d+  (.+)$", missing.stderr, re.MULTILINE)[1]
        self.assertEqual(self.run_script(f"expect {shown}\n").returncode, 0)

    def test_a_script_gives_the_same_screen_every_time(self):
        for name in "ab":
            result = self.run_script("key Ctrl+Down\ntype x\nclick 1 1\ndrag 1 1 2 2\npower-cycle\n"
                                     f"move 400 300\nwait 1500\nscreenshot {name}.png\n", f"state-{name}")
            self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(filecmp.cmp(self.folder / "a.png", self.folder / "b.png", shallow=False))

    def test_a_key_on_the_end_screen_starts_the_board_again(self):
        result = self.run_script("wait 3000\nkey Escape\nwait 300\nkey Tab\nkey Enter\nwait 3000\n"
                                 "expect Press any key to restart.\nkey a\nwait 3000\nexpect Quick Access\n")
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_bad_line_is_named(self):
        for line, complaint in [("jump", 'no command "jump"'), ("key Hyper+F1", "no key"), ("click 5 five", "2 number"),
                                ("wait", "needs an argument"), ("screenshot no/such/folder.png", "cannot write")]:
            with self.subTest(line):
                result = self.run_script(f"wait 1\n{line}\n")
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stderr, f"line 2: .*{complaint}")

    def test_a_damaged_flash_file_is_refused_and_kept(self):
        self.flash.parent.mkdir()
        for contents, complaint in [(b"short", "has 5 bytes"), (bytes(os.path.getsize(NEW_FLASH)), "is damaged")]:
            with self.subTest(complaint):
                self.flash.write_bytes(contents)
                result = self.run_script("wait 1\n")
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"flash.bin {complaint}", result.stderr)
                self.assertTrue(self.flash.read_bytes() == contents)

    def test_flash_writes_outlast_a_kill(self):
        with subprocess.Popen(self.command("screenshot booted.png\nwait 2000000000\n"), cwd=self.folder) as board:
            while board.poll() is None and not (self.folder / "booted.png").exists():
                time.sleep(0.05)
            second = self.run_script("wait 1\n")
            board.kill()
        self.assertIn("another virtual board is using it", second.stderr)
        self.assertFalse(filecmp.cmp(self.flash, NEW_FLASH, shallow=False))
        self.assertEqual(self.run_script("wait 1\n").returncode, 0)

    def test_without_a_display_it_names_the_options(self):
        environment = {name: value for name, value in os.environ.items() if "DISPLAY" not in name and "XDG" not in name}
        environment["ASAN_OPTIONS"] = "detect_leaks=0"  # the desktop's libraries keep memory to the end
        result = subprocess.run([PROGRAM], env=environment, capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("--headless --script", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
