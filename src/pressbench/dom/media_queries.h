#pragma once
// Media query lists (the prelude of @media) parsed into trees of query nodes
// and evaluated in three-valued logic against the output medium and size, so
// that features the engine does not know never make a query match. Parsing
// never fails: bad parts degrade to unknown nodes or invalid (null) queries.
// A parsed list is immutable and may be evaluated from several threads.

#include <QString>

#include <memory>
#include <vector>

enum THtMediaMedium
{
    hmmScreen,
    hmmPrint
};

// What the caller fills before matching. H, DW, DH or Dppx <= 0: not given.
struct THtMediaEnv
{
    THtMediaMedium Medium = hmmScreen;
    int W = 0;  // viewport (or page) size in CSS pixels
    int H = 0;
    int DW = 0;  // device size in CSS pixels
    int DH = 0;
    double Dppx = 0;  // device pixels per CSS pixel
};

enum TTruth
{
    tvFalse,
    tvTrue,
    tvUnknown
};

enum TMqNodeKind
{
    nkUnknown,
    nkType,
    nkNot,
    nkAnd,
    nkOr,
    nkFeature
};

enum TMqFeat
{
    mfUnknown,
    mfWidth,
    mfHeight,
    mfDeviceWidth,
    mfDeviceHeight,
    mfAspectRatio,
    mfDeviceAspectRatio,
    mfResolution,
    mfDevicePixelRatio,
    mfColor,
    mfColorIndex,
    mfMonochrome,
    mfGrid,
    mfHSegments,
    mfVSegments,
    mfTransform3d,
    mfOrientation,
    mfHover,
    mfAnyHover,
    mfPointer,
    mfAnyPointer,
    mfUpdate,
    mfOverflowBlock,
    mfOverflowInline,
    mfScan,
    mfScripting,
    mfColorGamut,
    mfDynamicRange,
    mfForcedColors,
    mfPrefersColorScheme,
    mfPrefersContrast,
    mfPrefersReducedMotion,
    mfPrefersReducedTransparency,
    mfDisplayMode,
    mfDevicePosture
};

// Read as: environment value, operator, query value.
enum TMqOp
{
    moEq,
    moLt,
    moLe,
    moGt,
    moGe
};

enum TMqCalcKind
{
    ckConst,
    ckView,
    ckAdd,
    ckSub,
    ckMul,
    ckDiv,
    ckMin,
    ckMax,
    ckClamp
};

// Nodes and expressions live in the pool of their query, which alone frees them.
class TMqPooled
{
public:
    virtual ~TMqPooled() = default;
};

class TMqCalc;
using TMqCalcArray = std::vector<TMqCalc*>;

// A length or number expression.
class TMqCalc : public TMqPooled
{
public:
    // Evaluated without recursion: operator chains may be arbitrarily long.
    double Eval(const THtMediaEnv& AEnv) const;

    TMqCalcKind Kind = ckConst;
    bool IsLen = false;
    double V = 0;      // the constant (CSS pixels for a length), or the factor of ckView
    int ViewUnit = 0;  // ckView: 0 width, 1 height, 2 the smaller, 3 the larger
    TMqCalcArray Kids;
};

class TMqNode;
using TMqNodeArray = std::vector<TMqNode*>;

class TMqNode : public TMqPooled
{
public:
    TTruth Eval(const THtMediaEnv& AEnv) const;

    TMqNodeKind Kind = nkUnknown;
    TMqNodeArray Kids;
    QString TypeName;  // nkType, lower case
    TMqFeat Feat = mfUnknown;
    TMqOp Op = moEq;
    bool IsBool = false;     // written without a value
    TMqCalc* Len = nullptr;  // length features
    double A = 0;            // other number values; the numerator of a ratio
    double B = 1;            // the denominator of a ratio
    int KwIdx = 0;           // keyword features: index in the feature's keyword list

private:
    TTruth EvalFeature(const THtMediaEnv& AEnv) const;
    TTruth EvalBoolean(const THtMediaEnv& AEnv) const;
};

using TMqObjList = std::vector<std::unique_ptr<TMqPooled>>;

class THtMediaQuery
{
public:
    // True for an empty list, or when a query evaluates to tvTrue. Missing
    // sizes and the pixel ratio get their defaults first.
    bool Matches(const THtMediaEnv& AEnv) const;
    // Some feature or length depends on the viewport or device size.
    bool UsesSize() const { return FUsesSize; }
    // One entry per query; null for an invalid one.
    const TMqNodeArray& Queries() const { return FQueries; }
    bool EmptyList() const { return FEmptyList; }

private:
    friend class TMqParser;
    friend std::unique_ptr<THtMediaQuery> ParseMediaQuery(const QString& AText);

    TMqNodeArray FQueries;
    TMqObjList FPool;
    bool FEmptyList = false;
    bool FUsesSize = false;
};

// Never null and never raises.
std::unique_ptr<THtMediaQuery> ParseMediaQuery(const QString& AText);
