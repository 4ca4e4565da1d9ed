/*
 * Maps class ids to the code that creates their objects, and creates instances on demand. One
 * process-wide registry holds two tables under one mutex: factories set directly, and libraries
 * with the name of an entry point. CreateComponentInstance gets its factory from FindFactory,
 * which prefers a set one and otherwise loads the library, then calls it outside the lock and
 * turns a failing result into an exception. Registering a library loads nothing, so a missing one
 * shows only on creation.
 */
#include "platform/components/component_registry.h"

#include "platform/core/app_path.h"

#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct TLibraryEntry
{
    QString LibraryFile;
    QByteArray EntryPoint;
};

struct TRegistry
{
    QMutex Lock;
    QHash<QUuid, TLibraryEntry> Libraries;
    QHash<QUuid, TComponentFactory> Factories;
};

TRegistry& Registry()
{
    // Built on first use, so registrations made by static initialisers of other source files work
    // in whatever order those run.
    static TRegistry Instance;
    return Instance;
}

QString ClassIdText(const QUuid& ClassId)
{
    return ClassId.toString(QUuid::WithBraces).toUpper();
}

[[noreturn]] void RaiseNotRegistered(const QUuid& ClassId, const QString& Detail)
{
    QString Message = ComErrorMessage(REGDB_E_CLASSNOTREG) + QStringLiteral(": ") + ClassIdText(ClassId);
    if (!Detail.isEmpty())
        Message += QStringLiteral(": ") + Detail;
    throw EOleSysError(Message, REGDB_E_CLASSNOTREG);
}

QString LibraryPath(const QString& LibraryFile)
{
    // AppPath() and the relative name are joined as they are, with no separator added.
    return QDir::isAbsolutePath(LibraryFile) ? LibraryFile : AppPath() + LibraryFile;
}

// The library stays loaded for the rest of the process: QLibrary does not
// unload on destruction, and objects it made may still be alive.
TComponentFactory LoadEntryPoint(const QUuid& ClassId, const TLibraryEntry& Entry)
{
    QLibrary Library(LibraryPath(Entry.LibraryFile));
    if (!Library.load())
        RaiseNotRegistered(ClassId, Library.errorString());
    const auto EntryPoint = reinterpret_cast<TComponentEntryPoint>(Library.resolve(Entry.EntryPoint.constData()));
    if (!EntryPoint) {
        RaiseNotRegistered(ClassId, QStringLiteral("\"%1\" has no entry point \"%2\"")
                                        .arg(Library.fileName(), QString::fromLatin1(Entry.EntryPoint)));
    }
    // The lambda holds only the function's address and outlives Library, which works because the
    // library stays loaded.
    return
        [EntryPoint](const QUuid& Class, const QUuid& Iid, void** Object) { return EntryPoint(&Class, &Iid, Object); };
}

TComponentFactory FindFactory(const QUuid& ClassId)
{
    TLibraryEntry Entry;
    {
        TRegistry& Reg = Registry();
        QMutexLocker Locker(&Reg.Lock);
        // A set factory hides a library registered for the same class. It is returned as a copy,
        // so a later SetComponentFactory does not affect a creation under way.
        if (const auto Factory = Reg.Factories.constFind(ClassId); Factory != Reg.Factories.cend())
            return *Factory;
        const auto Library = Reg.Libraries.constFind(ClassId);
        if (Library == Reg.Libraries.cend())
            RaiseNotRegistered(ClassId, QString());
        // The copy lets the lock go before the library is loaded. Loading runs the library's
        // initialisers, and one that called back into this registry would block for ever on the
        // held mutex.
        Entry = *Library;
    }
    return LoadEntryPoint(ClassId, Entry);
}

}  // namespace

void RegisterComponentLibrary(const QUuid& ClassId, const QString& LibraryFile, const QByteArray& EntryPoint)
{
    TRegistry& Reg = Registry();
    QMutexLocker Locker(&Reg.Lock);
    // A second registration of the same class replaces the first.
    Reg.Libraries.insert(ClassId, TLibraryEntry{LibraryFile, EntryPoint});
}

bool IsComponentRegistered(const QUuid& ClassId)
{
    TRegistry& Reg = Registry();
    QMutexLocker Locker(&Reg.Lock);
    return Reg.Factories.contains(ClassId) || Reg.Libraries.contains(ClassId);
}

TComponentFactory SetComponentFactory(const QUuid& ClassId, TComponentFactory Factory)
{
    TRegistry& Reg = Registry();
    QMutexLocker Locker(&Reg.Lock);
    // take removes the entry, so an empty Factory hands the class back to its library, if it has
    // one. The result is empty when none was set; passing it in again restores the earlier state.
    TComponentFactory Previous = Reg.Factories.take(ClassId);
    if (Factory)
        Reg.Factories.insert(ClassId, std::move(Factory));
    return Previous;
}

void* CreateComponentInstance(const QUuid& ClassId, const QUuid& Iid)
{
    const TComponentFactory Factory = FindFactory(ClassId);
    void* Object = nullptr;
    const HRESULT Result = Factory(ClassId, Iid, &Object);
    OleCheck(Result);
    // A factory that reports success but sets no object is treated as an E_POINTER failure, so the
    // caller never receives null.
    if (!Object)
        OleCheck(E_POINTER);
    return Object;
}
