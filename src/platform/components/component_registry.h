#pragma once
// Components by class id. A class id maps to a shared library beside the
// program and the entry point that creates the class; creation loads the
// library on first use and keeps it loaded, since its objects may outlive
// every caller that knows them. A missing library or entry point raises
// EOleSysError with REGDB_E_CLASSNOTREG and a text that names the file.

#include "platform/components/com_errors.h"
#include "platform/core/com_types.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <functional>

// The entry point a component library exports (with C linkage): creates the
// class ClassId, asks it for Iid and stores that interface in *Object.
using TComponentEntryPoint = HRESULT (*)(const QUuid* ClassId, const QUuid* Iid, void** Object);

// An in-process factory with the same contract, for tests.
using TComponentFactory = std::function<HRESULT(const QUuid& ClassId, const QUuid& Iid, void** Object)>;

// Maps ClassId to LibraryFile (a file name in the program's folder, or an
// absolute path) and the name of its entry point; replaces an earlier entry.
void RegisterComponentLibrary(const QUuid& ClassId, const QString& LibraryFile, const QByteArray& EntryPoint);

// Whether ClassId has a library or an in-process factory.
bool IsComponentRegistered(const QUuid& ClassId);

// Test hook: Factory creates ClassId in place of its library until it is
// removed again with an empty Factory. Returns the factory installed before.
TComponentFactory SetComponentFactory(const QUuid& ClassId, TComponentFactory Factory);

// Creates ClassId and returns its interface Iid with one reference for the
// caller. Raises EOleSysError when the class cannot be created.
void* CreateComponentInstance(const QUuid& ClassId, const QUuid& Iid);

template <class T>
TComPtr<T> CreateComObject(const QUuid& ClassId)
{
    return TComPtr<T>(static_cast<T*>(CreateComponentInstance(ClassId, T::IID)));
}
