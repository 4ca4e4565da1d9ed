#include "snippetry/options/watermark_properties.h"

#include "platform/core/date_time.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/template.h"
#include "snippetry/options/option_texts.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Outline text below this size is unreadable.
constexpr int MinOutlineFontSize = 8;
// The outline font grows with the page: its size is for a 600-pixel page.
constexpr double OutlineReferenceSize = 600;
// Larger outlines only cost time: no page shows them whole.
constexpr int MaxOutlineFontSize = 4000;

bool IsRecordingCanvas(QPainter& Canvas)
{
    return Canvas.paintEngine() && Canvas.paintEngine()->type() == QPaintEngine::Picture;
}

// Alpha of the watermark: opaque at 0 percent, invisible at 100.
int WatermarkAlpha(int Transparency)
{
    return std::clamp(255 - Transparency * 255 / 100, 0, 255);
}

QColor ToQColor(TColor Color, int Alpha = 255)
{
    return QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color), Alpha);
}

// Sums of margins taken from the command line stay within int.
int Clamped(qint64 Value)
{
    return int(std::clamp<qint64>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Trunc(double Value)
{
    return int(std::trunc(Value));
}

// The top-left corner of rotated text cx x cy within a W x H area (the
// reference point of the text before rotation).
QPoint PlainTextOrigin(int Rotate, int cx, int cy, int W, int H, TWatermarkHorizontalPosition HorizPos,
                       TWatermarkVerticalPosition VertPos)
{
    const double Radians = Rotate * M_PI / 180;
    const double s = std::sin(Radians);
    const double c = std::cos(Radians);
    const bool Q1 = Rotate <= 90;
    const bool Q2 = Rotate >= 91 && Rotate <= 180;
    const bool Q3 = Rotate >= 181 && Rotate <= 270;
    const bool Q4 = Rotate >= 271;
    int X = 0;
    switch (HorizPos) {
    case whpLeft:
        X = Q2 ? -Trunc(cx * c) : Q3 ? -(Trunc(cx * c) + Trunc(cy * s)) : Q4 ? -Trunc(cy * s) : 0;
        X = std::min(X, W);
        break;
    case whpCenter: X = W / 2 - (Trunc(cx / 2.0 * c) + Trunc(cy / 2.0 * s)); break;
    case whpRight:
        X = W - (Q1 ? Trunc(cx * c) + Trunc(cy * s) : Q2 ? Trunc(cy * s) : Q4 ? Trunc(cx * c) : 0);
        X = std::max(X, 0);
        break;
    }
    int Y = 0;
    switch (VertPos) {
    case wvpTop:
        Y = Q1 ? Trunc(cx * s) : Q2 ? Trunc(cx * s) - Trunc(cy * c) : Q3 ? -Trunc(cy * c) : 0;
        Y = std::min(Y, H);
        break;
    case wvpCenter: Y = H / 2 + (Trunc(cx / 2.0 * s) - Trunc(cy / 2.0 * c)); break;
    case wvpBottom:
        Y = H + (Q1 ? -Trunc(cy * c) : Q3 ? Trunc(cx * s) : Q4 ? Trunc(cx * s) - Trunc(cy * c) : 0);
        Y = std::max(Y, 0);
        break;
    }
    return {X, Y};
}

}  // namespace

TWatermarkProperties::TWatermarkProperties(TCustomProperties* AOwner)
    : TCustomFormatProperties(AOwner), FFont(std::make_unique<TPlatformFont>())
{}

TWatermarkProperties::~TWatermarkProperties() = default;

bool TWatermarkProperties::Visible() const
{
    return FVisible && IsWatermarked();
}

QString TWatermarkProperties::MarginStr(TWatermarkMargin Index) const
{
    return QString::number(FMargins[Index]);
}

void TWatermarkProperties::SetMarginStr(TWatermarkMargin Index, const QString& Value)
{
    bool Ok = false;
    const int Margin = Value.toInt(&Ok);
    if (Ok)
        FMargins[Index] = Margin;
}

QString TWatermarkProperties::FontCmd() const
{
    return FFont->CmdText();
}

void TWatermarkProperties::SetFontCmd(const QString& Value)
{
    FFont->SetCmdText(Value);
}

QString TWatermarkProperties::MarginsCmd() const
{
    return QStringLiteral("[%1,%2,%3,%4]")
        .arg(FMargins[wmLeft])
        .arg(FMargins[wmTop])
        .arg(FMargins[wmRight])
        .arg(FMargins[wmBottom]);
}

void TWatermarkProperties::SetMarginsCmd(const QString& Value)
{
    const QStringList Items = SplitDelimitedText(StripCmdBrackets(Value));
    for (int I = 0; I < 4 && I < Items.size(); ++I)
        SetMarginStr(TWatermarkMargin(I), Items[I]);
}

bool TWatermarkProperties::IsWatermarked() const
{
    if (!FText.trimmed().isEmpty())
        return true;
    const QString Image = FImageFile.trimmed();
    return !Image.isEmpty() && QFileInfo(Image).isFile();
}

QString TWatermarkProperties::Caption(const QString& FileName) const
{
    TTemplate Template(FText);
    for (TMacro& Macro : Template) {
        if (Macro.IsName(QStringLiteral("file name")))
            Macro.Value = ExtractNamePart(FileName);
        else if (Macro.IsName(QStringLiteral("file caption")))
            Macro.Value = ExtractFileBaseName(FileName, false);
        else if (Macro.IsName(QStringLiteral("date")) || Macro.IsName(QStringLiteral("current date")))
            Macro.Value = Macro.Get(Now());
    }
    return Template.Value();
}

bool TWatermarkProperties::ShowWizardPage(const QString&, TCustomProperties* Properties)
{
    return ConvertsToAny(Properties, {"PDF", "TIFF", "TIF", "JPG", "JPEG"});
}

TRect TWatermarkProperties::TextArea(const TRect& Bounds) const
{
    return TRect{Clamped(qint64(Bounds.Left) + FMargins[wmLeft]), Clamped(qint64(Bounds.Top) + FMargins[wmTop]),
                 Clamped(qint64(Bounds.Right) - FMargins[wmRight]),
                 Clamped(qint64(Bounds.Bottom) - FMargins[wmBottom])};
}

void TWatermarkProperties::PaintTo(QPainter& Canvas, const TRect& Bounds, const QString& FileName)
{
    if (!Visible())
        return;
    const QString Image = FImageFile.trimmed();
    if (!Image.isEmpty() && QFileInfo(Image).isFile()) {
        PaintImage(Canvas, Bounds);
        return;
    }
    const QString Text = Caption(FileName);
    if (IsRecordingCanvas(Canvas))
        PaintPlainText(Canvas, Bounds, Text);
    else
        PaintOutlinedText(Canvas, Bounds, Text);
}

void TWatermarkProperties::PaintImage(QPainter& Canvas, const TRect& Bounds) const
{
    const QImage Picture(FImageFile.trimmed());
    if (Picture.isNull())
        return;
    const int Width = Picture.width();
    const int Height = Picture.height();
    const qint64 X = FHorizPos == whpLeft     ? qint64(FMargins[wmLeft]) + Bounds.Left
                     : FHorizPos == whpCenter ? (qint64(Bounds.Left) + Bounds.Right - Width) / 2
                                              : qint64(Bounds.Right) - FMargins[wmRight] - Width;
    const qint64 Y = FVertPos == wvpTop      ? qint64(FMargins[wmTop]) + Bounds.Top
                     : FVertPos == wvpCenter ? (qint64(Bounds.Top) + Bounds.Bottom - Height) / 2
                                             : qint64(Bounds.Bottom) - FMargins[wmBottom] - Height;
    Canvas.save();
    if (!IsRecordingCanvas(Canvas))
        Canvas.setOpacity(WatermarkAlpha(FTransparency) / 255.0);
    Canvas.drawImage(QPoint(Clamped(X), Clamped(Y)), Picture);
    Canvas.restore();
}

void TWatermarkProperties::PaintPlainText(QPainter& Canvas, const TRect& Bounds, const QString& Text) const
{
    const TRect Area = TextArea(Bounds);
    const QFont Font = FFont->ToQFont();
    const QFontMetrics Metrics(Font);
    const int Rotate = ((FRotate % 360) + 360) % 360;
    const QPoint Origin = PlainTextOrigin(Rotate, Metrics.horizontalAdvance(Text), Metrics.height(),
                                          Clamped(qint64(Area.Right) - Area.Left),
                                          Clamped(qint64(Area.Bottom) - Area.Top), FHorizPos, FVertPos);
    Canvas.save();
    Canvas.setFont(Font);
    Canvas.setPen(ToQColor(FFont->Color()));
    Canvas.translate(Area.Left + Origin.x(), Area.Top + Origin.y());
    // Escapement turns counter-clockwise; the painter turns clockwise.
    Canvas.rotate(-Rotate);
    Canvas.drawText(QPoint(0, Metrics.ascent()), Text);
    Canvas.restore();
}

void TWatermarkProperties::PaintOutlinedText(QPainter& Canvas, const TRect& Bounds, const QString& Text)
{
    const TRect Area = TextArea(Bounds);
    const qint64 Width = qint64(Area.Right) - Area.Left;
    const qint64 Height = qint64(Area.Bottom) - Area.Top;
    if (Width <= 0 || Height <= 0 || Text.isEmpty())
        return;
    const double Scaled = FFont->Size() * double(std::min(Width, Height)) / OutlineReferenceSize;
    const int Size = int(std::lround(std::clamp<double>(Scaled, MinOutlineFontSize, MaxOutlineFontSize)));
    if (!FOutlineFont || FOutlineFontSize != Size || FOutlineFont->family() != FFont->Name()) {
        FOutlineFont = std::make_unique<QFont>(FFont->ToQFont());
        FOutlineFont->setPointSize(Size);
        FOutlineFontSize = Size;
    }
    QPainterPath Path;
    Path.addText(0, 0, *FOutlineFont, Text);
    Path = QTransform().rotate(-FRotate).map(Path);
    // Centred in the area, then pushed to the chosen sides.
    QRectF Box = Path.boundingRect();
    Path.translate(Width / 2.0 - Box.center().x(), Height / 2.0 - Box.center().y());
    Box = Path.boundingRect();
    const double DX = FHorizPos == whpLeft ? -Box.left() : FHorizPos == whpRight ? Width - Box.right() : 0;
    const double DY = FVertPos == wvpTop ? -Box.top() : FVertPos == wvpBottom ? Height - Box.bottom() : 0;
    Path.translate(DX, DY);
    Canvas.save();
    Canvas.setClipRect(Area.Left, Area.Top, Clamped(Width), Clamped(Height));
    Canvas.translate(Area.Left, Area.Top);
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.fillPath(Path, ToQColor(FFont->Color(), WatermarkAlpha(FTransparency)));
    Canvas.restore();
}
