"""The results panel of the real program says in how many references text was
cut to fit, as nuvoro-convert counts them; a run with nothing cut says
nothing of it."""

import subprocess

import harness
import run_menu

CUT_ROW = 21


def download(titles):
    return "".join("PMID- %d\nTI  - %s\nAU  - Smith JA\n\n" % (i + 1, title) for i, title in enumerate(titles))


def main():
    with run_menu.work_dir() as cwd:
        # A title at the limit, two over it by one character and by many.
        run_menu.write(cwd, "cut.txt", download(["a" * 500, "b" * 501, "c" * 900]))
        run_menu.write(cwd, "fits.txt", download(["a" * 500, "short"]))
        with run_menu.start(cwd) as s:
            run_menu.choose_formats(s, "medline", "csv")
            for name, said in (("cut.txt", "Text was cut to fit in 2 references."), ("fits.txt", "")):
                run_menu.name_files(s, name, name + ".csv")
                run_menu.go(s)
                run_menu.results(s)
                screen = s.screen()
                harness.check(screen.text(CUT_ROW, 5, 45).rstrip() == said, "the cut line for " + name, screen)
                run_menu.back_to_menu(s)
            run_menu.quit(s)
        batch = subprocess.run([harness.binary_path("nuvoro-convert"), "-f", "medline", "-t", "csv", "cut.txt",
                                "/dev/null"], cwd=cwd, capture_output=True, check=True)
        assert b"2 references had text cut to fit" in batch.stderr, batch.stderr
    print("ok")


if __name__ == "__main__":
    main()
