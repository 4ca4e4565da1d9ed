#pragma once
// Computed records of the structured values: an element's background
// (image, gradient, repeat, attachment, origin, size, position), its
// transform list with origin, and box and text shadows, each read from the
// tokens of a declaration. The painter consumes them.

#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_token_sequence.h"
#include "pressbench/css/measure.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TBaseElementStyle;
class THtImage;

enum TBackgroundSize : std::uint8_t
{
    bsAuto,
    bsSize,
    bsCover,
    bsContain
};

enum TGradientDirection : std::uint8_t
{
    gsTop,
    gsLeft,
    gsRight,
    gsBottom,
    gsTopLeft,
    gsTopRight,
    gsBottomLeft,
    gsBottomRight
};

struct TGradientStop
{
    TMeasure Position;  // auto until given
    quint32 Color = 0;
    bool BareZero = false;  // written as the plain number 0
};

struct TGradient
{
    std::uint8_t Kind = 0;  // 0 linear, 1 radial
    TMeasure CenterX;
    TMeasure CenterY;
    TGradientDirection Direction = gsBottom;
    float Angle = 180;  // degrees
    std::vector<TGradientStop> Stops;
    bool HadImage = false;
    std::uint8_t Shape = 0;        // 0 unspecified, 1 circle, 2 ellipse
    std::uint8_t SizeKeyword = 0;  // 1 closest-side .. 4 farthest-corner, 5 radii
    qint32 RadiusCount = 0;
    TMeasure RadiusX;
    TMeasure RadiusY;
};

// Resolves a leading var() of a sequence in place (the style's operation).
using TCSSVarResolver = std::function<void(TCSSTokenSequence&)>;

class TElementBackground
{
public:
    TCSSVarResolver VarResolver;  // for var() colour stops
    QString ImageURL;             // as written; "data:" URLs whole
    QString LoadedURL;            // kept by the layout
    THtImage* Image = nullptr;    // not owned; set by the layout
    THtImage* SecondImage = nullptr;
    TGradient Gradient;
    TBackgroundRepeat Repeat = brRepeat;
    TBackgroundOrigin Origin = boPaddingBox;
    TBackgroundAttachment Attachment = baScroll;
    TBackgroundSize SizeKind = bsAuto;
    TMeasure SizeX;  // percentages of the inner width
    TMeasure SizeY;  // of the inner height
    TMeasure PositionX;
    TMeasure PositionY;
    TCSSTokens SizeXCalc;  // the calc tokens SizeX and SizeY point at
    TCSSTokens SizeYCalc;
    QString BaseURL;

    TElementBackground() = default;
    TElementBackground(const TElementBackground&) = delete;
    TElementBackground& operator=(const TElementBackground&) = delete;

    // Binds the measures to Style, with the percentage bases given.
    void Bind(IMeasureStyle* Style, const float* WidthBase, const float* HeightBase);
    void Assign(const TElementBackground& Source);
    void ClearImage();
    // Back to the values before any declaration; bindings and the resolver stay.
    void Reset();
    // Reads a background-image value or the whole background shorthand
    // (first layer only).
    void ReadBackground(TCSSTokenSequence& TS);
    // Reads one size value at the current token into M; a math function is
    // copied into Store first so that it outlives the declaration.
    static void DecodeSize(TMeasure& M, const TCSSTokenSequence& TS, TCSSTokens& Store);

private:
    void ReadLinearGradient(TCSSTokenSequence& TS);
    void ReadRadialGradient(TCSSTokenSequence& TS);
    void ReadRadialCenter(TCSSTokenSequence& TS);
    // Reads the stops up to ")" and places those without position evenly.
    void ReadStops(TCSSTokenSequence& TS);
    void ReadStopList(TCSSTokenSequence& TS);
    bool ReadStopColor(TCSSTokenSequence& TS, quint32& Color);
};

enum TTransformType : std::uint8_t
{
    ttNone,
    ttTranslate,
    ttTranslateX,
    ttTranslateY,
    ttTranslateZ,
    ttTranslate3d,
    ttRotate,
    ttRotateX,
    ttSkew,
    ttScale,
    ttScaleX,
    ttScaleY,
    ttMatrix,
    ttRotateZ,
    ttScale3d,
    ttSkewX,
    ttSkewY,
    ttMatrix3d,
    ttRotate3d,
    ttPerspective
};

struct TTransformItem
{
    TTransformType Type = ttNone;
    std::vector<TMeasure> Args;
};

struct TTransform
{
    float WidthBase = 0;  // border-box sizes, the bases of translations
    float HeightBase = 0;
    std::vector<TTransformItem> Items;
    TBaseElementStyle* Style = nullptr;  // not owned
    TMeasure OriginX;
    TMeasure OriginY;

    void Clear();
    void Decode(TCSSTokenSequence& TS);
    // The argument of that component; nil when absent unless Create adds
    // it. A pointer is valid until the next item is added.
    TMeasure* TranslateX(bool Create);
    TMeasure* TranslateY(bool Create);
    TMeasure* ScaleX(bool Create);
    TMeasure* ScaleY(bool Create);
    TMeasure* Rotate(bool Create);
    TMeasure* RotateX(bool Create);
    void ReadOrigin(TCSSTokenSequence& TS);

private:
    IMeasureStyle* MeasureStyle() const;
    TMeasure* Component(std::initializer_list<TTransformType> Types, bool Second, TTransformType CreateType,
                        float CreateValue, bool Create);
};

struct TElementShadow
{
    TMeasure X;
    TMeasure Y;
    TMeasure Blur;
    TMeasure Spread;
    quint32 Color = 0;
    float Opacity = 0;  // 1 complete, 0 incomplete
    bool Inset = false;
    bool UseTextColor = false;  // no colour was given
};

void ReadBoxShadow(TElementShadow& S, TCSSTokenSequence& TS);
void ReadTextShadow(TElementShadow& S, TCSSTokenSequence& TS);
bool IsNoShadow(const TElementShadow& S);

// Row-major 3 x 3 matrix of the 3D orientation of a transform value.
using TOrientationMatrix = std::array<std::array<double, 3>, 3>;
// The product of the functions of a transform value, identity for none.
TOrientationMatrix TransformOrientationMatrix(const TCSSTokens& Tokens);
