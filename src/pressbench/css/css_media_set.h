#pragma once
// The media condition a rule sits in: the media types and width bounds read
// from an @media prelude, the clauses of queries written with "not", and the
// full parsed query, which is what the set is matched with when it exists.

#include "pressbench/css/css_tokenizer.h"
#include "pressbench/dom/media_queries.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// Ordinals are the bits of TCSSMediaTypes: keep the order.
enum TCSSMedia : quint8
{
    cmAll,
    cmAural,
    cmBraille,
    cmHandheld,
    cmPrint,
    cmProjection,
    cmScreen,
    cmTV,
    cmUnknown
};

// A set of TCSSMedia, one bit per ordinal.
using TCSSMediaTypes = quint16;
constexpr TCSSMediaTypes MediaBit(TCSSMedia M)
{
    return TCSSMediaTypes(1u << M);
}

// One query of a list written with "not"; a negative bound is absent.
struct TCSSMediaClause
{
    bool Negate = false;
    TCSSMediaTypes Media = 0;
    qint64 MinWidth = -1;
    qint64 MaxWidth = -1;
    qint64 MinDeviceWidth = -1;
    qint64 MaxDeviceWidth = -1;
};

class TCSSMediaSet
{
public:
    TCSSMediaSet() = default;
    TCSSMediaSet(const TCSSMediaSet&) = delete;
    TCSSMediaSet& operator=(const TCSSMediaSet&) = delete;

    // Reads the next token; appends it to Tokens unless it is "{" or ";".
    // Answers whether a token was read.
    bool AddToken(TCSSTokenizer& Tokenizer);
    // "@media " and the prelude tokens run together (each white-space run
    // as one space).
    QString AsString() const;
    // The set and every enclosing set (Next) hold for medium M and the
    // given viewport and device sizes in CSS pixels.
    bool Matches(TCSSMedia M, int AMediaWidth, int AMediaDeviceWidth, int AMediaHeight, int AMediaDeviceHeight) const;

    std::unique_ptr<THtMediaQuery> Query;  // when the prelude reader made one
    TCSSMediaTypes Media = 0;              // used without Query and Clauses
    qint64 MinWidth = 0;
    qint64 MaxWidth = 0;  // 0: none
    qint64 MinDeviceWidth = 0;
    qint64 MaxDeviceWidth = 0;     // 0: none
    bool HasSize = false;          // the condition depends on a width
    bool Excluded = false;         // the last TestMediaSets found it false
    TCSSMediaSet* Next = nullptr;  // the enclosing @media set; not owned
    TCSSTokens Tokens;             // the prelude, for the text form
    std::vector<TCSSMediaClause> Clauses;
    bool ClauseSizes = false;  // some clause has a width bound

    // This set alone, without the enclosing ones.
    bool MatchesSelf(TCSSMedia M, int W, int DW, int H, int DH) const;
};

// The set of rules outside any @media: matches every medium and is never
// excluded. Made by the unit start-up (or its first use), freed at
// finalisation.
TCSSMediaSet* DefaultMediaSet();
void FreeDefaultMediaSet();
