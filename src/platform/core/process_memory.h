#pragma once
// The memory the process holds and the memory of the machine, for limits
// that stop a runaway job before the system starts swapping.

#include <QtGlobal>

// Bytes of the process's resident set; 0 when the system does not tell.
qint64 ProcessResidentBytes();
// Bytes of physical memory; 0 when the system does not tell.
qint64 PhysicalMemoryBytes();
// Bytes of memory the system lets the process have: the least of its
// address-space and data-segment limits and of the memory limits of its
// control group and that group's ancestors (as they were at the first
// call); 0 when none is set.
qint64 ProcessMemoryLimitBytes();
// Maps ABytes (at most half the stack limit) of the main thread's stack at
// once, called from the main thread early: a stack that grows later needs
// address space, and under an address-space limit that memory has run out
// the unwinding of the failed allocation would end the program.
void ReserveMainThreadStack(qint64 ABytes);
