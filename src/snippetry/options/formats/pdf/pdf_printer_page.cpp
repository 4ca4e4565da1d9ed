// Placing one page on the sheet and drawing it with its header, footer,
// watermark, frame and placement figures.
#include "snippetry/options/formats/pdf/pdf_printer.h"

#include "platform/printing/printer.h"
#include "snippetry/foundation/template.h"
#include "snippetry/options/formats/pdf/xpdf.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Pages are kept within this many device pixels a side, whatever their
// media box or scaling says.
constexpr double MaxPixels = 1'000'000;
// The resolution of the picture drawn when the vector rendering fails.
constexpr double FallbackDpi = 300;
// Pictures of pages stay below this many pixels (an A4 page at 400 dpi).
constexpr double MaxImagePixels = 16'000'000;

int Round(double Value)
{
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The cast to int needs a value
    // within int's range, which is why page sizes pass through Clamped first.
    return int(std::lround(Value));
}

int Clamped(double Value)
{
    // The finite test has to come before the clamp, because NaN compares false with both limits
    // and std::clamp would hand it back unchanged. NaN and infinity both become 1, so the result
    // lies between 1 and 1,000,000.
    return Round(std::clamp(std::isfinite(Value) ? Value : 1.0, 1.0, MaxPixels));
}

// A corner value belongs to one horizontal and one vertical group: agRightTop is found here and in
// IsTopGroup. Callers can therefore choose X and Y independently, and a value in neither group of
// an axis is centred on that axis.
bool IsRightGroup(TAlignDoc Align)
{
    return Align == agRight || Align == agRightTop || Align == agRightBottom;
}

bool IsLeftGroup(TAlignDoc Align)
{
    return Align == agLeft || Align == agLeftTop || Align == agLeftBottom;
}

bool IsTopGroup(TAlignDoc Align)
{
    return Align == agTop || Align == agLeftTop || Align == agRightTop;
}

bool IsBottomGroup(TAlignDoc Align)
{
    return Align == agBottom || Align == agLeftBottom || Align == agRightBottom;
}

// The height of a text line in the painter's font on its device.
int LineHeight(const QPainter& Canvas)
{
    return QFontMetrics(Canvas.font(), Canvas.device()).height();
}

int TextWidth(const QPainter& Canvas, const QString& Text)
{
    return QFontMetrics(Canvas.font(), Canvas.device()).horizontalAdvance(Text);
}

// Text whose cell's top left corner is at (X, Y).
void TextOut(QPainter& Canvas, int X, int Y, const QString& Text)
{
    // QPainter draws text from its baseline, so the font's ascent is added to get from the top of
    // the cell down to it.
    Canvas.drawText(QPoint(X, Y + QFontMetrics(Canvas.font(), Canvas.device()).ascent()), Text);
}

QRectF TargetRect(const TRect& Target)
{
    return QRectF(Target.Left, Target.Top, Target.Right - Target.Left, Target.Bottom - Target.Top);
}

// A one-pixel frame just inside Target, filled with a solid black brush.
void FramePage(QPainter& Canvas, const TRect& Target)
{
    // QRect counts both corner points as inside, hence the -1: a Target from 0 to 100 covers
    // pixels 0 to 99. A Target without width or height gives an empty rectangle, and nothing is
    // drawn.
    const QRect Frame(QPoint(Target.Left, Target.Top), QPoint(Target.Right - 1, Target.Bottom - 1));
    if (Frame.isEmpty())
        return;
    Canvas.fillRect(QRect(Frame.left(), Frame.top(), Frame.width(), 1), Qt::black);
    Canvas.fillRect(QRect(Frame.left(), Frame.bottom(), Frame.width(), 1), Qt::black);
    Canvas.fillRect(QRect(Frame.left(), Frame.top(), 1, Frame.height()), Qt::black);
    Canvas.fillRect(QRect(Frame.right(), Frame.top(), 1, Frame.height()), Qt::black);
}

}  // namespace

// Margins are held in millimetres and turned into device pixels with a separate factor for each
// axis. With 4000 pixels over 200 mm there are 20 pixels per mm, so a 10 mm margin becomes 200.
// The lower limit of 1 keeps a device that reports a size of 0 from causing a division by zero.
TPagePlacement TgtPDFPrinter::SheetArea(const TDeviceCaps& Device) const
{
    TPagePlacement Place;
    const double PerMmX = double(Device.HorzRes) / std::max(Device.HorzSize, 1);
    const double PerMmY = double(Device.VertRes) / std::max(Device.VertSize, 1);
    Place.TopMargin = Round(FTopMargin * PerMmY);
    Place.BottomMargin = Round(FBottomMargin * PerMmY);
    Place.LeftMargin = Round(FLeftMargin * PerMmX);
    Place.RightMargin = Round(FRightMargin * PerMmX);
    Place.PageWidth = Device.HorzRes;
    Place.PageHeight = Device.VertRes;
    return Place;
}

// Works out where the page lies in device pixels, counted from the corner of the printable area.
// The order matters: size from resolution, then turning, then scaling, then alignment, which needs
// the final size, and last the user's shift.
TPagePlacement TgtPDFPrinter::ComputePlacement(const TDeviceCaps& Device, bool Landscape, double PageWidth,
                                               double PageHeight) const
{
    TPagePlacement Place = SheetArea(Device);
    const int Pw = Place.PageWidth;
    const int Ph = Place.PageHeight;
    Place.Align = FAlignDoc;
    // The unprintable edges count only while no margin alignment is set. With a paper width of
    // 5000, a printable width of 4800 and an offset of 100, ExtraX is the remaining 100 on the far
    // side. FAlignMargin otherwise takes precedence over FAlignDoc.
    if (FAlignMargin == agNone) {
        Place.OffX = Device.PhysicalOffsetX;
        Place.OffY = Device.PhysicalOffsetY;
        Place.ExtraX = Device.PhysicalWidth - Pw - Place.OffX;
        Place.ExtraY = Device.PhysicalHeight - Ph - Place.OffY;
    } else {
        Place.Align = FAlignMargin;
    }

    // Page sizes are in points, 72 to the inch: 595 points at 600 dpi give 4958 pixels.
    double W = Clamped(PageWidth * Device.LogPixelsX / 72);
    double H = Clamped(PageHeight * Device.LogPixelsY / 72);
    // Only an upright page is turned for a landscape sheet; one that is already wide keeps its
    // sides. Just the box is swapped here, and RenderPage turns the content to match it.
    if (Landscape && W < H && FAutoRotate)
        std::swap(W, H);
    // A positive FScaling is a factor, 0 fits the page to the sheet, and a negative value keeps
    // the size given by the resolution. Fitting goes to the width first, which may also enlarge,
    // and then shrinks if the height is still too large. On a 4800 x 6000 area, a 2400 x 4000 page
    // becomes 4800 x 8000 and then 3600 x 6000.
    if (FScaling > 0) {
        W = std::round(W * FScaling);
        H = std::round(H * FScaling);
    } else if (FScaling == 0) {
        const double ToWidth = W / std::max(Pw, 1);
        W /= ToWidth;
        H /= ToWidth;
        const double ToHeight = H / std::max(Ph, 1);
        if (ToHeight > 1) {
            W /= ToHeight;
            H /= ToHeight;
        }
    }
    // Limited a second time, since scaling can take a size below 1 or above the maximum.
    Place.W = Clamped(W);
    Place.H = Clamped(H);

    // Seen from the printable area, the paper runs from -OffX to Pw + ExtraX. With Pw 4800, both
    // edges 100 and W 4000, left gives -100, right gives 900 and centred gives 400, halfway
    // between them.
    if (IsRightGroup(Place.Align))
        Place.X = Pw + Place.ExtraX - Place.W;
    else if (IsLeftGroup(Place.Align))
        Place.X = -Place.OffX;
    else
        Place.X = (Pw + Place.ExtraX - Place.W - Place.OffX) / 2;
    if (IsTopGroup(Place.Align))
        Place.Y = -Place.OffY;
    else if (IsBottomGroup(Place.Align))
        Place.Y = Ph + Place.ExtraY - Place.H;
    else
        Place.Y = (Ph + Place.ExtraY - Place.H - Place.OffY) / 2;
    // The shift is in millimetres and comes after the alignment, so it moves the page the same way
    // for every alignment.
    Place.X += Round(FxOffset * double(Device.HorzRes) / std::max(Device.HorzSize, 1));
    Place.Y += Round(FyOffset * double(Device.VertRes) / std::max(Device.VertSize, 1));

    // The far margins are added to the far edges, as the option model has
    // always done.
    Place.Target = TRect{Place.X + Place.LeftMargin, Place.Y + Place.TopMargin, Place.X + Place.W + Place.RightMargin,
                         Place.Y + Place.H + Place.BottomMargin};
    // Target keeps the page's size only when opposite margins are equal: W 4000 with a left margin
    // of 200 and a right one of 300 makes it 4100 wide. RenderPage stretches the page to fill it.
    return Place;
}

// The page is drawn first, because whatever follows is painted over it; the watermark comes last
// and lies on top of everything.
void TgtPDFPrinter::PlacePrinterPage(TxPDF& Doc, int Page)
{
    QPainter& Canvas = Printer().Canvas();
    const TDeviceCaps Device = Printer().DeviceCaps();
    const TPagePlacement Place = ComputePlacement(Device, Printer().Orientation() == DMORIENT_LANDSCAPE,
                                                  Doc.PageWidth(Page), Doc.PageHeight(Page));
    if (FAlignMargin != agNone)
        FAlignDoc = FAlignMargin;
    // Placement is in plain device pixels, so a transform left on the painter would shift or scale
    // the whole sheet.
    Canvas.setWorldTransform(QTransform());
    RenderPage(Canvas, Doc, Page, Place.Target, Device.LogPixelsX);
    if (FDebug)
        PrintDebugFigures(Canvas, Place);
    if (FMediaBox)
        FramePage(Canvas, Place.Target);
    PrintCommentLine(Canvas, FHeader, true, Place, Page);
    PrintCommentLine(Canvas, FFooter, false, Place, Page);
    PrintWatermark(Canvas, Place);
}

// Fills Target with the page, as vector drawing when FPrintMethod is 2 and otherwise, or when that
// fails, as a picture. The outer save and restore keep the clip and the transforms away from the
// header, footer and watermark drawn afterwards.
void TgtPDFPrinter::RenderPage(QPainter& Canvas, const TxPDF& Doc, int Page, const TRect& Target, int Dpi) const
{
    const QRectF Box = TargetRect(Target);
    if (Box.width() <= 0 || Box.height() <= 0)
        return;
    // The page as it is viewed: a quarter turn swaps its sides.
    double Width = Doc.PageWidth(Page);
    double Height = Doc.PageHeight(Page);
    if (Doc.PageRotation(Page) % 180 != 0)
        std::swap(Width, Height);
    Canvas.save();
    // Set before the painter is moved or turned, while Box still matches its coordinates.
    // Intersecting keeps a clip that is already in place.
    Canvas.setClipRect(Box, Qt::IntersectClip);
    Canvas.translate(Box.topLeft());
    QSizeF Local = Box.size();
    // A page across a box the other way round is turned rather than squeezed.
    if (Width != Height && Local.width() != Local.height() && (Width > Height) != (Local.width() > Local.height())) {
        // The origin moves to the box's top right corner, and after the turn the page's width runs
        // down and its height runs to the left. An 800 x 600 box is then filled as a local area of
        // 600 x 800.
        Canvas.translate(Local.width(), 0);
        Canvas.rotate(90);
        Local.transpose();
    }
    bool Drawn = false;
    if (FPrintMethod == 2) {
        // This inner level undoes the scaling, and any state a failed rendering left behind,
        // before the picture is drawn. The restore after the catch block serves both outcomes.
        Canvas.save();
        try {
            // Width * Dpi / 72 is the page's width in pixels at Dpi. A page of 4958 pixels in a
            // local width of 2479 is scaled by 0.5. Each axis has its own factor, so the page
            // fills the box even when the proportions differ.
            Canvas.scale(Local.width() / (Width * Dpi / 72), Local.height() / (Height * Dpi / 72));
            Doc.RenderPageToPainter(Page, Canvas, Dpi);
            Drawn = true;
        } catch (const Exception&) {
            // Drawn again as a picture below.
        }
        Canvas.restore();
    }
    if (!Drawn) {
        // No more pixels than the page gets on the sheet, and never a huge picture.
        const double Shrink = std::max(Local.width() / (Width * Dpi / 72), Local.height() / (Height * Dpi / 72));
        // The resolution at which the page would have exactly MaxImagePixels pixels: for 595 x 842
        // points it is about 407 dpi.
        const double Bound = 72 * std::sqrt(MaxImagePixels / (Width * Height));
        // At 600 dpi a page shrunk to half its size needs only 300 dpi. At 1200 dpi the same page
        // would ask for 600, and an A4 page is then held at about 407.
        const double ImageDpi = std::min((FPrintMethod == 2 ? FallbackDpi : Dpi) * std::min(Shrink, 1.0), Bound);
        // The picture is stretched to the local area, so a lower resolution costs detail but never
        // changes the size on the sheet.
        Canvas.drawImage(QRectF(QPointF(0, 0), Local), Doc.RenderPageToImage(Page, ImageDpi));
    }
    Canvas.restore();
}

void TgtPDFPrinter::PrintDebugFigures(QPainter& Canvas, const TPagePlacement& Place) const
{
    // Rows are one and a half line heights apart: with a height of 20 they start at 10, 40 and 70.
    const int Line = LineHeight(Canvas);
    TextOut(Canvas, 10, 10,
            QStringLiteral("plm %1   prm %2   ptm %3   pbm %4")
                .arg(Place.OffX)
                .arg(Place.ExtraX)
                .arg(Place.OffY)
                .arg(Place.ExtraY));
    TextOut(Canvas, 10, Round(1.5 * Line) + 10,
            QStringLiteral("pw %1   ph %2").arg(Place.PageWidth).arg(Place.PageHeight));
    TextOut(Canvas, 10, Round(3.0 * Line) + 10, QStringLiteral("dw %1   dh %2").arg(Place.W).arg(Place.H));
}

QString TgtPDFPrinter::CommentText(const TCommentProperties& Comment, int Page) const
{
    TTemplate Template(Comment.Text, {}, QStringLiteral("[]:"));
    for (TMacro& Macro : Template) {
        // Page 7 with a Len of 3 prints as 007, while a number longer than Len is kept whole. A
        // macro with an unknown name is emptied, so it leaves no text behind.
        if (Macro.IsName(QStringLiteral("page")))
            Macro.Value = QString::number(Page).rightJustified(Comment.Len, u'0');
        else if (Macro.IsName(QStringLiteral("name")))
            Macro.Value = FFileName;
        else if (Macro.IsName(QStringLiteral("date")))
            Macro.Value = Macro.Get(Now());
        else
            Macro.Value.clear();
    }
    return Template.Value();
}

void TgtPDFPrinter::PrintCommentLine(QPainter& Canvas, const TCommentProperties& Comment, bool IsHeader,
                                     const TPagePlacement& Place, int Page) const
{
    if (!Comment.Visible || Comment.Text.isEmpty())
        return;
    const QString Text = CommentText(Comment, Page);
    // The footer starts three line heights above the lower end: H 6000, a top margin of 100 and a
    // line height of 40 give 5980.
    const int Y = IsHeader ? Place.TopMargin : Place.H + Place.TopMargin - Round(3.0 * LineHeight(Canvas));
    const int Width = TextWidth(Canvas, Text);
    // The left position serves for every value other than cpCenter and cpRight. With W 4000, a
    // text width of 600 and a margin of 200, the three positions are 200, 1900 and 3200.
    int X = Place.LeftMargin;
    if (Comment.Position == cpCenter)
        X = (Place.W - Width) / 2 + Place.LeftMargin;
    else if (Comment.Position == cpRight)
        X = Place.W - Width - Place.LeftMargin;
    TextOut(Canvas, X, Y, Text);
}

void TgtPDFPrinter::PrintWatermark(QPainter& Canvas, const TPagePlacement& Place) const
{
    if (FWatermark.isEmpty())
        return;
    // The watermark's font and angle stay with the watermark: the header
    // and footer of the next page keep the printer's font.
    Canvas.save();
    Canvas.setBackgroundMode(Qt::TransparentMode);
    QFont Font = Canvas.font();
    if (!FWatermarkFont.isEmpty())
        Font.setFamily(FWatermarkFont);
    // Without a positive size the printer font's own size stays in use.
    if (FWatermarkFontSize > 0)
        Font.setPointSize(FWatermarkFontSize);
    // The font has to be set before measuring, since TextWidth and LineHeight read it from the
    // painter.
    Canvas.setFont(Font);
    const int Width = TextWidth(Canvas, FWatermark);
    const int Lines = Round(3.0 * LineHeight(Canvas));
    int X = (Place.W - Width) / 2 + Place.LeftMargin;
    if (IsRightGroup(FWatermarkPosition))
        X = Place.W - Width - Place.LeftMargin;
    else if (IsLeftGroup(FWatermarkPosition))
        X = Place.LeftMargin;
    int Y = (Place.H - Lines) / 2 + Place.TopMargin;
    if (IsTopGroup(FWatermarkPosition))
        Y = Place.TopMargin;
    else if (IsBottomGroup(FWatermarkPosition))
        Y = Place.H + Place.TopMargin - Lines;
    // The text turns counter-clockwise about its start, as escapement does.
    Canvas.translate(X, Y);
    // QPainter turns clockwise for positive angles, hence the minus sign. The move to (X, Y) must
    // come first, or the text would swing about the sheet's corner.
    Canvas.rotate(-FWatermarkAngle);
    TextOut(Canvas, 0, 0, FWatermark);
    Canvas.restore();
}
