#pragma once
// The critical-error seam: what interrupt 24h was to DOS. The stream layer
// calls raiseCriticalError inside a failing file operation that DOS would
// have reported as a hardware-like failure (describeCriticalError tells
// which); the shell installs the dialog as the handler at entry.

// DOS error codes used on Linux.
enum CriticalErrorCode {
  WriteProtect = 0,   // EROFS
  DriveNotReady = 2,  // ENXIO, ENODEV, ENOMEDIUM
  WriteFault = 10,    // EIO on writing, or a failing character device
  ReadFault = 11,     // EIO on reading
};

// The answers the handler gives back.
enum CriticalAnswer { CriticalIgnore = 0, CriticalRetry = 1, CriticalAbort = 2 };

struct CriticalError {
  int errorCode;          // CriticalErrorCode, 0 to 15
  bool deviceError;       // a character device failed, not a disk
  char deviceName[9];     // for a device error: its name, upper case ("LP0")
  char mountPoint[256];   // for a disk error: where the file's file system is mounted
};

using CriticalErrorHandler = int (*)(const CriticalError& error);

// Installed by the shell before any file is touched; until then (and in the
// batch converter) a critical error is ignored: the operation fails.
void installCriticalErrorHandler(CriticalErrorHandler handler);

// The critical error DOS would have raised for a failed system call with
// errno error on path (descriptor -1 when nothing is open yet). False for
// every other failure, a full disk among them: that one simply fails.
bool describeCriticalError(int error, bool writing, int descriptor, const char* path, CriticalError& report);

// Called by the stream layer; returns the handler's answer. CriticalAbort
// does not return: the handler ends the program itself.
int raiseCriticalError(const CriticalError& error);
