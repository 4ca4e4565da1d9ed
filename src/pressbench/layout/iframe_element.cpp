/*
 * Shows another document inside an element's box. LoadImage fetches the markup through the owning
 * document and parses it into a nested THtDocument, which DrawImage later paints onto the owner's
 * canvas. Size queries may trigger that load, so measuring can replace the nested document. Each
 * nested document points to its owner through FrameParent, and this chain is what stops endless
 * nesting.
 */
#include "pressbench/layout/iframe_element.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/paint/background_geometry.h"
#include "pressbench/layout/paint/canvas_state_guard.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A recording class measures with its reference back-end; the nested
// document measures (and paints) with that one.
THtCanvasClass FrameCanvasClass(THtCanvasClass Owner)
{
    if (const auto* Meta = dynamic_cast<const THtMetaCanvasClassInfo*>(Owner))
        return Meta->RefCanvas();
    return Owner;
}

}  // namespace

TIFrameElement::TIFrameElement() : TImageElement(QStringLiteral("iframe"))
{}

TIFrameElement::~TIFrameElement()
{
    // Has to run before the member is destroyed, because plain destruction would skip detaching
    // the nested nodes.
    FreeFrameDocument();
}

void TIFrameElement::FreeFrameDocument()
{
    if (!FFrameDocument)
        return;
    // Freed while an outer tree is freed, the nested nodes are freed after
    // their document: they must not look back at it.
    THtDocument* Frame = FFrameDocument.get();
    WalkElements(Frame, true, [Frame](TElement* E) {
        if (E != Frame)
            E->Document = nullptr;
        return true;
    });
    FFrameDocument.reset();
}

bool TIFrameElement::SizedByCSS() const
{
    TElementStyle* S = Style();
    // The hidden attribute is enough by itself, so a true result does not prove that both sides
    // are set.
    return HasAttribute(u"hidden") || (S && CssSideDefinite(S, true) && CssSideDefinite(S, false));
}

// Walks from the owning document up to the outermost one. A page already in that chain is refused
// silently, as when a.html frames b.html and that frames a.html again. The owner counts as 1, so
// under a limit of 3 a top document and two frames inside each other leave no room for another.
bool TIFrameElement::RefusesNesting(const QString& Resolved) const
{
    int Depth = 0;
    for (const THtDocument* D = Document; D; D = D->FrameParent) {
        if (D->CurrentFile == Resolved)
            return true;
        ++Depth;
    }
    if (Depth < THtDocument::MaxNestedDocuments)
        return false;
    ReportConversionCut(QStringLiteral("a frame nested more than %1 deep left out: nesting limit")
                            .arg(THtDocument::MaxNestedDocuments));
    return true;
}

// An existing nested document survives each early return; it is freed only once new markup has
// arrived.
void TIFrameElement::LoadImage()
{
    THtDocument* Owner = Document;
    if (Url().isEmpty() || !Owner || Owner->EditorMode)
        return;
    // Serves the nesting check and becomes the frame's CurrentFile, against which its own relative
    // addresses are combined. The fetch below gets the address as written.
    const QString Resolved = Owner->CurrentFile.isEmpty() ? Url() : CombineURL(Owner->CurrentFile, Url());
    if (RefusesNesting(Resolved))
        return;
    QString Html;
    Owner->GetURL(Url(), this, Html);
    if (Html.isEmpty())
        return;
    FreeFrameDocument();
    auto Frame = std::make_unique<THtDocument>(FrameCanvasClass(Owner->CanvasClass()));
    // Set before Parse, since frames within this one read their owner's handlers, file and parent
    // chain when they load.
    Frame->FrameParent = Owner;
    Frame->OnGetImage = Owner->OnGetImage;
    Frame->OnGetUrl = Owner->OnGetUrl;
    Frame->OnRepaint = Owner->OnRepaint;
    Frame->CurrentFile = Resolved;
    if (Frame->Surface && Owner->Surface)
        Frame->Surface->Scene.Scale = Owner->Surface->Scene.Scale;
    Frame->Parse(Html);
    // Stored only after parsing; if Parse throws, the element is left without a nested document.
    FFrameDocument = std::move(Frame);
}

// Without CSS sizes the answer does not depend on the nested document, even if loading it fails.
// With lazy loading, this method loads it only for paged output where neither side is definite.
bool TIFrameElement::GetNaturalSize(float& Width, float& Height, bool& KeepRatio)
{
    if (SizedByCSS())
        return TImageElement::GetNaturalSize(Width, Height, KeepRatio);
    KeepRatio = false;
    TElementStyle* S = Style();
    if (!S || S->Display() == dsNone)
        return false;
    // Kept as the owner's layout expects: every query rebuilds the nested
    // document while pictures load eagerly.
    if (Document && !Document->LazyImageLoading)
        LoadImage();
    else if (Document && Document->Paged && !CssSideDefinite(S, true) && !CssSideDefinite(S, false))
        LoadImage();
    // The usual CSS default size for a frame; KeepRatio is false, so one side does not scale the
    // other.
    Width = 300;
    Height = 150;
    return true;
}

void TIFrameElement::CalcImageSize()
{
    TElementStyle* S = Style();
    // The sides are checked again because SizedByCSS also holds for a merely hidden element, which
    // has to take its inner size instead.
    if (S && SizedByCSS() && CssSideDefinite(S, true) && CssSideDefinite(S, false)) {
        ContentWidth = CssSidePixels(S, true);
        ContentHeight = CssSidePixels(S, false);
        return;
    }
    ContentWidth = InnerWidth();
    ContentHeight = InnerHeight();
}

void TIFrameElement::DrawImage(const TRectF& Rect, const THtDrawInfo& DI)
{
    THtDocument* Owner = Document;
    THtCanvas* Surface = Owner ? Owner->Surface.get() : nullptr;
    if (!Surface || !Owner->ShowImages)
        return;
    // Must come first, as Box below is built from the content size it sets.
    CalcImageSize();
    const TRectF R{Rect.Left + DI.CX, Rect.Top + DI.CY, Rect.Right + DI.CX, Rect.Bottom + DI.CY};
    const TRectF Box{R.Left, R.Top, R.Left + ContentWidth, R.Top + ContentHeight};
    if (!RectInView(Box))
        return;
    if (FFrameDocument && !Owner->EditorMode) {
        // Lives to the end of this branch, so the border's clip covers the nested Draw but not the
        // selection fill after it.
        std::optional<TCanvasStateGuard> Saved;
        if (Flags.Has(efHasBorder)) {
            Saved.emplace(*Surface);
            const TRectF B = BorderRect();
            if (std::unique_ptr<THtPath> Path =
                    RoundedBoxPathXY(*this, TRectF{B.Left + DI.CX, B.Top + DI.CY, B.Right + DI.CX, B.Bottom + DI.CY}))
                Surface->IntersectClip(*Path);
        }
        // Copied at every draw because the owner's scale may have changed since the frame was
        // loaded.
        if (FFrameDocument->Surface)
            FFrameDocument->Surface->Scene.Scale = Surface->Scene.Scale;
        const TRect View{LayoutRound(R.Left), LayoutRound(R.Top), LayoutRound(R.Right), LayoutRound(R.Bottom)};
        FFrameDocument->Draw(Surface->Scene.Canvas, View, View, 0, 0, 0);
    } else if (ContentWidth > 0 && ContentHeight > 0 && !Owner->Paged) {
        DrawCaption(Box);
    }
    // Painted after the content so that the selection colour lies over it.
    if (!Owner->Selection.Empty() && Owner->Selection.InSelection(this))
        Surface->FillRectangle(Surface->GetBrush(AdaptBackColor(0x503030FFu)), Box.Left, Box.Top, ContentWidth,
                               ContentHeight);
    if (Owner->SizingElement == this)
        DrawSizingPreview(DI);
}

void TIFrameElement::DrawCaption(const TRectF& Box)
{
    THtCanvas* Surface = Document->Surface.get();
    Surface->DrawRectangle(Surface->GetPen(AdaptForeColor(0xFF909090u), 1), Box.Left, Box.Top, ContentWidth,
                           ContentHeight);
    const QString Text = QStringLiteral("IFRAME %1x%2").arg(LayoutRound(ContentWidth)).arg(LayoutRound(ContentHeight));
    // A scale of zero or less would spoil the text measurement, so 1 is used instead.
    const float Scale = Surface->Scene.Scale > 0 ? Surface->Scene.Scale : 1.0f;
    THtFont* Font =
        Document->FontCollection() ? Document->FontCollection()->GetFont(QStringLiteral("Arial"), {}, {}, 13) : nullptr;
    if (!Font)
        return;
    THtTextStyle Style;
    Style.Color = 0xFF4040F0u;
    const qint32 Length = qint32(Text.size());
    const float W = Document->CanvasClass()->MeasureString(Text, *Font, Style, Scale, 1, Length);
    // Centres the text: a box 300 wide and text 100 wide give an offset of 100. Text wider than
    // the box starts at its left edge.
    const float X = Box.Left + std::max((ContentWidth - W) / 2, 0.0f);
    // A height of 150 puts the text 65 down; a height of 12 would give -4 and is held at 0.
    const float Y = Box.Top + std::max(ContentHeight / 2 - 10, 0.0f);
    Surface->DrawString(Text, TRectF{X, Y, X + W, Y + 16}, *Font, Style, 1, Length);
}
