/*
 * Gives each requested face one font program and one usage record, shared by its sizes. GetFont
 * takes a font from the base cache and, the first time it sees that font, has DataFor find or load
 * the record and computes the metrics for its size. Drawing text then calls AddUsage to note the
 * codes and glyphs used. Records are only appended, so a record's number remains its index.
 */
#include "pressbench/script/pdf/pdf_canvas_fonts.h"

#include "pressbench/fonts/installed_fonts.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/script/pdf/pdf_canvas.h"

#include <algorithm>

namespace {

const QString FallbackFamily = QStringLiteral("Arial");

THtFontStyles FaceStyle(THtFontStyles AStyle)
{
    // Neither style changes the glyph outlines, so bold and bold underlined text share one
    // program.
    AStyle -= hfsUnderline;
    AStyle -= hfsStrikeOut;
    return AStyle;
}

// The installed font file of the family and style, else of the fallback
// family (Family then names it); empty when neither can be had.
QByteArray FontFile(QString& Family, THtFontStyles Style, int& FaceIndex)
{
    QByteArray Bytes = THtFontManager::GetFont(Family, Style, FaceIndex);
    if (Bytes.isEmpty()) {
        Family = FallbackFamily;
        Bytes = THtFontManager::GetFont(Family, Style, FaceIndex);
    }
    return Bytes;
}

}  // namespace

void TPDFFontData::AddUsage(const std::vector<quint16>& Glyphs, QStringView Text)
{
    if (!Used) {
        Used = true;
        // The minima start at the top of the 16-bit range so that the first value replaces them;
        // from 0 they could never rise to the lowest code drawn.
        CIDMin = GIDMin = 65535;
    }
    for (const quint16 Glyph : Glyphs) {
        GIDMin = std::min<quint32>(GIDMin, Glyph);
        GIDMax = std::max<quint32>(GIDMax, Glyph);
        if (OTFFont)
            OTFFont->IncludeGlyph(Glyph);
    }
    for (const QChar c : Text) {
        CIDMin = std::min<quint32>(CIDMin, c.unicode());
        CIDMax = std::max<quint32>(CIDMax, c.unicode());
    }
}

THtPDFFontCollection::THtPDFFontCollection() : THtFontCollection(THtPDFCanvas::StaticClass(), false)
{}

THtPDFFontCollection::~THtPDFFontCollection() = default;

TPDFFontData& THtPDFFontCollection::DataFor(THtFontPDF& Font, const QString& AName, THtFontStyles AStyle)
{
    // The key holds the requested name, not the loaded one, so two missing families each get a
    // record of their own.
    const QString Key = AName.toLower() + u'|' + QString::number(FontStyleBits(AStyle));
    if (TPDFFontData* Data = FDataByFace.value(Key)) {
        // A font of another size still carries the requested name and needs the replacement too.
        Font.SetFamily(FFamilyByFace.value(Key));
        return *Data;
    }
    QString Family = Font.Family();
    int FaceIndex = 0;
    const QByteArray Bytes = FontFile(Family, AStyle, FaceIndex);
    auto OTF = std::make_unique<TOTFFont>();
    OTF->LoadFromBytes(Bytes, FaceIndex);
    // An all-clear glyph set, so that drawing text marks the glyphs to keep;
    // the missing-glyph outline is always kept.
    if (OTF->MaxPTable) {
        // One bit per glyph, rounded up, plus a spare byte: 100 glyphs take 14 bytes.
        OTF->GlyphSubset = QByteArray((OTF->MaxPTable->numGlyphs + 7) / 8 + 1, '\0');
        OTF->IncludeGlyph(0);
    }
    auto Data = std::make_unique<TPDFFontData>();
    Data->OTFFont = OTF.get();
    Data->Number = int(FFontData.size());
    Data->Family = Family;
    Data->StyleBits = quint8((AStyle.Contains(hfsBold) ? 1 : 0) | (AStyle.Contains(hfsItalic) ? 2 : 0));
    // The maps and the fonts hold plain pointers. They survive growth of the vectors because the
    // objects sit behind unique_ptr and do not move.
    FOTFFonts.push_back(std::move(OTF));
    FFontData.push_back(std::move(Data));
    FDataByFace.insert(Key, FFontData.back().get());
    FFamilyByFace.insert(Key, Family);
    Font.SetFamily(Family);
    return *FFontData.back();
}

THtFont* THtPDFFontCollection::GetFont(const QString& AName, THtFontStyles AStyle, const QStringList& /*AFallbacks*/,
                                       float ASize)
{
    const THtFontStyles Style = FaceStyle(AStyle);
    THtFont* Cached = THtFontCollection::GetFont(AName.left(31), Style, {}, ASize);
    auto* Font = dynamic_cast<THtFontPDF*>(Cached);
    if (Font && !Font->FontData) {
        TPDFFontData& Data = DataFor(*Font, AName, Style);
        const TOTFFont& OTF = *Data.OTFFont;
        const float Height = Font->Height();
        const float LineGap = OTF.HHeaTable ? float(OTF.HHeaTable->lineGap) : 0.0f;
        Font->Ascent = OTF.Ascent(Height);
        Font->Descent = OTF.Descent(Height);
        // With a line gap of 100, 1000 units per em and a height of 20, the gap adds 2.
        Font->LineHeight = LineGap * Height / float(OTF.UnitsPerEm()) + Font->Ascent + Font->Descent;
        Font->ID = QStringLiteral("F") + QString::number(Data.Number);
        Font->FontData = &Data;
    }
    // The cache lookup left out underline and strike-out, so the full style is set on each call,
    // cache hits included; DrawString reads the underline from it.
    Cached->SetStyle(AStyle);
    return Cached;
}
