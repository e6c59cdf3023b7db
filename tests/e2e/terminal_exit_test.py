"""Every way out hands the terminal back: echo and canonical mode on, the
cursor visible, mouse reporting off. Without a terminal the program says so
and ends with status 2."""
import os
import signal
import sys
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
