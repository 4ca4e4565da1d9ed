// Text runs of the PDF canvas: shaped with the font program of the run's
// font data and written as glyph ids; runs on one line in one font share a
// text object.

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/script/pdf/pdf_canvas.h"
#include "pressbench/script/pdf/pdf_canvas_fonts.h"

#include <algorithm>
#include <vector>

namespace {

const THtFontPDF& PDFFont(const THtFont& Font)
{
    const auto* Result = dynamic_cast<const THtFontPDF*>(&Font);
    if (!Result || !Result->FontData || !Result->FontData->OTFFont)
        throw EHtInvalidCast(QStringLiteral("The PDF canvas draws fonts of its own font collection only"));
    return *Result;
}

// The glyph ids of ALength units of s from the 1-based AFirstChar (the rest
// of s when ALength is negative).
std::vector<quint16> ShapeRun(TOTFFont& OTF, const QString& s, float Height, qint32 AFirstChar, qint32 ALength,
                              THtCanvas* Canvas)
{
    const qsizetype First = std::clamp<qsizetype>(AFirstChar, 1, s.size() + 1);
    const qsizetype Rest = s.size() - First + 1;
    const qsizetype Count = ALength < 0 ? Rest : std::min<qsizetype>(ALength, Rest);
    THtLayout Layout;
    if (!OTF.LayoutChars(s, First, Layout, Height, Count))
        OTF.ResolveFallbackGlyphs(
            Layout, [](THtCanvas*, quint32, quint16) -> TOTFFont* { return nullptr; }, Canvas);
    OTF.ApplyFeatures(Layout);
    std::vector<quint16> Glyphs;
    Glyphs.reserve(Layout.Glyphs.size());
    for (const THtLayoutGlyph& Glyph : Layout.Glyphs)
        Glyphs.push_back(Glyph.GlyphId);
    return Glyphs;
}

}  // namespace

void THtPDFCanvas::DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                              qint32 AFirstChar, qint32 ALength)
{
    const THtFontPDF& PFont = PDFFont(Font);
    TPDFFontData& Data = *PFont.FontData;
    const float Height = Font.Height();
    const std::vector<quint16> Glyphs = ShapeRun(*Data.OTFFont, s, Height, AFirstChar, ALength, this);

    float x = R.Left;
    const float y = R.Top;
    // The line's coordinates start at its top; the baseline lies an ascent
    // below.
    float Drop = Font.Ascent;
    if (FLastFont == &Data && FLastFontSize == Height && FLastFontY == y) {
        if (TextStyle.Color != FLastFontColor)
            WriteColor(TextStyle.Color, false);
        x -= FLastFontX;
        Drop = 0;
    } else {
        EndText();
        Write("q 1 0 0 -1 0 ");
        FOut.Float(y);
        Write("cm ");
        WriteColor(TextStyle.Color, false);
        Write("BT /");
        Write(PFont.ID);
        Write(" ");
        FOut.Float(Height);
        Write("Tf ");
        FLastFont = &Data;
        FLastFontSize = Height;
        FLastFontY = y;
        FLastFontX = 0;
    }
    FLastFontColor = TextStyle.Color;
    FOut.Float(x).Float(-Drop);
    Write("Td ");
    FOut.HexString(std::span<const quint16>(Glyphs));
    Write("Tj ");

    Data.AddUsage(Glyphs, s);
    FLastFontX += x;

    // Drawing the line ends the text object.
    if (Font.Style().Contains(hfsUnderline))
        DrawLine(GetPen(TextStyle.DecorationColor, 1), R.Left, R.Bottom, R.Right, R.Bottom);
}
