#!/usr/bin/env python3
"""The Defaults/options pull-down: the beep and colour switches and the
command-processor shell, left with exit."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import (  # noqa: E402
    BLACK_ON_CYAN, BLINKING_DARK_GREY_ON_BLACK, CYAN_ON_BLACK, DARK_GREY_ON_BLACK, GREY_ON_BLACK,
    WHITE_ON_BLACK, WHITE_ON_GREY, YELLOW_ON_BLACK, YELLOW_ON_CYAN)

BANNER = " Type    EXIT <Enter>    to return to Nuvoro "


def open_options(s, highlight=YELLOW_ON_BLACK):
    s.type("d")
    s.wait_until(lambda sc: sc.attr(4, 34) == highlight and sc.text(4, 34, 11) == "Beep on/off",
                 "the Defaults/options pull-down")


def choose_in_yes_no(s, item_row, instruction, answer):
    # The instruction on row 19 is sent after the list above it.
    screen = s.wait_until(lambda sc: sc.text(item_row + 2, 36, 3) == "No " and sc.text(item_row + 3, 36, 3) == "Yes"
                          and sc.text(19, 5, len(instruction)) == instruction, "the Yes/No list", quiet=True)
    harness.check(screen.text(item_row + 3, 36, 3) == "Yes", "Yes under No", screen)
    harness.check(screen.text(19, 5, len(instruction)) == instruction, "the instruction", screen)
    s.type(answer)
    return s.wait_until(lambda sc: sc.text(item_row + 3, 36, 3) != "Yes"
                        and sc.text(19, 5, len(instruction)) != instruction, "the list to close", quiet=True)


def beep_switch(s, bell_count):
    open_options(s)
    s.key("Enter")
    screen = choose_in_yes_no(s, 4, 'Choose "Yes" to turn beeping on,', "n")
    harness.check(screen.text(6, 72, 3) == "No ", "beep off shows at once", screen)
    harness.check(screen.text(19, 5, 10).strip() == "", "the instructions cleared", screen)
    s.key("Escape")
    screen = s.wait_until(lambda sc: sc.attr(4, 34) == BLACK_ON_CYAN, "the pull-down to close")
    harness.check(screen.text(6, 52, 23) == "Error/Warning Beep: No ", "beep off after the redraw", screen)
    before = bell_count()
    s.key("Escape")
    s.wait_for("Terminate Nuvoro? (y/n) n")
    s.type("n")
    s.wait_gone("Terminate Nuvoro?")
    harness.check(bell_count() == before, "the exit question opens without the bell", s.screen())


def colour_switch(s):
    # The highlight is yellow on black in colour, bright white in monochrome.
    for answer, shown, frame, highlight in (("n", "No ", GREY_ON_BLACK, YELLOW_ON_BLACK),
                                            ("y", "Yes", CYAN_ON_BLACK, WHITE_ON_BLACK)):
        open_options(s, highlight)
        s.key("Down")
        s.wait_until(lambda sc: sc.attr(5, 34) == highlight, "Color mode highlighted")
        s.key("Enter")
        screen = choose_in_yes_no(s, 5, 'Choose "Yes" to turn color mode on,', answer)
        harness.check(screen.text(7, 64, 3) == shown, "colour mode shows at once", screen)
        s.key("Escape")
        screen = s.wait_until(lambda sc: sc.attr(25, 40) == frame, "the redraw in the new scheme")
        harness.check(screen.attr(1, 41) == (WHITE_ON_GREY if answer == "n" else YELLOW_ON_CYAN),
                      "the title's colours", screen)


def with_shell(shell):
    """nuvoro with SHELL set for it alone: tmux gives its panes a SHELL of its own."""
    return harness.Session("/usr/bin/env", args=["SHELL=" + shell, harness.binary_path("nuvoro")])


def shell_and_back():
    with with_shell("/bin/sh") as s:
        harness.to_main_screen(s)
        open_options(s)
        s.key("Down", "Down")
        before = s.wait_until(lambda sc: sc.attr(6, 34) == YELLOW_ON_BLACK, "Go to DOS... highlighted")
        s.key("Enter")
        screen = s.wait_for(BANNER.strip())
        harness.check(screen.text(1, 1, len(BANNER)) == BANNER, "the banner", screen)
        harness.check(screen.attr(1, 2) == DARK_GREY_ON_BLACK, "the banner in dark grey on black", screen)
        s.type("echo $((6 * 7))-from-the-shell")
        s.key("Enter")
        screen = s.wait_for("42-from-the-shell")
        harness.check(screen.find(BANNER) == (1, 1), "the banner stays above the prompt", screen)
        # Ctrl+C belongs to the shell; Nuvoro goes on waiting for it.
        s.key("C-c")
        s.type("echo $((6 * 6))-after-the-interrupt")
        s.key("Enter")
        s.wait_for("36-after-the-interrupt")
        s.type("exit")
        s.key("Enter")
        # The picture comes back top down: the title first, the rest after.
        after = s.wait_until(lambda sc: sc.find("Main Menu") is not None and sc.rows_equal(before),
                             "the picture as it was", quiet=True)
        for row in range(1, 26):
            harness.check(after.row(row) == before.row(row), "row %d as it was" % row, after)
            harness.check(after.attrs(row, 1, 80) == before.attrs(row, 1, 80), "row %d's colours" % row, after)
        s.key("Escape")
        s.wait_until(lambda sc: sc.attr(6, 34) == BLACK_ON_CYAN, "the pull-down to close")
        s.key("Escape")
        s.wait_for("Terminate Nuvoro?")
        s.type("y")
        harness.check(s.wait_exit() == 0, "a normal exit after the shell", s.screen())


def shell_not_found():
    with with_shell("/nonexistent/shell") as s:
        harness.to_main_screen(s)
        open_options(s)
        s.type("g")
        text = "  Command Processor Not Found!  "
        screen = s.wait_until(lambda sc: sc.find(text.strip()) is not None and s.cursor() == (3, 57),
                              "the failure and the cursor after its key prompt", quiet=True)
        harness.check(screen.find(text) == (1, 30), "the failure at (1, 30)", screen)
        harness.check(screen.attr(1, 32) == BLINKING_DARK_GREY_ON_BLACK, "blinking dark grey", screen)
        harness.check(screen.find(" Press any key to continue. ") == (3, 30), "the key prompt", screen)
        harness.check(s.cursor() == (3, 57), "the cursor after the prompt", screen)
        s.key("x")
        s.wait_for("Main Menu")


def main():
    with harness.Session("nuvoro") as s:
        bell_count = harness.bell_counter(s)
        harness.to_main_screen(s)
        beep_switch(s, bell_count)
        colour_switch(s)
    shell_and_back()
    shell_not_found()
    print("ok")


if __name__ == "__main__":
    main()
