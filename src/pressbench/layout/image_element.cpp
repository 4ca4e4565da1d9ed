/*
 * Turns an image address into a picture held by the document and works out the box that picture
 * gets. Attribute parsing stores the address, and LoadImage trades it for HI, a pointer into the
 * document's list, on which the sizing, alt text and cropping code all rely. Sizes combine natural
 * pixels, CSS lengths, page caps and a kept size that the pager can impose through KeepInRoom.
 * Restyling decides whether a broken picture becomes text or collapses, and that decision stands
 * until ClearJointMatrices drops it. Embedded pictures keep their bytes in HI, and src is filled
 * again only while a start tag is written.
 */
#include "pressbench/layout/image_element.h"

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/layout/box_computation.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/image_loader.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

QString WithoutLeadingSpace(const QString& Text)
{
    qsizetype I = 0;
    while (I < Text.size() && Text[I].isSpace())
        ++I;
    return Text.mid(I);
}

// S must not be null here; the wrappers CssLengthSet and CssSideDefinite do that check for their
// callers.
TMeasure CssSide(TElementStyle* S, bool Width)
{
    TMeasure M;
    if (Width)
        S->Width(M);
    else
        S->Height(M);
    return M;
}

// Being set only means not auto. CssSideDefinite asks more of the measure, so a side can be set
// here and still have no usable pixel value.
bool CssLengthSet(TElementStyle* S, bool Width)
{
    return S && !CssSide(S, Width).GetAuto();
}

// A declared max-width (max-height) in whole pixels; False when none.
bool CssMaxSide(TElementStyle* S, bool Width, float& Value)
{
    if (!S || !S->PropertySet[Width ? cspMaxWidth : cspMaxHeight])
        return false;
    TMeasure M;
    if (Width)
        S->MaxWidth(M);
    else
        S->MaxHeight(M);
    if (M.GetAuto())
        return false;
    Value = std::round(M.GetValue());
    return true;
}

bool ClipsOverflow(const TElementStyle* S)
{
    return S->OverflowX() != eoVisible || S->OverflowY() != eoVisible;
}

// An ancestor below the root that clips its overflow inside a box of
// definite CSS width and height.
bool InSizedOverflowBox(const TElement& E)
{
    const TElement* P = E.Parent();
    // The level limit ends the walk after 256 ancestors, however deep the tree is. The html and
    // body elements are passed over because their overflow does not count as a clipping box.
    for (int Level = 0; P && P != E.GetDocument() && Level < 256; ++Level, P = P->Parent()) {
        if (P->Tag() == u"html" || P->Tag() == u"body")
            continue;
        TElementStyle* S = P->Style();
        if (S && ClipsOverflow(S) && CssSideDefinite(S, true) && CssSideDefinite(S, false))
            return true;
    }
    return false;
}

// Any ancestor below the root that clips its overflow.
bool InOverflowBox(const TElement& E)
{
    const TElement* P = E.Parent();
    for (int Level = 0; P && P != E.GetDocument() && Level < 256; ++Level, P = P->Parent()) {
        if (P->Tag() == u"html" || P->Tag() == u"body")
            continue;
        if (P->Style() && ClipsOverflow(P->Style()))
            return true;
    }
    return false;
}

}  // namespace

bool CssSideDefinite(TElementStyle* S, bool Width)
{
    return S && IsDefiniteMeasure(CssSide(S, Width));
}

// Has no null check: call it only with a style that exists, normally after CssSideDefinite or
// CssLengthSet returned true.
float CssSidePixels(TElementStyle* S, bool Width)
{
    return CssSide(S, Width).GetValue();
}

// Accepts whole numbers only: "40PX" gives 40, while "50%", "12.5" and a bare "px" fail the
// conversion and give 0, which callers treat as no size.
int ParsePixelAttr(const QString& Text)
{
    QString T = Text.trimmed().toLower();
    if (T.size() > 2 && T.endsWith(u"px"))
        T = T.chopped(2).trimmed();
    bool Ok = false;
    const int V = T.toInt(&Ok);
    return Ok && V > 0 ? V : 0;
}

TImageElement::TImageElement() : TElement(QStringLiteral("img"))
{}

TImageElement::TImageElement(const QString& ATag) : TElement(ATag)
{}

void* TImageElement::InternalObject() const
{
    return HI;
}

void TImageElement::SetUrl(const QString& Value)
{
    FUrl = Value;
    SetAttr(QStringLiteral("src"), Value);
}

void TImageElement::ParseAttribute(const QString& Param, const QString& Value)
{
    const QString Old = FUrl;
    if (Param == u"src" || Param == u"xlink:href") {
        FUrl = WithoutLeadingSpace(Value);
        // Data addresses skip the decoding, which could alter their payload.
        if (!FUrl.startsWith(u"data:"))
            FUrl = DecodeFormURL(FUrl);
        // Short src addresses are mirrored into the content, from which LoadImage can recover an
        // empty FUrl. Long ones, typically embedded data, are not stored a second time.
        if (Param == u"src" && FUrl.size() < 1000)
            SetContent(FUrl);
    } else if (Param == u"hspace") {
        AddVirtualCSS2(QStringLiteral("margin-left"), Value + QStringLiteral("px"));
        AddVirtualCSS2(QStringLiteral("margin-right"), Value + QStringLiteral("px"));
    } else if (Param == u"vspace") {
        AddVirtualCSS2(QStringLiteral("margin-top"), Value + QStringLiteral("px"));
        AddVirtualCSS2(QStringLiteral("margin-bottom"), Value + QStringLiteral("px"));
    }
    // A new address makes the loaded picture stale. The prefix has to go with it, or
    // WithEmbeddedSrc would write the next picture's bytes under the old data header. HI is only
    // dropped, not freed, since the document's list owns it.
    if (FUrl != Old && HI) {
        HI = nullptr;
        InlinePrefix.clear();
        if (Document)
            Document->NeedRecalc = true;
    }
    TElement::ParseAttribute(Param, Value);
}

void TImageElement::LoadImage()
{
    if (FUrl.isEmpty() && !Content().isEmpty())
        FUrl = WithoutLeadingSpace(Content());
    if (FUrl.isEmpty() || !Document)
        return;
    // A surface that can refer to images by address is served with the address alone.
    const bool AddressOnly = Document->Surface && Document->Surface->ClassType()->GetFlags().Has(hcfSupportsImageRef);
    HI = Document->GetImage(FUrl, this, AddressOnly);
    if (!HI) {
        // Without a picture the address is forgotten, so a later call starts again from the
        // content.
        FUrl.clear();
    } else if (FUrl.startsWith(u"data:")) {
        // The data lives in the picture from now on.
        InlinePrefix = FUrl.left(FUrl.indexOf(u',') + 1);
        // WithEmbeddedSrc rebuilds the value from InlinePrefix and the bytes in HI whenever the
        // tag is written.
        SetAttr(QStringLiteral("src"), QString());
    }
}

bool TImageElement::Loaded() const
{
    return PictureValid();
}

bool TImageElement::Embedded() const
{
    // Both tests are needed: before loading only the address shows the data scheme, and a cropped
    // picture is known only by its prefix.
    return !InlinePrefix.isEmpty() || WithoutLeadingSpace(FUrl).startsWith(u"data:");
}

bool TImageElement::CssSideSet(bool Width) const
{
    return CssLengthSet(Style(), Width);
}

bool TImageElement::NeedsLoad()
{
    if (HI || !Document)
        return false;
    if (!Document->LazyImageLoading)
        return true;
    // Lazily loaded pictures size the box only where CSS leaves it open.
    TElementStyle* S = Style();
    // One definite side is enough to hold the load back; only a paged document with both sides
    // open needs the picture now.
    return Document->Paged && S && !CssSideDefinite(S, true) && !CssSideDefinite(S, false);
}

bool TImageElement::AttrSizeForBroken(float& Width, float& Height) const
{
    TElementStyle* S = Style();
    // Equal answers mean CSS sets both sides or neither, and then the attributes are not used.
    // With only a CSS width, attributes 200 and 100 yield 200 x 100, from which CalcImageSize
    // takes the ratio 2.
    if (Tag() != u"img" || PictureValid() || !S || CssLengthSet(S, true) == CssLengthSet(S, false))
        return false;
    Width = float(ParsePixelAttr(GetAttribute(u"width")));
    Height = float(ParsePixelAttr(GetAttribute(u"height")));
    return Width > 0 && Height > 0;
}

bool TImageElement::GetNaturalSize(float& Width, float& Height, bool& KeepRatio)
{
    KeepRatio = true;
    TElementStyle* S = Style();
    // Hidden pictures and those replaced by alt text leave before NeedsLoad, so measuring them
    // never starts a load.
    if ((S && S->Display() == dsNone) || FAltMode)
        return false;
    if (NeedsLoad())
        LoadImage();
    if (PictureValid()) {
        Width = float(HI->Width);
        Height = float(HI->Height);
        return true;
    }
    if (AttrSizeForBroken(Width, Height))
        return true;
    // A picture still on its way reports no size, so the 16 x 16 fallback goes only to one that is
    // absent, failed, or loaded but not valid.
    if (CssLengthSet(S, true) || (HI && HI->LoadState != hisFailed && HI->LoadState != hisLoaded))
        return false;
    Width = Height = 16;
    ContentWidth = ContentHeight = 16;
    return true;
}

// Computes the caps in three steps: the document's page caps, less the offset in the flow, then
// the size kept by KeepInRoom. MaxWidth, MaxHeight and CalcImageSize all read the caps here, which
// keeps the layout and the picture's own sizing in agreement.
bool TImageElement::PageCapActive(float& CapW, float& CapH) const
{
    CapW = CapH = 0;
    if (Tag() != u"img" || !Document || FAltMode)
        return false;
    CapW = Document->ImgPageCapWidth;
    CapH = Document->ImgPageCapHeight;
    if (CapW <= 0 || CapH <= 0)
        return false;
    // A clipping box of fixed size already limits what shows, so the page caps are withdrawn and
    // zeroed for the caller.
    if (InSizedOverflowBox(*this)) {
        CapW = CapH = 0;
        return false;
    }
    float DX = 0;
    float DY = 0;
    const TElementPosition P = Position();
    // Content above the picture in the flow uses up part of the page, but at most half of the cap
    // is given away: with a cap of 800, an offset of 100 leaves 700 and an offset of 600 leaves
    // 400. Absolute and fixed boxes are not placed by the flow, so they keep the full cap.
    if ((P == epStatic || P == epRelative) && GetStaticFlowOffset(DX, DY) && DY > 0)
        CapH -= std::min(CapH / 2, DY);
    if (FKeepHeight > 0 && FKeepWidth > 0) {
        CapH = std::min(FKeepHeight, CapH);
        CapW = std::min(FKeepWidth, CapW);
    }
    return CapW > 0 && CapH > 0;
}

bool TImageElement::PageCapKeepsRatio(double& ARatio) const
{
    ARatio = 0;
    TElementStyle* S = Style();
    if (!PictureValid() || HI->Width <= 0 || HI->Height <= 0 || !S || S->BoxSizing() != bsContentbox
        || InOverflowBox(*this))
        return false;
    const bool W = CssLengthSet(S, true);
    const bool H = CssLengthSet(S, false);
    const double Natural = double(HI->Width) / HI->Height;
    if (!W && !H)
        return false;
    // With one side set the other follows the picture, so the natural ratio is the one to keep.
    if (W != H) {
        ARatio = Natural;
        return true;
    }
    if (!CssSideDefinite(S, true) || !CssSideDefinite(S, false))
        return false;
    const double CW = CssSidePixels(S, true);
    const double CH = CssSidePixels(S, false);
    if (CW <= 0 || CH <= 0)
        return false;
    ARatio = CW / CH;
    // Two CSS sides count as proportional when they are within 2 percent of the natural ratio. For
    // a 400 x 200 picture, 300 x 151 passes and its own ratio of about 1.99 is kept, while 300 x
    // 200 fails and each side is capped alone.
    if (std::fabs(ARatio / Natural - 1) <= 0.02)
        return true;
    ARatio = 0;
    return false;
}

float TImageElement::CappedMax(bool Width) const
{
    const float BaseW = TElement::MaxWidth();
    const float BaseH = TElement::MaxHeight();
    float CapW = 0;
    float CapH = 0;
    if (!PageCapActive(CapW, CapH))
        return Width ? BaseW : BaseH;
    // With caps of 600 x 400, larger base maxima and a kept ratio of 2, the width limit stays 600
    // because 400 * 2 is 800, and the height limit drops to 300 because 600 / 2 is smaller than
    // 400.
    float Result = Width ? std::min(CapW, BaseW) : std::min(CapH, BaseH);
    // A kept ratio carries the other side's cap over.
    if (double Ratio = 0; PageCapKeepsRatio(Ratio))
        Result = std::min(Result, Width ? float(std::min(CapH, BaseH) * Ratio) : float(std::min(CapW, BaseW) / Ratio));
    return Result;
}

float TImageElement::MaxWidth() const
{
    return CappedMax(true);
}

float TImageElement::MaxHeight() const
{
    return CappedMax(false);
}

// Builds the size in a fixed order: attributes or natural size, CSS sides, maxima and page caps,
// the 16 x 16 fallback, then minimums. Later steps override earlier ones, so moving one changes
// which rule wins.
void TImageElement::CalcImageSize()
{
    TElementStyle* S = Style();
    if (!S)
        return;
    float CW = 0;
    float CH = 0;
    float R = 1;
    float AW = 0;
    float AH = 0;
    const bool AttrSize = AttrSizeForBroken(AW, AH);
    if (AttrSize) {
        CW = AW;
        CH = AH;
        R = AW / AH;
    }
    const bool CssW = CssLengthSet(S, true);
    const bool CssH = CssLengthSet(S, false);
    const bool Valid = PictureValid();
    // Tells whether both sides rest on something real. Without it one side may still be zero, so
    // maxima, caps and minimums are left out.
    const bool Basis = AttrSize || Valid || (CssW && CssH);
    if (Valid) {
        const float Scale = S->Zoom() * Document->FontScale;
        CW = float(HI->Width) * Scale;
        CH = float(HI->Height) * Scale;
        // R stays 1 for a picture of almost no height, which avoids dividing by zero.
        if (CH > 0.01f)
            R = CW / CH;
    }
    // A declared side is bounded by its minimum before the other side
    // follows it, as in the layout.
    if (CssW) {
        CW = std::max(CssSidePixels(S, true), MinWidth());
        if (!CssH && (AttrSize || Valid))
            CH = CW / R;
    }
    if (CssH) {
        CH = std::max(std::round(CssSidePixels(S, false)), MinHeight());
        if (!CssW && (AttrSize || Valid))
            CW = CH * R;
    }
    float CapW = 0;
    float CapH = 0;
    const bool Capped = PageCapActive(CapW, CapH);
    double Ratio = 0;
    if (Capped && Basis && PageCapKeepsRatio(Ratio) && CW > 0 && CH > 0) {
        float LimW = CapW;
        float LimH = CapH;
        if (float MaxW = 0; CssMaxSide(S, true, MaxW) && MaxW < LimW)
            LimW = MaxW;
        if (float MaxH = 0; CssMaxSide(S, false, MaxH) && MaxH < LimH)
            LimH = MaxH;
        // One factor shrinks both sides, so the ratio survives. A box of 800 x 400 under limits of
        // 600 x 250 first gets 0.75, but 400 * 0.75 is 300 and still too high, so the factor
        // becomes 250 / 400 = 0.625 and the result is 500 x 250.
        float K = 1;
        if (CW > LimW)
            K = LimW / CW;
        if (LimH < CH * K)
            K = LimH / CH;
        CW *= K;
        CH *= K;
    } else if (Basis) {
        if (float MaxH = 0; CssMaxSide(S, false, MaxH)) {
            CH = std::min(MaxH, CH);
            // The width follows only when CSS leaves it open; a declared side is never rewritten
            // by the other side's maximum.
            if (!CssW)
                CW = CH * R;
        }
        if (float MaxW = 0; CssMaxSide(S, true, MaxW)) {
            CW = std::min(MaxW, CW);
            if (R != 0 && !CssH)
                CH = CW / R;
        }
        if (Capped) {
            const auto CapWidth = [&] {
                if (CW > CapW) {
                    CW = CapW;
                    if (R != 0 && !CssH)
                        CH = CapW / R;
                }
            };
            CapWidth();
            if (CH > CapH) {
                CH = CapH;
                if (!CssW)
                    CW = CapH * R;
            }
            // Capping the height can widen the box again. With a CSS height of 800, a ratio of 2
            // and caps of 600 x 400, the first pass gives 600 x 800, the height cap then sets 800
            // x 400, and this second pass brings the width back to 600.
            CapWidth();
        }
    }
    if (CW == 0 && (!HI || HI->LoadState == hisFailed))
        CW = CH = 16;
    // Then the minimums bound both sides, as in the layout, without
    // carrying the ratio over.
    if (Basis) {
        CW = std::max(CW, MinWidth());
        CH = std::max(CH, MinHeight());
    }
    ContentWidth = CW;
    ContentHeight = CH;
}

// Tries a smaller size and keeps it only if the box really follows. A 600 x 400 picture with an
// overflow of 50 and a spare of 2 is tried at 522 x 348.
bool TImageElement::KeepInRoom(float AOverflow, float ASpare, float AUsableH)
{
    if (Tag() != u"img" || !Document || !PictureValid() || AOverflow <= 0 || AUsableH <= 0 || InnerWidth() <= 0
        || InnerHeight() <= 0)
        return false;
    // Repeated calls are measured against the height before the first shrink, so several small
    // steps cannot take the picture below half of it.
    const float Orig = FKeepOrigHeight > 0 ? FKeepOrigHeight : InnerHeight();
    // Pictures lower than half the usable page height are not shrunk.
    if (Orig < AUsableH * 0.5f)
        return false;
    const float NewH = InnerHeight() - AOverflow - ASpare;
    if (NewH < Orig * 0.5f)
        return false;
    const float NewW = InnerWidth() * NewH / InnerHeight();
    const float OldW = FKeepWidth;
    const float OldH = FKeepHeight;
    const float OldOrig = FKeepOrigHeight;
    if (FKeepOrigHeight <= 0)
        FKeepOrigHeight = InnerHeight();
    // These values reach the layout through PageCapActive as tighter caps, which is why they must
    // be stored before the box is recalculated.
    FKeepWidth = NewW;
    FKeepHeight = NewH;
    const auto RecalcBox = [this] {
        ApplyNaturalSize(MaxWidth(), MinWidth(), OuterDeltaY() + InnerDeltaY(), OuterDeltaX() + InnerDeltaX());
    };
    RecalcBox();
    // One pixel of tolerance absorbs rounding. If the box did not shrink as asked, for instance
    // because a minimum holds it open, the former values are restored and the box is recalculated
    // from them.
    if (InnerHeight() <= NewH + 1 && InnerWidth() <= NewW + 1)
        return true;
    FKeepWidth = OldW;
    FKeepHeight = OldH;
    FKeepOrigHeight = OldOrig;
    RecalcBox();
    return false;
}

void TImageElement::KeepUndo()
{
    // Leaves early so that an untouched picture is not laid out again for nothing.
    if (FKeepWidth <= 0 && FKeepHeight <= 0 && FKeepOrigHeight <= 0)
        return;
    FKeepWidth = FKeepHeight = FKeepOrigHeight = 0;
    ApplyNaturalSize(MaxWidth(), MinWidth(), OuterDeltaY() + InnerDeltaY(), OuterDeltaX() + InnerDeltaX());
}

bool TImageElement::CalcStyle(TCSSStyleSheet* Styles)
{
    // A size kept for a page belongs to the former layout, so each restyle starts without it.
    FKeepWidth = FKeepHeight = FKeepOrigHeight = 0;
    const TElement* P = Parent();
    // Read before the base call, which can change the calculated state this depends on.
    const bool Restyle = StyleCalculated() && !Flags.Has(efHasCounters) && (!P || P->StyleCalculated());
    bool Changed = TElement::CalcStyle(Styles);
    if (TElementStyle* S = Style(); S && S->FDisplay == dsInline)
        S->FDisplay = dsInlineBlock;
    // UpdateAltMode stands first in the condition because it must run even when the base call
    // already reported a change.
    if (Tag() == u"img")
        Changed = UpdateAltMode(Restyle, Styles) || Changed;
    return Changed;
}

bool TImageElement::UpdateAltMode(bool Restyle, TCSSStyleSheet* Styles)
{
    THtDocument* D = Document;
    TElementStyle* S = Style();
    if (!D || !S || !D->BrokenImageAlt || D->LazyImageLoading || D->BackgroundImageLoading || !D->ShowImages)
        return false;
    // The base restyle has computed the display afresh, so a decision already made is only applied
    // again, without another load.
    if (Restyle && FAltDecided) {
        ApplyAltDisplay();
        return false;
    }
    const bool OldMode = FAltMode;
    const bool OldCollapsed = FAltCollapsed;
    const QString Alt = GetAttribute(u"alt");
    const QString Text = Alt.trimmed();
    bool Candidate = HasAttribute(u"alt") && !Text.isEmpty();
    // An empty alt makes the picture a candidate for collapsing when CSS sets neither side, or
    // just one outside quirks mode. With both sides set the box stays.
    if (HasAttribute(u"alt") && Alt.isEmpty() && D->BrokenImageAltEmpty) {
        const bool W = CssLengthSet(S, true);
        const bool H = CssLengthSet(S, false);
        Candidate = (!W && !H) || (W != H && !IsQuirksMode());
    }
    const bool Hidden = S->Display() == dsNone || !Visible();
    bool Broken = false;
    if (Candidate && !Hidden) {
        // Whether the picture is broken is known only after trying, so the load happens during
        // styling. If it throws, the earlier mode and FAltDecided stay as they were.
        if (!HI) {
            try {
                LoadImage();
            } catch (...) {
                return false;
            }
        }
        Broken = !HI || HI->LoadState == hisFailed || !HI->IsValid();
        if (Broken && !Text.isEmpty() && AltTooSmall())
            Broken = false;
    }
    FAltMode = Broken && !Text.isEmpty();
    FAltCollapsed = Broken && Text.isEmpty();
    // A hidden picture was not tried, so the question stays open until a restyle finds it visible.
    FAltDecided = !Hidden;
    if (FAltMode || FAltCollapsed)
        ApplyAltDisplay();
    if (FAltMode)
        SetAltText(Text, Styles);
    else if (OldMode)
        if (auto* First = dynamic_cast<TTextElement*>(ChildElement(0)))
            DeleteChild(First);
    // Only a change of mode is reported and triggers a relayout; new text in the same mode is
    // handled by SetAltText.
    if (FAltMode == OldMode && FAltCollapsed == OldCollapsed)
        return false;
    D->NeedRecalc = true;
    D->NeedRepaint = true;
    return true;
}

// Tells whether the box holds its CSS size in alt mode. Otherwise ApplyAltDisplay removes width
// and height and the box follows the text.
bool TImageElement::AltKeepsBox() const
{
    TElementStyle* S = Style();
    if (!S)
        return false;
    return S->Display() != dsInlineBlock || IsFlexItem(this) || TableQueries().IsTableCell(this)
           || (IsQuirksMode() && (CssLengthSet(S, true) || CssLengthSet(S, false)));
}

// A box that keeps its size may have no room for text, and then the picture stays in its ordinary
// broken state. In quirks mode a lone height of 10 counts as 10 x 10 and is too small, while a
// lone 40 passes.
bool TImageElement::AltTooSmall() const
{
    if (!AltKeepsBox())
        return false;
    TElementStyle* S = Style();
    bool WDef = CssSideDefinite(S, true);
    bool HDef = CssSideDefinite(S, false);
    float W = WDef ? CssSidePixels(S, true) : 0;
    float H = HDef ? CssSidePixels(S, false) : 0;
    if (IsQuirksMode() && WDef != HDef) {
        // The side that is set stands for both.
        W = H = WDef ? W : H;
        WDef = HDef = true;
    }
    return (WDef && W < 29) || (HDef && H < 6);
}

void TImageElement::ApplyAltDisplay()
{
    TElementStyle* S = Style();
    if (!S)
        return;
    if (FAltCollapsed) {
        S->FDisplay = dsNone;
        Flags.Exclude(efVisible);
        return;
    }
    if (!FAltMode)
        return;
    // Deleting the declared sides lets the alt text determine the size of the box.
    if (!AltKeepsBox()) {
        TCSSproperties Sides;
        Sides.set(cspWidth);
        Sides.set(cspHeight);
        S->DeleteProps(Sides);
    }
    const TElementPosition P = S->Position();
    const bool OwnLayer = S->PropertySet[cspOpacity] || S->PropertySet[cspTransform] || S->PropertySet[cspZIndex];
    // Plain text needs no layer of its own, so the stacking context is given up unless opacity,
    // transform, z-index, the position or the container role calls for it.
    if (!OwnLayer && P != epAbsolute && P != epFixed && P != epRunning && Container != this)
        Flags.Exclude(efStackingContext);
}

void TImageElement::SetAltText(const QString& Text, TCSSStyleSheet* Styles)
{
    auto* First = dynamic_cast<TTextElement*>(ChildElement(0));
    if (!First) {
        First = static_cast<TTextElement*>(AddChild(TTextElement::StaticClass()));
        // A new child is added last, but the alt text has to be child 0, where the other alt
        // methods look for it.
        if (Count() > 1)
            InsertBefore(ChildElement(0), First);
    }
    // Unchanged text keeps its calculated style.
    if (First->Content() != Text) {
        First->SetContent(Text);
        First->SetStyleCalculated(false);
    }
    // The children's pass links the text to the picture's style.
    CalcChildrenStyle(Styles);
}

void TImageElement::ResetAltMode()
{
    // Must come before the flags are cleared, since FAltMode is what tells that the first child is
    // the alt text.
    if (FAltMode)
        if (auto* First = dynamic_cast<TTextElement*>(ChildElement(0)))
            DeleteChild(First);
    if (SelfFlow)
        SelfFlow->Reset();
    FAltMode = FAltCollapsed = FAltDecided = false;
    // Makes the next CalcStyle see an uncalculated style, so the alt decision is taken from the
    // start.
    SetStyleCalculated(false);
    if (Document) {
        Document->NeedRecalc = true;
        Document->NeedRepaint = true;
    }
}

void TImageElement::ClearJointMatrices()
{
    TElement::ClearJointMatrices();
    // Forgets the pointer without freeing it; the next measuring asks the document for the picture
    // again where NeedsLoad allows it.
    HI = nullptr;
    if (FAltDecided || FAltMode || FAltCollapsed)
        ResetAltMode();
}

template <class TWrite>
bool TImageElement::WithEmbeddedSrc(TWrite&& Write)
{
    const QByteArray Bytes = !InlinePrefix.isEmpty() && HI ? HI->AsBytes() : QByteArray();
    // With no embedded data, or no bytes to give, the tag is written with src as it stands.
    if (Bytes.isEmpty())
        return Write();
    SetAttr(QStringLiteral("src"), InlinePrefix + Base64EncodeRaw(Bytes));
    bool Result = false;
    try {
        Result = Write();
    } catch (...) {
        // The attribute is emptied on failure too, so the encoded copy does not outlive the call.
        SetAttr(QStringLiteral("src"), QString());
        throw;
    }
    SetAttr(QStringLiteral("src"), QString());
    return Result;
}

bool TImageElement::WriteHTMLStart(TFastString& FS)
{
    return WithEmbeddedSrc([&] { return TElement::WriteHTMLStart(FS); });
}

bool TImageElement::WriteFormattedStart(TFastString& FS, THtFormatFrame& Frame, bool& AfterBlock)
{
    return WithEmbeddedSrc([&] { return TElement::WriteFormattedStart(FS, Frame, AfterBlock); });
}

void TImageElement::ApplyUserSize()
{
    if (Document && Document->SizingFreeAspect) {
        CropToSizingRect();
    } else {
        TElementStyle* S = Style();
        // A dragged side wins, an auto side is fixed at its present size, and a side already set
        // by CSS gives -1 and is left alone. With a user width of 200 and an auto height of 150.4,
        // the result is 200 x 150.
        const auto Side = [&](qint32 User, float Content, bool Width) {
            if (User >= 1)
                return User;
            if (!CssLengthSet(S, Width) && Content != 0)
                return qint32(std::lround(Content));
            return -1;
        };
        const qint32 W = Side(UserWidth(), ContentWidth, true);
        const qint32 H = Side(UserHeight(), ContentHeight, false);
        if (W > 0) {
            AddCSS(QStringLiteral("width:%1px;").arg(W), true, 0);
            SetAttrI(QStringLiteral("width"), W);
        }
        if (H > 0) {
            AddCSS(QStringLiteral("height:%1px;").arg(H), true, 0);
            SetAttrI(QStringLiteral("height"), H);
        }
        NotifyParent(this, 1, 0);
    }
    // Runs after a resize and after a crop, even one that changed nothing, so no dragged size is
    // left for the next session.
    SetUserWidth(0);
    SetUserHeight(0);
    EndSizing();
}

// Cuts the picture down to the sizing frame by decoding it, cropping its pixels and storing the
// result as an embedded PNG. Any step that fails before that leaves the present picture in place.
void TImageElement::CropToSizingRect()
{
    TRectF Sizing;
    SelectionFrameRect(Sizing);
    const TRectF& O = OuterRect;
    // The intersection with the outer box means that dragging outwards cannot add area.
    const TRectF Crop{std::max(O.Left, Sizing.Left), std::max(O.Top, Sizing.Top), std::min(O.Right, Sizing.Right),
                      std::min(O.Bottom, Sizing.Bottom)};
    const float OW = O.Right - O.Left;
    const float OH = O.Bottom - O.Top;
    const std::shared_ptr<IHtImageConverter> Converter = THtDocumentConverter::Pictova();
    if (!PictureValid() || !Converter || OW <= 0 || OH <= 0 || Crop.Right <= Crop.Left || Crop.Bottom <= Crop.Top)
        return;
    // A frame within one pixel of the box on both sides counts as no crop, which spares a needless
    // re-encoding.
    if (std::fabs((Crop.Right - Crop.Left) - OW) <= 1 && std::fabs((Crop.Bottom - Crop.Top) - OH) <= 1)
        return;
    const QByteArray Bytes = HI->AsBytes();
    THtBitmapData Bitmap;
    bool Decoded = false;
    switch (HI->ImageType) {
    case hitBMP: {
        // BMP is decoded by Qt instead of the converter. The conversion to 32 bits fixes four
        // bytes per pixel, which the row copy relies on.
        const QImage Image = QImage::fromData(Bytes, "BMP").convertToFormat(QImage::Format_ARGB32);
        if (!Image.isNull()) {
            Bitmap.Create(Image.width(), Image.height(), 32);
            for (int Y = 0; Y < Image.height(); ++Y)
                std::copy_n(Image.constScanLine(Y), std::size_t(Image.width()) * 4, Bitmap.GetScanLine(Y));
            Decoded = true;
        }
        break;
    }
    case hitJPEG: Decoded = Converter->DecodeJPEG(Bytes, Bitmap); break;
    case hitPNG: Decoded = Converter->DecodePNG(Bytes, Bitmap); break;
    case hitGIF: Decoded = Converter->DecodeGIF(Bytes, Bitmap); break;
    default: break;
    }
    if (!Decoded || Bitmap.Width() <= 0 || Bitmap.Height() <= 0)
        return;
    // Converters encode rows of 32-bit pixels.
    if (Bitmap.PixelBits() != 32)
        Bitmap.Convertto32(nullptr);
    // Maps displayed units to picture pixels. An 800 pixel wide picture shown at 400 has a factor
    // of 2, so a crop from 50 to 300 takes pixels 100 to 600.
    const float SX = float(HI->Width) / OW;
    const float SY = float(HI->Height) / OH;
    const TRect Pixels{int(std::lround((Crop.Left - O.Left) * SX)), int(std::lround((Crop.Top - O.Top) * SY)),
                       int(std::lround((Crop.Right - O.Left) * SX)), int(std::lround((Crop.Bottom - O.Top) * SY))};
    Bitmap.Crop(Pixels);
    QByteArray Png;
    if (!Converter->EncodePNG(Bitmap, Png) || Png.isEmpty())
        return;
    // Whatever the source format was, the bytes are PNG now, so the prefix has to say so for
    // WithEmbeddedSrc.
    InlinePrefix = QStringLiteral("data:image/png;base64,");
    HI = Document->GetImage(InlinePrefix + Base64EncodeRaw(Png), this, false);
    Document->NeedRecalc = true;
}
