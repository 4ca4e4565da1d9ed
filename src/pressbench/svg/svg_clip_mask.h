#pragma once
// Clip paths and masks of SVG elements, both applied as canvas clip regions.
// A clip-path reference clips to the union of its children's outlines. A
// mask is never rendered as luminance: it applies only when its content is
// exactly a clip region (opaque white shapes, and opaque black shapes that
// do not touch them); any other mask is ignored and the element paints
// unmasked.

#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_geometry.h"

#include <QString>

#include <array>
#include <vector>

class THtCanvas;
class THtCustomPath;
class THtNode;
class THtPath;
class TElement;
class TElementStyle;
class TSVGBaseElement;
class TSVGElementStyle;

// Set while a clip path in objectBoundingBox units is collected: shapes
// then add their raw numbers.
extern thread_local bool ClipUnitsBoundingBox;

enum TSvgSubpathOrientation : quint8
{
    soDegenerate,
    soPositive,
    soNegative,
    soComplex
};

struct TSvgMaskRegion
{
    TRectF Bounds;
    TSvgSubpathOrientation Orientation = soDegenerate;
};

enum TSvgMaskOutcome : quint8
{
    moFail,
    moAccepted,
    moEmpty
};

struct TSvgMaskAnalysis
{
    TSvgMaskOutcome Outcome = moEmpty;
    bool Disjoint = true;
    TRectF Bounds;
    std::vector<TSvgMaskRegion> Subpaths;  // at most 64
};

struct TSvgMaskState
{
    bool AlphaMode = false;
    bool HasWhite = false;
    int ShapeCount = 0;
    TRectF WhiteBounds;
    std::vector<TSvgMaskRegion> Regions;  // at most 512
};

void ResolveSvgClipPath(TSVGBaseElement* E);
// True when a canvas state was saved (the caller restores it after painting).
bool ApplySvgClipPath(TSVGBaseElement* E, THtCanvas& Canvas);
void AddClipGeometry(TSVGBaseElement* Child, THtPath& Path, const THtMatrixData* Matrix);
void TransformRecordedPath(THtPath& Target, const THtCustomPath& Source, const THtMatrixData& Matrix);
// True when a canvas state was saved.
bool ApplySvgMask(TSVGBaseElement* E, THtCanvas& Canvas);
bool HasCssMask(TSVGBaseElement* E);
bool CollectMaskContent(TElement* Container, THtPath& Path, const THtMatrixData& Matrix, int Depth,
                        TSvgMaskState& State);
bool AddMaskShape(TSVGBaseElement* Shape, TSVGElementStyle* FillStyle, TSVGElementStyle* RuleStyle,
                  TSvgMaskState& State, const THtMatrixData& Matrix, THtPath& Path);
TSvgMaskAnalysis AnalyzeMaskPath(const THtCustomPath& Outline, const THtMatrixData& Matrix);
// -1 not representable, 0 paints nothing, 1 visible, 2 hides.
int SvgFillClass(const TSVGElementStyle& Style, bool AlphaMode);
bool HasVisibleStrokeStyle(const TSVGElementStyle& Style);
bool SvgStrokeIsUrl(const THtNode* E, const THtNode* Stop);
bool SvgFillIsCurrentColor(const THtNode* E, const THtNode* Stop);
bool SvgVisibilityAttrHidden(const THtNode* E);
bool IsSvgMaskHidden(TElement* Mask);
bool ReadMaskLength(const QString& Text, bool BoxMode, float Base, float Default, float& Value);
