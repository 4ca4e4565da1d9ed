/*
 * Evaluates member items against the value that lies below the arguments on the run stack.
 * CallMember finds that slot and tries arrays, texts and helper-backed numbers first, then
 * records, then live objects; class-level items go to the script class and have no object slot.
 * For objects, a cache kept in the item holds the resolved member. Prepare clears it when the
 * object's class changes, so it has to run before the cache is read. ResolveMember fills the cache
 * from script methods, the host registry and Qt properties, and CallObjectMember then carries out
 * the cached kind of access.
 */
#include "member_access.h"

#include "host_values.h"
#include "record_wrapper.h"

#include "pressbench/script/engine/object_handles.h"

namespace {

// varAnsiString does not count as text here, although ParamAccepts treats it like the other two.
bool IsText(const Variant& V)
{
    return V.Kind() == varUString || V.Kind() == varOleStr;
}

bool SameName(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Parameter kinds against argument kinds, as reflected overloads are chosen.
bool ParamAccepts(const THostType& P, int Kind)
{
    // Apart from Char and Class, the cases list what is refused, so a kind that is not named
    // passes: a varDate argument fits an Integer parameter. With overloads taking Integer and
    // ShortString, a varUString argument is refused by the first and accepted by the second.
    switch (P.Kind) {
    case THostTypeKind::Integer:
    case THostTypeKind::Int64:
        return Kind != varSingle && Kind != varDouble && Kind != varOleStr && Kind != varObject && Kind != varAnsiString
               && Kind != varUString;
    case THostTypeKind::Char:
        // A plain varInteger is not taken for a character; only texts and the byte and word kinds
        // are.
        return Kind == varOleStr || Kind == varByte || Kind == varWord || Kind == varAnsiString || Kind == varUString;
    case THostTypeKind::ShortString:
        return Kind != varSingle && Kind != varDouble && Kind != varDate && Kind != varObject;
    case THostTypeKind::Class: return Kind == varObject;
    default: return true;
    }
}

}  // namespace

// A null slot counts as varEmpty, so the result has Count entries and its size can be compared
// with a parameter count.
std::vector<int> THtMemberAccess::KindsAt(const TScriptExpression& Ex, int First, int Count)
{
    std::vector<int> Kinds;
    for (int i = 0; i < Count; ++i) {
        const TExVariable* V = Ex.RunStack[size_t(First + i)];
        Kinds.push_back(V ? int(V->RawValue().Kind()) : int(varEmpty));
    }
    return Kinds;
}

namespace {

// Null means that the registry has no class for the object; callers test for that before they use
// the result.
const THostClass* RegistryClassOf(const QObject* Obj)
{
    return THostRegistry::Instance().Find(Obj->metaObject(), true);
}

Variant PublishedValue(const QMetaProperty& P, QObject* Obj)
{
    const QVariant V = P.read(Obj);
    if (P.isEnumType())
        return Variant(std::int32_t(V.toInt()));  // numbers, not names
    return HostValueToVariant(V);
}

}  // namespace

// The first method in GetMethods order that accepts the arguments wins, so that order settles ties
// between overloads.
const THostMethod* FindMatchingMethod(const QObject* Obj, const QString& Name, const std::vector<int>& ArgKinds)
{
    const THostClass* C = RegistryClassOf(Obj);
    if (!C)
        return nullptr;
    const THostMethod* Last = nullptr;
    for (const THostMethod* M : C->GetMethods()) {
        if (!SameName(M->Name, Name))
            continue;
        // Remembered before the parameter count is compared, so the fallback may have a different
        // number of parameters than the call. With one-parameter overloads A and B and two
        // arguments, B is returned.
        Last = M;
        if (M->Params.size() != ArgKinds.size())
            continue;
        bool Accepts = true;
        for (size_t i = 0; i < ArgKinds.size() && Accepts; ++i)
            Accepts = ParamAccepts(*M->Params[i].Type, ArgKinds[i]);
        if (Accepts)
            return M;
    }
    return Last;
}

void TScriptExpression::CallMember(const TExItem& Item)
{
    THtMemberAccess::CallMember(*this, Item);
}

// The object lies directly below its arguments. With m = 4 and two parameters the object is in
// slot 2 and the arguments are in 3 and 4; dropping two from the count leaves slot 2 on top for
// the result.
void THtMemberAccess::CallMember(TScriptExpression& Ex, const TExItem& Item)
{
    if (Item.ScriptClass) {
        CallClassLevel(Ex, Item);
        return;
    }
    THtScriptParser& Engine = Ex.Parser();
    const QString& Name = Item.MethodName.value_or(QString());
    const int m = Ex.RunStackCount - 1;
    // The object's slot must not lie below fBase. With fBase 0, m = 1 and two parameters its index
    // would be -1, so this raises before the stack is indexed.
    if (m - Ex.fBase < Item.ParamCount)
        Engine.RuntimeError(QStringLiteral("Object expected"));
    TExVariable* Slot = Ex.RunStack[size_t(m - Item.ParamCount)];
    if (Slot)
        TScriptExpression::Refresh(*Slot);
    // A copy, because storing the result later overwrites the slot this value came from.
    const Variant V = Slot ? Slot->RawValue() : Variant();
    if (CallValueMember(Ex, Item, V, m))
        return;
    const bool Free = SameName(Name, QStringLiteral("free"));
    // Freeing a Null variable does nothing and stores no result. This has to come before the
    // object checks, which would raise for it.
    if (Free && (V.IsNull() || (V.Kind() == varInteger && V.RawInt() == 0)))
        return;
    if (V.IsObject() && V.Handle() == 0)
        Engine.RuntimeError(QStringLiteral("Object is nul"));
    if (!V.IsObject())
        Engine.RuntimeErrorFmt(QStringLiteral("Object instance expected. Method: %s"), {Name});
    QObject* Obj = VariantToObject(V);
    // A record is read by field name from its wrapper on each evaluation; neither the item's cache
    // nor the class lookup takes part.
    if (const auto* Record = qobject_cast<const HostBinding::THtRecordWrapper*>(Obj)) {
        QVariant Field;
        (void)Record->ReadField(Name, Field);
        Ex.RunStackCount -= Item.ParamCount;
        Ex.StoreResult(HostValueToVariant(Field));
        return;
    }
    CallObjectMember(Ex, Item, Obj, m);
}

// Arrays, texts and numbers; false when V is to be taken as an object.
bool THtMemberAccess::CallValueMember(TScriptExpression& Ex, const TExItem& Item, const Variant& V, int m)
{
    THtScriptParser& Engine = Ex.Parser();
    const QString& Name = Item.MethodName.value_or(QString());
    // The index is read from the top of the stack below. Without a parameter the top would be the
    // array or text itself, hence the check first.
    if ((V.IsArray() || (IsText(V) && Name == u"[")) && Item.ParamCount < 1)
        Engine.RuntimeErrorFmt(QStringLiteral("Index expected for member %s"), {Name});
    if (V.IsArray()) {
        const Variant& Element = V.Element(Ex.RightValue().ToInt32());
        // Text elements are built anew from their text; other elements are copied as they are.
        // Either way the result is complete before the stack changes.
        const Variant Result = Element.Kind() == varOleStr ? Variant(Element.RawText()) : Element;
        Ex.RunStackCount -= 1;
        Ex.StoreResult(Result);
        return true;
    }
    // Document text gets no host binding, helpers included.
    const THtScriptGlobal* G = Engine.IsDocumentProfile() ? nullptr : Engine.ScriptGlobal();
    switch (V.Kind()) {
    case varInteger:
        if (V.RawInt() == 0 && SameName(Name, QStringLiteral("free")))
            return true;
        if (G && G->IntegerHelper) {
            CallHelper(Ex, Item, V, G->IntegerHelper, m);
            return true;
        }
        return false;
    case varSingle:
    case varDouble:
        // The two float kinds have separate helpers; a missing one sends the value on to the
        // object path, which raises for it.
        if (const THostClass* H = G ? (V.Kind() == varSingle ? G->SingleHelper : G->DoubleHelper) : nullptr) {
            CallHelper(Ex, Item, V, H, m);
            return true;
        }
        return false;
    case varOleStr:
    case varUString:
        if (Name == u"[") {
            const std::int32_t Pos = Ex.RightValue().ToInt32();
            // Positions start at 1. For "abc", position 1 gives "a" and 3 gives "c", while 0 and 4
            // raise.
            if (Pos < 1 || Pos > V.RawText().size())
                Engine.RuntimeErrorFmt(QStringLiteral("Character index %d out of range"), {Pos});
            Ex.RunStackCount -= 1;
            Ex.StoreResult(Variant(QString(V.RawText()[Pos - 1])));
            return true;
        }
        if (G && G->StringHelper) {
            // Rebuilding the value from its text gives the helper the same kind of Variant for
            // both text kinds.
            CallHelper(Ex, Item, Variant(V.RawText()), G->StringHelper, m);
            return true;
        }
        return false;
    default: return false;
    }
}

// Calls a helper's method with the value itself as the instance. The method is cached in the item
// together with its helper, since the same item may meet an integer on one evaluation and a text
// on the next.
void THtMemberAccess::CallHelper(TScriptExpression& Ex, const TExItem& Item, const Variant& V, const THostClass* H,
                                 int m)
{
    THtScriptParser& Engine = Ex.Parser();
    const QString& Name = Item.MethodName.value_or(QString());
    // Only the count drops. The argument slots stay in place, and m still points at the last one
    // when DoInvoke reads them.
    Ex.RunStackCount -= Item.ParamCount;
    if (!Item.Cache)
        Item.Cache = std::make_shared<THtMemberCache>();
    THtMemberCache& C = *Item.Cache;
    if (C.Helper != H)
        C.Clear();
    C.Helper = H;
    if (!C.HtMethod) {
        if (!H || !H->Helped)
            Engine.RuntimeError(QStringLiteral("No type info for helper"));
        // Helper methods are matched by name and parameter count, not by argument kinds, so the
        // first declared one with the right count is taken.
        for (const THostMethod& M : H->Methods)
            if (SameName(M.Name, Name) && int(M.Params.size()) == Item.ParamCount) {
                C.HtMethod = std::make_unique<THtRTTIMethod>(M);
                break;
            }
        if (!C.HtMethod)
            Engine.RuntimeErrorFmt(QStringLiteral("Method %s not found in class %s"), {Name, QStringLiteral("helper")});
    }
    const QVariant Self = VariantToHost(V, *H->Helped, Name);
    // Starting from V means that a call which leaves Res untouched stores the original value
    // again.
    Variant Res = V;
    C.HtMethod->DoInvoke(Engine, nullptr, &Self, Item.ParamCount, Ex.RunStack, m, Res);
    Ex.StoreResult(Res);
}

// Class-level calls have no object slot, so the arguments are the topmost ParamCount slots. The
// class's catch-all handler is asked first; when it declines, a script method is looked up by name
// and argument kinds.
void THtMemberAccess::CallClassLevel(TScriptExpression& Ex, const TExItem& Item)
{
    THtScriptParser& Engine = Ex.Parser();
    TScriptClass& Class = *Item.ScriptClass;
    const QString& Name = Item.MethodName.value_or(QString());
    const int m = Ex.RunStackCount - 1;
    if (const THtGenericMethodHandler& Handler = Class.InheritedGenericHandler()) {
        Variant Res;
        if (Handler(Engine, nullptr, Name, Ex.RunStack, m, Item.ParamCount, false, Res)) {
            Ex.NeedOperands(Item.ParamCount);
            // The result goes into the first argument's slot. With three arguments in slots 2 to 4
            // the count falls from 5 to 3, leaving slot 2 on top; one argument needs no change,
            // and none needs a new slot.
            if (Item.ParamCount > 1)
                Ex.RunStackCount -= Item.ParamCount - 1;
            else if (Item.ParamCount == 0)
                Ex.PushSlot();
            Ex.StoreResult(Res);
            return;
        }
    }
    Ex.NeedOperands(Item.ParamCount);
    TScriptFunc* Func = Class.FindMethod(Name, KindsAt(Ex, m - Item.ParamCount + 1, Item.ParamCount), true);
    if (!Func)
        Engine.RuntimeErrorFmt(QStringLiteral("Method %s not found in class %s"), {Name, Class.Name()});
    Ex.CallScriptFunc(*Func, Item.ParamCount);
}

THtMemberCache& THtMemberAccess::Prepare(TScriptExpression& Ex, const TExItem& Item, QObject* Obj)
{
    if (!Item.Cache)
        Item.Cache = std::make_shared<THtMemberCache>();
    THtMemberCache& C = *Item.Cache;
    if (C.LastClass && C.LastClass != Obj->metaObject())
        C.Clear();
    C.LastClass = Obj->metaObject();
    // The flag is separate from the pointer because finding no handler is also an answer, and
    // without it the class chain would be walked on each evaluation.
    if (!C.HandlerLooked) {
        C.HandlerLooked = true;
        // The nearest script class with a catch-all handler.
        for (const QMetaObject* M = Obj->metaObject(); M && !C.GenericHandlerClass; M = M->superClass())
            if (TScriptClass* S = Ex.Parser().FindClassbyHostClass(M); S && S->InheritedGenericHandler())
                C.GenericHandlerClass = S;
    }
    return C;
}

// Searches the script classes registered for the object's host classes, nearest first, so a
// derived class hides its ancestors. The walk ends before the root class, which has no superclass.
TScriptFunc* THtMemberAccess::FindHostMethod(TScriptExpression& Ex, const QObject* Obj, const QString& Name,
                                             const std::vector<int>& Kinds)
{
    for (const QMetaObject* M = Obj->metaObject(); M && M->superClass(); M = M->superClass()) {
        TScriptClass* S = Ex.Parser().FindClassbyHostClass(M);
        if (!S)
            continue;
        // "[" and "[__set" stand for the default property's getter and setter. It is chosen by the
        // kind of the first index alone, or 0 when there are no arguments.
        if (Name == u"[" || Name == u"[__set") {
            if (THtClassProperty* P = S->FindDefaultProperty(Kinds.empty() ? 0 : Kinds.front()))
                return Name == u"[" ? P->Getter : P->Setter;
            continue;
        }
        if (TScriptFunc* F = S->FindMethod(Name, Kinds, false))
            return F;
    }
    return nullptr;
}

// Finds how the member is read and notes it in the cache. The order decides which wins when names
// clash: script method, registry method, Qt property, then the registry's indexed or plain
// property, and last a field. Obj is a reference because an indexed read may have to move on to an
// inner object.
void THtMemberAccess::ResolveMember(TScriptExpression& Ex, const TExItem& Item, THtMemberCache& C, QObject*& Obj, int m)
{
    const QString& Name = Item.MethodName.value_or(QString());
    const int First = m - Item.ParamCount + 1;
    C.Resolved = true;
    const std::vector<int> Kinds = KindsAt(Ex, First, Item.ParamCount);
    if ((C.Func = FindHostMethod(Ex, Obj, Name, Kinds))) {
        C.Kind = ftMethod;
        return;
    }
    const THostClass* R = RegistryClassOf(Obj);
    // A method the registry declares for the class or an ancestor, the
    // overload that accepts the arguments first.
    for (const THostClass* K = R; K; K = K->Parent)
        if (K->FindDeclaredMethod(Name)) {
            C.HtMethod = std::make_unique<THtRTTIMethod>(*FindMatchingMethod(Obj, Name, Kinds));
            C.Kind = ftHtMethod;
            return;
        }
    const QMetaObject* Meta = Obj->metaObject();
    for (int i = 0; i < Meta->propertyCount(); ++i)
        if (SameName(QLatin1String(Meta->property(i).name()), Name)) {
            C.Published = Meta->property(i);
            C.Kind = ftPropertyInfo;
            return;
        }
    if (R && Item.ParamCount > 0) {
        if (const THostIndexedProperty* P = R->FindIndexedProperty(Name); P && P->ReadMethod) {
            C.HtMethod = std::make_unique<THtRTTIMethod>(*P->ReadMethod);
            C.Kind = ftHtMethod;
            return;
        }
        // An index on a class-typed property applies to the object that the property returns. For
        // X.Items[3], Items is read first and the default indexed property of its object is then
        // called with 3.
        if (const THostProperty* P = R->FindProperty(Name); P && P->Type->Kind == THostTypeKind::Class && P->Read) {
            QObject* Inner = P->Read(Obj).value<QObject*>();
            if (!Inner)
                throw EHtScriptException(QStringLiteral("Cannot get property value of nil object"));
            const THostClass* IR = RegistryClassOf(Inner);
            if (const THostIndexedProperty* D = IR ? IR->FindIndexedProperty(QStringLiteral("[")) : nullptr;
                D && D->ReadMethod) {
                // The caller invokes the cached method on Obj, so it must now be the inner object
                // that owns the method.
                Obj = Inner;
                C.HtMethod = std::make_unique<THtRTTIMethod>(*D->ReadMethod);
                C.Kind = ftHtMethod;
                C.LastClass = Inner->metaObject();  // resolved again on the next evaluation
                return;
            }
        }
    } else if (R) {
        if ((C.Prop = R->FindProperty(Name))) {
            C.Kind = ftRttiProperty;
            return;
        }
    }
    if (R && (C.Field = R->FindField(Name)))
        C.Kind = ftRTTIField;
    else
        C.Resolved = false;
}

void THtMemberAccess::CallObjectMember(TScriptExpression& Ex, const TExItem& Item, QObject* Obj, int m)
{
    THtScriptParser& Engine = Ex.Parser();
    const QString& Name = Item.MethodName.value_or(QString());
    // Fetched before the call because a destructor has to clear this slot afterwards.
    TExVariable* ObjectSlot = Ex.RunStack[size_t(m - Item.ParamCount)];
    THtMemberCache& C = Prepare(Ex, Item, Obj);
    Ex.RunStackCount -= Item.ParamCount;
    Variant Res;
    // The handler is asked on each evaluation, even when the member is already resolved, and its
    // true result ends the read. The false argument marks a read; assignments pass true.
    if (C.GenericHandlerClass
        && C.GenericHandlerClass->InheritedGenericHandler()(Engine, Obj, Name, Ex.RunStack, m, Item.ParamCount, false,
                                                            Res)) {
        Ex.StoreResult(Res);
        return;
    }
    if (!C.Resolved)
        ResolveMember(Ex, Item, C, Obj, m);
    if (!C.Resolved)
        Engine.RuntimeErrorFmt(QStringLiteral("Method %s not found in class %s"),
                               {Name, QString::fromLatin1(Obj->metaObject()->className())});
    switch (C.Kind) {
    case ftPropertyInfo: Ex.StoreResult(PublishedValue(C.Published, Obj)); break;
    case ftMethod: {
        TScriptFunc& F = *C.Func;
        F.Run(Engine, Obj, Ex.RunStack, m, Item.ParamCount, Res);
        // Freeing through a program variable leaves that variable Null.
        if (F.IsDestructor && ObjectSlot && !ObjectSlot->IsTemp())
            ObjectSlot->SetNull();
        // A function with result type 0 returns nothing, so the slot is not overwritten.
        if (F.ResultType != 0)
            Ex.StoreResult(Res);
        break;
    }
    case ftRttiProperty:
        if (!C.Prop->Read)
            Engine.RuntimeErrorFmt(QStringLiteral("Property %s has no getter"), {C.Prop->Name});
        // The engine is passed as the owner of any record wrapper the conversion creates.
        Ex.StoreResult(HostToVariant(C.Prop->Read(Obj), C.Prop->Type, Engine));
        break;
    case ftRTTIField: Ex.StoreResult(HostToVariant(C.Field->Read(Obj), C.Field->Type, Engine)); break;
    default:  // ftHtMethod
        C.HtMethod->DoInvoke(Engine, Obj, nullptr, Item.ParamCount, Ex.RunStack, m, Res);
        Ex.StoreResult(Res);
    }
}
