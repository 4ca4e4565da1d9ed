// Evaluation of a parsed expression: a stack of references to variables,
// where a slot refers either to a program variable (pushed by reference,
// copied only when an operator writes) or to the temporary of its own slot.

#include "expression.h"
#include "statements.h"

#include "object_handles.h"
#include "pressbench/script/binding/member_access.h"

#include <algorithm>
#include <utility>

namespace {

// Runs an expression's postfix items: Calc walks the list, EvalItem pushes operands or calls a
// handler, and the one slot left at the end is the result. RunStack holds the references and
// TempStack the temporaries that receive results; both are resized together. They belong to the
// expression, not to one run, so a nested Calc of the same expression starts at the current count,
// which fBase marks. After SetAssignment the last item is not evaluated but receives AssignVar.
constexpr int SlotStep = 64;

}  // namespace

// Slots.

void TScriptExpression::EnsureFreeSlots()
{
    if (int(RunStack.size()) - RunStackCount < SlotStep) {
        RunStack.resize(RunStack.size() + SlotStep, nullptr);
        TempStack.resize(RunStack.size());
    }
}

// Points the slot at its own temporary, creating it or releasing its old content. One growth step
// is enough because a slot is taken at most one past the end. TempStack holds pointers, so growth
// moves no TExVariable and the references in RunStack stay valid.
void TScriptExpression::TakeTemp(int Slot)
{
    if (int(TempStack.size()) < Slot + 1) {
        RunStack.resize(RunStack.size() + SlotStep, nullptr);
        TempStack.resize(RunStack.size());
    }
    std::unique_ptr<TExVariable>& Temp = TempStack[size_t(Slot)];
    if (!Temp)
        Temp = std::make_unique<TExVariable>(QString(), nullptr, 0, true);
    else
        Temp->Release();
    RunStack[size_t(Slot)] = Temp.get();
}

TExVariable& TScriptExpression::PushSlot()
{
    TakeTemp(RunStackCount);
    return *RunStack[size_t(RunStackCount++)];
}

// Gives the slot a value that an operator may overwrite. For a + 1 with a = 5 the slot refers to a
// itself, so 5 is copied to the temporary and the 6 lands there, not in a. A slot that refers to
// nothing becomes Empty.
void TScriptExpression::MakeWritable(int Slot)
{
    TExVariable* V = RunStack[size_t(Slot)];
    // A temporary is written in place; its object value keeps its kind so
    // that two object results still compare as objects.
    if (V && V->IsTemp())
        return;
    const Variant Copy = V ? V->RawValue() : Variant();
    TakeTemp(Slot);
    RunStack[size_t(Slot)]->RawValue() = Copy;
}

// Lets the OnGetVar hook supply a program variable's current value. This has to happen before
// MakeWritable copies the value, since a temporary is skipped here.
void TScriptExpression::Refresh(TExVariable& V)
{
    if (!V.IsTemp() && V.Hooks() && V.Hooks()->OnGetVar)
        V.Hooks()->OnGetVar(V);
}

void TScriptExpression::NeedOperands(int Count) const
{
    // Values below the base belong to an outer evaluation of this expression.
    if (RunStackCount - fBase < Count)
        throw EHtScriptException(QStringLiteral("Error in expression"));
}

void TScriptExpression::ClearFrom(int Base)
{
    // Fills to the end of the stack, not just to the old count: operators pop by lowering the
    // count and leave their references above it.
    std::fill(RunStack.begin() + Base, RunStack.end(), nullptr);
    RunStackCount = Base;
}

// Valid only after MakeWritable on that slot; before it, this could be the value of a program
// variable or a null slot.
Variant& TScriptExpression::LeftValue()
{
    return RunStack[size_t(RunStackCount - 2)]->RawValue();
}

const Variant& TScriptExpression::RightValue() const
{
    return ValueAt(RunStackCount - 1);
}

// Calc.

Variant TScriptExpression::Calc()
{
    if (!fCompiled)
        Compile();
    THtScriptParser& Engine = Parser();
    EnsureFreeSlots();
    Engine.CurrentExpression = this;
    Engine.DebuggerCheckpoint();
    if (Engine.FHalt)
        return Variant();
    Engine.fDebugLastExecutedPos = ScriptPos;
    const int Base = RunStackCount;
    // The target is the last item and is left to StoreIntoTarget, so an assignment with three
    // items evaluates only 0 and 1. Without assignment, an empty expression gives -1 here and
    // fails in ResultOf.
    const int Last = ItemsCount() - (fIsAssign ? 2 : 1);
    Engine.EnterEvaluation();
    const int OuterBase = std::exchange(fBase, Base);
    const auto Unwind = [&] {
        ClearFrom(Base);
        fBase = OuterBase;
        Engine.LeaveEvaluation();
        // The first line recorded is kept, so an error passing through nested evaluations keeps
        // the line of the innermost one.
        if (Engine.ExceptionLine == 0)
            Engine.ExceptionLine = Line;
    };
    try {
        try {
            for (int i = 0; i <= Last; ++i) {
                // Set again for each item, because a call made by the previous item may have
                // evaluated other expressions.
                Engine.CurrentExpression = this;
                Engine.CountStep();
                const TExItem& Item = FItems[size_t(i)];
                if (Item.ItemType != xtIncompleteBool) {
                    EvalItem(Item);
                    continue;
                }
                // Short circuit. For "a and b" the items are a, marker, b, "and", with LeftIndex 3
                // in the marker. If a is False, a second False stands in for b, i becomes 2 and
                // the loop goes on at 3, where "and" finds two operands. With any other left value
                // the marker pushes nothing and b is evaluated.
                TExVariable* Top = RunStackCount > 0 ? RunStack[size_t(RunStackCount - 1)] : nullptr;
                if (Top)
                    Refresh(*Top);
                if (Top && Top->RawValue().Kind() == varBoolean && !Top->RawValue().RawBool()) {
                    PushSlot().RawValue() = Variant(false);
                    i = Item.LeftIndex - 1;  // on to the "and"
                }
            }
        } catch (const EVariantError& E) {
            // Failed coercions are run-time errors of the running expression.
            Engine.RuntimeError(E.Message());
        }
        Variant Result;
        if (fIsAssign)
            StoreIntoTarget(FItems.back());
        else
            Result = ResultOf(Base);
        ClearFrom(Base);
        fBase = OuterBase;
        Engine.LeaveEvaluation();
        return Result;
    } catch (const Exception& E) {
        Unwind();
        Engine.CurrentExpression = this;
        Engine.ReportException(E);
        throw;
    } catch (...) {
        Unwind();
        throw;
    }
}

Variant TScriptExpression::ResultOf(int Base)
{
    if (RunStackCount - Base != 1)
        Parser().RuntimeError(QStringLiteral("Error in expression"));
    TExVariable* V = RunStack[size_t(Base)];
    if (!V)
        return Variant();
    Refresh(*V);
    // Reports only a bare variable that was never given a value; an Empty temporary is returned as
    // it is.
    if (!V->IsTemp() && V->RawValue().IsEmpty() && !V->IsObject())
        Parser().RuntimeErrorFmt(QStringLiteral("Variable %s is not initialized"), {V->Name()});
    return V->RawValue();
}

void TScriptExpression::EvalItem(const TExItem& Item)
{
    switch (Item.ItemType) {
    case xtOperation: (this->*Item.Proc)(Item.Operation); break;
    case xtString: PushSlot().RawValue() = Item.StringValue ? Variant(*Item.StringValue) : Variant::Null(); break;
    case xtInteger:  // the payload is replaced when the kind is the same
        PushSlot().RawValue().SetInt32(Item.IntValue);
        break;
    case xtInt64: {
        const std::int64_t N = Item.Int64Value;
        Variant& V = PushSlot().RawValue();
        // The kind follows the range: 5 becomes Integer, 3000000000 LongWord, and -5 or 5000000000
        // Int64.
        if (N >= 0 && N <= INT32_MAX)
            V = Variant(std::int32_t(N));
        else if (N > INT32_MAX && N <= std::int64_t(UINT32_MAX))
            V = Variant::OfInteger(varLongWord, N);
        else
            V = Variant(N);
        break;
    }
    case xtFloat: PushSlot().RawValue().SetDouble(Item.FloatValue); break;
    case xtBoolean: PushSlot().RawValue() = Variant(Item.BoolValue); break;
    case xtVar:
        if (int(RunStack.size()) <= RunStackCount)
            TakeTemp(RunStackCount);
        // The value is read only when an operator or call needs it, so in x + f() a change that f
        // makes to x shows in the sum.
        RunStack[size_t(RunStackCount++)] = Item.Variable;
        break;
    case xtClass: PushSlot().RawValue() = ObjectToVariant(Item.ScriptClass); break;
    case xtFunction:
        if (Item.FuncType != ftFunction)
            CallMember(Item);
        else if (Item.FFunc)
            CallScriptFunc(*Item.FFunc, Item.ParamCount);
        else
            CallByName(Item);
        break;
    case xtProcRef: PushSlot().RawValue() = ObjectToVariant(Item.SF); break;
    case xtStatement: {
        Variant R;
        Item.Statement->Calc(R);
        PushSlot().RawValue() = std::move(R);
        break;
    }
    default:  // xtNone, xtBracket
        break;
    }
}

// Assignment mode and variables.

void TScriptExpression::SetAssignment(const Variant& Value, TExOperation AssignOperation)
{
    // Nothing is stored yet, and Calc does not reset the mode, so later runs store as well.
    AssignVar = Value;
    fIsAssign = true;
    fAssignOperation = AssignOperation;
}

void TScriptExpression::StoreIntoTarget(const TExItem& Target)
{
    if (Target.ItemType == xtFunction && Target.FuncType != ftFunction) {
        THtMemberAccess::AssignMember(*this, Target);
        return;
    }
    if (Target.ItemType != xtVar)
        Parser().RuntimeError(QStringLiteral("Variable or property expected"));
    TExVariable& V = *Target.Variable;
    switch (fAssignOperation) {
    case eoPlus: {
        const Variant Old = V.Value();
        // Checked before VarAdd builds the joined text.
        Parser().CheckTextLength(Old.RawText().size() + AssignVar.RawText().size());
        V.SetValue(VarAdd(Old, AssignVar));
        break;
    }
    case eoMinus: V.SetValue(VarSub(V.Value(), AssignVar)); break;
    case eoMul: V.SetValue(VarMul(V.Value(), AssignVar)); break;
    case eoDiv: V.SetValue(VarRDiv(V.Value(), AssignVar)); break;
    default: V.SetValue(AssignVar);
    }
}

// An unknown name reads Empty instead of failing; CallByName relies on this to go on to the class
// lookup.
Variant TScriptExpression::GetVar(const QString& VarName)
{
    TExVariable* V = Parser().FindVariable(VarName, false);
    return V ? V->Value() : Variant();
}

void TScriptExpression::SetVar(const QString& VarName, const Variant& Value)
{
    TExVariable* V = Parser().FindVariable(VarName, false);
    if (!V)
        return;
    // Small integer kinds are widened, so a Byte 200 is stored as Integer 200.
    switch (Value.Kind()) {
    case varSmallint:
    case varShortInt:
    case varByte:
    case varWord: V->SetValue(Variant(Value.ToInt32())); break;
    default: V->SetValue(Value);
    }
}

Variant TScriptExpression::Evaluate(const QString& AExpression)
{
    return CreateAndParse(AExpression)->Calc();
}

// Calls.

void TScriptExpression::StoreResult(const Variant& V)
{
    // The temporary is released before V is read, so V must not be that temporary's own value; the
    // callers here pass locals.
    TakeTemp(RunStackCount - 1);
    RunStack[size_t(RunStackCount - 1)]->RawValue() = V;
}

void TScriptExpression::CallScriptFunc(TScriptFunc& Func, int AParamCount)
{
    THtScriptParser& Engine = Parser();
    if (Engine.IsDocumentProfile() && !Func.Pure)
        Engine.RuntimeErrorFmt(QStringLiteral("Function %s is not allowed in document expressions"), {Func.Name()});
    NeedOperands(AParamCount);
    const int Top = RunStackCount - 1;
    // Arguments that refer to nothing (results of procedures) read Empty.
    for (int Slot = Top - AParamCount + 1; Slot <= Top; ++Slot)
        if (!RunStack[size_t(Slot)]) {
            TakeTemp(Slot);
            RunStack[size_t(Slot)]->RawValue() = Variant();
        }
    // Leaves one slot for the result. With three arguments in slots 4 to 6 the count drops from 7
    // to 5, so slot 4 takes the result, while Top stays 6 for Run to find the arguments.
    if (AParamCount > 1) {
        RunStackCount -= AParamCount - 1;
    } else if (AParamCount == 0) {
        if (int(RunStack.size()) <= RunStackCount)
            TakeTemp(RunStackCount);
        RunStack[size_t(RunStackCount++)] = nullptr;
    }
    Variant Res;
    Func.Run(Engine, nullptr, RunStack, Top, AParamCount, Res);
    if (!Res.IsEmpty() || Func.ResultType != 0)
        StoreResult(Res);
}

void TScriptExpression::CallByName(const TExItem& Item)
{
    THtScriptParser& Engine = Parser();
    const QString& Name = *Item.MethodName;
    // A variable that holds a routine wins over a class of the same name.
    const Variant Callee = GetVar(Name);
    if (Callee.IsObject()) {
        if (auto* Func = qobject_cast<TScriptFunc*>(ObjectHandles::Lookup(Callee.Handle()))) {
            CallScriptFunc(*Func, Item.ParamCount);
            return;
        }
    }
    if (!Engine.FindClassByName(Name))
        Engine.RuntimeErrorFmt(QStringLiteral("Function %s not found"), {Name});
    if (Item.ParamCount < 1)
        Engine.RuntimeErrorFmt(QStringLiteral("Cast to %s needs an argument"), {Name});
    // A cast: the object of the last argument, its class unchecked. Document
    // text never gets an object from a number.
    NeedOperands(std::max(Item.ParamCount, 1));
    TExVariable* Arg = RunStack[size_t(RunStackCount - 1)];
    if (!Arg || (Engine.IsDocumentProfile() && !Arg->IsObject()))
        throw EHtScriptException(QStringLiteral("Object instance expected"));
    const Variant Obj = ObjectToVariant(Arg->AsObject());
    // Keeps only the first argument's slot, which StoreResult then overwrites; the object was
    // already taken from the last one.
    RunStackCount -= Item.ParamCount - 1;
    StoreResult(Obj);
}
