/*
 * Boots the library units on first use, hands tests documents that are ready to inspect, and turns
 * drawing into plain data. A test makes the recording canvas the surface of a document, paints,
 * and then reads the log. Every logged call appends to Calls and to Paths together, so one index
 * names the same call in both, while clips just raise two counters.
 */
#pragma once
// Helpers of the SVG tests: the units a document needs, documents parsed
// from markup, and a canvas that logs the drawing calls it receives.

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/svg/svg_registration.h"
#include "pressbench/svg/svg_root.h"

#include <QString>

#include <memory>
#include <vector>

inline void StartSvgUnits()
{
    // The static local runs the start-up calls on the first pass through here and skips them
    // later, so each helper can call this freely.
    static const bool Started = [] {
        InitHtUtilities();
        InitCSSEngineUnit();
        InitLayoutUnit();
        RegisterSvgUnit();
        return true;
    }();
    (void)Started;
}

// Html parsed, with the content of every svg root styled and boxed (which
// painting does lazily).
inline std::unique_ptr<THtDocument> ParseSvgDocument(const QString& Html)
{
    StartSvgUnits();
    auto Doc = std::make_unique<THtDocument>();
    Doc->Parse(Html);
    // The walk starts at the document node and visits the whole tree. Nested svg elements are
    // passed over, because only an outermost root is asked to prepare its content.
    for (THtNode* N = Doc.get(); N; N = N->NextNode())
        if (auto* Root = dynamic_cast<TSVGElement*>(N); Root && Root->IsOutermost())
            Root->PrepareContent(nullptr);
    return Doc;
}

// The cast gives null when the node found is of another type, so a test that dereferences the
// result at once relies on its own markup.
template <class T>
T* SvgById(THtDocument& Doc, const QString& Id)
{
    return dynamic_cast<T*>(Doc.FindNodebyAttr(u"", u"id", Id));
}

// One logged drawing call: its name, colour, pen width and numbers.
struct TSvgCall
{
    QString Name;
    quint32 Color = 0;
    // Stays 0 for calls made with a brush, as does Dashed.
    float Width = 0;
    // The numbers in the order of the call: position and size for plain rectangles, but four edges
    // and two radii for rounded ones. Empty for path calls, whose outline goes to Paths.
    std::vector<float> Args;
    bool Dashed = false;
};

class TSvgRecordingCanvas : public THtCanvas
{
public:
    TSvgRecordingCanvas() : THtCanvas(THtCanvas::StaticClass()) {}

    void FillRectangle(THtBrush& B, float X, float Y, float W, float H) override
    {
        Log(u"FillRectangle", B, {X, Y, W, H});
    }
    void DrawRectangle(THtPen& P, float X, float Y, float W, float H) override
    {
        Log(u"DrawRectangle", P, {X, Y, W, H});
    }
    void FillRoundRect(THtBrush& B, const TRectF& R, float RX, float RY) override
    {
        Log(u"FillRoundRect", B, {R.Left, R.Top, R.Right, R.Bottom, RX, RY});
    }
    void RoundRect(THtPen& P, const TRectF& R, float RX, float RY) override
    {
        Log(u"RoundRect", P, {R.Left, R.Top, R.Right, R.Bottom, RX, RY});
    }
    void FillEllipse(THtBrush& B, float X, float Y, float W, float H) override { Log(u"FillEllipse", B, {X, Y, W, H}); }
    void DrawEllipse(THtPen& P, float X, float Y, float W, float H) override { Log(u"DrawEllipse", P, {X, Y, W, H}); }
    void DrawArc(THtPen& P, float X, float Y, float W, float H, float Start, float Sweep) override
    {
        Log(u"DrawArc", P, {X, Y, W, H, Start, Sweep});
    }
    void DrawLine(THtPen& P, float X1, float Y1, float X2, float Y2) override { Log(u"DrawLine", P, {X1, Y1, X2, Y2}); }
    void FillPath(THtBrush& B, THtPath& Path) override { Log(u"FillPath", B, {}, Path.AsString()); }
    void DrawPath(THtPen& P, THtPath& Path) override { Log(u"DrawPath", P, {}, Path.AsString()); }
    // The brush is dropped, so the entry carries the colour and width of the pen.
    void StrokePath(THtPen& P, THtBrush&, THtPath& Path) override { Log(u"StrokePath", P, {}, Path.AsString()); }
    // A clip is counted but not applied, so shapes lying wholly outside it still show up in Calls.
    void IntersectClip(const TRectF& /*R*/) override { ++RectClips; }
    void IntersectClip(THtPath& /*ClipPath*/) override { ++PathClips; }

    // The calls of Name in Color.
    int Count(const char16_t* Name, quint32 Color) const
    {
        int N = 0;
        for (const TSvgCall& C : Calls)
            N += C.Name == QStringView(Name) && C.Color == Color;
        return N;
    }

    std::vector<TSvgCall> Calls;
    std::vector<QString> Paths;
    int RectClips = 0;
    int PathClips = 0;

private:
    // The empty default for Path still adds an entry, which keeps Paths in step with Calls.
    void Log(const char16_t* Name, THtBrush& B, std::vector<float> Args, const QString& Path = QString())
    {
        Calls.push_back(TSvgCall{QString::fromUtf16(Name), B.Color(), 0, std::move(Args), false});
        Paths.push_back(Path);
    }
    void Log(const char16_t* Name, THtPen& P, std::vector<float> Args, const QString& Path = QString())
    {
        Calls.push_back(
            TSvgCall{QString::fromUtf16(Name), P.Color(), P.Width(), std::move(Args), !P.AbsoluteDashes().empty()});
        Paths.push_back(Path);
    }
};
