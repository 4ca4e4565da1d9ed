/*
 * Writes a laid-out HTML tree into the body of a DOCX document and works out the page and picture
 * sizes this needs. ImportHTML fixes the page size before the walk, since PictureSize limits
 * pictures to the page area inside the margins. PictureSize gathers CSS measures, margins and cell
 * width, and PictureExtent turns them into a size by plain arithmetic in pixels, where zero means
 * unknown or unlimited. For an svg, SvgPictureSize first derives a natural size from the element's
 * attributes.
 */
#include "pressbench/office/docx/docx_html_import.h"

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_element_classes.h"
#include "pressbench/office/docx/docx_import_table_widths.h"
#include "pressbench/office/docx/tree/html_import.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// The layer check guards the static_cast; a missing child or one outside the styled layer gives
// null, so callers must test the result.
TStyledHTMLNode* StyledChild(const THtNode* Node, int Index)
{
    THtNode* Child = Node->GetNode(Index);
    return Child && Child->InLayer(THtNode::nlStyled) ? static_cast<TStyledHTMLNode*>(Child) : nullptr;
}

bool IsPictureTag(const THtNode* Node)
{
    return Node->Tag() == u"img" || Node->Tag() == u"svg";
}

// Some descendant element, past those Skip passes over, satisfies Test.
template <class TSkip, class TTest>
bool AnyDescendant(TStyledHTMLNode* Node, const TSkip& Skip, const TTest& Test)
{
    for (int i = 0; i < Node->Count(); ++i) {
        TStyledHTMLNode* Child = StyledChild(Node, i);
        // Text, pictures and skipped elements are neither tested nor descended into.
        if (!Child || Child->IsText() || IsPictureTag(Child) || Skip(Child))
            continue;
        if (Test(Child) || AnyDescendant(Child, Skip, Test))
            return true;
    }
    return false;
}

// Exactly "1" turns a switch on; unset or "true" leaves it off.
bool SwitchOn(const char* Name)
{
    return qgetenv(Name) == "1";
}

// A width or height attribute of an svg: plain numbers, "px" allowed.
double SvgLength(QString Text)
{
    Text = Text.trimmed().toLower();
    if (Text.size() > 2 && Text.endsWith(u"px"))
        Text.chop(2);
    if (Text.isEmpty())
        return 0;
    // A sign, an exponent or another unit gives 0, which the caller treats as missing: "50%" is
    // left to the viewBox.
    for (const QChar C : Text)
        if (!C.isDigit() && C != u'.')
            return 0;
    const double Value = FastStrToFloat(Text);
    return Value > 1000000 ? 0 : Value;
}

// Zoomed pixels of an absolute measure, 0 for relative ones.
double AbsolutePx(TMeasure M)
{
    return M.Relative() ? 0 : M.GetZoomedValue();
}

// The sum stays in the unit of the attributes, 15 to a pixel, so callers divide; a missing or
// unreadable margin counts as 0.
int MarginSum(const THtXMLNode* Margins, QStringView First, QStringView Second)
{
    if (!Margins)
        return 0;
    return HtStrToIntDef(Margins->GetAttribute(First), 0) + HtStrToIntDef(Margins->GetAttribute(Second), 0);
}

// Shrinks, never enlarges; a limit of 0 or less is no limit. 400 x 300 within 200 x 100 becomes
// 200 x 150 by width, then 133.3 x 100 by height. KeepH spares the height in the width step only.
void FitInto(double& A, double& B, double LimitW, double LimitH, bool KeepH)
{
    if (LimitW > 0 && A > LimitW) {
        if (!KeepH)
            B = LimitW * B / A;
        A = LimitW;
    }
    if (LimitH > 0 && B > LimitH) {
        A = LimitH * A / B;
        B = LimitH;
    }
}

}  // namespace

// Characters are replaced, not removed, so the length and all positions in the text stay the same.
QString CleanImportText(const QString& Text)
{
    QString Result = Text;
    for (QChar& C : Result) {
        const char16_t U = C.unicode();
        if (U < 32 && U != 8 && U != 9 && U != 10 && U != 13)
            C = u' ';
    }
    return Result;
}

// Hidden subtrees are skipped whole. The tag test still finds a table or row whose display was
// changed, such as an inline table. Node itself is not tested.
bool HasBlockContent(TStyledHTMLNode* Node)
{
    return AnyDescendant(
        Node, [](TStyledHTMLNode* E) { return E->Display() == dsNone; },
        [](TStyledHTMLNode* E) {
            const TDisplayStyle D = E->Display();
            return D == dsBlock || D == dsTable || D == dsTableRow || D == dsTableCell || D == dsListItem
                   || E->Tag() == u"table" || E->Tag() == u"tr";
        });
}

// Unlike HasBlockContent, this also looks inside hidden elements, and a list item, row or cell
// does not count by itself.
bool HasBlockOrTable(TStyledHTMLNode* Node)
{
    return AnyDescendant(
        Node, [](TStyledHTMLNode*) { return false; },
        [](TStyledHTMLNode* E) { return E->Display() == dsBlock || E->Display() == dsTable; });
}

// A null image also gives true, so the result does not promise that there is a picture. Bytes are
// examined only for an unknown type with both switches off.
bool ImageUsable(const THtImage* Image)
{
    if (!Image || SwitchOn("QM_NO_DOCXIMAGEMAGIC"))
        return true;
    if (SwitchOn("QM_NO_NETIMGMARKUP") || Image->ImageType != hitUnknown)
        return true;
    const QByteArray Bytes = Image->AsBytes();
    return !Bytes.isEmpty()
           && (THtImage::IsRasterImage(Bytes) || THtImage::IsWebP(Bytes) || THtImage::IsMetafile(Bytes));
}

QString MetafileExtension(const QByteArray& Bytes)
{
    if (Bytes.size() >= 4) {
        // Without the cast, a signed char would make bytes such as 0xD7 negative and the
        // comparisons would fail.
        const auto B = [&](int i) { return quint8(Bytes[i]); };
        if ((B(0) == 0xD7 && B(1) == 0xCD && B(2) == 0xC6 && B(3) == 0x9A)
            || ((B(0) == 1 || B(0) == 2) && B(1) == 0 && B(2) == 9 && B(3) == 0))
            return QStringLiteral("wmf");
    }
    return QStringLiteral("emf");
}

QString PictureExtension(const THtImage& Image, const QByteArray& Bytes)
{
    switch (Image.ImageType) {
    case hitMetafile: return MetafileExtension(Bytes);
    case hitJPEG: return QStringLiteral("jpg");
    case hitPNG: return QStringLiteral("png");
    case hitGIF: return QStringLiteral("gif");
    case hitSVG: return QStringLiteral("emf");
    case hitTIFF: return QStringLiteral("tiff");
    default: return QStringLiteral("bmp");
    }
}

// One missing side follows the viewBox ratio: width 200 with "0 0 100 50" gives height 100.
// Without a usable viewBox each missing side takes its own default, so width 200 alone gives 200 x
// 150.
void SvgIntrinsicSize(const THtNode* Node, int& W, int& H)
{
    double Width = SvgLength(Node->GetAttribute(u"width"));
    double Height = SvgLength(Node->GetAttribute(u"height"));
    static const QRegularExpression Separators(QStringLiteral("[\\x00-\\x20,]+"));
    const QStringList Box = Node->GetAttribute(u"viewBox").split(Separators, Qt::SkipEmptyParts);
    const double BoxW = Box.size() >= 4 ? FastStrToFloat(Box[2]) : 0;
    const double BoxH = Box.size() >= 4 ? FastStrToFloat(Box[3]) : 0;
    if (Width == 0 && Height == 0) {
        Width = BoxW;
        Height = BoxH;
    } else if (Height == 0 && BoxW > 0 && BoxH > 0) {
        Height = Width * BoxH / BoxW;
    } else if (Width == 0 && BoxW > 0 && BoxH > 0) {
        Width = Height * BoxW / BoxH;
    }
    if (Width <= 0)
        Width = 300;
    if (Height <= 0)
        Height = 150;
    W = int(std::lround(IntRange(Width)));
    H = int(std::lround(IntRange(Height)));
}

// Each side comes from W or H if positive, else from CSS; a side still missing follows the natural
// ratio, so W = 200 with a natural 400 x 300 gives H = 150.
void PictureExtent(int& W, int& H, double CssW, bool WidthIsPercent, bool AnyZero, double MaxAreaH, double MaxAreaW,
                   double MaxH, double MaxW, double NatH, double NatW, double CssH)
{
    // Handled first, because further down a zero would pass for an unset size and be replaced by
    // the natural one.
    if (AnyZero) {
        W = 1;
        H = 1;
        return;
    }
    // A height given beside a percentage width is kept when the width is cut, so the ratio may
    // change.
    const bool KeepH = W <= 0 && H > 0 && WidthIsPercent;
    double A = W > 0 ? W : CssW;
    double B = H > 0 ? H : CssH;
    if (A <= 0 && B <= 0) {
        A = NatW;
        B = NatH;
    } else if (B <= 0 && NatW > 0 && NatH > 0) {
        B = A * NatH / NatW;
    } else if (A <= 0 && NatW > 0 && NatH > 0) {
        A = B * NatW / NatH;
    }
    // Without a natural size, one known side makes a square, and no known side makes 16 x 16.
    if (A <= 0)
        A = B;
    if (A <= 0) {
        A = 16;
        B = 16;
    } else if (B <= 0) {
        B = A;
    }
    // Both passes only shrink, so the CSS maximum still holds after the fit into the page area.
    FitInto(A, B, MaxW, MaxH, KeepH);
    FitInto(A, B, MaxAreaW, MaxAreaH, KeepH);
    W = int(std::lround(IntRange(A)));
    H = int(std::lround(IntRange(B)));
}

// The three vectors grow together, because only the size of RowSpans is checked.
void THtmlImportData::Reach(int Col)
{
    const std::size_t Size = std::size_t(Col) + 1;
    if (Size <= RowSpans.size())
        return;
    RowSpans.resize(Size, 0);
    ColSpans.resize(Size, 0);
    ColWidths.resize(Size, 0);
}

void TDOCXDocument::ImportHTML(TStyledHTMLNode* Root)
{
    // The walk writes nodes of the element tree's classes.
    if (DOCXElementClasses().Count() == 0)
        throw EHtOfficeException(QStringLiteral("The DOCX element classes are not registered"));
    CurrentSection = nullptr;
    THtmlImportData Data;
    const float MinWidth = Root->MinContentWidth();
    // Wide content gets a landscape page that grows with it: a minimum width of 1000 gives 1123 x
    // 793, and 1500 gives 1500 x 793.
    if (MinWidth > 800) {
        SetPageWidth(std::max(1123, int(std::lround(IntRange(MinWidth)))));
        SetPageHeight(793);
    } else {
        SetPageWidth(793);
        SetPageHeight(1123);
    }
    THtXMLNode* Body = BodyNode();
    AddHTMLNode(Body, Root, Data, 0);
    MoveStrayTableParagraphs(Body);
    // The body's section properties must stay its last child, or readers
    // take the content written after them for a damaged body.
    if (THtXMLNode* Section = Body->NodebyName(u"w:sectPr"))
        Body->AddNode(Section);
}

void TDOCXDocument::AddHTMLNode(THtXMLNode* Parent, TStyledHTMLNode* Node, THtmlImportData& Data, int NumId)
{
    ImportHTMLNode(this, Parent, Node, Data, NumId);
}

THtXMLNode* TDOCXDocument::BodyNode() const
{
    THtXMLNode* Body = MainPart ? static_cast<THtXMLNode*>(MainPart->NodebyName(u"w:body")) : nullptr;
    if (!Body)
        throw EHtOfficeException(QStringLiteral("The DOCX document has no body"));
    return Body;
}

void TDOCXDocument::SetPageWidth(int Pixels)
{
    // Page sizes are stored in twentieths of a point, 15 to a pixel at 96 dpi: 793 becomes 11895.
    // The 64-bit product cannot overflow.
    BodyNode()
        ->GetCreateNode(QStringLiteral("w:sectPr/w:pgSz"))
        ->SetAttr(QStringLiteral("w:w"), QString::number(qint64(Pixels) * 15));
}

void TDOCXDocument::SetPageHeight(int Pixels)
{
    BodyNode()
        ->GetCreateNode(QStringLiteral("w:sectPr/w:pgSz"))
        ->SetAttr(QStringLiteral("w:h"), QString::number(qint64(Pixels) * 15));
}

// Mind the parameter order, H before W and the natural sizes at either end: swapping H and W still
// compiles.
void TDOCXDocument::PictureSize(TStyledHTMLNode* Node, double NatW, int& H, int& W, double NatH)
{
    const TMeasure Width = StyleMeasure(Node, &TBaseElementStyle::Width);
    const bool HaveBoth = W > 0 && H > 0;
    // A complete layout size stands, unless a percentage width measured against the page has to be
    // worked out again.
    if (HaveBoth && !(MeasurePercent(Width) > 0 && PercentWidthAgainstPage(Node)))
        return;
    const TMeasure Height = StyleMeasure(Node, &TBaseElementStyle::Height);
    const TMeasure MaxWidth = StyleMeasure(Node, &TBaseElementStyle::MaxWidth);
    const TMeasure MaxHeight = StyleMeasure(Node, &TBaseElementStyle::MaxHeight);
    const double CssW = AbsolutePx(Width);
    const double CssH = AbsolutePx(Height);
    const double CssMaxW = AbsolutePx(MaxWidth);
    const double CssMaxH = AbsolutePx(MaxHeight);
    // AbsolutePx gives 0 for relative measures too, so a real zero needs this flag of its own.
    const bool AnyZero = IsFixedZero(Width) || IsFixedZero(Height) || IsFixedZero(MaxWidth) || IsFixedZero(MaxHeight);

    const THtXMLNode* Margins = static_cast<const THtXMLNode*>(BodyNode()->NodebyName(u"w:sectPr/w:pgMar"));
    double AvailW = PageWidthPixels() - MarginSum(Margins, u"w:left", u"w:right") / 15;
    double AvailH = PageHeightPixels() - MarginSum(Margins, u"w:top", u"w:bottom") / 15;
    // An area under 100 pixels is dropped as a limit rather than squeezing the picture into it.
    if (AvailW < 100)
        AvailW = 0;
    if (AvailH < 100)
        AvailH = 0;
    double CellW = 0;
    if (AvailW > 0) {
        CellW = AvailableWidthInCell(Node, AvailW);
        // The lower bound of 1 keeps a tiny cell from rounding to 0, which would lift the limit.
        if (CellW > 0 && CellW < AvailW)
            AvailW = std::max(1.0, double(std::lround(CellW)));
    }
    const double Percent = MeasurePercent(Width);
    // The percentage acts as a ceiling: 50 % of 601 gives 301, and a picture with a natural width
    // of 200 stays at 200.
    if (AvailW > 0 && IsDefinedRelative(Width) && Percent > 0 && Percent < 100)
        AvailW = std::max(1.0, double(std::lround(Percent * AvailW / 100)));
    if (!HaveBoth) {
        PictureExtent(W, H, CssW, IsDefinedRelative(Width), AnyZero, AvailH, AvailW, CssMaxH, CssMaxW, NatH, NatW,
                      CssH);
    } else if (CellW > 0 && !AnyZero) {
        // Width starts unknown so that it is computed afresh; the layout height is kept only if
        // CSS fixes one. The result replaces the layout size only when wider, and then both sides
        // change together.
        int W2 = 0;
        int H2 = CssH > 0 ? H : 0;
        PictureExtent(W2, H2, CssW, true, false, AvailH, AvailW, CssMaxH, CssMaxW, NatH, NatW, CssH);
        if (W < W2) {
            W = W2;
            H = H2;
        }
    }
}

void TDOCXDocument::SvgPictureSize(TStyledHTMLNode* Node, int& W, int& H)
{
    // A complete size returns here, so PictureSize does not get to rework a percentage width for
    // an svg.
    if (W >= 1 && H >= 1)
        return;
    int NatW = 0;
    int NatH = 0;
    SvgIntrinsicSize(Node, NatW, NatH);
    PictureSize(Node, NatW, H, W, NatH);
}
