/*
 * Works out the paper's width and height in pixels at 96 to the inch, starting from A4 and
 * replacing it with a named size or a pair of lengths, then turns it for landscape. The text
 * handed in comes back unless the table and its margins need a wider page.
 */
#include "pressbench/office/sheets/excel/sheet_page.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double PixelsPerMM = 96.0 / 25.4;
// The exporter's page margins, left and right together.
constexpr double SideMargins = 30;
// The widest page the exporter lays out (20 m).
constexpr double MaxPagePixels = 20000 * PixelsPerMM;

// A length of the paper table ("8.5in", "297mm") in pixels; 0 for others.
double PaperLength(const QString& Text)
{
    const double Unit = Text.endsWith(u"in") ? 96.0 : Text.endsWith(u"mm") ? PixelsPerMM : 0;
    bool Ok = false;
    const double Value = Text.left(Text.size() - 2).toDouble(&Ok);
    return Ok && Unit > 0 ? Value * Unit : 0;
}

}  // namespace

QString SheetPageSize(const QString& PageSize, double ContentWidth)
{
    const QStringList Tokens = PageSize.split(u' ', Qt::SkipEmptyParts);
    double Width = 210 * PixelsPerMM, Height = 297 * PixelsPerMM;
    qsizetype Next = 0;
    if (!Tokens.isEmpty()) {
        static const struct
        {
            const char* Name;
            double Width, Height;
        } Named[] = {{"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}};
        for (const auto& N : Named)
            if (Tokens[0] == QLatin1String(N.Name)) {
                Width = N.Width * PixelsPerMM;
                Height = N.Height * PixelsPerMM;
                Next = 1;
            }
        if (Next == 0 && Tokens.size() > 1 && PaperLength(Tokens[0]) > 0 && PaperLength(Tokens[1]) > 0) {
            Width = PaperLength(Tokens[0]);
            Height = PaperLength(Tokens[1]);
            Next = 2;
        }
    }
    // Next is the first token after the size, so a lone "landscape" turns the default A4. Paper
    // already wider than tall stays as it is.
    if (Next < Tokens.size() && Tokens[Next] == u"landscape" && Height > Width)
        std::swap(Width, Height);
    if (ContentWidth + SideMargins <= std::round(Width))
        return PageSize;
    // For "A4 landscape" and a table of 1200 pixels, 1230 exceeds the rounded width of 1123, which
    // gives "1230px 794px".
    const double Needed = std::min(std::ceil(ContentWidth + SideMargins), std::floor(MaxPagePixels));
    return QStringLiteral("%1px %2px").arg(Needed).arg(std::lround(Height));
}
