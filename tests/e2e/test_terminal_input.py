"""Keys and mouse reports from a real terminal reach the toolkit as the PC
gave them: every key of the platform's table as its code, a click with its
buttons, row and column, the pointer drawn only in what is sent."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import BLACK_ON_GREY, GREY_ON_BLACK  # noqa: E402

# tmux key names and the codes the toolkit must see for them.
KEYS = [
    ("F1", -59), ("F2", -60), ("F3", -61), ("F4", -62), ("F5", -63), ("F6", -64), ("F7", -65),
    ("F8", -66), ("F9", -67), ("F10", -68), ("F11", -133), ("F12", -134),
    ("Home", -71), ("Up", -72), ("PPage", -73), ("Left", -75), ("Right", -77), ("End", -79),
    ("Down", -80), ("NPage", -81), ("IC", -82), ("DC", -83), ("BTab", -15),
    ("C-Left", -115), ("C-Right", -116), ("C-End", -117),
    ("Enter", 13), ("BSpace", 8), ("Tab", 9), ("Escape", 27), ("C-c", 3), ("a", 97), ("Z", 90),
]


class Probe:
    def __init__(self, session):
        self.s = session
        self.count = 0
        session.wait_for("probe ready")

    def expect(self, text):
        self.count += 1
        self.s.wait_for("#%d %s " % (self.count, text))


class KeysAndMouse(unittest.TestCase):
    def setUp(self):
        self.s = harness.Session("term_probe")
        self.addCleanup(self.s.close)
        self.probe = Probe(self.s)

    def test_every_key_of_the_table(self):
        for name, code in KEYS:
            with self.subTest(key=name):
                self.s.key(name)
                self.probe.expect("KEY %d" % code)

    def test_lone_escape_then_a_letter(self):
        self.s.key("Escape")
        self.probe.expect("KEY 27")
        self.s.type("x")
        self.probe.expect("KEY 120")

    def test_typed_text_arrives_in_order(self):
        self.s.type("Go!")
        for code in (71, 111, 33):
            self.probe.expect("KEY %d" % code)

    def test_sgr_clicks_report_buttons_row_and_column(self):
        self.s.click(5, 10)
        self.probe.expect("MOUSE 1 5 10")
        self.probe.expect("MOUSE 0 5 10")
        self.s.click(25, 80, button=2)
        self.probe.expect("MOUSE 2 25 80")
        self.probe.expect("MOUSE 0 25 80")
        # The second button pressed while the first is held: both.
        self.s.mouse(0, 12, 1)
        self.probe.expect("MOUSE 1 12 1")
        self.s.mouse(2, 12, 1)
        self.probe.expect("MOUSE 3 12 1")
        self.s.mouse(2, 12, 1, release=True)
        self.probe.expect("MOUSE 1 12 1")
        self.s.mouse(0, 12, 1, release=True)
        self.probe.expect("MOUSE 0 12 1")

    def test_a_press_and_its_release_in_one_write_are_both_seen(self):
        # The mouse state holds one event; a quick click must not lose its press.
        self.s.raw(b"\x1b[<0;10;5M\x1b[<0;10;5m")
        self.probe.expect("MOUSE 1 5 10")
        self.probe.expect("MOUSE 0 5 10")

    def test_x10_reports_are_understood(self):
        self.s.raw(b"\x1b[M" + bytes([32, 32 + 20, 32 + 7]))
        self.probe.expect("MOUSE 1 7 20")
        self.s.raw(b"\x1b[M" + bytes([32 + 3, 32 + 20, 32 + 7]))
        self.probe.expect("MOUSE 0 7 20")

    def test_clicks_outside_the_picture_are_not_clicks(self):
        self.s.resize(100, 30)
        self.s.mouse(0, 28, 90)
        self.s.mouse(0, 28, 90, release=True)
        self.s.click(2, 3)
        self.probe.expect("MOUSE 1 2 3")

    def test_pointer_is_drawn_inverted_where_the_mouse_is(self):
        self.s.mouse(35, 12, 40)  # a move without buttons
        self.probe.expect("MOUSE 0 12 40")
        screen = self.s.wait_until(lambda sc: sc.attr(12, 40) == BLACK_ON_GREY, "the pointer at 12, 40")
        self.assertEqual(screen.attr(12, 41), GREY_ON_BLACK)
        self.s.mouse(35, 13, 40)
        self.probe.expect("MOUSE 0 13 40")
        screen = self.s.wait_until(lambda sc: sc.attr(13, 40) == BLACK_ON_GREY, "the pointer at 13, 40")
        self.assertEqual(screen.attr(12, 40), GREY_ON_BLACK)


if __name__ == "__main__":
    unittest.main()
