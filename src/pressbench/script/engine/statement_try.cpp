/*
 * Reads and runs the two forms of the script's try statement, with either an except or a finally
 * part. Parse stores the guarded list in StTry and the second list in StExcept, and IsFinally
 * picks the path Run takes. Script failures arrive as native exceptions, while exit, break and a
 * re-raise come back as results, so both paths have to merge the two. The parser object carries
 * the shared failure state: the recorded position, its line text, the call stack and the exception
 * being handled.
 */
#include "engine.h"
#include "object_handles.h"
#include "statement_support.h"
#include "statements.h"

#include <utility>

namespace {

// What an `on E: ...` variable sees of an engine or host failure: an object
// with the message, alive while the handler runs.
class TScriptExceptionObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Message READ Message CONSTANT)

public:
    explicit TScriptExceptionObject(const QString& AMessage) : FMessage(AMessage) {}
    ~TScriptExceptionObject() override { ObjectHandles::Forget(this); }
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

}  // namespace

TTryExceptStatement::TTryExceptStatement(THtScriptParser& AParser, TScriptStatement* AParent)
    : TScriptStatement(stTry, AParser, AParent)
{}

void TTryExceptStatement::Parse()
{
    TScriptTokenizer& Tok = *fParser->Tokenizer();
    NoteStart();
    Tok.NextNonSpace();
    StTry = std::make_unique<TScriptStatementSequence>(*fParser, this);
    StTry->Parse();
    IsFinally = IsKeyword(Tok, rtFinally);
    if (!IsFinally && !IsKeyword(Tok, rtExcept)) {
        // When OnError suppresses this, Parse returns with StExcept still null, and Run later
        // stops at Incomplete.
        Tok.RaiseError(QStringLiteral("except of finally expected"));
        return;
    }
    Tok.NextNonSpace();
    if (!IsFinally && IsKeyword(Tok, rtOn)) {
        Tok.NextNonSpace();
        ExceptVar = fParser->FindVariable(Tok.Token.OriginalName, true, true);
        Tok.NextNonSpace();
        if (Tok.Empty || Tok.Token.TokenType != ttTypePref) {
            Tok.RaiseError(QStringLiteral(": expected"));
        } else {
            Tok.NextNonSpace();
            ExceptVar->SetDataType(varObject);
            ExceptVar->fDataClass = fParser->FindClassByName(Tok.Token.Name);
            ExceptVar->DataClassName = Tok.Token.OriginalName;
            Tok.NextNonSpace();
        }
        Require(rtDo, QStringLiteral("do expected"));
    }
    StExcept = std::make_unique<TScriptStatementSequence>(*fParser, this);
    StExcept->Parse();
    Require(rtEnd, QStringLiteral("end expected but '%s' found").replace(QStringLiteral("%s"), Tok.Token.Name));
}

TScriptExitResult TTryExceptStatement::Run()
{
    if (!StTry || !StExcept)
        Incomplete();
    return IsFinally ? RunFinally() : RunExcept();
}

// Fills only fields that are still unset, so with nested try statements the innermost one to see
// the failure sets the position and the outer ones keep it.
void TTryExceptStatement::RecordExceptionPosition()
{
    THtScriptParser& P = *fParser;
    if (P.ExceptionLine == 0)
        P.ExceptionLine = P.CurrentExpression ? P.CurrentExpression->Line : Line;
    if (P.ExceptionLineText.isEmpty())
        P.ExceptionLineText = LineOfText(P.Script(), P.ExceptionLine);
    if (P.ExceptionStack.isEmpty())
        P.ExceptionStack = CallStackText(P.DebugStack);
}

TScriptExitResult TTryExceptStatement::Handle(const Exception& E)
{
    RecordExceptionPosition();
    const auto* Raised = dynamic_cast<const EHtScriptRaise*>(&E);
    // Engine failures reach the handler as an object carrying the message.
    TScriptExceptionObject Wrapper(E.Message());
    // The raised object is held by a QPointer, which turns null if the object was deleted; the
    // wrapper then takes its place.
    QObject* Obj = Raised && Raised->Object ? Raised->Object.data() : &Wrapper;
    if (ExceptVar)
        ExceptVar->SetValue(ObjectToVariant(Obj));
    // Handlers can nest, so the outer exception is put back on both the normal and the throwing
    // way out.
    const Exception* Outer = std::exchange(fParser->ExceptionObject, &E);
    TScriptExitResult R;
    try {
        R = StExcept->Run();
    } catch (...) {
        fParser->ExceptionObject = Outer;
        throw;
    }
    fParser->ExceptionObject = Outer;
    return R;
}

TScriptExitResult TTryExceptStatement::RunExcept()
{
    try {
        return StTry->Run();
    } catch (const Exception& E) {
        const TScriptExitResult R = Handle(E);
        // The bare throw passes on the original exception with its type, and the recorded position
        // stays for the outer try.
        if (R == erRaise)
            throw;
        // The failure is handled: the next one records its own position.
        fParser->ExceptionLine = 0;
        fParser->ExceptionLineText.clear();
        fParser->ExceptionStack.clear();
        return R == erExit || R == erBreak ? R : erNormal;
    }
}

TScriptExitResult TTryExceptStatement::RunFinally()
{
    TScriptExitResult R;
    try {
        R = StTry->Run();
    } catch (const Exception&) {
        RecordExceptionPosition();
        StExcept->Run();
        throw;
    }
    const TScriptExitResult F = StExcept->Run();
    // A result from the guarded list wins: exit there and break in the finally part give exit.
    // Only after a normal end does the finally part's own result count.
    if (R == erNormal && (F == erExit || F == erBreak || F == erRaise))
        return F;
    return R;
}

void TTryExceptStatement::Compile()
{
    CompileOptional(StTry.get());
    CompileOptional(StExcept.get());
}

void TTryExceptStatement::GetStatementsAndExpressions(TStatementChildren& L, bool Recursive)
{
    AddChild(L, Recursive, StTry.get());
    AddChild(L, Recursive, StExcept.get());
}

#include "statement_try.moc"
