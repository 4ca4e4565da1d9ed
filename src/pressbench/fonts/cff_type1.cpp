// Type 1 font programs: run through the PostScript processor, then the
// encoding picks the charstrings that become glyphs.
#include "pressbench/canvas/cmap.h"
#include "pressbench/fonts/cff_font.h"
#include "pressbench/fonts/glyph_names.h"
#include "pressbench/fonts/pdf_encodings.h"
#include "pressbench/fonts/ps_processor.h"

#include <QBuffer>

#include <cmath>

namespace {

constexpr int EncodingSize = 256;

// An item that is null or not a string gives empty bytes instead of being skipped, so the
// subroutines after it keep their numbers.
QByteArray StringBytes(const PPSStackItem& Item)
{
    const auto* S = Item ? Item->ObjectAs<TPSString>() : nullptr;
    return S ? S->Data : QByteArray();
}

// The glyph names of the encoding positions: the font's Encoding array, or
// for a font that names StandardEncoding, that encoding.
std::vector<QString> EncodingNames(const TPSProcessor& Processor)
{
    // The position in the result is the character code, so entries without a name are kept as
    // empty strings.
    std::vector<QString> Names;
    if (Processor.Encoding) {
        for (const PPSStackItem& Item : Processor.Encoding->Items)
            Names.push_back(Item ? Item->GetName() : QString());
        return Names;
    }
    THtCMap& Standard = TPDFEncoding::StandardEncoding();
    for (int Code = 0; Code < EncodingSize; ++Code) {
        const THtCMapRec* Rec = Standard.Find(quint32(Code));
        // Find may return a record that does not start at this code; comparing CStart turns such a
        // hit into .notdef.
        Names.push_back(Rec && Rec->CStart == quint32(Code) ? Rec->Name : QStringLiteral(".notdef"));
    }
    return Names;
}

}  // namespace

void TCFFFont::LoadType1(QIODevice& S)
{
    // A QBuffer is taken whole, wherever its read position stands; other devices are read from
    // their current position on.
    if (auto* Buffer = qobject_cast<QBuffer*>(&S))
        LoadType1Bytes(Buffer->data().left(qsizetype(Buffer->size())));
    else
        LoadType1Bytes(S.readAll());
}

void TCFFFont::LoadType1Bytes(const QByteArray& Program, qint64 OperationBudget)
{
    GlyphNames.clear();
    // Carried on to GlyphFromCharstring, which then runs the charstrings by Type 1 rules: no
    // subroutine bias, and the width from its own operator.
    IsCFF = false;
    FontMatrix = DefaultFontMatrix;
    TPSProcessor Processor(Program);
    Processor.OperationBudget = OperationBudget;
    Processor.ReadFont();
    if (Processor.CharStrings && (Processor.Encoding || !Processor.EncodingName.isEmpty())) {
        EnsureAdobeGlyphList();
        CharStrings.clear();
        const std::vector<QString> Names = EncodingNames(Processor);
        // Glyph ids follow the first use in the encoding, and Entry->Index marks a charstring as
        // taken. If A stands at codes 65 and 193, it becomes one glyph with Code 65. Charstrings
        // that no code names get no glyph.
        for (std::size_t Code = 0; Code < Names.size(); ++Code) {
            TPSDictionaryItem* Entry = Processor.CharStrings->Find(Names[Code]);
            if (!Entry || Entry->Index >= 0)
                continue;
            // Must be read before the push: the size at this moment is the new glyph's id.
            // AddGlyph below runs once per charstring, which keeps both lists in step.
            Entry->Index = int(CharStrings.size());
            CharStrings.push_back(StringBytes(Entry->Value));
            int Unicode = 0;
            QString Text;
            AdobeGlyphList().DecodeGlyphName(Names[Code], Unicode, Text);
            // A name that stands for several characters gets Unicode 0 and its text as the
            // ligature.
            AddGlyph(Text.isEmpty() ? quint16(Unicode) : 0, quint16(Code), Names[Code], Text);
        }
    }
    if (Processor.Subrs) {
        // A Type 1 font has a single set of subroutines, so there is one list, indexed by
        // subroutine number.
        LocalSubrs.assign(1, {});
        for (const PPSStackItem& Item : Processor.Subrs->Items)
            LocalSubrs.front().push_back(StringBytes(Item));
    }
    if (Processor.OtherSubrs) {
        GlobalSubrs.clear();
        for (const PPSStackItem& Item : Processor.OtherSubrs->Items)
            GlobalSubrs.push_back(StringBytes(Item));
    }
    if (Processor.FontInfo) {
        // A value of 1e9 or more would endanger the cast to int, and a NaN fails the comparison as
        // well; both fall back to the default. An angle of -12.4 becomes -12.
        const auto Rounded = [&](QStringView Key, double ADefault) {
            const double V = Processor.FontInfo->NumberOf(Key, ADefault);
            return std::abs(V) < 1e9 ? int(std::nearbyint(V)) : int(ADefault);
        };
        ItalicAngle = Rounded(u"ItalicAngle", 0);
        UnderlinePosition = Rounded(u"UnderlinePosition", -100);
        UnderlineThickness = Rounded(u"UnderlineThickness", 50);
    }
    if (EncodingCodes.empty())
        EncodingName = Processor.EncodingName;
}
