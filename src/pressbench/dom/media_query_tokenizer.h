#pragma once
// The tokenizer of media query lists: CSS Syntax Level 3 tokens over the
// preprocessed text (CR LF, lone CR and form feed become LF, U+0000 becomes
// U+FFFD). Strings keep no value; names are decoded and ASCII-lowercased.

#include <QString>

#include <vector>

enum class TTokKind
{
    tkWs,
    tkIdent,
    tkFunc,
    tkNum,
    tkDim,
    tkPct,
    tkStr,
    tkBad,
    tkHash,
    tkDelim,
    tkLPar,
    tkRPar,
    tkLBr,
    tkRBr,
    tkLCur,
    tkRCur,
    tkComma,
    tkColon,
    tkSemi,
    tkAt
};

struct TMqTok
{
    TTokKind Kind = TTokKind::tkWs;
    QString L;  // lower-cased name of an identifier, function or at-keyword; text of a delimiter
    QString U;  // lower-cased unit of a dimension
    double N = 0;
    bool IsInt = false;  // written without fraction and exponent
    int Pos = 0;         // 1-based, in the preprocessed text
};

// The text as the tokenizer reads it.
QString MqPreprocess(const QString& AText);
// Tokens of preprocessed text.
std::vector<TMqTok> MqTokenize(const QString& S);
