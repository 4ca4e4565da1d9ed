#include "intrinsics.h"

#include "engine.h"
#include "object_handles.h"
#include "script_console.h"

#include "pressbench/script/async/script_async.h"

#include "pressbench/script/library/node_objects.h"

#include "platform/core/format_text.h"

#include <algorithm>
#include <limits>

namespace {

// The arguments of one intrinsic call on the evaluation stack.
class TArgs
{
public:
    TArgs(THtScriptParser& ASender, TScriptStack& AParams, int AStackTop, int ACount)
        : Sender(ASender), Params(AParams), StackTop(AStackTop), Count(ACount)
    {}

    // Argument K (0-based); a call with fewer arguments than the routine
    // reads is a run-time error, not a read past the given ones.
    TExVariable& operator[](int K) const
    {
        TExVariable* V = K >= 0 && K < Count ? Params[size_t(StackTop - Count + 1 + K)] : nullptr;
        if (!V)
            Sender.RuntimeError(QStringLiteral("Not enough actual parameters"));
        return *V;
    }
    // The value of argument K, its read hook fired.
    Variant Value(int K) const { return (*this)[K].Value(); }
    // Argument K as a variable the call may write, else Msg.
    TExVariable& Variable(int K, const QString& Msg) const
    {
        TExVariable& V = (*this)[K];
        if (V.IsTemp())
            Sender.RuntimeError(Msg);
        return V;
    }

    THtScriptParser& Sender;
    TScriptStack& Params;
    int StackTop;
    int Count;
};

using TIntrinsic = void (*)(const TArgs& A, Variant& Res);

// The write hook of a variable changed in place.
void FireSet(TExVariable& V)
{
    if (!V.IsTemp() && V.Hooks() && V.Hooks()->OnSetVar)
        V.Hooks()->OnSetVar(V);
}

Variant MinusOne8()
{
    return Variant::OfInteger(varShortInt, -1);
}

void MakeArray(const TArgs& A, Variant& Res)
{
    TVariantArray Items;
    Items.reserve(size_t(A.Count));
    for (int k = 0; k < A.Count; ++k) {
        const Variant V = A.Value(k);
        if (V.Kind() == varRange)
            Items.push_back(
                Variant::OfArray({Variant(std::int64_t(V.RangeLow())), Variant(std::int64_t(V.RangeHigh()))}));
        else
            Items.push_back(V);  // object values stay handles
    }
    Res = Variant::OfArray(std::move(Items));
}

void ReleaseObjectFunc(const TArgs& A, Variant& Res)
{
    Res = A.Value(0);
    if (!Res.IsObject())
        A.Sender.RuntimeError(QStringLiteral("Object instance expected"));
    if (QObject* Obj = ObjectHandles::Lookup(Res.Handle()))
        A.Sender.ReleaseObject(Obj);
}

void JQuery(const TArgs& A, Variant& Res)
{
    if (A.Count == 0)
        A.Sender.RuntimeErrorFmt(QStringLiteral("Parameter count mismatch for function %s"), {QStringLiteral("$")});
    TExVariable* Document = A.Count == 1 ? A.Sender.FindVariable(QStringLiteral("document"), false) : nullptr;
    if (A.Count == 1 && !Document)
        A.Sender.RuntimeError(QStringLiteral("JQuery $() function is available only inside HTML document"));
    const Variant Context = Document ? Document->Value() : A.Value(A.Count - 1);
    std::unique_ptr<THtNodeListObject> List = QueryNodes(A.Value(0), VariantToObjectOrNil(Context));
    Res = ObjectToVariant(A.Sender.CreateObject(List.release()));
}

void High(const TArgs& A, Variant& Res)
{
    const Variant V = A.Value(0);
    if (V.IsArray()) {
        Res = Variant(V.ArrayHigh());
        return;
    }
    switch (V.Kind()) {
    case varInteger:
        switch (V.RawInt()) {
        case varSmallint: Res = Variant(std::int32_t(32767)); break;
        case varInteger: Res = Variant(std::numeric_limits<std::int32_t>::max()); break;
        case varByte: Res = Variant(std::int32_t(255)); break;
        case varWord: Res = Variant(std::int32_t(65535)); break;
        case varLongWord: Res = Variant::OfInteger(varLongWord, std::numeric_limits<std::uint32_t>::max()); break;
        case varInt64: Res = Variant(std::numeric_limits<std::int64_t>::max()); break;
        case varUInt64: Res = Variant::OfUInt64(std::numeric_limits<std::uint64_t>::max()); break;
        default: break;
        }
        break;
    case varUString: Res = Variant(std::int32_t(V.RawText().size())); break;
    default: Res = MinusOne8();
    }
}

void Length(const TArgs& A, Variant& Res)
{
    const Variant V = A.Value(0);
    if (V.IsArray())
        Res = Variant(std::int32_t(V.ArrayCount()));
    else if (V.Kind() == varUString)
        Res = Variant(std::int32_t(V.RawText().size()));
    else
        Res = MinusOne8();
}

void Iif(const TArgs& A, Variant& Res)
{
    Res = A.Value(0).ToBool() ? A.Value(1) : A.Value(2);
}

bool NotAbove(const Variant& L, const Variant& R)
{
    const TVarOrder Order = VarCompare(L, R);
    return Order == TVarOrder::Less || Order == TVarOrder::Equal;
}

void InRange(const TArgs& A, Variant& Res)
{
    const Variant V = A.Value(0);
    Res = Variant(NotAbove(A.Value(1), V) && NotAbove(V, A.Value(2)));
}

void Decode(const TArgs& A, Variant& Res)
{
    const Variant V = A.Value(0);
    const int Pairs = (A.Count - 1) / 2;
    for (int i = 0; i < Pairs; ++i)
        if (VarEquals(A.Value(1 + 2 * i), V)) {
            Res = A.Value(2 + 2 * i);
            return;
        }
    Res = A.Count % 2 == 1 ? Variant::Null() : A.Value(A.Count - 1);
}

bool IsSmallOrdinal(const Variant& V)
{
    const TVarKind K = V.Kind();
    return K == varSmallint || K == varInteger || K == varWord || K == varLongWord;
}

// Max and Min: argument 1 only when it is strictly beyond argument 2.
void Extreme(const TArgs& A, Variant& Res, TVarOrder Wins)
{
    const Variant L = A.Value(0);
    const Variant R = A.Value(1);
    if (IsSmallOrdinal(L) && IsSmallOrdinal(R)) {
        const std::int32_t l = L.ToInt32();
        const std::int32_t r = R.ToInt32();
        Res = Variant(Wins == TVarOrder::Greater ? (l > r ? l : r) : (l < r ? l : r));
        return;
    }
    Res = VarCompare(L, R) == Wins ? L : R;
}

void Max(const TArgs& A, Variant& Res)
{
    Extreme(A, Res, TVarOrder::Greater);
}

void Min(const TArgs& A, Variant& Res)
{
    Extreme(A, Res, TVarOrder::Less);
}

void StrIn(const TArgs& A, Variant& Res)
{
    const Variant V = A.Value(0);
    bool Found = false;
    for (int k = 1; k < A.Count && !Found; ++k)
        Found = VarEquals(V, A.Value(k));
    Res = Variant(Found);
}

void Assigned(const TArgs& A, Variant& Res)
{
    const Variant V = A.Value(0);
    switch (V.Kind()) {
    case varInteger: Res = Variant(V.RawInt() != 0); break;
    case varObject:
    case varAny: Res = Variant(V.RawUInt() != 0); break;
    case varEmpty:
    case varNull: Res = Variant(false); break;
    default: Res = Variant(true);
    }
}

TFormatArg FormatArgOf(const Variant& V)
{
    switch (V.Kind()) {
    case varInteger:
    case varInt64: return TFormatArg(V.ToInt32());
    case varSingle:
    case varDouble:
    case varCurrency: return TFormatArg(V.ToDouble());
    default: return V.IsOrdinal() ? TFormatArg(V.ToInt64()) : TFormatArg(V.ToString());
    }
}

void Format(const TArgs& A, Variant& Res)
{
    const Variant Values = A.Value(1);
    TFormatArgs Args;
    for (const Variant& V : Values.Items())
        Args.push_back(FormatArgOf(V));
    Res = Variant(FormatText(A.Value(0).ToString(), Args));
}

void Write(const TArgs& A, Variant&)
{
    for (int k = 0; k < A.Count; ++k)
        SendConsoleMessage(A.Sender, cmtLog, A.Value(k).ToString());
}

TScriptFunc* ScriptFunctionArg(const TArgs& A, int K)
{
    const Variant V = A.Value(K);
    auto* Func = V.IsObject() ? qobject_cast<TScriptFunc*>(ObjectHandles::Lookup(V.Handle())) : nullptr;
    if (!Func)
        A.Sender.RuntimeError(QStringLiteral("Function expected"));
    return Func;
}

// The values a task passes to its routines: the last argument after the
// first two (an array gives its elements).
TVariantArray TaskParams(const TArgs& A)
{
    if (A.Count <= 2)
        return {};
    const Variant V = A.Value(A.Count - 1);
    return V.IsArray() ? V.Items() : TVariantArray{V};
}

void Async(const TArgs& A, Variant&)
{
    THtAsync::Start(A.Sender, ScriptFunctionArg(A, 0), ScriptFunctionArg(A, 1), 0, TaskParams(A));
}

void SetTimeout(const TArgs& A, Variant& Res)
{
    TScriptFunc* After = ScriptFunctionArg(A, 0);
    Res = ObjectToVariant(THtAsync::Start(A.Sender, nullptr, After, A.Value(1).ToInt32(), TaskParams(A)));
}

void ClearInterval(const TArgs& A, Variant&)
{
    const Variant V = A.Value(0);
    if (V.IsEmpty())
        return;
    if (!V.IsObject())
        A.Sender.RuntimeError(QStringLiteral("Variant is not of object type"));
    if (QObject* Obj = ObjectHandles::Lookup(V.Handle()))
        A.Sender.CancelTask(Obj);
}

void Eval(const TArgs& A, Variant& Res)
{
    Res = A.Sender.Evaluate(A.Value(0).ToString());
}

void ExceptionMessage(const TArgs& A, Variant& Res)
{
    const Exception* E = A.Sender.ExceptionObject;
    Res = Variant(E ? E->Message() : QString());
}

void Inc(const TArgs& A, Variant& Res)
{
    TExVariable& V = A.Variable(0, QStringLiteral("Variable required for Inc procedure"));
    const Variant Old = V.Value();
    Variant& Store = V.RawValue();
    if (A.Count < 2) {
        if (Old.Kind() == varInteger)
            Store.SetInt32(std::int32_t(std::uint32_t(Old.RawInt()) + 1U));
        else
            Store = Variant(std::int32_t(std::uint32_t(Old.ToInt32()) + 1U));
    } else {
        const Variant Step = A.Value(1);
        if (Old.Kind() == varInteger)
            Store.SetInt32(std::int32_t(std::uint32_t(Old.RawInt()) + std::uint32_t(Step.ToInt32())));
        else if (Old.Kind() == varInt64)
            Store = Variant(std::int64_t(std::uint64_t(Old.RawInt()) + std::uint64_t(std::int64_t(Step.ToInt32()))));
        else
            Store = VarAdd(Old, Step);
    }
    FireSet(V);
    Res = Variant(Store.ToInt32());
}

void Dec(const TArgs& A, Variant& Res)
{
    TExVariable& V = A.Variable(0, QStringLiteral("Variable required for Dec procedure"));
    const Variant Step = A.Count < 2 ? Variant::OfInteger(varByte, 1) : A.Value(1);
    Res = VarSub(V.Value(), Step);
    V.SetValue(Res);
}

void Delete(const TArgs& A, Variant&)
{
    TExVariable& V = A.Variable(0, QStringLiteral("Variable required for Delete procedure"));
    QString S = V.Value().ToString();
    const std::int64_t Index = A.Value(1).ToInt32();
    const std::int64_t Count = A.Value(2).ToInt32();
    if (Index >= 1 && Index <= S.size() && Count > 0)
        S.remove(qsizetype(Index - 1), qsizetype(std::min<std::int64_t>(Count, S.size() - Index + 1)));
    V.SetValue(Variant(S));
}

void Insert(const TArgs& A, Variant&)
{
    TExVariable& V = A.Variable(1, QStringLiteral("Variable required for Insert procedure"));
    QString S = V.Value().ToString();
    const std::int64_t Index = std::clamp<std::int64_t>(A.Value(2).ToInt32(), 1, S.size() + 1);
    const QString Source = A.Value(0).ToString();
    A.Sender.CheckTextLength(S.size() + Source.size());
    S.insert(qsizetype(Index - 1), Source);
    V.SetValue(Variant(S));
}

void FreeAndNil(const TArgs& A, Variant&)
{
    TExVariable& V = A.Variable(0, QStringLiteral("Variable required for FreeAndNil procedure"));
    const Variant Value = V.Value();
    if (Value.IsEmpty() || Value.IsNull())
        return;
    if (!Value.IsObject())
        A.Sender.RuntimeError(QStringLiteral("Object instance expected"));
    // Only objects the engine owns are freed: the host's objects (the
    // engine itself among them) are merely let go of.
    if (QObject* Obj = ObjectHandles::Lookup(Value.Handle()); Obj && A.Sender.ReleaseObject(Obj))
        delete Obj;
    V.SetNull();
}

void SetLength(const TArgs& A, Variant&)
{
    TExVariable& V = A.Variable(0, QStringLiteral("Variable required for SetLength procedure"));
    const std::int32_t N = A.Value(1).ToInt32();
    if (N < 0 || N > MaxSetLength)
        A.Sender.RuntimeErrorFmt(QStringLiteral("Length %d is out of range"), {N});
    // New elements and characters cost evaluation steps, so a budget
    // bounds the work of repeated resizing.
    A.Sender.CountSteps(N / 64);
    Variant Value = V.Value();
    const int Declared = V.DataType();
    if (Value.IsArray()) {
        TVariantArray Items = Value.Items();
        Items.resize(size_t(N));
        V.RawValue() = Variant::OfArray(std::move(Items), Value.ElemKind(), Value.ArrayLow());
    } else if (Declared & varArray) {
        TVarKind Elem = TVarKind(Declared & ~varArray);
        if (Elem == varOleStr || Elem == varAnsiString || Elem == varUString)
            Elem = varVariant;
        V.RawValue() = Variant::OfArray(TVariantArray(size_t(N)), Elem);
    } else {
        if (Value.Kind() == varOleStr)
            Value = Variant(Value.RawText());
        if (Value.Kind() != varAnsiString && Value.Kind() != varUString)
            A.Sender.RuntimeError(QStringLiteral("SetLength works for string or array variables only"));
        QString S = Value.RawText();
        S.resize(N, QChar(0));
        V.RawValue() = Value.Kind() == varAnsiString ? Variant::OfAnsiString(S) : Variant(S);
    }
    FireSet(V);
}

struct TIntrinsicEntry
{
    const char* Name;
    TIntrinsic Func;
    int ParamCount;
    TVarKind ResultType;
    bool Pure;
    const char* Declaration;
};

}  // namespace

void RegisterIntrinsics(THtScriptParser& Global)
{
    static const TIntrinsicEntry Entries[] = {
        {"_createarray", MakeArray, -1, varArray, true, "function MakeArray(item1, ..itemN): array"},
        {"makearray", MakeArray, -1, varArray, true, "function MakeArray(item1, ..itemN): array"},
        {"releaseobject", ReleaseObjectFunc, -1, 0, false, "function ReleaseObject(Object: TObject)"},
        {"jquery", JQuery, 2, varObject, false, "function JQuery([Node: THtmlNode,] Query: string): THtNodeList"},
        {"high", High, 1, varInteger, true, "function High(Value): integer"},
        {"length", Length, 1, varInteger, true, "function Length(Variable: array or string): integer"},
        {"Iif", Iif, 3, varVariant, true, "function Iif(Condition: boolean; ValueYes, ValueNo): variant"},
        {"IfThen", Iif, 3, varVariant, true, "function IfThen(Condition: boolean; ValueYes, ValueNo): variant"},
        {"Decode", Decode, -1, varVariant, true,
         "function Decode(Value1, Result1, [ValueN, ResultN,] [Result]): variant"},
        {"Delete", Delete, 3, 0, false, "procedure Delete(var s: string; Start, Count: integer)"},
        {"Insert", Insert, 3, 0, false, "procedure Insert(Source: string; var Dest: sttring; Index: integer)"},
        {"Inc", Inc, -1, varInteger, false, "function Inc(var X): integer"},
        {"Dec", Dec, -1, varInteger, false, "function Dec(var X): integer"},
        {"Assigned", Assigned, 1, varBoolean, true, "function Assigned(X): boolean"},
        {"InRange", InRange, 3, varBoolean, true, "function InRange(Value, MinMax: integer): boolean"},
        {"Max", Max, 2, varVariant, true, "function Max(A, B: variant): variant"},
        {"Min", Min, 2, varVariant, true, "function Min(A, B: variant): variant"},
        {"StrIn", StrIn, -1, varBoolean, true, "function StrIn(s: string; a1, .. aN: string): boolean"},
        {"Format", Format, 2, varUString, true, "function Format(AFormat: string; Values: array of variant]): string"},
        {"ExceptionMessage", ExceptionMessage, 0, varUString, false, "function ExceptionMessage: string"},
        {"Eval", Eval, 1, varVariant, false, "function Eval(Expression: string): variant"},
        {"SetLength", SetLength, 2, 0, false, "procedure SetLength(a: array or string; NewLength: integer)"},
        {"FreeAndNil", FreeAndNil, 1, 0, false, "procedure FreeAndNil(var X: TObject)"},
        {"Write", Write, -1, 0, false, "procedure Write(Value [,ValueN])"},
        {"Writeln", Write, -1, 0, false, "procedure Writeln(Value [,ValueN])"},
        {"Async", Async, -1, 0, false,
         "function Async(AsyncFunction, AfterFunction: procedure; [Params: array of variant])"},
        {"SetTimeout", SetTimeout, -1, varObject, false,
         "function SetTimeout(AFunction: procedure; TimeOut: integer): THtAsync"},
        {"ClearInterval", ClearInterval, 1, 0, false, "procedure ClearInterval(Async: THtAsync)"},
    };
    for (const TIntrinsicEntry& E : Entries) {
        const TIntrinsic Func = E.Func;
        TScriptFunc* F = Global.RegisterMagicFunc(
            QString::fromLatin1(E.Name),
            [Func](THtScriptParser& Sender, TScriptStack& Params, int StackTop, int ParamCount, Variant& Res) {
                Func(TArgs(Sender, Params, StackTop, ParamCount), Res);
            },
            E.ParamCount, QString::fromLatin1(E.Declaration), E.Pure);
        F->ResultType = E.ResultType;
    }
    // $(query) passes one argument, $(query, node) two.
    Global.FindFunction(u"jquery")->MinParamCount = 0;
}
