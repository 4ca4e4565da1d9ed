#include "rtti_method.h"

#include "host_values.h"

#include "pressbench/script/engine/engine.h"

#include "platform/core/format_text.h"

namespace {

THtSimpleParam NoParamKind(const THostType* R)
{
    if (!R)
        return smProc;
    switch (R->Kind) {
    case THostTypeKind::Integer: return smInteger;
    case THostTypeKind::Int64: return smInt64;
    case THostTypeKind::Boolean: return smBoolean;
    case THostTypeKind::ShortString:
    case THostTypeKind::UString: return smString;
    case THostTypeKind::Class: return smObject;
    case THostTypeKind::Float:
        if (R->IsDateTime)
            return smNone;
        return R->FloatType == THostFloatType::Single     ? smSingle
               : R->FloatType == THostFloatType::Double   ? smDouble
               : R->FloatType == THostFloatType::Extended ? smExtended
                                                          : smNone;
    default: return smNone;
    }
}

THtSimpleParam SimpleKind(const THostMethod& M)
{
    if (M.IsStatic || M.IsConstructor || M.IsClassMethod)
        return smNone;
    if (M.Params.empty())
        return NoParamKind(M.Result);
    if (M.Params.size() != 1 || M.Params[0].ByRef || M.Params[0].IsOpenArray || !M.Result)
        return smNone;
    const THostTypeKind P = M.Params[0].Type->Kind;
    if (P == THostTypeKind::Integer && M.Result->Kind == THostTypeKind::Class)
        return smIntObject;
    if ((P == THostTypeKind::UString || P == THostTypeKind::ShortString) && M.Result->Kind == THostTypeKind::UString)
        return smStringString;
    return smNone;
}

Variant ArgAt(TScriptStack& Stack, int Index)
{
    TExVariable* V = Index >= 0 ? Stack[size_t(Index)] : nullptr;
    return V ? V->Value() : Variant();
}

}  // namespace

THtRTTIMethod::THtRTTIMethod(const THostMethod& AMethod)
    : Method(AMethod), ParamCount(int(AMethod.Params.size())), SimpleCallerResult(SimpleKind(AMethod))
{}

QVariant THtRTTIMethod::Argument(const Variant& V, int i) const
{
    const THostParam& P = Method.Params[size_t(i)];
    try {
        return VariantToHost(V, *P.Type, Method.Name);
    } catch (const Exception& E) {
        throw EHtScriptException(E.Message()
                                 + FormatText(u". Method: %s, parameter: %d", {Method.Declaration(), i + 1}));
    }
}

void THtRTTIMethod::DoSimpleCaller(QObject* Obj, const QVariant* Self, TScriptStack& RunStack, int StackTop,
                                   Variant& Res) const
{
    QVariantList Args;
    if (Self)
        Args.push_back(*Self);
    if (SimpleCallerResult == smIntObject)
        Args.push_back(ArgAt(RunStack, StackTop).ToInt32());
    else if (SimpleCallerResult == smStringString)
        Args.push_back(ArgAt(RunStack, StackTop).ToString());
    const QVariant R = Method.Invoke(Obj, Args);
    switch (SimpleCallerResult) {
    case smProc: break;
    case smInteger: Res = Variant(std::int32_t(R.toInt())); break;
    case smInt64: Res = Variant(std::int64_t(R.toLongLong())); break;
    case smBoolean: Res = Variant(R.toBool()); break;
    case smString:
    case smStringString: Res = Variant(R.toString()); break;
    case smSingle:
    case smDouble:
    case smExtended: Res = Variant(R.toDouble()); break;
    default: Res = ObjectToVariant(R.value<QObject*>());
    }
}

void THtRTTIMethod::DoInvoke(THtScriptParser& Engine, QObject* Obj, const QVariant* Self, int AParamCount,
                             TScriptStack& RunStack, int StackTop, Variant& Res) const
{
    if (AParamCount != ParamCount)
        throw EHtScriptException(FormatText(u"Parameter count mismatch for function %s", {Method.Name})
                                 + QStringLiteral("\r\n") + Method.Declaration());
    if (SimpleCallerResult != smNone) {
        DoSimpleCaller(Obj, Self, RunStack, StackTop, Res);
        return;
    }
    QVariantList Args;
    if (Self)
        Args.push_back(*Self);
    const int First = StackTop - AParamCount + 1;
    for (int i = 0; i < ParamCount; ++i)
        Args.push_back(Argument(ArgAt(RunStack, First + i), i));
    const QVariant R = Method.Invoke(Method.IsStatic ? nullptr : Obj, Args);
    // By-reference arguments reach back into the caller's variables.
    const int Offset = Self ? 1 : 0;
    for (int i = 0; i < ParamCount; ++i)
        if (TExVariable* V = Method.Params[size_t(i)].ByRef ? RunStack[size_t(First + i)] : nullptr)
            V->SetValue(HostToVariant(Args[i + Offset], Method.Params[size_t(i)].Type, Engine));
    if (Method.Result)
        Res = HostToVariant(R, Method.Result, Engine);
}
