/*
 * Reads an @media prelude and fills a media set with several readings of it. ReadMediaPrelude
 * stores each token in the set and passes it to TPreludeScan, which gathers media and plain width
 * bounds. If the word not was seen, the stored tokens are read again, first as a full clause list
 * and, when that fails, as one short negated form. Last, the source text between the at-keyword
 * and the terminator is parsed into the full query, whatever the earlier readings gave.
 */
#include "pressbench/css/css_media.h"

#include "pressbench/css/css_parser.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// In the order of TCSSMedia.
const std::array<const char16_t*, 9> MediumNames = {u"all",        u"aural",  u"braille", u"handheld", u"print",
                                                    u"projection", u"screen", u"tv",      u"unknown"};

bool SameWord(QStringView Text, QStringView Word)
{
    return Text.compare(Word, Qt::CaseInsensitive) == 0;
}

bool IsIdent(const TCSSToken& T, QStringView Word)
{
    return T.CType == ctIdent && SameWord(T.Name, Word);
}

// The medium an identifier names; false for any other word.
bool MediumOf(const TCSSToken& T, TCSSMedia& Medium)
{
    if (T.CType != ctIdent)
        return false;
    for (std::size_t i = 0; i < MediumNames.size(); ++i)
        if (SameWord(T.Name, QStringView(MediumNames[i]))) {
            Medium = TCSSMedia(i);
            return true;
        }
    return false;
}

// What a pass over the prelude tokens finds besides the full query.
class TPreludeScan
{
public:
    explicit TPreludeScan(TCSSMediaSet& ASet) : Set(ASet) {}

    // Media names count at every depth, but other words only outside parentheses: in "(min-width:
    // 5px)" the feature name sits at depth 1 and leaves HasWords alone, while a lone "foo" sets it
    // and ends up as cmUnknown.
    void Take(const TCSSToken& T)
    {
        TCSSMedia Medium;
        if (MediumOf(T, Medium))
            Set.Media |= MediaBit(Medium);
        if (T.CType == ctIdent) {
            HasNot = HasNot || SameWord(T.Name, u"not");
            if (Depth == 0 && !SameWord(T.Name, u"only") && !SameWord(T.Name, u"and"))
                HasWords = true;
        }
        TakeFeature(T);
        if (T.CType == ctOpenPar)
            ++Depth;
        else if (T.CType == ctClosePar && Depth > 0)
            --Depth;
    }

    bool HasNot = false;
    bool HasWords = false;  // words outside parentheses other than only and and

private:
    enum TState
    {
        fsNone,
        fsName,   // the token after "(" names the feature
        fsLabel,  // up to ":" or ")"
        fsValue,  // after ":", before the value
        fsAfter   // after the value
    };

    // "(max-width: 600px)" runs through the states like this: "(" gives fsName, the name is kept
    // and gives fsLabel, ":" gives fsValue, the space is skipped, 600px sets Value and gives
    // fsAfter, and ")" stores 600 in MaxWidth.
    void TakeFeature(const TCSSToken& T)
    {
        if (T.CType == ctOpenPar) {
            State = fsName;
            HasValue = false;
            return;
        }
        if (T.CType == ctClosePar) {
            if (State != fsNone && HasValue)
                StoreBound();
            State = fsNone;
            return;
        }
        switch (State) {
        case fsName:
            Feature = T.Name.toLower();
            State = fsLabel;
            break;
        case fsLabel:
            if (T.CType == ctColon)
                State = fsValue;
            break;
        case fsValue:
            if (T.CType == ctSpace)
                break;
            if (T.CType == ctNumber || T.CType == ctDimension) {
                Value = qint64(std::nearbyint(IntRange(double(T.AsFloat))));
                HasValue = true;
            }
            State = fsAfter;
            break;
        default: break;
        }
    }

    void StoreBound()
    {
        if (Feature == u"min-width")
            Set.MinWidth = Value;
        else if (Feature == u"max-width")
            Set.MaxWidth = Value;
        else if (Feature == u"min-device-width")
            Set.MinDeviceWidth = Value;
        else if (Feature == u"max-device-width")
            Set.MaxDeviceWidth = Value;
    }

    TCSSMediaSet& Set;
    int Depth = 0;
    TState State = fsNone;
    QString Feature;
    qint64 Value = 0;
    bool HasValue = false;
};

// A cursor over the prelude tokens without comments and white space.
class TQueryCursor
{
public:
    // Holds pointers to the tokens, so the list must outlive the cursor and stay unchanged while
    // it is in use.
    explicit TQueryCursor(const TCSSTokens& Tokens)
    {
        for (const TCSSToken& T : Tokens)
            if (T.CType != ctSpace && T.CType != ctComment)
                Sig.push_back(&T);
    }

    bool AtEnd() const { return Pos >= Sig.size(); }
    const TCSSToken* Peek() const { return AtEnd() ? nullptr : Sig[Pos]; }
    const TCSSToken* Take() { return AtEnd() ? nullptr : Sig[Pos++]; }
    bool TakeIdent(QStringView Word)
    {
        const TCSSToken* T = Peek();
        if (!T || !IsIdent(*T, Word))
            return false;
        ++Pos;
        return true;
    }
    bool TakeType(TCSSTokenType Type)
    {
        const TCSSToken* T = Peek();
        if (!T || T->CType != Type)
            return false;
        ++Pos;
        return true;
    }
    std::size_t Count() const { return Sig.size(); }

private:
    std::vector<const TCSSToken*> Sig;
    std::size_t Pos = 0;
};

// "(" feature ":" value ")" of a clause, folded into its bounds.
bool ReadClauseCondition(TQueryCursor& Cur, TCSSMediaClause& Clause)
{
    const TCSSToken* Name = Cur.Take();
    if (!Name || Name->CType != ctIdent || !Cur.TakeType(ctColon))
        return false;
    const TCSSToken* Value = Cur.Take();
    double Px = 0;
    if (!Value || !MediaLengthPx(*Value, Px) || !Cur.TakeType(ctClosePar))
        return false;
    // Bounds become whole pixels inside the written range: 20.5px gives 21 as a minimum and 20 as
    // a maximum. The 0.0001 keeps a tiny conversion error from moving an exact value: 96.00001 as
    // a minimum still gives 96, not 97.
    const qint64 Lower = qint64(std::ceil(Px - 0.0001));
    const qint64 Upper = qint64(std::floor(Px + 0.0001));
    // A negative bound means none yet, so the first maximum is taken as it is and later ones can
    // only lower it: 800 then 600 gives 600.
    const auto Smallest = [&](qint64& Bound) { Bound = Bound < 0 ? Upper : std::min(Bound, Upper); };
    const QString Feature = Name->Name.toLower();
    if (Feature == u"min-width")
        Clause.MinWidth = std::max(Clause.MinWidth, Lower);
    else if (Feature == u"min-device-width")
        Clause.MinDeviceWidth = std::max(Clause.MinDeviceWidth, Lower);
    else if (Feature == u"max-width")
        Smallest(Clause.MaxWidth);
    else if (Feature == u"max-device-width")
        Smallest(Clause.MaxDeviceWidth);
    else
        return false;
    return true;
}

// One query of the list; false fails the whole list.
bool ReadClause(TQueryCursor& Cur, TCSSMediaClause& Clause)
{
    Clause.Negate = Cur.TakeIdent(u"not");
    if (!Clause.Negate)
        Cur.TakeIdent(u"only");
    const TCSSToken* T = Cur.Peek();
    const bool HasType =
        T && T->CType == ctIdent && !IsIdent(*T, u"and") && !IsIdent(*T, u"not") && !IsIdent(*T, u"only");
    if (HasType) {
        // Starts as cmUnknown because MediumOf leaves it alone for an unknown word; "not foo" thus
        // becomes a negated cmUnknown clause, which lets a screen match.
        TCSSMedia Medium = cmUnknown;
        MediumOf(*Cur.Take(), Medium);
        Clause.Media = MediaBit(Medium);
    } else if (Clause.Negate) {
        return false;
    }
    bool Any = HasType;
    // Only the first condition of a clause without a medium may come without "and". In
    // "(min-width: 5px) (max-width: 9px)" the loop stops at the second "(", and BuildClauses then
    // fails on the tokens left over.
    for (bool First = true;; First = false) {
        const bool And = Cur.TakeIdent(u"and");
        if ((HasType || !First) && !And)
            break;
        if (!Cur.TakeType(ctOpenPar)) {
            if (And)
                return false;
            break;
        }
        if (!ReadClauseCondition(Cur, Clause))
            return false;
        Any = true;
    }
    return Any;
}

// The clauses of a list that holds not; false leaves the set unchanged.
bool BuildClauses(TCSSMediaSet& Set)
{
    TQueryCursor Cur(Set.Tokens);
    std::vector<TCSSMediaClause> Clauses;
    do {
        TCSSMediaClause Clause;
        if (!ReadClause(Cur, Clause))
            return false;
        Clauses.push_back(Clause);
    } while (Cur.TakeType(ctComma));
    if (!Cur.AtEnd())
        return false;
    Set.ClauseSizes = std::any_of(Clauses.begin(), Clauses.end(), [](const TCSSMediaClause& C) {
        return C.MinWidth >= 0 || C.MaxWidth >= 0 || C.MinDeviceWidth >= 0 || C.MaxDeviceWidth >= 0;
    });
    Set.Clauses = std::move(Clauses);
    return true;
}

// "not all", or "not all and (F: N)": the inverse bound.
bool ReadShortForm(TCSSMediaSet& Set)
{
    // Takes up lists that BuildClauses refused, for example "not all and (min-width: 600)", whose
    // bare number MediaLengthPx rejects.
    TQueryCursor Cur(Set.Tokens);
    if (!Cur.TakeIdent(u"not") || !Cur.TakeIdent(u"all"))
        return false;
    qint64 Bounds[4] = {};  // MinWidth, MaxWidth, MinDeviceWidth, MaxDeviceWidth
    bool Nothing = Cur.AtEnd();
    if (!Nothing) {
        // The eight tokens are not, all, and, "(", the name, ":", the value and ")", with spaces
        // and comments left out; the count also ensures that Name is not null below.
        if (Cur.Count() != 8 || !Cur.TakeIdent(u"and") || !Cur.TakeType(ctOpenPar))
            return false;
        const TCSSToken* Name = Cur.Take();
        const TCSSToken* Value = Cur.TakeType(ctColon) ? Cur.Take() : nullptr;
        const bool Ok = Value && (Value->CType == ctNumber || (Value->CType == ctDimension && Value->MUnit == muPX))
                        && Value->AsFloat >= 0 && Name->CType == ctIdent && Cur.TakeType(ctClosePar);
        if (!Ok)
            return false;
        const qint64 N = qint64(std::nearbyint(IntRange(double(Value->AsFloat))));
        const QString Feature = Name->Name.toLower();
        if (Feature == u"min-width" || Feature == u"min-device-width") {
            // Not at least 600 means at most 599. For N = 1 the maximum would be 0, which
            // MatchesSelf reads as no limit, so N up to 1 gives cmUnknown instead.
            Nothing = N <= 1;
            Bounds[Feature == u"min-width" ? 1 : 3] = Nothing ? 0 : N - 1;
        } else if (Feature == u"max-width" || Feature == u"max-device-width") {
            Bounds[Feature == u"max-width" ? 0 : 2] = N + 1;
        } else {
            return false;
        }
    }
    // All four are written because the scan has already stored the bound without its negation:
    // MinWidth 600 has to go back to 0 when MaxWidth becomes 599.
    Set.MinWidth = Bounds[0];
    Set.MaxWidth = Bounds[1];
    Set.MinDeviceWidth = Bounds[2];
    Set.MaxDeviceWidth = Bounds[3];
    Set.Media = MediaBit(Nothing ? cmUnknown : cmAll);
    return true;
}

}  // namespace

void ReadMediaPrelude(TCSSParser& Parser, TCSSMediaSet& Set)
{
    const QString& Text = Parser.Text();
    const qsizetype From = Parser.Token().EndPos;
    qsizetype To = Text.size();
    TPreludeScan Scan(Set);
    while (Set.AddToken(*Parser.Tokenizer)) {
        const TCSSToken& T = Parser.Token();
        if (T.CType == ctBlockStart || T.CType == ctSemicolon) {
            To = T.StartPos - 1;
            break;
        }
        Scan.Take(T);
    }
    // A lone unknown word must not leave Media empty, or the end of the block would make it cmAll.
    if (Set.Media == 0 && Scan.HasWords)
        Set.Media = MediaBit(cmUnknown);
    if (Scan.HasNot) {
        if (BuildClauses(Set)) {
            // The scan's flat bounds took no account of not, so they are cleared once the clauses
            // carry the conditions.
            Set.Media = MediaBit(cmAll);
            Set.MinWidth = Set.MaxWidth = Set.MinDeviceWidth = Set.MaxDeviceWidth = 0;
        } else {
            ReadShortForm(Set);
        }
    }
    // The lower limit of 0 matters because mid takes a length of -1 as the rest of the text.
    Set.Query = ParseMediaQuery(Text.mid(From, std::max<qsizetype>(To - From, 0)));
}

bool MediaLengthPx(const TCSSToken& Token, double& Px)
{
    const double V = Token.AsFloat;
    if (Token.CType == ctNumber) {
        if (V != 0)
            return false;
        Px = 0;
        return true;
    }
    if (Token.CType != ctDimension)
        return false;
    // Absolute units go through 96 pixels to the inch: 72pt, 25.4mm and 2.54cm each give 96.
    switch (Token.MUnit) {
    case muPX: Px = V; break;
    case muIN: Px = V * 96; break;
    case muMM: Px = V * 96 / 25.4; break;
    case muPt: Px = V * 96 / 72; break;
    case muCM: Px = V * 96 / 2.54; break;
    case muEM:
    case muPC:
    case muREM: Px = V * 16; break;
    default: return false;
    }
    Px = std::min(Px, 1000000.0);
    return Px >= 0;
}
