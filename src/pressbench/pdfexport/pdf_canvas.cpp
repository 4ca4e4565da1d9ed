/*
 * Turns drawing calls into PDF content operators, appended in call order to the stream chosen with
 * SetPage or SetTarget. Without a stream the plain path and colour operators write nothing,
 * whereas Page and Doc throw when they have nothing to return. The spacing setters compare against
 * values held by the page, and the fill colour and text mode are mirrored in FFakeBoldGS, which
 * GSave and GRestore keep in step with q and Q. The device methods map metafile coordinates first
 * and then use the same path operators.
 */
#include "pressbench/pdfexport/pdf_canvas.h"

#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_geometry.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include <cmath>

namespace {

// The Bezier handle length of a quarter circle, in single precision.
constexpr float K = 0.5522847498f;

}  // namespace

TPdfCanvas::TPdfCanvas(TPdfDocument* APdfDoc) : FDoc(APdfDoc)
{
    // Points per pixel: a document at 96 pixels per inch gives 72 / 96 = 0.75.
    FFactor = FFactorX = FFactorY = 72.0f / float(APdfDoc->ScreenLogPixels());
}

// Looks up the font resources and the content stream once for all later operators; a null page
// clears both. FFactor goes back to the document's value, so a SetFactor has to come after this
// call.
void TPdfCanvas::SetPage(TPdfPage* APage)
{
    FPage = APage;
    FPageFontList = APage ? dynamic_cast<TPdfDictionary*>(APage->ResourceValue("Font")) : nullptr;
    FContents = APage ? dynamic_cast<TPdfStream*>(APage->ValueByName("Contents")) : nullptr;
    FFactor = 72.0f / float(FDoc->ScreenLogPixels());
    fFakeBoldWrap = false;
    fFakeBoldOn = false;
}

// Throws instead of returning null, so callers can use the answer unchecked; HasPage asks without
// throwing.
TPdfPage* TPdfCanvas::Page() const
{
    if (!FPage)
        throw EPdfInvalidOperation(QStringLiteral("GetPage"));
    return FPage;
}

TPdfDocument* TPdfCanvas::Doc() const
{
    if (!FDoc)
        throw EPdfInvalidOperation(QStringLiteral("GetDoc"));
    return FDoc;
}

void TPdfCanvas::Op(const char* Text)
{
    if (TPdfWrite* Writer = W())
        Writer->Add(Text);
}

void TPdfCanvas::GSave()
{
    if (!FContents)
        return;
    Op("q\n");
    // Pushed only when q is written, so the stack is as deep as the number of open saves.
    FPage->FFakeBoldGSStack.push_back(FPage->FFakeBoldGS);
}

void TPdfCanvas::GRestore()
{
    if (!FContents)
        return;
    Op("Q\n");
    // Q brings back the viewer's fill colour and text mode, so the mirrored copy has to come back
    // too; with an empty stack the mirror stays as it is.
    auto& Stack = FPage->FFakeBoldGSStack;
    if (!Stack.empty()) {
        FPage->FFakeBoldGS = Stack.back();
        Stack.pop_back();
    }
}

// Maps (x, y) to (a*x + c*y + e, b*x + d*y + f): 0.75 0 0 -0.75 0 842 takes (100, 100) to (75,
// 767). The operator multiplies onto the matrix in force, so only an enclosing GSave and GRestore
// undoes it.
void TPdfCanvas::ConcatToCTM(double a, double b, double c, double d, double e, double f, int Decimals)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(a, Decimals)
            .AddWithSpace(b, Decimals)
            .AddWithSpace(c, Decimals)
            .AddWithSpace(d, Decimals)
            .AddWithSpace(e, Decimals)
            .AddWithSpace(f, Decimals)
            .Add("cm\n");
}

void TPdfCanvas::SetFlat(quint8 flatness)
{
    if (TPdfWrite* Wr = W())
        Wr->Add(int(flatness)).Add(" i\n");
}

// The enum value is the operand itself (0 butt, 1 round, 2 projecting square), so the enumerators
// must keep their order.
void TPdfCanvas::SetLineCap(TLineCapStyle linecap)
{
    if (TPdfWrite* Wr = W())
        Wr->Add(int(linecap)).Add(" J\n");
}

void TPdfCanvas::SetDash(const std::vector<int>& aarray, int phase)
{
    TPdfWrite* Wr = W();
    if (!Wr)
        return;
    Wr->Add('[');
    // An empty array, or one that starts with 0, writes empty brackets, which means a solid line;
    // {3, 2} gives dashes of 3 with gaps of 2.
    if (!aarray.empty() && aarray.front() != 0)
        for (int V : aarray)
            Wr->AddWithSpace(V);
    Wr->Add("] ").Add(phase).Add(" d\n");
}

// As with caps, the enum value is written directly: 0 miter, 1 round, 2 bevel.
void TPdfCanvas::SetLineJoin(TLineJoinStyle linejoin)
{
    if (TPdfWrite* Wr = W())
        Wr->Add(int(linejoin)).Add(" j\n");
}

void TPdfCanvas::SetLineWidth(double linewidth)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(linewidth).Add("w\n");
}

void TPdfCanvas::SetMiterLimit(double miterlimit)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(miterlimit).Add("M\n");
}

void TPdfCanvas::MoveTo(double x, double y)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(x).AddWithSpace(y).Add("m\n");
}

void TPdfCanvas::LineTo(double x, double y)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(x).AddWithSpace(y).Add("l\n");
}

void TPdfCanvas::CurveToC(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(x1).AddWithSpace(y1).AddWithSpace(x2).AddWithSpace(y2).AddWithSpace(x3).AddWithSpace(y3).Add(
            "c\n");
}

// The current point serves as the first control point, so only the second one and the end are
// passed.
void TPdfCanvas::CurveToV(double x2, double y2, double x3, double y3)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(x2).AddWithSpace(y2).AddWithSpace(x3).AddWithSpace(y3).Add("v\n");
}

// Here the end point (x3, y3) doubles as the second control point.
void TPdfCanvas::CurveToY(double x1, double y1, double x3, double y3)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(x1).AddWithSpace(y1).AddWithSpace(x3).AddWithSpace(y3).Add("y\n");
}

void TPdfCanvas::Rectangle(double x, double y, double width, double height)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(x).AddWithSpace(y).AddWithSpace(width).AddWithSpace(height).Add("re\n");
}

// Ends the path without painting it. After Clip or EoClip this is also what puts the new clip into
// force.
void TPdfCanvas::NewPath()
{
    FNewPath = true;
    Op("n\n");
}

// An unchanged value writes nothing, so a Tc operator put into the stream by other means would
// leave the page's copy stale. Without a page the call throws before writing. The next three
// setters work the same way.
void TPdfCanvas::SetCharSpace(float charSpace)
{
    if (FPage && charSpace == FPage->CharSpace())
        return;
    Page()->SetCharSpace(charSpace);
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(double(charSpace)).Add("Tc\n");
}

void TPdfCanvas::SetWordSpace(float wordSpace)
{
    if (FPage && wordSpace == FPage->WordSpace())
        return;
    Page()->SetWordSpace(wordSpace);
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(double(wordSpace)).Add("Tw\n");
}

// The value is a percentage; 100 is the normal width.
void TPdfCanvas::SetHorizontalScaling(float hScaling)
{
    if (FPage && hScaling == FPage->HorizontalScaling())
        return;
    Page()->SetHorizontalScaling(hScaling);
    if (TPdfWrite* Wr = W())
        Wr->Add(double(hScaling)).Add(" Tz\n");
}

void TPdfCanvas::SetLeading(float leading)
{
    if (FPage && leading == FPage->Leading())
        return;
    Page()->SetLeading(leading);
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(double(leading)).Add("TL\n");
}

// The name comes without its slash and has to be a key in the font resources that go with this
// stream.
void TPdfCanvas::SetFontAndSize(const QByteArray& fontshortcut, double size)
{
    if (TPdfWrite* Wr = W())
        Wr->Add('/').Add(fontshortcut).Add(' ').AddWithSpace(size).Add("Tf\n");
}

void TPdfCanvas::SetTextRenderingMode(TTextRenderingMode mode)
{
    if (TPdfWrite* Wr = W())
        Wr->Add(int(mode)).Add(" Tr\n");
    // Mirrored before UpdateFakeBold runs, so that the new mode is already on the page by then.
    // The operator above has replaced the mode in force, hence the cleared flag.
    if (FPage)
        FPage->FFakeBoldGS.TextRender = mode;
    if (fFakeBoldWrap) {
        fFakeBoldOn = false;
        UpdateFakeBold();
    }
}

void TPdfCanvas::SetTextRise(quint16 rise)
{
    if (TPdfWrite* Wr = W())
        Wr->Add(int(rise)).Add(" Ts\n");
}

// The offset counts from the start of the current line, not from the end of the text shown last.
void TPdfCanvas::MoveTextPoint(double tx, double ty)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(tx).AddWithSpace(ty).Add("Td\n");
}

void TPdfCanvas::SetTextMatrix(double a, double b, double c, double d, double x, double y)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(a).AddWithSpace(b).AddWithSpace(c).AddWithSpace(d).AddWithSpace(x).AddWithSpace(y).Add("Tm\n");
    // The mean scale of the matrix: 2 0 0 8 gives sqrt(16) = 4. The absolute value keeps the root
    // real for mirrored text, whose determinant is negative. It is stored before the fake-bold
    // update below.
    fTextMatrixScale = float(std::sqrt(std::abs(a * d - b * c)));
    if (fFakeBoldWrap)
        UpdateFakeBold();
}

// Writes the operator alone; the name must already stand in the page's resources, which
// PrepareXObject sees to for the Draw methods.
void TPdfCanvas::ExecuteXObject(const QByteArray& xObject)
{
    if (TPdfWrite* Wr = W())
        Wr->Add('/').Add(xObject).Add(" Do\n");
}

void TPdfCanvas::SetRGBFillColor(TPdfColor Value)
{
    if (TPdfWrite* Wr = W())
        Wr->AddColorStr(Value).Add("rg\n");
    if (FPage) {
        // FillKind tells which mirrored colour counts: 1 for FillRGB, 2 for FillCMYK.
        FPage->FFakeBoldGS.FillKind = 1;
        FPage->FFakeBoldGS.FillRGB = Value;
    }
    // Clearing the flag first makes UpdateFakeBold start over with the colour just stored.
    if (fFakeBoldOn) {
        fFakeBoldOn = false;
        UpdateFakeBold();
    }
}

// Unlike the fill colour, a stroke colour is not mirrored in FFakeBoldGS.
void TPdfCanvas::SetRGBStrokeColor(TPdfColor Value)
{
    if (TPdfWrite* Wr = W())
        Wr->AddColorStr(Value).Add("RG\n");
}

// Components are percentages: 50 is written as 0.5, while the mirror keeps the 50.
void TPdfCanvas::SetCMYKFillColor(int C, int M, int Y, int K)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(C / 100.0).AddWithSpace(M / 100.0).AddWithSpace(Y / 100.0).AddWithSpace(K / 100.0).Add("k\n");
    if (FPage) {
        FPage->FFakeBoldGS.FillKind = 2;
        const qint32 Cmyk[4] = {C, M, Y, K};
        std::copy(Cmyk, Cmyk + 4, FPage->FFakeBoldGS.FillCMYK);
    }
    if (fFakeBoldOn) {
        fFakeBoldOn = false;
        UpdateFakeBold();
    }
}

void TPdfCanvas::SetCMYKStrokeColor(int C, int M, int Y, int K)
{
    if (TPdfWrite* Wr = W())
        Wr->AddWithSpace(C / 100.0).AddWithSpace(M / 100.0).AddWithSpace(Y / 100.0).AddWithSpace(K / 100.0).Add("K\n");
}

// A content stream can only name XObjects listed in its page's resources, so the document's object
// is entered there on first use; later draws find the entry. Both callers run this before writing
// anything, so a failure here leaves no unclosed q behind.
void TPdfCanvas::PrepareXObject(const QByteArray& Name)
{
    TPdfXObject* Object = Doc()->GetXObject(Name);
    if (!Object)
        throw EPdfInvalidValue(QStringLiteral("DrawXObject: unknown %1").arg(QString::fromUtf8(Name)));
    auto* XObjects = dynamic_cast<TPdfDictionary*>(Page()->ResourceValue("XObject"));
    if (!XObjects)
        throw EPdfInvalidValue(QStringLiteral("DrawXObject: no XObject"));
    if (!XObjects->ValueByName(Name))
        XObjects->AddItem(Name, Object);
}

void TPdfCanvas::DrawXObject(double X, double Y, double AWidth, double AHeight, const QByteArray& AXObjectName)
{
    PrepareXObject(AXObjectName);
    GSave();
    // An image fills the unit square, so this matrix gives it its size and its lower-left corner:
    // 200 by 100 at (50, 60) covers x 50 to 250 and y 60 to 160.
    ConcatToCTM(AWidth, 0, 0, AHeight, X, Y, 6);
    ExecuteXObject(AXObjectName);
    GRestore();
}

void TPdfCanvas::DrawXObjectEx(double X, double Y, double AWidth, double AHeight, double ClipX, double ClipY,
                               double ClipWidth, double ClipHeight, const QByteArray& AXObjectName)
{
    PrepareXObject(AXObjectName);
    GSave();
    // The clip is set before the matrix changes, so its rectangle is in the caller's coordinates
    // and not in the image's unit square. GRestore lifts it again.
    Rectangle(ClipX, ClipY, ClipWidth, ClipHeight);
    Clip();
    NewPath();
    FNewPath = false;
    ConcatToCTM(AWidth, 0, 0, AHeight, X, Y, 6);
    ExecuteXObject(AXObjectName);
    GRestore();
}

void TPdfCanvas::BeginMarkedContent(TPdfOptionalContentGroup* Group)
{
    // EndMarkedContent makes the same test, so the two stay paired as long as the setting and the
    // stream do not change in between.
    if (!FContents || !FDoc->UseOptionalContent())
        return;
    // A null group still opens a sequence, giving the matching EndMarkedContent something to
    // close.
    if (!Group) {
        Op("/OC BMC\n");
        return;
    }
    // Built from the object number, so a group has the same name on each page: object 12 becomes
    // "oc12".
    const QByteArray Name = "oc" + IntToText(Group->ObjectNumber());
    if (auto* Resources = FPage->PdfDictionaryByName("Resources")) {
        auto* Properties = Resources->PdfDictionaryByName("Properties");
        if (!Properties) {
            auto Created = std::make_unique<TPdfDictionary>(FDoc->Xref());
            // The pointer is taken before the move, which hands the dictionary over to Resources.
            Properties = Created.get();
            Resources->AddItem("Properties", std::move(Created));
        }
        Properties->AddItem(Name, Group);
    }
    W()->Add("/OC /").Add(Name).Add(" BDC\n");
}

void TPdfCanvas::EndMarkedContent()
{
    if (FContents && FDoc->UseOptionalContent())
        Op("EMC\n");
}

// Four quarter curves starting at the middle of the left side. A width of 100 gives rx = 50 and
// handles of about 27.6. The last curve ends on the starting point, so no closing operator is
// written.
void TPdfCanvas::Ellipse(double x, double y, double width, double height)
{
    const double rx = width / 2, ry = height / 2, cx = x + rx, cy = y + ry;
    MoveTo(x, cy);
    CurveToC(x, cy - ry * K, cx - rx * K, y, cx, y);
    CurveToC(cx + rx * K, y, x + width, cy - ry * K, x + width, cy);
    CurveToC(x + width, cy + ry * K, cx + rx * K, y + height, cx, y + height);
    CurveToC(cx - rx * K, y + height, x, cy + ry * K, x, cy);
}

// cx and cy are the full width and height of the corner ellipse, so cx = 20 rounds by 10. The
// offsets run from the first corner towards the second, so cy must be negative when y2 lies below
// y1.
void TPdfCanvas::RoundRect(double x1, double y1, double x2, double y2, double cx, double cy)
{
    const double hx = cx / 2, hy = cy / 2;
    MoveTo(x1 + hx, y1);
    LineTo(x2 - hx, y1);
    CurveToC(x2 - hx + hx * K, y1, x2, y1 + hy - hy * K, x2, y1 + hy);
    LineTo(x2, y2 - hy);
    CurveToC(x2, y2 - hy + hy * K, x2 - hx + hx * K, y2, x2 - hx, y2);
    LineTo(x1 + hx, y2);
    CurveToC(x1 + hx - hx * K, y2, x1, y2 - hy + hy * K, x1, y2 - hy);
    LineTo(x1, y1 + hy);
    CurveToC(x1, y1 + hy - hy * K, x1 + hx - hx * K, y1, x1 + hx, y1);
    Closepath();
}

// Scales from window to viewport: with origin 0, window width 1000, viewport width 500 and
// viewport origin 20, x = 100 becomes 70. The window size is a divisor and must not be zero; the
// defaults change nothing.
float TPdfCanvas::MapWindowX(float x) const
{
    return (x - float(FWinOrg.x())) * float(FViewSize.width()) / float(FWinSize.width()) + float(FViewOrg.x());
}

float TPdfCanvas::MapWindowY(float y) const
{
    return (y - float(FWinOrg.y())) * float(FViewSize.height()) / float(FWinSize.height()) + float(FViewOrg.y());
}

// The window mapping comes first, then world factor and offset, then device scale, and last the
// default offset, which is therefore not scaled.
float TPdfCanvas::DeviceX(float x) const
{
    return (FWorldFactorX * MapWindowX(x) + FWorldOffsetX) * FDevScaleX + FOffsetXDef;
}

// Metafile y grows downwards and PDF y upwards, so the result is taken from the page height: with
// default mapping on a page 842 high, y = 100 gives 742. Throws without a page.
float TPdfCanvas::DeviceY(float y) const
{
    return float(Page()->PageHeight()) - FOffsetYDef - (FWorldFactorY * MapWindowY(y) + FWorldOffsetY) * FDevScaleY;
}

void TPdfCanvas::CurveToDevice(float x1, float y1, float x2, float y2, float x3, float y3)
{
    CurveToC(DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2), DeviceX(x3), DeviceY(y3));
}

void TPdfCanvas::RoundRectDevice(float x1, float y1, float x2, float y2, float cx, float cy)
{
    // Corner sizes are lengths, so they take the factors but no offsets. The height is negated
    // because DeviceY reverses the axis; otherwise the corners would bend outwards.
    RoundRect(DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2), FWorldFactorX * cx * FDevScaleX,
              FWorldFactorY * (-cy) * FDevScaleY);
}

void TPdfCanvas::ArcDevice(int CenterX, int CenterY, int W, int H, int StartX, int StartY, int EndX, int EndY,
                           bool Clockwise, quint8 Kind, QPoint& Position)
{
    teaDrawArray Steps;
    // When no steps come back nothing is written and Position keeps its value.
    if (!EllipseArcSteps(CenterX, CenterY, W, H, StartX, StartY, EndX, EndY, Clockwise, Kind, Steps))
        return;
    auto X = [this](const QPointF& P) { return DeviceX(float(P.x())); };
    auto Y = [this](const QPointF& P) { return DeviceY(float(P.y())); };
    for (const teaDrawtype& S : Steps)
        switch (S.res) {
        case caMoveto: MoveTo(X(S.pts[0]), Y(S.pts[0])); break;
        case caLine: LineTo(X(S.pts[0]), Y(S.pts[0])); break;
        case caCurve: CurveToC(X(S.pts[0]), Y(S.pts[0]), X(S.pts[1]), Y(S.pts[1]), X(S.pts[2]), Y(S.pts[2])); break;
        // Position stays in metafile coordinates; only points that are drawn get mapped.
        case caPosition: Position = S.pts[0].toPoint(); break;
        }
}

TPdfRect TPdfCanvas::RectToDevice(const QRect& R, bool Normalize) const
{
    // The metafile's right and bottom edges lie outside the rectangle.
    TPdfRect Result{DeviceX(float(R.left())), DeviceY(float(R.top())), DeviceX(float(R.right() - 1)),
                    DeviceY(float(R.bottom() - 1))};
    // The reversed axis leaves Top above Bottom in value. With default mapping on a page 800 high,
    // edges 10, 20, 110, 70 give Top 780 and Bottom 731, which this swaps; Left 10 and Right 109
    // stay.
    if (Normalize)
        NormalizePdfRect(Result);
    return Result;
}

// For PDF coordinates, Top then holds the lower edge on the page, as y grows upwards.
void NormalizePdfRect(TPdfRect& R)
{
    if (R.Left > R.Right)
        std::swap(R.Left, R.Right);
    if (R.Top > R.Bottom)
        std::swap(R.Top, R.Bottom);
}

// Building from two corner points keeps right() and bottom() as the exact edge values: left 30 and
// right 10 become 10 and 30.
QRect NormalizeRect(const QRect& R)
{
    return QRect(QPoint(qMin(R.left(), R.right()), qMin(R.top(), R.bottom())),
                 QPoint(qMax(R.left(), R.right()), qMax(R.top(), R.bottom())));
}
