#pragma once
// A host class as scripts see it: its routines grouped in overload buckets,
// its properties and fields, its parent, the enumerator behind for-in, the
// catch-all member handler and the compile-time hook. Members come from the
// host reflection registry or are registered by hand.

#include "pressbench/script/engine/script_func.h"
#include "pressbench/script/engine/variant.h"

#include "platform/reflection/host_reflection.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class THtScriptParser;
class TScriptExpression;
struct TExItem;
struct THtTypeStackItem;

// Walks a host object's elements for "in" (registered per class).
class THtScriptEnumerator
{
public:
    virtual ~THtScriptEnumerator() = default;
    virtual bool Next() = 0;
    virtual void GetCurrent(Variant& Value) = 0;
};
using THtEnumeratorFactory = std::function<std::unique_ptr<THtScriptEnumerator>(QObject& Instance)>;

// Catch-all member handler: true when it served MethodName on Instance
// (nullptr for a class-level call). Res is read for a setter, written
// otherwise.
using THtGenericMethodHandler =
    std::function<bool(THtScriptParser& Sender, QObject* Instance, const QString& MethodName, TScriptStack& Params,
                       int StackTop, int AParamCount, bool IsSetter, Variant& Res)>;

// Compile-time and completion hook a host may give a class.
class TScriptMetaClass : public IScriptMetaClass
{
public:
    // Asked by the compile-time type checks about a member call (AMethod
    // nullptr: no method of that name); may supply the result type. The base
    // accepts every call and supplies none (tooling/type_checks.cpp).
    virtual bool CheckMethod(TScriptExpression& Sender, TScriptFunc* AMethod,
                             const std::vector<THtTypeStackItem>& AParams, int Line, const TExItem& Item,
                             THtTypeStackItem& ResType);
    // Adds completion entries for Filter; false when it has none.
    virtual bool GetCompletionList(THtScriptParser& Sender, QStringList& L, const QString& Filter);
};

// Routines sharing one name, in registration order; the list owns them.
class THtProcBucket
{
public:
    std::vector<std::unique_ptr<TScriptFunc>> Items;
};

class THtProcBucketList
{
public:
    // Files Func under its lower-cased name (Name when given) unless it is
    // already there.
    TScriptFunc* Add(std::unique_ptr<TScriptFunc> Func);
    TScriptFunc* Add(const QString& Name, std::unique_ptr<TScriptFunc> Func);
    const THtProcBucket* Bucket(const QString& Name) const;
    // The first routine; with ClassOnly the first callable without an instance.
    TScriptFunc* Find(const QString& Name, bool ClassOnly = false) const;
    // The first routine whose parameters accept ParamTypes (0: any).
    TScriptFunc* FindOverload(const QString& Name, const std::vector<int>& ParamTypes, bool ClassOnly) const;
    void GetAll(std::vector<TScriptFunc*>& List) const;

private:
    std::unordered_map<QString, THtProcBucket> FItems;
    std::vector<QString> FOrder;  // names in registration order
};

class TScriptClass;

struct THtClassProperty
{
    QString LName;
    QString Name;
    QString Declaration;
    std::vector<int> IndexTypes;  // empty: not indexed
    int ResultType = 0;
    TScriptClass* ResultClass = nullptr;
    TScriptFunc* Getter = nullptr;  // owned by the class's Methods
    TScriptFunc* Setter = nullptr;
    bool IsDefault = false;
    bool IsField = false;
    bool Indexed() const { return !IndexTypes.empty(); }
};

class TScriptClass : public QObject
{
    Q_OBJECT

public:
    TScriptClass(const QString& AName, const QMetaObject* AHostClass);
    ~TScriptClass() override;

    const QString& Name() const { return fName; }  // as registered
    void SetName(const QString& AName);
    const QString& Declaration() const { return fDeclaration; }

    // Imports the registry's description of the host class: for the root
    // class only its constructor, else the public methods, properties,
    // indexed properties and fields it declares itself.
    void GetClassMethods();
    TScriptFunc* AddRTTIMethod(const THostMethod& M);
    // Declaration without keyword ("Add(S: string): integer").
    // Addr receives the instance and the converted arguments; empty: the
    // routine has no entry and calling it is a run-time error.
    TScriptFunc* RegisterMethod(const QString& ADeclaration, THostInvoke Addr, bool AutoFreeResult = false);
    // PropType and IndexType are lower-case type words; IndexType empty: a
    // plain property. Setter empty: read-only. Setters are registered under
    // the name with "__set" appended.
    void RegisterProperty(const QString& AName, const QString& PropType, THostInvoke Getter, THostInvoke Setter,
                          const QString& IndexType = {}, bool IsDefault = false);
    // A field served by an accessor (no byte offsets).
    void RegisterField(const QString& AName, const QString& FieldType, THostInvoke Read);

    TScriptFunc* FindMethod(const QString& AName, bool ClassOnly, bool AllowInherited) const;
    // Overload resolution; the parent is asked only when this class has no
    // routine of that name at all.
    TScriptFunc* FindMethod(const QString& AName, const std::vector<int>& AParamTypes, bool ClassOnly) const;
    THtClassProperty* FindProperty(const QString& AName) const;
    THtClassProperty* FindDefaultProperty(int DataType) const;
    bool HasMethod(const QString& AName) const;
    void GetDeclarations(QStringList& L, bool ClassMethods, const QString& Filter) const;

    // The parent's meta class when this one has none (one level only).
    std::shared_ptr<TScriptMetaClass> MetaClass() const;
    void SetMetaClass(std::shared_ptr<TScriptMetaClass> A) { FMetaClass = std::move(A); }
    const THtGenericMethodHandler& GenericHandler() const { return FGenericHandler; }
    const THtGenericMethodHandler& InheritedGenericHandler() const { return FInheritedGenericHandler; }
    void SetGenericHandler(THtGenericMethodHandler Handler);

    const QMetaObject* HostClass;          // nullptr for helpers and static types
    const THostClass* HostType = nullptr;  // the registry's description
    THtScriptParser* FParser = nullptr;
    THtEnumeratorFactory EnumeratorClass;  // empty: no enumerator
    TScriptClass* Parent = nullptr;        // script class of the host parent class
    bool IsOrdinalHelper = false;
    std::unique_ptr<THtProcBucketList> Methods;
    // Properties and fields by lower-cased name, in registration order.
    std::vector<std::unique_ptr<THtClassProperty>> Properties;

private:
    THtClassProperty& ObtainProperty(const QString& AName, int ResultType, bool IsDefault);
    TScriptClass* ClassOfType(const THostType* Type);

    std::shared_ptr<TScriptMetaClass> FMetaClass;
    THtGenericMethodHandler FGenericHandler;
    THtGenericMethodHandler FInheritedGenericHandler;
    QString fName;
    QString fDeclaration;
};

// The family of a variant type for overload matching: 1 integers, 2 reals
// and dates, 3 texts, 4 booleans, 5 objects, 0 anything else.
int VarTypeFamily(int Type);
// Whether a declared parameter type accepts an argument of data type
// Given (compile-time compatibility; 0 on either side accepts).
bool DeclaredTypeAccepts(int Declared, int Given);
