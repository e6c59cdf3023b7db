"""The welcome screen of the real program on a real terminal: its texts,
positions and colours, in colour and in monochrome, and the wait that a key
or a click ends."""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import (  # noqa: E402
    BLACK_ON_GREY, BLACK_ON_RED, BRIGHT_BLUE_ON_GREY, DARK_GREY_ON_GREY, WHITE_ON_GREY)


GREETINGS = {"Good Morning": range(0, 12), "Good Afternoon": range(12, 18), "Good Evening": range(18, 24)}


def version_line():
    """The program's own version, the one --version prints."""
    version = subprocess.run([harness.binary_path("nuvoro"), "--version"], capture_output=True, text=True).stdout
    return f"Version {version.split()[2]}"


def greeting_for(hour):
    return next(text for text, hours in GREETINGS.items() if hour in hours)


class WelcomeScreen(unittest.TestCase):
    def start(self, args=(), env=None, term="tmux-256color"):
        s = harness.Session("nuvoro", args=args, env=env, term=term)
        self.addCleanup(s.close)
        hour_before = time.localtime().tm_hour
        # The picture is sent top down and the cursor last: with the cursor
        # in place, rows 24 and 25 are all there too.
        screen = s.wait_until(lambda sc: sc.find("Press any key to continue") is not None
                              and s.cursor() == (24, 71), "the whole welcome screen", quiet=True)
        self.greetings = {greeting_for(hour_before), greeting_for(time.localtime().tm_hour)}
        return s, screen

    def check_layout(self, screen, band, bright):
        greeting = screen.text(4, 3, 14).rstrip()
        self.assertIn(greeting, self.greetings)
        self.assertEqual(screen.text(4, 3 + len(greeting), 17 - len(greeting)).strip(), "")
        self.assertEqual(screen.text(5, 3, 14), "and Welcome to")
        self.assertEqual(screen.text(7, 1, 25), " " * 25)
        self.assertEqual(screen.text(7, 26), "Nuvoro:  A MEDLINE File Conversion Utility".ljust(55))
        self.assertEqual(screen.row(8), "\u2500" * 42 + "\u252c" + "\u2500" * 37)
        for row in range(9, 26):
            self.assertEqual(screen.text(row, 43, 1), "\u2502", row)
        self.assertEqual(screen.text(9, 57, 12), "Nu\u00b7vo\u00b7ro(tm)")
        self.assertEqual(screen.text(10, 50, 23), version_line().ljust(23))
        self.assertEqual(screen.text(24, 46, 25), "Press any key to continue")
        # The logo: block characters only, a band of medium shade on row 3.
        for row in (2, 4, 5, 6):
            self.assertLessEqual(set(screen.row(row)) - set(greeting + "and Welcome to"),
                                 set(" \u2588\u2584\u2580"), row)
        self.assertLessEqual(set(screen.text(3, 1, 78)), set("\u2592\u2588\u2584\u2580"))
        self.assertIn("\u2592", screen.text(3, 1, 78))

        self.assertEqual(screen.attrs(3, 1, 78), [band] * 78)
        self.assertEqual(screen.attrs(9, 57, 8), [bright] * 8)
        self.assertEqual(screen.attrs(9, 65, 4), [BLACK_ON_GREY] * 4)
        self.assertEqual(screen.attrs(10, 50, len(version_line())), [bright] * len(version_line()))
        self.assertEqual(screen.attrs(24, 46, 25), [bright] * 25)
        # Everything else black on light grey, single words of the left panel
        # may stand out.
        for row in range(1, 26):
            for column in range(1, 81):
                if row == 3 and column <= 78:
                    continue
                near_text = (row >= 9 and column < 43) or row in (9, 10, 24)
                allowed = {BLACK_ON_GREY, bright} if near_text else {BLACK_ON_GREY}
                self.assertIn(screen.attr(row, column), allowed, (row, column))

    def test_colour_screen(self):
        s, screen = self.start()
        self.check_layout(screen, BLACK_ON_RED, BRIGHT_BLUE_ON_GREY)
        self.assertEqual(s.cursor(), (24, 71))

    def test_other_terminal_descriptions(self):
        # Eight-colour terminals show bright as bold.
        for term, bold in (("xterm-256color", False), ("xterm", True), ("screen", True), ("linux", True)):
            with self.subTest(term=term):
                s, screen = self.start(term=term)
                self.check_layout(screen, BLACK_ON_RED, BRIGHT_BLUE_ON_GREY)
                self.assertEqual(screen.cell(24, 46).bold, bold)
                s.close()

    def test_monochrome_from_the_command_line(self):
        s, screen = self.start(args=["/A"])
        self.check_layout(screen, BLACK_ON_GREY, WHITE_ON_GREY)

    def test_monochrome_when_no_color_is_set(self):
        s, screen = self.start(env={"NO_COLOR": "1"})
        # Video mode 7 draws no colours: reverse video for the light
        # background, and bold for bright, which reads back as 78h.
        self.check_layout(screen, BLACK_ON_GREY, DARK_GREY_ON_GREY)
        for cell in (screen.cell(1, 1), screen.cell(3, 1), screen.cell(24, 46)):
            self.assertTrue(cell.reverse)
            self.assertIsNone(cell.fg)
            self.assertIsNone(cell.bg)
        self.assertTrue(screen.cell(24, 46).bold)
        self.assertFalse(screen.cell(24, 45).bold)

    def test_terminal_without_colours_is_monochrome_and_has_no_mouse(self):
        probe = harness.Session("term_probe", term="vt100")
        self.addCleanup(probe.close)
        self.assertIsNotNone(probe.wait_for("probe ready: mouse no, video mode 7"))
        s, screen = self.start(term="vt100")
        self.check_layout(screen, BLACK_ON_GREY, DARK_GREY_ON_GREY)
        self.assertTrue(screen.cell(1, 1).reverse)
        self.assertEqual(s.flags()["mouse_any_flag"], 0)

    def test_a_key_ends_the_wait(self):
        s, _ = self.start()
        time.sleep(0.2)  # the screen must stay while nothing is pressed
        self.assertIsNotNone(s.screen().find("Press any key to continue"))
        s.key("x")
        s.wait_gone("Press any key to continue")

    def test_a_click_ends_the_wait(self):
        s, _ = self.start()
        s.click(12, 20)
        s.wait_gone("Press any key to continue")


if __name__ == "__main__":
    unittest.main()
