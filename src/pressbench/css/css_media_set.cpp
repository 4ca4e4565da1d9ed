/*
 * Holds what was read from an @media prelude and decides whether it applies to a medium and its
 * sizes. Sets are chained through Next, and each set in the chain must match. Within one set the
 * full query decides if there is one, then the clauses, and otherwise the flat media and width
 * bounds. A shared default set that takes all media is made on first use.
 */
#include "pressbench/css/css_media_set.h"

#include <atomic>
#include <mutex>

bool TCSSMediaSet::AddToken(TCSSTokenizer& Tokenizer)
{
    Tokenizer.NextToken();
    if (Tokenizer.Eof)
        return false;
    // The terminator is not stored, but it stays the tokenizer's current token and the result is
    // still true, so the caller has to test for it.
    const TCSSTokenType Type = Tokenizer.Token.CType;
    if (Type != ctBlockStart && Type != ctSemicolon)
        Tokens.append(Tokenizer.Token);
    return true;
}

QString TCSSMediaSet::AsString() const
{
    // A run of white space is written as one space, so that the text reads
    // back into the same tokens.
    QString Text = QStringLiteral("@media ");
    for (const TCSSToken& Tok : Tokens)
        Text += Tok.CType == ctSpace ? QStringLiteral(" ") : Tok.Name;
    return Text;
}

bool TCSSMediaSet::Matches(TCSSMedia M, int AMediaWidth, int AMediaDeviceWidth, int AMediaHeight,
                           int AMediaDeviceHeight) const
{
    for (const TCSSMediaSet* Set = this; Set; Set = Set->Next)
        if (!Set->MatchesSelf(M, AMediaWidth, AMediaDeviceWidth, AMediaHeight, AMediaDeviceHeight))
            return false;
    return true;
}

namespace {

bool HasMedium(TCSSMediaTypes Media, TCSSMedia M)
{
    return (Media & MediaBit(M)) != 0;
}

bool ClauseHolds(const TCSSMediaClause& C, TCSSMedia M, qint64 W, qint64 D)
{
    // A clause with no medium holds for any; a negative bound is absent, unlike the flat bounds,
    // where a maximum of 0 means none.
    const bool MediumHolds = C.Media == 0 || HasMedium(C.Media, cmAll) || HasMedium(C.Media, M);
    const auto Within = [](qint64 Low, qint64 Value, qint64 High) {
        return (Low < 0 || Low <= Value) && (High < 0 || Value <= High);
    };
    return MediumHolds && Within(C.MinWidth, W, C.MaxWidth) && Within(C.MinDeviceWidth, D, C.MaxDeviceWidth);
}

}  // namespace

bool TCSSMediaSet::MatchesSelf(TCSSMedia M, int W, int DW, int H, int DH) const
{
    if (Query) {
        THtMediaEnv Env;
        Env.Medium = M == cmPrint ? hmmPrint : hmmScreen;
        Env.W = W;
        Env.H = H;
        Env.DW = DW;
        Env.DH = DH;
        return Query->Matches(Env);
    }
    const qint64 D = DW != 0 ? DW : W;
    if (!Clauses.empty()) {
        // One matching clause is enough. Take "not print" on a screen: the clause does not hold,
        // Negate is true, the two differ, so it matches.
        for (const TCSSMediaClause& C : Clauses)
            if (ClauseHolds(C, M, W, D) != C.Negate)
                return true;
        return false;
    }
    if (Media != MediaBit(cmAll) && !HasMedium(Media, M))
        return false;
    if (!HasSize)
        return true;
    return W >= MinWidth && (MaxWidth == 0 || W <= MaxWidth) && D >= MinDeviceWidth
           && (MaxDeviceWidth == 0 || D <= MaxDeviceWidth);
}

namespace {

// Made at start-up before documents are styled; the lock only guards a
// first use without start-up (tests, tools).
std::atomic<TCSSMediaSet*> GDefaultMediaSet{nullptr};
std::mutex GDefaultMediaSetLock;

}  // namespace

TCSSMediaSet* DefaultMediaSet()
{
    // Pairs with the release store below, so a thread that sees the pointer also sees Media set.
    if (TCSSMediaSet* Set = GDefaultMediaSet.load(std::memory_order_acquire))
        return Set;
    const std::lock_guard<std::mutex> Guard(GDefaultMediaSetLock);
    if (!GDefaultMediaSet.load(std::memory_order_relaxed)) {
        auto Set = std::make_unique<TCSSMediaSet>();
        Set->Media = MediaBit(cmAll);
        GDefaultMediaSet.store(Set.release(), std::memory_order_release);
    }
    return GDefaultMediaSet.load(std::memory_order_relaxed);
}

void FreeDefaultMediaSet()
{
    const std::lock_guard<std::mutex> Guard(GDefaultMediaSetLock);
    // Pointers handed out before are invalid after this; the next DefaultMediaSet call makes a new
    // set.
    delete GDefaultMediaSet.exchange(nullptr);
}
