"""A long tagged run: the count rises while it works, and Esc answered with
"y" stops it, keeping every reference finished so far."""

import run_menu

REFERENCES = 300000


def counts_seen(s):
    """Watches the progress number on row 19 until it has shown two
    different numbers; returns them."""
    seen = []

    def progressed(screen):
        if screen.text(19, 5, 26) == "Number of references read:":
            number = screen.text(19, 32, 8).strip()
            if number.isdigit() and (not seen or seen[-1] != int(number)):
                seen.append(int(number))
        return len(seen) >= 2

    s.wait_until(progressed, "the count to rise", timeout=60)
    return seen


def main():
    with run_menu.work_dir() as cwd:
        run_menu.write(cwd, "big.med", run_menu.medline_references(REFERENCES))
        with run_menu.start(cwd) as s:
            run_menu.name_files(s, "big.med", "part.txt")
            run_menu.choose_formats(s, "medline", "csv")
            run_menu.go(s)
            seen = counts_seen(s)
            s.key("Escape")
            # The question is sent with the count below it and the cursor
            # last: with the cursor after the answer, the count is the one it stopped at.
            screen = s.wait_until(lambda sc: sc.find("Terminate input? (y/n) n") is not None
                                  and s.cursor() == (11, 49), "the question", quiet=True)
            stopped_at = screen.text(19, 32, 8).strip()
            s.type("y")
            line = run_menu.results(s)
            assert line.startswith("References read in from Input file = "), line
            count = int(line.rsplit(" ", 1)[1])
            assert 0 < count < REFERENCES, (count, stopped_at)
            assert count == int(stopped_at), (count, stopped_at)
            assert seen[0] < seen[1] <= count, (seen, count)
            run_menu.back_to_menu(s)

            whole = run_menu.convert(cwd, "medline", "csv", "big.med", "whole.txt").split(b"\r\n")
            part = run_menu.read(cwd, "part.txt").split(b"\r\n")
            assert part[-1] == b"", part[-1]
            assert part[:-1] == whole[:count], (len(part) - 1, count)
            run_menu.quit(s)
    print("ok")


if __name__ == "__main__":
    main()
