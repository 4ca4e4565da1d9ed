#pragma once
// One expression of the script language, compiled from infix text into a
// flat list of items in postfix order and evaluated on a stack of variable
// references. Statements keep their conditions, values and targets as
// expressions; the spreadsheet reader evaluates conditional-format formulas
// as standalone expressions with a private engine of their own.

#include "engine.h"
#include "name_resolution.h"
#include "tokenizer.h"
#include "variables.h"
#include "variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

enum TExItemType : std::uint8_t
{
    xtNone,
    xtOperation,
    xtString,
    xtInteger,
    xtInt64,
    xtFloat,
    xtBoolean,
    xtVar,
    xtClass,
    xtFunction,
    xtBracket,
    xtProcRef,
    xtStatement,
    xtIncompleteBool
};

enum TExOperation : std::uint8_t
{
    eoNone,
    eoPlus,
    eoMinus,
    eoMul,
    eoDiv,
    eoDivInt,
    eoMod,
    eoAnd,
    eoOr,
    eoXor,
    eoShl,
    eoShr,
    eoEq,
    eoNotEQ,
    eoAbove,
    eoAboveEq,
    eoLess,
    eoLessEq,
    eoIndex,
    eoIs,
    eoIn,
    eoNotIn,
    eoRange,
    eoNot,
    eoRef,
    eoAddress,
    eoUnarMinus
};
constexpr int ExOperationCount = eoUnarMinus + 1;

// Parsing priority of each operator (higher binds tighter).
extern const std::int8_t ExOperationPriority[ExOperationCount];
// "eoPlus", "eoMinus" ...
const char* ExOperationName(TExOperation Op);

enum TFuncType : std::uint8_t
{
    ftFunction,
    ftPropertyInfo,
    ftMethodInfo,
    ftMethod,
    ftRttiProperty,
    ftRTTIField,
    ftRTTIMethod,
    ftHtMethod
};

class TScriptExpression;
class TScriptStatement;
class THtMemberAccess;
struct THtMemberCache;
struct THtTypeStackItem;
class THtTypeCheck;
using TOpProc = void (TScriptExpression::*)(TExOperation Op);

struct TScriptPos
{
    std::int32_t X = 0;  // start of the item's text, 1-based
    std::int32_t Y = 0;  // end of the item's text
};

struct TExItem
{
    TScriptFunc* FFunc = nullptr;  // the routine a call item calls
    TExItemType ItemType = xtNone;
    TOpProc Proc = nullptr;
    TScriptPos ScriptPos;
    TExVariable* Variable = nullptr;
    TScriptClass* ScriptClass = nullptr;
    TScriptFunc* SF = nullptr;  // routine of a proc-reference item
    bool IsAnonymous = false;
    TScriptTokenType TokenType = ttReserved;
    std::optional<QString> MethodName;   // none: no text cell
    std::optional<QString> StringValue;  // none: the literal is Null
    TExOperation Operation = eoNone;
    std::int32_t IntValue = 0;
    std::int64_t Int64Value = 0;
    double FloatValue = 0;
    bool BoolValue = false;
    TFuncType FuncType = ftFunction;
    std::int32_t ParamCount = 0;
    std::int32_t ContextType = 0;
    TScriptClass* ContextClass = nullptr;
    // Operation: last item of the left operand; marker: its "and" item.
    std::int32_t LeftIndex = 0;
    // xtStatement: an inline if or case (statements.h), shared by copies.
    std::shared_ptr<TScriptStatement> Statement;
    // A member item's resolution, kept until the object's class changes.
    mutable std::shared_ptr<THtMemberCache> Cache;
};

class TScriptExpression
{
public:
    TScriptExpression() = default;
    ~TScriptExpression();
    TScriptExpression(const TScriptExpression&) = delete;
    TScriptExpression& operator=(const TScriptExpression&) = delete;

    // A standalone expression over Text with a private engine.
    static std::unique_ptr<TScriptExpression> CreateAndParse(const QString& Text,
                                                             THtScriptProfile Profile = THtScriptProfile::Document);
    void Parse(const QString& Text, THtScriptProfile Profile = THtScriptProfile::Document);
    // Parses from AParser's current token; stops at the first token that
    // cannot continue the expression, leaving it current.
    void Parse(THtScriptParser& AParser);
    // Binds calls of routines declared later; in the engine's tolerant mode
    // also runs the type checks (tooling/type_checks.cpp), which leave the
    // type of the whole expression in ResultType when given.
    void Compile(THtTypeStackItem* ResultType = nullptr);
    // The expression in JavaScript (tooling/jscript_expression.cpp): inline
    // statements are indented by Offset; a non-empty AssignExp is passed as
    // the last argument of the final call (an indexed setter).
    QString AsJScript(const QString& Offset = {}, const QString& AssignExp = {}) const;

    // Evaluation (expression_eval.cpp).
    Variant Calc();
    static Variant Evaluate(const QString& AExpression);
    Variant GetVar(const QString& VarName);
    void SetVar(const QString& VarName, const Variant& Value);
    // Assignment mode: Calc stores AssignVar into the last item.
    void SetAssignment(const Variant& Value, TExOperation AssignOperation = eoNone);

    bool Empty() const { return FItems.empty(); }
    bool IsConstant() const;
    int ItemsCount() const { return int(FItems.size()); }
    int ItemsLength() const { return fItemsLength; }
    // "Item index out of range" outside 0 .. ItemsCount-1.
    const TExItem& GetItem(int AIndex) const;
    QString AsString() const;
    // Editor support: the text a run of joined string literals builds.
    QString GetStringAt(std::int32_t& AScriptPos) const;
    TScriptPos StringPostoScriptPos(TScriptPos P, int FirstItemIndex) const;

    // The engine, or "Parser not created or assigned to expression".
    THtScriptParser& Parser() const;
    THtGetSetVarEvent& OnGetVar() const { return Parser().Hooks.OnGetVar; }
    THtGetSetVarEvent& OnSetVar() const { return Parser().Hooks.OnSetVar; }

    std::int32_t Line = 0;
    std::int32_t ScriptPos = 0;
    std::int32_t ScriptEnd = 0;
    THtScriptUnit* Unit = nullptr;  // where the text was parsed
    Variant AssignVar;

private:
    class TBuilder;
    friend class TBuilder;
    friend class THtMemberAccess;  // member calls and assignments (binding)
    friend class THtTypeCheck;     // records the compile-time types of items

    // Evaluation steps (expression_eval.cpp).
    void EvalItem(const TExItem& Item);
    void TakeTemp(int Slot);
    TExVariable& PushSlot();
    void MakeWritable(int Slot);
    static void Refresh(TExVariable& V);
    void NeedOperands(int Count) const;
    void StoreIntoTarget(const TExItem& Target);
    Variant ResultOf(int Base);
    void ClearFrom(int Base);
    void EnsureFreeSlots();
    void CallScriptFunc(TScriptFunc& Func, int AParamCount);
    void CallByName(const TExItem& Item);
    void CallMember(const TExItem& Item);
    void StoreResult(const Variant& V);
    bool SetMembership(const Variant& L, const Variant& R) const;
    bool InOperation(const Variant& L, const Variant& R);
    bool IsOperation(const Variant& L, const Variant& R) const;
    static bool Equal(const Variant& L, const Variant& R);
    static bool IsWideText(const Variant& V) { return V.Kind() == varUString || V.Kind() == varOleStr; }
    // Values of slots; a slot that refers to nothing reads Empty.
    const Variant& ValueAt(int Slot) const;
    Variant& LeftValue();
    const Variant& RightValue() const;
    // Operation handlers.
    void OpPlus(TExOperation Op);
    void OpMinus(TExOperation Op);
    void OpMul(TExOperation Op);
    void OpDiv(TExOperation Op);
    void OpCommon(TExOperation Op);
    void OpUnary(TExOperation Op);
    // Refreshes both operands and makes the left one writable.
    void BinaryOperands();
    // The same, then texts (String, with OleText also OLE strings) count as
    // the Double they spell: the left one in place, the right one in Store.
    const Variant& NumberOperands(bool OleText, Variant& Store);

    std::vector<TExItem> FItems;
    int fItemsLength = 0;
    THtScriptParser* fParser = nullptr;
    std::unique_ptr<THtScriptParser> fInternalParser;
    TScriptTokenizer* Tokenizer = nullptr;
    bool fCompiled = false;
    TScriptStack RunStack;
    std::vector<std::unique_ptr<TExVariable>> TempStack;
    int RunStackCount = 0;
    int fBase = 0;  // first slot of the evaluation running now
    bool fIsAssign = false;
    TExOperation fAssignOperation = eoNone;
};
