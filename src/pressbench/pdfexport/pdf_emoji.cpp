// Emoji runs cut out of text and painted into pictures.

#include "pressbench/pdfexport/pdf_emoji.h"

#include "platform/text/font_match.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Picture pixels per page pixel.
constexpr double EmojiScale = 4;
// The largest font size measured or drawn.
constexpr double MaxFontPixels = 4096;
// The longest side of a picture: nearly twice an A4 page's height in page
// pixels, so an emoji as large as the page keeps its detail.
constexpr double MaxPicturePixels = 2048;

constexpr char16_t FirstPictograph = 0x2300;

bool IsPictograph(char32_t C)
{
    return (C >= 0x1F000 && C <= 0x1FAFF) || (C >= 0x2600 && C <= 0x27BF) || (C >= 0x2B00 && C <= 0x2BFF)
           || (C >= FirstPictograph && C <= 0x23FF);
}

// Characters that join the cluster before them.
bool ExtendsCluster(char32_t C)
{
    return C == 0xFE0F || C == 0xFE0E || C == 0x20E3 || C == 0x200D || (C >= 0x1F3FB && C <= 0x1F3FF)
           || (C >= 0xE0020 && C <= 0xE007F);
}

// A pictograph that is an emoji in text: astral ones always, the older
// symbols of the basic plane only with the emoji variation selector.
bool StartsEmoji(const QList<uint>& Cps, qsizetype i)
{
    const char32_t C = Cps[i];
    if (!IsPictograph(C))
        return false;
    return C >= 0x10000 || (i + 1 < Cps.size() && Cps[i + 1] == 0xFE0F);
}

// Text cut into clusters: every emoji cluster apart, the text between them
// in one piece each. With Merge, neighbouring emoji clusters join.
std::vector<TPdfTextSegment> Segments(const QString& Text, bool Merge)
{
    const QList<uint> Cps = Text.toUcs4();
    std::vector<TPdfTextSegment> Result;
    bool InEmoji = false;
    for (qsizetype i = 0; i < Cps.size(); ++i) {
        const char32_t C = Cps[i];
        // After a joiner the next pictograph belongs to the same cluster.
        const bool Joined = InEmoji && i > 0 && Cps[i - 1] == 0x200D && IsPictograph(C);
        const bool Continues = Joined || (InEmoji && ExtendsCluster(C));
        InEmoji = Continues || StartsEmoji(Cps, i);
        const bool NewEmoji = InEmoji && !Continues && !Merge;
        if (Result.empty() || Result.back().Emoji != InEmoji || NewEmoji)
            Result.push_back({QString(), InEmoji});
        Result.back().Text += QString::fromUcs4(&C, 1);
    }
    return Result;
}

}  // namespace

std::vector<TPdfTextSegment> SplitEmoji(const QString& Text)
{
    return Segments(Text, true);
}

QStringList EmojiClusters(const QString& Run)
{
    QStringList Result;
    for (const TPdfTextSegment& S : Segments(Run, false))
        Result << S.Text;
    return Result;
}

bool HasEmoji(const QString& Text)
{
    // Every pictograph lies at U+2300 or above, astral ones behind surrogates.
    if (std::all_of(Text.begin(), Text.end(), [](QChar C) { return C.unicode() < FirstPictograph; }))
        return false;
    const QList<uint> Cps = Text.toUcs4();
    for (qsizetype i = 0; i < Cps.size(); ++i)
        if (StartsEmoji(Cps, i))
            return true;
    return false;
}

namespace {

// The screen's font for Family, unhinted and unkerned as the PDF's text.
QFont ScreenFont(const QString& Family, bool Bold, bool Italic, float PixelSize)
{
    const QString Installed = InstalledFamilyFor(Family);
    QFont Font(Installed.isEmpty() ? Family : Installed);
    Font.setPixelSize(std::max(1, int(std::lround(PixelSize))));
    Font.setBold(Bold);
    Font.setItalic(Italic);
    Font.setHintingPreference(QFont::PreferNoHinting);
    Font.setKerning(false);
    return Font;
}

}  // namespace

float ShapedTextWidth(const QString& Text, const QString& Family, bool Bold, bool Italic, float PixelSize)
{
    if (!(PixelSize > 0) || PixelSize > MaxFontPixels)
        return 0;
    return float(QFontMetricsF(ScreenFont(Family, Bold, Italic, PixelSize)).horizontalAdvance(Text));
}

TPdfEmojiRaster RasterizeEmoji(const QString& Cluster, const QString& Family, bool Bold, bool Italic, float PixelSize)
{
    TPdfEmojiRaster Result;
    if (!(PixelSize > 0) || PixelSize > MaxFontPixels)
        return Result;
    const QFont Font = ScreenFont(Family, Bold, Italic, PixelSize);
    Result.Width = float(QFontMetricsF(Font).horizontalAdvance(Cluster));
    // Room for fallback faces taller than the family's own.
    Result.Ascent = 1.5f * PixelSize;
    Result.Height = 2 * PixelSize;
    // Large clusters get fewer picture pixels per page pixel.
    const double Area = std::max(1.0, double(Result.Width) * Result.Height);
    const double Scale = std::min({EmojiScale, MaxPicturePixels / std::max(Result.Width, Result.Height),
                                   std::sqrt(HtmlToPdfLimits().PicturePixels / Area)});
    const double W = std::min(std::ceil(Result.Width * Scale), MaxPicturePixels);
    const double H = std::min(std::ceil(Result.Height * Scale), MaxPicturePixels);
    if (!(W >= 1 && H >= 1))
        return Result;
    QImage Image(int(W), int(H), QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::SmoothPixmapTransform);
    P.scale(Scale, Scale);
    P.setFont(Font);
    P.drawText(QPointF(0, Result.Ascent), Cluster);
    P.end();
    Result.Image = Image;
    return Result;
}
