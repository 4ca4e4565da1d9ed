#pragma once
// The script engine object, one per script text, and the process-wide
// engine that carries the built-in library. Every engine looks names up in
// its own tables first and in the global engine's second.
//
// A host creates an engine with a text, registers its functions, objects,
// classes and constants, parses the text (program, unit or plain
// statements), runs it, calls script routines by name and evaluates
// expressions. The parser lives in parser.cpp and declarations.cpp, the
// host interface in engine_interface.cpp, the intrinsics in intrinsics.cpp.

#include "execution_lock.h"
#include "name_resolution.h"
#include "script_errors.h"
#include "script_func.h"
#include "script_unit.h"
#include "tokenizer.h"
#include "variables.h"

#include "platform/core/format_text.h"

#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class TScriptExpression;
class TScriptStatementSequence;
class THtScriptGlobal;
class THtScriptParser;
class THtAsync;
class THtConsole;
class THtScriptDebugger;
struct THtTypeStackItem;

enum THtScriptOption : std::uint8_t
{
    soRequireVarDeclaration = 1,
    soAutoFreeComponents = 2
};
using THtScriptOptions = std::uint8_t;

// What text run by an engine may reach. Document text (formulas of
// spreadsheet conditional formats) gets only pure library entries, no
// anonymous routines, no external routines, and a budget of evaluation steps.
enum class THtScriptProfile
{
    Full,
    Document
};

enum THtScriptDebuggerMode : std::uint8_t
{
    sdmNone,
    sdmPaused,
    sdmStepOver,
    sdmTraceInto,
    sdmGotoLine,
    sdmGotoFirstLine,
    sdmUntilReturn,
    sdmDisabled
};

// What an engine shares with its background tasks and outlives it: the lock
// that serialises script execution between threads, and the engine while it
// lives (nullptr once it is being destroyed).
struct THtEngineLink
{
    THtExecutionLock Lock;
    THtScriptParser* Engine = nullptr;
};

// Supplies the text of a unit named in a `uses` clause (lower-cased name).
using THtGetUnitEvent = std::function<bool(THtScriptParser& Sender, const QString& ScriptUnitName, QString& UnitText)>;

// Called by the compile-time type checks with the expression, the index of
// its current item and the type on top of the type stack.
using THtExpressionCompileEvent =
    std::function<void(THtScriptParser& Sender, TScriptExpression& Ex, int ItemIndex, THtTypeStackItem* ResultType)>;

// Bracket and call nesting allowed in expressions and evaluations.
constexpr int ScriptNestingLimit = 256;
// Characters a text built by a script may hold.
constexpr qsizetype MaxScriptTextLength = qsizetype(1) << 26;
// Evaluation steps one outermost Calc may take in the document profile.
constexpr int DocumentStepBudget = 100000;

class THtScriptParser : public QObject
{
    Q_OBJECT

public:
    // Falls back to the global engine at once. Full-profile engines see the
    // variables "scripter" (the engine) and "console".
    explicit THtScriptParser(const QString& S, THtScriptProfile AProfile = THtScriptProfile::Full);
    ~THtScriptParser() override;
    THtScriptParser(const THtScriptParser&) = delete;
    THtScriptParser& operator=(const THtScriptParser&) = delete;
    // Frees Engine; a paused engine raises "Script is paused and cannot be
    // destroyed" and stays intact.
    static void Destroy(std::unique_ptr<THtScriptParser>& Engine);

    // Parsing (parser.cpp, declarations.cpp).
    void Parse();
    void UseUnit(const QString& UnitName);
    // Called on `const` / `var`; return on the first token after the section.
    void ParseConstSection();
    void ParseVarSection();
    // Called on `function` / `procedure` / `operator`; nullptr when the text
    // ended before the name. A global routine belongs to the function list,
    // any other to the caller.
    TScriptFunc* ParseFunction(bool IsGlobal, bool IsAnonymous);
    // Reads the next token (blanks and comments skipped); a kind outside
    // Types raises Msg; at the end Msg when MustExist, else false.
    bool ExpectToken(std::uint32_t Types, const QString& Msg, bool MustExist = true);
    // The same test on the current token; the end of the text raises Msg.
    void CheckToken(std::uint32_t Types, const QString& Msg);
    void TokenToValue(const TScriptToken& Token, Variant& Value);
    // A function from Text ("function ..."/"procedure ..." or a body to wrap);
    // with AutoFree the engine owns it, otherwise the caller.
    TScriptFunc* CreateAnonymousFunction(const QString& Text, bool AutoFree, const QString& AResultType);

    // Host interface (engine_interface.cpp).
    void Compile();
    void Run();
    Variant RunFunction(TScriptFunc& Func, const TVariantArray& Params);
    Variant RunFunction(const QString& FuncName, const TVariantArray& Params);
    // Values of `var` parameters are copied back into Params, also on failure.
    Variant RunVarFunction(TScriptFunc& Func, TVariantArray& Params);
    Variant RunVarFunction(const QString& FuncName, TVariantArray& Params);
    // "Script is not parsed" before Parse; Null for an unknown name.
    Variant RunFunctionIfExists(const QString& FuncName, const TVariantArray& Params);
    Variant Evaluate(const QString& Expression);
    // Declaration: a routine header without its keyword. The host routine
    // receives the call's arguments on the run stack.
    TScriptFunc* RegisterFunc(const QString& Declaration, TCallHostFunc Func, QObject* AObject = nullptr,
                              const QMetaObject* AClass = nullptr, bool IsGlobal = true, bool Autofree = false,
                              bool AIsMethod = false);
    bool UnregisterFunc(const QString& FuncName);
    void RegisterObject(const QString& VarName, QObject* AValue, const QMetaObject* AClassType = nullptr,
                        std::shared_ptr<IScriptMetaClass> AMetaObject = {});
    void SetObj(const QString& ObjName, QObject* Value);
    QObject* GetObj(const QString& ObjName);
    static bool IsObject(const Variant& Value) { return Value.IsObject(); }
    // AConstructor: a constructor header ("Create(...)") served by ConstFunc
    // (none: no constructor). Parent classes are registered as well.
    TScriptClass* RegisterClass(const QString& AConstructor, TCallHostFunc ConstFunc, const QMetaObject* AClass);
    // Each key of the enumeration becomes a constant holding its value.
    void RegisterEnum(const QMetaEnum& EnumClass);
    // Hands A to the engine (freed with it); returns A.
    QObject* CreateObject(QObject* A);
    // Takes Obj out of the engine's objects without freeing it; false when
    // the engine does not own it.
    bool ReleaseObject(QObject* Obj);
    // Stops a running script at its next check; safe from another thread.
    void Halt() { FHalt = true; }

    // Debugging (debug/engine_debugging.cpp). The mode may be set from
    // another thread than the one running the script.
    THtScriptDebuggerMode DebuggerMode() const { return FDebuggerMode; }
    // OnPause / OnResume when the mode enters or leaves sdmPaused.
    void SetDebuggerMode(THtScriptDebuggerMode Mode);
    bool Paused() const { return FDebuggerMode == sdmPaused; }
    // The instance debugger, else the process-wide default, else nullptr.
    THtScriptDebugger* Debugger() const;
    void Continue() { SetDebuggerMode(sdmNone); }
    void StepOver();
    void TraceInto();
    void RunUntilReturn();
    void RuntoCursor(const QString& AUnitName, int ALine);
    void RuntoFirstLine();
    // Breakpoints of the unit named AUnitName (created empty when unknown).
    THtBreakpoint* AddBreakPoint(const QString& AUnitName, int ALine, int APassCount, const QString& ACondition);
    void RemoveBreakpoint(const QString& AUnitName, int ALine);
    void ToggleBreakpoint(const QString& AUnitName, int ALine);
    bool HasCodeAt(const QString& AUnitName, int ALine);
    // The variable in the innermost running routine that has one, else the
    // ordinary lookup; nullptr when unknown.
    TExVariable* GetDebugVariable(const QString& Name);
    // Run before every expression evaluation: stepping, breakpoints and the
    // pause loop.
    void DebuggerCheckpoint();
    // An exception leaving an expression evaluation: reported once to the
    // debugger, which pauses.
    void ReportException(const Exception& E);
    // The line, position and unit of the expression being evaluated.
    int CurrentLine() const;
    int CurrentPos() const;
    THtScriptUnit* CurrentExpressionUnit() const;

    // Background tasks (async/). The lock serialises script execution; a
    // task keeps the link after the engine is gone.
    const std::shared_ptr<THtEngineLink>& Link() const { return FLink; }
    THtExecutionLock& ExecutionLock() const { return FLink->Lock; }
    // Cancels the pending tasks with the same completion routine, then
    // files Task.
    void AddTask(THtAsync* Task);
    void RemoveTask(THtAsync* Task);
    // Cancels Obj when it is a pending task; false otherwise.
    bool CancelTask(const QObject* Obj);
    int PendingTaskCount();
    THtConsole* Console() const { return FConsole; }

    // Editor support (tooling/completion.cpp); positions are 1-based
    // indexes into the unit's text, lines are appended to L.
    void GetCompletionAt(THtScriptUnit* AScriptUnit, int ScriptPos, QStringList& L, const QString& Filter);
    void GetVariableCompletionAt(THtScriptUnit* AUnit, int ScriptPos, QStringList& L, const QString& Filter);
    // The declaration of the routine whose arguments are at ScriptPos.
    QString GetFunctionHintAt(THtScriptUnit* AUnit, int ScriptPos);
    bool GetFunctionAt(THtScriptUnit* AScriptUnit, int ScriptPos, TScriptFunc*& Res);
    bool GetExpressionAt(THtScriptUnit* AScriptUnit, int ScriptPos, TScriptExpression*& Ex, int& ItemIndex);
    // Always an empty token: no search is made.
    TScriptToken GetTokenAt(THtScriptUnit* AUnit, int AScriptPos) const;
    // The program in JavaScript (tooling/jscript_program.cpp).
    QString AsJScript() const;

    // Units.
    THtScriptUnit* MainUnit() const { return FMainUnit; }
    // The unit named by the current tokenizer, else the main unit.
    THtScriptUnit* CurrentUnit() const;
    // The unit whose code lines the text being parsed marks; nullptr for
    // texts of no unit (evaluations, registered declarations).
    THtScriptUnit* CodeLineUnit() const;
    THtScriptUnit* UnitbyName(QStringView AUnitName) const { return FUnits.Find(AUnitName); }
    THtScriptUnit* GetUnit(int Index) const { return FUnits.Get(Index); }
    int UnitCount() const { return FUnits.Count(); }
    const QString& ProgramName() const { return FProgramName; }
    void SetProgramName(const QString& AName);

    // Lookups: own tables before the global engine's. Routines that the
    // profile hides are not found.
    TExVariable* FindVariable(const QString& Name, bool AutoCreate, bool Force = false);
    TScriptFunc* FindProc(QStringView Name) const;
    TScriptFunc* FindFunction(QStringView Name) const;  // own list only
    TScriptClass* FindClassByName(QStringView Name) const;
    TScriptClass* FindClassbyHostClass(const QMetaObject* AClass) const;
    const Variant* FindConst(QStringView Name) const;
    // A routine of that name exists but the profile hides it.
    bool IsHiddenProc(QStringView Name) const;
    // "in" on a host object: true at the first element equal to Value.
    bool EnumeratorContains(const Variant& Value, QObject& Instance);
    // An enumerator over Instance from the nearest class that names one, or
    // the run-time error "No enumerator found for class %s".
    std::unique_ptr<THtScriptEnumerator> CreateEnumerator(QObject& Instance);

    // Adds a routine to the function list under its name.
    TScriptFunc* AddProc(std::unique_ptr<TScriptFunc> Func);
    TScriptFunc* RegisterMagicFunc(const QString& AName, TMagicFunc Func, int AParamCount, const QString& Declaration,
                                   bool APure);
    void RegisterConst(const QString& Name, const Variant& Value);
    TScriptClass* AddClass(std::unique_ptr<TScriptClass> AClass);

    // Global variables: an unknown name reads Null; SetVar creates it.
    Variant GetVar(const QString& Name);
    void SetVar(const QString& Name, const Variant& Value);

    // EHtScriptException with " at line %d %s" and the call stack appended.
    [[noreturn]] void RuntimeError(const QString& Msg);
    [[noreturn]] void RuntimeErrorFmt(const QString& Msg, const TFormatArgs& Args);

    // Evaluation bookkeeping: nesting of Calc and the step budget.
    void EnterEvaluation();
    void LeaveEvaluation();
    // Charges N steps at once (work that grows with its data).
    void CountSteps(std::int64_t N)
    {
        if (StepsLeft >= 0 && (StepsLeft -= N) < 0)
            StepBudgetExceeded();
    }
    // "Text longer than %d characters" beyond MaxScriptTextLength.
    void CheckTextLength(qsizetype Length);
    void CountStep()
    {
        if (StepsLeft >= 0 && --StepsLeft < 0)
            StepBudgetExceeded();
    }

    // Falls back to Global for names and takes over its global variables.
    void UseGlobal(THtScriptGlobal& Global);
    THtScriptGlobal* ScriptGlobal() const { return fScriptGlobal; }
    THtScriptProfile Profile() const { return fProfile; }
    bool IsDocumentProfile() const { return fProfile == THtScriptProfile::Document; }
    const QString& Script() const { return fScript; }
    TScriptTokenizer* Tokenizer() const { return FTokenizer.get(); }
    TExVariables& Vars() { return FVars; }

    THtVarHooks Hooks;  // OnGetVar / OnSetVar of every global variable
    THtScriptOptions Options = 0;
    // Syntax errors of the main text become warnings of its unit.
    bool TolerantMode = false;
    THtGetUnitEvent OnGetUnit;
    THtExpressionCompileEvent OnExpressionCompile;
    std::atomic<bool> FHalt = false;
    THtScriptDebugger* InstanceDebugger = nullptr;  // not owned
    // Evaluation steps that one Run, RunFunction or Evaluate of a
    // full-profile engine may take in all; negative: no limit.
    std::int64_t StepBudget = -1;
    std::unique_ptr<TScriptStatementSequence> Tree;  // main statements, nil until parsed
    TScriptFunc* MainLocalFunc = nullptr;            // routine whose locals Evaluate sees
    std::vector<TScriptFunc*> FLocalProcList;        // routines with bodies, in parse order
    TScriptExpression* CurrentExpression = nullptr;
    std::int32_t fDebugLastExecutedPos = 0;
    std::vector<TScriptCallFrame> DebugStack;
    int ExceptionLine = 0;
    QString ExceptionLineText;
    QString ExceptionStack;

    // Script calls (script_func.cpp): the running script-defined routine,
    // the nested script calls allowed (a run-time error beyond, never a
    // native stack overflow) and the exception of the innermost running
    // except handler (nullptr outside handlers).
    TScriptFunc* LocalFunc = nullptr;
    int MaxCallDepth = DefaultMaxCallDepth;
    int CallDepth = 0;
    const Exception* ExceptionObject = nullptr;
    // A script call's body starts a fresh count of evaluation nesting; the
    // call depth limit bounds the total. Returns the caller's base.
    int BeginCallNesting()
    {
        const int Old = EvalDepthBase;
        EvalDepthBase = EvalDepth;
        return Old;
    }
    void EndCallNesting(int OldBase) { EvalDepthBase = OldBase; }

    // Native libraries that `external` declarations may name: the name as
    // written in the script (any case) gives the file to load. Empty unless
    // the host allows libraries; never used by the document profile.
    void AllowExternalLibrary(const QString& Name, const QString& Path);
    // The file for Name, or empty when Name is not allowed.
    QString AllowedLibraryPath(const QString& Name) const;

protected:
    // AGlobal nullptr: the global engine itself.
    THtScriptParser(const QString& S, THtScriptProfile AProfile, THtScriptGlobal* AGlobal);

    THtProcList ProcList;
    THtClassList FClassList;
    THtConstList fConstList;
    THtScriptGlobal* fScriptGlobal = nullptr;

private:
    [[noreturn]] void StepBudgetExceeded();
    // The global engine when it is another engine than this one.
    const THtScriptParser* Fallback() const;
    TScriptFunc* RawProc(QStringView Name) const;

    THtScriptProfile fProfile;
    QString fScript;
    // Parsing helpers (parser.cpp, declarations.cpp).
    friend class TTokenizerSwap;
    void ParseHeader();
    void ParseDeclarations();
    void ParseMainStatements();
    void ParseUsesClause();
    void ReadVarInitializer(Variant& Value);
    int ReadTypeWord(TScriptClass*& Class, bool WarnMissingClass);
    void ParseParameters(TScriptFunc& Func, bool Reused);
    void ParseResultType(TScriptFunc& Func, bool IsAnonymous);
    void ParseExternal(TScriptFunc& Func);
    void ParseBody(TScriptFunc& Func, std::int32_t KeywordStart, bool IsAnonymous);
    void ParseLocalVars(TScriptFunc& Func);
    bool IsDuplicateProc(QStringView Name) const;
    void RenameMainUnit(const QString& AName);
    // Starts StepBudget for a host call (not inside a running evaluation).
    void StartStepBudget();
    void ForgetFunction(TScriptFunc* Func);
    // Own routine of that name, else "Function %s not found" at line -1.
    TScriptFunc& FunctionNamed(const QString& FuncName);
    Variant CallFunction(TScriptFunc& Func, std::vector<std::unique_ptr<TExVariable>>& Temps);

    TExVariables FVars;
    std::unique_ptr<TScriptTokenizer> FTokenizer;
    THtScriptUnits FUnits;
    THtScriptUnit* FMainUnit = nullptr;
    int UnitNesting = 0;  // units being read one inside the other
    QString FProgramName;
    std::atomic<THtScriptDebuggerMode> FDebuggerMode = sdmNone;
    // Where stepping started and where run-to-cursor goes.
    int FDebugLastExecutedLine = -1;
    THtScriptUnit* FDebugLastExecutedUnit = nullptr;
    int FDebugLastStackCount = 0;
    int fDebugRuntoLine = -1;
    THtScriptUnit* FDebugRuntoUnit = nullptr;
    std::mutex FModeLock;  // wakes the pause loop on a mode change
    std::condition_variable FModeChanged;
    void RecordStepStart();
    bool StepStops();
    bool BreakpointStops();
    void PauseLoop();
    THtScriptUnit* UnitOrNew(const QString& AUnitName);

    std::shared_ptr<THtEngineLink> FLink = std::make_shared<THtEngineLink>();
    std::mutex FTaskLock;
    std::vector<THtAsync*> FThreads;  // pending tasks, not owned
    THtConsole* FConsole = nullptr;
    void DetachTasks();
    std::vector<std::unique_ptr<QObject>> ScriptObjects;
    int EvalDepth = 0;
    int EvalDepthBase = 0;
    std::unordered_map<QString, QString> FAllowedLibraries;  // lower-cased name -> file
    std::int64_t StepsLeft = -1;                             // negative: no budget
    std::int64_t RunStepsLeft = -1;                          // of StepBudget in the running host call
};

// The built-in engine of the process: created once on first demand, then
// only read, so engines on several threads may use it at the same time.
class THtScriptGlobal : public THtScriptParser
{
public:
    static THtScriptGlobal& Instance();

    TScriptClass* fTObject = nullptr;    // the root class
    TScriptFunc* fFreeMethod = nullptr;  // its "free", a destructor
    // Host helper types whose members serve texts and numbers.
    const THostClass* StringHelper = nullptr;
    const THostClass* IntegerHelper = nullptr;
    const THostClass* SingleHelper = nullptr;
    const THostClass* DoubleHelper = nullptr;
    bool GUIRegistered = false;

private:
    THtScriptGlobal();
    // The library groups, in the order 0, 1, 2, 5, 6, 7, 4, 10, 9, 8, 3.
    void RegisterAll();
};

// The value kind of a type word (lower case): "integer" 3, "string" 258,
// "array" the array flag, any other word 22 (a class name).
int TypeNameToVarType(QStringView Name);
