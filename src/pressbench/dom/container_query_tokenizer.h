#pragma once
// The tokenizer of @container preludes: names, units and escapes are kept
// as written; every token records its first and last position, so that the
// white space it drops still shows as a gap.

#include <QString>

#include <vector>

enum class TCQTokKind
{
    tkWs,
    tkIdent,
    tkFunc,
    tkNum,
    tkDim,
    tkPct,
    tkOpen,
    tkClose,
    tkColon,
    tkComma,
    tkSlash,
    tkLt,
    tkLe,
    tkGt,
    tkGe,
    tkEq,
    tkStr,
    tkDelim
};

struct TCQTok
{
    TCQTokKind Kind = TCQTokKind::tkWs;
    QString Text;  // name, function name or unit as written; a delimiter's character
    double Num = 0;
    int P0 = 0;  // 1-based first and last character
    int P1 = 0;
};
using TCQToks = std::vector<TCQTok>;

// The tokens of a prelude without white space and comments.
TCQToks CQTokenize(const QString& AText);
