"""An EndNote XML export through the menus of the real program: chosen in
the Input list (its first letter is ERIC's, so by the arrow keys), and found
by Detect automatically; each run writes what nuvoro-convert writes of the
same file."""

import subprocess

import harness
import run_menu


def record(number, title, author):
    style = '<style face="normal" font="default" size="100%%">%s</style>'
    return ('<record><database name="Lib.enl" path="Lib.enl">Lib.enl</database>'
            '<ref-type name="Journal Article">17</ref-type><contributors><authors><author>%s</author>'
            '</authors></contributors><auth-address>%s</auth-address><titles><title>%s</title>'
            '<secondary-title>%s</secondary-title></titles><pages>%s</pages><volume>%s</volume>'
            '<dates><year>%s</year></dates></record>'
            % (style % author, style % "Lyon.&#xD;Paris.", style % title, style % "J Test",
               style % ("%d-9" % number), style % str(number), style % str(2000 + number)))


EXPORT = ('<?xml version="1.0" encoding="UTF-8" ?><xml><records>'
          + record(1, "Blue light &amp; sleep", "Moreau, A.")
          + record(2, "Screens at night", "Ng, K.")
          + record(3, "Melatonin and light", "Lee, P.") + "</records></xml>")


def run_and_compare(s, cwd, output, option, from_option, shown):
    run_menu.go(s)
    line = run_menu.results(s)
    screen = s.screen()
    harness.check(line == "References read in from Input file = 3", "the count", screen)
    if shown:
        harness.check(screen.text(17, 5, len(shown)) == shown, "the detected format", screen)
    run_menu.back_to_menu(s)
    batch = subprocess.run([harness.binary_path("nuvoro-convert"), "--from", from_option, "--to", option,
                            "export.xml", "-"], cwd=cwd, capture_output=True, check=True)
    got = run_menu.read(cwd, output)
    assert got and got == batch.stdout, (got, batch.stdout)
    return got


def main():
    with run_menu.work_dir() as cwd:
        run_menu.write(cwd, "export.xml", EXPORT)
        with run_menu.start(cwd) as s:
            run_menu.name_files(s, "export.xml", "out.ris")
            run_menu.choose_formats(s, None, "ris")
            s.type("c")
            harness.pull_down_open(s, "Output ")
            s.type("i")
            s.wait_for("Choose the format type")
            for _ in range(5):
                s.key("Down")
            s.key("Enter")
            s.wait_gone("Choose the format type")
            run_menu.close_pull_down(s, "Output ")
            screen = s.wait_for("EndNote XML")
            harness.check(screen.text(9, 20, 11) == "EndNote XML", "the input type shown", screen)
            got = run_and_compare(s, cwd, "out.ris", "ris", "endnote-xml", None)
            assert b"TI  - Blue light & sleep\r\n" in got and b"AD  - Paris.\r\n" in got, got

            run_menu.name_files(s, None, "out.csv")
            run_menu.choose_formats(s, "auto", "table")
            run_and_compare(s, cwd, "out.csv", "table", "auto", "Detected: EndNote XML")
            run_menu.quit(s)
    print("ok")


if __name__ == "__main__":
    main()
