#pragma once
// The script tokenizer: splits a program, a unit or one expression into
// tokens on demand, counts lines, remembers the previous token, tracks a
// small stack of syntactic scopes (to join dotted names and mark generic
// brackets) and knows the section of a unit it is in.

#include "platform/core/format_text.h"
#include "pressbench/dom/ht_string_parser.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class THtScriptParser;
class TScriptTokenizer;

// The order is fixed: sets of kinds are bit masks over these ordinals.
enum TScriptTokenType : std::uint8_t
{
    ttReserved,
    ttDelimiter,
    ttParamdiv,
    ttAssign,
    ttOperation,
    ttRange,
    ttBool,
    ttBoolOp,
    ttVar,
    ttStr,
    ttNum,
    ttInt,
    ttBracket,
    ttCloseBr,
    ttSquare,
    ttCloseSquare,
    ttFunc,
    ttRef,
    ttAddress,
    ttBoolValue,
    ttVarType,
    ttTypePref,
    ttMethod,
    ttComment,
    ttSpace,
    ttGenericLeft,
    ttGenericRight
};

constexpr std::uint32_t TokenTypeBit(TScriptTokenType T)
{
    return std::uint32_t(1) << T;
}

enum TReservedType : std::uint8_t
{
    rtNone,
    rtAbstract,
    rtArray,
    rtClass,
    rtObject,
    rtBegin,
    rtBreak,
    rtCase,
    rtConst,
    rtContinue,
    rtEnd,
    rtExcept,
    rtVar,
    rtExit,
    rtElse,
    rtFor,
    rtFinally,
    rtFunc,
    rtIf,
    rtThen,
    rtTry,
    rtRaise,
    rtProc,
    rtWhile,
    rtTo,
    rtDownto,
    rtDo,
    rtRepeat,
    rtUntil,
    rtOf,
    rtOn,
    rtProgram,
    rtUnit,
    rtUses,
    rtInterface,
    rtImplementation,
    rtInitialization,
    rtExternal,
    rtConstructor,
    rtDestructor,
    rtOverload,
    rtOverride,
    rtPrivate,
    rtProtected,
    rtPublic,
    rtPublished,
    rtVirtual,
    rtStatic,
    rtRecord,
    rtType,
    rtProperty,
    rtParallel,
    rtPacked,
    rtBracket,  // scope only
    rtGeneric   // scope only
};

// The scope of a routine heading or body.
inline bool IsRoutineScope(TReservedType T)
{
    return T == rtFunc || T == rtProc || T == rtConstructor || T == rtDestructor;
}

struct TScriptToken
{
    TScriptTokenType TokenType = ttSpace;
    QString Name;               // lowered word, decoded string, raw comment, symbol
    QString OriginalName;       // identifier as written; kept between tokens
    std::int32_t StartPos = 0;  // 1-based index of the first character
    std::int32_t EndPos = 0;    // 1-based index of the last (StartPos-1 when empty)
    std::int32_t Line = 0;      // 0-based
    TReservedType ReservedType = rtNone;
    double AsNumber = 0;       // ttNum
    std::int64_t AsInt64 = 0;  // ttInt
};

enum THtTokenizerParseBlock
{
    tpbMain,
    tpbInterface,
    tpbImplementation,
    tpbInitialization,
    tpbFinalization
};

// Returning true suppresses the error: parsing goes on from the current token.
using THtScriptErrorEvent = std::function<bool(TScriptTokenizer& Sender, const QString& AMessage)>;

class TScriptTokenizer
{
public:
    explicit TScriptTokenizer(const QString& S, THtScriptParser* AParser = nullptr);
    ~TScriptTokenizer();
    TScriptTokenizer(const TScriptTokenizer&) = delete;
    TScriptTokenizer& operator=(const TScriptTokenizer&) = delete;

    // The next token, blanks and comments included; false at the end.
    bool NextToken();
    // Skips blanks and comments; the result of the last NextToken.
    bool NextNonSpace();

    // Position of the scanner (0-based offset into the current text).
    qsizetype SavePos() const;
    void RestorePos(qsizetype P);

    // 0 = innermost, -1 = the one below ...; rtUnit below the bottom.
    TReservedType GetScope(int LevelsUp) const;
    void PushScope(TReservedType Value);
    void PopScope();

    void BeginInclude(const QString& Include);
    void EndInclude();  // "Unbalanced call to EndInclude" without a BeginInclude

    // Compile-time errors: formatted, " at line N" (+ " unit U") appended,
    // offered to OnError, otherwise raised as EHtScriptException.
    void RaiseErrorFmt(const QString& Msg, const TFormatArgs& Args);
    void RaiseError(const QString& Msg);
    void RaiseTokenError(const QString& Msg);  // %s: the token's OriginalName

    // The 1-based index of the scanner's current character.
    std::int32_t ScannerPos() const;
    const TStringParser& Scanner() const { return *SP; }

    THtScriptErrorEvent OnError;
    THtScriptParser* FParser;
    TScriptToken Token;
    TScriptToken LastToken;  // previous token other than blanks
    bool Empty = false;
    std::int32_t Line = 0;
    THtTokenizerParseBlock ParseBlock = tpbMain;
    bool IsTemp = false;
    TScriptTokenType LastTokenType = ttSpace;
    TReservedType LastReservedType = rtNone;
    // The unit the text belongs to (empty: none); named in messages.
    QString ScriptUnit;
    std::vector<TReservedType> ScopeStack;
    TReservedType Scope = rtUnit;

private:
    bool AtEnd() const;  // at U+0000
    QChar Peek(qsizetype Ahead = 1) const;
    // Reads one token; false when an unexpected symbol was skipped.
    bool ReadToken();
    void Symbol(TScriptTokenType Type, qsizetype Length);
    void Report(const QString& Text);
    void CountLineBreak(const QChar*& P);
    void ReadBlanks();
    void ReadQuoted();
    void ReadCharCodes();
    void ReadRadix(bool Hex);
    void ReadNumber();
    void ReadOperator(QChar C);
    void ReadComment(QStringView Close, qsizetype SearchFrom);
    void ReadLineComment();
    void ReadComparison();
    QString ReadIdentifierText();
    bool CallFollows() const;
    void ReadIdentifier();
    void SkipDottedGap();
    void JoinDottedName();
    void AfterReserved();
    void AfterDelimiter();
    void PopToBracket();
    void RefreshScope();

    std::unique_ptr<TStringParser> SP;
    std::vector<std::unique_ptr<TStringParser>> FIncludeStack;
};
