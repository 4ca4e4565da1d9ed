/*
 * Implements the statement base class and the sequence, assignment and if statements, including
 * the if used inside expressions. Parse methods pull tokens from the parser's one tokenizer and
 * leave it on the first token they do not take, so each relies on where the previous one stopped.
 * Tolerant parsing can leave parts absent; compiling skips those, while running into a required
 * one ends in Incomplete. Results other than erNormal climb from Run to Run until a statement that
 * handles them takes them.
 */
#include "statements.h"

#include "engine.h"
#include "statement_support.h"

#include "pressbench/script/tooling/type_checks.h"

#include <QVariant>

// AObject must not be null: the base is built first, so the message is read from the parameter
// before Object exists. An object without a Message property gives its class name.
EHtScriptRaise::EHtScriptRaise(QObject* AObject)
    : Exception([AObject] {
          const QVariant Message = AObject->property("Message");
          return Message.isValid() ? Message.toString() : QString::fromLatin1(AObject->metaObject()->className());
      }()),
      Object(AObject)
{}

// The base.

TScriptStatement::TScriptStatement(TScriptStatementType AStatementType, THtScriptParser& AParser,
                                   TScriptStatement* AParent)
    : SType(AStatementType), fParser(&AParser), fParent(AParent)
{}

TScriptStatement::~TScriptStatement() = default;

void TScriptStatement::Calc(Variant&)
{}

void TScriptStatement::NoteStart()
{
    const TScriptToken& T = fParser->Tokenizer()->Token;
    StartPos = T.StartPos;
    Line = T.Line;
}

std::unique_ptr<TScriptExpression> TScriptStatement::ReadCaseSelector()
{
    NoteStart();
    fParser->Tokenizer()->NextNonSpace();
    auto Selector = ReadExpression();
    Require(rtOf, QStringLiteral("of expected"));
    return Selector;
}

// The result is non-null even at the end of the text, so a null expression means it was never
// asked for. TAssignStatement relies on that: a null Right marks an expression statement.
std::unique_ptr<TScriptExpression> TScriptStatement::ReadExpression()
{
    auto Ex = std::make_unique<TScriptExpression>();
    if (!fParser->Tokenizer()->Empty)
        Ex->Parse(*fParser);
    return Ex;
}

std::unique_ptr<TScriptStatement> TScriptStatement::ReadStatement()
{
    return fParser->Tokenizer()->Empty ? nullptr : ParseStatement(*fParser, this);
}

void TScriptStatement::Require(TReservedType Word, const QString& Msg)
{
    TScriptTokenizer& Tok = *fParser->Tokenizer();
    if (!IsKeyword(Tok, Word)) {
        // RaiseError can return when the error is suppressed; the token then stays current and the
        // caller reads on from it.
        Tok.RaiseError(Msg);
        return;
    }
    Tok.NextNonSpace();
}

void TScriptStatement::Incomplete() const
{
    fParser->RuntimeError(QStringLiteral("Incomplete statement"));
}

Variant TScriptStatement::Value(TScriptExpression* Ex) const
{
    if (!Ex || Ex->Empty())
        Incomplete();
    return Ex->Calc();
}

void TScriptStatement::GetStatementsAndExpressions(TStatementChildren&, bool)
{}

bool TScriptStatement::FindExpression(std::int32_t ScriptPos, TScriptExpression*& Ex, int& ItemIndex)
{
    TStatementChildren L;
    GetStatementsAndExpressions(L, true);
    bool Found = false;
    // The break below ends only the item loop, so a match in a later expression replaces this one.
    // Both span ends count: a span of 10 to 12 matches 10, 11 and 12. Without a match Ex and
    // ItemIndex stay as they were.
    for (const TStatementChild& C : L) {
        if (!C.Expression)
            continue;
        for (int i = 0; i < C.Expression->ItemsCount(); ++i) {
            const TScriptPos& P = C.Expression->GetItem(i).ScriptPos;
            if (ScriptPos >= P.X && ScriptPos <= P.Y) {
                Ex = C.Expression;
                ItemIndex = i;
                Found = true;
                break;
            }
        }
    }
    return Found;
}

// Sequence.

TScriptStatementSequence::TScriptStatementSequence(THtScriptParser& AParser, TScriptStatement* AParent)
    : TScriptStatement(stSequence, AParser, AParent)
{}

void TScriptStatementSequence::Parse()
{
    TScriptTokenizer& Tok = *fParser->Tokenizer();
    NoteStart();
    while (!Tok.Empty) {
        const qsizetype Before = Tok.SavePos();
        // An empty statement yields null and is not stored, so the other methods can use the
        // entries of List without a test.
        if (auto S = ParseStatement(*fParser, this))
            List.push_back(std::move(S));
        if (Tok.Empty)
            break;
        if (Tok.Token.TokenType == ttDelimiter || Tok.Token.TokenType == ttComment || Tok.Token.TokenType == ttSpace)
            Tok.NextNonSpace();
        // The closing keyword is left current, because the owner must see which one it was: try
        // tells except from finally by it.
        if (IsListEnd(Tok))
            break;
        // A token no statement could take (a suppressed error): skip it.
        if (Tok.SavePos() == Before)
            Tok.NextNonSpace();
    }
    EndPos = Tok.Token.StartPos - 1;
}

TScriptExitResult TScriptStatementSequence::Run()
{
    for (const auto& S : List) {
        const TScriptExitResult R = S->Run();
        if (R != erNormal)
            return R;
        // A halt ends the list as erNormal, so each enclosing sequence has to test the flag again
        // for itself.
        if (fParser->FHalt)
            break;
    }
    return erNormal;
}

void TScriptStatementSequence::Compile()
{
    for (const auto& S : List)
        S->Compile();
}

void TScriptStatementSequence::GetStatementsAndExpressions(TStatementChildren& L, bool Recursive)
{
    for (const auto& S : List)
        AddChild(L, Recursive, S.get());
}

// Assignment and expression statement.

TAssignStatement::TAssignStatement(THtScriptParser& AParser, TScriptStatement* AParent)
    : TScriptStatement(stAssign, AParser, AParent)
{}

void TAssignStatement::Parse()
{
    TScriptTokenizer& Tok = *fParser->Tokenizer();
    NoteStart();
    Left = ReadExpression();
    if (Tok.Empty || Tok.Token.TokenType != ttAssign)
        return;
    // The tokenizer names += by its first character and leaves the name of := empty, so += gives
    // eoPlus and := gives eoNone.
    switch ((Tok.Token.Name.isEmpty() ? QChar() : Tok.Token.Name[0]).unicode()) {
    case u'+': Operation = eoPlus; break;
    case u'-': Operation = eoMinus; break;
    case u'*': Operation = eoMul; break;
    case u'/': Operation = eoDiv; break;
    default: Operation = eoNone; break;
    }
    Tok.NextNonSpace();
    Right = ReadExpression();
    if (!Tok.Empty && !IsKindOf(Tok.Token.TokenType, {ttDelimiter, ttReserved, ttComment, ttSpace}))
        Tok.RaiseErrorFmt(QStringLiteral("; expected but %s found"), {Tok.Token.Name});
}

TScriptExitResult TAssignStatement::Run()
{
    if (!Left || Left->Empty())
        Incomplete();
    if (!Right) {
        Left->Calc();
        return erNormal;
    }
    // The right side is evaluated before the target. SetAssignment hands value and operator to the
    // target, and the Calc after it evaluates the target with them. The noted position is then put
    // back, so that this last step does not move the debugger's last executed position.
    Left->SetAssignment(Value(Right.get()), Operation);
    const std::int32_t Noted = fParser->fDebugLastExecutedPos;
    Left->Calc();
    fParser->fDebugLastExecutedPos = Noted;
    return erNormal;
}

void TAssignStatement::Compile()
{
    THtTypeStackItem RightType;
    if (Right)
        Right->Compile(&RightType);
    if (!Left)
        return;
    THtTypeStackItem LeftType;
    Left->Compile(&LeftType);
    // Compile-time types exist only in tolerant mode.
    if (fParser->TolerantMode)
        CheckAssignedType(LeftType, RightType);
}

void TAssignStatement::CheckAssignedType(const THtTypeStackItem& LeftType, const THtTypeStackItem& RightType)
{
    const TScriptClass* L = LeftType.ClassType;
    const TScriptClass* R = RightType.ClassType;
    if (L && R && !TypeCompatible(varObject, varObject, L, R) && Left->Unit)
        Left->Unit->AddWarning(FormatText(u"Incompatible types: %s and %s", {R->Declaration(), L->Declaration()}),
                               Left->Line, Left->ScriptPos, Left->ScriptEnd, swtWarning);
    if (Left->Empty())
        return;
    // Later members and completion see the class information of the value.
    const TExItem& Last = Left->GetItem(Left->ItemsCount() - 1);
    if (Last.ItemType == xtVar && Last.Variable)
        Last.Variable->FMetaObject = RightType.MetaObject;
}

void TAssignStatement::GetStatementsAndExpressions(TStatementChildren& L, bool)
{
    AddChild(L, Left.get());
    AddChild(L, Right.get());
}

// if.

TIfStatement::TIfStatement(THtScriptParser& AParser, TScriptStatement* AParent)
    : TScriptStatement(stIf, AParser, AParent)
{}

void TIfStatement::Parse()
{
    TScriptTokenizer& Tok = *fParser->Tokenizer();
    NoteStart();
    Tok.NextNonSpace();
    Condition = ReadExpression();
    Require(rtThen, QStringLiteral("then expected"));
    StThen = ReadStatement();
    if (Tok.Empty)
        return;
    // A semicolon closes the whole statement, so in "if a then b; else c" the else is not taken by
    // this if.
    if (Tok.Token.TokenType == ttDelimiter) {
        Tok.NextNonSpace();
        return;
    }
    if (!IsKeyword(Tok, rtElse))
        return;
    Tok.NextNonSpace();
    StElse = ReadStatement();
    if (!Tok.Empty && Tok.Token.TokenType == ttDelimiter)
        Tok.NextNonSpace();
}

TScriptExitResult TIfStatement::Run()
{
    if (fParser->FHalt)
        return erNormal;
    return RunOptional(Value(Condition.get()).ToBool() ? StThen.get() : StElse.get());
}

void TIfStatement::Compile()
{
    CompileOptional(Condition.get());
    CompileOptional(StThen.get());
    CompileOptional(StElse.get());
}

void TIfStatement::GetStatementsAndExpressions(TStatementChildren& L, bool Recursive)
{
    AddChild(L, Condition.get());
    AddChild(L, Recursive, StThen.get());
    AddChild(L, Recursive, StElse.get());
}

// Inline if.

TTernaryStatement::TTernaryStatement(THtScriptParser& AParser) : TScriptStatement(stIf, AParser, nullptr)
{}

// Inline forms nest through expression parsing, so the nesting guard is taken here; its destructor
// gives the level back when an error is thrown too. The else part is required, unlike in
// TIfStatement, because the expression needs a value either way.
void TTernaryStatement::Parse()
{
    const TParseNesting Nesting(*fParser);
    NoteStart();
    fParser->Tokenizer()->NextNonSpace();
    Condition = ReadExpression();
    Require(rtThen, QStringLiteral("then expected"));
    StThen = ReadExpression();
    Require(rtElse, QStringLiteral("else expected"));
    StElse = ReadExpression();
}

void TTernaryStatement::Calc(Variant& Res)
{
    // Only the chosen branch is evaluated. With a false condition StElse is picked, and an empty
    // StElse ends in Incomplete.
    Res = Value(Value(Condition.get()).ToBool() ? StThen.get() : StElse.get());
}

void TTernaryStatement::Compile()
{
    CompileOptional(Condition.get());
    CompileOptional(StThen.get());
    CompileOptional(StElse.get());
}

void TTernaryStatement::GetStatementsAndExpressions(TStatementChildren& L, bool)
{
    AddChild(L, Condition.get());
    AddChild(L, StThen.get());
    AddChild(L, StElse.get());
}
