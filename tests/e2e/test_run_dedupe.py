"""Several downloads through the menus: "Add input file" in the File menu,
"Remove duplicates" in Defaults/options, and a run whose results say how
many duplicates went, with the bytes nuvoro-convert writes for the same
inputs."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import run_menu  # noqa: E402


def add_input(s, name):
    s.type("f")
    harness.pull_down_open(s, "Add input file ")
    s.type("a")
    s.wait_for("Enter new added file name:")
    s.type(name)
    s.key("Enter")
    s.wait_gone("Enter new added file name:")
    run_menu.close_pull_down(s, "Add input file ")


def remove_duplicates(s):
    s.type("d")
    harness.pull_down_open(s, "Remove duplicates ")
    s.type("r")
    instruction = 'Choose "Yes" to remove duplicates,'
    s.wait_until(lambda sc: sc.text(19, 5, len(instruction)) == instruction, "the Yes/No list")
    s.type("y")
    screen = s.wait_until(lambda sc: sc.text(10, 52, 22) == "Remove duplicates: Yes", "the choice shown")
    s.key("Escape")
    return screen


def main():
    with run_menu.work_dir() as cwd:
        run_menu.write(cwd, "in.medline", run_menu.FIXTURES["medline"])
        run_menu.write(cwd, "in.psyclit", run_menu.FIXTURES["psyclit"])
        with run_menu.start(cwd) as s:
            run_menu.name_files(s, "in.medline", "out.csv")
            screen = s.screen()
            harness.check(screen.text(10, 20, 30).strip() == "", "one input: nothing under its name", screen)
            add_input(s, "in.psyclit")
            screen = s.wait_until(lambda sc: sc.text(10, 20, 30).strip() == "and 1 more input file",
                                  "the count of added inputs")
            harness.check(screen.text(8, 20, 10) == "in.medline", "the first name stays", screen)
            remove_duplicates(s)
            run_menu.choose_formats(s, "auto", "table")
            run_menu.go(s)
            line = run_menu.results(s)
            screen = s.screen()
            said = subprocess.run([harness.binary_path("nuvoro-convert"), "--from", "auto", "--to", "table",
                                   "--dedupe", "-o", "batch.csv", "in.medline", "in.psyclit"],
                                  cwd=cwd, capture_output=True, text=True, check=True).stderr
            removed = [ln.split(": ")[-1] for ln in said.splitlines() if "duplicates removed" in ln][0]
            written = [ln.split(": ")[-1] for ln in said.splitlines() if "written" in ln][0]
            harness.check(int(removed) > 0, "the inputs share papers", said)
            harness.check(line == "References read in from Input file = " + written, "the count written", screen)
            harness.check(screen.text(21, 5, 30).rstrip() == "Duplicates removed = " + removed,
                          "the duplicates removed", screen)
            run_menu.back_to_menu(s)
            harness.check(run_menu.read(cwd, "out.csv") == run_menu.read(cwd, "batch.csv"),
                          "the bytes of nuvoro-convert", s.screen())
            # An empty name takes the added inputs away again.
            add_input(s, "")
            s.wait_until(lambda sc: sc.text(10, 20, 30).strip() == "", "no added inputs")
            run_menu.quit(s)
    print("ok")


if __name__ == "__main__":
    main()
