#pragma once
// The script engine object, one per script text, and the process-wide
// engine that carries the built-in library. Every engine looks names up in
// its own tables first and in the global engine's second.
//
// This form holds what expressions need: the variable table, constants,
// routines and classes, the tokenizer, the run-time error routine and the
// evaluation budget of the document profile.

#include "name_resolution.h"
#include "script_errors.h"
#include "tokenizer.h"
#include "variables.h"

#include "platform/core/format_text.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TScriptExpression;
class THtScriptGlobal;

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

// Bracket and call nesting allowed in expressions and evaluations.
constexpr int ScriptNestingLimit = 256;
// Evaluation steps one outermost Calc may take in the document profile.
constexpr int DocumentStepBudget = 100000;

class THtScriptParser
{
public:
    explicit THtScriptParser(const QString& S, THtScriptProfile AProfile = THtScriptProfile::Full);
    virtual ~THtScriptParser();
    THtScriptParser(const THtScriptParser&) = delete;
    THtScriptParser& operator=(const THtScriptParser&) = delete;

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

    TScriptFunc* RegisterMagicFunc(const QString& AName, TMagicFunc Func, int AParamCount, const QString& Declaration,
                                   bool APure);
    void RegisterConst(const QString& Name, const Variant& Value);
    TScriptClass* AddClass(std::unique_ptr<TScriptClass> AClass);

    // Global variables; unknown names read Empty and are not written.
    Variant GetVar(const QString& Name);
    void SetVar(const QString& Name, const Variant& Value);

    // EHtScriptException with " at line %d %s" and the call stack appended.
    [[noreturn]] void RuntimeError(const QString& Msg);
    [[noreturn]] void RuntimeErrorFmt(const QString& Msg, const TFormatArgs& Args);

    // Evaluation bookkeeping: nesting of Calc and the step budget.
    void EnterEvaluation();
    void LeaveEvaluation();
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
    bool TolerantMode = false;
    QStringList Warnings;  // compile-time errors turned into warnings
    bool FHalt = false;
    TScriptExpression* CurrentExpression = nullptr;
    std::int32_t fDebugLastExecutedPos = 0;
    std::vector<TScriptCallFrame> DebugStack;
    int ExceptionLine = 0;
    QString ExceptionLineText;
    QString ExceptionStack;

protected:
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
    TExVariables FVars;
    std::unique_ptr<TScriptTokenizer> FTokenizer;
    int EvalDepth = 0;
    std::int64_t StepsLeft = -1;  // negative: no budget
};

// The built-in engine of the process: created once on first demand, then
// only read, so engines on several threads may use it at the same time.
class THtScriptGlobal : public THtScriptParser
{
public:
    static THtScriptGlobal& Instance();

private:
    THtScriptGlobal();
    void RegisterAll();
};

// The value kind of a type word (lower case): "integer" 3, "string" 258,
// "array" the array flag, any other word 22 (a class name).
int TypeNameToVarType(QStringView Name);
