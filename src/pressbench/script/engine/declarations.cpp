// Declarations: constants, global and local variables with their types and
// initialisers, and routine headers with parameters, defaults, result types,
// external library entries and bodies.

#include "parser.h"

#include "statements.h"

#include "platform/core/format_text.h"

#include <utility>

namespace {

bool IsStringKind(int Kind)
{
    return Kind == varOleStr || Kind == varAnsiString || Kind == varUString;
}

// The empty string of a string kind: how string variables start.
Variant EmptyStringOf(int Kind)
{
    return Variant(QString()).AsType(TVarKind(Kind));
}

// A declared variable takes its type; string variables start empty.
void SetDeclaredType(TExVariable& V, int Kind, TScriptClass* Class)
{
    V.SetDataType(Kind);
    V.fDataClass = Class;
    if (IsStringKind(Kind))
        V.RawValue() = EmptyStringOf(Kind);
}

}  // namespace

// Reads the type word the tokenizer stands on and returns its variant kind, leaving the tokenizer
// on the last word of the type. A word of kind varObject is looked up as a class; if none is
// found, Class stays null and parsing goes on, with a warning only in tolerant mode and only when
// the caller asks for it.
int THtScriptParser::ReadTypeWord(TScriptClass*& Class, bool WarnMissingClass)
{
    TScriptTokenizer& Tok = *FTokenizer;
    Class = nullptr;
    const QString Word = Tok.Empty ? QString() : Tok.Token.Name;
    int Kind = TypeNameToVarType(Word);
    if (Kind == varObject) {
        Class = FindClassByName(Word);
        if (!Class && WarnMissingClass && TolerantMode)
            CurrentUnit()->AddWarning(FormatText(u"Class %s not found", {Tok.Token.OriginalName}), Tok.Token.Line,
                                      Tok.Token.StartPos, Tok.Token.EndPos, swtWarning);
    } else if (Kind == varArray) {
        if (!Tok.NextNonSpace() || Tok.Token.ReservedType != rtOf)
            Tok.RaiseError(QStringLiteral("of expected"));
        Tok.NextNonSpace();
        // The element's kind is combined with varArray by OR, so one number describes both. Class
        // stays null here even when the element type is a class.
        Kind |= TypeNameToVarType(Tok.Empty ? QString() : Tok.Token.Name);
    }
    return Kind;
}

// Reads one declaration per pass until it meets a token that is not a name, which stays current
// for the caller. The first pass insists on a name, though the end of the input is accepted in its
// place.
void THtScriptParser::ParseConstSection()
{
    TScriptTokenizer& Tok = *FTokenizer;
    for (bool First = true;; First = false) {
        if (!Tok.NextNonSpace())
            return;
        if (Tok.Token.TokenType != ttVar) {
            if (First)
                Tok.RaiseError(QStringLiteral("const name expected"));
            return;
        }
        const QString Name = Tok.Token.Name;
        ExpectToken(TokenKinds(ttBool, ttTypePref), QStringLiteral("= or : expected"));
        Variant Value;
        if (Tok.Token.TokenType != ttTypePref) {
            Tok.NextNonSpace();
            TokenToValue(Tok.Token, Value);
            RegisterConst(Name, Value);
        } else {
            // A typed constant is a global variable.
            if (FVars.GetVariable(Name))
                Tok.RaiseErrorFmt(QStringLiteral("Variable %s already declared"), {Name});
            Tok.NextNonSpace();
            TScriptClass* Class = nullptr;
            TExVariable* V = FVars.GetVariable(Name, true);
            V->SetDataType(ReadTypeWord(Class, false));
            V->fDataClass = Class;
            ExpectToken(TokenKinds(ttBool), QStringLiteral("= expected"));
            Tok.NextNonSpace();
            TokenToValue(Tok.Token, Value);
            V->SetValue(Value);
        }
        ExpectToken(TokenKinds(ttDelimiter), QStringLiteral("; expected"));
    }
}

// Folds an initialiser made of literals into one value, left to right: 1 + 2 + 3 goes through 1, 3
// and 6. It stops on the ; without moving past it, because ParseVarSection checks for it
// afterwards.
void THtScriptParser::ReadVarInitializer(Variant& Value)
{
    TScriptTokenizer& Tok = *FTokenizer;
    Tok.NextNonSpace();
    TokenToValue(Tok.Token, Value);
    while (Tok.NextNonSpace() && Tok.Token.TokenType != ttDelimiter) {
        const TScriptToken& T = Tok.Token;
        if (T.TokenType == ttOperation) {
            if (T.Name != u"+")
                throw EHtScriptException(QStringLiteral("Only + is allowed in var declaration"));
            continue;
        }
        if (T.TokenType != ttStr && T.TokenType != ttNum && T.TokenType != ttInt)
            throw EHtScriptException(FormatText(u"%s is not allowed in var declaration", {T.Name}));
        Variant Next;
        TokenToValue(T, Next);
        Value = VarAdd(Value, Next);
    }
}

void THtScriptParser::ParseVarSection()
{
    TScriptTokenizer& Tok = *FTokenizer;
    // The names read since the last type, waiting for theirs. These pointers are held while more
    // variables are added, so FVars must not move its variables as it grows.
    std::vector<TExVariable*> Group;
    Tok.NextNonSpace();
    while (!Tok.Empty) {
        const TScriptToken& T = Tok.Token;
        if (T.TokenType == ttParamdiv) {
            if (Group.empty())
                Tok.RaiseError(QStringLiteral("Variable expected"));
        } else if (T.TokenType == ttVar) {
            // A name enters FVars at once, before its type is known, so a repeat within one list,
            // as in a, a: integer, is caught too.
            if (FVars.GetVariable(T.Name))
                Tok.RaiseErrorFmt(QStringLiteral("Variable %s already declared"), {T.Name});
            Group.push_back(FVars.GetVariable(T.Name.toLower(), true));
        } else if (T.TokenType == ttTypePref) {
            if (Group.empty())
                Tok.RaiseError(QStringLiteral("Variable name expected"));
            Tok.NextNonSpace();
            TScriptClass* Class = nullptr;
            const int Kind = ReadTypeWord(Class, true);
            for (TExVariable* V : Group)
                SetDeclaredType(*V, Kind, Class);
            Tok.NextNonSpace();
            if (TokenIs(Tok, ttBool, u"=")) {
                Variant Value;
                ReadVarInitializer(Value);
                // Every name of the list gets the value: a, b: integer = 3 sets both to 3.
                for (TExVariable* V : Group)
                    V->SetValue(Value);
            }
            Group.clear();
            if (!TokenIs(Tok, ttDelimiter))
                Tok.RaiseError(QStringLiteral(": expected"));
        } else {
            return;
        }
        Tok.NextNonSpace();
    }
}

bool THtScriptParser::IsDuplicateProc(QStringView Name) const
{
    return ProcList.Find(Name) || (fScriptGlobal && fScriptGlobal != this && fScriptGlobal->ProcList.Find(Name));
}

// Parses a routine header and, outside an interface block, its body; an external clause is read in
// either place. The caller owns the result only when the function is neither global nor found from
// an earlier header; otherwise the pointer is borrowed. The result is nullptr when the name, or
// anything after it, cannot be read.
TScriptFunc* THtScriptParser::ParseFunction(bool IsGlobal, bool IsAnonymous)
{
    TScriptTokenizer& Tok = *FTokenizer;
    const std::int32_t KeywordStart = Tok.Token.StartPos;
    const THtTokenizerParseBlock Block = Tok.ParseBlock;
    QString Name;
    QString Description;
    if (!IsAnonymous) {
        // A comment right before the keyword becomes the description; it has to be read before the
        // next token replaces LastToken.
        if (Tok.LastToken.TokenType == ttComment)
            Description = Tok.LastToken.Name;
        if (!ExpectToken(TokenKinds(ttReserved, ttVar, ttFunc, ttVarType), QStringLiteral("Function name expected")))
            return nullptr;
        Name = Tok.Token.OriginalName;
        if (!Tok.NextNonSpace())
            return nullptr;
        // A repeated name is normal in the implementation block, where the body of a routine
        // announced in the interface follows; elsewhere it is an error for a global routine.
        if (IsGlobal && Block != tpbImplementation && IsDuplicateProc(Name))
            Tok.RaiseErrorFmt(QStringLiteral("Duplicate function declaration: %s "), {Name});
    } else if (!Tok.NextNonSpace()) {
        return nullptr;
    }

    std::unique_ptr<TScriptFunc> Owned;
    // In the implementation block an existing function of that name is filled in rather than
    // replaced, so pointers taken from its header still lead to it. Owned remains null in that
    // case.
    TScriptFunc* Func = !IsAnonymous && Block == tpbImplementation ? FindFunction(Name) : nullptr;
    const bool Reused = Func != nullptr;
    if (!Func) {
        Owned = std::make_unique<TScriptFunc>(false);
        Func = Owned.get();
        Func->SetName(Name);
        Func->Owner = this;
        Func->UnitName = Tok.ScriptUnit;
        Func->DeclarationLine = Tok.Line;
    }
    if (Func->Description.isEmpty())
        Func->Description = Description;
    Func->ImplementationLine = Tok.Line;
    if (Block == tpbInterface)
        Func->IsPublic = true;
    // Handed over before the parameters and body are read, so the engine already holds the
    // function while its own body is parsed. The returns below then give out a plain pointer.
    if (IsGlobal && Owned)
        AddProc(std::move(Owned));

    if (!IsAnonymous && !TokenIs(Tok, ttDelimiter) && !TokenIs(Tok, ttBracket) && !TokenIs(Tok, ttTypePref))
        Tok.RaiseTokenError(QStringLiteral("; expected but %s found"));
    if (TokenIs(Tok, ttBracket)) {
        ExpectToken(TokenKinds(ttReserved, ttVar, ttCloseBr), QStringLiteral(") expected"));
        // The parameters of the earlier header stand, with their types and defaults, and the
        // repeated list is skipped up to the closing bracket. If that header had none, the list
        // here is parsed instead.
        if (Reused && Func->ParamCount > 0) {
            while (!Tok.Empty && Tok.Token.TokenType != ttCloseBr)
                Tok.NextNonSpace();
        } else {
            ParseParameters(*Func, Reused);
        }
        if (IsAnonymous)
            Tok.NextNonSpace();
        else
            ExpectToken(TokenKinds(ttDelimiter, ttTypePref), QStringLiteral("; or : expected"), false);
        if (Tok.Empty)
            return Owned ? Owned.release() : Func;
    }
    ParseResultType(*Func, IsAnonymous);
    // An interface header ends here, as its body comes later; an external routine has no body and
    // is completed at once.
    if (Tok.Empty || (Block == tpbInterface && !WordIs(Tok, rtExternal)))
        return Owned ? Owned.release() : Func;

    CheckToken(TokenKinds(ttReserved), QStringLiteral("begin or external expected"));
    if (WordIs(Tok, rtExternal)) {
        ParseExternal(*Func);
    } else {
        ParseBody(*Func, KeywordStart, IsAnonymous);
        FLocalProcList.push_back(Func);
    }
    return Owned ? Owned.release() : Func;
}

void THtScriptParser::ParseParameters(TScriptFunc& Func, bool Reused)
{
    TScriptTokenizer& Tok = *FTokenizer;
    if (Reused)
        Func.ParamCount = 0;
    // A type belongs to the names since the last `;` only: an untyped name
    // of an earlier group stays untyped.
    int GroupStart = Func.ParamCount;
    while (!Tok.Empty && Tok.Token.TokenType != ttCloseBr) {
        const TScriptToken& T = Tok.Token;
        if (T.TokenType == ttTypePref) {
            ExpectToken(TokenKinds(ttVar, ttVarType), QStringLiteral("Type name expected"));
            TScriptClass* Class = nullptr;
            const int Kind = ReadTypeWord(Class, false);
            // Walks back over the names that still lack a type. In a; b, c: integer the group
            // starts at 1 and ParamCount is 3, so c (2) and b (1) get the type while a keeps 0.
            for (int i = Func.ParamCount - 1; i >= GroupStart && Func.Params[size_t(i)].ParamType == 0; --i) {
                Func.Params[size_t(i)].ParamType = std::uint16_t(Kind);
                Func.Params[size_t(i)].ParamClass = Class;
            }
            ExpectToken(TokenKinds(ttDelimiter, ttBool, ttCloseBr), QStringLiteral(") expected"));
            // A default goes to the last name read and leaves MinParamCount alone: in a: integer;
            // b: integer = 5 the first group sets it to 1, and it is still 1 when ParamCount
            // reaches 2.
            if (TokenIs(Tok, ttBool) && Func.ParamCount > 0) {
                ExpectToken(TokenKinds(ttVar, ttStr, ttNum, ttInt, ttBoolValue),
                            QStringLiteral("Default value expected"));
                TokenToValue(Tok.Token, Func.Params[size_t(Func.ParamCount - 1)].DefaultValue);
                ExpectToken(TokenKinds(ttDelimiter, ttCloseBr), QStringLiteral("; or ) expected"));
            } else {
                Func.MinParamCount = Func.ParamCount;
            }
            continue;
        }
        if (T.TokenType == ttDelimiter) {
            Tok.NextNonSpace();
            GroupStart = Func.ParamCount;
            continue;
        }
        CheckToken(TokenKinds(ttReserved, ttVar), QStringLiteral("Parameter name expected"));
        bool ByRef = false;
        if (T.TokenType == ttReserved) {
            // Read before ExpectToken moves on, because T refers to the current token and would
            // then show the parameter's name.
            ByRef = T.ReservedType == rtVar;
            ExpectToken(TokenKinds(ttVar), QStringLiteral("Parameter name expected"));
        }
        if (Func.ParamCount >= MaxScriptParams) {
            Tok.RaiseError(QStringLiteral("Too many parameters"));
        } else {
            TFuncParam& P = Func.Params[size_t(Func.ParamCount++)];
            // Clears what the slot held, as the loop that assigns types stops at a ParamType other
            // than 0.
            P = TFuncParam();
            P.Name = Tok.Token.OriginalName;
            P.VarFlag = ByRef;
        }
        ExpectToken(TokenKinds(ttDelimiter, ttParamdiv, ttCloseBr, ttTypePref), QStringLiteral("',' expected"));
        if (TokenIs(Tok, ttParamdiv))
            Tok.NextNonSpace();
    }
}

void THtScriptParser::ParseResultType(TScriptFunc& Func, bool IsAnonymous)
{
    TScriptTokenizer& Tok = *FTokenizer;
    if (TokenIs(Tok, ttTypePref)) {
        ExpectToken(TokenKinds(ttVar, ttVarType), QStringLiteral("Function result type expected"));
        // Must come before ReadTypeWord, which for an array moves on to the element type.
        Func.DeclaredResultType = Tok.Token.TokenType == ttVar ? Tok.Token.OriginalName : Tok.Token.Name;
        Func.ResultType = std::uint16_t(ReadTypeWord(Func.ResultClass, false));
        if (!Tok.NextNonSpace())
            return;
        if (!IsAnonymous && !TokenIs(Tok, ttDelimiter))
            Tok.RaiseTokenError(QStringLiteral("; expected but %s found"));
    }
    if (TokenIs(Tok, ttDelimiter))
        Tok.NextNonSpace();
}

// Reads the library name and an optional name clause, then moves past the closing ;. Without the
// clause the function keeps the name its header gave it.
void THtScriptParser::ParseExternal(TScriptFunc& Func)
{
    TScriptTokenizer& Tok = *FTokenizer;
    Func.IsExternal = true;
    ExpectToken(TokenKinds(ttStr), QStringLiteral("DLL name expected"));
    Func.DllName = Tok.Token.Name;
    ExpectToken(TokenKinds(ttDelimiter, ttVar), QStringLiteral("; expected"));
    if (TokenIs(Tok, ttVar)) {
        if (Tok.Token.Name != u"name")
            Tok.RaiseError(QStringLiteral("'name' expected"));
        ExpectToken(TokenKinds(ttStr), QStringLiteral("DLL function name expected"));
        // The entry point; the function list keeps the declared name.
        Func.SetName(Tok.Token.Name);
        ExpectToken(TokenKinds(ttDelimiter), QStringLiteral("; expected"));
    }
    Tok.NextNonSpace();
}

void THtScriptParser::ParseBody(TScriptFunc& Func, std::int32_t KeywordStart, bool IsAnonymous)
{
    TScriptTokenizer& Tok = *FTokenizer;
    // Positions count from 1, hence KeywordStart - 1. The text leaves out the character just
    // before the current token: with the keyword at 1 and begin at 20, 18 characters are copied.
    // The lower bound of 0 matters because a length of -1 makes mid take the whole rest of the
    // text.
    Func.Declaration = Tok.Scanner().Text().mid(KeywordStart - 1, std::max(Tok.Token.StartPos - KeywordStart - 1, 0));
    Func.LocalVars = std::make_unique<TExVariables>();
    // Parameters come first, then result, then the var section, and the same positions index the
    // start values. For f(a, b: integer): integer with a local i, they are a 0, b 1, result 2 and
    // i 3.
    for (int i = 0; i < Func.ParamCount; ++i) {
        const TFuncParam& P = Func.Params[size_t(i)];
        Func.LocalVars->AddLocalVariable(P.Name, P.ParamType)->fDataClass = P.ParamClass;
    }
    if (Func.ResultType != 0)
        Func.LocalVars->AddLocalVariable(QStringLiteral("result"), Func.ResultType)->fDataClass = Func.ResultClass;
    Func.LocalVarsValues.clear();
    if (WordIs(Tok, rtVar))
        ParseLocalVars(Func);
    // Gives every local a slot, including parameters, result and variables without an initialiser,
    // for which ParseLocalVars may not have made room.
    Func.LocalVarsValues.resize(size_t(Func.LocalVars->Count()));
    Tok.NextNonSpace();  // begin
    auto Body = std::make_unique<TScriptStatementSequence>(*this, nullptr);
    // LocalFunc names this function while its body is parsed. The old value is put back on both
    // ways out, so a function parsed inside another body leaves the outer one current even after
    // an error.
    TScriptFunc* const Outer = std::exchange(LocalFunc, &Func);
    try {
        Body->Parse();
    } catch (...) {
        LocalFunc = Outer;
        throw;
    }
    LocalFunc = Outer;
    Func.SetBody(std::move(Body));
    if (!WordIs(Tok, rtEnd))
        Tok.RaiseErrorFmt(QStringLiteral("end expected but '%s' found"), {Tok.Empty ? QString() : Tok.Token.Name});
    // An anonymous function stops on its end and leaves what follows to the caller.
    if (!IsAnonymous) {
        ExpectToken(TokenKinds(ttDelimiter), QStringLiteral("; expected"));
        Tok.NextNonSpace();
    }
}

void THtScriptParser::ParseLocalVars(TScriptFunc& Func)
{
    TScriptTokenizer& Tok = *FTokenizer;
    TExVariables& Locals = *Func.LocalVars;
    // Positions rather than pointers, since each one indexes both Locals and LocalVarsValues.
    std::vector<int> Group;
    Tok.NextNonSpace();
    while (!Tok.Empty) {
        const TScriptToken& T = Tok.Token;
        if (T.TokenType == ttVar) {
            Locals.AddLocalVariable(T.OriginalName, 0);
            Group.push_back(Locals.Count() - 1);
        } else if (T.TokenType == ttTypePref) {
            ExpectToken(TokenKinds(ttVar, ttVarType), QStringLiteral("Type name expected"));
            TScriptClass* Class = nullptr;
            const int Kind = ReadTypeWord(Class, true);
            for (int i : Group)
                SetDeclaredType(*Locals.GetVar(i), Kind, Class);
            Tok.NextNonSpace();
            if (TokenIs(Tok, ttBool, u"=")) {
                Tok.NextNonSpace();
                Variant Value;
                TokenToValue(Tok.Token, Value);
                // The array must cover the names just added before they are indexed. The start
                // values are kept here, beside the variables and not in them.
                Func.LocalVarsValues.resize(size_t(Locals.Count()));
                for (int i : Group)
                    Func.LocalVarsValues[size_t(i)] = Value;
                Tok.NextNonSpace();
            }
            Group.clear();
            if (!TokenIs(Tok, ttDelimiter))
                Tok.RaiseError(QStringLiteral(": expected"));
        } else if (T.TokenType != ttParamdiv) {
            // The first token that fits no declaration ends the section and stays current;
            // ParseBody counts on it being begin and steps over it next.
            return;
        }
        Tok.NextNonSpace();
    }
}
