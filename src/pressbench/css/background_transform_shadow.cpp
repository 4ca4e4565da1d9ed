/*
 * Turns CSS tokens of backgrounds, gradients, transforms and shadows into the measures and enum
 * values that styles hold, and multiplies transform functions into an orientation matrix. The
 * readers advance a token sequence passed by reference, and the calling loops step on from where a
 * nested reader stopped, so its end position matters. ReadBackground hands gradients to their own
 * readers, which finish with ReadStops. Transforms are reduced to flat forms while they are
 * decoded, and the axis accessors then find or append components in that list. The orientation
 * matrix works from the raw tokens instead and keeps 3D rotations.
 */
#include "pressbench/css/background_transform_shadow.h"

#include "pressbench/css/css_color_functions.h"
#include "pressbench/css/css_feature_switches.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/dom/ht_text.h"

#include <QMetaEnum>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool IsSpace(const TCSSToken& T)
{
    return T.CType == ctSpace || T.CType == ctComment;
}

// Moves to the first token that is no white space or comment, from the
// current one on.
bool SkipSpaces(TCSSTokenSequence& TS)
{
    while (TS.T && IsSpace(*TS.T))
        TS.Next();
    return TS.T != nullptr;
}

bool IsIdent(const TCSSToken* T, QStringView Name)
{
    return T && T->CType == ctIdent && T->Name.compare(Name, Qt::CaseInsensitive) == 0;
}

// Index of Name (ASCII case ignored, "-" removed) in Names; -1 when absent.
template <std::size_t N>
int IndexOfName(const char* const (&Names)[N], const QString& Name)
{
    // Tables must spell their names without hyphens: top-left is looked up as topleft and gives 4
    // in the gradient directions. Several callers cast the index to an enum, so the order of those
    // tables must follow the enum.
    QString Key = Name;
    Key.remove(u'-');
    for (std::size_t I = 0; I < N; ++I)
        if (Key.compare(QLatin1String(Names[I]), Qt::CaseInsensitive) == 0)
            return int(I);
    return -1;
}

template <typename TEnum>
bool FindKeyword(const char* Prefix, const QString& Name, TEnum& Value)
{
    int Ordinal = 0;
    if (!TryEnumValueFromName(QLatin1String(Prefix), Name, QMetaEnum::fromType<TEnum>(), Ordinal))
        return false;
    Value = TEnum(Ordinal);
    return true;
}

bool GradientVarsOff()
{
    static const bool Off = EnvironmentSwitchSet("QM_NO_HTGRADVAR");
    return Off;
}

// Whether the token at TS reads as a colour, without moving TS.
bool PeekColor(const TCSSTokenSequence& TS, quint32& Color)
{
    TCSSTokenSequence Probe = TS;
    return Probe.ReadColor(Color);
}

TMeasure FixedMeasure(float Value, TMeasureUnit Unit = muPX)
{
    TMeasure M;
    M.SetFixed(Value);
    M.FMUnit = Unit;
    return M;
}

constexpr double DegToRad = std::numbers::pi / 180.0;

}  // namespace

// --- background

void TElementBackground::Bind(IMeasureStyle* Style, const float* WidthBase, const float* HeightBase)
{
    // The measures keep these pointers, so the style and both base floats must outlive the
    // binding. Horizontal values are tied to the width and vertical ones to the height; the
    // gradient centre gets the style only.
    for (TMeasure* M : {&Gradient.CenterX, &Gradient.CenterY, &SizeX, &SizeY, &PositionX, &PositionY})
        M->Style = Style;
    SizeX.Parent = PositionX.Parent = WidthBase;
    SizeY.Parent = PositionY.Parent = HeightBase;
}

void TElementBackground::Assign(const TElementBackground& Source)
{
    ImageURL = Source.ImageURL;
    Gradient = Source.Gradient;
    Origin = Source.Origin;
    Attachment = Source.Attachment;
    SizeXCalc = Source.SizeXCalc;
    SizeYCalc = Source.SizeYCalc;
    SizeX.Assign(Source.SizeX);
    SizeY.Assign(Source.SizeY);
    // A copied Calc would point into the source's token store and dangle once the source is gone,
    // so it is turned to the copy made above.
    if (SizeX.Calc == &Source.SizeXCalc)
        SizeX.Calc = &SizeXCalc;
    if (SizeY.Calc == &Source.SizeYCalc)
        SizeY.Calc = &SizeYCalc;
    PositionX.Assign(Source.PositionX);
    PositionY.Assign(Source.PositionY);
    Repeat = Source.Repeat;
    SizeKind = Source.SizeKind;
    BaseURL = Source.BaseURL;
}

void TElementBackground::ClearImage()
{
    ImageURL.clear();
    LoadedURL.clear();
    Gradient.Stops.clear();
}

void TElementBackground::Reset()
{
    // Back to default values without losing what Bind set, so the background needs no second Bind
    // after a reset.
    const auto Keep = [](TMeasure& M) {
        IMeasureStyle* Style = M.Style;
        const float* Parent = M.Parent;
        M = TMeasure();
        M.Style = Style;
        M.Parent = Parent;
    };
    ImageURL.clear();
    Gradient.Stops.clear();
    Gradient.Kind = 0;
    Gradient.Shape = Gradient.SizeKeyword = 0;
    Gradient.RadiusCount = 0;
    Repeat = brRepeat;
    Origin = boPaddingBox;
    Attachment = baScroll;
    SizeKind = bsAuto;
    for (TMeasure* M : {&SizeX, &SizeY, &PositionX, &PositionY})
        Keep(*M);
    SizeXCalc.clear();
    SizeYCalc.clear();
    BaseURL.clear();
}

void TElementBackground::DecodeSize(TMeasure& M, const TCSSTokenSequence& TS, TCSSTokens& Store)
{
    if (TS.T && TS.T->CType == ctFunction && TS.FPTokens) {
        // M may keep a pointer to the tokens of a function such as calc(), so they are copied from
        // the current token on into Store, which must live as long as M. The copy makes the
        // function token Store[0].
        Store = TS.FPTokens->mid(TS.Index);
        M.DecodeToken(Store[0], &Store);
    } else
        M.Decode(TS);
}

void TElementBackground::ReadBackground(TCSSTokenSequence& TS)
{
    if (!SkipSpaces(TS) || TS.T->Name.startsWith(u'-'))
        return;
    Gradient.Stops.clear();
    Gradient.HadImage = !ImageURL.isEmpty();
    // Tokens are only remembered here and decoded after the loop, since horizontal and vertical
    // words may come in either order: center takes the horizontal place unless that is filled, so
    // left center gives left and center, and top center gives center and top.
    const TCSSToken* Horizontal = nullptr;
    const TCSSToken* Vertical = nullptr;
    int Numbers = 0;
    bool Done = false;
    // Stops on the comma and leaves it to the caller. After none the rest is not read, but
    // positions seen before it are still applied below.
    for (; !Done && TS.T && TS.T->CType != ctComma; TS.Next()) {
        const TCSSToken& T = *TS.T;
        quint32 Ignored = 0;
        switch (T.CType) {
        case ctIdent: {
            if (T.Name.compare(u"none", Qt::CaseInsensitive) == 0) {
                ImageURL.clear();
                Done = true;
                break;
            }
            static const char* const SizeNames[] = {"auto", "size", "cover", "contain"};
            const int Size = IndexOfName(SizeNames, T.Name);
            if (Size >= 0)
                SizeKind = TBackgroundSize(Size);
            else if (FindKeyword("br", T.Name, Repeat) || FindKeyword("bo", T.Name, Origin)
                     || FindKeyword("ba", T.Name, Attachment))
                break;
            else if (IsIdent(&T, u"left") || IsIdent(&T, u"right"))
                Horizontal = &T;
            else if (IsIdent(&T, u"top") || IsIdent(&T, u"bottom") || IsIdent(&T, u"middle"))
                Vertical = &T;
            else if (IsIdent(&T, u"center"))
                (Horizontal ? Vertical : Horizontal) = &T;
            else
                TS.ReadColor(Ignored);
            break;
        }
        case ctNumber:
        case ctDimension: (Numbers++ == 0 ? Horizontal : Vertical) = &T; break;
        case ctHash: TS.ReadColor(Ignored); break;
        case ctURI: ImageURL = T.Name.startsWith(u"data:", Qt::CaseInsensitive) ? T.Name : DecodeFormURL(T.Name); break;
        case ctFunction:
            if (T.Name == u"linear-gradient")
                ReadLinearGradient(TS);
            else if (T.Name == u"radial-gradient")
                ReadRadialGradient(TS);
            else if (T.Name.startsWith(u"rgb") || IsColorFunction(T.Name)) {
                const qint32 Start = TS.Index;
                // The colour is not kept here. An unreadable one is passed over as a whole, or the
                // loop would take the numbers between its parentheses for positions.
                if (!TS.ReadColor(Ignored))
                    TS.SkipToCloseParen(Start);
            } else
                TS.SkipToCloseParen(TS.Index);
            break;
        default: break;
        }
    }
    const auto ReadPosition = [](TMeasure& M, const TCSSToken* T) {
        if (!T)
            return;
        if (T->CType == ctNumber) {
            M.SetFixed(float(std::nearbyint(T->AsFloat)));
            return;
        }
        if (IsIdent(T, u"middle")) {
            TCSSToken Center = *T;
            Center.Name = QStringLiteral("center");
            M.DecodeToken(Center, nullptr);
        } else
            M.DecodeToken(*T, nullptr);
    };
    ReadPosition(PositionX, Horizontal);
    ReadPosition(PositionY, Vertical);
}

bool TElementBackground::ReadStopColor(TCSSTokenSequence& TS, quint32& Color)
{
    if (TS.T->CType == ctFunction && TS.T->Name == u"var") {
        if (!VarResolver || GradientVarsOff())
            return false;
        // The variable is resolved on a copy of the sequence, which may then run over other
        // tokens, while TS itself goes to the end of var(...). A value that is itself a var() is
        // refused.
        const qint32 Start = TS.Index;
        TCSSTokenSequence Resolved = TS;
        VarResolver(Resolved);
        SkipSpaces(Resolved);
        const bool Ok =
            Resolved.T && !(Resolved.T->CType == ctFunction && Resolved.T->Name == u"var") && Resolved.ReadColor(Color);
        TS.SkipToCloseParen(Start);
        return Ok;
    }
    return TS.ReadColor(Color);
}

void TElementBackground::ReadStops(TCSSTokenSequence& TS)
{
    ReadStopList(TS);
    const std::size_t N = Gradient.Stops.size();
    // Stops without a position are placed by their index over the whole list: three stops get 0%,
    // 50% and 100%. The max keeps a single stop from dividing by zero and puts it at 0%.
    for (std::size_t I = 0; I < N; ++I)
        if (Gradient.Stops[I].Position.GetAuto())
            Gradient.Stops[I].Position =
                FixedMeasure(float(I) * 100.0f / float(std::max<std::size_t>(1, N - 1)), muPercent);
}

void TElementBackground::ReadStopList(TCSSTokenSequence& TS)
{
    std::vector<TGradientStop>& Stops = Gradient.Stops;
    for (; TS.T && TS.T->CType != ctClosePar; TS.Next()) {
        const TCSSToken& T = *TS.T;
        switch (T.CType) {
        case ctIdent:
        case ctHash:
        case ctFunction: {
            TGradientStop Stop;
            if (!ReadStopColor(TS, Stop.Color))
                return;
            Stops.push_back(Stop);
            break;
        }
        case ctNumber:
            // A zero without a unit is only noted: the position stays auto, so ReadStops still
            // places the stop by index. A percentage or dimension that follows sets the position
            // and clears the note.
            if (!Stops.empty() && Stops.back().Position.GetAuto() && T.AsFloat == 0)
                Stops.back().BareZero = true;
            break;
        case ctPercentage:
        case ctDimension:
            if (!Stops.empty()) {
                Stops.back().Position.DecodeToken(T, TS.FPTokens);
                Stops.back().BareZero = false;
            }
            break;
        default: break;
        }
    }
}

void TElementBackground::ReadLinearGradient(TCSSTokenSequence& TS)
{
    const qint32 Start = TS.Index;
    Gradient.Kind = 0;
    Gradient.Angle = 180;
    Gradient.Direction = gsBottom;
    // Directions and Angles run in step and in the order of TGradientDirection, because one index
    // serves both tables and the cast below.
    static const char* const Directions[] = {"top",     "left",     "right",      "bottom",
                                             "topleft", "topright", "bottomleft", "bottomright"};
    static const float Angles[] = {0, -90, 90, 180, -45, 45, -135, 135};
    TS.Next(2);
    SkipSpaces(TS);
    const bool HasTo = IsIdent(TS.T, u"to");
    if (HasTo) {
        TS.Next();
        SkipSpaces(TS);
    }
    const int First = TS.T && TS.T->CType == ctIdent ? IndexOfName(Directions, TS.T->Name) : -1;
    if (First >= 0) {
        // Without to, top is turned into bottom: top gives 180 degrees, to top gives 0.
        int Direction = First == gsTop && !HasTo ? gsBottom : First;
        TS.Next();
        SkipSpaces(TS);
        const int Second = TS.T && TS.T->CType == ctIdent ? IndexOfName(Directions, TS.T->Name) : -1;
        if (Second >= 0) {
            // The two sides may come in either order: to top right and to right top both give 45
            // degrees.
            const auto Pair = [&](int A, int B) { return (First == A && Second == B) || (First == B && Second == A); };
            if (Pair(gsTop, gsLeft))
                Direction = gsTopLeft;
            else if (Pair(gsTop, gsRight))
                Direction = gsTopRight;
            else if (Pair(gsLeft, gsBottom))
                Direction = gsBottomLeft;
            else if (Pair(gsRight, gsBottom))
                Direction = gsBottomRight;
            TS.Next();
        }
        Gradient.Direction = TGradientDirection(Direction);
        Gradient.Angle = Angles[Direction];
    } else if (TS.T && TS.T->CType == ctDimension && TS.T->MUnit == muDeg) {
        Gradient.Angle = TS.T->AsFloat;
        TS.Next();
    }
    ReadStops(TS);
    TS.SkipToCloseParen(Start);
}

void TElementBackground::ReadRadialGradient(TCSSTokenSequence& TS)
{
    const qint32 Start = TS.Index;
    Gradient.Kind = 1;
    Gradient.CenterX.Parse(u"50%");
    Gradient.CenterY.Parse(u"50%");
    Gradient.Shape = Gradient.SizeKeyword = 0;
    Gradient.RadiusCount = 0;
    // Without hyphens: IndexOfName drops them from the word it looks up.
    static const char* const ShapeWords[] = {"circle",       "ellipse",        "closestside", "closestcorner",
                                             "farthestside", "farthestcorner", "at",          "in"};
    TS.Next(2);
    SkipSpaces(TS);
    quint32 Color = 0;
    const TCSSToken* T = TS.T;
    // Tells whether the first argument is already a colour stop, in which case no shape, size or
    // centre precedes the stops. Shape words are ruled out before the colour test.
    const bool ColorFirst = T && (T->CType == ctIdent || T->CType == ctHash || T->CType == ctFunction)
                            && !(T->CType == ctIdent && IndexOfName(ShapeWords, T->Name) >= 0)
                            && !(T->CType == ctFunction && T->Name == u"var") && PeekColor(TS, Color);
    if (!ColorFirst) {
        // Level counts nested parentheses, so commas and values inside a function such as calc()
        // are passed over; the gradient's own closing parenthesis takes Level to -1 and ends the
        // loop.
        int Level = 0;
        for (; TS.T; TS.Next()) {
            const TCSSToken& Tok = *TS.T;
            if (Tok.CType == ctOpenPar)
                ++Level;
            else if (Tok.CType == ctClosePar && --Level < 0)
                break;
            else if (Level == 0 && Tok.CType == ctComma)
                break;
            else if (Level > 0)
                continue;
            else if (Tok.CType == ctIdent && Tok.Name.compare(u"at", Qt::CaseInsensitive) == 0)
                ReadRadialCenter(TS);
            else if (Tok.CType == ctIdent) {
                // The place in the table decides the value: 0 and 1 give Shape 1 and 2, and 2 to 5
                // give SizeKeyword 1 to 4, so farthest-side at 4 becomes 3. Reordering the table
                // would change these values.
                const int Word = IndexOfName(ShapeWords, Tok.Name);
                if (Word == 0 || Word == 1)
                    Gradient.Shape = std::uint8_t(Word + 1);
                else if (Word >= 2 && Word <= 5)
                    Gradient.SizeKeyword = std::uint8_t(Word - 1);
            } else if ((Tok.CType == ctPercentage || Tok.CType == ctDimension
                        || (Tok.CType == ctNumber && Tok.AsFloat == 0))
                       && Gradient.RadiusCount < 2) {
                (Gradient.RadiusCount == 0 ? Gradient.RadiusX : Gradient.RadiusY).DecodeToken(Tok, TS.FPTokens);
                ++Gradient.RadiusCount;
                Gradient.SizeKeyword = 5;
            }
        }
        if (!TS.T || TS.T->CType == ctClosePar) {
            TS.SkipToCloseParen(Start);
            return;
        }
    }
    ReadStops(TS);
    TS.SkipToCloseParen(Start);
}

void TElementBackground::ReadRadialCenter(TCSSTokenSequence& TS)
{
    const qint32 At = TS.Index;
    std::vector<qint32> Found;
    bool Plain = true;
    int Level = 0;
    // A look ahead that only collects indices; the values are decoded afterwards, when it is known
    // how many there are. A function or anything in parentheses clears Plain, because its tokens
    // cannot be counted as separate values.
    for (TS.Next(); TS.T; TS.Next()) {
        const TCSSToken& T = *TS.T;
        if (T.CType == ctOpenPar)
            ++Level;
        else if (T.CType == ctClosePar && --Level < 0)
            break;
        if (Level == 0 && T.CType == ctComma)
            break;
        if (IsSpace(T))
            continue;
        if (Level > 0
            || !(T.CType == ctIdent || T.CType == ctNumber || T.CType == ctPercentage || T.CType == ctDimension))
            Plain = false;
        else
            Found.push_back(TS.Index);
    }
    const auto Tok = [&](qint32 Index) -> const TCSSToken& { return (*TS.FPTokens)[Index]; };
    const auto Vertical = [&](qint32 Index) { return IsIdent(&Tok(Index), u"top") || IsIdent(&Tok(Index), u"bottom"); };
    const auto Horizontal = [&](qint32 Index) {
        return IsIdent(&Tok(Index), u"left") || IsIdent(&Tok(Index), u"right");
    };
    TMeasure& CX = Gradient.CenterX;
    TMeasure& CY = Gradient.CenterY;
    // A single value sets one axis and the other keeps its 50%: top or bottom goes to CenterY,
    // anything else to CenterX.
    if (Plain && Found.size() == 1) {
        (Vertical(Found[0]) ? CY : CX).DecodeToken(Tok(Found[0]), TS.FPTokens);
    } else if (Plain && Found.size() == 2) {
        // Swapped when either word shows the reverse order: top left and center left both give
        // left for x, while 20% 30% stays as written.
        const bool Swap = Vertical(Found[0]) || Horizontal(Found[1]);
        CX.DecodeToken(Tok(Found[Swap ? 1 : 0]), TS.FPTokens);
        CY.DecodeToken(Tok(Found[Swap ? 0 : 1]), TS.FPTokens);
    } else {
        // Starts again from the word at and takes one or two values in written order, x first,
        // stepping over the arguments of a function in first place.
        TS.Index = At;
        TS.Next();
        if (!SkipSpaces(TS) || TS.T->CType == ctComma || TS.T->CType == ctClosePar) {
            TS.Index = At;
            TS.Next(0);
            return;
        }
        CX.DecodeToken(*TS.T, TS.FPTokens);
        if (TS.T->CType == ctFunction)
            TS.SkipToCloseParen(TS.Index);
        TS.Next();
        if (SkipSpaces(TS) && TS.T->CType != ctComma && TS.T->CType != ctClosePar)
            CY.DecodeToken(*TS.T, TS.FPTokens);
        else
            TS.Next(-1);
        return;
    }
    // Back onto the last token read, so that the caller's step lands on the
    // comma or ")".
    TS.Next(-1);
}

// --- transforms

namespace {

// The index is cast to TTransformType, so the order must follow that enum. A function that is not
// listed ends the list in Decode.
const char* const TransformNames[] = {"none",        "translate", "translatex", "translatey", "translatez",
                                      "translate3d", "rotate",    "rotatex",    "skew",       "scale",
                                      "scalex",      "scaley",    "matrix",     "rotatez",    "scale3d",
                                      "skewx",       "skewy",     "matrix3d",   "rotate3d",   "perspective"};

enum class TNormalised
{
    Keep,
    Identity,     // dropped
    Perspective,  // dropped, and the list may end there later
    Unsupported   // ends the list
};

bool NearZero(double V)
{
    // Absorbs rounding: the cosine of 90 degrees comes out near 6e-17, not 0.
    return std::abs(V) <= 1e-6;
}

// Turns a skew into matrix(1, tan y, tan x, 1, 0, 0), so skewX(45deg) becomes about (1, 0, 1, 1,
// 0, 0). The single-axis forms need exactly one argument; a skew with more than two arguments or
// with zero angles stays as it is.
TNormalised NormaliseSkew(TTransformItem& Item)
{
    const std::size_t N = Item.Args.size();
    if (Item.Type != ttSkew && N != 1)
        return TNormalised::Unsupported;
    if (Item.Type == ttSkew && N > 2)
        return TNormalised::Keep;
    double Ax = 0;
    double Ay = 0;
    if (Item.Type == ttSkewY)
        Ay = Item.Args[0].FValue;
    else if (N >= 1) {
        Ax = Item.Args[0].FValue;
        if (N == 2)
            Ay = Item.Args[1].FValue;
    }
    if (Ax == 0 && Ay == 0)
        return Item.Type == ttSkew ? TNormalised::Keep : TNormalised::Identity;
    // The tangent has no finite value here, so the element collapses to scale 0 instead.
    if (NearZero(std::cos(Ax * DegToRad)) || NearZero(std::cos(Ay * DegToRad))) {
        Item.Type = ttScale;
        Item.Args = {FixedMeasure(0), FixedMeasure(0)};
        return TNormalised::Keep;
    }
    Item.Type = ttMatrix;
    Item.Args = {FixedMeasure(1),
                 FixedMeasure(float(std::tan(Ay * DegToRad))),
                 FixedMeasure(float(std::tan(Ax * DegToRad))),
                 FixedMeasure(1),
                 FixedMeasure(0),
                 FixedMeasure(0)};
    return TNormalised::Keep;
}

// Rewrites 3D and single-axis functions in place as flat ones, so the accessors have fewer types
// to look for. The argument count is checked before an argument is used. A function found to have
// no effect is reported as Identity, which Decode drops.
TNormalised NormaliseItem(TTransformItem& Item)
{
    std::vector<TMeasure>& A = Item.Args;
    switch (Item.Type) {
    case ttSkew:
    case ttSkewX:
    case ttSkewY: return NormaliseSkew(Item);
    case ttRotateZ:
        if (A.size() != 1)
            return TNormalised::Unsupported;
        Item.Type = ttRotate;
        return A[0].FValue == 0 ? TNormalised::Identity : TNormalised::Keep;
    case ttScale3d:
        if (A.size() != 3)
            return TNormalised::Unsupported;
        Item.Type = ttScale;
        A.resize(2);
        return A[0].FValue == 1 && A[1].FValue == 1 ? TNormalised::Identity : TNormalised::Keep;
    case ttMatrix3d: {
        if (A.size() != 16)
            return TNormalised::Unsupported;
        const auto V = [&](int I) { return double(A[std::size_t(I)].FValue); };
        // The sixteen values run column by column. Those that would carry x or y into depth or
        // perspective must be near zero; 8, 9 and 11 multiply z, which is 0 on a flat element, and
        // are not tested. Values 0, 1, 4, 5, 12 and 13 become the six matrix arguments.
        if (!(NearZero(V(2)) && NearZero(V(3)) && NearZero(V(6)) && NearZero(V(7)) && NearZero(V(15) - 1)
              && V(10) >= 0))
            return TNormalised::Unsupported;
        const bool Identity = V(0) == 1 && V(1) == 0 && V(4) == 0 && V(5) == 1 && V(12) == 0 && V(13) == 0;
        Item.Type = ttMatrix;
        A = {A[0], A[1], A[4], A[5], A[12], A[13]};
        return Identity ? TNormalised::Identity : TNormalised::Keep;
    }
    case ttRotate3d: {
        if (A.size() != 4 || A[0].FValue != 0 || A[1].FValue != 0 || A[2].FValue == 0)
            return TNormalised::Unsupported;
        TMeasure Angle = A[3];
        // Turning about -z is turning the other way about z: rotate3d(0, 0, -1, 30deg) becomes
        // rotate(-30deg).
        if (A[2].FValue < 0)
            Angle.FValue = -Angle.FValue;
        Item.Type = ttRotate;
        A = {Angle};
        return Angle.FValue == 0 ? TNormalised::Identity : TNormalised::Keep;
    }
    case ttPerspective: return A.size() == 1 ? TNormalised::Perspective : TNormalised::Unsupported;
    default: return TNormalised::Keep;
    }
}

bool IsDepthAfterPerspective(const TTransformItem& Item)
{
    return Item.Type == ttTranslateZ || Item.Type == ttRotateX
           || (Item.Type == ttTranslate3d && Item.Args.size() >= 3 && Item.Args[2].FValue != 0);
}

}  // namespace

void TTransform::Clear()
{
    Items.clear();
    OriginX.Init(MeasureStyle());
    OriginY.Init(MeasureStyle());
    OriginX.FValue = OriginY.FValue = 0;
}

void TTransform::Decode(TCSSTokenSequence& TS)
{
    Items.clear();
    IMeasureStyle* Bound = MeasureStyle();
    // Cut holds the length the list had at the first perspective(), or -1. That length counts only
    // if a depth function follows: translateX(10px) perspective(500px) rotateX(20deg) keeps just
    // translateX, while perspective(500px) scale(2) keeps scale.
    std::ptrdiff_t Cut = -1;
    bool EndedAtCut = false;
    for (SkipSpaces(TS); TS.T && TS.T->CType == ctFunction; TS.Next(), SkipSpaces(TS)) {
        const int Type = IndexOfName(TransformNames, TS.T->Name);
        if (Type <= ttNone)
            break;
        TTransformItem Item;
        Item.Type = TTransformType(Type);
        const qint32 Start = TS.Index;
        TS.Next();  // "("
        while (TS.Next() && TS.T->CType != ctClosePar) {
            if (TS.T->CType == ctComma || IsSpace(*TS.T))
                continue;
            TMeasure M;
            M.DecodeToken(*TS.T, TS.FPTokens);
            M.Style = Bound;
            Item.Args.push_back(M);
            // The arguments of a nested function belong to the measure just decoded and must not
            // be counted as arguments of the transform.
            if (TS.T->CType == ctFunction)
                TS.SkipToCloseParen(TS.Index);
        }
        if (!TS.T)
            TS.SkipToCloseParen(Start);
        if ((Item.Type == ttTranslate || Item.Type == ttTranslate3d || Item.Type == ttScale) && Item.Args.size() == 1) {
            // Fills in the optional second argument: translate(10px) becomes 10px, 0 and scale(2)
            // becomes 2, 2. Starting from a copy of the first keeps its Style.
            TMeasure Second = Item.Args[0];
            if (Item.Type != ttScale)
                Second.SetFixed(0);
            Item.Args.push_back(Second);
        }
        const TNormalised Outcome = NormaliseItem(Item);
        if (Outcome == TNormalised::Unsupported) {
            // Overrides the length noted at a perspective(), so the items kept before the
            // unsupported function all stay.
            Cut = std::ptrdiff_t(Items.size());
            EndedAtCut = true;
            break;
        }
        if (Outcome == TNormalised::Perspective && Cut < 0)
            Cut = std::ptrdiff_t(Items.size());
        if (Outcome != TNormalised::Keep)
            continue;
        if (Cut >= 0 && IsDepthAfterPerspective(Item)) {
            EndedAtCut = true;
            break;
        }
        Items.push_back(std::move(Item));
    }
    if (EndedAtCut && std::size_t(Cut) < Items.size())
        Items.resize(std::size_t(Cut));
}

IMeasureStyle* TTransform::MeasureStyle() const
{
    return Style;
}

// Finds the first item of one of Types, in list order, and answers one of its arguments; when
// there is none it appends a CreateType item if Create is set and otherwise answers null. The
// pointer leads into Items and is void after Clear or Decode.
TMeasure* TTransform::Component(std::initializer_list<TTransformType> Types, bool Second, TTransformType CreateType,
                                float CreateValue, bool Create)
{
    for (TTransformItem& Item : Items) {
        for (TTransformType Type : Types) {
            if (Item.Type != Type)
                continue;
            // The second argument only of the two-argument forms; the
            // single-axis forms answer their first.
            const std::size_t Index = Second && Type != CreateType ? 1 : 0;
            // For y, translate(10px, 5px) gives 5px from index 1 and translateY(5px) gives it from
            // index 0. An item too short for the index is passed over and the search goes on.
            if (Index < Item.Args.size())
                return &Item.Args[Index];
        }
    }
    if (!Create)
        return nullptr;
    TTransformItem Item;
    Item.Type = CreateType;
    TMeasure M = FixedMeasure(CreateValue, CreateType == ttRotate || CreateType == ttRotateX ? muDeg : muPX);
    M.Style = MeasureStyle();
    Item.Args.push_back(M);
    Items.push_back(std::move(Item));
    return &Items.back().Args[0];
}

TMeasure* TTransform::TranslateX(bool Create)
{
    const TStyledHTMLNode* Node = Style ? Style->Node() : nullptr;
    // Worked out anew at each call. The measure holds only a pointer to this member, so the
    // transform must stay in place while the measure is used. A CalcWidth of 220 with margins of
    // 10 on both sides gives a base of 200; without a node it is 0.
    WidthBase = Node ? Node->CalcWidth() - Node->MarginLeft - Node->MarginRight : 0;
    TMeasure* M = Component({ttTranslate, ttTranslateX, ttTranslate3d}, false, ttTranslateX, 0, Create);
    if (M)
        M->Parent = &WidthBase;
    return M;
}

TMeasure* TTransform::TranslateY(bool Create)
{
    const TStyledHTMLNode* Node = Style ? Style->Node() : nullptr;
    HeightBase = Node ? Node->CalcHeight() - Node->MarginTop - Node->MarginBottom : 0;
    TMeasure* M = Component({ttTranslate, ttTranslate3d, ttTranslateY}, true, ttTranslateY, 0, Create);
    if (M)
        M->Parent = &HeightBase;
    return M;
}

TMeasure* TTransform::ScaleX(bool Create)
{
    return Component({ttScale, ttScaleX}, false, ttScaleX, 1, Create);
}

TMeasure* TTransform::ScaleY(bool Create)
{
    return Component({ttScale, ttScaleY}, true, ttScaleY, 1, Create);
}

TMeasure* TTransform::Rotate(bool Create)
{
    return Component({ttRotate}, false, ttRotate, 0, Create);
}

TMeasure* TTransform::RotateX(bool Create)
{
    return Component({ttRotateX}, false, ttRotateX, 0, Create);
}

void TTransform::ReadOrigin(TCSSTokenSequence& TS)
{
    if (!SkipSpaces(TS))
        return;
    OriginX.DecodeToken(*TS.T, TS.FPTokens);
    TS.Next();
    if (!SkipSpaces(TS))
        return;
    // For top left the values arrive in reverse order: the first is moved to y and the second is
    // read as x. For left top nothing needs to move.
    if (OriginX.Flags.Has(mfTop) || OriginX.Flags.Has(mfBottom)) {
        OriginY.Assign(OriginX);
        OriginX.DecodeToken(*TS.T, TS.FPTokens);
    } else
        OriginY.DecodeToken(*TS.T, TS.FPTokens);
}

// --- shadows

void ReadBoxShadow(TElementShadow& S, TCSSTokenSequence& TS)
{
    // Blur and spread are optional, and IsNoShadow takes an auto blur for no shadow, so both start
    // at 0.
    S.Blur.SetFixed(0);
    S.Spread.SetFixed(0);
    bool HasColor = false;
    int Lengths = 0;
    for (; TS.T && TS.T->CType != ctComma; TS.Next()) {
        const TCSSToken& T = *TS.T;
        switch (T.CType) {
        case ctIdent:
        case ctHash:
        case ctFunction: {
            if (IsIdent(&T, u"none"))
                return;
            if (IsIdent(&T, u"inset")) {
                S.Inset = true;
                break;
            }
            const qint32 Start = TS.Index;
            quint32 Color = 0;
            // Only the first readable colour counts. A function that is no colour, or comes after
            // one, is passed over so that its arguments are not taken for lengths.
            if (!HasColor && TS.ReadColor(Color)) {
                S.Color = Color;
                HasColor = true;
            } else if (T.CType == ctFunction)
                TS.SkipToCloseParen(Start);
            break;
        }
        case ctNumber:
        case ctDimension: {
            TMeasure* Slots[] = {&S.X, &S.Y, &S.Blur, &S.Spread};
            if (Lengths < 4)
                Slots[Lengths++]->DecodeToken(T, TS.FPTokens);
            break;
        }
        default: break;
        }
    }
    // Two lengths are the least that make a shadow; with fewer, Opacity and UseTextColor stay as
    // they were. For 2px 3px red, X is 2, Y is 3, and blur and spread are 0.
    if (Lengths >= 2) {
        S.UseTextColor = !HasColor;
        S.Opacity = 1;
    }
}

void ReadTextShadow(TElementShadow& S, TCSSTokenSequence& TS)
{
    if (!SkipSpaces(TS))
        return;
    const auto IsColorToken = [](const TCSSToken& T) {
        return T.CType == ctIdent || T.CType == ctHash || T.CType == ctFunction;
    };
    if (IsColorToken(*TS.T)) {
        TS.ReadColor(S.Color);
        TS.Next();
        if (!SkipSpaces(TS) || TS.T->CType == ctComma)
            return;
    }
    TMeasure* Slots[] = {&S.X, &S.Y, &S.Blur};
    // Values count by position: for 1px 2px 3px red the first three fill the slots and the fourth
    // is read as the colour.
    for (int Read = 0; SkipSpaces(TS) && TS.T->CType != ctComma; TS.Next(), ++Read) {
        if (Read < 3)
            Slots[Read]->DecodeToken(*TS.T, TS.FPTokens);
        else if (Read == 3)
            TS.ReadColor(S.Color);
        if (TS.T && TS.T->CType == ctFunction)
            TS.SkipToCloseParen(TS.Index);
    }
    S.Opacity = 1;
}

bool IsNoShadow(const TElementShadow& S)
{
    return S.X.GetAuto() || S.Y.GetAuto() || S.Blur.GetAuto() || S.Opacity == 0;
}

// --- orientation

namespace {

using TMatrix = TOrientationMatrix;

TMatrix Identity()
{
    return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

TMatrix Multiply(const TMatrix& A, const TMatrix& B)
{
    TMatrix R{};
    for (int I = 0; I < 3; ++I)
        for (int J = 0; J < 3; ++J)
            for (int K = 0; K < 3; ++K)
                R[I][J] += A[I][K] * B[K][J];
    return R;
}

double ArgumentDegrees(const TCSSToken& T)
{
    if (T.CType == ctNumber)
        return T.AsFloat;
    if (T.CType != ctDimension)
        return 0;
    const QString& N = T.Name;
    if (N.endsWith(u"turn", Qt::CaseInsensitive))
        return T.AsFloat * 360.0;
    // Tested before rad, because grad ends with rad too: 100grad gives 90 degrees, not about 5730.
    if (N.endsWith(u"grad", Qt::CaseInsensitive))
        return T.AsFloat * 0.9;
    if (N.endsWith(u"rad", Qt::CaseInsensitive))
        return T.AsFloat * 180.0 / std::numbers::pi;
    if (N.endsWith(u"deg", Qt::CaseInsensitive))
        return T.AsFloat;
    return 0;
}

// S holds the arguments as plain numbers and D the same ones as degrees, index for index. False
// tells the caller to leave its product alone: there are no arguments or too few, or the function,
// such as translate, has no part in the orientation.
bool FunctionMatrix(const QString& Name, const std::vector<double>& S, const std::vector<double>& D, TMatrix& M)
{
    const std::size_t N = S.size();
    const auto Rad = [&](std::size_t I) { return D[I] * DegToRad; };
    M = Identity();
    if (N == 0)
        return false;
    if (Name == u"rotate" || Name == u"rotatez") {
        const double A = Rad(0);
        M = {{{std::cos(A), -std::sin(A), 0}, {std::sin(A), std::cos(A), 0}, {0, 0, 1}}};
    } else if (Name == u"rotatex") {
        const double A = Rad(0);
        M = {{{1, 0, 0}, {0, std::cos(A), -std::sin(A)}, {0, std::sin(A), std::cos(A)}}};
    } else if (Name == u"rotatey") {
        const double A = Rad(0);
        M = {{{std::cos(A), 0, std::sin(A)}, {0, 1, 0}, {-std::sin(A), 0, std::cos(A)}}};
    } else if (Name == u"rotate3d") {
        if (N < 4)
            return false;
        const double Len = std::sqrt(S[0] * S[0] + S[1] * S[1] + S[2] * S[2]);
        // An axis of length 0 has no direction, and dividing by it would fill the matrix with NaN.
        if (Len == 0)
            return false;
        const double X = S[0] / Len, Y = S[1] / Len, Z = S[2] / Len, A = Rad(3);
        const double C = std::cos(A), Sn = std::sin(A), T = 1 - C;
        M = {{{T * X * X + C, T * X * Y - Sn * Z, T * X * Z + Sn * Y},
              {T * X * Y + Sn * Z, T * Y * Y + C, T * Y * Z - Sn * X},
              {T * X * Z - Sn * Y, T * Y * Z + Sn * X, T * Z * Z + C}}};
    } else if (Name == u"scale") {
        M[0][0] = S[0];
        M[1][1] = N >= 2 ? S[1] : S[0];
    } else if (Name == u"scalex")
        M[0][0] = S[0];
    else if (Name == u"scaley")
        M[1][1] = S[0];
    else if (Name == u"scalez")
        M[2][2] = S[0];
    else if (Name == u"scale3d") {
        if (N < 3)
            return false;
        M[0][0] = S[0];
        M[1][1] = S[1];
        M[2][2] = S[2];
    } else if (Name == u"skew") {
        M[0][1] = std::tan(Rad(0));
        if (N >= 2)
            M[1][0] = std::tan(Rad(1));
    } else if (Name == u"skewx")
        M[0][1] = std::tan(Rad(0));
    else if (Name == u"skewy")
        M[1][0] = std::tan(Rad(0));
    else if (Name == u"matrix") {
        if (N < 6)
            return false;
        // The arguments run column by column; the last two are a shift, which a 3 by 3 orientation
        // has no place for.
        M = {{{S[0], S[2], 0}, {S[1], S[3], 0}, {0, 0, 1}}};
    } else if (Name == u"matrix3d") {
        if (N < 16)
            return false;
        // The index is column * 4 + row, so row 0, column 1 is S[4]. The fourth row and column,
        // which hold perspective and shift, are left out.
        for (int Col = 0; Col < 3; ++Col)
            for (int Row = 0; Row < 3; ++Row)
                M[Row][Col] = S[std::size_t(Col * 4 + Row)];
    } else
        return false;
    return true;
}

}  // namespace

// Multiplies the functions in written order, so the last one acts first on the content: scale(2)
// rotate(90deg) gives rows of about (0, -2, 0), (2, 0, 0), (0, 0, 1). Without a usable function
// the result is the identity.
TOrientationMatrix TransformOrientationMatrix(const TCSSTokens& Tokens)
{
    TMatrix Result = Identity();
    const qsizetype Count = Tokens.size();
    for (qsizetype I = 0; I < Count; ++I) {
        if (Tokens[I].CType != ctFunction)
            continue;
        const QString Name = Tokens[I].Name.toLower();
        std::vector<double> Scales;
        std::vector<double> Degrees;
        // Counts parentheses and is 1 inside the function's own pair. Values deeper down, such as
        // those in calc(), are left out, as are values after the sixteenth, since matrix3d needs
        // no more.
        int Level = 0;
        qsizetype J = I + 1;
        for (; J < Count; ++J) {
            const TCSSToken& T = Tokens[J];
            if (T.CType == ctOpenPar || T.CType == ctFunction)
                Level += T.CType == ctOpenPar ? 1 : 0;
            else if (T.CType == ctClosePar) {
                if (--Level <= 0)
                    break;
            } else if (Level == 1 && Scales.size() < 16
                       && (T.CType == ctNumber || T.CType == ctPercentage || T.CType == ctDimension)) {
                Scales.push_back(T.CType == ctPercentage ? T.AsFloat / 100.0 : T.AsFloat);
                Degrees.push_back(ArgumentDegrees(T));
            }
        }
        TMatrix M;
        if (FunctionMatrix(Name, Scales, Degrees, M))
            Result = Multiply(Result, M);
        // Continues after the closing parenthesis, so nested functions are not taken for
        // transforms of their own.
        I = J;
    }
    return Result;
}
