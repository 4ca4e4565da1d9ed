// The top of the script grammar: programs and units, `uses`, the main
// statements, token checks, literal values and anonymous routines.

#include "parser.h"

#include "pressbench/script/debug/script_debugger.h"

#include "statements.h"

#include <cmath>
#include <limits>

// Reads a script from its first token: an optional header with its uses clause, the declarations,
// then the main statements. The steps share the engine's current tokenizer, and each starts at the
// token where the one before it stopped. A uses clause calls Parse again for a unit, with
// TTokenizerSwap putting that unit's text in front and bringing the outer text back afterwards.
// IsTemp marks such inner text, which can neither rename the program nor supply main statements.
// CreateAnonymousFunction uses the same swap to read a single routine.
TTokenizerSwap::TTokenizerSwap(THtScriptParser& AEngine, const QString& Text, const QString& UnitName)
    : Engine(AEngine), Saved(std::move(AEngine.FTokenizer))
{
    Engine.FTokenizer = std::make_unique<TScriptTokenizer>(Text, &Engine);
    Engine.FTokenizer->ScriptUnit = UnitName;
    Engine.FTokenizer->IsTemp = true;
}

TTokenizerSwap::~TTokenizerSwap()
{
    // The move frees the temporary tokenizer and puts back the very object that was there before,
    // so references callers took to the outer tokenizer hold across a swap. It also runs when an
    // error unwinds.
    Engine.FTokenizer = std::move(Saved);
}

void THtScriptParser::Parse()
{
    TScriptTokenizer& Tok = *FTokenizer;
    if (!Tok.NextNonSpace())
        return;
    ParseHeader();
    ParseDeclarations();
    // Still in the interface block here means that the declarations stopped at a token they can't
    // take, before any implementation or initialization.
    if (Tok.ParseBlock == tpbInterface)
        Tok.RaiseErrorFmt(QStringLiteral("Unexpected token %s"), {Tok.Token.Name});
    // For a used unit reading ends with the declarations; statements after its initialization are
    // not parsed.
    if (!Tok.IsTemp)
        ParseMainStatements();
    // Runs for used units too, and for them first, since their Parse is nested in the header of
    // the outer one.
    if (THtScriptDebugger* D = Debugger())
        D->OnCreate(*this);
}

void THtScriptParser::ParseHeader()
{
    TScriptTokenizer& Tok = *FTokenizer;
    if (!WordIs(Tok, rtProgram) && !WordIs(Tok, rtUnit))
        return;
    const bool IsProgram = Tok.Token.ReservedType == rtProgram;
    Tok.NextNonSpace();
    // A used unit is already known by the name in the uses clause, so only the main text sets
    // names.
    if (!Tok.IsTemp && !Tok.Empty) {
        if (IsProgram)
            FProgramName = Tok.Token.Name;
        RenameMainUnit(Tok.Token.Name);
    }
    // The name and the `;` after it.
    Tok.NextNonSpace();
    Tok.NextNonSpace();
    if (WordIs(Tok, rtInterface)) {
        Tok.NextNonSpace();
        Tok.ParseBlock = tpbInterface;
    }
    if (WordIs(Tok, rtUses))
        ParseUsesClause();
}

void THtScriptParser::ParseUsesClause()
{
    TScriptTokenizer& Tok = *FTokenizer;
    // Only names count; other tokens before the delimiter are skipped. UseUnit may read a whole
    // unit in between, yet Tok then continues right after the name.
    while (Tok.NextNonSpace() && Tok.Token.TokenType != ttDelimiter)
        if (Tok.Token.TokenType == ttVar)
            UseUnit(Tok.Token.OriginalName);
    Tok.NextNonSpace();
}

void THtScriptParser::ParseDeclarations()
{
    TScriptTokenizer& Tok = *FTokenizer;
    // Each section has to leave the first token after itself as the current one, or the loop would
    // misread what follows.
    while (!Tok.Empty && Tok.Token.TokenType == ttReserved) {
        switch (Tok.Token.ReservedType) {
        case rtConst: ParseConstSection(); break;
        case rtVar: ParseVarSection(); break;
        case rtFunc:
        case rtProc:
            if (!ParseFunction(true, false))
                return;
            break;
        case rtImplementation:
            Tok.ParseBlock = tpbImplementation;
            Tok.NextNonSpace();
            break;
        case rtInitialization:
            Tok.ParseBlock = tpbInitialization;
            Tok.NextNonSpace();
            // What follows is statements, which ParseMainStatements reads.
            return;
        default: return;
        }
    }
}

void THtScriptParser::ParseMainStatements()
{
    TScriptTokenizer& Tok = *FTokenizer;
    Tree = std::make_unique<TScriptStatementSequence>(*this, nullptr);
    try {
        Tree->Parse();
    } catch (...) {
        // A failed parse leaves no half-built tree behind.
        Tree.reset();
        throw;
    }
    if (Tok.Empty)
        return;
    // Steps past the token at which the statements ended; anything after it earns a warning, not
    // an error.
    Tok.NextNonSpace();
    if (!Tok.Empty)
        FMainUnit->AddWarning(QStringLiteral("Text after final end - ignored"), Tok.Token.Line, Tok.Token.StartPos,
                              Tok.Token.EndPos, swtWarning);
}

void THtScriptParser::UseUnit(const QString& UnitName)
{
    const QString Lower = UnitName.toLower();
    if (Lower == FMainUnit->NameLower())
        return;
    THtScriptUnit* Unit = FUnits.Find(Lower);
    if (Unit && Unit->Processed)
        return;
    QString Text = Unit ? Unit->UnitText : QString();
    // Text stored with the unit wins; otherwise this engine's hook is asked, and the global
    // engine's only if that finds nothing.
    if (Text.isEmpty()) {
        bool Found = OnGetUnit && OnGetUnit(*this, Lower, Text);
        if (!Found && fScriptGlobal && fScriptGlobal != this && fScriptGlobal->OnGetUnit)
            Found = fScriptGlobal->OnGetUnit(*this, Lower, Text);
        if (!Found) {
            FTokenizer->RaiseErrorFmt(QStringLiteral("Unit %s not found"), {UnitName});
            return;
        }
        // Registered only once its text is found, so a missing unit leaves no entry.
        if (!Unit)
            Unit = FUnits.Add(UnitName, Text);
        Unit->UnitText = Text;
    }
    // At this depth the current tokenizer is a temporary one, so the error always raises. A chain
    // of 64 units passes, the 65th is refused.
    if (UnitNesting >= MaxUnitNesting)
        FTokenizer->RaiseErrorFmt(QStringLiteral("Units nested deeper than %d levels"), {MaxUnitNesting});
    // Marked before reading, so units that use each other are read once.
    Unit->Processed = true;
    const TTokenizerSwap Swap(*this, Text, Unit->ScriptUnitName());
    ++UnitNesting;
    try {
        Parse();
    } catch (...) {
        --UnitNesting;
        throw;
    }
    --UnitNesting;
}

bool THtScriptParser::ExpectToken(std::uint32_t Types, const QString& Msg, bool MustExist)
{
    TScriptTokenizer& Tok = *FTokenizer;
    // Running out of text is an error only with MustExist; otherwise the caller sees false.
    if (!Tok.NextNonSpace()) {
        if (MustExist)
            Tok.RaiseError(Msg);
        return false;
    }
    if ((Types & TokenTypeBit(Tok.Token.TokenType)) == 0)
        Tok.RaiseError(Msg);
    return true;
}

// Unlike ExpectToken, tests the current token without advancing.
void THtScriptParser::CheckToken(std::uint32_t Types, const QString& Msg)
{
    TScriptTokenizer& Tok = *FTokenizer;
    if (Tok.Empty || (Types & TokenTypeBit(Tok.Token.TokenType)) == 0)
        Tok.RaiseError(Msg);
}

void THtScriptParser::TokenToValue(const TScriptToken& Token, Variant& Value)
{
    switch (Token.TokenType) {
    case ttVar:
        if (Token.Name == u"nil") {
            // Handle 0 is the one that never names an object.
            Value = Variant::OfObject(0);
        } else if (Token.Name == u"null") {
            Value = Variant::Null();
        } else if (const Variant* C = FindConst(Token.Name)) {
            Value = *C;
        } else {
            FTokenizer->RaiseError(QStringLiteral("const name expected"));
        }
        break;
    case ttStr: Value = Variant(Token.Name); break;
    case ttNum: {
        const double D = Token.AsNumber;
        const double A = std::fabs(D);
        // Whole numbers become integers where they fit: 2.5 stays a Double, 7.0 becomes a 32-bit
        // 7, 3000000000.0 a 64-bit value. The upper limit lies below 2^63, so the cast can't
        // overflow; 1E19 stays a Double.
        if (std::fabs(D - std::trunc(D)) >= 1E-16)
            Value = Variant(D);
        else if (A < 2147483647.0)
            Value = Variant(std::int32_t(D));
        else if (A < 9223372032559808512.0)
            Value = Variant(std::int64_t(D));
        else
            Value = Variant(D);
        break;
    }
    case ttInt: {
        const std::int64_t N = Token.AsInt64;
        if (N >= -2147483647 && N <= 2147483647)
            Value = Variant(std::int32_t(N));
        else if ((std::uint64_t(N) >> 32) != 0)
            Value = Variant(N);
        else
            Value = Variant::OfInteger(varLongWord, N);
        break;
    }
    case ttBoolValue: Value = Variant(Token.Name == u"true"); break;
    default: FTokenizer->RaiseError(QStringLiteral("Not a value token"));
    }
}

TScriptFunc* THtScriptParser::CreateAnonymousFunction(const QString& Text, bool AutoFree, const QString& AResultType)
{
    const QString Lower = Text.trimmed().toLower();
    QString Source = Text;
    // A bare body is wrapped: "Result := 1" with result type Integer is read as "function():
    // Integer;begin Result := 1 end;".
    if (!Lower.startsWith(u"function") && !Lower.startsWith(u"procedure"))
        Source = (AResultType.isEmpty() ? QStringLiteral("function();begin ")
                                        : QStringLiteral("function(): ") + AResultType + QStringLiteral(";begin "))
                 + Text + QStringLiteral(" end;");
    const TTokenizerSwap Swap(*this, Source, QString());
    FTokenizer->NextNonSpace();
    std::unique_ptr<TScriptFunc> Func(ParseFunction(false, true));
    if (!Func)
        FTokenizer->RaiseError(QStringLiteral("Function expected"));
    // The caller owns and frees the function: the engine must not compile it later.
    if (!AutoFree) {
        ForgetFunction(Func.get());
        return Func.release();
    }
    return static_cast<TScriptFunc*>(CreateObject(Func.release()));
}
