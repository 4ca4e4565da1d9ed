#pragma once
// The statement tree of a script. Each construct is one class; Parse reads
// it from the engine's tokenizer, Compile checks it, Run executes it and
// reports exit, break, continue and a pending re-raise through the result
// protocol (TScriptExitResult). Exceptions travel as native exceptions.
//
// The statement reader ParseStatement lives here as well (statement_reader
// .cpp); for a `const` section inside a body it calls the engine's
// ParseConstSection (declarations). The inline `if` and `case` forms are
// built by expression parsing and evaluated through Calc.

#include "expression.h"
#include "variables.h"
#include "variant.h"

#include "platform/core/errors.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class THtScriptParser;
class TScriptFunc;
class TScriptClass;

enum TScriptStatementType : std::uint8_t
{
    stSequence,
    stAssign,
    stIf,
    stFor,
    stWhile,
    stRepeat,
    stCase,
    stTry,
    stRaise
};

enum TScriptExitResult : std::uint8_t
{
    erNormal,
    erExit,
    erBreak,
    erContinue,
    erRaise
};

// An object raised by the script's `raise`, travelling as a native
// exception. The message is the object's "Message" property when it has one.
class EHtScriptRaise : public Exception
{
public:
    explicit EHtScriptRaise(QObject* AObject);
    QPointer<QObject> Object;
};

class TScriptStatement;

// A direct child of a statement: a statement or an expression.
struct TStatementChild
{
    TScriptStatement* Statement = nullptr;
    TScriptExpression* Expression = nullptr;
};
using TStatementChildren = std::vector<TStatementChild>;

class TScriptStatement
{
public:
    TScriptStatement(TScriptStatementType AStatementType, THtScriptParser& AParser, TScriptStatement* AParent);
    virtual ~TScriptStatement();
    TScriptStatement(const TScriptStatement&) = delete;
    TScriptStatement& operator=(const TScriptStatement&) = delete;

    // Reads the construct from the tokenizer standing on its first token and
    // leaves it on the first token after it.
    virtual void Parse() = 0;
    // Inline forms run nothing: they are evaluated through Calc.
    virtual TScriptExitResult Run() { return erNormal; }
    // Inline forms: evaluates into Res.
    virtual void Calc(Variant& Res);
    virtual void Compile() = 0;
    // Appends the direct children in field order (absent ones skipped); with
    // Recursive each child statement's children follow right after it.
    virtual void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive);
    // Editor support: the expression and item index whose source span holds
    // ScriptPos; the last match in walk order wins. Inline forms are not
    // searched.
    bool FindExpression(std::int32_t ScriptPos, TScriptExpression*& Ex, int& ItemIndex);
    // The statement in JavaScript (tooling/jscript_statements.cpp): Offset
    // indents its lines, ReturnVar holds the enclosing routine's result.
    QString AsJScript(const QString& Offset, const QString& ReturnVar) const;

    TScriptStatement* Parent() const { return fParent; }
    THtScriptParser& Parser() const { return *fParser; }

    TScriptStatementType SType;
    std::int32_t StartPos = 0;
    std::int32_t EndPos = 0;
    std::int32_t Line = 0;

protected:
    // The start position and line of the current token.
    void NoteStart();
    // An expression read from the current token; empty at the end of the text.
    std::unique_ptr<TScriptExpression> ReadExpression();
    // One statement from the statement reader, parented to this statement.
    std::unique_ptr<TScriptStatement> ReadStatement();
    // The current token is keyword Word, else Msg through the tokenizer;
    // then moves on to the next non-blank token.
    void Require(TReservedType Word, const QString& Msg);
    // The head of a case statement or expression: notes its start, reads the
    // selector after "case" and requires "of".
    std::unique_ptr<TScriptExpression> ReadCaseSelector();
    // A run that meets a part that tolerant parsing left out.
    [[noreturn]] void Incomplete() const;
    static TScriptExitResult RunOptional(TScriptStatement* S) { return S ? S->Run() : erNormal; }
    static void CompileOptional(TScriptStatement* S)
    {
        if (S)
            S->Compile();
    }
    static void CompileOptional(TScriptExpression* Ex)
    {
        if (Ex)
            Ex->Compile();
    }
    static void AddChild(TStatementChildren& L, bool Recursive, TScriptStatement* S)
    {
        if (!S)
            return;
        L.push_back({S, nullptr});
        if (Recursive)
            S->GetStatementsAndExpressions(L, true);
    }
    static void AddChild(TStatementChildren& L, TScriptExpression* Ex)
    {
        if (Ex)
            L.push_back({nullptr, Ex});
    }
    // Value of a required expression (Incomplete when tolerant parsing left it out).
    Variant Value(TScriptExpression* Ex) const;

    THtScriptParser* fParser;
    TScriptStatement* fParent;
};

class TScriptStatementSequence : public TScriptStatement
{
public:
    TScriptStatementSequence(THtScriptParser& AParser, TScriptStatement* AParent);
    void Parse() override;
    TScriptExitResult Run() override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    std::vector<std::unique_ptr<TScriptStatement>> List;
};

class TAssignStatement : public TScriptStatement
{
public:
    TAssignStatement(THtScriptParser& AParser, TScriptStatement* AParent);
    void Parse() override;
    TScriptExitResult Run() override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    std::unique_ptr<TScriptExpression> Left;
    std::unique_ptr<TScriptExpression> Right;  // absent: an expression statement
    TExOperation Operation = eoNone;

private:
    // Tolerant mode: warns about an object of an unrelated class and hands
    // the value's meta object to a target variable.
    void CheckAssignedType(const THtTypeStackItem& LeftType, const THtTypeStackItem& RightType);
};

class TIfStatement : public TScriptStatement
{
public:
    TIfStatement(THtScriptParser& AParser, TScriptStatement* AParent);
    void Parse() override;
    TScriptExitResult Run() override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    std::unique_ptr<TScriptExpression> Condition;
    std::unique_ptr<TScriptStatement> StThen;
    std::unique_ptr<TScriptStatement> StElse;
};

// if ... then ... else ... inside an expression.
class TTernaryStatement : public TScriptStatement
{
public:
    explicit TTernaryStatement(THtScriptParser& AParser);
    void Parse() override;
    void Calc(Variant& Res) override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    std::unique_ptr<TScriptExpression> Condition;
    std::unique_ptr<TScriptExpression> StThen;
    std::unique_ptr<TScriptExpression> StElse;
};

// Loops apply the loop rules to the result of each pass.
class TLoopStatement : public TScriptStatement
{
public:
    using TScriptStatement::TScriptStatement;

protected:
    // True when the loop ends after a pass that returned R; Result takes
    // what the loop returns then.
    bool LeavesAfter(TScriptExitResult R, TScriptExitResult& Result) const;
};

class TForStatement : public TLoopStatement
{
public:
    TForStatement(THtScriptParser& AParser, TScriptStatement* AParent);
    void Parse() override;
    TScriptExitResult Run() override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    TExVariable* LoopVar = nullptr;  // not owned
    TExVariable* IndexVar = nullptr;
    std::int32_t ConstFromValue = 0;
    std::unique_ptr<TScriptExpression> FromValue;  // absent: folded into ConstFromValue
    std::unique_ptr<TScriptExpression> ToValue;
    bool IsIn = false;
    std::unique_ptr<TScriptStatement> Loop;
    bool IsDownto = false;
    bool IsParallel = false;

private:
    TExVariable* LookupVariable(const QString& Name, bool Declare);
    TScriptExitResult RunCounting();
    TScriptExitResult RunCollection();
    TScriptExitResult RunObject(QObject& Obj);
    // One pass with the index; false when the loop ends (Result set).
    bool Pass(std::int32_t Index, TScriptExitResult& Result);
};

class TWhileStatement : public TLoopStatement
{
public:
    TWhileStatement(THtScriptParser& AParser, TScriptStatement* AParent);
    void Parse() override;
    TScriptExitResult Run() override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    std::unique_ptr<TScriptExpression> Condition;
    std::unique_ptr<TScriptStatement> Loop;
};

class TRepeatStatement : public TLoopStatement
{
public:
    TRepeatStatement(THtScriptParser& AParser, TScriptStatement* AParent);
    void Parse() override;
    TScriptExitResult Run() override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    std::unique_ptr<TScriptExpression> Condition;
    std::unique_ptr<TScriptStatementSequence> Loop;
};

struct TCaseItem
{
    std::vector<std::unique_ptr<TScriptExpression>> Values;
    std::unique_ptr<TScriptStatement> Statement;  // may be absent
};

class TCaseStatement : public TScriptStatement
{
public:
    TCaseStatement(THtScriptParser& AParser, TScriptStatement* AParent);
    void Parse() override;
    TScriptExitResult Run() override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    std::unique_ptr<TScriptExpression> Selector;
    std::vector<TCaseItem> Cases;
    std::unique_ptr<TScriptStatement> ElseItem;
};

struct TExCaseItem
{
    std::unique_ptr<TScriptExpression> Value;
    std::unique_ptr<TScriptExpression> Expression;
};

// case ... of ... end inside an expression.
class TExCaseStatement : public TScriptStatement
{
public:
    explicit TExCaseStatement(THtScriptParser& AParser);
    void Parse() override;
    void Calc(Variant& Res) override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    std::unique_ptr<TScriptExpression> Selector;
    std::vector<TExCaseItem> Cases;
    std::unique_ptr<TScriptExpression> ElseItem;
};

// break, continue and exit.
class TFlowControlStatement : public TScriptStatement
{
public:
    TFlowControlStatement(THtScriptParser& AParser, TScriptStatement* AParent);
    void Parse() override;
    TScriptExitResult Run() override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    TScriptExitResult Kind = erExit;
    std::unique_ptr<TScriptExpression> ExitExp;  // exit(...) only
};

class TRaiseStatement : public TScriptStatement
{
public:
    TRaiseStatement(THtScriptParser& AParser, TScriptStatement* AParent);
    void Parse() override;
    TScriptExitResult Run() override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    std::unique_ptr<TScriptExpression> Ex;  // may hold no items: re-raise
};

class TTryExceptStatement : public TScriptStatement
{
public:
    TTryExceptStatement(THtScriptParser& AParser, TScriptStatement* AParent);
    void Parse() override;
    TScriptExitResult Run() override;
    void Compile() override;
    void GetStatementsAndExpressions(TStatementChildren& L, bool Recursive) override;

    bool IsFinally = false;
    std::unique_ptr<TScriptStatementSequence> StTry;
    std::unique_ptr<TScriptStatementSequence> StExcept;
    TExVariable* ExceptVar = nullptr;  // of an `on` clause; not owned

private:
    TScriptExitResult RunExcept();
    TScriptExitResult RunFinally();
    TScriptExitResult Handle(const Exception& E);
    void RecordExceptionPosition();
};

// The statement reader: one statement from the current token, or nullptr
// for an empty statement, a `const` section or a closing `end`.
std::unique_ptr<TScriptStatement> ParseStatement(THtScriptParser& Parser, TScriptStatement* Parent);
