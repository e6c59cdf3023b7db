"""The critical-error dialog through the NUVORO_TEST_FAULT seam: the first
write to the output fails as a failing disk would. Continue makes it fail,
Try again repeats it, Exit ends the program with the termination lines and
hands the terminal back."""

import harness
import run_menu

MESSAGE = "Write fault on drive '"
LAST_CHOICE = "Exit program (do this as a last resort)"


def critical_dialog(s):
    """The dialog is sent top down: its last choice, under the question, comes last."""
    return s.wait_until(lambda sc: sc.find("Please choose an option:") is not None and sc.find(LAST_CHOICE) is not None,
                        "the critical-error dialog")


def run_until_dialog(s, output):
    run_menu.choose_formats(s, "medline", "medline")
    run_menu.name_files(s, "in.med", output)
    run_menu.go(s)
    return critical_dialog(s)


def check_dialog(screen, title, message):
    assert screen.text(10, 32, len(title)) == title, screen
    assert screen.text(12, 20, len(message)) == message, screen
    assert screen.text(15, 23, 29) == "Continue (ignore the problem)", screen
    assert screen.text(16, 23, 28) == "Try the operation over again", screen
    assert screen.text(17, 23, 39) == LAST_CHOICE, screen


def main():
    with run_menu.work_dir() as cwd:
        run_menu.write(cwd, "in.med", run_menu.FIXTURES["medline"])
        expected = run_menu.convert(cwd, "medline", "medline", "in.med", "batch.txt")

        with run_menu.start(cwd, env={"NUVORO_TEST_FAULT": "write:EIO:continued.txt"}) as s:
            screen = run_until_dialog(s, "continued.txt")
            check_dialog(screen, " Disk Error ", MESSAGE)
            s.type("x")  # refused: the dialog stays
            s.type("c")
            assert run_menu.results(s) == "Error(s) encountered by Nuvoro."
            run_menu.back_to_menu(s)
            run_menu.quit(s)

        with run_menu.start(cwd, env={"NUVORO_TEST_FAULT": "write:EIO:retried.txt"}) as s:
            screen = run_until_dialog(s, "retried.txt")
            check_dialog(screen, " Disk Error ", MESSAGE)
            s.type("t")
            assert run_menu.results(s) == "References read in from Input file = 3"
            run_menu.back_to_menu(s)
            assert run_menu.read(cwd, "retried.txt") == expected
            run_menu.quit(s)

        # A character device that fails is a device: its own title and message.
        with run_menu.start(cwd, env={"NUVORO_TEST_FAULT": "write:EIO:/dev/null"}) as s:
            run_menu.choose_formats(s, "medline", "medline")
            run_menu.name_files(s, "in.med", "/dev/null")
            run_menu.go(s)
            s.wait_for("File Problem Detected")
            s.key("F6")
            screen = critical_dialog(s)
            check_dialog(screen, " Hardware Error ", "Hardware error writing to output device.")
            s.type("E")
            assert s.wait_exit() == 3
            screen = s.screen()
            assert screen.text(1, 1, 27) == "Program terminated by user.", screen
            assert screen.text(2, 1, 16) == " Hardware Error ", screen
            assert screen.text(3, 1, 40) == "Hardware error writing to output device.", screen
            assert harness.terminal_restored(s) == [], harness.terminal_restored(s)
    print("ok")


if __name__ == "__main__":
    main()
