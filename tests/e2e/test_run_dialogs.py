"""The file-problem dialogs through the menus: a missing input (F4 with a new
name, F8), an existing output (F3, F4, F5, F6) and one that is the input;
an output on a full disk.
An existing output file is never replaced without F6."""

import os

import harness
import run_menu

OLD = b"OLD CONTENT\r\n"


PROMPT = "Please press the function key of your choice:"


def dialog(s, message):
    # The title comes first; the prompt under the choices is sent last.
    screen = s.wait_until(lambda sc: sc.find("File Problem Detected") is not None and sc.find(PROMPT) is not None,
                          "the file problem dialog")
    assert screen.find(message) == (7, 5), screen
    return screen


def missing_input(s, cwd):
    run_menu.name_files(s, "missing.med", "out.txt")
    run_menu.go(s)
    screen = dialog(s, "The Input file you specified can't be found.  You may:")
    # The name shown is already the one beside the program.
    moved = os.path.join(os.environ["NUVORO_BIN_DIR"], "missing.med")
    assert screen.text(6, 3).startswith("File: " + moved[:72]), screen
    assert screen.text(9, 13).startswith("F4=Provide new name for file"), screen
    assert screen.text(10, 13).startswith("F8=Return to Main Menu"), screen
    s.key("F8")
    assert run_menu.results(s) == "References read in from Input file = 0"
    run_menu.back_to_menu(s)
    assert not os.path.exists(os.path.join(cwd, "out.txt"))

    run_menu.go(s)
    dialog(s, "The Input file you specified can't be found.  You may:")
    s.key("F4")
    s.wait_for("Please enter new file name below:")
    s.type("in.med")
    s.key("Enter")
    assert run_menu.results(s) == "References read in from Input file = 3"
    run_menu.back_to_menu(s)
    assert s.screen().text(8, 20, 6) == "in.med"
    assert run_menu.read(cwd, "out.txt") == run_menu.convert(cwd, "medline", "medline", "in.med", "batch.txt")


def existing_output(s, cwd):
    converted = run_menu.read(cwd, "batch.txt")
    run_menu.name_files(s, "in.med", "old.txt")
    message = "This file already exists.  Please choose one of these options:"
    for key, expected in (("F3", OLD), ("C-c", OLD), ("F5", OLD + converted), ("F6", converted)):
        with open(os.path.join(cwd, "old.txt"), "wb") as f:
            f.write(OLD)
        run_menu.go(s)
        screen = dialog(s, message)
        for row, hint in enumerate(("F3=Abandon attempt to write to file", "F4=Provide a new name for the file",
                                    "F5=Append new data to this file",
                                    "F6=Delete file & create new one with same name"), 9):
            assert screen.text(row, 13).startswith(hint), screen
        s.key(key)
        if expected == OLD:
            screen = s.wait_for("Output Error")
            assert screen.find("Disk file output abandoned.") == (10, 15), screen
            s.key("Enter")
            assert run_menu.results(s) == "Error(s) encountered by Nuvoro.", key
        else:
            assert run_menu.results(s) == "References read in from Input file = 3", key
        run_menu.back_to_menu(s)
        assert run_menu.read(cwd, "old.txt") == expected, key

    # F4: a new name that exists as well is asked about again, by its name.
    with open(os.path.join(cwd, "other.txt"), "wb") as f:
        f.write(OLD)
    run_menu.go(s)
    dialog(s, message)
    s.key("F4")
    s.wait_for("Please enter new file name below:")
    s.type("other.txt")
    s.key("Enter")
    s.wait_until(lambda sc: sc.text(6, 3).startswith("File: other.txt") and sc.find(PROMPT) is not None
                 and sc.find("Please enter new file name below:") is None, "the dialog for other.txt")
    s.key("F4")
    s.wait_for("Please enter new file name below:")
    s.type("new.txt")
    s.key("Enter")
    assert run_menu.results(s) == "References read in from Input file = 3"
    run_menu.back_to_menu(s)
    assert s.screen().text(11, 20, 7) == "new.txt"
    assert run_menu.read(cwd, "old.txt") == converted  # as the F6 above left it
    assert run_menu.read(cwd, "other.txt") == OLD
    assert run_menu.read(cwd, "new.txt") == converted


def input_as_output(s, cwd, bell_count):
    """An output that is the input, through ./ and through a link: the
    dialog offers F3 and F4 only; F5 and F6 beep and change nothing."""
    original = run_menu.read(cwd, "in.med")
    converted = run_menu.read(cwd, "batch.txt")
    os.symlink("in.med", os.path.join(cwd, "link.med"))
    message = "This is the Input file.  Please choose one of these options:"
    for name in ("./in.med", "link.med"):
        for key in ("F5", "F6", "F3", "F4"):
            run_menu.name_files(s, "in.med", name)
            run_menu.go(s)
            screen = dialog(s, message)
            assert screen.text(6, 3).startswith("File: " + name), screen
            assert screen.text(9, 13).startswith("F3=Abandon attempt to write to file"), screen
            assert screen.text(10, 13).startswith("F4=Provide a new name for the file"), screen
            assert screen.text(11, 2, 78).strip() == "", screen
            assert screen.find(PROMPT) == (12, 10), screen
            if key in ("F5", "F6"):
                before = bell_count()
                s.key(key)
                s.wait_until(lambda sc: bell_count() > before, "the bell for %s on %s" % (key, name))
                screen = s.screen()
                assert screen.find(message) == (7, 5) and screen.find("Conversion Results:") is None, screen
                s.key("F3")
            if key == "F4":
                s.key("F4")
                s.wait_for("Please enter new file name below:")
                s.type("fresh.txt")
                s.key("Enter")
                assert run_menu.results(s) == "References read in from Input file = 3", name
                run_menu.back_to_menu(s)
                assert run_menu.read(cwd, "fresh.txt") == converted, name
                os.remove(os.path.join(cwd, "fresh.txt"))
            else:
                if key == "F3":
                    s.key("F3")
                s.wait_for("Output Error")
                s.key("Enter")
                assert run_menu.results(s) == "Error(s) encountered by Nuvoro.", (name, key)
                run_menu.back_to_menu(s)
            assert run_menu.read(cwd, "in.med") == original, (name, key)


def full_disk(s, cwd):
    run_menu.name_files(s, "in.med", "/dev/full")
    run_menu.go(s)
    dialog(s, "This file already exists.  Please choose one of these options:")
    s.key("F6")
    assert run_menu.results(s) == "Error(s) encountered by Nuvoro."
    run_menu.back_to_menu(s)
    assert run_menu.read(cwd, "in.med") == run_menu.FIXTURES["medline"].replace("\n", "\r\n").encode()


def main():
    with run_menu.work_dir() as cwd:
        run_menu.write(cwd, "in.med", run_menu.FIXTURES["medline"])
        with run_menu.start(cwd) as s:
            bell_count = harness.bell_counter(s)
            run_menu.choose_formats(s, "medline", "medline")
            missing_input(s, cwd)
            existing_output(s, cwd)
            input_as_output(s, cwd, bell_count)
            full_disk(s, cwd)
            run_menu.quit(s)
    print("ok")


if __name__ == "__main__":
    main()
