#!/usr/bin/env python3
"""The menu bar and the pull-downs, driven with keys and the mouse, and a
file name typed into the File menu."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import (  # noqa: E402
    BLACK_ON_CYAN, BLACK_ON_GREY, CYAN_ON_BLACK, WHITE_ON_BLACK, WHITE_ON_GREY, YELLOW_ON_BLACK,
    YELLOW_ON_GREY)


BAR_ITEMS = [(3, "File"), (10, "Go"), (15, "Conversion type"), (33, "Defaults/options"),
             (52, "Exit"), (75, "Help")]


def current_item(screen):
    lit = [column for column, _ in BAR_ITEMS if screen.attr(2, column) == WHITE_ON_BLACK]
    return lit[0] if len(lit) == 1 else lit


def wait_item(s, column):
    return s.wait_until(lambda sc: current_item(sc) == column, "bar item at column %d" % column)


def walk_the_bar(s):
    screen = s.screen()
    for column, label in BAR_ITEMS:
        harness.check(screen.text(2, column, len(label)) == label, "label %s" % label, screen)
    harness.check(current_item(screen) == 3, "File is current at the start", screen)
    harness.check(screen.attr(2, 10) == WHITE_ON_GREY and screen.attr(2, 11) == BLACK_ON_GREY,
                  "Go in the normal look", screen)
    s.key("Right")
    wait_item(s, 10)
    s.key("Left")
    wait_item(s, 3)
    s.key("Left")          # wraps to the last item
    screen = wait_item(s, 75)
    harness.check(screen.attr(2, 3) == WHITE_ON_GREY and screen.attr(2, 4) == BLACK_ON_GREY,
                  "File back in the normal look", screen)
    s.key("Right")         # and back to the first
    wait_item(s, 3)


def open_close_pull_downs(s):
    menus = [("c", 15, 4, 16, "Input  \u25ba"), ("d", 33, 4, 34, "Beep on/off \u25ba"),
             ("f", 3, 4, 4, "Input filename  \u25ba")]
    for hot, bar_column, row, column, label in menus:
        for closer in ("Escape", "Left", "Right"):
            s.type(hot)
            harness.pull_down_open(s, label, at=(row, column))
            s.key(closer)
            screen = s.wait_until(lambda sc: sc.attr(row, column) == BLACK_ON_CYAN, "the pull-down to close")
            harness.check(current_item(screen) == bar_column, "the bar stays on its item after %s" % closer,
                  screen)
    # Enter opens the current item's pull-down; Right walks to the next one.
    s.key("Enter")
    harness.pull_down_open(s, "Input filename  \u25ba", at=(4, 4))
    s.key("Down")
    s.wait_until(lambda sc: sc.attr(5, 4) == YELLOW_ON_BLACK and sc.attr(4, 5) == BLACK_ON_GREY, "Down in the menu")
    s.key("Escape")
    s.wait_until(lambda sc: sc.attr(4, 4) == BLACK_ON_CYAN, "File to close")
    s.key("Right", "Right")
    wait_item(s, 15)
    s.key("Enter")
    harness.pull_down_open(s, "Input  \u25ba", at=(4, 16))
    s.key("Right")
    s.wait_until(lambda sc: sc.attr(4, 16) == BLACK_ON_CYAN, "Conversion type to close")
    s.key("Right")
    wait_item(s, 33)
    s.key("Enter")
    harness.pull_down_open(s, "Beep on/off \u25ba", at=(4, 34))
    s.key("Left")
    s.wait_until(lambda sc: sc.attr(4, 34) == BLACK_ON_CYAN, "Defaults/options to close")
    s.type("f")
    harness.pull_down_open(s, "Input filename  \u25ba", at=(4, 4))
    s.key("Escape")
    s.wait_until(lambda sc: sc.attr(4, 4) == BLACK_ON_CYAN, "File to close")


def help_from_the_bar(s):
    """F1 on the bar and the Help item open the help viewer over the screen,
    which comes back as it was."""
    # The redraw after the last pull-down may still be on its way below row
    # 4 (the memory line, the clock): the pointer moved to the last cell
    # shows up only after it.
    s.mouse(35, 25, 80)
    before = s.wait_until(lambda sc: sc.attr(25, 80) != CYAN_ON_BLACK, "the pointer on the frame's corner")
    for opener in (lambda: s.key("F1"), lambda: s.type("h")):
        opener()
        screen = s.wait_for("Nuvoro Help")
        harness.check(screen.find("Converting a download") is not None, "the bar's help topic", screen)
        s.key("Escape")
        # The title on row 4 goes first; the rows below it follow.
        screen = s.wait_until(lambda sc: sc.find("Nuvoro Help") is None
                              and all(sc.row(row) == before.row(row) for row in range(3, 25)),
                              "the screen back after the help", quiet=True)
        for row in range(3, 25):
            harness.check(screen.row(row) == before.row(row), "row %d back after the help" % row, screen)
    s.key("Left", "Left", "Left", "Left", "Left")  # from Help back to File
    wait_item(s, 3)


def mouse_pull_downs(s):
    for bar_column, row, column, label in [(33, 4, 34, "Beep on/off \u25ba"), (15, 4, 16, "Input  \u25ba"),
                                           (3, 4, 4, "Input filename  \u25ba")]:
        s.click(2, bar_column + 2)
        harness.pull_down_open(s, label, at=(row, column))
        s.click(12, 30, button=2)  # a right click anywhere closes it
        screen = s.wait_until(lambda sc: sc.attr(row, column) == BLACK_ON_CYAN, "a right click to close")
        harness.check(current_item(screen) == bar_column, "the bar stays on the clicked item", screen)


def type_file_names(s, bell_count):
    s.key("Enter")  # File
    harness.pull_down_open(s, "Input filename  \u25ba", at=(4, 4))
    s.key("Enter")  # Input filename
    screen = s.wait_until(lambda sc: sc.find("Enter new Input file name:") is not None and s.cursor() == (7, 2),
                          "the file name field", quiet=True)
    harness.check(screen.find("Enter new Input file name:") == (6, 2), "the label at (6, 2)", screen)
    harness.check(screen.attr(6, 2) == YELLOW_ON_GREY, "the label in yellow on light grey", screen)
    harness.check(s.cursor() == (7, 2), "the cursor on the field", screen)
    # Every printable ASCII character is a file-name character; one beyond
    # ASCII is refused.
    for piece, refused in (("data/my", "\u00e9"), ("refs", "\u00fc"), (".txt", None)):
        s.type(piece)
        typed = s.wait_until(lambda sc: sc.text(7, 2, 15).rstrip().endswith(piece), "typing %r" % piece)
        if refused:
            before = bell_count()
            s.type(refused)
            s.wait_until(lambda sc: bell_count() > before, "a bell for %r" % refused)
    screen = s.screen()
    harness.check(screen.text(7, 2, 16) == "data/myrefs.txt ", "refused characters are not taken", screen)
    s.key("Escape")  # Esc keeps what was typed
    s.wait_gone("Enter new Input file name:")
    s.key("o")
    s.wait_for("Enter new Output file name:")
    s.type("out.csv")
    s.key("Enter")
    s.wait_gone("Enter new Output file name:")
    s.key("Escape")  # the pull-down closes and the screen is redrawn
    screen = s.wait_until(lambda sc: sc.text(8, 20, 15) == "data/myrefs.txt" and sc.text(11, 20, 7) == "out.csv",
                          "the new names", quiet=True)
    harness.check(screen.text(11, 20, 7) == "out.csv", "the new output name", screen)
    harness.check(screen.attr(8, 20) == BLACK_ON_CYAN, "names in black on cyan", screen)
    harness.check(current_item(screen) == 3, "the bar on File", screen)


def main():
    with harness.Session("nuvoro") as s:
        bell_count = harness.bell_counter(s)
        harness.to_main_screen(s, "x")
        walk_the_bar(s)
        open_close_pull_downs(s)
        help_from_the_bar(s)
        mouse_pull_downs(s)
        type_file_names(s, bell_count)
    print("ok")


if __name__ == "__main__":
    main()
