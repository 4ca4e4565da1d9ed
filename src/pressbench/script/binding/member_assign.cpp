/*
 * Carries out assignments to array elements, characters and object members. The new value comes
 * from the expression's AssignVar, while the target and its index arguments lie on the run stack.
 * AssignMember changes arrays and texts in place; for objects it prepares the item's cache, offers
 * the value to a catch-all handler, then lets ResolveSetter choose the way to write. A compound
 * operator is applied after that, because reading the old value depends on the resolved kind, and
 * WriteMember stores the outcome.
 */
#include "member_access.h"

#include "host_values.h"

#include "pressbench/script/engine/object_handles.h"

#include <QPointer>

namespace {

// The event value of shape TypeName bound to Func (none: cleared); an
// invalid value for shapes scripts cannot serve.
QVariant EventFor(const QString& TypeName, TScriptFunc* Func)
{
    // The event can outlive the script function. The guarded pointer turns null when the function
    // is destroyed, and the event then does nothing when it fires.
    const QPointer<TScriptFunc> F(Func);
    // Without a function the value holds an empty event of the right type. That is still a valid
    // QVariant, so clearing an event can be told apart from an unknown shape.
    if (TypeName == u"TNotifyEvent")
        return QVariant::fromValue(Func ? TNotifyEvent([F](QObject* S) {
            if (F)
                F->AsNotifyEvent(S);
        })
                                        : TNotifyEvent());
    if (TypeName == u"TCloseQueryEvent")
        return QVariant::fromValue(Func ? TCloseQueryEvent([F](QObject* S, bool& CanClose) {
            if (F)
                F->AsCloseQueryEvent(S, CanClose);
        })
                                        : TCloseQueryEvent());
    if (TypeName == u"TMouseEvent")
        return QVariant::fromValue(Func ? TMouseEvent([F](QObject* S, int B, int Sh, int X, int Y) {
            if (F)
                F->AsMouseDown(S, B, Sh, X, Y);
        })
                                        : TMouseEvent());
    if (TypeName == u"TMouseMoveEvent")
        return QVariant::fromValue(Func ? TMouseMoveEvent([F](QObject* S, int Sh, int X, int Y) {
            if (F)
                F->AsMouseMove(S, Sh, X, Y);
        })
                                        : TMouseMoveEvent());
    return {};
}

void WriteEvent(THtScriptParser& Engine, const THostProperty& P, QObject* Obj, const Variant& Value)
{
    // Null, a nil object and the integer 0 each clear the event.
    const bool Clear = Value.IsNull() || (Value.IsObject() && Value.Handle() == 0)
                       || (Value.Kind() == varInteger && Value.RawInt() == 0);
    // The handle must belong to a script function; the cast gives null for other objects.
    TScriptFunc* Func =
        Value.IsObject() && !Clear ? qobject_cast<TScriptFunc*>(ObjectHandles::Lookup(Value.Handle())) : nullptr;
    if (!Clear && !Func)
        return;  // any other value leaves the event as it is
    const QVariant Event = EventFor(P.Type->Name, Func);
    // The shape is checked when clearing too, so an unsupported event type raises in both cases.
    if (!Event.isValid())
        Engine.RuntimeErrorFmt(QStringLiteral("Event type %s is not supported"), {P.Name});
    P.Write(Obj, Event);
}

// The setter is called as Setter(index, value), so this serves properties with a single index.
// Both values are converted to the setter's own parameter types first.
void WriteIndexed(const THostMethod& Setter, QObject* Obj, const Variant& Index, const Variant& Value)
{
    QVariantList Args{VariantToHost(Index, *Setter.Params.at(0).Type, Setter.Name),
                      VariantToHost(Value, *Setter.Params.at(1).Type, Setter.Name)};
    (void)Setter.Invoke(Obj, Args);
}

// The old value is the left operand: with 10 stored, subtracting 3 gives 7. An operator without a
// case here simply yields the new value.
Variant Combine(TExOperation Op, const Variant& Old, const Variant& V)
{
    switch (Op) {
    case eoPlus: return VarAdd(Old, V);
    case eoMinus: return VarSub(Old, V);
    case eoMul: return VarMul(Old, V);
    case eoDiv: return VarRDiv(Old, V);
    default: return V;
    }
}

// The member's current value for a compound assignment.
Variant CurrentValue(THtScriptParser& Engine, const THtMemberCache& C, QObject* Obj, const QString& Name)
{
    if (C.Kind == ftPropertyInfo)
        return HostValueToVariant(C.Published.read(Obj));
    if (C.Kind == ftRttiProperty && C.Prop && C.Prop->Read)
        return HostToVariant(C.Prop->Read(Obj), C.Prop->Type, Engine);
    if (C.Kind == ftRTTIField && C.Field->Read)
        return HostToVariant(C.Field->Read(Obj), C.Field->Type, Engine);
    // Reached for script setters and indexed properties, whose old value is not read here, and for
    // members that have no reader.
    Engine.RuntimeErrorFmt(QStringLiteral("Compound assignment to %s is not supported"), {Name});
}

}  // namespace

void THtMemberAccess::AssignMember(TScriptExpression& Ex, const TExItem& Item)
{
    THtScriptParser& Engine = Ex.Parser();
    const int t = Ex.RunStackCount - 1;
    // The target lies below its index arguments and must not be below fBase, just as for reads.
    if (t - Ex.fBase < Item.ParamCount)
        Engine.RuntimeError(QStringLiteral("Object expected"));
    TExVariable* Target = Ex.RunStack[size_t(t - Item.ParamCount)];
    if (!Target)
        Engine.RuntimeError(QStringLiteral("Variable or property expected"));
    // A reference into the slot, so the array and text branches below change the variable itself.
    Variant& Value = Target->RawValue();
    if (Value.IsArray()) {
        if (Item.ParamCount < 1)
            Engine.RuntimeError(QStringLiteral("Array index expected"));
        Value.SetElement(Ex.RightValue().ToInt32(), Ex.AssignVar);
        return;
    }
    if (Value.Kind() == varUString || Value.Kind() == varOleStr) {
        if (Item.ParamCount < 1)
            Engine.RuntimeError(QStringLiteral("String index expected"));
        const std::int32_t Pos = Ex.RightValue().ToInt32();
        if (Pos < 1 || Pos > Value.RawText().size())
            Engine.RuntimeErrorFmt(QStringLiteral("Character index %d out of range"), {Pos});
        const Variant& A = Ex.AssignVar;
        // A word is taken as a character code, so 65 becomes "A" and not "65". Of a longer text
        // only the first character is used.
        const QString Text = A.Kind() == varWord ? QString(QChar(char16_t(A.RawInt()))) : A.ToString();
        if (Text.isEmpty())
            Engine.RuntimeError(QStringLiteral("Character expected"));
        QString S = Value.RawText();
        // Positions start at 1: assigning "x" to position 2 of "abc" changes index 1 and gives
        // "axc".
        S[Pos - 1] = Text[0];
        const TVarKind Kind = Value.Kind();
        Value = Variant(S);
        // The rebuilt text may have another kind than the variable had, so the old kind is put
        // back.
        Value.Relabel(Kind);
        return;
    }
    QObject* Obj = Target->AsObject();
    THtMemberCache& C = Prepare(Ex, Item, Obj);
    // A copy, since the handler receives it by reference and a compound operator replaces it,
    // while ResolveSetter still looks at AssignVar.
    Variant Assigned = Ex.AssignVar;
    if (C.GenericHandlerClass
        && C.GenericHandlerClass->InheritedGenericHandler()(Engine, Obj, Item.MethodName.value_or(QString()),
                                                            Ex.RunStack, t, Item.ParamCount, true, Assigned))
        return;
    if (!C.Resolved)
        ResolveSetter(Ex, Item, C, Obj, t);
    if (!C.Resolved)
        Engine.RuntimeErrorFmt(QStringLiteral("Property '%s' not found or is read-only"),
                               {Item.MethodName.value_or(QString())});
    // The setter was chosen by the kind of the right-hand operand; only now is the old value read
    // and combined with it.
    if (Ex.fAssignOperation != eoNone)
        Assigned =
            Combine(Ex.fAssignOperation, CurrentValue(Engine, C, Obj, Item.MethodName.value_or(QString())), Assigned);
    WriteMember(Ex, Item, C, Obj, t, Assigned);
}

// Tries a script setter, a writable Qt property, a registry property and last a field. Members
// that cannot be written are passed over, so a read-only Qt property does not hide a writable
// registry property of the same name.
void THtMemberAccess::ResolveSetter(TScriptExpression& Ex, const TExItem& Item, THtMemberCache& C, QObject*& Obj, int t)
{
    const QString Name = Item.MethodName.value_or(QString());
    C.Resolved = true;
    // The setter takes the index arguments and then the value.
    std::vector<int> Kinds = KindsAt(Ex, t - Item.ParamCount + 1, Item.ParamCount);
    Kinds.push_back(Ex.AssignVar.Kind());
    // For the default property the name becomes "[__set", which FindHostMethod answers with the
    // property's setter.
    if ((C.Func = FindHostMethod(Ex, Obj, Name + QStringLiteral("__set"), Kinds))) {
        C.Kind = ftFunction;
        return;
    }
    const QMetaObject* Meta = Obj->metaObject();
    for (int i = 0; i < Meta->propertyCount() && Item.ParamCount == 0; ++i)
        if (Name.compare(QLatin1String(Meta->property(i).name()), Qt::CaseInsensitive) == 0
            && Meta->property(i).isWritable()) {
            C.Published = Meta->property(i);
            C.Kind = ftPropertyInfo;
            return;
        }
    const THostClass* R = THostRegistry::Instance().Find(Meta, true);
    // Shared by the plain and indexed cases below; WriteMember tells them apart by whether Indexed
    // is set.
    C.Kind = ftRttiProperty;
    if (R && Item.ParamCount == 0 && (C.Prop = R->FindProperty(Name)) && C.Prop->Write)
        return;
    if (R && Item.ParamCount > 0) {
        if ((C.Indexed = R->FindIndexedProperty(Name)) && C.Indexed->WriteMethod)
            return;
        if (const THostProperty* P = R->FindProperty(Name); P && P->Type->Kind == THostTypeKind::Class && P->Read) {
            // A nil inner object is no error at this point; the search goes on to the fields.
            QObject* Inner = P->Read(Obj).value<QObject*>();
            const THostClass* IR = Inner ? THostRegistry::Instance().Find(Inner->metaObject(), true) : nullptr;
            if ((C.Indexed = IR ? IR->FindIndexedProperty(QStringLiteral("[")) : nullptr) && C.Indexed->WriteMethod) {
                // The setter belongs to the inner object, so the caller's pointer has to move
                // there before the write.
                Obj = Inner;
                C.LastClass = Inner->metaObject();  // resolved again on the next assignment
                return;
            }
        }
    }
    C.Kind = ftRTTIField;
    if (R && (C.Field = R->FindField(Name)) && C.Field->Write)
        return;
    C.Resolved = false;
}

void THtMemberAccess::WriteMember(TScriptExpression& Ex, const TExItem& Item, THtMemberCache& C, QObject* Obj, int t,
                                  const Variant& Value)
{
    THtScriptParser& Engine = Ex.Parser();
    switch (C.Kind) {
    case ftFunction: {
        // Drops the target and its indexes, then puts the value just above the last index as one
        // more argument. With t = 3 and one index, the target is in slot 2, the index in 3 and the
        // value in 4; the count falls from 4 to 2 and the setter gets two arguments ending at slot
        // 4.
        Ex.RunStackCount -= Item.ParamCount + 1;
        Ex.TakeTemp(t + 1);
        Ex.RunStack[size_t(t + 1)]->RawValue() = Value;
        Variant Res;
        C.Func->Run(Engine, Obj, Ex.RunStack, t + 1, Item.ParamCount + 1, Res);
        return;
    }
    case ftPropertyInfo: {
        const QMetaType Type = C.Published.metaType();
        if (Type.flags() & QMetaType::PointerToQObject) {
            // A host type made up on the spot from the property's class, so that VariantToHost
            // applies its usual handle and class checks.
            THostType Class;
            Class.Kind = THostTypeKind::Class;
            Class.MetaType = Type.metaObject();
            C.Published.write(Obj, VariantToHost(Value, Class, Item.MethodName.value_or(QString())));
        } else if (Value.IsArray()) {
            // An array is written as a set's bit mask: elements 0 and 3 give 1 + 8 = 9.
            C.Published.write(Obj, SetFromArray(Value));
        } else {
            // Whole numbers go as 64-bit integers, floats as doubles and the rest as text; Qt then
            // converts them to the property's type.
            C.Published.write(Obj, Value.IsNumeric() && !Value.IsFloat() ? QVariant(qlonglong(Value.ToInt64()))
                                   : Value.IsFloat()                     ? QVariant(Value.ToDouble())
                                                                         : QVariant(Value.ToString()));
        }
        return;
    }
    case ftRttiProperty:
        // Indexed has to be tested first, because Prop is not set for an indexed write.
        if (C.Indexed)
            WriteIndexed(*C.Indexed->WriteMethod, Obj, Ex.RightValue(), Value);
        else if (C.Prop->Type->Kind == THostTypeKind::Method)
            WriteEvent(Engine, *C.Prop, Obj, Value);
        else
            C.Prop->Write(Obj, VariantToHost(Value, *C.Prop->Type, C.Prop->Name));
        return;
    default:  // ftRTTIField
        // An index on a class-typed field writes through the default property of the object it
        // holds. That object is read and looked up on each write, so replacing the field's object
        // needs no cache reset.
        if (Item.ParamCount == 1 && C.Field->Type->Kind == THostTypeKind::Class) {
            QObject* Inner = C.Field->Read(Obj).value<QObject*>();
            if (!Inner)
                Engine.RuntimeError(QStringLiteral("Object is nul"));
            const THostClass* IR = THostRegistry::Instance().Find(Inner->metaObject(), true);
            const THostIndexedProperty* D = IR ? IR->FindIndexedProperty(QStringLiteral("[")) : nullptr;
            if (!D || !D->WriteMethod)
                Engine.RuntimeErrorFmt(QStringLiteral("Class %s has no default property"),
                                       {QString::fromLatin1(Inner->metaObject()->className())});
            WriteIndexed(*D->WriteMethod, Inner, Ex.RightValue(), Value);
            return;
        }
        // Called only for its error on a value that is not an array; the mask is dropped and the
        // conversion below produces what is written.
        if (C.Field->Type->Kind == THostTypeKind::Set)
            (void)SetFromArray(Value);  // a set field takes only a set
        C.Field->Write(Obj, VariantToHost(Value, *C.Field->Type, C.Field->Name));
    }
}
