"""Every way out hands the terminal back: echo and canonical mode on, the
cursor visible, mouse reporting off. Without a terminal the program says so
and ends with status 2."""
import os
import shutil
import signal
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


class WaysOut(unittest.TestCase):
    def session(self, binary, marker):
        s = harness.Session(binary)
        self.addCleanup(s.close)
        s.wait_for(marker)
        # While the program runs, the terminal is in its hands.
        flags = s.flags()
        self.assertTrue(flags["mouse_sgr_flag"] and flags["mouse_any_flag"], flags)
        return s

    def test_normal_exit_leaves_the_last_picture(self):
        s = self.session("term_probe", "probe ready")
        s.key("q")
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(harness.terminal_restored(s), [])
        self.assertIsNotNone(s.screen().find("probe ready"))
        self.assertEqual(s.cursor(), (2, 1))  # where the program left it

    def test_nuvoro_exit_leaves_its_last_picture_in_the_console_colours(self):
        s = self.session("nuvoro", "Press any key to continue")
        s.key("x")
        s.wait_for("Main Menu")
        s.key("Escape")
        s.wait_for("Terminate")
        s.key("y")
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(harness.terminal_restored(s), [])
        screen = s.screen()
        self.assertIsNotNone(screen.find("Main Menu"))
        self.assertEqual(screen.row(25).strip(), "")
        self.assertEqual(s.cursor(), (24, 1))
        # Attribute 07h: the terminal's own colours, whatever its theme.
        self.assertEqual({(c.fg, c.bg) for row in screen.rows for c in row}, {(None, None)})

    def test_child_program_gets_a_normal_terminal_and_gives_it_back(self):
        child_stty = os.path.join(self.tmp(), "child-stty")
        script = os.path.join(self.tmp(), "child.sh")
        with open(script, "w") as f:
            f.write("#!/bin/sh\nstty -a > %s\necho IN THE CHILD\nread line\n" % child_stty)
        os.chmod(script, 0o755)
        s = harness.Session("term_probe", env={"NUVORO_PROBE_CHILD": script})
        self.addCleanup(s.close)
        s.wait_for("probe ready")
        s.key("s")
        s.wait_for("IN THE CHILD")
        with open(child_stty) as f:
            modes = f.read().split()
        self.assertIn("echo", modes)
        self.assertIn("icanon", modes)
        flags = s.flags()
        self.assertFalse(flags["mouse_any_flag"] or flags["mouse_sgr_flag"], flags)
        self.assertTrue(flags["cursor_flag"])
        s.key("Enter")
        # Back: the whole picture again, keys and the mouse as before.
        # The picture is sent top down: the log line may come before the
        # child's words below it are overwritten.
        screen = s.wait_until(lambda sc: sc.find("#1 CHILD RAN") is not None and sc.find("IN THE CHILD") is None,
                              "the picture back", quiet=True)
        self.assertIsNone(screen.find("IN THE CHILD"))
        self.assertIsNotNone(screen.find("probe ready"))
        s.key("a")
        s.wait_for("#2 KEY 97")
        s.click(4, 4)
        s.wait_for("#3 MOUSE 1 4 4")

    def test_stopped_from_outside_the_terminal_is_lent_back_until_it_goes_on(self):
        s = self.session("term_probe", "probe ready")
        self.assertIn("-icanon", s.stty_now().split())
        for _ in range(2):  # and once more: the second stop is caught as well
            s.signal(signal.SIGTSTP)
            s.wait_until(lambda _: not s.flags()["mouse_any_flag"], "mouse reporting off")
            modes = s.stty_now().split()
            self.assertIn("echo", modes)
            self.assertIn("icanon", modes)
            self.assertTrue(s.flags()["cursor_flag"])
            s.signal(signal.SIGCONT)
            s.wait_until(lambda _: s.flags()["mouse_any_flag"], "mouse reporting on again")
            self.assertIn("-icanon", s.stty_now().split())
            # The shell may have written on the screen meanwhile: it comes back whole.
            s.wait_until(lambda sc: sc.find("probe ready") == (1, 1), "the picture in its place")
        s.key("a")
        s.wait_for("#1 KEY 97")
        s.click(3, 7)
        s.wait_for("#2 MOUSE 1 3 7")

    def tmp(self):
        if not hasattr(self, "_tmp"):
            self._tmp = tempfile.mkdtemp(prefix="nuvoro-child-")
            self.addCleanup(shutil.rmtree, self._tmp, True)
        return self._tmp

    def test_signals_restore_the_terminal_and_end_non_zero(self):
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGSEGV, signal.SIGABRT):
            with self.subTest(signal=signal.Signals(number).name):
                s = self.session("nuvoro", "Press any key to continue")
                s.signal(number)
                self.assertEqual(s.wait_exit(), 128 + number)
                self.assertEqual(harness.terminal_restored(s), [])
                # The picture stays; the cursor goes below it.
                self.assertIsNotNone(s.screen().find("Press any key to continue"))
                self.assertEqual(s.cursor()[1], 1)
                s.close()

    def test_without_a_terminal_it_says_so_and_ends_with_status_2(self):
        for binary in ("nuvoro", "term_probe"):
            with self.subTest(binary=binary):
                result = harness.run_without_terminal(binary)
                self.assertEqual(result.returncode, 2)
                self.assertIn("must be a terminal", result.stderr)
                self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    unittest.main()
