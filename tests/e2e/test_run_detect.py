"""Detect automatically, through the menus of the real program: a PubMed
download is converted as the batch converter's --from auto converts it, the
choice said in the lower-left panel and the main screen keeping the item; a
letter that is no download is refused in the panel and no output is made."""

import os
import subprocess

import harness
import run_menu

PROSE = "Dear colleague,\nthe list follows.\n"


def main():
    with run_menu.work_dir() as cwd:
        run_menu.write(cwd, "pubmed.txt", run_menu.FIXTURES["medline"])
        run_menu.write(cwd, "letter.txt", PROSE)
        with run_menu.start(cwd) as s:
            run_menu.name_files(s, "pubmed.txt", "out.csv")
            run_menu.choose_formats(s, "auto", "csv")
            screen = s.wait_for("Detect automatically")
            harness.check(screen.text(9, 20, 20) == "Detect automatically", "the input type shown", screen)

            run_menu.go(s)  # no blank-line question: detection answers it
            line = run_menu.results(s)
            screen = s.screen()
            harness.check(line == "References read in from Input file = 3", "the count", screen)
            harness.check(screen.text(17, 5, 17) == "Detected: MEDLINE", "the detected format", screen)
            run_menu.back_to_menu(s)
            screen = s.screen()
            harness.check(screen.text(9, 20, 20) == "Detect automatically", "the choice kept", screen)
            batch = subprocess.run([harness.binary_path("nuvoro-convert"), "--from", "auto", "--to", "csv",
                                    "pubmed.txt", "-"], cwd=cwd, capture_output=True, check=True)
            assert batch.stderr.startswith(b"nuvoro-convert: input detected as MEDLINE\n"), batch.stderr
            got = run_menu.read(cwd, "out.csv")
            assert got and got == batch.stdout, (got, batch.stdout)

            run_menu.name_files(s, "letter.txt", "refused.csv")
            run_menu.go(s)
            screen = s.wait_for("Input file not converted:")
            harness.check(screen.find("Input file not converted:") == (18, 5), "the refusal's place", screen)
            harness.check(screen.text(19, 5, 14) == "not recognised" and screen.text(20, 5, 26).strip() == "",
                          "the reason", screen)
            harness.check(screen.find("Conversion Results:") is None, "no results of a run", screen)
            s.wait_for("Press any key to continue.")
            run_menu.back_to_menu(s)
            assert not os.path.exists(os.path.join(cwd, "refused.csv"))
            run_menu.quit(s)
    print("ok")


if __name__ == "__main__":
    main()
