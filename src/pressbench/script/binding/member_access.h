#pragma once
// Member items of expressions: reading a member of an object, a record, a
// text, a number or an array (with the resolution cached in the item until
// the object's class changes), class-level calls, and assignments to
// members, elements and characters.

#include "rtti_method.h"

#include "pressbench/script/engine/expression.h"

#include <QMetaProperty>

#include <memory>

struct THtMemberCache
{
    const QMetaObject* LastClass = nullptr;
    TScriptClass* GenericHandlerClass = nullptr;
    bool HandlerLooked = false;  // GenericHandlerClass was looked up
    bool Resolved = false;
    TFuncType Kind = ftMethod;
    TScriptFunc* Func = nullptr;                    // ftMethod, ftFunction (setter)
    QMetaProperty Published;                        // ftPropertyInfo
    const THostProperty* Prop = nullptr;            // ftRttiProperty without index
    const THostIndexedProperty* Indexed = nullptr;  // ftRttiProperty with index (writes)
    const THostField* Field = nullptr;              // ftRTTIField
    std::unique_ptr<THtRTTIMethod> HtMethod;        // ftHtMethod
    const THostClass* Helper = nullptr;             // the helper HtMethod belongs to
    void Clear() { *this = THtMemberCache(); }
};

class THtMemberAccess
{
public:
    static void CallMember(TScriptExpression& Ex, const TExItem& Item);
    static void AssignMember(TScriptExpression& Ex, const TExItem& Item);

private:
    static void CallClassLevel(TScriptExpression& Ex, const TExItem& Item);
    static bool CallValueMember(TScriptExpression& Ex, const TExItem& Item, const Variant& V, int m);
    static void CallHelper(TScriptExpression& Ex, const TExItem& Item, const Variant& V, const THostClass* H, int m);
    static void CallObjectMember(TScriptExpression& Ex, const TExItem& Item, QObject* Obj, int m);
    static void ResolveMember(TScriptExpression& Ex, const TExItem& Item, THtMemberCache& C, QObject*& Obj, int m);
    static std::vector<int> KindsAt(const TScriptExpression& Ex, int First, int Count);
    static void ResolveSetter(TScriptExpression& Ex, const TExItem& Item, THtMemberCache& C, QObject*& Obj, int t);
    static void WriteMember(TScriptExpression& Ex, const TExItem& Item, THtMemberCache& C, QObject* Obj, int t,
                            const Variant& Value);
    // The cache of Item, cleared when Obj's class differs from the last one.
    static THtMemberCache& Prepare(TScriptExpression& Ex, const TExItem& Item, QObject* Obj);
    static TScriptFunc* FindHostMethod(TScriptExpression& Ex, const QObject* Obj, const QString& Name,
                                       const std::vector<int>& Kinds);
};

// The reflected method of Obj's class (inherited ones included) named Name
// whose parameters accept the argument kinds; the last of that name when
// none does; nullptr when there is none.
const THostMethod* FindMatchingMethod(const QObject* Obj, const QString& Name, const std::vector<int>& ArgKinds);
