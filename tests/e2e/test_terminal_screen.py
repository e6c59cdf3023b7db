"""The picture on terminals of other sizes, what the program costs while it
waits, and how often long work sends the screen."""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import BRIGHT_BLUE_ON_GREY  # noqa: E402

WELCOME = "Press any key to continue"
TOO_SMALL = "needs a window of at least 80 columns and 25 rows"


def io_count(pid, name):
    with open("/proc/%d/io" % pid) as f:
        return int(next(line.split()[1] for line in f if line.startswith(name + ":")))


def write_calls(pid):
    return io_count(pid, "syscw")


class TerminalScreen(unittest.TestCase):
    def start(self, binary, marker):
        s = harness.Session(binary)
        self.addCleanup(s.close)
        s.wait_for(marker)
        return s

    def test_small_window_gets_a_message_until_it_grows(self):
        s = self.start("nuvoro", WELCOME)
        s.resize(60, 20)
        s.wait_until(lambda sc: TOO_SMALL in " ".join(sc.row(r).strip() for r in range(1, 21)),
                     "the message for a small window")
        s.resize(80, 24)  # one row short is still too small
        s.wait_until(lambda sc: sc.find(WELCOME) is None and sc.find("needs a window") is not None,
                     "the message to stay")
        s.resize(80, 25)
        screen = s.wait_for(WELCOME)
        self.assertEqual(screen.find(WELCOME), (24, 46))
        self.assertIsNone(screen.find("needs a window"))

    def test_keys_and_clicks_in_a_small_window_change_nothing(self):
        s = self.start("nuvoro", WELCOME)
        s.key("Space")
        before = s.wait_until(harness.main_screen_drawn, "the whole main screen")
        s.resize(60, 20)
        s.wait_until(lambda sc: TOO_SMALL in " ".join(sc.row(r).strip() for r in range(1, 21)),
                     "the message for a small window")
        # Each would act on the main screen: the File menu, the Exit menu and
        # its yes, Go and its file dialogs, a click on File in the bar.
        read_before = io_count(s.pid, "rchar")
        sent = b"FEyG\r\x1b[<0;3;2M\x1b[<0;3;2m"
        s.raw(sent)
        s.wait_until(lambda sc: io_count(s.pid, "rchar") >= read_before + len(sent),
                     "the program to have read the keys")
        s.resize(80, 25)
        after = s.wait_until(harness.main_screen_drawn, "the main screen back")
        self.assertTrue(s.running())
        for row in range(1, 26):
            self.assertEqual(after.row(row), before.row(row), row)

    def test_larger_window_shows_the_picture_at_the_top_left(self):
        s = self.start("nuvoro", WELCOME)
        s.resize(100, 30)
        screen = s.wait_until(lambda sc: sc.width == 100 and sc.find(WELCOME) == (24, 46),
                              "the picture at the top left")
        self.assertEqual(screen.attr(24, 46), BRIGHT_BLUE_ON_GREY)
        for row in range(1, 31):
            start = 1 if row > 25 else 81
            self.assertEqual(screen.text(row, start).strip(), "", row)
            self.assertEqual({c.bg for c in screen.rows[row - 1][start - 1:]}, {None}, row)

    def test_waiting_costs_no_cpu(self):
        s = self.start("nuvoro", WELCOME)
        before = s.cpu_seconds()
        time.sleep(10)
        used = s.cpu_seconds() - before
        print("nuvoro on the welcome screen used %.2f s of CPU in 10 s" % used, file=sys.stderr)
        self.assertLess(used, 0.1)  # 1% of a core

    def test_long_work_sends_the_screen_about_thirty_times_a_second(self):
        s = self.start("term_probe", "probe ready")
        before = write_calls(s.pid)
        s.type("b")
        s.wait_for("DONE", timeout=20)
        writes = write_calls(s.pid) - before
        print("two seconds of work made %d writes to the terminal" % writes, file=sys.stderr)
        # Two seconds at about 30 sends a second; the counter still moves.
        self.assertLessEqual(writes, 75)
        self.assertGreaterEqual(writes, 20)


if __name__ == "__main__":
    unittest.main()
