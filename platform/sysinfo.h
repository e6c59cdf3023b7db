#pragma once
// The system facts of the main screen's information panel: what the BIOS
// memory size, the free heap and the DOS version call were, on Linux.

// Installed memory, in kilobytes (MemTotal).
unsigned long totalMemoryKb();
// Memory a program can still have without swapping, in kilobytes
// (MemAvailable; the free pages where the kernel does not report that).
unsigned long availableMemoryKb();

struct SystemVersion {
  char name[65];  // the kernel's name, "Linux"
  int major;
  int minor;
};
// From the kernel release: "6.1.0-13-amd64" gives 6 and 1.
SystemVersion systemVersion();
