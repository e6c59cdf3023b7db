"""Nothing hung, nothing lost: an open that waits for the other end of a FIFO
can be ended with Esc, an input without an end can be stopped, a signal
during a run keeps exactly the references finished before it, and an output
written beside the program is reported with its path."""

import os
import shutil
import signal
import threading
import time
import unittest

import harness
import run_menu

REFERENCE = ("PMID- {0}\nTI  - A study of item {0} in readers.\nAU  - Smith JA\n"
             "SO  - J Test Stud 1990 May;12(3):45-9.\n\n")


def own_program(cwd):
    """A copy of the program and its help file in cwd/bin, so that what goes
    "beside the program" stays in the test's directory."""
    os.mkdir(os.path.join(cwd, "bin"))
    for name in ("nuvoro", "Nuvoro.Hlp"):
        shutil.copy(harness.binary_path(name), os.path.join(cwd, "bin", name))
    return os.path.join(cwd, "bin", "nuvoro")


def fifo_run(s, cwd, feed):
    """Names a FIFO as the input of a MEDLINE run into part.txt, starts a
    thread that feeds it with feed(pipe), and Go."""
    fifo = os.path.join(cwd, "slow.med")
    os.mkfifo(fifo)
    run_menu.name_files(s, "slow.med", "part.txt")
    run_menu.choose_formats(s, "medline", "csv")

    def run():
        try:
            with open(fifo, "w") as pipe:
                feed(pipe)
        except BrokenPipeError:
            pass  # the program has ended

    feeder = threading.Thread(target=run, daemon=True)
    feeder.start()
    run_menu.go(s)
    return feeder


def gone_within(pid, seconds):
    """True once the process has ended (a zombie counts: it runs no more)
    within that many seconds."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            with open("/proc/%d/stat" % pid) as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                    return True
        except FileNotFoundError:
            return True
        time.sleep(0.05)
    return False


def stop_with_esc(s):
    """Esc during the run, confirmed; the result line."""
    s.key("Escape")
    s.wait_for("Terminate input? (y/n) n")
    s.type("y")
    return run_menu.results(s)


class HeldRuns(unittest.TestCase):
    def test_esc_ends_the_wait_for_a_fifo_writer_and_what_was_typed_is_dropped(self):
        with run_menu.work_dir() as cwd, run_menu.start(cwd) as s:
            os.mkfifo(os.path.join(cwd, "pipe.med"))
            run_menu.name_files(s, "pipe.med", "out.txt")
            run_menu.choose_formats(s, "medline", "csv")
            run_menu.go(s)
            # The panel cleared by Go is on the screen while the open waits.
            s.wait_gone(run_menu.MAIN)
            # F8 typed during the wait would leave the dialog below at once.
            s.key("F8")
            s.key("Escape")
            # A cancelled open is no missing file, and nothing is tried beside the program.
            screen = s.wait_for("Opening the Input file was cancelled.")
            self.assertIsNone(screen.find("can't be found"), screen)
            self.assertEqual(screen.text(6, 3, 14), "File: pipe.med", screen)
            time.sleep(0.3)
            self.assertIsNotNone(s.screen().find("File Problem Detected"))
            s.key("F8")
            run_menu.results(s)
            run_menu.back_to_menu(s)
            run_menu.quit(s)

    def test_esc_ends_the_waits_for_a_fifo_reader_and_a_fifo_help_file_retrying_only_the_help(self):
        with run_menu.work_dir() as cwd:
            # A copy of the program of its own: what fails by its name goes beside it.
            program = own_program(cwd)
            run_menu.write(cwd, "in.med", run_menu.FIXTURES["medline"])
            os.mkfifo(os.path.join(cwd, "out.fifo"))
            os.mkfifo(os.path.join(cwd, "Nuvoro.Hlp"))
            with harness.Session(program, cwd=cwd) as s:
                harness.to_main_screen(s, "Enter")
                # F1 on the bar: the FIFO in the current directory waits, Esc
                # ends that, and the help file beside the program is shown.
                s.key("F1")
                s.wait_for(" Nuvoro Help ")
                s.key("Escape")
                s.wait_until(lambda sc: sc.text(5, 4, 10).strip() != "", "the topic")
                s.key("Escape")
                s.wait_gone(" Nuvoro Help ")
                run_menu.name_files(s, "in.med", "out.fifo")
                run_menu.choose_formats(s, "medline", "medline")
                run_menu.go(s)
                s.wait_for("This file already exists.")
                s.key("F6")
                s.wait_gone("This file already exists.")
                s.key("Escape")
                # The cancelled output goes nowhere else: the dialog says so, and F4 names another.
                screen = s.wait_for("Opening this file was cancelled.")
                self.assertEqual(screen.text(6, 3, 14), "File: out.fifo", screen)
                s.key("F4")
                s.wait_for("Please enter new file name below:")
                s.type("out.txt")
                s.key("Enter")
                self.assertEqual(run_menu.results(s), "References read in from Input file = 3")
                self.assertFalse(os.path.exists(os.path.join(cwd, "bin", "out.fifo")))
                self.assertEqual(run_menu.read(cwd, "out.txt").count(b"TI  - "), 3)
                run_menu.back_to_menu(s)
                run_menu.quit(s)

    def test_esc_stops_an_input_without_references(self):
        for fmt, blank_lines in (("medline", None), ("csv", False)):
            with self.subTest(fmt=fmt), run_menu.work_dir() as cwd, run_menu.start(cwd) as s:
                run_menu.name_files(s, "/dev/zero", "out.txt")
                run_menu.choose_formats(s, fmt, "csv")
                run_menu.go(s, blank_lines)
                self.assertEqual(stop_with_esc(s), "References read in from Input file = 0")
                self.assertEqual(run_menu.read(cwd, "out.txt"), b"")
                run_menu.back_to_menu(s)
                run_menu.quit(s)

    def test_the_stop_question_ends_with_a_signal_or_a_hang_up(self):
        for how in ("SIGTERM", "tmux server killed"):
            with self.subTest(how=how), run_menu.work_dir() as cwd, run_menu.start(cwd) as s:
                run_menu.name_files(s, "/dev/zero", "out.txt")
                run_menu.choose_formats(s, "medline", "csv")
                run_menu.go(s)
                s.key("Escape")
                s.wait_for("Terminate input? (y/n) n")
                if how == "SIGTERM":
                    s.signal(signal.SIGTERM)
                else:
                    s.close()
                gone = gone_within(s.pid, 1.0)
                if not gone:
                    os.kill(s.pid, signal.SIGKILL)  # a failed check leaves nothing spinning
                self.assertTrue(gone, how)
                if how == "SIGTERM":
                    self.assertEqual(s.wait_exit(), 128 + signal.SIGTERM)
                    self.assertEqual(harness.terminal_restored(s), [])
                self.assertEqual(run_menu.read(cwd, "out.txt"), b"")

    def test_esc_stops_a_run_whose_fifo_writer_has_stalled(self):
        with run_menu.work_dir() as cwd, run_menu.start(cwd) as s:
            done = threading.Event()

            def stall(pipe):
                pipe.write(REFERENCE.format(1) + REFERENCE.format(2) + "PMID- 3\nTI  - Never ")
                pipe.flush()
                done.wait(30)  # stalled, the pipe held open

            feeder = fifo_run(s, cwd, stall)
            s.wait_until(lambda sc: sc.text(19, 32, 8).strip() == "2", "two references")
            self.assertEqual(stop_with_esc(s), "References read in from Input file = 2")
            done.set()
            feeder.join(timeout=5)
            self.assertEqual(run_menu.read(cwd, "part.txt").count(b"\r\n"), 2)
            run_menu.back_to_menu(s)
            run_menu.quit(s)

    def test_sigterm_during_a_slow_fifo_keeps_the_finished_references(self):
        with run_menu.work_dir() as cwd, run_menu.start(cwd) as s:
            stop = threading.Event()

            def slowly(pipe):
                number = 1
                while not stop.is_set():
                    pipe.write(REFERENCE.format(number))
                    # Half of the next one: the signal finds it under way.
                    pipe.write("PMID- x\nTI  - Half a refer")
                    pipe.flush()
                    time.sleep(0.1)
                    pipe.write("ence.\nAU  - Brown C\n\n")
                    number += 1

            feeder = fifo_run(s, cwd, slowly)
            s.wait_until(lambda sc: sc.text(19, 32, 8).strip().isdigit()
                         and int(sc.text(19, 32, 8)) >= 3, "three references")
            s.signal(signal.SIGTERM)
            self.assertEqual(s.wait_exit(), 128 + signal.SIGTERM)
            stop.set()
            self.assertEqual(harness.terminal_restored(s), [])
            part = run_menu.read(cwd, "part.txt")
            count = part.count(b"\r\n")
            self.assertGreaterEqual(count, 1)
            feeder.join(timeout=5)
            whole = "".join(REFERENCE.format(i + 1) + "PMID- x\nTI  - Half a reference.\nAU  - Brown C\n\n"
                            for i in range(count))
            run_menu.write(cwd, "whole.med", whole)
            expected = run_menu.convert(cwd, "medline", "csv", "whole.med", "whole.txt")
            self.assertEqual(part, b"\r\n".join(expected.split(b"\r\n")[:count]) + b"\r\n")

    def test_an_output_written_beside_the_program_is_reported_with_its_path(self):
        with run_menu.work_dir() as cwd:
            program = own_program(cwd)
            run_menu.write(cwd, "in.med", run_menu.FIXTURES["medline"])
            os.mkdir(os.path.join(cwd, "refs"))  # there, and no file can be written by that name
            with harness.Session(program, cwd=cwd) as s:
                harness.to_main_screen(s, "Enter")
                run_menu.name_files(s, "in.med", "refs")
                run_menu.choose_formats(s, "medline", "medline")
                run_menu.go(s)
                s.wait_for("This file already exists.")
                s.key("F6")
                self.assertEqual(run_menu.results(s), "References read in from Input file = 3")
                screen = s.screen()
                moved = os.path.join(os.path.realpath(cwd), "bin", "refs")
                shown = moved if len(moved) <= 45 else moved[:21] + "..." + moved[-21:]
                self.assertEqual(screen.text(23, 5, 17), "Output written to", screen)
                self.assertEqual(screen.text(24, 5, len(shown)), shown, screen)
                self.assertEqual(run_menu.read(cwd, "bin/refs").count(b"TI  - "), 3)
                run_menu.back_to_menu(s)
                run_menu.quit(s)


if __name__ == "__main__":
    unittest.main()
