// Placement of VML shapes relative to the page: page-relative shapes become
// fixed with a top from the page edge, and page-aligned shapes of headers
// and footers get explicit left or right offsets from the page width.

#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/vml/vml_nodes.h"
#include "pressbench/office/docx/vml/vml_support.h"

#include <array>

namespace {

// A section without the Path child gives an empty text, so callers compare and test it like a
// written value.
QString SectionValue(const THtXMLNode* Section, QStringView Path, QStringView Attr)
{
    const THtXMLNode* N = Section->NodebyName(Path);
    return N ? N->GetAttribute(Attr) : QString();
}

// Parses the style attribute afresh. Callers use it where the element's own values count, because
// Style may already have been changed by the steps that ran before.
TCSSStyleSet WrittenStyle(const THtXMLNode* Node)
{
    TCSSStyleSet S;
    S.Parse(Node->GetAttribute(u"style"));
    return S;
}

// The search starts at the parent, so a node is not inside itself.
bool InsideTag(const THtNode* Node, QStringView Tag)
{
    for (const THtNode* P = Node->Parent(); P; P = P->Parent())
        if (P->Tag() == Tag)
            return true;
    return false;
}

// Both page-width caches: the first counted section gives the width (and
// the left margin); ShiftedMargins also asks for two sections or more whose
// left margins differ.
bool CachedPageWidth(const TDOCXDocument* Doc, TDOCXVmlSectionCache& Cache, bool ShiftedMargins, double& Width)
{
    Width = 0;
    // A stored 0 stands for an earlier failure, so a document that has no usable width is not
    // scanned again either.
    if (Cache.Computed) {
        Width = Cache.Value;
        return Width > 0;
    }
    // The cache is marked as computed before the checks, so each early return below leaves a
    // remembered failure. Sections added after the first call are not seen.
    Cache = {true, 0};
    if (!Doc || Doc->Sections.empty())
        return false;
    QString W;
    QString Left;
    int Counted = 0;
    bool LeftDiffers = false;
    for (const THtXMLNode* S : Doc->Sections) {
        // The section properties inside w:sectPrChange are the former ones of a tracked change and
        // do not describe a page of the present document.
        if (S->Parent() && S->Parent()->Tag() == u"w:sectPrChange")
            continue;
        const QString SW = SectionValue(S, u"w:pgSz", u"w:w");
        const QString SL = SectionValue(S, u"w:pgMar", u"w:left");
        if (Counted == 0) {
            W = SW;
            Left = SL;
        } else if (SW != W) {
            // Widths are compared as text, so "12240" and "612pt" count as different although both
            // come to 816 pixels.
            return false;
        } else if (SL != Left) {
            LeftDiffers = true;
        }
        ++Counted;
    }
    // With ShiftedMargins, a single section fails, and so do two sections that both have 1440 on
    // the left; 1440 and 1800 pass.
    if (Counted == 0 || W.isEmpty() || (ShiftedMargins && (Counted < 2 || !LeftDiffers)))
        return false;
    Width = TwipsOrPointsToPixels(W);
    if (Width > 0)
        Cache.Value = Width;
    return Width > 0;
}

}  // namespace

// A twip is 1/1440 inch and CSS has 96 pixels to the inch, which makes 15 twips a pixel: "12240"
// gives 12240 / 15 = 816, and "612pt" gives 612 * 96 / 72 = 816 too.
double TwipsOrPointsToPixels(const QString& Text)
{
    if (Text.endsWith(QStringLiteral("pt")))
        return FastStrToFloat(QStringView(Text).chopped(2)) * 96 / 72;
    return FastStrToFloat(Text) / 15;
}

// Looks only at the last three characters: a digit, then a two-letter unit in lower case. "10pt"
// passes; "10 pt", "50%" and "auto" do not. The size test keeps the index from going below zero.
bool HasAbsoluteUnit(const QString& Text)
{
    if (Text.size() < 3 || !Text[Text.size() - 3].isDigit())
        return false;
    const QStringView Unit = QStringView(Text).right(2);
    return Unit == u"pt" || Unit == u"px" || Unit == u"in" || Unit == u"cm" || Unit == u"mm" || Unit == u"pc";
}

bool IsZeroOrAbsoluteLength(const QString& Text)
{
    return Text.isEmpty() || Text == u"0" || HasAbsoluteUnit(Text);
}

// A shape directly in a w:pict is top level, a member of a group is not. A node without a parent
// counts as top level.
bool TDOCXVMLNode::IsTopLevel() const
{
    const THtNode* P = THtNode::Parent();
    return !dynamic_cast<const TDOCXVMLNode*>(P) || dynamic_cast<const TDOCXPictNode*>(P);
}

// Gives "aligned" for a position such as "center", one of four page relations, or an empty text
// for the rest. ApplyVerticalRelation has no branch for "aligned", so those shapes keep their
// style there.
QString TDOCXVMLNode::VerticalRelation() const
{
    const QString V = Style.GetValue(u"mso-position-vertical");
    if (!V.isEmpty() && V != u"absolute")
        return QStringLiteral("aligned");
    const QString R = Style.GetValue(u"mso-position-vertical-relative");
    if (R == u"page" || R == u"top-margin-area" || R == u"margin" || R == u"bottom-margin-area")
        return R;
    return QString();
}

// Succeeds only when the sections agree, as text, on top margin, bottom margin and page height.
// The outputs may be filled even when the result is false, so callers must go by the result.
bool TDOCXVMLNode::UniformVerticalPageMetrics(double& Top, double& Bottom, double& Height) const
{
    Top = Bottom = Height = 0;
    const TDOCXDocument* Doc = Document();
    if (!Doc || Doc->Sections.empty())
        return false;
    auto Texts = [](const THtXMLNode* S) {
        return std::array<QString, 3>{SectionValue(S, u"w:pgMar", u"w:top"), SectionValue(S, u"w:pgMar", u"w:bottom"),
                                      SectionValue(S, u"w:pgSz", u"w:h")};
    };
    const auto First = Texts(Doc->Sections.front());
    for (const THtXMLNode* S : Doc->Sections)
        if (Texts(S) != First)
            return false;
    if (First[0].isEmpty() || First[1].isEmpty() || First[2].isEmpty())
        return false;
    Top = TwipsOrPointsToPixels(First[0]);
    Bottom = TwipsOrPointsToPixels(First[1]);
    Height = TwipsOrPointsToPixels(First[2]);
    // Some height must remain between the margins. A page of 15840 twips with margins of 1440
    // gives 96, 96 and 1056 pixels and passes.
    return Top >= 0 && Bottom >= 0 && Height > Top + Bottom;
}

bool TDOCXVMLNode::UniformPageWidth(double& Width) const
{
    TDOCXDocument* Doc = Document();
    Width = 0;
    return Doc && CachedPageWidth(Doc, VmlCaches(*Doc).UniformWidth, false, Width);
}

// Keeps a cache apart from UniformPageWidth, because the stricter test can fail for a document
// whose plain width is known.
bool TDOCXVMLNode::PageWidthForShiftedMargins(double& Width) const
{
    TDOCXDocument* Doc = Document();
    Width = 0;
    return Doc && CachedPageWidth(Doc, VmlCaches(*Doc).ShiftedMarginsWidth, true, Width);
}

void TDOCXVMLNode::ApplyVerticalRelation()
{
    const QString Position = Style.GetValue(u"position");
    if (!IsTopLevel() || (Position != u"absolute" && Position != u"fixed"))
        return;
    const QString Rel = VerticalRelation();
    if (Rel == u"page" || Rel == u"top-margin-area") {
        // The written top already counts from the page edge here, so only the position changes.
        Style.SetValue(QStringLiteral("position"), QStringLiteral("fixed"));
    } else if (Rel == u"margin" || Rel == u"bottom-margin-area") {
        double T = 0;
        double B = 0;
        double H = 0;
        if (dynamic_cast<const TDOCXLineNode*>(this) || !UniformVerticalPageMetrics(T, B, H))
            return;
        // Moves the origin to the page edge. With a height of 1056 and margins of 96, a top of 10
        // becomes 106 for "margin" and 1056 - 96 + 10 = 970 for "bottom-margin-area".
        const double Offset = Rel == u"margin" ? T : H - B;
        Style.SetValue(QStringLiteral("top"), VmlPx(Style.GetPixels(u"top") + Offset, 2));
        Style.SetValue(QStringLiteral("position"), QStringLiteral("fixed"));
    } else if (Rel.isEmpty() && dynamic_cast<const TDOCXVGroupNode*>(this) && Position == u"absolute"
               && Style.GetValue(u"top").isEmpty()) {
        // The group renderer hands "top:0px" to WriteDivOpen, so the style names auto explicitly;
        // in CSS that leaves an absolute box at its place in the flow.
        Style.SetValue(QStringLiteral("top"), QStringLiteral("auto"));
    }
}

void TDOCXVMLNode::AnchorPageXToRight()
{
    // Cleared on each call, so this method has to run before ResolveHeaderFooterAlignment, whose
    // true it would wipe out.
    RightAnchored = false;
    const QString H = Style.GetValue(u"mso-position-horizontal");
    // The position must be "fixed" by now, so a shape that ApplyVerticalRelation turns from
    // absolute into fixed qualifies only after that call. Shapes aligned left, center or right are
    // left to ResolveHeaderFooterAlignment.
    if (dynamic_cast<const TDOCXVGroupNode*>(this) || dynamic_cast<const TDOCXLineNode*>(this) || !IsTopLevel()
        || (!InHeader() && !InFooter()) || Style.GetValue(u"position") != u"fixed"
        || Style.GetValue(u"mso-position-horizontal-relative") != u"page" || (!H.isEmpty() && H != u"absolute")
        || !HasAbsoluteUnit(Style.GetValue(u"width")))
        return;
    const TCSSStyleSet Written = WrittenStyle(this);
    if (!Written.GetValue(u"margin-right").isEmpty() || !IsZeroOrAbsoluteLength(Written.GetValue(u"left"))
        || !IsZeroOrAbsoluteLength(Written.GetValue(u"margin-left")))
        return;
    double PW = 0;
    if (!PageWidthForShiftedMargins(PW))
        return;
    const double L = Written.GetPixels(u"left");
    const double ML = Written.GetPixels(u"margin-left");
    const double W = Style.GetPixels(u"width");
    if (W <= 0)
        return;
    // With left, width and right all set, CSS ignores right in left-to-right text, so the left
    // side has to go.
    Style.SetValue(QStringLiteral("left"), QString());
    Style.SetValue(QStringLiteral("margin-left"), QString());
    // On a page of 816 pixels, a shape 200 wide with left 100 and margin-left 20 gets 816 - 120 -
    // 200 = 496.
    Style.SetValue(QStringLiteral("right"), VmlPx(PW - (ML + L) - W, 2));
    RightAnchored = true;
}

void TDOCXVMLNode::ResolveHeaderFooterAlignment()
{
    const QString Position = Style.GetValue(u"position");
    const QString H = Style.GetValue(u"mso-position-horizontal");
    const QString WidthPercent = Style.GetValue(u"mso-width-percent");
    if (dynamic_cast<const TDOCXLineNode*>(this) || !IsTopLevel() || (!InHeader() && !InFooter())
        || (Position != u"fixed" && Position != u"absolute")
        || Style.GetValue(u"mso-position-horizontal-relative") != u"page"
        || (H != u"left" && H != u"center" && H != u"right") || InsideTag(this, u"w:txbxContent")
        || !Style.GetValue(u"rotation").isEmpty() || (!WidthPercent.isEmpty() && WidthPercent != u"0")
        || !HasAbsoluteUnit(Style.GetValue(u"width")))
        return;
    const double W = Style.GetPixels(u"width");
    if (W <= 0)
        return;
    const TCSSStyleSet Written = WrittenStyle(this);
    if (!Written.GetValue(u"margin-right").isEmpty() || !Written.GetValue(u"margin").isEmpty())
        return;
    // Without a written wrap distance the shape stays 12 pixels, or 9pt, off the page edge.
    double WL = 12;
    double WR = 12;
    for (auto [Name, Distance] : {std::pair{u"mso-wrap-distance-left", &WL}, {u"mso-wrap-distance-right", &WR}}) {
        const QString Text = Written.GetValue(QStringView(Name));
        if (Text.isEmpty())
            continue;
        // A distance in another unit, such as a percentage, gives up the whole alignment instead
        // of placing the shape by a guess.
        if (!IsZeroOrAbsoluteLength(Text))
            return;
        *Distance = Written.GetPixels(QStringView(Name));
    }
    if (WL < 0 || WR < 0)
        return;
    const bool Fixed = Position == u"fixed";
    if (!Fixed) {
        // An absolute left is worked out below from the page margin, which does not hold inside a
        // table cell or a framed paragraph, as these start elsewhere.
        if (InsideTag(this, u"w:tc"))
            return;
        for (THtNode* P = THtNode::Parent(); P; P = P->Parent())
            if (auto* Para = dynamic_cast<TDOCXPNode*>(P)) {
                if (Para->FrameProps())
                    return;
                // Only the nearest paragraph decides.
                break;
            }
    }
    double PW = 0;
    const bool Known = UniformPageWidth(PW);
    if (!Known) {
        // Two cases do without the page width: an absolute shape on the left needs only WL, a
        // fixed one on the right only WR.
        if (H == u"center" || (H == u"right" && !Fixed) || (H == u"left" && Fixed))
            return;
        PW = 0;
    }
    // For a page of 816, a width of 200 and distances of 12, X is 12 for left, 604 for right and
    // 308 for center.
    double X = H == u"left" ? WL : H == u"right" ? PW - W - WR : (PW - W) / 2;
    // A shape wider than the page starts at its left edge.
    if (Known && X < 0)
        X = 0;
    if (Fixed) {
        Style.SetValue(QStringLiteral("left"), QString());
        Style.SetValue(QStringLiteral("margin-left"), QString());
        Style.SetValue(QStringLiteral("right"), VmlPx(Known ? PW - X - W : WR, 2));
        // Tells the group renderer to leave out its "left:0px", which would win over the right
        // offset.
        RightAnchored = true;
    } else {
        const TDOCXDocument* Doc = Document();
        // X counts from the page edge, the absolute left from the text area: X 12 with a margin of
        // 96 gives -84.
        Style.SetValue(QStringLiteral("left"), VmlPx(X - (Doc ? Doc->PageMargins[0] : 0), 2));
        Style.SetValue(QStringLiteral("margin-left"), QString());
    }
}
