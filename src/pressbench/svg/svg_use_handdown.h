#pragma once
// The style hand-down of a use element that paints a target of its own svg
// element in place: for one paint the use element's paint values (fill,
// stroke, rule, opacities, width, caps, joins, dashes) and font values
// (family, size, weight, italic) are written into the computed styles of
// the target's subtree, where every element's own declaration wins and
// passes its own value further down. Every overwritten value is recorded
// and put back, in reverse order, after the paint.

#include "pressbench/canvas/pen.h"
#include "pressbench/svg/svg_style.h"

#include <QString>

#include <memory>
#include <vector>

class TElement;
class TFlow;

enum TSvgPaintKind : quint8
{
    spFill,
    spStroke,
    spRule,
    spFillOp,
    spStrokeOp,
    spStrokeW,
    spCap,
    spJoin,
    spDash,
    spDashOff
};
using TSvgPaintKinds = quint16;  // one bit per TSvgPaintKind

using TSvgDashList = std::shared_ptr<const std::vector<float>>;

struct TSvgPaintVals
{
    quint32 Fill = 0;
    quint32 Stroke = 0;
    QString FillUrl;
    QString StrokeUrl;
    THtFillRule Rule = frNonZero;
    THtLineCap Cap = lcFlat;
    THtLineJoin Join = ljMiter;
    TSvgDashList Dash;
    float DashOff = 0;
    float FillOp = 1;
    float StrokeOp = 1;
    float StrokeW = 1;
};

struct TSvgPaintSave
{
    TSVGElementStyle* Style = nullptr;
    TSvgPaintVals Vals;
    TSvgPaintKinds Kinds = 0;
};
using TSvgPaintSaves = std::vector<TSvgPaintSave>;

struct TSvgFontSave
{
    TSVGElementStyle* Style = nullptr;
    float Em = 0;
    QString Family;
    THtFontStyles Bits;
};
using TSvgFontSaves = std::vector<TSvgFontSave>;

// Hands the use element's paints into Target's subtree, recording saves.
void SaveUsePaints(TSVGElementStyle& UseStyle, TElement* Target, TSvgPaintSaves& Saves);
void RestoreUsePaints(TSvgPaintSaves& Saves);
// Hands the use element's font into Target's subtree when text there can
// be laid out again for it.
void SaveUseFonts(TSVGElementStyle& UseStyle, TElement* Target, TSvgFontSaves& Saves);
void RestoreUseFonts(TSvgFontSaves& Saves);
// The bits of the text-style word (bold 0, italic 1, ..., black 10).
quint16 SvgFontStyleBits(THtFontStyles Styles);
THtFontStyles SvgFontStylesFromBits(quint16 Bits);
// 0 no text to lay out again, 1 text that can be, 2 text laid out in place.
int SvgTextLayoutState(TElement* Element);
