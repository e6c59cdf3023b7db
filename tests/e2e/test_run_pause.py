"""A download read from a pipe that pauses: during the pause the panel shows
the count of every reference read so far, not the one last let through by
the send interval."""

import os
import threading
import time

import run_menu

DELIVERED = 5
PAUSE = 6.0  # seconds


def writer(path, resume):
    refs = run_menu.medline_references(DELIVERED + 1).split("\n\n")
    with open(path, "w") as fifo:  # waits for the program to open it
        # The sixth reference's first line ends the fifth.
        fifo.write("\n\n".join(refs[:DELIVERED]) + "\n\n" + refs[DELIVERED].split("\n")[0] + "\n")
        fifo.flush()
        resume.wait(PAUSE)
        fifo.write("\n".join(refs[DELIVERED].split("\n")[1:]))


def main():
    with run_menu.work_dir() as cwd:
        fifo = os.path.join(cwd, "pipe.med")
        os.mkfifo(fifo)
        s = run_menu.start(cwd)
        resume = threading.Event()
        feeder = None
        try:
            run_menu.name_files(s, "pipe.med", "out.txt")
            run_menu.choose_formats(s, "medline", "csv")
            feeder = threading.Thread(target=writer, args=(fifo, resume))
            feeder.start()
            run_menu.go(s)

            def count_shown(screen):
                return (screen.text(19, 5, 26) == "Number of references read:"
                        and screen.text(19, 32, 8).strip() == str(DELIVERED))

            s.wait_until(count_shown, "the count of the references before the pause",
                         timeout=PAUSE - 4)
            # The wait for the pipe sleeps in the kernel.
            before = s.cpu_seconds()
            time.sleep(2)
            used = s.cpu_seconds() - before
            assert used < 0.05, "%.2f s of CPU in 2 s of pause" % used
            resume.set()
            line = run_menu.results(s)
            assert line == "References read in from Input file = %d" % (DELIVERED + 1), line
            run_menu.back_to_menu(s)
            run_menu.quit(s)
        finally:
            resume.set()
            if feeder:
                feeder.join()
            s.close()
    print("ok")


if __name__ == "__main__":
    main()
