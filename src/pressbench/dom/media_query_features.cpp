// The feature table and the three-valued evaluation of parsed media queries.

#include "pressbench/dom/media_query_features.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

using enum TMqValKind;

// Clamped keeps arithmetic results within plus and minus this bound, so a product that grows too
// large stays finite and can still be ordered against a pixel size.
constexpr double MqMaxFloat = 3.4028235e38;
// Slack for lengths and for the cross products of ratios. Resolution and integer features pass 0
// instead and compare exactly.
constexpr double MqLengthTolerance = 1.0 / 64;

// Builds a row without keywords, hence the two -1 indexes. Env is one answer for screen and print
// alike; features that are read from THtMediaEnv leave it at 0, since evaluation does not consult
// it for them.
constexpr TMqFeatInfo Plain(const char* Name, TMqValKind Kind, double Env = 0)
{
    return TMqFeatInfo{QLatin1StringView(Name), Kind, {}, -1, -1, false, Env};
}

// HasFalse: the first keyword is the false value.
constexpr TMqFeatInfo Keyword(const char* Name, const char* Keywords, int ScreenKw, int PrintKw, bool HasFalse)
{
    return TMqFeatInfo{QLatin1StringView(Name), vkKeyword, QLatin1StringView(Keywords), ScreenKw, PrintKw, HasFalse, 0};
}

// Indexed by TMqFeat.
const TMqFeatInfo FeatTable[] = {
    Plain("", vkNone),
    Plain("width", vkLength),
    Plain("height", vkLength),
    Plain("device-width", vkLength),
    Plain("device-height", vkLength),
    Plain("aspect-ratio", vkRatio),
    Plain("device-aspect-ratio", vkRatio),
    Plain("resolution", vkResolution),
    Plain("-webkit-device-pixel-ratio", vkNumber),
    Plain("color", vkInteger, 8),
    Plain("color-index", vkInteger),
    Plain("monochrome", vkInteger),
    Plain("grid", vkBinary),
    Plain("horizontal-viewport-segments", vkCount, 1),
    Plain("vertical-viewport-segments", vkCount, 1),
    Plain("-webkit-transform-3d", vkBinary, 1),
    // The medium's orientation follows the viewport (EnvKeyword).
    Keyword("orientation", "portrait landscape", -1, -1, false),
    Keyword("hover", "none hover", 1, 1, true),
    Keyword("any-hover", "none hover", 1, 1, true),
    Keyword("pointer", "none coarse fine", 2, 2, true),
    Keyword("any-pointer", "none coarse fine", 2, 2, true),
    Keyword("update", "none slow fast", 2, 0, true),
    Keyword("overflow-block", "none scroll paged", 1, 2, true),
    Keyword("overflow-inline", "none scroll", 1, 0, true),
    Keyword("scan", "interlace progressive", -1, -1, false),
    Keyword("scripting", "none initial-only enabled", 2, 2, true),
    Keyword("color-gamut", "srgb p3 rec2020", 0, 0, false),
    Keyword("dynamic-range", "standard high", 0, 0, false),
    Keyword("forced-colors", "none active", 0, 0, true),
    Keyword("prefers-color-scheme", "light dark", 0, 0, false),
    Keyword("prefers-contrast", "no-preference more less custom", 0, 0, true),
    Keyword("prefers-reduced-motion", "no-preference reduce", 0, 0, true),
    Keyword("prefers-reduced-transparency", "no-preference reduce", 0, 0, true),
    Keyword("display-mode",
            "fullscreen standalone minimal-ui browser picture-in-picture window-controls-overlay tabbed", 3, 3, false),
    Keyword("device-posture", "continuous folded", 0, 0, false),
};
// This checks the number of rows, not their order. A new TMqFeat needs its row at the same
// position, because lookups index the table by enum value. A feature added behind mfDevicePosture
// must also replace it here and in the loop of MqFeatByName.
static_assert(std::size(FeatTable) == mfDevicePosture + 1);

// Tol 0 compares exactly.
bool Compare(double E, double Q, TMqOp Op, double Tol)
{
    // Tol widens only the operators that include equality. With a tolerance of 1/64, a width of
    // 600 satisfies moLe against 599.99, because 600 <= 600.0056.
    switch (Op) {
    case moEq: return std::abs(E - Q) <= Tol;
    case moLt: return E < Q;
    case moLe: return E <= Q + Tol;
    case moGt: return E > Q;
    case moGe: return E >= Q - Tol;
    }
    return false;
}

double Clamped(double V)
{
    return std::clamp(V, -MqMaxFloat, MqMaxFloat);
}

// The medium's keyword index of a keyword feature; -1 when it has none.
int EnvKeyword(TMqFeat Feat, const THtMediaEnv& AEnv)
{
    // A square viewport counts as portrait: 800 by 800 gives 0. The two indexes follow the keyword
    // order in the table row.
    if (Feat == mfOrientation)
        return AEnv.H >= AEnv.W ? 0 : 1;
    const TMqFeatInfo& Info = FeatTable[Feat];
    return AEnv.Medium == hmmPrint ? Info.PrintKw : Info.ScreenKw;
}

double EnvLength(TMqFeat Feat, const THtMediaEnv& AEnv)
{
    // Reached for vkLength rows only, so the default stands for mfDeviceHeight. A new length
    // feature needs its own case, or it would be answered with the device height.
    switch (Feat) {
    case mfWidth: return AEnv.W;
    case mfHeight: return AEnv.H;
    case mfDeviceWidth: return AEnv.DW;
    default: return AEnv.DH;
    }
}

double ViewQuantity(int ViewUnit, const THtMediaEnv& AEnv)
{
    switch (ViewUnit) {
    case 0: return AEnv.W;
    case 1: return AEnv.H;
    case 2: return std::min(AEnv.W, AEnv.H);
    default: return std::max(AEnv.W, AEnv.H);
    }
}

// One expression node over the values of its operands.
double Apply(const TMqCalc& C, const double* Args, std::size_t Count, const THtMediaEnv& AEnv)
{
    switch (C.Kind) {
    case ckConst: return C.V;
    // V acts as a percentage: a factor of 50 on a viewport 800 wide gives 50 * 800 / 100 = 400.
    case ckView: return C.V * ViewQuantity(C.ViewUnit, AEnv) / 100;
    case ckAdd: return Clamped(Args[0] + Args[1]);
    case ckSub: return Clamped(Args[0] - Args[1]);
    case ckMul: return Clamped(Args[0] * Args[1]);
    case ckDiv: return Clamped(Args[0] / Args[1]);
    case ckMin: return *std::min_element(Args, Args + Count);
    case ckMax: return *std::max_element(Args, Args + Count);
    // The operands are lower bound, value and upper bound. The lower bound wins when the two
    // cross: 500, 300, 400 gives max(500, min(300, 400)) = 500.
    case ckClamp: return std::max(Args[0], std::min(Args[1], Args[2]));
    }
    return 0;
}

}  // namespace

const TMqFeatInfo& MqFeatInfo(TMqFeat Feat)
{
    return FeatTable[Feat];
}

TMqFeat MqFeatByName(QStringView Name)
{
    // The comparison is case-sensitive and the names in the table are lower case, so the caller
    // has to lower the name first.
    for (int F = mfWidth; F <= mfDevicePosture; ++F)
        if (FeatTable[F].Name == Name)
            return TMqFeat(F);
    return mfUnknown;
}

// Walks the tree in post-order. A node stays on Stack until its last kid is done, then its result
// replaces the kids' results at the end of Values. For 100 - 20 * 2, Values grows to 100, 20, 2,
// shrinks to 100, 40 and ends as 60.
double TMqCalc::Eval(const THtMediaEnv& AEnv) const
{
    struct TFrame
    {
        const TMqCalc* Calc;
        std::size_t Next;
    };
    std::vector<TFrame> Stack{{this, 0}};
    std::vector<double> Values;
    while (!Stack.empty()) {
        TFrame& Top = Stack.back();
        if (Top.Next < Top.Calc->Kids.size()) {
            // Next has to advance before the push, which may reallocate Stack and leave Top
            // dangling.
            const TMqCalc* Kid = Top.Calc->Kids[Top.Next++];
            Stack.push_back({Kid, 0});
            continue;
        }
        // C refers to the pooled node, not to the frame, so it outlives pop_back.
        const TMqCalc& C = *Top.Calc;
        Stack.pop_back();
        const std::size_t Count = C.Kids.size();
        const double Result = Apply(C, Values.data() + Values.size() - Count, Count, AEnv);
        Values.resize(Values.size() - Count);
        Values.push_back(Result);
    }
    return Values.back();
}

TTruth TMqNode::Eval(const THtMediaEnv& AEnv) const
{
    switch (Kind) {
    case nkUnknown: return tvUnknown;
    case nkType:
        if (TypeName == u"all")
            return tvTrue;
        if (TypeName == u"screen")
            return AEnv.Medium == hmmScreen ? tvTrue : tvFalse;
        if (TypeName == u"print")
            return AEnv.Medium == hmmPrint ? tvTrue : tvFalse;
        // Any other type is false rather than unknown, so its negation is true, whereas the
        // negation of an unknown feature stays unknown.
        return tvFalse;
    case nkNot: {
        const TTruth T = Kids[0]->Eval(AEnv);
        return T == tvUnknown ? tvUnknown : T == tvTrue ? tvFalse : tvTrue;
    }
    case nkAnd:
    case nkOr: {
        // The deciding value: false for "and", true for "or".
        const TTruth Decides = Kind == nkAnd ? tvFalse : tvTrue;
        bool Unknown = false;
        // A deciding kid settles the result even after an unknown one: unknown and false is false,
        // but unknown and true is unknown. Without kids, "and" gives true and "or" gives false.
        for (const TMqNode* Kid : Kids) {
            const TTruth T = Kid->Eval(AEnv);
            if (T == Decides)
                return Decides;
            Unknown = Unknown || T == tvUnknown;
        }
        return Unknown ? tvUnknown : Decides == tvTrue ? tvFalse : tvTrue;
    }
    case nkFeature: return IsBool ? EvalBoolean(AEnv) : EvalFeature(AEnv);
    }
    return tvUnknown;
}

TTruth TMqNode::EvalFeature(const THtMediaEnv& AEnv) const
{
    const TMqFeatInfo& Info = FeatTable[Feat];
    bool Holds = false;
    switch (Info.Kind) {
    // Len must be set here. Length features written without a value go to EvalBoolean, which does
    // not read it.
    case vkLength: Holds = Compare(EnvLength(Feat, AEnv), Len->Eval(AEnv), Op, MqLengthTolerance); break;
    // Multiplies crosswise instead of dividing, so a height of 0 needs no special case. 1600 by
    // 900 against 16/9 compares 1600 * 9 with 900 * 16, both 14400.
    case vkRatio: {
        const bool Device = Feat == mfDeviceAspectRatio;
        const double W = Device ? AEnv.DW : AEnv.W;
        const double H = Device ? AEnv.DH : AEnv.H;
        // A zero denominator is an infinite ratio.
        Holds = B == 0 ? Op == moLt || Op == moLe : Compare(W * B, H * A, Op, MqLengthTolerance);
        break;
    }
    case vkResolution:
    // Both sides are rounded to float, so ratios that differ only by double rounding noise still
    // compare equal at tolerance 0.
    case vkNumber: Holds = Compare(float(AEnv.Dppx), float(A), Op, 0); break;
    case vkInteger: Holds = Compare(Info.Env, A, Op, 0); break;
    case vkCount:
    case vkBinary: Holds = Info.Env == A; break;
    case vkKeyword: Holds = EnvKeyword(Feat, AEnv) == KwIdx; break;
    case vkNone: return tvUnknown;
    }
    return Holds ? tvTrue : tvFalse;
}

TTruth TMqNode::EvalBoolean(const THtMediaEnv& AEnv) const
{
    const TMqFeatInfo& Info = FeatTable[Feat];
    bool Holds = true;
    switch (Info.Kind) {
    case vkLength: Holds = EnvLength(Feat, AEnv) != 0; break;
    // Ratios, resolutions and the pixel ratio hold in boolean form whatever their value is.
    case vkRatio:
    case vkResolution:
    case vkNumber: break;
    case vkInteger:
    case vkCount:
    case vkBinary: Holds = Info.Env != 0; break;
    case vkKeyword: {
        const int Kw = EnvKeyword(Feat, AEnv);
        // For print, "update" has index 0 and HasFalse, so it is false; "prefers-color-scheme"
        // also has index 0 but no false value, so it is true. "scan" has index -1 and is false.
        Holds = Kw >= 0 && !(Info.HasFalse && Kw == 0);
        break;
    }
    case vkNone: return tvUnknown;
    }
    return Holds ? tvTrue : tvFalse;
}

bool THtMediaQuery::Matches(const THtMediaEnv& AEnv) const
{
    if (FEmptyList)
        return true;
    THtMediaEnv Env = AEnv;
    // The height comes first because a missing device height falls back on it. The defaults go
    // into a copy, so the caller's environment stays unchanged.
    if (Env.H <= 0)
        Env.H = 1123;
    if (Env.DW <= 0)
        Env.DW = Env.W;
    if (Env.DH <= 0)
        Env.DH = Env.H;
    if (Env.Dppx <= 0)
        Env.Dppx = Env.Medium == hmmPrint ? 3.125 : 1;
    // One true query is enough. A null query is skipped, and an unknown result at the top counts
    // as no match.
    return std::any_of(FQueries.begin(), FQueries.end(),
                       [&](const TMqNode* Query) { return Query && Query->Eval(Env) == tvTrue; });
}
