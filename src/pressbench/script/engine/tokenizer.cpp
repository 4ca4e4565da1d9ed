/*
 * Cuts script text into tokens, one for each call of NextToken, which overwrites Token and keeps
 * the one before, blanks aside, in LastToken. ReadToken picks a reader by the first character, and
 * the reader moves the scan pointer and fills in type, name or value. The meaning of some
 * characters depends on what came before: the last token type decides whether a minus belongs to a
 * number, and the scope decides whether < opens a generic. Line is counted by hand wherever a
 * reader crosses a line break. Errors go through Report, which may return, so scanning has to be
 * able to go on after one.
 */
#include "tokenizer.h"

#include "script_errors.h"
#include "tokenizer_keywords.h"

#include "pressbench/dom/html_tokenizer.h"

#include <algorithm>

namespace {

constexpr char16_t Nbsp = 0x00A0;

bool IsIdentStart(QChar C)
{
    const char16_t u = C.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || (u >= 0x80 && u != Nbsp);
}

bool IsDigit(QChar C)
{
    return C.unicode() >= u'0' && C.unicode() <= u'9';
}

bool IsIdentChar(QChar C)
{
    const char16_t u = C.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || u >= 0x80 || IsDigit(C);
}

bool IsHexDigit(QChar C)
{
    const char16_t u = C.unicode();
    return IsDigit(C) || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool IsBlank(QChar C)
{
    return (C.unicode() <= 0x20 && C.unicode() != 0) || C.unicode() == Nbsp;
}

// Kinds after which "+" and "-" start a signed number.
constexpr std::uint32_t SignedNumberContext =
    TokenTypeBit(ttParamdiv) | TokenTypeBit(ttAssign) | TokenTypeBit(ttOperation) | TokenTypeBit(ttBool)
    | TokenTypeBit(ttBoolOp) | TokenTypeBit(ttBracket) | TokenTypeBit(ttSquare);

}  // namespace

TScriptTokenizer::TScriptTokenizer(const QString& S, THtScriptParser* AParser)
    : FParser(AParser), SP(std::make_unique<TStringParser>(S))
{
    if (SP->p < SP->pend && SP->p->unicode() == 0xFEFF)
        SP->Skip(1);
}

TScriptTokenizer::~TScriptTokenizer() = default;

// Ahead may equal the remaining length: that reads the zero terminator of the string, so a symbol
// at the very end sees no follower.
QChar TScriptTokenizer::Peek(qsizetype Ahead) const
{
    return Ahead <= SP->pend - SP->p ? SP->p[Ahead] : QChar();
}

std::int32_t TScriptTokenizer::ScannerPos() const
{
    return std::int32_t(SP->Pos());
}

qsizetype TScriptTokenizer::SavePos() const
{
    return SP->Pos() - 1;
}

// Takes a value from SavePos, an offset from zero, and clamps it to the text. Only the scan
// pointer moves; Line, Token and the scope keep their values.
void TScriptTokenizer::RestorePos(qsizetype P)
{
    const QChar* Base = SP->s.isEmpty() ? SP->pend : SP->s.constData();
    SP->p = Base + std::clamp<qsizetype>(P, 0, SP->s.size());
}

// The current text is parked on a stack and resumes where it stopped after EndInclude. Line is not
// changed by the switch.
void TScriptTokenizer::BeginInclude(const QString& Include)
{
    FIncludeStack.push_back(std::move(SP));
    SP = std::make_unique<TStringParser>(Include);
}

void TScriptTokenizer::EndInclude()
{
    if (FIncludeStack.empty())
        throw EHtScriptException(QStringLiteral("Unbalanced call to EndInclude"));
    SP = std::move(FIncludeStack.back());
    FIncludeStack.pop_back();
}

void TScriptTokenizer::Report(const QString& Text)
{
    const QString Message = CompileTimeMessage(Text, Line, ScriptUnit);
    // A handler that returns true suppresses the error, and scanning continues in the caller.
    if (OnError && OnError(*this, Message))
        return;
    EHtScriptException E(Message, FParser, ScannerPos(), Line);
    if (!ScriptUnit.isEmpty()) {
        E.ScriptUnit = ScriptUnit;
        E.LastLineText = LineOfText(SP->s, Line);
    }
    throw E;
}

void TScriptTokenizer::RaiseErrorFmt(const QString& Msg, const TFormatArgs& Args)
{
    Report(FormatText(Msg, Args));
}

void TScriptTokenizer::RaiseError(const QString& Msg)
{
    Report(Msg);
}

void TScriptTokenizer::RaiseTokenError(const QString& Msg)
{
    RaiseErrorFmt(Msg, {Token.OriginalName});
}

bool TScriptTokenizer::NextNonSpace()
{
    bool Result;
    do
        Result = NextToken();
    while (Result && (Token.TokenType == ttComment || Token.TokenType == ttSpace));
    return Result;
}

bool TScriptTokenizer::AtEnd() const
{
    return SP->p >= SP->pend || SP->p->unicode() == 0;
}

bool TScriptTokenizer::NextToken()
{
    if (AtEnd()) {
        Empty = true;
        return false;
    }
    // LastToken passes over blanks but not comments, while LastTokenType below passes over both.
    if (Token.TokenType != ttSpace)
        LastToken = Token;
    // A skipped unexpected symbol (error suppressed) starts over.
    do {
        Token.StartPos = ScannerPos();
        Token.Line = Line;
        Token.ReservedType = rtNone;
        Token.Name.clear();
        if (AtEnd()) {
            Empty = true;
            return false;
        }
    } while (!ReadToken());
    // Positions count from one and the end is included: a three-letter name at the start of the
    // text has StartPos 1 and EndPos 3.
    Token.EndPos = std::int32_t(SP->Pos() - 1);
    if (Token.TokenType != ttComment && Token.TokenType != ttSpace) {
        LastTokenType = Token.TokenType;
        LastReservedType = Token.ReservedType;
    }
    return true;
}

// A Length of zero leaves the name empty and the pointer in place, and the caller then skips the
// symbol itself.
void TScriptTokenizer::Symbol(TScriptTokenType Type, qsizetype Length)
{
    Token.TokenType = Type;
    Token.Name = QString(SP->p, Length);
    SP->Skip(Length);
}

bool TScriptTokenizer::ReadToken()
{
    const QChar C = *SP->p;
    const char16_t u = C.unicode();
    if (IsBlank(C)) {
        ReadBlanks();
        return true;
    }
    if (IsIdentStart(C)) {
        ReadIdentifier();
        return true;
    }
    if (IsDigit(C)) {
        ReadNumber();
        return true;
    }
    switch (u) {
    case u'"':
    case u'\'': ReadQuoted(); break;
    case u'#': ReadCharCodes(); break;
    case u'$':
        // The bracket after $ is left unread, so $( becomes a call of jquery followed by an
        // ordinary bracket token; any other $ starts a hex number.
        if (Peek() == u'(') {
            Token.TokenType = ttFunc;
            Token.Name = QStringLiteral("jquery");
            SP->Skip(1);
        } else {
            SP->Skip(1);
            ReadRadix(true);
        }
        break;
    case u'%':
        SP->Skip(1);
        ReadRadix(false);
        break;
    case u'&':
        if (IsIdentChar(Peek()))
            ReadIdentifier();
        else
            Symbol(ttOperation, 1);
        break;
    case u'(':
        if (Peek() == u'*') {
            ReadComment(u"*)", 1);
        } else {
            Symbol(ttBracket, 1);
            PushScope(rtBracket);
        }
        break;
    case u')':
        Symbol(ttCloseBr, 1);
        PopToBracket();
        break;
    case u'*':
    case u'+':
    case u'-': ReadOperator(C); break;
    case u',':
        Symbol(ttParamdiv, 0);
        SP->Skip(1);
        break;
    case u'.':
        if (IsDigit(Peek())) {
            Token.TokenType = ttNum;
            Token.AsNumber = SP->ReadNumEx();
        } else if (Peek() == u'.') {
            Symbol(ttRange, 0);
            SP->Skip(2);
        } else {
            Symbol(ttMethod, 0);
            SP->Skip(1);
        }
        break;
    case u'/':
        if (Peek() == u'/')
            ReadLineComment();
        else
            Symbol(ttOperation, 1);
        break;
    case u':':
        if (Peek() == u'=') {
            Symbol(ttAssign, 0);
            SP->Skip(2);
        } else {
            Symbol(ttTypePref, 0);
            SP->Skip(1);
        }
        break;
    case u';':
        Symbol(ttDelimiter, 0);
        SP->Skip(1);
        AfterDelimiter();
        break;
    case u'<':
    case u'=':
    case u'>': ReadComparison(); break;
    case u'@':
        Symbol(ttAddress, 0);
        SP->Skip(1);
        break;
    case u'[':
        Symbol(ttSquare, 1);
        Token.OriginalName = Token.Name;
        PushScope(rtBracket);
        break;
    case u']':
        Symbol(ttCloseSquare, 1);
        PopToBracket();
        break;
    case u'^': Symbol(ttRef, 1); break;
    case u'{': ReadComment(u"}", 0); break;
    default:
        // If the error is suppressed, the false result makes NextToken start again after the
        // symbol.
        RaiseErrorFmt(QStringLiteral("Unexpected symbol %s"), {C});
        SP->Skip(1);
        return false;
    }
    return true;
}

// Leaves P on the last character of the break, so the caller's own step moves past it. CR LF
// counts as one break and CR LF LF as two.
void TScriptTokenizer::CountLineBreak(const QChar*& P)
{
    if (P->unicode() == u'\r' && P + 1 < SP->pend && P[1].unicode() == u'\n')
        ++P;
    ++Line;
}

void TScriptTokenizer::ReadBlanks()
{
    const QChar* Start = SP->p;
    const QChar* P = SP->p;
    for (; P < SP->pend && IsBlank(*P); ++P)
        if (P->unicode() == u'\r' || P->unicode() == u'\n')
            CountLineBreak(P);
    SP->p = P;
    Token.TokenType = ttSpace;
    Token.Name = QString(Start, P - Start);
}

void TScriptTokenizer::ReadQuoted()
{
    const QChar Quote = *SP->p;
    const std::int32_t StartLine = Line;
    QString Value;
    SP->Skip(1);
    Token.TokenType = ttStr;
    for (;;) {
        if (AtEnd()) {
            // The error is reported for the line of the opening quote, and the name is set first
            // because RaiseError can return.
            Line = StartLine;
            Token.Name = Value;
            RaiseError(QStringLiteral("Unterminated string"));
            return;
        }
        const QChar C = *SP->p;
        // The first quote of a doubled pair is skipped and the second is added, so 'it''s' gives
        // it's; a single quote ends the string.
        if (C == Quote) {
            SP->Skip(1);
            if (*SP->p != Quote)
                break;
        } else if (C.unicode() == u'\n') {
            ++Line;
        }
        Value += C;
        SP->Skip(1);
    }
    Token.Name = Value;
}

void TScriptTokenizer::ReadCharCodes()
{
    Token.TokenType = ttStr;
    // Adjacent codes form one string: #72#105 gives Hi. Codes are cut to 16 bits, so #65601 gives
    // A, and a # without digits gives the zero character.
    while (SP->p < SP->pend && *SP->p == u'#') {
        SP->Skip(1);
        std::int64_t Code = 0;
        if (*SP->p == u'$') {
            SP->Skip(1);
            if (IsHexDigit(*SP->p))
                Code = SP->ReadHex();
        } else if (IsDigit(*SP->p)) {
            Code = SP->ReadInt();
        }
        Token.Name += QChar(char16_t(Code & 0xFFFF));
    }
}

// Without a valid digit the value is 0 and no error is raised. $ff gives 255 and %101 gives 5.
void TScriptTokenizer::ReadRadix(bool Hex)
{
    Token.TokenType = ttInt;
    const QChar C = *SP->p;
    const bool HasDigit = Hex ? IsHexDigit(C) : C == u'0' || C == u'1';
    Token.AsInt64 = !HasDigit ? 0 : Hex ? SP->ReadHex() : SP->ReadBin();
}

void TScriptTokenizer::ReadNumber()
{
    std::int64_t IntValue = 0;
    double Value = 0;
    if (SP->ReadIntOrFloat(IntValue, Value)) {
        Token.TokenType = ttInt;
        Token.AsInt64 = IntValue;
    } else {
        Token.TokenType = ttNum;
        Token.AsNumber = Value;
    }
}

void TScriptTokenizer::ReadOperator(QChar C)
{
    const QChar N = Peek();
    if (N == u'=') {
        Symbol(ttAssign, 1);
        SP->Skip(1);
        return;
    }
    // A sign joins the number only after a token that cannot be a left operand: in x := -5 the
    // last token is an assignment, which gives the number -5, while in x -5 it is a name, which
    // gives an operator.
    if (C != u'*' && (SignedNumberContext & TokenTypeBit(LastTokenType)) && (N == u'.' || IsDigit(N))) {
        ReadNumber();
        return;
    }
    Symbol(ttOperation, 1);
}

// An unclosed comment runs to the end of the text without an error.
void TScriptTokenizer::ReadComment(QStringView Close, qsizetype SearchFrom)
{
    const QChar* Start = SP->p;
    const qsizetype From = (SP->p - SP->s.constData()) + SearchFrom;
    const qsizetype Found = SP->s.indexOf(Close, From);
    const QChar* End = Found < 0 ? SP->pend : SP->s.constData() + Found + Close.size();
    for (const QChar* P = Start; P < End; ++P)
        if (P->unicode() == u'\n')
            ++Line;
    SP->p = End;
    Token.TokenType = ttComment;
    Token.Name = QString(Start, End - Start);
}

void TScriptTokenizer::ReadLineComment()
{
    const QChar* Start = SP->p;
    while (SP->p < SP->pend && SP->p->unicode() != u'\r' && SP->p->unicode() != u'\n')
        SP->Skip(1);
    Token.TokenType = ttComment;
    Token.Name = QString(Start, SP->p - Start);
}

// The generic markers take up no text: the pointer stays, so the same < or > is read again on the
// next call, where AfterMarker keeps it from becoming a second marker. In a type scope List<T>
// gives the name, a left marker, <, T, a right marker and >.
void TScriptTokenizer::ReadComparison()
{
    const QChar C = *SP->p;
    const bool AfterMarker = LastToken.TokenType == ttGenericLeft || LastToken.TokenType == ttGenericRight;
    if (!AfterMarker && C == u'<' && (Scope == rtType || (Scope == rtBracket && GetScope(-1) == rtClass))) {
        Token.TokenType = ttGenericLeft;
        PushScope(rtGeneric);
        return;
    }
    if (!AfterMarker && C == u'>' && Scope == rtGeneric) {
        Token.TokenType = ttGenericRight;
        PopScope();
        return;
    }
    const QChar N = Peek();
    Symbol(ttBool, N == u'=' || N == u'>' ? 2 : 1);
}

QString TScriptTokenizer::ReadIdentifierText()
{
    const QChar* Start = SP->p;
    const QChar* P = SP->p;
    if (P < SP->pend && P->unicode() == u'&')
        ++P;
    while (P < SP->pend && IsIdentChar(*P))
        ++P;
    SP->p = P;
    return QString(Start, P - Start);
}

bool TScriptTokenizer::CallFollows() const
{
    // Only plain spaces are passed over; a tab or line break before the bracket means no call.
    const QChar* P = SP->p;
    while (P < SP->pend && P->unicode() == u' ')
        ++P;
    return P < SP->pend && P->unicode() == u'(';
}

void TScriptTokenizer::ReadIdentifier()
{
    const bool Escaped = *SP->p == u'&';
    Token.OriginalName = ReadIdentifierText();
    Token.Name = HtAsciiLower(Token.OriginalName);
    Token.TokenType = ttVar;
    // After a dot or an & a reserved word is a plain name, so x.end and &end both give end as a
    // name.
    if (!Escaped && LastTokenType != ttMethod)
        if (const TReservedWord* W = FindReservedWord(Token.Name)) {
            Token.TokenType = W->TokenType;
            Token.ReservedType = W->ReservedType;
        }
    if (Token.TokenType == ttVar && CallFollows())
        Token.TokenType = ttFunc;
    if (Escaped) {
        Token.Name.remove(0, 1);
        Token.OriginalName.remove(0, 1);
    }
    // NextToken updates LastReservedType after this returns, so here it still belongs to the token
    // before the name.
    if (Scope == rtUses || IsRoutineScope(LastReservedType))
        JoinDottedName();
    // Runs after the join, which can turn a reserved word into a plain name.
    if (Token.TokenType == ttReserved)
        AfterReserved();
}

void TScriptTokenizer::SkipDottedGap()
{
    for (;;) {
        if (SP->p < SP->pend && SP->p->unicode() <= 0x20) {
            if (SP->p->unicode() == u'\n')
                ++Line;
            SP->Skip(1);
        } else if (SP->p < SP->pend && *SP->p == u'{') {
            // ReadComment writes into Token, which already holds the first part of the name.
            const TScriptToken Saved = Token;
            ReadComment(u"}", 0);
            Token = Saved;
        } else {
            return;
        }
    }
}

void TScriptTokenizer::JoinDottedName()
{
    while (SP->p < SP->pend && *SP->p == u'.') {
        SP->Skip(1);
        SkipDottedGap();
        const QString Part = *SP->p == u'&' ? QString() : ReadIdentifierText();
        Token.OriginalName += u'.' + Part;
        Token.Name += u'.' + HtAsciiLower(Part);
        // Decided again for each part, so the last one counts: Foo.Bar( is a ttFunc named foo.bar.
        Token.TokenType = CallFollows() ? ttFunc : ttVar;
        Token.ReservedType = rtNone;
    }
}
