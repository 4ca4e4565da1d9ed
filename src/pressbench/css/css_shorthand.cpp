#include "pressbench/css/css_shorthand.h"

#include "pressbench/css/css_color_functions.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_token_sequence.h"
#include "pressbench/css/css_value_readers.h"

#include <QStringList>

#include <array>
#include <optional>

namespace {

// Longhand chains are a few levels deep; the cap guards a table that an
// extension might have made cyclic.
constexpr int RevertDepthLimit = 8;

using TRun = std::pair<int, int>;  // first and last index, both included

bool SameText(QStringView A, QStringView B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

bool IsIdentText(const TCSSToken& T, QStringView Text)
{
    return T.CType == ctIdent && SameText(T.Name, Text);
}

bool IsOneOf(QStringView Text, std::initializer_list<QStringView> Words)
{
    for (QStringView W : Words)
        if (SameText(Text, W))
            return true;
    return false;
}

bool IsWideKeywordText(QStringView Text)
{
    return IsOneOf(Text, {u"inherit", u"initial", u"unset", u"revert", u"revert-layer"});
}

bool IsMathFunctionToken(const TCSSToken& T)
{
    return T.CType == ctFunction && IsMathFunction(T.Name);
}

bool IsRGBFunction(const TCSSToken& T)
{
    return T.CType == ctFunction && T.Name.startsWith(u"rgb");
}

// Whether Text is a keyword of the keyword property PropName.
bool IsKeywordOf(QStringView PropName, const QString& Text)
{
    const TCSSPropRec* Rec = FindCSSProperty(PropName);
    int Value = 0;
    return Rec && Rec->FindKeyword(Text, Value);
}

int Count(const TCSSTokens& Tk)
{
    return int(Tk.size());
}

// The ")" closing the function at I; the last index when there is none.
int MatchingParen(const TCSSTokens& Tk, int I)
{
    int Depth = 0;
    for (int j = I + 1; j < Count(Tk); ++j) {
        if (Tk[j].CType == ctOpenPar) {
            ++Depth;
        } else if (Tk[j].CType == ctClosePar) {
            if (Depth <= 1)
                return j;
            --Depth;
        }
    }
    return Count(Tk) - 1;
}

// Whether the function at I is closed inside the tokens.
bool HasMatchingParen(const TCSSTokens& Tk, int I)
{
    const int M = MatchingParen(Tk, I);
    return M > I && Tk[M].CType == ctClosePar;
}

int NextOfKind(const TCSSTokens& Tk, int From, TCSSTokenType Kind)
{
    for (int j = From; j < Count(Tk); ++j)
        if (Tk[j].CType == Kind)
            return j;
    return -1;
}

// Index just before the first comma at depth 0; the last index without one.
int EndOfFirstLayer(const TCSSTokens& Tk)
{
    int Depth = 0;
    for (int j = 0; j < Count(Tk); ++j) {
        if (Tk[j].CType == ctOpenPar)
            ++Depth;
        else if (Tk[j].CType == ctClosePar)
            --Depth;
        else if (Tk[j].CType == ctComma && Depth <= 0)
            return j - 1;
    }
    return Count(Tk) - 1;
}

// Index just after the last comma at depth 0; 0 without one.
int StartOfLastLayer(const TCSSTokens& Tk)
{
    int Depth = 0;
    int Start = 0;
    for (int j = 0; j < Count(Tk); ++j) {
        if (Tk[j].CType == ctOpenPar)
            ++Depth;
        else if (Tk[j].CType == ctClosePar)
            --Depth;
        else if (Tk[j].CType == ctComma && Depth <= 0)
            Start = j + 1;
    }
    return Start;
}

bool HasTopLevelLayerComma(const TCSSTokens& Tk)
{
    return EndOfFirstLayer(Tk) != Count(Tk) - 1;
}

TCSSTokens Slice(const TCSSTokens& Tk, int First, int Last)
{
    if (First < 0 || Last < First || First >= Count(Tk))
        return {};
    return Tk.mid(First, std::min(Last, Count(Tk) - 1) - First + 1);
}

TCSSToken MakeToken(TCSSTokenType Kind, const QString& Text, float Value = 0, TMeasureUnit Unit = muNone)
{
    TCSSToken T;
    T.CType = Kind;
    T.Name = Text;
    T.AsFloat = Value;
    T.MUnit = Unit;
    return T;
}

TCSSToken MakeIdent(const QString& Text)
{
    return MakeToken(ctIdent, Text);
}

bool IsSingleInherit(const TCSSTokens& Tk)
{
    return Tk.size() == 1 && Tk[0].CType == ctIdent && Tk[0].Name == u"inherit";
}

bool IsLengthLike(const TCSSToken& T)
{
    return T.CType == ctNumber || T.CType == ctPercentage || T.CType == ctDimension;
}

// The background shorthand's layer test: a function of the first layer that
// is no colour, var() or math function.
bool FirstLayerHasOtherFunction(const TCSSTokens& Tk)
{
    const int End = EndOfFirstLayer(Tk);
    for (int i = 0; i <= End; ++i) {
        const TCSSToken& T = Tk[i];
        if (T.CType != ctFunction)
            continue;
        if (IsRGBFunction(T) || IsColorFunction(T.Name) || T.Name == u"var" || IsMathFunction(T.Name))
            i = MatchingParen(Tk, i);
        else
            return true;
    }
    return false;
}

// Appends the declarations made from one input declaration.
class TExpander
{
public:
    TExpander(TCSSValue& APV, TCSSValues& AOutput, TCSSSection* ASection)
        : PV(APV), Tk(APV.Tokens), Out(AOutput), Section(ASection)
    {}

    void Run();

private:
    TCSSValue& PV;
    TCSSTokens& Tk;
    TCSSValues& Out;
    TCSSSection* Section;

    int Id() const { return PV.Id(); }

    // Made declarations.
    TCSSValue Made(const QString& Name, const TCSSTokens& Tokens) const;
    static bool MarkedUnknownKeyword(const TCSSValue& V);
    void AddUnchanged();
    bool AddRun(const QString& Name, const TCSSTokens& Tokens);
    bool AddToken(const QString& Name, const TCSSToken& T) { return AddRun(Name, {T}); }
    bool AddSlice(const QString& Name, const TCSSTokens& Src, int First, int Last)
    {
        return AddRun(Name, Slice(Src, First, Last));
    }
    bool AddMade(const QString& Name, const QString& Ident) { return AddToken(Name, MakeIdent(Ident)); }
    void AddRange(const QString& Name, const TCSSTokens& Src, int First, int Last);

    // Box sides.
    TRun GroupAt(int P) const;
    std::vector<TRun> Groups() const;
    void BoxSides();
    void FourSides(const std::vector<TRun>& G);
    void LogicalPair(const std::vector<TRun>& G);
    bool BorderRadiusSlash();
    void TwoLonghands();

    // Complex properties.
    void Complex();
    void SideInherit(const QString& Side);
    void Font();
    void FontLineHeight(int& i);
    bool LaterSizeCandidate(int From) const;
    void Border();
    void Outline();
    void TextDecoration();
    void Flex();
    void FlexFlow();
    void ListStyle();
    void Container();
    void Background(const TCSSTokens& Src);
    void BackgroundLayers();
    bool PositionSplit(const TCSSTokens& Src);
    void PlacePositionsSingly(const TCSSTokens& List, bool& XGiven);
    // Caches the colour read at i in that token; answers the last index read.
    int ReadColorAt(int i);

    void Revert(const QString& Name, int Depth);
    void AllUnset();
};

TCSSValue TExpander::Made(const QString& Name, const TCSSTokens& Tokens) const
{
    TCSSValue V;
    V.NameToken = MakeIdent(Name);
    V.Tokens = Tokens;
    V.Important = PV.Important;
    V.Section = Section;
    return V;
}

bool TExpander::MarkedUnknownKeyword(const TCSSValue& V)
{
    return V.Prop && V.Prop->PropType == cptEnum && !V.Tokens.isEmpty() && V.Tokens[0].Color == CSSUnknownKeywordMark
           && V.Id() != cspFontWeight;
}

void TExpander::AddUnchanged()
{
    if (!MarkedUnknownKeyword(PV))
        Out.push_back(PV);
}

bool TExpander::AddRun(const QString& Name, const TCSSTokens& Tokens)
{
    TCSSValue V = Made(Name, Tokens);
    if (!CompileValue(V, Section))
        return false;
    Out.push_back(std::move(V));
    return true;
}

void TExpander::AddRange(const QString& Name, const TCSSTokens& Src, int First, int Last)
{
    TCSSValue V = Made(Name, Slice(Src, First, Last));
    CompileValue(V, Section);
    if (!MarkedUnknownKeyword(V))
        Out.push_back(std::move(V));
}

void TExpander::Run()
{
    if (PV.HasVar && Section) {
        AddUnchanged();
        return;
    }
    const bool IsAll = PV.Prop && PV.Prop->Name == u"all";
    if (PV.IsRevert) {
        if (PV.Vendor)
            return;
        if (IsAll)
            AddUnchanged();
        else if (Id() != cspUnknown)
            Revert(PV.Prop->Name, 0);
        return;
    }
    if (IsAll && !PV.Vendor && Tk.size() == 1 && SameText(Tk[0].Name, u"unset")) {
        AllUnset();
        return;
    }
    if (PV.Vendor || Id() == cspUnknown)
        return;
    switch (PV.Prop->PropType) {
    case cptNumber: AddUnchanged(); break;
    case cptComplex: Complex(); break;
    default: BoxSides(); break;
    }
}

// ---------------------------------------------------------------------------
// Box sides

TRun TExpander::GroupAt(int P) const
{
    if (Tk[P].CType != ctFunction)
        return {P, P};
    const int I = Id();
    if ((I >= cspInset && I <= cspInsetInline) || I == cspGap || IsLogicalShorthand(I))
        return {P, MatchingParen(Tk, P)};
    const int Close = NextOfKind(Tk, P + 1, ctClosePar);
    return {P, Close < 0 ? Count(Tk) - 1 : Close};
}

std::vector<TRun> TExpander::Groups() const
{
    std::vector<TRun> Result;
    for (int P = 0; P < Count(Tk);) {
        Result.push_back(GroupAt(P));
        P = Result.back().second + 1;
    }
    return Result;
}

void TExpander::BoxSides()
{
    const auto& Longhands = PV.Prop->Longhands;
    const int I = Id();
    if (I == cspInset) {
        FourSides(Groups());
    } else if (I == cspInsetBlock || I == cspInsetInline || I == cspGap || IsLogicalShorthand(I)) {
        LogicalPair(Groups());
    } else if (Longhands.size() == 4) {
        if (Tk.size() == 3 && Tk[1].CType == ctDelimiter)
            AddUnchanged();
        else if (I != cspBorderRadius || !BorderRadiusSlash())
            FourSides(Groups());
    } else if (Longhands.size() == 2) {
        TwoLonghands();
    } else {
        AddUnchanged();
    }
}

void TExpander::FourSides(const std::vector<TRun>& G)
{
    if (G.empty())
        return;
    // Group index per side (top, right, bottom, left) for 1, 2, 3 and 4 groups.
    static constexpr std::array<std::array<int, 4>, 4> Pick = {
        {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}}};
    const auto& Row = Pick[std::min<std::size_t>(G.size(), 4) - 1];
    const auto& Longhands = PV.Prop->Longhands;
    for (int Side = 0; Side < 4; ++Side) {
        const TRun& R = G[std::size_t(Row[std::size_t(Side)])];
        AddSlice(Longhands[std::size_t(Side)]->Name, Tk, R.first, R.second);
    }
}

void TExpander::LogicalPair(const std::vector<TRun>& G)
{
    if (G.empty())
        return;
    const std::size_t Before = Out.size();
    const auto& Longhands = PV.Prop->Longhands;
    const TRun& Second = G.size() > 1 ? G[1] : G[0];
    const bool FirstValid = AddSlice(Longhands[0]->Name, Tk, G[0].first, G[0].second);
    const bool SecondValid = AddSlice(Longhands[1]->Name, Tk, Second.first, Second.second);
    // gap is all or nothing: one invalid or a third value drops both.
    const bool Whole = Id() != cspGap || (FirstValid && SecondValid);
    if (((IsLogicalShorthand(Id()) || Id() == cspGap) && G.size() > 2) || !Whole)
        Out.resize(Before);
}

bool TExpander::BorderRadiusSlash()
{
    int Slash = -1;
    for (int i = 0; i < Count(Tk); ++i) {
        if (Tk[i].CType == ctSlash) {
            if (Slash >= 0)
                return false;
            Slash = i;
        } else if (!IsLengthLike(Tk[i])) {
            return false;
        }
    }
    const int Before = Slash;
    const int After = Count(Tk) - Slash - 1;
    if (Slash < 0 || Before < 1 || Before > 4 || After < 1 || After > 4)
        return false;
    // The side's value for corner i with n values on that side.
    auto Pick = [](int n, int i) {
        switch (n) {
        case 1: return 0;
        case 2: return i % 2;
        case 3: return i < 3 ? i : 1;
        default: return i;
        }
    };
    const auto& Longhands = PV.Prop->Longhands;
    for (int i = 0; i < 4; ++i)
        AddRun(Longhands[std::size_t(i)]->Name, {Tk[Pick(Before, i)], Tk[Slash], Tk[Slash + 1 + Pick(After, i)]});
    return true;
}

void TExpander::TwoLonghands()
{
    if (Tk.isEmpty())
        return;
    if (Id() == cspBackgroundPosition && PositionSplit(Slice(Tk, 0, EndOfFirstLayer(Tk))))
        return;
    const auto& Longhands = PV.Prop->Longhands;
    AddToken(Longhands[0]->Name, Tk[0]);
    AddToken(Longhands[1]->Name, Tk.size() > 1 ? Tk[1] : Tk[0]);
}

// ---------------------------------------------------------------------------
// Complex properties

void TExpander::Complex()
{
    const int I = Id();
    switch (I) {
    case cspFont: return Font();
    case cspTextDecoration: return TextDecoration();
    case cspBorder: return Border();
    case cspBackground: return Background(Tk);
    case cspContainer: return Container();
    case cspOutline: return Outline();
    case cspFlex: return Flex();
    case cspListStyle: return ListStyle();
    case cspFlexFlow: return FlexFlow();
    default: break;
    }
    const QString Side = PV.Prop->Name.mid(7);  // after "border-"
    if ((I >= cspBorderTop && I <= cspBorderLeft) || (I >= cspBorderBlockStart && I <= cspBorderInlineEnd)) {
        if (IsSingleInherit(Tk))
            SideInherit(Side);
        else
            AddUnchanged();
    } else if (I == cspBorderBlock || I == cspBorderInline) {
        if (Tk.isEmpty())
            return;
        if (IsSingleInherit(Tk)) {
            SideInherit(Side + QStringLiteral("-start"));
            SideInherit(Side + QStringLiteral("-end"));
        } else {
            AddRange(PV.Prop->Name + QStringLiteral("-start"), Tk, 0, Count(Tk) - 1);
            AddRange(PV.Prop->Name + QStringLiteral("-end"), Tk, 0, Count(Tk) - 1);
        }
    } else {
        AddUnchanged();
    }
}

void TExpander::SideInherit(const QString& Side)
{
    const QString Prefix = QStringLiteral("border-") + Side;
    AddToken(Prefix + QStringLiteral("-width"), Tk[0]);
    AddToken(Prefix + QStringLiteral("-style"), Tk[0]);
    AddToken(Prefix + QStringLiteral("-color"), Tk[0]);
}

void TExpander::Font()
{
    if (IsSingleInherit(Tk)) {
        for (const char16_t* Name : {u"font-style", u"font-weight", u"font-size", u"line-height", u"font-family"})
            AddToken(QString::fromUtf16(Name), Tk[0]);
        return;
    }
    bool StyleGiven = false;
    bool WeightGiven = false;
    bool StyleNormal = false;
    bool WeightNormal = false;
    bool SizeSeen = false;
    int Candidate = -1;
    int FamilyStart = -1;
    const int N = Count(Tk);
    int i = 0;
    // A size-like token ends the walk once a size was seen; before that the
    // first such token is the fallback family start.
    auto FamilyWord = [&]() {
        if (SizeSeen) {
            FamilyStart = i;
            return;
        }
        if (Candidate < 0)
            Candidate = i;
        ++i;
    };
    auto Size = [&](const TCSSTokens& Run, int Next) {
        AddRun(QStringLiteral("font-size"), Run);
        i = Next;
        FontLineHeight(i);
        SizeSeen = true;
    };
    while (i < N && FamilyStart < 0) {
        const TCSSToken& T = Tk[i];
        switch (T.CType) {
        case ctIdent:
            if (IsKeywordOf(u"font-style", T.Name) && (!StyleGiven || (StyleNormal && !SizeSeen))) {
                AddToken(QStringLiteral("font-style"), T);
                StyleGiven = true;
                StyleNormal = SameText(T.Name, u"normal");
                ++i;
            } else if (IsKeywordOf(u"font-weight", T.Name) && (!WeightGiven || WeightNormal)) {
                AddToken(QStringLiteral("font-weight"), T);
                WeightGiven = true;
                WeightNormal = SameText(T.Name, u"normal");
                ++i;
            } else if (!SizeSeen && IsFontSizeKeyword(T.Name)) {
                TCSSToken Lower = T;
                Lower.Name = T.Name.toLower();
                Size({Lower}, i + 1);
            } else {
                FamilyWord();
            }
            break;
        case ctString: FamilyWord(); break;
        case ctNumber:
            if (!SizeSeen && (!WeightGiven || WeightNormal) && T.AsFloat >= 1 && T.AsFloat <= 1000
                && (i == 0 || Tk[i - 1].Name != u"/") && LaterSizeCandidate(i + 1)) {
                AddToken(QStringLiteral("font-weight"), T);
                WeightGiven = true;
                WeightNormal = false;
                ++i;
            } else {
                Size({T}, i + 1);
            }
            break;
        case ctPercentage:
        case ctDimension: Size({T}, i + 1); break;
        case ctFunction:
            if (!SizeSeen && IsMathFunction(T.Name)) {
                const int M = MatchingParen(Tk, i);
                Size(Slice(Tk, i, M), M + 1);
            } else {
                const int Close = NextOfKind(Tk, i + 1, ctClosePar);
                i = Close < 0 ? N : Close + 1;
            }
            break;
        default: ++i; break;
        }
    }
    if (FamilyStart < 0 && !SizeSeen)
        FamilyStart = Candidate;
    if (FamilyStart >= 0)
        AddRange(QStringLiteral("font-family"), Tk, FamilyStart, N - 1);
    if (!StyleGiven)
        AddMade(QStringLiteral("font-style"), QStringLiteral("normal"));
    if (!WeightGiven)
        AddMade(QStringLiteral("font-weight"), QStringLiteral("normal"));
}

void TExpander::FontLineHeight(int& i)
{
    if (i >= Count(Tk) || Tk[i].Name != u"/")
        return;
    ++i;
    if (i >= Count(Tk))
        return;
    const TCSSToken& T = Tk[i];
    if (IsMathFunctionToken(T)) {
        const int M = MatchingParen(Tk, i);
        AddSlice(QStringLiteral("line-height"), Tk, i, M);
        i = M;
    } else if (T.CType == ctIdent || IsLengthLike(T)) {
        AddToken(QStringLiteral("line-height"), T);
    }
    ++i;
}

bool TExpander::LaterSizeCandidate(int From) const
{
    for (int j = From; j < Count(Tk); ++j) {
        const TCSSToken& T = Tk[j];
        if ((T.CType == ctIdent && IsFontSizeKeyword(T.Name)) || (T.CType == ctNumber && Tk[j - 1].Name != u"/")
            || T.CType == ctPercentage || T.CType == ctDimension || T.CType == ctFunction)
            return true;
    }
    return false;
}

int TExpander::ReadColorAt(int i)
{
    TCSSTokenSequence TS;
    TS.Init(&Tk);
    TS.Next(i);
    quint32 Color = Tk[i].Color;
    if (TS.ReadColor(Color))
        Tk[i].Color = Color;
    return TS.Eof ? Count(Tk) - 1 : TS.Position();
}

void TExpander::Border()
{
    if (IsSingleInherit(Tk)) {
        for (const char16_t* Side : {u"top", u"right", u"bottom", u"left"})
            SideInherit(QString::fromUtf16(Side));
        return;
    }
    for (int i = 0; i < Count(Tk); ++i) {
        const TCSSToken& T = Tk[i];
        switch (T.CType) {
        case ctIdent:
            if (IsKeywordOf(u"border-style", T.Name)) {
                for (const char16_t* Name :
                     {u"border-top-style", u"border-right-style", u"border-bottom-style", u"border-left-style"})
                    AddToken(QString::fromUtf16(Name), T);
            } else if (IsOneOf(T.Name, {u"thin", u"medium", u"thick"})) {
                AddToken(QStringLiteral("border-width"), T);
            } else {
                AddToken(QStringLiteral("border-color"), T);
            }
            break;
        case ctHash: AddToken(QStringLiteral("border-color"), T); break;
        case ctNumber:
        case ctDimension: AddToken(QStringLiteral("border-width"), T); break;
        case ctFunction:
            if (IsColorFunction(T.Name)) {
                const int M = MatchingParen(Tk, i);
                AddSlice(QStringLiteral("border-color"), Tk, i, M);
                i = M;
            } else {
                const int Last = ReadColorAt(i);
                AddToken(QStringLiteral("border-color"), Tk[i]);
                i = Last;
            }
            break;
        default: break;
        }
    }
}

void TExpander::Outline()
{
    for (int i = 0; i < Count(Tk); ++i) {
        const TCSSToken& T = Tk[i];
        switch (T.CType) {
        case ctIdent:
            if (IsKeywordOf(u"outline-style", T.Name))
                AddToken(QStringLiteral("outline-style"), T);
            else if (IsOneOf(T.Name, {u"thin", u"medium", u"thick"}))
                AddToken(QStringLiteral("outline-width"), T);
            else if (!IsWideKeywordText(T.Name))
                AddToken(QStringLiteral("outline-color"), T);
            break;
        case ctHash: AddToken(QStringLiteral("outline-color"), T); break;
        case ctNumber:
            if (T.AsFloat == 0)
                AddToken(QStringLiteral("outline-width"), T);
            break;
        case ctDimension: AddToken(QStringLiteral("outline-width"), T); break;
        case ctFunction: {
            const int M = MatchingParen(Tk, i);
            if (IsColorFunction(T.Name)) {
                AddSlice(QStringLiteral("outline-color"), Tk, i, M);
            } else if (IsRGBFunction(T)) {
                ReadColorAt(i);
                AddToken(QStringLiteral("outline-color"), Tk[i]);
            } else if (IsMathFunction(T.Name)) {
                AddSlice(QStringLiteral("outline-width"), Tk, i, M);
            }
            i = M;
            break;
        }
        default: break;
        }
    }
}

void TExpander::TextDecoration()
{
    for (const TCSSToken& T : Tk) {
        if (T.CType == ctIdent && T.Name == u"inherit") {
            TCSSToken Inherit = T;
            Inherit.Color = CSSInheritMark;
            AddToken(QStringLiteral("text-decoration-line"), Inherit);
        } else if (T.CType == ctIdent && IsKeywordOf(u"text-decoration-line", T.Name)) {
            AddToken(QStringLiteral("text-decoration-line"), T);
        } else if (T.CType == ctIdent && IsKeywordOf(u"text-decoration-style", T.Name)) {
            AddToken(QStringLiteral("text-decoration-style"), T);
        } else if (T.CType == ctHash) {
            AddToken(QStringLiteral("text-decoration-color"), T);
        }
    }
}

void TExpander::Flex()
{
    const QString Grow = QStringLiteral("flex-grow");
    const QString Shrink = QStringLiteral("flex-shrink");
    const QString Basis = QStringLiteral("flex-basis");
    if (Tk.size() == 1 && Tk[0].CType == ctIdent) {
        const bool None = SameText(Tk[0].Name, u"none");
        if (None || SameText(Tk[0].Name, u"initial")) {
            AddToken(Grow, MakeToken(ctNumber, QStringLiteral("0")));
            AddToken(Shrink,
                     None ? MakeToken(ctNumber, QStringLiteral("0")) : MakeToken(ctNumber, QStringLiteral("1"), 1));
            AddMade(Basis, QStringLiteral("auto"));
            return;
        }
    }
    struct TPart
    {
        bool IsNumber;
        TRun Run;
    };
    std::vector<TPart> Parts;
    for (int i = 0; i < Count(Tk); ++i) {
        const TCSSToken& T = Tk[i];
        std::optional<TPart> Part;
        if (T.CType == ctIdent
            && IsOneOf(T.Name, {u"auto", u"content", u"min-content", u"max-content", u"fit-content", u"stretch"}))
            Part = TPart{false, {i, i}};
        else if (T.CType == ctNumber && T.AsFloat >= 0)
            Part = TPart{true, {i, i}};
        else if (T.CType == ctPercentage && T.AsFloat >= 0)
            Part = TPart{false, {i, i}};
        else if (T.CType == ctDimension && T.AsFloat >= 0 && T.MUnit != muMS && T.MUnit != muS && T.MUnit != muDeg
                 && T.MUnit != muNone)
            Part = TPart{false, {i, i}};
        else if (IsMathFunctionToken(T))
            Part = TPart{false, {i, MatchingParen(Tk, i)}};
        if (!Part || Parts.size() == 4)
            return;
        Parts.push_back(*Part);
        i = Part->Run.second;
    }
    // Index of the component for grow, shrink and basis; -1 the default.
    std::array<int, 3> Pick{};
    QString Shape;
    for (const TPart& P : Parts)
        Shape += P.IsNumber ? u'N' : u'B';
    if (Shape == u"N")
        Pick = {0, -1, -1};
    else if (Shape == u"B")
        Pick = {-1, -1, 0};
    else if (Shape == u"NN")
        Pick = {0, 1, -1};
    else if (Shape == u"NB")
        Pick = {0, -1, 1};
    else if (Shape == u"BN")
        Pick = {1, -1, 0};
    else if (Shape == u"NNB")
        Pick = {0, 1, 2};
    else if (Shape == u"BNN")
        Pick = {1, 2, 0};
    else if (Shape == u"NNN" && Tk[Parts[2].Run.first].AsFloat == 0)
        Pick = {0, 1, 2};
    else
        return;
    const std::array<TCSSToken, 3> Defaults = {MakeToken(ctNumber, QStringLiteral("1"), 1),
                                               MakeToken(ctNumber, QStringLiteral("1"), 1),
                                               MakeToken(ctPercentage, QStringLiteral("0%"), 0, muPercent)};
    const std::array<QString, 3> Names = {Grow, Shrink, Basis};
    for (std::size_t k = 0; k < 3; ++k) {
        if (Pick[k] < 0)
            AddToken(Names[k], Defaults[k]);
        else
            AddSlice(Names[k], Tk, Parts[std::size_t(Pick[k])].Run.first, Parts[std::size_t(Pick[k])].Run.second);
    }
}

void TExpander::FlexFlow()
{
    const QString Direction = QStringLiteral("flex-direction");
    const QString Wrap = QStringLiteral("flex-wrap");
    if (Tk.size() == 1 && IsIdentText(Tk[0], u"initial")) {
        AddMade(Direction, QStringLiteral("row"));
        AddMade(Wrap, QStringLiteral("nowrap"));
        return;
    }
    int DirectionAt = -1;
    int WrapAt = -1;
    for (int i = 0; i < Count(Tk); ++i) {
        const TCSSToken& T = Tk[i];
        if (T.CType != ctIdent)
            return;
        if (IsKeywordOf(Direction, T.Name) && DirectionAt < 0)
            DirectionAt = i;
        else if ((IsKeywordOf(Wrap, T.Name) || SameText(T.Name, u"wrap-reverse")) && WrapAt < 0)
            WrapAt = i;
        else
            return;
    }
    if (DirectionAt < 0 && WrapAt < 0)
        return;
    if (DirectionAt >= 0)
        AddToken(Direction, Tk[DirectionAt]);
    else
        AddMade(Direction, QStringLiteral("row"));
    if (WrapAt < 0)
        AddMade(Wrap, QStringLiteral("nowrap"));
    else if (IsKeywordOf(Wrap, Tk[WrapAt].Name))
        AddToken(Wrap, Tk[WrapAt]);
}

void TExpander::ListStyle()
{
    const QString Type = QStringLiteral("list-style-type");
    const QString Position = QStringLiteral("list-style-position");
    if (Tk.size() == 1 && IsIdentText(Tk[0], u"initial")) {
        AddMade(Type, QStringLiteral("disc"));
        AddMade(Position, QStringLiteral("outside"));
        return;
    }
    int TypeCount = 0;
    int NoneCount = 0;
    int ImageCount = 0;
    int PositionAt = -1;
    int TypeAt = -1;
    for (int i = 0; i < Count(Tk); ++i) {
        const TCSSToken& T = Tk[i];
        if (T.CType == ctIdent) {
            if (SameText(T.Name, u"none")) {
                ++NoneCount;
            } else if (IsKeywordOf(Position, T.Name)) {
                if (PositionAt < 0)
                    PositionAt = i;
                else
                    ++TypeCount;
            } else if (IsWideKeywordText(T.Name)) {
                return;
            } else {
                if (IsKeywordOf(Type, T.Name))
                    TypeAt = i;
                ++TypeCount;
            }
        } else if (T.CType == ctString) {
            ++TypeCount;
        } else if (T.CType == ctURI) {
            ++ImageCount;
        } else if (T.CType == ctFunction) {
            const QString& F = T.Name;
            const bool Gradient =
                F.endsWith(u"gradient", Qt::CaseInsensitive) && !F.startsWith(u"-moz-", Qt::CaseInsensitive)
                && !F.startsWith(u"-o-", Qt::CaseInsensitive) && !F.startsWith(u"-ms-", Qt::CaseInsensitive);
            if (SameText(F, u"symbols"))
                ++TypeCount;
            else if (Gradient || IsOneOf(F, {u"image-set", u"-webkit-image-set", u"-webkit-cross-fade", u"paint"}))
                ++ImageCount;
            else
                return;
            i = MatchingParen(Tk, i);
        } else {
            return;
        }
    }
    if (TypeCount > 1 || ImageCount > 1 || TypeCount + NoneCount + ImageCount > 2)
        return;
    if (PositionAt >= 0)
        AddToken(Position, Tk[PositionAt]);
    else
        AddMade(Position, QStringLiteral("outside"));
    if (TypeCount == 0)
        AddMade(Type, NoneCount == 0 ? QStringLiteral("disc") : QStringLiteral("none"));
    else if (TypeAt >= 0)
        AddToken(Type, Tk[TypeAt]);
}

void TExpander::Container()
{
    TCSSTokens Names;
    int Slash = -1;
    for (int i = 0; i < Count(Tk) && Slash < 0; ++i) {
        if (Tk[i].Name == u"/")
            Slash = i;
        else if (Tk[i].CType == ctIdent)
            Names.push_back(Tk[i]);
    }
    if (!Names.isEmpty())
        AddRun(QStringLiteral("container-name"), Names);
    if (Slash < 0)
        AddMade(QStringLiteral("container-type"), QStringLiteral("normal"));
    else if (Slash + 1 < Count(Tk) && Tk[Slash + 1].CType == ctIdent)
        AddToken(QStringLiteral("container-type"), Tk[Slash + 1]);
}

// ---------------------------------------------------------------------------
// Background

void TExpander::Background(const TCSSTokens& Src)
{
    const QString Color = QStringLiteral("background-color");
    const QString Image = QStringLiteral("background-image");
    const QString PosX = QStringLiteral("background-position-x");
    const QString PosY = QStringLiteral("background-position-y");
    if (IsSingleInherit(Src)) {
        for (const char16_t* Name :
             {u"background-color", u"background-image", u"background-repeat", u"background-attachment",
              u"background-origin", u"background-position-x", u"background-position-y", u"background-size"})
            AddToken(QString::fromUtf16(Name), Src[0]);
        return;
    }
    const bool SingleLayer = !HasTopLevelLayerComma(Src);
    if (!SingleLayer && FirstLayerHasOtherFunction(Src)) {
        BackgroundLayers();
        return;
    }
    TCSSTokens Positions;
    TCSSTokens Sizes;
    bool SizeMode = false;
    bool XGiven = false;
    bool ImageGiven = false;
    TRun Gradient{-1, -1};
    const int N = Count(Src);
    auto AddX = [&](const TCSSToken& T) {
        AddToken(PosX, T);
        XGiven = true;
    };
    for (int i = 0; i < N; ++i) {
        const TCSSToken& T = Src[i];
        if (SingleLayer) {
            if (T.CType == ctSlash) {
                SizeMode = true;
                continue;
            }
            const bool PositionLike =
                (T.CType == ctIdent && IsOneOf(T.Name, {u"left", u"right", u"top", u"bottom", u"center", u"middle"}))
                || IsLengthLike(T) || IsMathFunctionToken(T)
                || (SizeMode && T.CType == ctIdent && IsOneOf(T.Name, {u"auto", u"cover", u"contain"}));
            if (PositionLike) {
                const int Last = IsMathFunctionToken(T) ? MatchingParen(Src, i) : i;
                (SizeMode ? Sizes : Positions).append(Slice(Src, i, Last));
                i = Last;
                continue;
            }
            SizeMode = false;
        }
        switch (T.CType) {
        case ctIdent:
            if (T.Name == u"none") {
                AddToken(Color, T);
                AddToken(Image, T);
                ImageGiven = true;
            } else if (T.Color != 0) {
                AddToken(Color, T);
            } else if (IsKeywordOf(u"background-repeat", T.Name)) {
                AddToken(QStringLiteral("background-repeat"), T);
            } else if (IsKeywordOf(u"background-origin", T.Name)) {
                AddToken(QStringLiteral("background-origin"), T);
            } else if (IsKeywordOf(u"background-attachment", T.Name)) {
                AddToken(QStringLiteral("background-attachment"), T);
            } else if (T.Name == u"left" || T.Name == u"right") {
                AddX(T);
            } else if (T.Name == u"top" || T.Name == u"bottom" || T.Name == u"middle") {
                AddToken(PosY, T);
            } else if (T.Name == u"center") {
                if (XGiven)
                    AddToken(PosY, T);
                else
                    AddX(T);
            } else {
                AddToken(Color, T);
            }
            break;
        case ctHash: AddToken(Color, T); break;
        case ctNumber:
        case ctDimension:
            if (XGiven)
                AddToken(PosY, T);
            else
                AddX(T);
            break;
        case ctURI:
            AddToken(Image, T);
            ImageGiven = true;
            break;
        case ctFunction:
            if (T.Name == u"linear-gradient" || T.Name == u"radial-gradient") {
                ImageGiven = true;
                if (SingleLayer) {
                    Gradient = {i, MatchingParen(Src, i)};
                    i = Gradient.second;
                } else {
                    const int Close = NextOfKind(Src, i + 1, ctCloseBr);
                    const int Last = Close < 0 ? N - 1 : Close;
                    AddRange(Image, Src, i, Last);
                    i = Last;
                }
            } else if (IsRGBFunction(T) || T.Name == u"var") {
                const int M = MatchingParen(Src, i);
                AddRange(Color, Src, i, M);
                i = M;
            } else if (IsColorFunction(T.Name)) {
                const int M = MatchingParen(Src, i);
                AddSlice(Color, Src, i, M);
                i = M;
            } else if (SingleLayer) {
                i = MatchingParen(Src, i);
            } else {
                const int Close = NextOfKind(Src, i + 1, ctCloseBr);
                i = Close < 0 ? N - 1 : Close;
            }
            break;
        default: break;
        }
    }
    if (SingleLayer) {
        if (!Positions.isEmpty() && !PositionSplit(Positions))
            PlacePositionsSingly(Positions, XGiven);
        if (!Sizes.isEmpty())
            AddRun(QStringLiteral("background-size"), Sizes);
    }
    if (Gradient.first >= 0)
        AddRange(Image, Src, Gradient.first, Gradient.second);
    if (!ImageGiven)
        AddMade(Image, QStringLiteral("none"));
}

void TExpander::PlacePositionsSingly(const TCSSTokens& List, bool& XGiven)
{
    const QString PosX = QStringLiteral("background-position-x");
    const QString PosY = QStringLiteral("background-position-y");
    for (const TCSSToken& T : List) {
        if (T.CType == ctIdent) {
            if (T.Name == u"left" || T.Name == u"right" || (T.Name == u"center" && !XGiven)) {
                AddToken(PosX, T);
                XGiven = true;
            } else {
                AddToken(PosY, T);
            }
        } else if (IsLengthLike(T)) {
            AddToken(XGiven ? PosY : PosX, T);
            XGiven = true;
        }
    }
}

void TExpander::BackgroundLayers()
{
    const int LastStart = StartOfLastLayer(Tk);
    if (LastStart < Count(Tk)) {
        const std::size_t Before = Out.size();
        Background(Slice(Tk, LastStart, Count(Tk) - 1));
        std::size_t Kept = Before;
        for (std::size_t k = Before; k < Out.size(); ++k) {
            const TCSSValue& V = Out[k];
            const bool OnlyNone = V.Tokens.size() == 1 && V.Tokens[0].Name == u"none";
            if (V.Name == u"background-color" && !OnlyNone) {
                if (Kept != k)
                    Out[Kept] = std::move(Out[k]);
                ++Kept;
            }
        }
        Out.resize(Kept);
    }
    Background(Slice(Tk, 0, EndOfFirstLayer(Tk)));
}

bool TExpander::PositionSplit(const TCSSTokens& Src)
{
    enum TKind
    {
        pkValue,
        pkL,
        pkR,
        pkT,
        pkB,
        pkC
    };
    struct TComponent
    {
        TKind Kind;
        TCSSTokens Tokens;
    };
    std::vector<TComponent> C;
    for (int i = 0; i < Count(Src); ++i) {
        const TCSSToken& T = Src[i];
        TComponent Comp{pkValue, {T}};
        if (T.CType == ctIdent) {
            static const QStringList Words = {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top"),
                                              QStringLiteral("bottom"), QStringLiteral("center")};
            const qsizetype K = Words.indexOf(T.Name);
            if (K < 0)
                return false;
            Comp.Kind = TKind(pkL + K);
        } else if (IsMathFunctionToken(T)) {
            if (!HasMatchingParen(Src, i))
                return false;
            const int M = MatchingParen(Src, i);
            Comp.Tokens = Slice(Src, i, M);
            i = M;
        } else if (!IsLengthLike(T)) {
            return false;
        }
        if (C.size() == 4)
            return false;
        C.push_back(std::move(Comp));
    }
    auto IsVertical = [](TKind K) { return K == pkT || K == pkB; };
    auto IsHorizontal = [](TKind K) { return K == pkL || K == pkR; };
    const TCSSToken Center = MakeIdent(QStringLiteral("center"));
    TCSSTokens X;
    TCSSTokens Y;
    if (C.size() == 1) {
        X = IsVertical(C[0].Kind) ? TCSSTokens{Center} : C[0].Tokens;
        Y = IsVertical(C[0].Kind) ? C[0].Tokens : TCSSTokens{Center};
    } else if (C.size() == 2) {
        if (IsVertical(C[0].Kind) || IsHorizontal(C[1].Kind)) {
            if (C[0].Kind == pkValue || IsHorizontal(C[0].Kind) || C[1].Kind == pkValue || IsVertical(C[1].Kind))
                return false;
            X = C[1].Tokens;
            Y = C[0].Tokens;
        } else {
            X = C[0].Tokens;
            Y = C[1].Tokens;
        }
    } else if (C.size() >= 3) {
        struct TPair
        {
            TKind Kind;
            const TComponent* Key;
            const TComponent* Offset;
        };
        std::vector<TPair> Pairs;
        for (std::size_t k = 0; k < C.size(); ++k) {
            if (C[k].Kind == pkValue)
                return false;
            TPair P{C[k].Kind, &C[k], nullptr};
            if (C[k].Kind != pkC && k + 1 < C.size() && C[k + 1].Kind == pkValue)
                P.Offset = &C[++k];
            Pairs.push_back(P);
        }
        if (Pairs.size() != 2)
            return false;
        if (IsVertical(Pairs[0].Kind) || IsHorizontal(Pairs[1].Kind))
            std::swap(Pairs[0], Pairs[1]);
        if (IsVertical(Pairs[0].Kind) || IsHorizontal(Pairs[1].Kind))
            return false;
        auto PairTokens = [](const TPair& P) {
            if (!P.Offset)
                return P.Key->Tokens;
            if (P.Kind != pkR && P.Kind != pkB)
                return P.Offset->Tokens;
            // right 10px means calc(100% - 10px)
            TCSSTokens Run = {MakeToken(ctFunction, QStringLiteral("calc")), MakeToken(ctOpenPar, QStringLiteral("(")),
                              MakeToken(ctPercentage, QStringLiteral("100%"), 100, muPercent),
                              MakeToken(ctDelimiter, QStringLiteral("-"))};
            Run.append(P.Offset->Tokens);
            Run.append(MakeToken(ctClosePar, QStringLiteral(")")));
            return Run;
        };
        X = PairTokens(Pairs[0]);
        Y = PairTokens(Pairs[1]);
    } else {
        return false;
    }
    AddRun(QStringLiteral("background-position-x"), X);
    AddRun(QStringLiteral("background-position-y"), Y);
    return true;
}

// ---------------------------------------------------------------------------
// revert and all: unset

// Names reverted besides a property's longhands.
QStringList RevertExtras(const TCSSPropRec& Rec)
{
    const int I = Rec.Id;
    if (I == cspFont)
        return {QStringLiteral("line-height")};
    if ((I >= cspBorderBlockStart && I <= cspBorderInlineEnd) || (I >= cspBorderTop && I <= cspBorderLeft))
        return {Rec.Name + QStringLiteral("-width"), Rec.Name + QStringLiteral("-style"),
                Rec.Name + QStringLiteral("-color")};
    if (I == cspBorderBlock || I == cspBorderInline)
        return {Rec.Name + QStringLiteral("-start"), Rec.Name + QStringLiteral("-end")};
    if (I == cspListStyle)
        return {QStringLiteral("list-style-position")};
    if (I == cspBackground)
        return {QStringLiteral("background-color"),      QStringLiteral("background-image"),
                QStringLiteral("background-repeat"),     QStringLiteral("background-attachment"),
                QStringLiteral("background-origin"),     QStringLiteral("background-size"),
                QStringLiteral("background-position-x"), QStringLiteral("background-position-y")};
    return {};
}

void TExpander::Revert(const QString& Name, int Depth)
{
    const TCSSPropRec* Rec = FindCSSProperty(Name);
    if (!Rec || Depth > RevertDepthLimit)
        return;
    for (const TCSSPropRec* Longhand : Rec->Longhands)
        Revert(Longhand->Name, Depth + 1);
    for (const QString& Extra : RevertExtras(*Rec))
        Revert(Extra, Depth + 1);
    if (Rec->Longhands.empty() && Rec->Id != cspBackground)
        AddMade(Rec->Name, QStringLiteral("revert"));
}

// Property names that all: unset resets, in order.
const QStringList& AllUnsetNames()
{
    static const QStringList Names = [] {
        QStringList Result = {QStringLiteral("color"),
                              QStringLiteral("font-size"),
                              QStringLiteral("font-weight"),
                              QStringLiteral("font-style"),
                              QStringLiteral("line-height"),
                              QStringLiteral("visibility"),
                              QStringLiteral("white-space"),
                              QStringLiteral("cursor"),
                              QStringLiteral("text-align"),
                              QStringLiteral("text-transform"),
                              QStringLiteral("letter-spacing"),
                              QStringLiteral("word-spacing"),
                              QStringLiteral("text-indent"),
                              QStringLiteral("word-break"),
                              QStringLiteral("word-wrap"),
                              QStringLiteral("list-style-type"),
                              QStringLiteral("list-style-position"),
                              QStringLiteral("border-collapse"),
                              QStringLiteral("border-spacing"),
                              QStringLiteral("hyphens"),
                              QStringLiteral("font"),
                              QStringLiteral("pointer-events"),
                              QStringLiteral("writing-mode"),
                              QStringLiteral("text-shadow"),
                              QStringLiteral("font-family")};
        for (int List = 0; List < 2; ++List) {
            for (const QString& Pair : CSSInitialValueList(List).split(u'|', Qt::SkipEmptyParts)) {
                const QString Name = Pair.section(u'=', 0, 0);
                if (Name != u"direction" && Name != u"unicode-bidi")
                    Result.append(Name);
            }
        }
        return Result;
    }();
    return Names;
}

void TExpander::AllUnset()
{
    const TCSSToken Unset = MakeIdent(QStringLiteral("unset"));
    for (const QString& Name : AllUnsetNames()) {
        TCSSValue V = Made(Name, {Unset});
        if (CompileValue(V, Section))
            ExpandDeclaration(V, Out, Section);
    }
}

}  // namespace

void ExpandDeclaration(TCSSValue& PV, TCSSValues& Output, TCSSSection* Section)
{
    TExpander(PV, Output, Section).Run();
}
