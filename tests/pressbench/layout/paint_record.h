#pragma once
// Painter tests: a recording canvas that also notes clips, shadows, text and
// links, and an element class ("x-rec") whose painting slots note their
// calls on that canvas before doing their work.

#include "call_log_canvas.h"
#include "style_test_document.h"

#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"

#include <QStringList>

#include <stdexcept>

class TRecordCanvas : public TCallLogCanvas
{
public:
    TRecordCanvas() : TCallLogCanvas(400, 300) {}

    void IntersectClip(const TRectF& R) override
    {
        Add(QStringLiteral("IntersectClip"), {R.Left, R.Top, R.Right, R.Bottom});
        TCallLogCanvas::IntersectClip(R);
    }
    void IntersectClip(THtPath& Path) override
    {
        Add(QStringLiteral("IntersectClipPath"), {});
        TCallLogCanvas::IntersectClip(Path);
    }
    void DrawShadow(THtPath* Path, const THtShadowProps& Props) override
    {
        Add(QStringLiteral("DrawShadow"), {});
        TCallLogCanvas::DrawShadow(Path, Props);
    }
    void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h) override
    {
        Add(QStringLiteral("FillEllipse"), {X, Y, w, h});
        TCallLogCanvas::FillEllipse(Brush, X, Y, w, h);
    }
    void DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                    qint32 AFirstChar, qint32 ALength) override
    {
        Add(QStringLiteral("DrawString"), {R.Left, R.Top, R.Right, R.Bottom});
        Texts.push_back(s.mid(AFirstChar - 1, ALength));
        TextFontStyles.push_back(Font.Style());
        TCallLogCanvas::DrawString(s, R, Font, TextStyle, AFirstChar, ALength);
    }
    void DrawLink(const TRectF& R, const QString& /*Href*/, bool IsAnchor) override
    {
        Add(IsAnchor ? QStringLiteral("Anchor") : QStringLiteral("Link"), {R.Left, R.Top, R.Right, R.Bottom});
    }
    void DrawWavyLine(float x1, float y1, float x2, float y2, THtPen& Pen) override
    {
        Add(QStringLiteral("DrawWavyLine"), {x1, y1, x2, y2});
        TCallLogCanvas::DrawWavyLine(x1, y1, x2, y2, Pen);
    }
    void BeginLink(const QString& /*Href*/, const QString& /*Title*/) override { Add(QStringLiteral("BeginLink"), {}); }
    void EndLink() override { Add(QStringLiteral("EndLink"), {}); }

    void Add(const QString& Name, std::vector<float> Args) { Calls.push_back({Name, 0, 0, hpsSolid, lcFlat, Args}); }
    // The names of the calls that are among Only, in order.
    QStringList Order(const QStringList& Only) const
    {
        QStringList R;
        for (const TCanvasCall& C : Calls)
            if (Only.contains(C.Name))
                R << C.Name;
        return R;
    }
    QStringList Texts;
    // The font style of each DrawString at the moment of the call.
    std::vector<THtFontStyles> TextFontStyles;
};

class TRecElement : public TElement
{
    HT_NODE_CLASS(TRecElement)

public:
    // Content painting fails, to test that painters restore the surface.
    static inline bool ThrowInContent = false;
    void FillBackground(const THtDrawInfo& DI) override
    {
        Note(QStringLiteral("FillBackground"));
        TElement::FillBackground(DI);
    }
    void DrawBorder(const THtDrawInfo& DI) override
    {
        Note(QStringLiteral("DrawBorder"));
        TElement::DrawBorder(DI);
    }
    void DrawOutline(const THtDrawInfo& DI) override
    {
        Note(QStringLiteral("DrawOutline"));
        TElement::DrawOutline(DI);
    }
    void DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI) override
    {
        Note(QStringLiteral("Content"));
        if (ThrowInContent)
            throw std::runtime_error("content failed");
        TElement::DrawInnerElements(Flow, DI);
    }
    void DrawBlock(TFlow* Flow, const THtDrawInfo& DI) override
    {
        Note(QStringLiteral("DrawBlock"), float(DI.ZIndex));
        TElement::DrawBlock(Flow, DI);
    }
    void DrawInline(TFlow* Flow, const THtDrawInfo& DI) override
    {
        Note(QStringLiteral("DrawInline"), float(DI.ZIndex));
        TElement::DrawInline(Flow, DI);
    }

private:
    void Note(const QString& Name, float Arg = 0)
    {
        if (auto* C = Document ? dynamic_cast<TRecordCanvas*>(Document->Surface.get()) : nullptr)
            C->Add(Name, {Arg});
    }
};

// A styled document with "x-rec" elements, painting on a recording canvas.
struct TRecordDocument
{
    explicit TRecordDocument(const QString& Html, const QString& Css = {})
    {
        StartStyleUnits();
        // Other tests may reset the class registry.
        RegisterElementClass(QStringLiteral("x-rec"), TRecElement::StaticClass());
        Doc = StyledDocument(Css, Html, [](THtDocument& D) { D.SetCanvasClass(THtCanvasGP::StaticClass()); });
        auto C = std::make_unique<TRecordCanvas>();
        Canvas = C.get();
        Doc->Surface = std::move(C);
    }
    TElement& operator[](const char* Id) const { return ById(*Doc, QString::fromLatin1(Id)); }
    // Draws E in the layer Z at the offset (CX, CY).
    void Draw(TElement& E, int Z = 0, float CX = 0, float CY = 0) const
    {
        THtDrawInfo DI;
        DI.ZIndex = Z;
        DI.CX = CX;
        DI.CY = CY;
        E.Draw(nullptr, DI);
    }

    std::unique_ptr<THtDocument> Doc;
    TRecordCanvas* Canvas = nullptr;
};

// Appends a block of E to F's chain: a text run of the 1-based characters
// Start..Start + Count - 1, or (Count 0) a box run with Flags.
inline THtLineBlock* AddRun(TFlow& F, TElement& E, int Line, float Left, float Width, int Start = 0, int Count = 0,
                            THtTextRunFlags Flags = {trfText})
{
    if (!E.LineBlocks)
        E.LineBlocks = std::make_unique<THtLineBlocks>();
    THtLineBlock* B = E.LineBlocks->CreateBlock(&E);
    B->Flags = Flags;
    B->Start = Start;
    B->Count = Count;
    B->Line = Line;
    B->Left = Left;
    B->Top = float(Line) * 20;
    B->LogicalWidth = Width;
    B->LogicalHeight = 20;
    if (F.LastBlock)
        F.LastBlock->SetNextBlock(B);
    else
        F.FirstBlock = B;
    F.LastBlock = B;
    return B;
}
