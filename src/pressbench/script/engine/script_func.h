#pragma once
// Every callable the script engine knows, under one interface: routines
// written in the script text, intrinsics, functions of native libraries and
// host routines. Run is the single way to call any of them.
//
// Script-defined routines share one local table between their activations;
// a recursive call saves and restores the locals around itself, and the
// engine refuses calls nested deeper than its depth limit.

#include "variables.h"
#include "variant.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class THtScriptParser;
class TScriptClass;
class TScriptStatement;
class TScriptExpression;
class TNativeLibrary;
class QPoint;
struct QMetaObject;

// The evaluation stack that routines see: argument k of a call with
// ParamCount arguments is the entry at StackTop - ParamCount + 1 + k.
using TScriptStack = std::vector<TExVariable*>;

using TMagicFunc =
    std::function<void(THtScriptParser& Sender, TScriptStack& Params, int StackTop, int ParamCount, Variant& Res)>;
// The invoker of a host routine, bound to its function.
using TCallHostFunc =
    std::function<void(QObject* AObject, TScriptStack& Params, int StackTop, int AParamCount, Variant& Res)>;

// Parameters a routine may declare.
constexpr int MaxScriptParams = 30;
// Nested script calls an engine allows unless its host sets another limit.
constexpr int DefaultMaxCallDepth = 500;

struct TFuncParam
{
    std::uint16_t ParamType = 0;  // data type code; varArray marks an open array
    TScriptClass* ParamClass = nullptr;
    QString Name;
    bool VarFlag = false;  // by reference (var or out)
    Variant DefaultValue;  // Empty: none
};

class TScriptFunc : public QObject
{
    Q_OBJECT

public:
    // A routine declared by script text (IsExternal false), a native library
    // function or a host routine (IsExternal true).
    explicit TScriptFunc(bool AIsExternal);
    // An intrinsic: Run calls AFunc and nothing else.
    TScriptFunc(const QString& AName, TMagicFunc AFunc, int AParamCount, const QString& ADeclaration, bool APure);
    ~TScriptFunc() override;

    const QString& Name() const { return fName; }
    void SetName(const QString& AName);
    const QString& FunName() const { return FunNameLower; }  // lower-cased lookup key
    TScriptStatement* Body() const { return fBody.get(); }
    void SetBody(std::unique_ptr<TScriptStatement> ABody);

    // Calls the routine with the AParamCount arguments ending at StackTop;
    // AObject is the instance of a method call or nullptr.
    void Run(THtScriptParser& Sender, QObject* AObject, TScriptStack& Stack, int StackTop, int AParamCount,
             Variant& Res);
    void Compile();
    // Editor support: the body's expression and item at ScriptPos; false
    // for routines without statements.
    bool FindExpression(std::int32_t ScriptPos, TScriptExpression*& Ex, int& ItemIndex);
    // The routine in JavaScript (tooling/jscript_statements.cpp); BodyOnly
    // leaves out the header and the closing brace.
    QString AsJScript(bool BodyOnly) const;

    // Event adapters of the host's event shapes: run the routine through its
    // engine (nothing when it has none) and discard the result. Button and
    // Shift are the toolkit's mouse-button number and modifier bits.
    void AsNotifyEvent(QObject* Sender);
    void AsCloseQueryEvent(QObject* Sender, bool& CanClose);
    void AsMouseDown(QObject* Sender, int Button, int Shift, int X, int Y);
    void AsMouseMove(QObject* Sender, int Shift, int X, int Y);
    void AsMouseWheel(QObject* Sender, int Shift, int WheelDelta, const QPoint& MousePos, bool& Handled);

    bool IsExternal = false;
    TMagicFunc Magic;
    std::unique_ptr<TNativeLibrary> DllInstance;  // loaded on the first call
    void* FuncPtr = nullptr;                      // resolved native entry
    QObject* ObjectPtr = nullptr;                 // fixed instance, not owned
    QString DllName;                              // as declared; empty unless a library function
    std::int32_t RecursionDepth = 0;              // running activations
    TCallHostFunc HostCaller;
    // Parameters in declared order, then "result" for a function, then the
    // declared locals.
    std::unique_ptr<TExVariables> LocalVars;
    std::vector<Variant> LocalVarsValues;  // initial values of locals; Empty/Null: none
    const QMetaObject* ClassPtr = nullptr;
    THtScriptParser* Owner = nullptr;  // engine of the declaring script, not owned
    bool AutoFreeResult = false;
    QString Declaration;  // "function ..." or "procedure ..."
    QString Description;
    QString UnitName;  // declaring unit; empty: none
    std::int32_t DeclarationLine = 0;
    std::int32_t ImplementationLine = 0;
    bool IsPublic = false;
    bool IsConstructor = false;
    bool IsDestructor = false;
    bool IsMethod = false;
    // Free of side effects outside the call: the only entries that the
    // document profile sees.
    bool Pure = false;
    std::int32_t ParamCount = 0;  // negative: any number (intrinsics)
    std::int32_t MinParamCount = 0;
    std::uint16_t ResultType = 0;  // 0: a procedure
    QString DeclaredResultType;
    TScriptClass* ResultClass = nullptr;
    std::array<TFuncParam, MaxScriptParams> Params;

private:
    void RunCallFrame(THtScriptParser& Sender, TScriptStack& Stack, int StackTop, int AParamCount, Variant& Res);
    void BindParameters(TScriptStack& Stack, int StackTop, int AParamCount);
    void InitLocals();
    void RunHostRoutine(THtScriptParser& Sender, QObject* AObject, TScriptStack& Stack, int StackTop, int AParamCount,
                        Variant& Res);

    QString fName;
    QString FunNameLower;
    std::unique_ptr<TScriptStatement> fBody;
};
