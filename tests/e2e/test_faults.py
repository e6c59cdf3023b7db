"""Injected faults on a real terminal. Through NUVORO_TEST_FAULT: a read
fault answered with Exit, a drive not ready while the input opens answered
with Try again, a write-protected output answered with Continue, a drive not
ready while writing answered with Exit. Then a disk that fills up in the
middle of a run (a file-size limit stands in for it), in the menus and in
nuvoro-convert, and nuvoro-convert writing to a full standard output.
After each: the references written before the fault are intact, no existing
file is replaced, and the terminal is usable."""

import os
import resource
import signal
import subprocess
import sys

import harness
import run_menu

OLD = b"OLD CONTENT\r\n"
EXISTS = "This file already exists.  Please choose one of these options:"
ERRORS = "Error(s) encountered by Nuvoro."

# Starts a program with a limit on the size of the files it writes; a write
# past it fails as on a full disk (the signal it would raise is ignored).
LIMITED = ("import os, resource, signal, sys; "
           "limit = int(sys.argv[1]); resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit)); "
           "signal.signal(signal.SIGXFSZ, signal.SIG_IGN); os.execv(sys.argv[2], sys.argv[2:])")
LIMIT = 100000


def critical_dialog(s, title, message):
    """Waits for the critical-error dialog; checks it and returns the mount point it names."""
    screen = s.wait_for("Please choose an option:")
    assert screen.text(10, 32, len(title)) == title, screen
    shown = screen.text(12, 20, 45).rstrip()
    prefix = message + " on drive '"
    assert shown.startswith(prefix) and shown.endswith("'."), screen
    return shown[len(prefix):-2]


def terminated(s, title, message):
    assert s.wait_exit() == 3
    screen = s.screen()
    assert screen.text(1, 1, 27) == "Program terminated by user.", screen
    assert screen.text(2, 1, len(title)) == title, screen
    assert screen.text(3, 1, len(message)) == message, screen
    assert harness.terminal_restored(s) == [], harness.terminal_restored(s)


def append_to_existing(s, cwd, name):
    with open(os.path.join(cwd, name), "wb") as f:
        f.write(OLD)
    run_menu.name_files(s, "in.med", name)
    run_menu.go(s)
    s.wait_for(EXISTS)
    s.key("F5")


def read_fault_exit(cwd):
    with run_menu.start(cwd, env={"NUVORO_TEST_FAULT": "read:EIO:in.med"}) as s:
        run_menu.choose_formats(s, "medline", "medline")
        append_to_existing(s, cwd, "kept.txt")
        mount = critical_dialog(s, " Disk Error ", "Read fault")
        assert cwd.startswith(mount), mount
        s.type("e")
        terminated(s, " Disk Error ", "Read fault on drive '%s'." % mount)
        assert run_menu.read(cwd, "kept.txt") == OLD


def open_faults(cwd, expected):
    with run_menu.start(cwd, env={"NUVORO_TEST_FAULT": "open:ENOMEDIUM:in.med"}) as s:
        run_menu.choose_formats(s, "medline", "medline")
        run_menu.name_files(s, "in.med", "retried.txt")
        run_menu.go(s)
        critical_dialog(s, " Disk Error ", "Drive not ready")
        s.type("t")
        assert run_menu.results(s) == "References read in from Input file = 3"
        run_menu.back_to_menu(s)
        assert run_menu.read(cwd, "retried.txt") == expected
        run_menu.quit(s)
        assert harness.terminal_restored(s) == [], harness.terminal_restored(s)

    with run_menu.start(cwd, env={"NUVORO_TEST_FAULT": "open:EROFS:protected.txt"}) as s:
        run_menu.choose_formats(s, "medline", "medline")
        run_menu.name_files(s, "in.med", "protected.txt")
        run_menu.go(s)
        critical_dialog(s, " Disk Error ", "Write protect")
        s.type("c")
        assert run_menu.results(s) == ERRORS
        run_menu.back_to_menu(s)
        assert not os.path.exists(os.path.join(cwd, "protected.txt"))
        # The write protection is gone: the next run goes through.
        run_menu.go(s)
        assert run_menu.results(s) == "References read in from Input file = 3"
        run_menu.back_to_menu(s)
        assert run_menu.read(cwd, "protected.txt") == expected
        run_menu.quit(s)
        assert harness.terminal_restored(s) == [], harness.terminal_restored(s)


def write_fault_exit(cwd, expected):
    with run_menu.start(cwd, env={"NUVORO_TEST_FAULT": "write:ENXIO:appended.txt"}) as s:
        run_menu.choose_formats(s, "medline", "medline")
        append_to_existing(s, cwd, "appended.txt")
        mount = critical_dialog(s, " Disk Error ", "Drive not ready")
        s.type("E")
        terminated(s, " Disk Error ", "Drive not ready on drive '%s'." % mount)
        written = run_menu.read(cwd, "appended.txt")
        assert written.startswith(OLD) and (OLD + expected).startswith(written), written


def full_disk_in_the_menus(cwd, big_expected):
    nuvoro = harness.binary_path("nuvoro")
    with harness.Session(sys.executable, args=["-c", LIMITED, str(LIMIT), nuvoro], cwd=cwd) as s:
        s.wait_for("Press any key")
        s.key("Enter")
        s.wait_for(run_menu.MAIN)
        run_menu.choose_formats(s, "medline", "medline")
        run_menu.name_files(s, "big.med", "filled.txt")
        run_menu.go(s)
        assert run_menu.results(s) == ERRORS  # no dialog: a full disk is no critical error
        run_menu.back_to_menu(s)
        assert run_menu.read(cwd, "filled.txt") == big_expected[:LIMIT]
        run_menu.quit(s)
        assert harness.terminal_restored(s) == [], harness.terminal_restored(s)


def limited(limit):
    def start():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    return start


def full_disk_in_the_batch_converter(cwd, big_expected):
    convert = harness.binary_path("nuvoro-convert")
    before = run_menu.read(cwd, "big.med")
    result = subprocess.run([convert, "--from", "medline", "--to", "medline", "big.med", "batch-filled.txt"],
                            cwd=cwd, stderr=subprocess.PIPE, text=True, preexec_fn=limited(LIMIT))
    assert result.returncode == 1, result
    assert result.stderr == "nuvoro-convert: write failed on batch-filled.txt: File too large\n", result.stderr
    assert run_menu.read(cwd, "batch-filled.txt") == big_expected[:LIMIT]

    with open("/dev/full", "wb") as full:
        result = subprocess.run([convert, "--from", "medline", "--to", "csv", "big.med", "-"], cwd=cwd,
                                stdout=full, stderr=subprocess.PIPE, text=True)
    assert result.returncode == 1, result
    assert result.stderr == "nuvoro-convert: write failed on standard output: No space left on device\n", \
        result.stderr
    assert run_menu.read(cwd, "big.med") == before


def main():
    with run_menu.work_dir() as cwd:
        run_menu.write(cwd, "in.med", run_menu.FIXTURES["medline"])
        expected = run_menu.convert(cwd, "medline", "medline", "in.med", "batch.txt")
        run_menu.write(cwd, "big.med", run_menu.medline_references(3000))
        big_expected = run_menu.convert(cwd, "medline", "medline", "big.med", "big-batch.txt")
        assert len(big_expected) > 2 * LIMIT

        read_fault_exit(cwd)
        open_faults(cwd, expected)
        write_fault_exit(cwd, expected)
        full_disk_in_the_menus(cwd, big_expected)
        full_disk_in_the_batch_converter(cwd, big_expected)
    print("ok")


if __name__ == "__main__":
    main()
