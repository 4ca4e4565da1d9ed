#pragma once
// The registry of host classes that scripts may use: for each class its
// methods (with parameters, result and an invoker), properties, indexed
// properties and fields, and its parent. Classes are QObjects identified by
// their QMetaObject; helpers of values (strings, numbers) and static
// utility types are classes without one. A class is described once, right
// after it is added (host_adapters.h builds descriptions from member
// pointers), and only read afterwards; classes never go away.

#include "host_types.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

enum class THostVisibility
{
    Private,
    Protected,
    Public,
    Published
};

// Self is nullptr for static methods and constructors; by-reference
// arguments are written back into Args.
using THostInvoke = std::function<QVariant(QObject* Self, QVariantList& Args)>;

struct THostParam
{
    QString Name;
    const THostType* Type = nullptr;
    bool ByRef = false;
    bool IsConst = false;
    bool IsOpenArray = false;
};

struct THostMethod
{
    QString Name;
    THostVisibility Visibility = THostVisibility::Public;
    bool IsStatic = false;
    bool IsConstructor = false;
    bool IsDestructor = false;
    bool IsClassMethod = false;
    bool Complete = true;  // carries a full description (only such methods are imported)
    std::vector<THostParam> Params;
    const THostType* Result = nullptr;  // nullptr: a procedure
    THostInvoke Invoke;

    // "function Name(A: Integer; var B: string): Boolean" and the like.
    QString Declaration() const;
};

struct THostProperty
{
    QString Name;
    THostVisibility Visibility = THostVisibility::Public;
    const THostType* Type = nullptr;
    std::function<QVariant(QObject* Self)> Read;                // empty: write-only
    std::function<void(QObject* Self, const QVariant&)> Write;  // empty: read-only
    QString Declaration() const;
};
using THostField = THostProperty;

struct THostIndexedProperty
{
    QString Name;
    THostVisibility Visibility = THostVisibility::Public;
    const THostType* Type = nullptr;
    const THostMethod* ReadMethod = nullptr;
    const THostMethod* WriteMethod = nullptr;
    bool IsDefault = false;
};

class THostClass
{
public:
    THostClass(const QString& AName, const QMetaObject* AMeta, const THostClass* AParent)
        : Name(AName), Meta(AMeta), Parent(AParent)
    {}

    const QString Name;
    const QMetaObject* const Meta;  // nullptr for helpers and static utility types
    const THostClass* const Parent;
    const THostType* Helped = nullptr;  // the value type a helper serves

    // Declared by this class itself, in declaration order (stable addresses).
    std::deque<THostMethod> Methods;
    std::deque<THostProperty> Properties;
    std::deque<THostIndexedProperty> IndexedProperties;
    std::deque<THostField> Fields;

    // This class's methods, then its ancestors'.
    std::vector<const THostMethod*> GetMethods() const;
    const THostMethod* FindDeclaredMethod(const QString& AName) const;
    // Walking up to the ancestors; names ignore case. "[" names the
    // default indexed property.
    const THostProperty* FindProperty(const QString& AName) const;
    const THostIndexedProperty* FindIndexedProperty(const QString& AName) const;
    const THostField* FindField(const QString& AName) const;
};

class THostRegistry
{
public:
    static THostRegistry& Instance();

    // The class for Meta, created (with its parent linked when registered)
    // on first call.
    THostClass& AddClass(const QMetaObject* Meta);
    // A helper or static utility type under Name.
    THostClass& AddType(const QString& Name, const THostType* Helped = nullptr);
    // The description of Meta or of its nearest registered ancestor when
    // Nearest; nullptr when none.
    const THostClass* Find(const QMetaObject* Meta, bool Nearest = false) const;

private:
    const THostClass* FindLocked(const QMetaObject* Meta, bool Nearest) const;

    // Engines on several threads may register and look up at once.
    mutable std::mutex FLock;
    std::deque<std::unique_ptr<THostClass>> FClasses;
};

// True when Obj's class is Meta or derives from it.
bool HostObjectIs(const QObject* Obj, const QMetaObject* Meta);
