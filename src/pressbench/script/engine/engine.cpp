/*
 * Builds and tears down a script engine and keeps the limits its scripts run under. Construction
 * files the main unit and copies the global engine's variables; a full-profile engine then also
 * gets itself and a console as script variables. EnterEvaluation loads the step budget at depth 0,
 * the step counters draw on it, and LeaveEvaluation stores what is left for the run. A limit that
 * is passed ends in RuntimeError, which adds place and call stack and throws.
 */
#include "engine.h"

#include "expression.h"
#include "intrinsics.h"
#include "object_handles.h"
#include "script_console.h"
#include "statements.h"

#include "pressbench/script/debug/script_debugger.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

THtScriptParser::THtScriptParser(const QString& S, THtScriptProfile AProfile)
    : THtScriptParser(S, AProfile, &THtScriptGlobal::Instance())
{}

THtScriptParser::THtScriptParser(const QString& S, THtScriptProfile AProfile, THtScriptGlobal* AGlobal)
    : fProfile(AProfile), fScript(S), FVars(&Hooks), FTokenizer(std::make_unique<TScriptTokenizer>(S, this))
{
    FLink->Engine = this;
    FMainUnit = FUnits.Add(QStringLiteral("Program"), S);
    FTokenizer->ScriptUnit = FMainUnit->ScriptUnitName();
    FTokenizer->OnError = [this](TScriptTokenizer& Sender, const QString& Message) {
        if (!TolerantMode)
            return false;
        const TScriptToken& T = Sender.Token;
        FMainUnit->AddWarning(Message, Sender.Line, T.StartPos, T.EndPos, swtError);
        return true;
    };
    // Null comes from THtScriptGlobal, which calls UseGlobal itself afterwards. Asking for
    // Instance() here instead would re-enter its call_once while the global engine is still being
    // built.
    if (!AGlobal)
        return;
    UseGlobal(*AGlobal);
    // Document text gets no handle on the engine or its console.
    if (IsDocumentProfile())
        return;
    FConsole = new THtConsole;
    RegisterObject(QStringLiteral("console"), CreateObject(FConsole));
    // Registered without CreateObject: in ScriptObjects the engine would end up deleting itself.
    SetObj(QStringLiteral("scripter"), this);
}

// The debugger is told first, while tree, units and objects still exist. The function list and
// variables are members and die after this body, so they outlast the tree that refers to them.
THtScriptParser::~THtScriptParser()
{
    if (THtScriptDebugger* D = Debugger())
        D->OnDestroy(*this);
    DetachTasks();
    // Statements refer to variables and routines; objects may refer to both.
    Tree.reset();
    ScriptObjects.clear();
    ObjectHandles::Forget(this);
}

void THtScriptParser::UseGlobal(THtScriptGlobal& Global)
{
    fScriptGlobal = &Global;
    if (&Global == this)
        return;
    // Values are copied once into separate variables, replacing those of the same name. A global
    // variable added later does not reach this engine.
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
    // Read before the move: within one call the argument order is open, and AClass may already be
    // empty.
    const QString Name = AClass->Name();
    if (!AClass->FParser)
        AClass->FParser = this;
    return FClassList.Add(Name, std::move(AClass));
}

Variant THtScriptParser::GetVar(const QString& Name)
{
    TExVariable* V = FVars.GetVariable(Name);
    return V ? V->Value() : Variant::Null();
}

void THtScriptParser::SetVar(const QString& Name, const Variant& Value)
{
    FVars.GetVariable(Name, true)->SetValue(Value);
}

void THtScriptParser::RuntimeError(const QString& Msg)
{
    const int Line = CurrentExpression ? CurrentExpression->Line : -1;
    const int Pos = CurrentExpression ? CurrentExpression->ScriptPos : -1;
    // The first error fills these fields and later ones leave them alone, so an error raised again
    // while unwinding keeps its origin. Run and CallFunction clear them.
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
    // Depth counts from the base that BeginCallNesting sets: after 256 entries the next one fails.
    // The test precedes the increment, so a refused entry must not be matched by LeaveEvaluation.
    if (EvalDepth - EvalDepthBase >= ScriptNestingLimit)
        RuntimeErrorFmt(QStringLiteral("Evaluation nested deeper than %d levels"), {ScriptNestingLimit});
    // Nested evaluations share the count of the outermost one. A document gets a full budget each
    // time, while a run goes on with its remainder, where a negative value means no limit.
    if (EvalDepth++ == 0)
        StepsLeft = IsDocumentProfile() ? DocumentStepBudget : RunStepsLeft;
}

void THtScriptParser::AllowExternalLibrary(const QString& Name, const QString& Path)
{
    FAllowedLibraries[Name.toLower()] = Path;
}

QString THtScriptParser::AllowedLibraryPath(const QString& Name) const
{
    if (IsDocumentProfile())
        return {};
    const auto It = FAllowedLibraries.find(Name.toLower());
    return It == FAllowedLibraries.end() ? QString() : It->second;
}

// With a StepBudget of 1000, an outermost evaluation that takes 300 steps leaves 700 for the next
// one in the run.
void THtScriptParser::LeaveEvaluation()
{
    // What is left of a run's budget carries over to its next evaluation;
    // once spent, every further evaluation of the run fails.
    if (--EvalDepth == 0 && !IsDocumentProfile() && RunStepsLeft >= 0)
        RunStepsLeft = std::max<std::int64_t>(StepsLeft, 0);
}

void THtScriptParser::StartStepBudget()
{
    // A host call made from inside a running evaluation must not refill the budget it is being
    // charged to.
    if (EvalDepth == 0)
        RunStepsLeft = StepBudget;
}

void THtScriptParser::CheckTextLength(qsizetype Length)
{
    if (Length > MaxScriptTextLength)
        RuntimeErrorFmt(QStringLiteral("Text longer than %d characters"), {std::int64_t(MaxScriptTextLength)});
}

void THtScriptParser::StepBudgetExceeded()
{
    // A spent budget stays spent: a negative count would mean "no budget",
    // and a script handler catching this error must not run on unbounded.
    StepsLeft = 0;
    RuntimeErrorFmt(QStringLiteral("Evaluation takes more than %d steps"),
                    {IsDocumentProfile() ? std::int64_t(DocumentStepBudget) : StepBudget});
}

// The built-in engine.

THtScriptGlobal::THtScriptGlobal() : THtScriptParser(QString(), THtScriptProfile::Full, nullptr)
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

// The match is exact, so callers pass lower case: "tbytes" gives varArray | varByte, but "TBytes"
// falls through to varObject like any class name. An empty name gives varUnknown. Keep the array
// size equal to the number of entries, as a larger size leaves null words at the end.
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
