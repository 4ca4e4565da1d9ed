#include "type_checks.h"

#include "pressbench/script/binding/script_class.h"
#include "pressbench/script/engine/engine.h"

#include "platform/core/format_text.h"

namespace {

bool IsIntegerKind(int K)
{
    return K == varSmallint || K == varInteger || (K >= varShortInt && K <= varUInt64);
}

bool IsFloatKind(int K)
{
    return K == varSingle || K == varDouble || K == varCurrency || K == varExtended;
}

bool IsTextKind(int K)
{
    return K == varOleStr || K == 72 || K == 74 || K == varAnsiString || K == varUString;
}

bool IsNumericKind(int K)
{
    return IsIntegerKind(K) || IsFloatKind(K);
}

bool IsObjectKind(int K)
{
    return K == varObject || K == 73;
}

bool IsVague(int K)
{
    return K == varVariant || K == varUnknown;
}

// The value's class is the declared one or descends from it.
bool ClassAccepts(const TScriptClass* D, const TScriptClass* V)
{
    if (D->HostClass && V->HostClass)
        return V->HostClass->inherits(D->HostClass);
    for (const TScriptClass* C = V; C; C = C->Parent)
        if (C == D)
            return true;
    return false;
}

// The class that serves members of a primitive value, or nullptr.
TScriptClass* HelperClassForKind(const THtScriptParser& Engine, int Kind)
{
    if (IsIntegerKind(Kind))
        return Engine.FindClassByName(u"integer");
    if (Kind == varSingle)
        return Engine.FindClassByName(u"single");
    if (Kind == varDouble)
        return Engine.FindClassByName(u"double");
    if (Kind == varOleStr || Kind == varAnsiString || Kind == varUString)
        return Engine.FindClassByName(u"string");
    return nullptr;
}

// The class answers any member name at run time.
bool ServesAnyMember(const TScriptClass& C)
{
    return C.GenericHandler() || C.InheritedGenericHandler();
}

std::shared_ptr<TScriptMetaClass> AsMetaClass(const std::shared_ptr<IScriptMetaClass>& Meta)
{
    return std::dynamic_pointer_cast<TScriptMetaClass>(Meta);
}

}  // namespace

bool TypeCompatible(int D, int V, const TScriptClass* DClass, const TScriptClass* VClass)
{
    if (D == varVariant)
        return true;
    if (IsIntegerKind(D))
        return IsIntegerKind(V) || IsVague(V);
    if (IsFloatKind(D))
        return IsFloatKind(V) || IsVague(V);
    if (D == varDate)
        return V == varDate || IsVague(V);
    if (IsTextKind(D))
        return IsTextKind(V) || IsVague(V);
    if (D == varBoolean)
        return V == varBoolean || IsVague(V);
    if (IsObjectKind(D)) {
        if (V != varEmpty && V != varInteger && V != varObject)
            return false;
        return !DClass || !VClass || ClassAccepts(DClass, VClass);
    }
    if (D == varRecord)
        return V == varObject;
    return (D & varArray) && (V & varArray);
}

bool TScriptMetaClass::CheckMethod(TScriptExpression&, TScriptFunc*, const std::vector<THtTypeStackItem>&, int,
                                   const TExItem&, THtTypeStackItem& ResType)
{
    ResType = THtTypeStackItem();
    return true;
}

THtTypeCheck::THtTypeCheck(TScriptExpression& AEx) : Ex(AEx), Engine(AEx.Parser())
{}

void THtTypeCheck::Run(THtTypeStackItem* ResultType)
{
    for (int i = 0; i < Ex.ItemsCount(); ++i)
        Item(i);
    if (ResultType && Count() > 0)
        *ResultType = TopItem();
}

void THtTypeCheck::Push(std::int32_t VarType, TScriptClass* ClassType, std::shared_ptr<IScriptMetaClass> Meta)
{
    if (Top == StackSize - 1)
        throw ERangeError(QStringLiteral("Expression stack overflow"));
    THtTypeStackItem& T = Stack[size_t(++Top)];
    T = THtTypeStackItem();
    T.VarType = VarType;
    T.ClassType = ClassType;
    T.MetaObject = std::move(Meta);
}

void THtTypeCheck::PushConst(std::int32_t VarType, const Variant& Value)
{
    Push(VarType);
    TopItem().ConstValue = Value;
}

void THtTypeCheck::Pop(int N)
{
    if (N > Count())
        throw ERangeError(QStringLiteral("Expression stack overflow"));
    Top -= N;
}

std::vector<THtTypeStackItem> THtTypeCheck::Popped(int N) const
{
    return {Stack.begin() + (Top + 1), Stack.begin() + (Top + 1 + N)};
}

std::vector<int> THtTypeCheck::PoppedKinds(int N) const
{
    std::vector<int> Kinds;
    for (int i = 1; i <= N; ++i)
        Kinds.push_back(Stack[size_t(Top + i)].VarType);
    return Kinds;
}

void THtTypeCheck::Warn(const TExItem& I, const QString& Message, THtWarningType Type)
{
    THtScriptUnit* Unit = Ex.Unit ? Ex.Unit : Engine.MainUnit();
    Unit->AddWarning(Message, Ex.Line, I.ScriptPos.X, I.ScriptPos.Y, Type);
}

void THtTypeCheck::Compiled(int Index)
{
    if (Engine.OnExpressionCompile)
        Engine.OnExpressionCompile(Engine, Ex, Index, Count() > 0 ? &TopItem() : nullptr);
}

void THtTypeCheck::Item(int Index)
{
    TExItem& I = Ex.FItems[size_t(Index)];
    if (I.ItemType == xtFunction && I.FuncType == ftFunction && !I.FFunc)
        Warn(I, FormatText(u"Function %s not found", {I.MethodName.value_or(QString())}));
    switch (I.ItemType) {
    case xtOperation: Operation(I); break;
    case xtString: PushConst(varAnsiString, Variant(I.StringValue.value_or(QString()))); break;
    case xtInteger: PushConst(varInteger, Variant(I.IntValue)); break;
    case xtInt64: PushConst(varInt64, Variant(I.Int64Value)); break;
    case xtFloat: PushConst(varDouble, Variant(I.FloatValue)); break;
    case xtBoolean: PushConst(varBoolean, Variant(I.BoolValue)); break;
    case xtVar: {
        if (!I.Variable) {
            Push(varUnknown);  // a name tolerant parsing could not resolve
            break;
        }
        const TExVariable& V = *I.Variable;
        const bool IsObject = V.DataType() == varObject;
        Push(V.DataType(), IsObject ? V.fDataClass : nullptr, IsObject ? V.FMetaObject : nullptr);
        I.ContextType = V.DataType();
        I.ContextClass = V.fDataClass;
        Compiled(Index);
        break;
    }
    case xtClass: Push(varClassRef, I.ScriptClass); break;
    case xtProcRef: Push(varObject); break;
    case xtStatement: Push(varUnknown); break;
    case xtFunction: Call(Index); break;
    default: break;
    }
}

void THtTypeCheck::Operation(const TExItem& I)
{
    const TExOperation Op = I.Operation;
    if (Op == eoNot || Op == eoAddress || Op == eoUnarMinus || Op == eoRef)
        return;
    if (Op == eoPlus) {
        if (Count() < 2) {
            Warn(I, QStringLiteral("Expression expected"), swtError);
            if (Count() > 0)
                Pop(1);
            return;
        }
        THtTypeStackItem& L = Stack[size_t(Top - 1)];
        const THtTypeStackItem& R = TopItem();
        if ((IsNumericKind(L.VarType) && IsTextKind(R.VarType)) || (IsTextKind(L.VarType) && IsNumericKind(R.VarType)))
            Warn(I, QStringLiteral("Addition is not applicable to string and integer"), swtError);
        if (L.VarType == varObject || R.VarType == varObject)
            Warn(I, QStringLiteral("Addition is not applicable to objects"), swtError);
        if (L.ConstValue.IsNull() || R.ConstValue.IsNull()) {
            L.ConstValue = Variant::Null();
        } else {
            try {
                L.ConstValue = VarAdd(L.ConstValue, R.ConstValue);
            } catch (const Exception&) {
                L.ConstValue = Variant::Null();  // no value known for a sum that fails
            }
        }
    }
    if (Count() == 0)
        Warn(I, QStringLiteral("Expression expected"), swtError);
    else
        Pop(1);
}

void THtTypeCheck::Call(int Index)
{
    TExItem& I = Ex.FItems[size_t(Index)];
    const int N = I.ParamCount;
    if (I.FuncType == ftFunction) {
        const TScriptFunc* F = I.FFunc;
        if (!F)
            return;  // its arguments stay on the stack
        Pop(N);
        if (F->ResultType == 0)
            return;
        if (F->FunName() == u"_createarray") {
            std::vector<THtTypeStackItem> Elements;
            for (const THtTypeStackItem& E : Popped(N)) {
                THtTypeStackItem T;
                T.VarType = E.VarType;
                T.ClassType = E.ClassType;
                Elements.push_back(std::move(T));
            }
            Push(F->ResultType);
            TopItem().ArrayTypes = std::move(Elements);
        } else {
            Push(F->ResultType, F->ResultClass);
        }
        return;
    }
    Pop(N);
    if (I.ScriptClass) {
        ClassLevelMethod(I, *I.ScriptClass, N);
        return;
    }
    if (Count() == 0)
        return;
    const int Kind = TopItem().VarType;
    if (Kind == varObject) {
        if (TScriptClass* C = TopItem().ClassType)
            MemberOnClass(I, *C, N);
        Compiled(Index);
    } else if (IsVague(Kind) || Kind == varEmpty || (IsTextKind(Kind) && I.MethodName == u"[")) {
        // Nothing to check before run time, or a character of a text.
        const bool Character = IsTextKind(Kind);
        Pop(1);
        Push(Character ? varUString : varUnknown);
    } else if (!(Kind & varArray)) {
        if (TScriptClass* H = HelperClassForKind(Engine, Kind))
            MemberOnHelper(I, *H, Kind, N);
        else
            Warn(I, FormatText(u"No ordinal helper for type %s", {DataTypeName(Kind)}));
    }
}

bool THtTypeCheck::CheckProperty(const TExItem& I, const THtClassProperty* P, int N)
{
    if (!P)
        return false;
    if (int(P->IndexTypes.size()) != N)
        Warn(I, FormatText(u"Parameter count mismatch for function %s", {I.MethodName.value_or(QString())}));
    const std::vector<int> Kinds = PoppedKinds(N);
    for (size_t k = 0; k < P->IndexTypes.size() && k < Kinds.size(); ++k)
        if (!TypeCompatible(P->IndexTypes[k], Kinds[k]))
            Warn(I, FormatText(u"Incompatible property %s index type, expected %s got %s",
                               {P->Name, DataTypeName(P->IndexTypes[k]), DataTypeName(Kinds[k])}));
    return true;
}

void THtTypeCheck::CheckArguments(const TExItem& I, const TScriptFunc& M, int N)
{
    if (N < M.MinParamCount || (M.ParamCount >= 0 && N > M.ParamCount)) {
        Warn(I, FormatText(u"Parameter count mismatch for function %s", {M.Name() + u' ' + M.Declaration}));
        return;
    }
    if (M.ParamCount < 0)
        return;
    for (int k = 0; k < N; ++k) {
        const TFuncParam& P = M.Params[size_t(k)];
        const THtTypeStackItem& A = Stack[size_t(Top + 1 + k)];
        const bool Nil = A.VarType == varInteger && !A.ConstValue.IsNull() && A.ConstValue.ToInt64() == 0;
        if (IsObjectKind(P.ParamType) && Nil)
            continue;
        if (!TypeCompatible(P.ParamType, A.VarType, P.ParamClass, A.ClassType))
            Warn(I, FormatText(u"Incompatible method %s parameter type, expected %s got %s",
                               {M.Name(), DataTypeName(P.ParamType), DataTypeName(A.VarType)}));
    }
}

void THtTypeCheck::MemberOnClass(TExItem& I, TScriptClass& C, int N)
{
    const QString Name = I.MethodName.value_or(QString());
    I.ContextType = varObject;
    I.ContextClass = &C;
    const THtClassProperty* P = nullptr;
    if (Name == u"[")
        P = C.FindDefaultProperty(N > 0 ? Stack[size_t(Top + 1)].VarType : varEmpty);
    else
        P = C.FindProperty(Name);
    const std::shared_ptr<TScriptMetaClass> Meta = AsMetaClass(TopItem().MetaObject);
    TScriptFunc* M = nullptr;
    THtTypeStackItem Supplied;
    std::shared_ptr<IScriptMetaClass> ResultMeta;
    if (!CheckProperty(I, P, N)) {
        M = C.FindMethod(Name, false, true);
        if (!M) {
            const bool Accepted = Meta && Meta->CheckMethod(Ex, nullptr, Popped(N), Ex.Line, I, Supplied);
            if (!Accepted && !ServesAnyMember(C))
                Warn(I, FormatText(u"Method %s not found in class %s", {Name, C.Name()}));
        } else {
            CheckArguments(I, *M, N);
            if (Meta)
                Meta->CheckMethod(Ex, M, Popped(N), Ex.Line, I, Supplied);
        }
        ResultMeta = Supplied.MetaObject;
        if (!ResultMeta && M && M->ResultClass)
            ResultMeta = M->ResultClass->MetaClass();
    }
    Pop(1);
    if (P && P->ResultType != 0)
        Push(P->ResultType, P->ResultClass, ResultMeta);
    else if (M && M->ResultType != 0)
        Push(M->ResultType, M->ResultClass, ResultMeta);
    else
        Push(Supplied.VarType, Supplied.ClassType, ResultMeta);
}

void THtTypeCheck::ClassLevelMethod(TExItem& I, TScriptClass& C, int N)
{
    const QString Name = I.MethodName.value_or(QString());
    TScriptFunc* M = C.FindMethod(Name, PoppedKinds(N), true);
    if (!M)
        M = C.FindMethod(Name, false, true);
    if (!M) {
        Warn(I, FormatText(u"Method %s not found in class %s", {Name, C.Name()}));
        Push(varUnknown);
        return;
    }
    CheckArguments(I, *M, N);
    if (M->ResultType == 0) {
        Push(varUnknown);
    } else if (M->IsConstructor) {
        const std::shared_ptr<TScriptMetaClass> Meta = C.MetaClass();
        Push(M->ResultType, &C, Meta);
        if (Meta) {
            THtTypeStackItem Supplied;
            Meta->CheckMethod(Ex, M, Popped(N), Ex.Line, I, Supplied);
        }
    } else {
        Push(M->ResultType, M->ResultClass);
    }
}

void THtTypeCheck::MemberOnHelper(TExItem& I, TScriptClass& H, int Kind, int N)
{
    const QString Name = I.MethodName.value_or(QString());
    I.ContextType = Kind;
    I.ContextClass = &H;
    const THtClassProperty* P = H.FindProperty(Name);
    TScriptFunc* M = nullptr;
    if (!CheckProperty(I, P, N)) {
        M = H.FindMethod(Name, PoppedKinds(N), false);
        if (!M)
            Warn(I, FormatText(u"Method %s not found in class %s", {Name, H.Name()}));
        else
            CheckArguments(I, *M, N);
    }
    Pop(1);
    if (P && P->ResultType != 0)
        Push(P->ResultType, P->ResultClass);
    else if (M && M->ResultType != 0)
        Push(M->ResultType, M->ResultClass);
    else
        Push(varUnknown);
}
