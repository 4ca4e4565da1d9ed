// Page size, orientation and margins: the @page rule, the page sections'
// attributes and the running header and footer bands.

#include "pressbench/layout/page_geometry.h"

#include "pressbench/css/css_value_readers.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/generated_content.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/running_elements.h"

#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Hostile sizes and margins stay within these bounds, so that the page
// arithmetic in whole pixels cannot overflow.
constexpr float MaxPageMM = 20000;
// Ten million is small enough that a float holds it exactly and that the sum of two margins still
// fits in a qint32.
constexpr qint32 MaxMarginPixels = 10000000;

// The @page rule as the computed style of a temporary "@page" element; the
// element leaves the document again on every exit. It changes no drawn flag
// of the tree, so the pager's UndrawnLog stays as valid as it was.
class TPageRule
{
public:
    // Doc.UndrawnLogValid is saved before the temporary child is added, so the value restored
    // later is the one from before any change to the tree.
    explicit TPageRule(THtDocument& ADoc) : Doc(ADoc), LogValid(ADoc.UndrawnLogValid)
    {
        E = AsElement(Doc.AddChild(TElement::StaticClass()));
        if (!E)
            return;
        E->SetTag(QStringLiteral("@page"));
        // The tag has to be set by now, because the style is computed for an element named
        // "@page".
        E->CalcStyle(Doc.Styles.get());
    }
    ~TPageRule()
    {
        // The child goes first and the flag is written back last, so whatever the removal does to
        // the flag is overwritten too.
        if (E)
            Doc.DeleteChild(E);
        Doc.UndrawnLogValid = LogValid;
    }
    TPageRule(const TPageRule&) = delete;
    TPageRule& operator=(const TPageRule&) = delete;

    // Null when no element could be made. Otherwise the style belongs to the temporary element, so
    // the pointer must not outlive this object.
    TElementStyle* Style() const { return E ? E->Style() : nullptr; }

private:
    THtDocument& Doc;
    const bool LogValid;
    TElement* E = nullptr;
};

float SurfaceScale(const THtDocument& Doc)
{
    return Doc.Surface ? Doc.Surface->ScaleFactor() : 1.0f;
}

float SurfaceDPI(const THtDocument& Doc)
{
    // A missing surface or a DPI of 0 or less falls back to 96, which also keeps the division in
    // ReadSizeText away from zero.
    return Doc.Surface && Doc.Surface->DPI() > 0 ? float(Doc.Surface->DPI()) : 96.0f;
}

// The whole pixels of a length token, when it gives a value.
bool LengthPixels(const QString& Token, IMeasureStyle* Style, qint32& Pixels)
{
    TMeasure M;
    M.Init(Style);
    M.Parse(Token);
    // A token that leaves the measure at auto counts as not being a length; Pixels then keeps its
    // old value.
    if (M.GetAuto())
        return false;
    Pixels = M.GetZoomedValue();
    return true;
}

qint32 BoundedMargin(qint32 Pixels)
{
    // The bound is symmetric because negative margins are allowed.
    return std::clamp(Pixels, -MaxMarginPixels, MaxMarginPixels);
}

// Millimetres of a page side; nothing below 0 (0 lets the caller decide).
float BoundedPageMM(float MM)
{
    return std::clamp(MM, 0.0f, MaxPageMM);
}

// Reads a size text ("A4 landscape", "100mm 50mm", "A5 fit") into the
// document's page size and orientation. Lengths turn into millimetres at
// the surface's DPI times MMScale. Answers whether the text ends in "fit".
bool ReadSizeText(THtDocument& Doc, const QString& Text, bool CaseInsensitive, float MMScale)
{
    const QStringList Tokens = Text.split(u' ', Qt::SkipEmptyParts);
    qsizetype Next = 0;
    float W = 0;
    float H = 0;
    if (!Tokens.isEmpty()) {
        if (NamedPageSize(Tokens[0], CaseInsensitive, W, H)) {
            Doc.PageWidthMM = W;
            Doc.PageHeightMM = H;
            Next = 1;
        } else {
            IMeasureStyle* Style = Doc.Style();
            // With MMScale 1 and 96 DPI, 96 pixels become 96 * 25.4 / 96 = 25.4 mm.
            const float ToMM = 25.4f * MMScale / SurfaceDPI(Doc);
            qint32 Px = 0;
            if (LengthPixels(Tokens[0], Style, Px)) {
                Doc.PageWidthMM = BoundedPageMM(float(Px) * ToMM);
                Next = 1;
                // The height changes only when a second length follows. "100mm" alone sets the
                // width and keeps the height the document already had.
                if (Tokens.size() > 1 && LengthPixels(Tokens[1], Style, Px)) {
                    Doc.PageHeightMM = BoundedPageMM(float(Px) * ToMM);
                    Next = 2;
                }
            }
        }
    }
    // Next is the index of the first token not used up by the size: 1 after a name or a single
    // length, 2 after two lengths, 0 when the first token is neither.
    const QString OrientationToken = Next < Tokens.size() ? Tokens[Next] : QString();
    // Every call sets the orientation: anything but a lower-case "landscape", including no token
    // at all, gives portrait, even if CaseInsensitive is true.
    Doc.Orientation = OrientationToken == u"landscape" ? coLandscape : coPortrait;
    // "fit" may follow the size directly or come after one more token. For "A5 fit" Rest is "fit";
    // for "A4 landscape fit" Rest is "landscape fit" and AfterOrientation is "fit".
    const QString Rest = Tokens.mid(Next).join(u' ');
    const QString AfterOrientation = Tokens.mid(Next + 1).join(u' ');
    return Rest == u"fit" || AfterOrientation == u"fit";
}

// Four blank-separated lengths (the fourth takes the rest of the text) as
// zoomed pixels; a length that does not parse gives 0.
void ReadMarginsText(const QString& Text, THtPageMargins& Margins)
{
    QStringList Parts = Text.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (Parts.size() > 4)
        Parts = Parts.mid(0, 3) << Parts.mid(3).join(u' ');
    // Missing lengths are not mirrored from the opposite side as in the CSS shorthand: "10px 20px"
    // sets top and right, while bottom and left become 0.
    const auto Pixels = [&Parts](qsizetype i) {
        qint32 Px = 0;
        return i < Parts.size() && LengthPixels(Parts[i], nullptr, Px) ? BoundedMargin(Px) : 0;
    };
    Margins.Top = Pixels(0);
    Margins.Right = Pixels(1);
    Margins.Bottom = Pixels(2);
    Margins.Left = Pixels(3);
}

float PageWidthPixelsAt(const THtDocument& Doc)
{
    // A width of 0 means not set and is taken as 210 mm. At 96 DPI and scale 1 that gives 96 * 210
    // / 25.4, about 794 pixels.
    const float W = Doc.PageWidthMM != 0 ? Doc.PageWidthMM : 210.0f;
    return SurfaceDPI(Doc) * W / (SurfaceScale(Doc) * 25.4f);
}

}  // namespace

bool NamedPageSize(const QString& Name, bool CaseInsensitive, float& WidthMM, float& HeightMM)
{
    const Qt::CaseSensitivity CS = CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The first entry of the table whose name matches decides. Without a match the two out
    // parameters are left as they were.
    for (int i = 0; i < PageSizeCount; ++i)
        if (QStringView(PageSizes[std::size_t(i)].Name).compare(Name, CS) == 0)
            return GetPageSize(i, WidthMM, HeightMM);
    return false;
}

float LayOutRunningBand(TElement& E)
{
    auto* C = dynamic_cast<TElement*>(E.Container);
    if (C)
        C->EnsureSelfFlow();
    // Both flags are set before the boxes are calculated, and nothing here takes them off again.
    E.SizeFlags.Include(sfFixedWidth);
    E.SizeFlags.Include(sfDefiniteWidth);
    E.CalcBoxes(nullptr);
    E.BeforeCalcLayout();
    E.CalcLayout();
    E.ReplaceOutOfFlow();
    // Content that overflows the box counts as well: an outer box 40 high with 60 of content and
    // an OuterDeltaY of 10 takes a band of 70.
    return std::max(E.OuterRect.Bottom - E.OuterRect.Top, E.OuterDeltaY() + E.ContentHeight);
}

// Settles the sheet first (print media, size, orientation) and then lets the chosen running
// elements raise the top and bottom margins. The order matters, because the bands are laid out and
// judged against the final page width.
void THtDocument::GetPageBounds(TCSSOrientation CustomOrientation, const QString& CustomPageSize,
                                float /*DefaultMarginMM*/)
{
    // The switch to print comes before the @page rule is read, so that the rule's style is
    // computed for print media. A document already in print media skips the recalculation.
    if (Media != cmPrint) {
        Media = cmPrint;
        Paged = true;
        RecalcStyles();
    }
    {
        // The inner scope removes the temporary element before any running element is laid out.
        const TPageRule Rule(*this);
        TElementStyle* S = Rule.Style();
        if ((S && S->PropertySet[cspSize]) || !CustomPageSize.isEmpty()) {
            // A custom size wins over the rule's size. S can be used unchecked here, since an
            // empty custom size gets past the condition only with a style present.
            const QString Text = CustomPageSize.isEmpty() ? S->PageSize().trimmed() : CustomPageSize;
            if (ReadSizeText(*this, Text, true, SurfaceScale(*this)))
                FitInOnePage = true;
            if (!CustomPageSize.isEmpty() && CustomOrientation == coDefault && S
                && S->RunningBlock().contains(u"landscape"))
                Orientation = coLandscape;
        }
    }
    // The caller's orientation overrides the one read from the text, and must do so before the
    // swap below: coLandscape turns 210 x 297 into 297 x 210. Portrait never swaps the sides.
    if (CustomOrientation != coDefault)
        Orientation = CustomOrientation;
    // A size that is landscape already stays: readers write "W H landscape"
    // for their wide pages.
    if (Orientation == coLandscape && PageHeightMM > PageWidthMM)
        std::swap(PageWidthMM, PageHeightMM);
    if (RunningElements.empty())
        return;

    // TextWidthNow and the message of BandTakesMargin both read PageWidthPixels, so it is set
    // first.
    PageWidthPixels = PageWidthPixelsAt(*this);
    const float TextWidth = TextWidthNow();
    const qint32 OldTop = PageMargins.Top;
    const qint32 OldBottom = PageMargins.Bottom;
    for (TElement* E : ChosenRunningElements()) {
        const float Band = LayOutRunningBand(*E);
        if (E->Style()->RunningBlock() == u"heading") {
            if (Band > float(PageMargins.Top))
                PageMargins.Top = BoundedMargin(LayoutRound(Band));
            PageMargins.Top = std::max(PageMargins.Top, BoundedMargin(LayoutRound(HeadingReach(E))));
        } else if (Band > float(PageMargins.Bottom))
            PageMargins.Bottom = BoundedMargin(LayoutRound(Band));
    }
    // The check waits until all bands have been seen and runs only for a margin that changed, so
    // an unchanged margin never counts as a runaway. A refused band puts the old margin back
    // whole.
    if (PageMargins.Top != OldTop && !BandTakesMargin(float(PageMargins.Top), true, TextWidth))
        PageMargins.Top = OldTop;
    if (PageMargins.Bottom != OldBottom && !BandTakesMargin(float(PageMargins.Bottom), false, TextWidth))
        PageMargins.Bottom = OldBottom;
}

// Builds the margins in layers: the default, the @page rule, the section's "margins", then
// "margins-even" on even pages. Each layer replaces the one before, whereas the running bands at
// the end can only enlarge the top and bottom.
void THtDocument::CalcPageMargins(bool MarginsOnly)
{
    // Starting afresh on every call keeps band heights from earlier calls from piling up. A side
    // the @page rule does not set stays at 15.
    PageMargins = {15, 15, 15, 15};
    {
        const TPageRule Rule(*this);
        if (TElementStyle* S = Rule.Style()) {
            TMeasure M;
            if (S->PropertySet[cspMarginTop]) {
                S->MarginTop(M);
                PageMargins.Top = BoundedMargin(M.GetZoomedValue());
            }
            if (S->PropertySet[cspMarginRight]) {
                S->MarginRight(M);
                PageMargins.Right = BoundedMargin(M.GetZoomedValue());
            }
            if (S->PropertySet[cspMarginBottom]) {
                S->MarginBottom(M);
                PageMargins.Bottom = BoundedMargin(M.GetZoomedValue());
            }
            if (S->PropertySet[cspMarginLeft]) {
                S->MarginLeft(M);
                PageMargins.Left = BoundedMargin(M.GetZoomedValue());
            }
        }
    }
    if (CurrentSection) {
        // A non-empty attribute replaces all four sides, so a side it leaves out becomes 0 and
        // does not fall back to the @page value.
        const QString Margins = CurrentSection->GetAttribute(u"margins");
        if (!Margins.isEmpty())
            ReadMarginsText(Margins, PageMargins);
        const QString Even = CurrentSection->GetAttribute(u"margins-even");
        if (!Even.isEmpty() && IsEvenPage(this))
            ReadMarginsText(Even, PageMargins);
    }
    // TextWidthNow takes this exit; it gets the margins without laying out any band and without
    // touching HFRunawayFooter.
    if (MarginsOnly)
        return;

    HFRunawayFooter = false;
    if (RunningElements.empty())
        return;
    PageWidthPixels = PageWidthPixelsAt(*this);
    float HeaderBand = 0;
    float FooterBand = 0;
    // Within a section only its own header and footer count, and a missing one leaves its band at
    // 0. Otherwise the tallest of the chosen running elements decides for each side.
    if (CurrentSection) {
        if (TElement* H = CurrentSection->Header())
            HeaderBand = std::max(LayOutRunningBand(*H), HeadingReach(H));
        if (TElement* F = CurrentSection->Footer())
            FooterBand = LayOutRunningBand(*F);
    } else {
        for (TElement* E : ChosenRunningElements()) {
            const float Band = LayOutRunningBand(*E);
            if (E->Style()->RunningBlock() == u"heading")
                HeaderBand = std::max({HeaderBand, Band, HeadingReach(E)});
            else
                FooterBand = std::max(FooterBand, Band);
        }
    }
    const float TextWidth = PageWidthPixels - float(PageMargins.Right) - float(PageMargins.Left);
    // A refused band becomes 0, so the std::max below leaves the margin as it was. For the footer
    // the refusal is also kept in HFRunawayFooter.
    if (!BandTakesMargin(float(LayoutRound(HeaderBand)), true, TextWidth))
        HeaderBand = 0;
    if (!BandTakesMargin(float(LayoutRound(FooterBand)), false, TextWidth)) {
        FooterBand = 0;
        HFRunawayFooter = true;
    }
    // With a top margin of 15, a band of 42 gives 42 and a band of 10 leaves 15.
    PageMargins.Top = std::max(PageMargins.Top, BoundedMargin(LayoutRound(HeaderBand)));
    PageMargins.Bottom = std::max(PageMargins.Bottom, BoundedMargin(LayoutRound(FooterBand)));
}

void THtDocument::ApplySectionPageSize(const QString& Size)
{
    // Size names are case-sensitive here and a trailing "fit" has no effect, as the answer is
    // dropped. An empty Size keeps the page's measures but still resets the orientation to
    // portrait.
    ReadSizeText(*this, Size, false, 1.0f);
    if (Orientation == coLandscape && PageHeightMM > PageWidthMM)
        std::swap(PageWidthMM, PageHeightMM);
}

bool THtDocument::BandTakesMargin(float ABand, bool AHeader, float ATextWidth)
{
    // Only a band higher than the text is wide is refused: 700 against a width of 600 fails, 600
    // passes. With a text width of 0 or less there is nothing to compare with, and the band is
    // accepted.
    if (!(ATextWidth > 0 && ABand > ATextWidth))
        return true;
    ++HFRunawayCount;
    HFRunawayInfo = QStringLiteral("%1 band %2 px > text width %3 px (sheet %4 px): not applied to the page margin")
                        .arg(AHeader ? QStringLiteral("heading") : QStringLiteral("footer"))
                        .arg(LayoutRound(ABand))
                        .arg(LayoutRound(ATextWidth))
                        .arg(LayoutRound(PageWidthPixels));
    return false;
}

float THtDocument::TextWidthNow()
{
    const THtPageMargins Saved = PageMargins;
    // The guard runs after the return value has been computed, so the result uses the fresh
    // margins while the caller finds its own unchanged. PageWidthPixels must already be up to
    // date.
    const auto Restore = qScopeGuard([&] { PageMargins = Saved; });
    CalcPageMargins(true);
    return PageWidthPixels - float(PageMargins.Right) - float(PageMargins.Left);
}

// Finds how far down the marked absolute children of the heading reach, looking at direct children
// only. The lowest bottom edge that stays under its own limit wins; 0 means none qualified.
float THtDocument::HeadingReach(TElement* Heading)
{
    if (!Heading)
        return 0;
    float Greatest = 0;
    int Limit = 0;
    for (int i = 0; i < Heading->Count(); ++i) {
        const TElement* C = Heading->ChildElement(i);
        if (!C || C->Flags.Has(efText) || C->Position() != epAbsolute || !C->HasAttribute(u"data-dud-hf-reach"))
            continue;
        // An attribute that is not a number reads as 0 and is rejected by the L > 0 test below.
        const int L = C->GetAttribute(u"data-dud-hf-reach").toInt();
        // With a padding top of 10 and a child bottom of 50 the reach is 60. A limit of 80 lets it
        // count, a limit of 60 does not, because the comparison is strict.
        const float Bottom = Heading->PaddingRect().Top + C->OuterRect.Bottom;
        if (L > 0 && Bottom < float(L) && Bottom > Greatest) {
            Greatest = Bottom;
            Limit = L;
        }
    }
    if (Greatest > 0) {
        ++HFReachCount;
        HFReachInfo = QStringLiteral("marked child of the heading reaches %1 px (limit %2 px): asked of the top margin")
                          .arg(LayoutRound(Greatest))
                          .arg(Limit);
    }
    return Greatest;
}
