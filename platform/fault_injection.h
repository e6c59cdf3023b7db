#pragma once
// A test seam of the program: the environment variable NUVORO_TEST_FAULT
// makes file operations fail as a failing disk or device would, so that the
// critical-error dialog can be tried on a real terminal. Unset, it does
// nothing. Its form is CALL:ERROR:NAME[:COUNT] with CALL open, read or
// write, ERROR one of EIO, EROFS, ENXIO, ENODEV, ENOMEDIUM, ENOSPC, and
// NAME the end of the file's path; the first COUNT such calls fail (1 when
// not given).
void installTestFaults();
