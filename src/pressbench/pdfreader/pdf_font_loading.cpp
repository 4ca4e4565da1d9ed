// Loading a font dictionary: the embedded program, the code maps and the
// CSS face. Embedded programs get one code point per glyph, because the web
// font made from the program maps each code point to exactly one glyph.

#include "pressbench/fonts/cff_font.h"
#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/glyph_names.h"
#include "pressbench/fonts/installed_fonts.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/pdf_encodings.h"
#include "pressbench/fonts/predefined_cmaps.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_fonts.h"
#include "pressbench/pdfreader/pdf_objects.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Code points given out by LigaturePrivateCodes stay below this bound, which is also the size of
// its table of taken values.
constexpr qint32 PrivateLimit = PDFPrivateCodeLimit;
// One record can span a huge range of codes, so ToUnicodeAgrees gives up after this many steps.
constexpr qint64 MaxMapWalk = MaxPDFMapWalk;

// The font gets a map of its own, so later changes to it don't reach the standard map that other
// fonts use as well.
std::unique_ptr<TPDFCMap> CopyOf(const THtCMap& Source, quint8 Kind)
{
    auto Copy = std::make_unique<TPDFCMap>();
    Copy->Assign(Source, 0);
    Copy->Sort();
    Copy->BaseEncodingKind = Kind;
    return Copy;
}

// Compares record by record in order, so the same mapping cut into different ranges counts as
// different. Two missing maps are equal. Names and code shifts are not compared.
bool MapsEqual(const THtCMap* A, const THtCMap* B)
{
    if (!A || !B)
        return A == B;
    if (A->Count() != B->Count())
        return false;
    for (qint32 i = 0; i < A->Count(); ++i) {
        const THtCMapRec& X = A->Records()[std::size_t(i)];
        const THtCMapRec& Y = B->Records()[std::size_t(i)];
        if (X.CStart != Y.CStart || X.CEnd != Y.CEnd || X.CBase != Y.CBase || X.Ligature != Y.Ligature)
            return false;
    }
    return true;
}

// Every code of the encoding is in ToUnicode, and ToUnicode gives no value
// twice (but for blanks, tildes and bullets, and glyphs of one name).
bool ToUnicodeAgrees(THtCMap& ToUnicode, THtCMap& Encoding, qint32 LastCode)
{
    // A LastCode of 0 means that no range is known, so all two-byte codes are checked.
    const quint32 Last = LastCode == 0 ? 0xFFFF : quint32(LastCode);
    for (const THtCMapRec& Rec : Encoding.Records())
        if (Rec.CStart <= Last && !ToUnicode.Find(Rec.CStart))
            return false;
    QHash<quint32, quint32> Seen;
    qint64 Work = 0;
    const auto& Records = ToUnicode.Records();
    for (auto It = Records.rbegin(); It != Records.rend(); ++It) {
        if (!It->Ligature.isEmpty() || It->CEnd < It->CStart || It->CStart > Last)
            continue;
        // Code is signed and 64 bits wide, so that the countdown can pass below a CStart of 0 and
        // end.
        for (qint64 Code = std::min(It->CEnd, Last); Code >= qint64(It->CStart); --Code) {
            if (++Work > MaxMapWalk)
                return false;
            // A record for 0x41 to 0x43 with base 0x61 gives 0x62 for code 0x42.
            const quint32 Value = quint32(Code) + It->CBase - It->CStart;
            if (Value >= 0x100000)
                continue;
            const auto Found = Seen.constFind(Value);
            if (Found == Seen.cend()) {
                Seen.insert(Value, quint32(Code));
                continue;
            }
            if (Value == 0x20 || Value == 0x7E || Value == 0x2022)
                continue;
            // Two codes may share a value if the encoding also treats them as one character: same
            // glyph name and same decoded value.
            const PCMAPRec A = Encoding.Find(quint32(Code));
            const PCMAPRec B = Encoding.Find(*Found);
            if (!A || !B || A->Name != B->Name || Encoding.Decode(quint32(Code)) != Encoding.Decode(*Found))
                return false;
        }
    }
    return true;
}

bool IsSfntProgram(const TPDFFont& Font)
{
    return Font.FontStream && Font.FontStream->Kind == TPDFFontStream::Sfnt;
}

// Multi-character codes of an embedded sfnt Type 0 font get private code
// points, so that the web font can reach their glyphs.
void LigaturePrivateCodes(TPDFFont& Font)
{
    THtCMap* Map = Font.EncodingMap();
    if (!Map || Font.Kind != pfkType0 || !IsSfntProgram(Font))
        return;
    // Marks the values that single-character records already use. The whole map is read before a
    // private code is given out, so a new one can't collide with a record further on.
    std::vector<bool> Noted(PrivateLimit, false);
    bool Any = false;
    for (const THtCMapRec& Rec : Map->Records()) {
        if (!Rec.Ligature.isEmpty() && Rec.CStart == Rec.CEnd)
            Any = true;
        else if (Rec.Ligature.isEmpty() && Rec.CEnd >= Rec.CStart)
            for (quint64 C = Rec.CStart; C <= Rec.CEnd && C - Rec.CStart < PrivateLimit; ++C)
                if (const quint64 V = C + Rec.CBase - Rec.CStart; V < quint64(PrivateLimit))
                    Noted[std::size_t(V)] = true;
    }
    if (!Any)
        return;
    for (const THtCMapRec& Rec : Map->Records()) {
        if (Rec.Ligature.isEmpty() || Rec.CStart != Rec.CEnd)
            continue;
        qint64 Private = PresentationLigature(Rec.Ligature);
        // The ligature's own presentation form is preferred. If there is none, or it is taken, the
        // code shifted by the private base is tried.
        if (!Private || Noted[std::size_t(Private)])
            Private = qint64(Rec.CStart) + Font.PrivateBase;
        // The range tests must come before Noted is indexed. A code without a usable glyph keeps
        // its ligature text, because a private code point would show nothing.
        if (Private >= 1 && Private < PrivateLimit && !Noted[std::size_t(Private)]
            && GlyphOfCode(Font, Rec.CStart) > 0) {
            Noted[std::size_t(Private)] = true;
            // The record is changed in place and becomes a plain one-code record; its code range
            // stays, so the order of the codes does too.
            auto& Mutable = const_cast<THtCMapRec&>(Rec);
            Mutable.CBase = quint32(Private);
            Mutable.Ligature.clear();
        }
    }
}

// Font descriptor flags.
constexpr qint32 ItalicFlag = 1 << 6;
// The PDF specification counts flag bits from 1, so its bit 19 is 1 << 18 here.
constexpr qint32 ForceBoldFlag = 1 << 18;

// Must run before ApplyName, which reads the flags and the name set here. Styles are only ever
// added, so each source of bold or italic can contribute.
void ApplyDescriptor(TPDFFont& Font)
{
    TPDFDictionary* D = Font.Descriptor;
    if (!D)
        return;
    Font.Flags = D->GetInteger(QStringLiteral("Flags"), 0);
    if (auto* Box = dynamic_cast<TPDFArray*>(D->FindValue(QStringLiteral("FontBBox")))) {
        auto At = [&](int i) { return Box->GetItem(i) ? float(Box->GetItem(i)->AsNumber()) : 0.0f; };
        Font.FontBBox = TRectF{At(0), At(1), At(2), At(3)};
    }
    if (Font.FontName.isEmpty()) {
        Font.FontName = D->GetString(QStringLiteral("FontName"));
        if (Font.FontName.isEmpty())
            Font.FontName = D->GetString(QStringLiteral("FontFamily"));
    }
    // Values that are not finite become 0, and the clamp keeps the conversion to a 32-bit integer
    // in range.
    auto Rounded = [&](const char* Key) {
        const double V = D->GetNumber(QString::fromLatin1(Key), 0);
        return std::isfinite(V) ? qint32(std::clamp(std::nearbyint(V), -1e6, 1e6)) : 0;
    };
    qint32 Ascent = Rounded("Ascent");
    qint32 Descent = Rounded("Descent");
    const qint64 Sum = qint64(std::abs(Ascent)) + std::abs(Descent);
    // Scales both values so that their sizes add up to 1000: 900 and -300 become 750 and -250. The
    // test avoids a division by zero when both are missing.
    if (Sum > 0) {
        Ascent = qint32(std::nearbyint(double(Ascent) * 1000 / double(Sum)));
        Descent = qint32(std::nearbyint(double(Descent) * 1000 / double(Sum)));
    }
    Font.Ascent = Ascent;
    Font.Descent = Descent;
    Font.Height = std::abs(Descent) + Ascent;
    if (Font.Height == 0)
        Font.Height = 1000;
    Font.ItalicAngle = Rounded("ItalicAngle");
    // PDF gives right-leaning faces negative angles; any slant is italic.
    if (Font.ItalicAngle != 0)
        Font.Style += hfsItalic;
    // HasKey tells a missing entry from an explicit 0: only a missing one gets the default here
    // and in the next two lines.
    Font.UnderlinePosition = D->HasKey(QStringLiteral("UnderlinePosition")) ? Rounded("UnderlinePosition") : 0;
    Font.UnderlineThickness = D->HasKey(QStringLiteral("UnderlineThickness")) ? Rounded("UnderlineThickness") : 50;
    Font.MissingWidth = D->HasKey(QStringLiteral("MissingWidth")) ? Rounded("MissingWidth") : 600;
    if (D->GetNumber(QStringLiteral("FontWeight"), 0) > 400)
        Font.Style += hfsBold;
}

// With a program, the name only has to identify a web font face, so "Foo-Bold" of object 12
// becomes "Foo12" with the bold style. Without one, it has to be a family name that installed
// fonts are likely to have.
void ApplyName(TPDFFont& Font, bool HasProgram)
{
    QString& Name = Font.FontName;
    if (const qsizetype Comma = Name.indexOf(u','); Comma >= 0) {
        const QString Suffix = Name.mid(Comma + 1).trimmed();
        if (Suffix == u"Bold" || Suffix == u"BoldMT")
            Font.Style += hfsBold;
        else if (Suffix == u"Italic")
            Font.Style += hfsItalic;
        else if (Suffix == u"BoldItalic") {
            Font.Style += hfsBold;
            Font.Style += hfsItalic;
        }
        if (!HasProgram)
            Name.truncate(Comma);
    }
    if (HasProgram) {
        // The style part of the name ("-Bold", "-BoldItalic", "-Oblique")
        // and the descriptor's flags; the face's rule says the same, so the
        // program's own bold is used as it is, not emboldened again.
        if (const qsizetype Dash = Name.indexOf(u'-'); Dash >= 0) {
            const QStringView Style = QStringView(Name).mid(Dash + 1);
            if (Style.contains(u"Bold") || Style.contains(u"Black") || Style.contains(u"Heavy"))
                Font.Style += hfsBold;
            if (Style.contains(u"Italic") || Style.contains(u"Oblique"))
                Font.Style += hfsItalic;
            Name.truncate(Dash);
        }
        if (Font.Flags & ForceBoldFlag)
            Font.Style += hfsBold;
        if (Font.Flags & ItalicFlag)
            Font.Style += hfsItalic;
        // Keeps faces of the same base name apart. LoadPDFFont may later replace the result with
        // the name of an equal font.
        Name += QString::number(Font.ObjectNumber);
        return;
    }
    // Brings both spellings to one form for the suffix test: "Arial-BoldMT" turns into "Arial
    // BoldMT", then into "Arial" with the bold style.
    Name.replace(u'-', u' ');
    for (const QLatin1String Suffix : {QLatin1String(" BoldMT"), QLatin1String(" Bold")})
        if (Name.endsWith(Suffix)) {
            Font.Style += hfsBold;
            Name.truncate(Name.size() - Suffix.size());
            break;
        }
    if (Name.isEmpty())
        Name = QStringLiteral("Arial");
    // Prefixes are enough here: "TimesNewRomanPS", left over from "TimesNewRomanPS-BoldMT",
    // becomes "Times New Roman".
    if (Name.startsWith(u"Helvetica") || Name == u"ArialMT")
        Name = QStringLiteral("Arial");
    else if (Name.startsWith(u"Times") || Name.startsWith(u"Roman"))
        Name = QStringLiteral("Times New Roman");
    else if (Name.startsWith(u"Courier"))
        Name = QStringLiteral("Courier New");
    else
        for (const char* Word : {"Verdana", "Cambria", "Wingdings"})
            if (Name.contains(QLatin1String(Word)))
                Name = QString::fromLatin1(Word);
    if (Name.contains(u"TrebuchetMS"))
        Name = QStringLiteral("Trebuchet MS");
    else if (Name.contains(u"LucidaConsole"))
        Name = QStringLiteral("Lucida Console");
    else if (Name.contains(u"OpenSans"))
        Name = QStringLiteral("Lucida Sans");
}

// Fonts that refer to the same stream object share one loaded program, owned by the document. A
// program that failed to load is remembered too, so it is not parsed again for the next font;
// callers get null for it.
TPDFFontStream* FontStreamFor(TPDFDocument& Document, TPDFStreamObject* Stream, TPDFFontStream::TKind Kind)
{
    auto& Known = Document.FontStreamOf[Stream];
    if (!Known) {
        Document.FontStreams.push_back(std::make_unique<TPDFFontStream>(Stream, Kind));
        Known = Document.FontStreams.back().get();
    }
    return Known->Loaded() ? Known : nullptr;
}

void FindProgram(TPDFDocument& Document, TPDFFont& Font)
{
    TPDFDictionary* D = Font.Descriptor;
    // Plain text needs no program, but for a composite font without a
    // ToUnicode map: its own cmap then names the characters.
    const bool NamesCharacters = Font.Kind == pfkType0 && !Font.FontDict->FindValue(QStringLiteral("ToUnicode"));
    if (!D || !Document.EmbedFonts || (Document.TextOnly && !NamesCharacters))
        return;
    // The first key that holds a stream decides: if that program fails to load, the other keys are
    // not tried.
    if (auto* File2 = dynamic_cast<TPDFStreamObject*>(D->FindValue(QStringLiteral("FontFile2")))) {
        Font.FontStream = FontStreamFor(Document, File2, TPDFFontStream::Sfnt);
    } else if (auto* File3 = dynamic_cast<TPDFStreamObject*>(D->FindValue(QStringLiteral("FontFile3")))) {
        // An OpenType subtype means that the outlines come inside an sfnt container; other
        // FontFile3 streams are read as bare CFF.
        const bool OpenType =
            File3->Dictionary->GetString(QStringLiteral("Subtype")).compare(u"OpenType", Qt::CaseInsensitive) == 0;
        Font.FontStream = FontStreamFor(Document, File3, OpenType ? TPDFFontStream::Sfnt : TPDFFontStream::CFF);
    } else if (auto* File = dynamic_cast<TPDFStreamObject*>(D->FindValue(QStringLiteral("FontFile")))) {
        Font.FontStream = FontStreamFor(Document, File, TPDFFontStream::Type1);
    }
}

// A ToUnicode mapping chosen earlier wins over the kind asked for here.
void SetMapping(TPDFFont& Font, quint8 Kind)
{
    if (Font.MappingKind != pmkToUnicode)
        Font.MappingKind = Kind;
}

// Builds the map of an encoding dictionary and decides whether characters come from it or from
// ToUnicode. If neither branch below applies, the mapping kind stays as it was, and a private one
// then gets its base in LoadPDFFont.
void ReadEncodingDictionary(TPDFFont& Font, TPDFDictionary& Encoding)
{
    TPDFEncodingFont Owner{Font.LastChar, Font.Kind == pfkType1, Font.FontStream != nullptr,
                           Font.FontStream ? Font.FontStream->CFFFont.get() : nullptr};
    auto Map = TPDFCMap::Create(Encoding, Owner);
    Font.EncodingKind = Map->BaseEncodingKind;
    // The reference stays valid after the move below, since only the ownership passes to the font.
    TPDFCMap& Enc = *Map;
    Font.SetEncodingMap(nullptr, std::move(Map));
    THtCMap* ToUnicode = Font.ToUnicode();
    // Read before the mapping kind is overwritten below.
    const bool WasToUnicode = Font.MappingKind == pmkToUnicode;
    // An encoding that tells its codes apart is preferred. ToUnicode takes over again only if it
    // is unambiguous for a Type 3 font, or if it has at least as many codes and agrees with the
    // encoding.
    if (Enc.Unambiguous(Font.LastChar) || Font.Kind == pfkType1) {
        Font.MappingKind = pmkEncoding;
        if (ToUnicode
            && ((Font.Kind == pfkType3 && ToUnicode->Unambiguous(Font.LastChar))
                || (ToUnicode->CIDCount() >= Enc.CIDCount() && ToUnicodeAgrees(*ToUnicode, Enc, Font.LastChar))))
            Font.MappingKind = pmkToUnicode;
    } else if (WasToUnicode) {
        Font.MappingKind = pmkToUnicode;
    }
    if (Font.MappingKind == pmkToUnicode) {
        // Single codes that ToUnicode maps to 0 get their character from the encoding instead.
        for (const THtCMapRec& Rec : ToUnicode->Records())
            if (Rec.CBase == 0 && Rec.CStart == Rec.CEnd && Rec.Ligature.isEmpty())
                const_cast<THtCMapRec&>(Rec).CBase = Enc.Decode(Rec.CStart);
    } else if (Font.MappingKind == pmkEncoding && Enc.BaseMin() < 32) {
        // Values below 32 are control characters, which can't stand for visible glyphs in text, so
        // they are moved up: 3 becomes 7683.
        for (const THtCMapRec& Rec : Enc.Records())
            if (Rec.CBase < 32)
                const_cast<THtCMapRec&>(Rec).CBase += 7680;
    }
}

void ReadEncoding(TPDFFont& Font)
{
    // A font without an encoding entry matches none of the casts below and keeps its mapping kind
    // and private base.
    TPDFObject* Encoding = Font.EncodingObject;
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Encoding)) {
        TPDFCMap* Map = Stream->AsCMap();
        // The first argument is a borrowed map, here the stream's; the second one passes ownership
        // to the font.
        Font.SetEncodingMap(Map, nullptr);
        Font.EncodingKind = 1;
        Font.CodeBytes = Map->CodeSpaceBytes;
        SetMapping(Font, pmkEncoding);
        // The map already gives the characters, so codes must not be shifted as well.
        Font.PrivateBase = 0;
    } else if (auto* Dict = dynamic_cast<TPDFDictionary*>(Encoding)) {
        ReadEncodingDictionary(Font, *Dict);
    } else if (auto* Name = dynamic_cast<TPDFNameObject*>(Encoding)) {
        const QString& N = Name->Text;
        // With these names the code itself is the character identifier. No map is set and the
        // mapping kind is left alone, so LoadPDFFont can still choose private codes.
        if (N == u"Identity-H" || N == u"H" || N == u"Identity-V") {
            Font.EncodingKind = 1;
            return;
        }
        if (N == u"WinAnsiEncoding") {
            Font.EncodingKind = 2;
            Font.SetEncodingMap(nullptr, CopyOf(TPDFEncoding::WinAnsiEncoding(), 2));
        } else if (N == u"MacRomanEncoding") {
            Font.EncodingKind = 3;
            Font.SetEncodingMap(nullptr, CopyOf(TPDFEncoding::MacRomanEncoding(), 3));
        } else if (N.startsWith(u"Symbol")) {
            Font.EncodingKind = 3;
            Font.SetEncodingMap(nullptr, CopyOf(TPDFEncoding::SymbolEncoding(), 3));
        } else if (THtCMap* Predefined = GetCMap(N)) {
            Font.EncodingKind = 1;
            Font.SetEncodingMap(Predefined, nullptr);
            Font.CodeBytes = Predefined->CodeSpaceBytes;
        } else {
            throw EHtOfficeFileCorrupted(QStringLiteral("Unknow PDF encoding ") + N);
        }
        SetMapping(Font, pmkEncoding);
        Font.PrivateBase = 0;
    }
}

// Moves the font's codes to a range free of control characters and the space. Codes 1 to 90 get
// base 32 and land on 33 to 122; a wider range starts at 255. The widest ones, and fonts without a
// LastChar, go to the Unicode private use area, where code 5 becomes 0xE005.
void ChoosePrivateBase(TPDFFont& Font)
{
    const qint64 Above = qint64(Font.LastChar) - Font.FirstChar;
    if (Font.LastChar >= 1 && Above <= 95)
        Font.PrivateBase = 33 - Font.FirstChar;
    else if (Font.LastChar >= 1 && Above <= 1073)
        Font.PrivateBase = 255 - Font.FirstChar;
    else
        Font.PrivateBase = 0xE000;
}

// The private base as the code shift of the font's own maps (the shared
// standard and predefined maps stay as they are).
void ShiftMaps(TPDFFont& Font)
{
    if (Font.ToUnicode())
        Font.ToUnicode()->CIDShift = Font.PrivateBase;
    // Has to be called again whenever PrivateBase changes, as LoadPDFFont does after it resets the
    // base to 0.
    if (Font.EncodingMap() && Font.EncodingObject && !dynamic_cast<TPDFNameObject*>(Font.EncodingObject))
        Font.EncodingMap()->CIDShift = Font.PrivateBase;
}

// Needs the final mapping kind and the widths, so it runs after both are settled.
void FindSpace(TPDFFont& Font)
{
    if (Font.MappingKind == pmkPrivate)
        Font.SpaceCode = 0xFFFF;
    else if (Font.MappingKind == pmkEncoding)
        Font.SpaceCode = !Font.EncodingMap() || Font.EncodingMap()->Decode(32) == 0x20 ? 32 : 0;
    else
        Font.SpaceCode = Font.ToUnicode() && Font.ToUnicode()->Decode(32) == 0x20 ? 32 : 0;
    // If 32 is not known to be the space, the font is asked which code stands for it.
    const quint32 Code = Font.SpaceCode == 32 ? 32 : Font.UnicodetoGID(0x20);
    // Widths start at FirstChar: code 32 in a font that starts at 30 is entry 2. A code outside
    // the array leaves SpaceWidth as it was.
    const qint64 Index = qint64(Code) - Font.FirstChar;
    if (Code != 0 && Index >= 0 && Index < qint64(Font.Widths.size()))
        Font.SpaceWidth = float(Font.Widths[std::size_t(Index)]);
}

}  // namespace

quint8 PDFFontKindOf(const QString& Subtype)
{
    if (Subtype == u"Type0")
        return pfkType0;
    if (Subtype == u"Type1" || Subtype == u"MMType1")
        return pfkType1;
    if (Subtype == u"Type3")
        return pfkType3;
    if (Subtype == u"CIDFontType0")
        return pfkCIDType0;
    if (Subtype == u"CIDFontType2")
        return pfkCIDType2;
    // TrueType fonts end up here, as do missing and unknown subtypes.
    return pfkSimple;
}

// Gives the glyph that a code reaches in the embedded program, or -1 if there is none that can be
// shown. Callers may treat a result above 0 as usable.
int GlyphOfCode(const TPDFFont& Font, qint64 Code)
{
    if (Code < 0 || !Font.FontStream)
        return -1;
    qint64 Glyph = Code;
    if (UsesCIDToGIDMap(Font)) {
        if (2 * Code + 1 >= Font.CIDToGIDMap.size())
            return -1;
        // Each entry is two bytes, high byte first: code 3 reads bytes 6 and 7, and 0x01 0x2C
        // there means glyph 300.
        Glyph = (qint64(quint8(Font.CIDToGIDMap[2 * Code])) << 8) | quint8(Font.CIDToGIDMap[2 * Code + 1]);
    }
    // Glyph 0 is the one for missing characters, so it does not count.
    if (Glyph < 1 || Glyph >= Font.FontStream->GlyphCount())
        return -1;
    if (const TOTFFont* OTF = Font.FontStream->OTF.get();
        OTF && OTF->HMtxTable && OTF->AdvanceWidth(quint32(Glyph)) == 0)
        return -1;
    return int(Glyph);
}

// An encoding given as a CMap stream turns the CIDToGIDMap off, even if the font has one.
bool UsesCIDToGIDMap(const TPDFFont& Font)
{
    return !Font.CIDToGIDMap.isEmpty() && !dynamic_cast<TPDFStreamObject*>(Font.EncodingObject);
}

// If the font is not found or can't be read, Map is left as it was; LoadPDFFont checks its count
// for that reason.
void SystemFontGlyphMap(const QString& Family, THtCMap& Map)
{
    int FaceIndex = 0;
    const QByteArray Bytes = THtFontManager::GetFont(Family, THtFontStyles(), FaceIndex);
    if (Bytes.isEmpty())
        return;
    TOTFFont Font;
    try {
        Font.LoadFromBytes(Bytes, FaceIndex);
    } catch (const Exception&) {
        return;
    }
    ProgramGlyphMap(Font, Map);
}

// Turns the character-to-glyph table around, so that glyph numbers lead to characters.
void ProgramGlyphMap(const TOTFFont& Font, THtCMap& Map)
{
    const auto* Table = Font.CMapTable ? dynamic_cast<TCMAPFormat4Table*>(Font.CMapTable->FindFormat(4)) : nullptr;
    // A symbol subtable (3, 0) maps codes of its own, not characters.
    if (!Table || (Table->PlatformID == 3 && Table->EncodingID != 1))
        return;
    // A glyph of several characters (the space and the no-break space, the
    // hyphen and the soft hyphen) is read as the lowest of them.
    std::vector<quint32> Characters(0x10000, 0);
    for (const TCMAPFormat4Segment& S : Table->Segments) {
        // Format 4 ends with a segment for 0xFFFF that maps no real character.
        if (S.EndCode < S.StartCode || S.StartCode == 0xFFFF)
            continue;
        // C is wider than the 16-bit codes, so the loop also ends for a segment that reaches
        // 0xFFFF.
        for (quint32 C = S.StartCode; C <= S.EndCode; ++C) {
            // The delta is added modulo 65536: character 65 with a delta of -29 gives glyph 36.
            const quint32 G = S.IdRangeOffset != 0 ? Table->RangeGlyph(S, C - S.StartCode)
                                                   : (C + quint32(quint16(S.IdDelta))) & 0xFFFF;
            if (G != 0 && G < Characters.size() && (Characters[G] == 0 || C < Characters[G]))
                Characters[G] = C;
        }
    }
    // Runs in which glyph and character rise together become one record: glyphs 36 to 38 for
    // characters 65 to 67 are stored as 36, 38, 65.
    for (quint32 G = 1; G < Characters.size();) {
        if (Characters[G] == 0) {
            ++G;
            continue;
        }
        quint32 Last = G;
        while (Last + 1 < Characters.size() && Characters[Last + 1] == Characters[G] + (Last + 1 - G))
            ++Last;
        Map.AddRec(G, Last, qint32(Characters[G]));
        G = Last + 1;
    }
    Map.Sort();
}

// The order of the steps matters: the program must be found before the encoding is read, the
// mapping kind must be known before a private base is chosen, and the base must be set before the
// maps are shifted.
TPDFFont* LoadPDFFont(TPDFDocument& Document, TPDFDictionary& FontDict)
{
    if (TPDFFont* Cached = Document.FindFont(&FontDict))
        return Cached;
    const quint8 Kind = PDFFontKindOf(FontDict.GetString(QStringLiteral("Subtype")));
    std::unique_ptr<TPDFFont> Created = Kind == pfkType0 ? std::make_unique<TPDFType0Font>(&Document, &FontDict)
                                                         : std::make_unique<TPDFFont>(&Document, Kind, &FontDict);
    TPDFFont& Font = *Created;
    EnsureAdobeGlyphList();
    FindProgram(Document, Font);
    Font.ReadWidths();
    Font.ReadToUnicode();
    const bool Embeds = Document.EmbedFonts && !Document.TextOnly;
    if (Font.Kind == pfkType0 && Font.FontStream && Embeds)
        if (auto* Map = dynamic_cast<TPDFCMap*>(Font.ToUnicode()); Map && Map->Cluster)
            Font.SetToUnicode(nullptr, TPDFCMap::CopyWithoutLigatures(*Map));
    ReadEncoding(Font);
    if (Font.MappingKind == pmkPrivate)
        ChoosePrivateBase(Font);
    // When only text is wanted, no glyph has to be reached, so the real characters always win over
    // private codes.
    if (Document.TextOnly && Font.ToUnicode())
        Font.MappingKind = pmkToUnicode;
    ShiftMaps(Font);
    if (Font.MappingKind == pmkPrivate && Font.ToUnicode() && !Font.EncodingMap()) {
        // LigaturePrivateCodes works on the encoding map, which is still missing at this point, so
        // it can do something only after this call.
        UniqueCodeMap(Font);
        if (Embeds)
            LigaturePrivateCodes(Font);
    }
    ApplyDescriptor(Font);
    const bool HasProgram = Font.FontStream != nullptr;
    ApplyName(Font, HasProgram);
    // Private codes make sense only with the program whose glyphs they name. Without it the font
    // goes back to its encoding, and the second ShiftMaps takes the shift out of the maps again.
    if (!HasProgram && !(Document.TextOnly && Font.ToUnicode())
        && !(Font.Kind == pfkType3 && Font.MappingKind == pmkToUnicode)) {
        Font.MappingKind = pmkEncoding;
        Font.PrivateBase = 0;
        ShiftMaps(Font);
    }
    FindSpace(Font);
    if (Font.Kind == pfkType3) {
        Font.CharProcs = dynamic_cast<TPDFDictionary*>(FontDict.FindValue(QStringLiteral("CharProcs")));
        if (auto* Matrix = dynamic_cast<TPDFArray*>(FontDict.FindValue(QStringLiteral("FontMatrix"))))
            Font.FontMatrix = Matrix->AsMatrix();
    }
    if (Font.BaseFont == u"ZapfDingbats" && !Font.EncodingMap())
        Font.SetEncodingMap(nullptr, CopyOf(DingbatsMap(), 0));
    if (TPDFFontStream* Stream = Font.FontStream) {
        // Only the latest font of the program is compared. If descriptor, maps and number of
        // widths match, this font takes over its face name and is not listed again; the width
        // values themselves are not compared.
        TPDFFont* Last = Stream->Fonts.empty() ? nullptr : Stream->Fonts.back();
        if (Last && Last->Descriptor == Font.Descriptor && MapsEqual(Last->ToUnicode(), Font.ToUnicode())
            && MapsEqual(Last->EncodingMap(), Font.EncodingMap()) && Last->Widths.size() == Font.Widths.size())
            Font.FontName = Last->FontName;
        else
            Stream->Fonts.push_back(&Font);
    } else if (Font.Kind == pfkType0 && !Font.ToUnicode()) {
        auto Map = std::make_unique<TPDFCMap>();
        // Uses the family name, so it has to come after ApplyName. The codes are taken as glyph
        // numbers of the installed font.
        SystemFontGlyphMap(Font.FontName, *Map);
        if (Map->Count() > 0)
            Font.SetToUnicode(nullptr, std::move(Map));
    }
    TPDFFont* Result = Created.get();
    // The font is cached only once it is complete, so an exception above leaves no half-loaded
    // entry. The move does not change its address, and the pointer kept in the stream's list stays
    // valid.
    Document.FontCache[&FontDict] = std::move(Created);
    return Result;
}
