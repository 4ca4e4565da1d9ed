/*
 * Turns a script call into a call of a native host routine and its answer back into a script
 * value. At registration the declared signature picks one of three kinds of invoker, which is
 * stored in the function as a closure. At call time the closure finds the arguments on the script
 * stack, converts them by declared type, calls the native routine and converts the result. The
 * reflective kind builds on the general one: it treats arrays, by-reference parameters and some
 * narrow types itself and leaves the rest to NativeArgument and NativeResult.
 */
#include "host_invokers.h"

#include "host_values.h"

#include "pressbench/script/engine/engine.h"
#include "pressbench/script/engine/name_resolution.h"

#include "platform/core/format_text.h"
#include "pressbench/dom/ht_text.h"

#include <QByteArrayList>
#include <QStringList>

#include <cmath>

namespace {

// The argument variables of one call, with their read hooks fired once.
class TCallArgs
{
public:
    TCallArgs(const TScriptFunc& AFunc, TScriptStack& AStack, int AStackTop, int ACount)
        : Func(AFunc), Stack(AStack), StackTop(AStackTop), Count(ACount)
    {}

    // The variable of argument i, nullptr when the call gives none.
    TExVariable* Var(int i) const
    {
        // Trailing arguments may be left out of a call. Value then falls back to the declared
        // default, while code that needs the variable itself has to test for nullptr.
        if (i >= Count)
            return nullptr;
        // The arguments lie on top of the stack with the last one at StackTop. With StackTop 5 and
        // Count 2, argument 0 is at index 4 and argument 1 at index 5. A negative index means that
        // the stack holds fewer values than Count claims.
        const int Index = StackTop - Count + 1 + i;
        if (Index < 0)
            throw EHtScriptException(
                FormatText(u"Not enough parameters in stack when calling function %s", {Func.Name()}));
        return Stack[size_t(Index)];
    }
    Variant Value(int i) const
    {
        TExVariable* V = Var(i);
        return V ? V->Value() : Func.Params[size_t(i)].DefaultValue;
    }

    const TScriptFunc& Func;
    TScriptStack& Stack;
    int StackTop;
    int Count;
};

double LenientFloat(const Variant& V)
{
    // Empty, null and '' all count as 0 here, so they never reach the number parser. Other text is
    // parsed with a point and a space as separators, whatever the locale.
    if (V.IsEmpty() || V.IsNull())
        return 0;
    if (V.Kind() == varUString || V.Kind() == varAnsiString)
        return V.RawText().isEmpty() ? 0 : StrToFloatSep(V.RawText(), QLatin1Char('.'), QLatin1Char(' '));
    return V.ToDouble();
}

// A script array given where no array is declared is a set: its mask.
Variant SetArgument(const Variant& V, int ParamType)
{
    // A varArray bit in the declared type means the routine wants the elements themselves, so such
    // an array passes through unchanged.
    if (V.IsArray() && !(ParamType & varArray))
        return Variant::OfInteger(varLongWord, SetFromArray(V));
    return V;
}

QVariant ElementToHost(const Variant& E, int Code)
{
    switch (Code) {
    case varInteger: return E.ToInt32();
    case varSingle: return float(E.ToDouble());
    case varDouble: return E.ToDouble();
    case varVariant: return QVariant::fromValue(E);
    // A text element gives the code of its first character, cut to the element's width: 'A'
    // becomes 65, and a number such as 300 becomes 44 in a byte array.
    case varByte: return FirstCharCode(E) & 0xFF;
    case varWord: return FirstCharCode(E) & 0xFFFF;
    case varInt64: return qint64(E.ToInt64());
    case varObject: return QVariant::fromValue(VariantToObjectOrNil(E));
    case varUString: return E.ToString();
    default: throw EHtScriptException(FormatText(u"Array type %s not supported", {Code}));
    }
}

QVariant ArrayToHostArray(const Variant& V, int Code)
{
    QVariantList R;
    // A value that is not an array gives an empty list, not an error. Record elements stay script
    // values inside the QVariant, since ElementToHost has no case for them and would throw.
    if (V.IsArray())
        for (const Variant& E : V.Items())
            R.push_back(Code == varRecord ? QVariant::fromValue(E) : ElementToHost(E, Code));
    return R;
}

// One argument of the general native invoker.
QVariant NativeArgument(const TCallArgs& A, int i)
{
    const int Type = A.Func.Params[size_t(i)].ParamType;
    if (Type == varOleStr) {
        // The caller's variable itself becomes a wide string.
        if (TExVariable* V = A.Var(i); V && V->RawValue().Kind() != varOleStr) {
            // Null is turned into '' first. The kind is set after the assignment, because the
            // assignment replaces the whole value.
            const QString Text = TextOrEmpty(V->Value());
            V->RawValue() = Variant(Text);
            V->RawValue().Relabel(varOleStr);
        }
    }
    // Read after the block above, so a wide string parameter sees the converted variable. An
    // omitted argument arrives here as its default.
    const Variant V = SetArgument(A.Value(i), Type);
    switch (Type) {
    case varSmallint:
    case varInteger: return V.ToInt32();
    case varDouble: return V.ToDouble();
    case varDate: return QVariant::fromValue(THostDateTime{V.ToDouble()});
    case varOleStr: return V.ToString();
    case varExtended: return LenientFloat(V);
    case varBoolean: return std::abs(V.ToInt64()) != 0;
    case varVariant: return QVariant::fromValue(V);
    case varByte:
    case varWord: return FirstCharCode(V);
    case varLongWord: return uint(V.ToUInt64());
    case varInt64: return qint64(V.ToInt64());
    case varObject: return QVariant::fromValue(VariantToObjectOrNil(V));
    case varAnsiString: return V.ToString().toLatin1();
    case varUString: return TextOrEmpty(V);
    default:
        throw EHtScriptException(
            FormatText(u"Incorrect function %s parameter type: %d", {A.Func.Name(), std::int32_t(Type)}));
    }
}

Variant NativeResult(const QVariant& R, int Type)
{
    switch (Type) {
    // A result type of 0 gives the byte 0 and ignores whatever the native routine returned.
    case 0: return Variant::OfInteger(varByte, 0);
    case varSmallint:
    case varInteger:
    case varArray: return Variant(std::int32_t(R.toInt()));
    case varSingle:
    case varDouble:
    case varExtended: return Variant(R.toDouble());
    case varDate:
        // The host may deliver a date as THostDateTime or as a bare number of days, and both end
        // as a script date.
        return Variant::OfDate(R.metaType() == QMetaType::fromType<THostDateTime>() ? R.value<THostDateTime>().Days
                                                                                    : R.toDouble());
    case varOleStr: {
        Variant V(R.toString());
        V.Relabel(varOleStr);
        return V;
    }
    case varBoolean: return Variant((R.toLongLong() & 1) != 0 || R.toBool());
    // A script value that travelled inside the QVariant is taken out as it was, and a plain host
    // value is converted by its own type.
    case varVariant: return R.metaType() == QMetaType::fromType<Variant>() ? R.value<Variant>() : HostValueToVariant(R);
    case varWord: return Variant::OfInteger(varWord, R.toLongLong() & 0xFFFF);
    case varLongWord: return Variant::OfInteger(varLongWord, R.toUInt());
    case varInt64: return Variant(std::int64_t(R.toLongLong()));
    case varObject: return ObjectToVariant(R.value<QObject*>());
    case varAnsiString: return Variant::OfAnsiString(QString::fromLatin1(R.toByteArray()));
    case varUString: return Variant(R.toString());
    default: throw EHtScriptException(QStringLiteral("Incorrect function result type"));
    }
}

QObject* InstanceOf(const TScriptFunc& F, QObject* AObject)
{
    // The object given with the call wins over the one stored in the function.
    return AObject ? AObject : F.ObjectPtr;
}

TCallHostFunc InvokeNative(const TScriptFunc& F, THostInvoke Native)
{
    // The closure keeps a reference to F and is itself stored in F, so F must stay at the same
    // address for as long as it can be called.
    return [&F, Native](QObject* AObject, TScriptStack& Stack, int StackTop, int Count, Variant& Res) {
        const TCallArgs A(F, Stack, StackTop, Count);
        QVariantList Args;
        // The loop follows the declared parameters, not Count, so the native routine gets a full
        // list even when the call leaves some out.
        for (int i = 0; i < F.ParamCount; ++i)
            Args.push_back(NativeArgument(A, i));
        const QVariant R = Native(InstanceOf(F, AObject), Args);
        Res = NativeResult(R, F.ResultType);
    };
}

// By-reference arguments: the caller's variable converted in place first.
Variant InPlace(TExVariable* V, int Type)
{
    if (!V)
        return Variant();
    Variant Value = V->Value();
    // Array and variant parameters take the variable as it stands. For other types the variable
    // itself changes before the native routine runs: text passed for an integer parameter is
    // already an integer in the caller's variable.
    if (Value.Kind() != Type && !(Type & varArray) && Type != varVariant) {
        Value = Value.AsType(TVarKind(Type));
        V->RawValue() = Value;
    }
    return Value;
}

QVariant ReflectiveArgument(const TCallArgs& A, int i)
{
    const TFuncParam& P = A.Func.Params[size_t(i)];
    const int Type = P.ParamType;
    if (Type & varArray) {
        const Variant V = A.Value(i);
        return Type == (varArray | varRecord) ? ArrayToHostArray(V, varRecord)
                                              : ArrayToHostArray(V, Type & varTypeMask);
    }
    // For a by-reference parameter this conversion must come before the switch, because the
    // default branch makes NativeArgument read the variable again and it should find the declared
    // type there.
    const Variant V = SetArgument(P.VarFlag ? InPlace(A.Var(i), Type) : A.Value(i), Type);
    switch (Type) {
    // Keeps the low 16 bits with their sign, so 70000 arrives as 4464.
    case varSmallint: return int(std::int16_t(V.ToInt32()));
    // Script currency is a whole count of ten-thousandths: 12.5 is held as 125000 and reaches the
    // host as 12.5. ReflectiveResult does the reverse.
    case varCurrency: return double(V.ToCurrency()) / 10000;
    case varBoolean: return V.ToBool();
    case varByte: return FirstCharCode(V) & 0xFF;
    case varWord: return FirstCharCode(V) & 0xFFFF;
    case varUString: return V.ToString();
    case varExtended:
        // An extended parameter is accepted by value but refused by reference, through the throw
        // below the switch.
        if (P.VarFlag)
            break;
        return V.ToDouble();
    default: return NativeArgument(A, i);
    }
    throw EHtScriptException(QStringLiteral("Parameter type is not supported"));
}

Variant ReflectiveResult(const QVariant& R, int Type, THtScriptParser& Owner)
{
    if (Type & varArray) {
        const int Elem = Type & varTypeMask;
        const QVariantList Items = R.toList();
        TVariantArray Out;
        for (const QVariant& E : Items)
            Out.push_back(Elem == varByte ? Variant::OfInteger(varByte, E.toInt()) : HostValueToVariant(E));
        // Text arrays are labelled as arrays of variants and byte arrays keep their element type.
        // Other element types take the default label of OfArray.
        if (Elem == varUString)
            return Variant::OfArray(std::move(Out), varVariant);
        if (Elem == varByte)
            return Variant::OfArray(std::move(Out), varByte);
        return Variant::OfArray(std::move(Out));
    }
    switch (Type) {
    case 0:
    case varSingle:
    case varShortInt:
    case varLongWord:
    case 21: return Variant::OfInteger(varByte, 0);
    // Rounding keeps a product that lands just below a whole number from losing a ten-thousandth.
    case varCurrency: return Variant::OfCurrency(std::llround(R.toDouble() * 10000));
    case varRecord: return HostToVariant(R, nullptr, Owner);
    default: return NativeResult(R, Type);
    }
}

TCallHostFunc InvokeReflective(const TScriptFunc& F, THostInvoke Native)
{
    return [&F, Native](QObject* AObject, TScriptStack& Stack, int StackTop, int Count, Variant& Res) {
        const TCallArgs A(F, Stack, StackTop, Count);
        QVariantList Args;
        for (int i = 0; i < F.ParamCount; ++i)
            Args.push_back(ReflectiveArgument(A, i));
        const QVariant R = Native(InstanceOf(F, AObject), Args);
        // By-reference parameters get their entry of Args back after the call, converted by the
        // declared type. One that the call left out has no variable and is passed over.
        for (int i = 0; i < F.ParamCount; ++i)
            if (TExVariable* V = F.Params[size_t(i)].VarFlag ? A.Var(i) : nullptr)
                V->SetValue(NativeResult(Args[i], F.Params[size_t(i)].ParamType));
        // A record result needs an engine to own its wrapper. Without an owner the result goes to
        // NativeResult, which throws for a record.
        THtScriptParser* Owner = F.Owner;
        Res = Owner ? ReflectiveResult(R, F.ResultType, *Owner) : NativeResult(R, F.ResultType);
    };
}

// The fast invokers: one fixed plain signature each.
template <class TArgsOf, class TResult>
TCallHostFunc Fast(const TScriptFunc& F, THostInvoke Native, TArgsOf ArgsOf, TResult ResultOf)
{
    // The instance is dropped and the native routine gets nullptr, so this path suits global
    // routines alone. The two converters are fixed at registration, which saves the switches on
    // type at call time.
    return [&F, Native, ArgsOf, ResultOf](QObject*, TScriptStack& Stack, int StackTop, int Count, Variant& Res) {
        const TCallArgs A(F, Stack, StackTop, Count);
        QVariantList Args = ArgsOf(A);
        Res = ResultOf(Native(nullptr, Args));
    };
}

bool NeedsReflective(const TScriptFunc& F)
{
    // A variant result also needs the reflective path, while a variant parameter by itself does
    // not, because NativeArgument hands it over as it is.
    if ((F.ResultType & varArray) || F.ResultType == varRecord || F.ResultType == varVariant)
        return true;
    for (int i = 0; i < F.ParamCount; ++i) {
        const TFuncParam& P = F.Params[size_t(i)];
        if ((P.ParamType & varArray) || P.ParamType == varRecord || P.VarFlag)
            return true;
    }
    return false;
}

bool Signature(const TScriptFunc& F, int Result, std::initializer_list<int> Params)
{
    // The counts are compared first, so the index below stays within the declared parameters.
    // VarFlag is not looked at here.
    if (F.ResultType != Result || F.ParamCount != int(Params.size()))
        return false;
    int i = 0;
    for (const int P : Params)
        if (F.Params[size_t(i++)].ParamType != P)
            return false;
    return true;
}

}  // namespace

void SelectHostCaller(TScriptFunc& F, THostInvoke Native)
{
    // This test has to come first: a by-reference string parameter would otherwise match a fast
    // signature, and its variable would never be written back. The type, parameter and class
    // fields of F must be filled in before this call, since the choice is made from them once.
    if (NeedsReflective(F)) {
        F.HostCaller = InvokeReflective(F, std::move(Native));
        return;
    }
    // Anything tied to a class or an object needs its instance, which the fast invokers do not
    // pass on.
    if (F.ClassPtr || F.ObjectPtr || F.IsConstructor || F.IsDestructor || F.IsMethod) {
        F.HostCaller = InvokeNative(F, std::move(Native));
        return;
    }
    const auto Double = [](const QVariant& R) { return Variant(R.toDouble()); };
    const auto Text = [](const QVariant& R) { return Variant(R.toString()); };
    const auto Int = [](const QVariant& R) { return Variant(std::int32_t(R.toInt())); };
    if (Signature(F, varExtended, {varExtended}))
        F.HostCaller = Fast(
            F, Native, [](const TCallArgs& A) { return QVariantList{A.Value(0).ToDouble()}; }, Double);
    else if (Signature(F, varUString, {varInteger}))
        F.HostCaller = Fast(
            F, Native, [](const TCallArgs& A) { return QVariantList{A.Value(0).ToInt32()}; }, Text);
    else if (Signature(F, varUString, {varUString}))
        F.HostCaller = Fast(
            F, Native, [](const TCallArgs& A) { return QVariantList{A.Value(0).ToString()}; }, Text);
    else if (Signature(F, varInteger, {varUString, varUString}))
        F.HostCaller = Fast(
            F, Native,
            [](const TCallArgs& A) {
                QVariantList Args;
                for (int i = 0; i < 2; ++i) {
                    TExVariable* V = A.Var(i);
                    // The variable is changed before A.Value reads it below, so the routine and
                    // the caller both see ''. An omitted argument has no variable and gives its
                    // default.
                    if (V && V->Value().IsNull())
                        V->RawValue() = Variant(QString());  // Null becomes '' in the caller's variable
                    Args.push_back(A.Value(i).ToString());
                }
                return Args;
            },
            Int);
    else if (Signature(F, varInteger, {varDouble}))
        F.HostCaller = Fast(
            F, Native, [](const TCallArgs& A) { return QVariantList{A.Value(0).ToDouble()}; }, Int);
    else
        F.HostCaller = InvokeNative(F, std::move(Native));
}

TScriptFunc* RegisterNativeFunc(THtScriptParser& Engine, const QString& Declaration, THostInvoke Native, bool Pure,
                                bool AutoFreeResult)
{
    // RegisterFunc comes first because SelectHostCaller reads the types taken from the
    // declaration. Owner is read at each reflective call, not when the invoker is chosen.
    TScriptFunc* F = Engine.RegisterFunc(Declaration, {}, nullptr, nullptr, true, AutoFreeResult);
    F->Pure = Pure;
    F->Owner = &Engine;
    SelectHostCaller(*F, std::move(Native));
    return F;
}
