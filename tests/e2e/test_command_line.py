#!/usr/bin/env python3
"""The command line on a real terminal: a wrong option is told after the
exit, where it stays readable; --help and --version answer on standard
output and never take the terminal."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

VERSION = "nuvoro (Nuvoro) 1.1\nCopyright (C) 2026 the Nuvoro developers\nLicense MIT\n"


def invalid_options_told_after_exit():
    # /G still selects monochrome; -A and xyz are reported, upper-cased as on
    # the start-up screen, one line each, once the picture is handed back.
    with harness.Session("nuvoro", args=["-A", "/g", "xyz"]) as s:
        screen = harness.to_main_screen(s)
        harness.check("invalid" not in str(screen), "nothing told while the program runs", screen)
        harness.check(screen.text(7, 52, 15) == "Color Mode: No ", "/g still selects monochrome", screen)
        s.key("Escape")
        s.wait_for("Terminate Nuvoro? (y/n) n")
        s.type("y")
        status = s.wait_exit()
        screen = s.screen()
        harness.check(status == 0, "exit status %d" % status, screen)
        harness.check(not harness.terminal_restored(s), "terminal handed back", screen)
        # Below the last picture: its row 24, the clock's, moves up with it.
        harness.check(screen.row(23).rstrip() == "nuvoro: invalid command line option: -A (ignored)",
                      "the first option below the picture", screen)
        harness.check(screen.row(24).rstrip() == "nuvoro: invalid command line option: XYZ (ignored)",
                      "the second below it", screen)
        harness.check(screen.find("Esc=Exit Nuvoro") == (21, 22) and screen.row(22).endswith("\u2551"),
                      "the picture stays whole above", screen)

    with harness.Session("nuvoro", args=["/A"]) as s:
        harness.to_main_screen(s)
        s.type("e")
        s.wait_for("Terminate Nuvoro? (y/n) n")
        s.type("y")
        s.wait_exit()
        screen = s.screen()
        harness.check("invalid" not in str(screen), "a valid option is not reported", screen)


def info_options():
    usage_first = "Usage: nuvoro [/A] [/G]"
    for args, expected_first in ((["--help"], usage_first), (["--version"], VERSION.split("\n")[0]),
                                 (["-x", "--version"], VERSION.split("\n")[0])):
        with harness.Session("nuvoro", args=args) as s:
            status = s.wait_exit()
            screen = s.screen()
            what = " ".join(args)
            harness.check(status == 0, "%s: exit status %d" % (what, status), screen)
            harness.check(screen.row(1).rstrip() == expected_first, "%s: the text from row 1" % what, screen)
            harness.check("Press any key" not in str(screen), "%s: no welcome screen" % what, screen)
            harness.check(not harness.terminal_restored(s), "%s: terminal untouched" % what, screen)
            harness.check("invalid" not in str(screen), "%s: no option reported" % what, screen)

    # Without a terminal too, and byte for byte on standard output.
    result = harness.run_without_terminal("nuvoro", ["--version"])
    harness.check(result.returncode == 0 and result.stdout == VERSION and result.stderr == "",
                  "--version without a terminal: %r" % (result,), "")
    result = harness.run_without_terminal("nuvoro", ["--help"])
    lines = result.stdout.splitlines()
    harness.check(result.returncode == 0 and lines[0] == usage_first and result.stderr == "",
                  "--help without a terminal: %r" % (result,), "")
    harness.check(all(len(line) <= 80 for line in lines), "--help fits 80 columns", result.stdout)
    for option in ("/A, /G", "--help", "--version", "nuvoro-convert"):
        harness.check(option in result.stdout, "--help names %s" % option, result.stdout)


def main():
    invalid_options_told_after_exit()
    info_options()
    print("ok")


if __name__ == "__main__":
    main()
