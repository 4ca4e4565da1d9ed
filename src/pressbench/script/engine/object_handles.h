#pragma once
// The process-wide table of live objects behind object values: a value of
// kind Object carries a 64-bit handle, never an address. A handle stays
// valid while its object lives; an object freed by a script or by its host
// invalidates it (hosts call Forget from their destructors; deletion is also
// noticed on lookup). Handles start above the 32-bit range, so an Integer
// is never a live handle. Safe to use from several threads.

#include <QObject>

#include <cstdint>

namespace ObjectHandles {

// The handle of Obj, registering it on first use; 0 for nullptr.
std::uint64_t HandleOf(QObject* Obj);
// The live object of Handle, or nullptr (0, unknown or freed).
QObject* Lookup(std::uint64_t Handle);
// Drops Obj's handle (called while Obj is being destroyed).
void Forget(QObject* Obj);

}  // namespace ObjectHandles

// A record copied from the host is carried in a wrapper object of exactly
// this class name; a variable that receives one through AsObject owns it.
bool IsRecordWrapper(const QObject* Obj);
