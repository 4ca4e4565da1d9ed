#pragma once
// Gradient paint servers: a fill or stroke url() naming a linearGradient or
// radialGradient becomes a brush of the painting canvas's class. The
// geometry (units, gradientTransform, href inheritance, stop normalisation)
// is settled here in user space; the canvas only interpolates. Gradients
// that the office importers write ("data-dud-css-line") keep their older
// construction.

#include "pressbench/dom/ht_geometry.h"

#include <QString>

#include <memory>
#include <vector>

class THtBrush;
class THtCanvas;
class THtNode;
class THtPath;
class TElement;
class TSVGBaseElement;

// The referenced gradient first, then those it inherits from; at most 64.
using TSvgGradChain = std::vector<THtNode*>;
constexpr int SvgMaxGradChain = 64;

TSvgGradChain CollectSvgGradientChain(TElement* Painted, THtNode* Gradient);
// The first non-empty value along the chain; SameKind consults only members
// with the first member's tag.
QString SvgChainAttribute(const TSvgGradChain& Chain, const QString& Name, bool SameKind);
// A gradient, or a solid brush for degenerate geometry; nil for no paint.
std::unique_ptr<THtBrush> BuildSvgGradientBrush(THtCanvas& Canvas, TSVGBaseElement* E, THtNode* Gradient,
                                                const TRectF& G, bool Stroke, float Opacity, const TRectF& F);
// QM_NO_EMPTYGRAD is "1": references to other elements than gradients
// paint with the legacy construction (read once per process).
bool SvgEmptyGradientsAllowed();
// The brush of E's fill reference over R; the caller owns it.
std::unique_ptr<THtBrush> SvgFillPaintServer(THtCanvas& Canvas, TSVGBaseElement* E, const TRectF& R);
// Strokes Path (or E's outline when nil) with the gradient of E's stroke
// reference; nothing when it names none.
void StrokeSvgWithGradient(THtCanvas& Canvas, TSVGBaseElement* E, const TRectF& R, THtPath* Path);
// The fill brush of E's reference from E's paint cache, made on a miss;
// owned by E.
THtBrush* SvgPaintServerBrush(THtCanvas& Canvas, TSVGBaseElement* E, const TRectF& R, float Opacity);
