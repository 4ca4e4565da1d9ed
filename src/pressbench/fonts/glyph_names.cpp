/*
 * Translates glyph names to Unicode and supplies three code maps, all held in one shared object.
 * The first accessor call loads the font resources into that object, and later calls return
 * references into it, which stay valid until the release function frees it. A name is looked up in
 * the list first and only then parsed as a uniXXXX or uXXXX form. Full decoding splits a name into
 * components and collects UTF-16 units, while the single-code lookup stops at the first component.
 */
#include "pressbench/fonts/glyph_names.h"

#include "pressbench/canvas/cmap.h"
#include "pressbench/canvas/symbol_encodings.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/fonts/font_data.h"
#include "pressbench/fonts/font_resources.h"

#include <memory>

namespace {

constexpr int GlyphListCapacity = 65535;
// A decoded name yields at most this many UTF-16 units.
constexpr int MaxUnits = 4;
constexpr quint32 MaxUnicode = 0x10FFFF;

struct TGlyphData
{
    TAdobeGlyphList List;
    THtCMap Dingbats;
    THtCMap PDFDoc;
    THtCMap Wingdings;
};

std::unique_ptr<TGlyphData> GlyphData;

// The dictionary's key accessor. The view points into the record, so it holds only as long as the
// record and its name do.
QStringView RecName(const TGlyphNameRec& Rec)
{
    return Rec.Name;
}

bool IsHexDigit(QChar C)
{
    return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f');
}

bool IsDecimalDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

// The value of the hexadecimal digits at the start of S (at most Count).
quint32 LeadingHex(QByteArrayView S, qsizetype Count)
{
    // Stops at the first character that is not a hex digit, so "0041 0301" gives 0x41, and text
    // without leading digits gives 0.
    quint32 Value = 0;
    for (qsizetype i = 0; i < Count && i < S.size() && IsHexDigit(QChar(S[i])); ++i)
        Value = Value * 16 + quint32(HexStrToInt(QString(QChar(S[i]))));
    return Value;
}

// The views point into Text, which must outlive them. Empty lines are kept because LoadMap counts
// them, but a final newline adds none.
QList<QByteArrayView> Lines(const QByteArray& Text)
{
    QList<QByteArrayView> Result;
    const QByteArrayView All(Text);
    for (qsizetype Start = 0; Start < All.size();) {
        qsizetype End = All.indexOf('\n', Start);
        if (End < 0)
            End = All.size();
        const QByteArrayView Line = All.sliced(Start, End - Start);
        Result.append(Line.endsWith('\r') ? Line.chopped(1) : Line);
        Start = End + 1;
    }
    return Result;
}

void LoadNames(TAdobeGlyphList& List)
{
    const QByteArray Text = ReadFontResource(QStringLiteral("ADOBEGLYPH"));
    for (const QByteArrayView Line : Lines(Text)) {
        const qsizetype Semicolon = Line.indexOf(';');
        // Skips lines with no semicolon or with nothing before it.
        if (Semicolon > 0)
            List.Add(QString::fromLatin1(Line.first(Semicolon)), quint16(LeadingHex(Line.sliced(Semicolon + 1), 4)));
    }
    for (int Code = 32; Code <= 255; ++Code)
        List.Add(QStringLiteral("Char") + QString::number(Code, 16).toUpper(), quint16(Code));
}

void LoadMap(THtCMap& Map, const QString& Resource, quint32 (*Code)(QByteArrayView, int),
             quint32 (*Value)(QByteArrayView))
{
    int LineNo = 0;
    const QByteArray Text = ReadFontResource(Resource);
    for (const QByteArrayView Line : Lines(Text)) {
        // An empty line adds no record but still advances LineNo, which the PDFDocEncoding map
        // uses as the code. A line without a tab maps to 0.
        if (!Line.isEmpty())
            Map.AddRec(Code(Line, LineNo), Code(Line, LineNo), qint32(Value(Line)));
        ++LineNo;
    }
    Map.Sort();
}

// The Wingdings map from the canvas unit's table of the encoding.
void LoadWingdings(THtCMap& Map)
{
    // Codes for which the table gives 0 are left out.
    for (int Code = 0x20; Code <= 0xFF; ++Code)
        if (const char32_t Value = SymbolFontCodeChar(sfkWingdings, Code))
            Map.AddRec(quint32(Code), quint32(Code), qint32(Value));
    Map.Sort();
}

QByteArrayView AfterTab(QByteArrayView Line)
{
    const qsizetype Tab = Line.indexOf('\t');
    return Tab < 0 ? QByteArrayView() : Line.sliced(Tab + 1);
}

std::unique_ptr<TGlyphData> LoadGlyphList()
{
    // Filled as a local, so an exception during loading frees the partial data.
    auto Data = std::make_unique<TGlyphData>();
    LoadNames(Data->List);
    LoadMap(
        Data->Dingbats, QStringLiteral("DINGBATS"), [](QByteArrayView L, int) { return LeadingHex(L, 2); },
        [](QByteArrayView L) { return LeadingHex(AfterTab(L), 4); });
    LoadMap(
        Data->PDFDoc, QStringLiteral("PDFDOCENCODING"), [](QByteArrayView, int N) { return quint32(N); },
        [](QByteArrayView L) { return LeadingHex(AfterTab(L), 4); });
    LoadWingdings(Data->Wingdings);
    return Data;
}

TGlyphData& Glyphs()
{
    return EnsureFontData(GlyphData, LoadGlyphList);
}

// Appends the units of one component of a glyph name.
void AppendComponent(const TAdobeGlyphList& List, QStringView C, QString& Units)
{
    TGlyphNameRec* Rec = nullptr;
    if (List.TryGetObject(C, Rec)) {
        // The list goes first, so a listed name that also looks like uniXXXX or uXXXX keeps its
        // listed code.
        Units += QChar(Rec->Code);
    } else if (C.size() > 3 && C.startsWith(u"uni") && IsHexDigit(C[3])) {
        // Four digits per unit: uni00410042 gives U+0041 and U+0042.
        for (qsizetype i = 3; i < C.size() && Units.size() < MaxUnits; i += 4)
            Units += QChar(char16_t(HexStrToInt(C.mid(i, 4))));
    } else if (C.size() > 2 && C[0] == u'u' && IsDecimalDigit(C[1])) {
        const auto Value = quint32(HexStrToInt(C.mid(1)));
        if (Value > MaxUnicode)
            Units += QChar(0);
        else if (Value > 0xFFFF) {
            // Surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose top bits 0x3D give D83D, and
            // the low ten bits 0x200 give DE00. The low half needs no subtraction, as 0x10000 has
            // no bits there.
            Units += QChar(char16_t(0xD800 + ((Value - 0x10000) >> 10)));
            Units += QChar(char16_t(0xDC00 + (Value & 0x3FF)));
        } else
            Units += QChar(char16_t(Value));
    } else
        Units += QChar(0);
}

}  // namespace

TAdobeGlyphList::TAdobeGlyphList() : THtObjectDictionary<TGlyphNameRec>(GlyphListCapacity, nullptr, &RecName, true)
{}

void TAdobeGlyphList::Add(const QString& Name, quint16 Code)
{
    AddNamed(new TGlyphNameRec{Name, Code});
}

int TAdobeGlyphList::CodeOf(QStringView Name) const
{
    TGlyphNameRec* Rec = nullptr;
    // -1 keeps an unknown name apart from one listed with code 0.
    return TryGetObject(Name, Rec) ? Rec->Code : -1;
}

void TAdobeGlyphList::DecodeGlyphName(QStringView GlyphName, int& Code, QString& Text) const
{
    Code = 0;
    Text.clear();
    if (GlyphName.isEmpty())
        return;
    const qsizetype Dot = GlyphName.indexOf(u'.');
    const qsizetype Limit = Dot < 0 ? GlyphName.size() : Dot;
    QString Units;
    qsizetype Start = 0;
    for (;;) {
        qsizetype End = GlyphName.indexOf(u'_', Start);
        if (End < 0)
            End = GlyphName.indexOf(u' ', Start);
        // Separators after the dot belong to the suffix. In f_i.alt Limit is 3, so the components
        // are f and i.
        const bool Last = End < 0 || End >= Limit;
        if (Last)
            End = Limit;
        AppendComponent(*this, GlyphName.sliced(Start, End - Start), Units);
        if (Last)
            break;
        Start = End + 1;
    }
    // Only the uni form checks the limit while appending. Units[0] exists because each branch of
    // AppendComponent adds a unit to an empty string, U+0000 for an unknown name.
    Units.truncate(MaxUnits);
    Code = Units[0].unicode();
    if (Units.size() > 1)
        Text = Units;
}

int TAdobeGlyphList::GlyphCode(QStringView GlyphName) const
{
    if (GlyphName.isEmpty())
        return 0;
    qsizetype Cut = GlyphName.indexOf(u'.');
    if (Cut < 0)
        Cut = GlyphName.size();
    qsizetype Separator = GlyphName.indexOf(u'_');
    if (Separator < 0)
        Separator = GlyphName.indexOf(u' ');
    if (Separator >= 0 && Separator < Cut)
        Cut = Separator;
    const QStringView Name = GlyphName.first(Cut);
    if (const int Code = CodeOf(Name); Code >= 0)
        return Code;
    // Reads at most four digits and none past Cut, so uni00410042 gives just 0x41.
    if (GlyphName.size() > 3 && GlyphName.startsWith(u"uni"))
        return HexStrToInt(GlyphName.mid(3, qBound(qsizetype(0), Cut - 3, qsizetype(4))));
    // Returns the whole code point, 0x1F600 for u1F600, where DecodeGlyphName reports the first
    // surrogate.
    if (GlyphName.size() >= 3 && GlyphName[0] == u'u' && IsDecimalDigit(GlyphName[1]))
        return HexStrToInt(Name.mid(1));
    return 0;
}

void EnsureAdobeGlyphList()
{
    EnsureFontData(GlyphData, LoadGlyphList);
}

const TAdobeGlyphList& AdobeGlyphList()
{
    return Glyphs().List;
}

THtCMap& DingbatsMap()
{
    return Glyphs().Dingbats;
}

THtCMap& PDFDocEncodingMap()
{
    return Glyphs().PDFDoc;
}

THtCMap& WingdingsMap()
{
    return Glyphs().Wingdings;
}

void ReleaseAdobeGlyphList()
{
    // Ends the life of each reference the accessors have returned.
    GlyphData.reset();
}
