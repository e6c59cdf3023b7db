#!/usr/bin/env python3
"""The exit question, the terminal after the exit, and the monochrome scheme
chosen by the command line, by NO_COLOR and by a terminal without colours."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import (  # noqa: E402
    BLACK_ON_CYAN, BLACK_ON_GREY, BLACK_ON_RED, CYAN_ON_BLACK, GREY_ON_BLACK, WHITE_ON_BLACK,
    WHITE_ON_GREY, YELLOW_ON_CYAN)

QUESTION = "Terminate Nuvoro? (y/n) n"


def ask_and_answer_no(s, key):
    s.key(key)
    # The cursor goes after the default answer once the whole dialog is sent.
    screen = s.wait_until(lambda sc: sc.find(QUESTION) is not None and s.cursor() == (11, 50), repr(QUESTION),
                          quiet=True)
    harness.check(screen.find(QUESTION) == (11, 25), "the question at (11, 25)", screen)
    harness.check(screen.text(10, 36, 10) == " Confirm! ", "the dialog's title", screen)
    harness.check(s.cursor() == (11, 50), "the cursor after the default answer", screen)
    s.type("n")
    screen = s.wait_gone(QUESTION)
    harness.check(screen.text(18, 3, 41) == "Press the first letter of the command you", "main screen again",
          screen)


def check_handed_back(s, status):
    harness.check(status == 0, "exit status %d" % status, s.screen())
    screen = s.screen()
    problems = harness.terminal_restored(s)
    harness.check(not problems, "terminal left in order: %s" % problems, screen)
    harness.check(screen.find("Main Menu") == (1, 41), "the last picture stays", screen)
    harness.check(screen.row(25).strip() == "", "row 25 empty", screen)
    harness.check(s.cursor() == (24, 1), "cursor at row 24, column 1: %s" % (s.cursor(),), screen)
    odd = [(r, c) for r in range(1, 26) for c in range(1, 81) if screen.attr(r, c) != GREY_ON_BLACK]
    harness.check(not odd, "every cell in the terminal's own colours, not %s" % odd[:5], screen)


def exit_by_escape_and_by_the_bar():
    with harness.Session("nuvoro") as s:
        harness.to_main_screen(s)
        ask_and_answer_no(s, "Escape")
        ask_and_answer_no(s, "Down")     # a key the bar does not take asks too
        s.click(2, 30, button=2)          # and so does a right click
        s.wait_for(QUESTION)
        s.key("Enter")                    # the default answer is no
        s.wait_gone(QUESTION)
        s.key("Escape")
        s.wait_for(QUESTION)
        s.type("y")
        check_handed_back(s, s.wait_exit())

    with harness.Session("nuvoro") as s:
        harness.to_main_screen(s)
        s.type("e")                       # Exit from the bar asks once
        s.wait_for(QUESTION)
        s.type("Y")
        check_handed_back(s, s.wait_exit())


def monochrome(args=(), env=None, term="tmux-256color", what=""):
    """On a colour terminal the monochrome scheme keeps its DOS attributes; a
    terminal without colours draws reverse video, and bright as bold on it."""
    colour_terminal = not env and term == "tmux-256color"

    def bright(screen, row, column):
        if colour_terminal:
            return screen.attr(row, column) == WHITE_ON_GREY
        cell = screen.cell(row, column)
        return cell.bold and cell.reverse

    with harness.Session("nuvoro", args=args, env=env, term=term) as s:
        screen = s.wait_for("Press any key to continue")
        harness.check(screen.attr(3, 1) == BLACK_ON_GREY, "%s: the band in reverse video" % what, screen)
        harness.check(bright(screen, 24, 46), "%s: bright text on light grey" % what, screen)
        s.key("Space")
        screen = s.wait_until(harness.main_screen_drawn, "%s: the whole main screen" % what)
        harness.check(bright(screen, 1, 41), "%s: title bright on light grey" % what, screen)
        harness.check(screen.attr(25, 40) == GREY_ON_BLACK, "%s: frame light grey on black" % what, screen)
        harness.check(screen.attr(8, 3) == BLACK_ON_GREY, "%s: panels black on light grey" % what, screen)
        item = screen.cell(2, 3)
        harness.check(screen.attr(2, 3) == WHITE_ON_BLACK if colour_terminal else item.bold and not item.reverse,
              "%s: current bar item bright on black" % what, screen)
        harness.check(screen.text(7, 52, 15) == "Color Mode: " + ("No " if args else "Yes"),
              "%s: colour mode shown" % what, screen)


def colour():
    with harness.Session("nuvoro") as s:
        screen = s.wait_for("Press any key to continue")
        harness.check(screen.attr(3, 1) == BLACK_ON_RED, "the band black on red", screen)
        s.key("Space")
        screen = s.wait_until(harness.main_screen_drawn, "the whole main screen")
        harness.check(screen.attr(1, 41) == YELLOW_ON_CYAN, "title yellow on cyan", screen)
        harness.check(screen.attr(25, 40) == CYAN_ON_BLACK, "frame cyan on black", screen)
        harness.check(screen.attr(8, 3) == BLACK_ON_CYAN, "panels black on cyan", screen)


def main():
    exit_by_escape_and_by_the_bar()
    colour()
    monochrome(args=["/A"], what="/A")
    monochrome(args=["x/gy"], what="x/gy")
    monochrome(env={"NO_COLOR": "1"}, what="NO_COLOR")
    monochrome(term="xterm-mono", what="a terminal without colours")
    print("ok")


if __name__ == "__main__":
    main()
