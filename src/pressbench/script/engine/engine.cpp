#include "engine.h"

#include "expression.h"
#include "object_handles.h"

#include <array>
#include <mutex>
#include <utility>

THtScriptParser::THtScriptParser(const QString& S, THtScriptProfile AProfile)
    : fProfile(AProfile), fScript(S), FVars(&Hooks), FTokenizer(std::make_unique<TScriptTokenizer>(S, this))
{
    FTokenizer->ScriptUnit = QStringLiteral("Program");
    FTokenizer->OnError = [this](TScriptTokenizer&, const QString& Message) {
        if (!TolerantMode)
            return false;
        Warnings << Message;
        return true;
    };
}

THtScriptParser::~THtScriptParser() = default;

void THtScriptParser::UseGlobal(THtScriptGlobal& Global)
{
    fScriptGlobal = &Global;
    if (&Global == this)
        return;
    for (int i = 0; i < Global.FVars.Count(); ++i) {
        const TExVariable* V = Global.FVars.GetVar(i);
        FVars.GetVariable(V->Name(), true)->SetValue(V->RawValue());
    }
}

TScriptFunc* THtScriptParser::RegisterMagicFunc(const QString& AName, TMagicFunc Func, int AParamCount,
                                                const QString& Declaration, bool APure)
{
    return ProcList.Add(AName, std::make_unique<TScriptFunc>(AName, std::move(Func), AParamCount, Declaration, APure));
}

void THtScriptParser::RegisterConst(const QString& Name, const Variant& Value)
{
    fConstList.AddConst(Name, Value);
}

TScriptClass* THtScriptParser::AddClass(std::unique_ptr<TScriptClass> AClass)
{
    const QString Name = AClass->Name();
    return FClassList.Add(Name, std::move(AClass));
}

Variant THtScriptParser::GetVar(const QString& Name)
{
    TExVariable* V = FindVariable(Name, false);
    return V ? V->Value() : Variant();
}

void THtScriptParser::SetVar(const QString& Name, const Variant& Value)
{
    if (TExVariable* V = FindVariable(Name, false))
        V->SetValue(Value);
}

void THtScriptParser::RuntimeError(const QString& Msg)
{
    const int Line = CurrentExpression ? CurrentExpression->Line : -1;
    const int Pos = CurrentExpression ? CurrentExpression->ScriptPos : -1;
    if (ExceptionStack.isEmpty())
        ExceptionStack = CallStackText(DebugStack);
    if (ExceptionLine == 0) {
        ExceptionLine = Line;
        ExceptionLineText = LineOfText(fScript, Line);
    }
    throw RuntimeException(Msg, this, Line, Pos, ExceptionStack, ExceptionLineText);
}

void THtScriptParser::RuntimeErrorFmt(const QString& Msg, const TFormatArgs& Args)
{
    RuntimeError(FormatText(Msg, Args));
}

void THtScriptParser::EnterEvaluation()
{
    if (EvalDepth >= ScriptNestingLimit)
        RuntimeErrorFmt(QStringLiteral("Evaluation nested deeper than %d levels"), {ScriptNestingLimit});
    if (EvalDepth++ == 0)
        StepsLeft = IsDocumentProfile() ? DocumentStepBudget : -1;
}

void THtScriptParser::LeaveEvaluation()
{
    --EvalDepth;
}

void THtScriptParser::StepBudgetExceeded()
{
    RuntimeErrorFmt(QStringLiteral("Evaluation takes more than %d steps"), {DocumentStepBudget});
}

// The built-in engine.

namespace {

// Builds an array from its arguments: a range becomes the pair of its
// bounds, anything else is copied.
void CreateArray(THtScriptParser&, TScriptStack& Params, int StackTop, int ParamCount, Variant& Res)
{
    TVariantArray Items;
    Items.reserve(size_t(ParamCount));
    for (int k = 0; k < ParamCount; ++k) {
        const Variant V = Params[size_t(StackTop - ParamCount + 1 + k)]->Value();
        if (V.Kind() == varRange)
            Items.push_back(
                Variant::OfArray({Variant(std::int64_t(V.RangeLow())), Variant(std::int64_t(V.RangeHigh()))}));
        else
            Items.push_back(V);
    }
    Res = Variant::OfArray(std::move(Items));
}

}  // namespace

THtScriptGlobal::THtScriptGlobal() : THtScriptParser(QString())
{
    UseGlobal(*this);
    RegisterAll();
}

THtScriptGlobal& THtScriptGlobal::Instance()
{
    // Never destroyed: objects of the handle table and hosts may still refer
    // to its routines while the process ends.
    static THtScriptGlobal* Global = nullptr;
    static std::once_flag Once;
    std::call_once(Once, [] { Global = new THtScriptGlobal; });
    return *Global;
}

void THtScriptGlobal::RegisterAll()
{
    const QString ArrayDeclaration = QStringLiteral("function makearray(...): array of variant");
    for (const char* Name : {"_createarray", "makearray"})
        RegisterMagicFunc(QString::fromLatin1(Name), CreateArray, -1, ArrayDeclaration, true)->ResultType =
            varArray | varVariant;
    RegisterConst(QStringLiteral("nil"), ObjectToVariant(nullptr));
}

int TypeNameToVarType(QStringView Name)
{
    static const std::array<std::pair<const char16_t*, int>, 26> Words{{
        {u"smallint", varSmallint},
        {u"word", varSmallint},
        {u"integer", varInteger},
        {u"longint", varInteger},
        {u"pointer", varInteger},
        {u"set", varInteger},
        {u"single", varSingle},
        {u"double", varDouble},
        {u"currency", varCurrency},
        {u"tdatetime", varDate},
        {u"pchar", varOleStr},
        {u"widestring", varOleStr},
        {u"extended", varExtended},
        {u"boolean", varBoolean},
        {u"variant", varVariant},
        {u"byte", varByte},
        {u"char", varWord},
        {u"cardinal", varLongWord},
        {u"int64", varInt64},
        {u"ansistring", varAnsiString},
        {u"rawbytestring", varAnsiString},
        {u"string", varUString},
        {u"hstring", varUString},
        {u"json", varUString},
        {u"array", varArray},
        {u"tbytes", varArray | varByte},
    }};
    if (Name.isEmpty())
        return varUnknown;
    for (const auto& [Word, Kind] : Words)
        if (Name == QStringView(Word))
            return Kind;
    return varObject;
}
