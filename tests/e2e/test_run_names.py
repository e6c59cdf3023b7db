#!/usr/bin/env python3
"""File names as downloads are saved today, given through the menus: blanks
and parentheses, and a path of more than 200 characters. The run reads that
very file and writes what the batch converter writes from it."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import run_menu  # noqa: E402


def main():
    with run_menu.work_dir() as cwd:
        folder = os.path.join(cwd, "My Downloads", "d" * 150, "pubmed sets")
        os.makedirs(folder)
        input_name = os.path.join(folder, "pubmed-set (1).txt")
        assert len(input_name) > 200, len(input_name)
        run_menu.write(cwd, input_name, run_menu.FIXTURES["medline"])
        # What a name cut at the field's old limit would have found instead.
        run_menu.write(cwd, input_name[:76], "PMID- 9\nTI  - Not this one.\n")
        output_name = "results (2).csv"
        expected = run_menu.convert(cwd, "medline", "csv", input_name, "expected.csv")

        with run_menu.start(cwd) as s:
            bells = harness.bell_counter(s)
            run_menu.name_files(s, input_name=input_name, output_name=output_name)
            screen = s.screen()
            harness.check(screen.text(8, 20, 30) == input_name[:30], "the input name's start shown", screen)
            harness.check(screen.text(11, 20, 30) == output_name.ljust(30), "the output name shown", screen)
            harness.check(bells() == 0, "no character refused", screen)
            run_menu.choose_formats(s, "medline", "csv")
            run_menu.go(s)
            line = run_menu.results(s)
            harness.check(line == "References read in from Input file = 3", "the run: %r" % line, s.screen())
            run_menu.back_to_menu(s)

            # A character beyond ASCII is refused with the bell, not taken as
            # another character of another name.
            s.type("f")
            harness.pull_down_open(s, "Output filename ")
            s.type("o")
            s.wait_for("Enter new Output file name:")
            s.key("End")
            s.type("\u00e9")
            s.wait_until(lambda sc: bells() == 1, "the bell for a character beyond ASCII")
            s.key("Enter")
            s.wait_gone("Enter new Output file name:")
            run_menu.close_pull_down(s, "Output filename ")
            screen = s.screen()
            harness.check(screen.text(11, 20, 30) == output_name.ljust(30), "the output name unchanged", screen)
            run_menu.quit(s)
        harness.check(run_menu.read(cwd, output_name) == expected, "the output is what the batch converter writes",
                      run_menu.read(cwd, output_name))
    print("ok")


if __name__ == "__main__":
    main()
