/*
 * Reads a PDF font's dictionary into widths, code maps and embedded programs, and turns the bytes
 * of shown strings into characters. A font's constructor takes its plain entries; ReadToUnicode
 * then settles MappingKind, which DecodeText follows to choose between the encoding map, the
 * ToUnicode map and private codes. Codes go into the text run together with the characters, and
 * CodeWidth and RunWidth measure those same codes later. For a composite font, FontStream must be
 * set before ReadToUnicode, which can fall back on the program's own character map.
 */
#include "pressbench/pdfreader/pdf_fonts.h"

#include "pressbench/fonts/cff_font.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_objects.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// An entry that must be a dictionary when present.
TPDFDictionary* DictionaryEntry(TPDFDictionary& Dict, const QString& Key)
{
    TPDFObject* Value = Dict.FindValue(Key);
    if (!Value)
        return nullptr;
    auto* Result = dynamic_cast<TPDFDictionary*>(Value);
    if (!Result)
        throw EHtOfficeFileCorrupted(QStringLiteral("Invalid class typecast"));
    return Result;
}

// A missing item or a non-finite number gives 0. The clamp to a million either way keeps the cast
// to qint32 in range.
qint32 RoundedWidth(TPDFObject* Item)
{
    const double V = Item ? Item->AsNumber() : 0;
    return std::isfinite(V) ? qint32(std::clamp(std::nearbyint(V), -1e6, 1e6)) : 0;
}

// An absent entry and one that is not a stream both give empty bytes, so a name such as Identity
// for CIDToGIDMap reads as no map.
QByteArray StreamData(TPDFObject* Object)
{
    auto* Stream = dynamic_cast<TPDFStreamObject*>(Object);
    return Stream ? Stream->GetData() : QByteArray();
}

}  // namespace

// ---- font programs

TPDFFontStream::TPDFFontStream(TPDFStreamObject* AStream, TKind AKind) : Source(AStream), Kind(AKind)
{
    const QByteArray Bytes = AStream->GetData();
    try {
        if (Kind == Sfnt) {
            auto Font = std::make_unique<TOTFFont>();
            Font->RawLayoutTables = true;
            Font->LoadFromBytes(Bytes);
            // The member is set only after the load succeeds, so an exception leaves it null and
            // Loaded() answers false.
            OTF = std::move(Font);
        } else {
            auto Font = std::make_unique<TCFFFont>();
            if (Kind == CFF)
                Font->LoadFromBytes(Bytes);
            else
                Font->LoadType1Bytes(Bytes);
            CFFFont = std::move(Font);
        }
    } catch (const Exception&) {
        // A program the font unit rejects: the font goes without it.
    }
}

TPDFFontStream::~TPDFFontStream() = default;

int TPDFFontStream::GlyphCount() const
{
    if (OTF && OTF->MaxPTable)
        return int(OTF->MaxPTable->numGlyphs);
    if (CFFFont)
        return int(CFFFont->CharStrings.size());
    return 0;
}

// ---- fonts

TPDFFont::TPDFFont(TPDFDocument* ADocument, quint8 AKind, TPDFDictionary* AFontDict)
    : Document(ADocument), FontDict(AFontDict), Kind(AKind)
{
    ObjectNumber = AFontDict->Number;
    Descriptor = DictionaryEntry(*AFontDict, QStringLiteral("FontDescriptor"));
    FirstChar = AFontDict->GetInteger(QStringLiteral("FirstChar"), 0);
    LastChar = AFontDict->GetInteger(QStringLiteral("LastChar"), 0);
    EncodingObject = AFontDict->FindValue(QStringLiteral("Encoding"));
    BaseFont = AFontDict->GetString(QStringLiteral("BaseFont"));
    // BaseFont keeps its raw value; only FontName has control characters replaced by underscores.
    FontName = BaseFont.isEmpty() ? AFontDict->GetString(QStringLiteral("Name")) : BaseFont;
    for (QChar& C : FontName)
        if (C.unicode() < 32)
            C = u'_';
}

TPDFFont::~TPDFFont() = default;

std::int32_t TPDFFont::GetWidths(std::uint32_t Code) const
{
    // The 64-bit subtraction lets a code below FirstChar turn negative instead of wrapping. With
    // FirstChar 32, code 65 reads Widths[33]. Unlike CodeWidth, this returns a stored 0 as it is
    // and does not take off PrivateBase.
    const qint64 Index = qint64(Code) - FirstChar;
    return Index >= 0 && Index < qint64(Widths.size()) ? Widths[std::size_t(Index)] : MissingWidth;
}

std::uint32_t TPDFFont::UnicodetoGID(std::uint32_t Character) const
{
    // A reverse lookup: ToUnicode is preferred to the encoding map, and the first matching record
    // wins. For a record with CStart 3, CEnd 10 and CBase 0x41, character 0x43 lies 2 past the
    // base and gives 5. The comparisons come before the subtractions so that these cannot wrap.
    const THtCMap* Map = FToUnicode ? FToUnicode : FEncodingMap;
    if (!Map)
        return 0;
    for (const THtCMapRec& Rec : Map->Records())
        if (Rec.CEnd >= Rec.CStart && Character >= Rec.CBase && Character - Rec.CBase <= Rec.CEnd - Rec.CStart)
            return Character - Rec.CBase + Rec.CStart;
    return 0;
}

std::uint16_t TPDFFont::GIDtoUnicode(std::uint32_t Glyph) const
{
    return FToUnicode ? std::uint16_t(FToUnicode->Decode(Glyph + quint32(FirstChar))) : 0;
}

// With a CIDSet, the glyph number is the rank of a CID among the set bits, highest bit first. A
// set of the one byte 0xA4 holds CIDs 0, 2 and 5, so glyph 1 gives 2 and glyph 2 gives 5.
std::uint16_t TPDFFont::GIDtoCID(std::uint32_t Glyph) const
{
    if (CIDSet.isEmpty())
        return std::uint16_t(Glyph + quint32(FirstWidthCode));
    // Glyph 0 maps to CID 0 even when the set leaves it out; the other glyphs then move down one
    // rank. With the byte 0x24 (CIDs 2 and 5), glyph 1 gives 2.
    if (!IsCIDPresent(0)) {
        if (Glyph == 0)
            return 0;
        --Glyph;
    }
    quint32 Seen = 0;
    for (qsizetype Byte = 0; Byte < CIDSet.size(); ++Byte)
        for (int Bit = 0; Bit < 8; ++Bit)
            if (quint8(CIDSet[Byte]) & (0x80 >> Bit)) {
                if (Seen == Glyph)
                    return std::uint16_t(Byte * 8 + Bit);
                ++Seen;
            }
    return std::uint16_t(Seen);
}

void TPDFFont::ReadWidths()
{
    auto* Array = dynamic_cast<TPDFArray*>(FontDict->FindValue(QStringLiteral("Widths")));
    if (!Array) {
        SetStandardWidths(*this);
        return;
    }
    const qint64 Span = qint64(LastChar) - FirstChar + 1;
    // A usable FirstChar to LastChar range caps the array: 32 to 34 takes at most 3 widths, and a
    // shorter array gives fewer. With LastChar 0 or a reversed range the whole array counts.
    const qint64 Count = LastChar > 0 && Span > 0 ? std::min<qint64>(Span, Array->Count()) : Array->Count();
    Widths.resize(std::size_t(Count));
    for (qint64 i = 0; i < Count; ++i)
        Widths[std::size_t(i)] = RoundedWidth(Array->GetItem(int(i)));
}

void TPDFFont::ReadToUnicode()
{
    TPDFObject* Value = FontDict->FindValue(QStringLiteral("ToUnicode"));
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Value)) {
        // The font only borrows the stream's map, so the map must outlive the font or be replaced
        // through SetToUnicode.
        SetToUnicode(Stream->AsCMap(), nullptr);
        // An ambiguous map stays available through ToUnicode() but is not chosen here for the
        // text.
        if (FToUnicode->Unambiguous(LastChar))
            MappingKind = pmkToUnicode;
    } else if (!Value && Kind == pfkType1 && Descriptor) {
        // Codes move into the private use area: 0x41 becomes U+E041.
        PrivateBase = 0xE000;
    }
}

int TPDFFont::DecodeText(const QByteArray& Bytes, TPDFTextRun& Run)
{
    const qsizetype Before = Run.Chars.size();
    if (MappingKind == pmkEncoding && FEncodingMap) {
        // A ligature's private code point only reaches the glyph of an
        // embedded program; plain text and substituted fonts take its letters.
        const bool Letters = !FontStream || (Document && Document->TextOnly);
        DecodePDFCodes(*FEncodingMap, Bytes, Run, Letters, CodeBytes);
    } else if ((MappingKind == pmkEncoding && EncodingKind == 1 && FToUnicode) || MappingKind == pmkToUnicode) {
        // pmkToUnicode requires FToUnicode to be set, as it is used here without a test. Set the
        // map before the kind.
        DecodePDFCodes(*FToUnicode, Bytes, Run, true, CodeBytes);
    } else {
        // An odd last byte of a two-byte string is dropped: 5 bytes give 2 codes.
        const qsizetype N = CodeBytes == 2 ? Bytes.size() / 2 : Bytes.size();
        ReservePDFTextRun(Run, N + 1);
        for (qsizetype i = 0; i < N; ++i) {
            quint32 Code = quint8(Bytes[CodeBytes == 2 ? 2 * i : i]);
            if (CodeBytes == 2)
                Code = (Code << 8) | quint8(Bytes[2 * i + 1]);
            const quint16 Value = quint16(Code + quint32(PrivateBase));
            // The code is stored with the private base added; CodeWidth takes it off again.
            Run.Codes.push_back(Value);
            Run.AppendChar(Value);
        }
    }
    return int(Run.Chars.size() - Before);
}

bool TPDFFont::IsCIDPresent(quint32 CID) const
{
    const qsizetype Byte = qsizetype(CID / 8);
    // Only a clear bit inside the set means absent; an empty set or a CID past its end counts as
    // present. CID 10 is tested in byte 1 with mask 0x20.
    return CIDSet.isEmpty() || Byte >= CIDSet.size() || (quint8(CIDSet[Byte]) & (0x80 >> (CID % 8))) != 0;
}

void TPDFFont::SetCodeUsed(quint32 Code)
{
    const qsizetype Byte = qsizetype(Code / 8);
    if (Byte >= MaxPDFCIDSetBytes)
        return;
    // The first mark turns an empty set, where every code counts as used, into a real one. Marking
    // code 10 makes two bytes: code 5 then reads as unused, while code 20, past the end, still
    // reads as used.
    if (Byte >= CIDSet.size())
        CIDSet.append(QByteArray(Byte + 1 - CIDSet.size(), '\0'));
    CIDSet[Byte] = char(quint8(CIDSet[Byte]) | (0x80 >> (Code % 8)));
}

bool TPDFFont::IsCodeUsed(quint32 Code) const
{
    return IsCIDPresent(Code);
}

int TPDFFont::CodeWidth(quint32 Code) const
{
    qint64 Index = qint64(Code) - FirstChar;
    // Undoes the base DecodeText added. With FirstChar 32 and base 0xE000, code 0xE041 gives index
    // 57377, then 33, the same slot as plain code 0x41. A stored width of 0 counts as missing.
    if (PrivateBase > 0 && Index >= PrivateBase)
        Index -= PrivateBase;
    const qint32 W = Index >= 0 && Index < qint64(Widths.size()) ? Widths[std::size_t(Index)] : 0;
    return W != 0 ? W : MissingWidth;
}

float TPDFFont::RunWidth(const TPDFTextRun& Run, double Size) const
{
    double Sum = 0;
    for (quint32 Code : Run.Codes)
        Sum += CodeWidth(Code);
    return float(Sum * Size / 1000);
}

void TPDFFont::SetToUnicode(THtCMap* Map, std::unique_ptr<THtCMap> Owned)
{
    // Taking the new owner destroys the map owned before, so pointers to it die here and Map must
    // not be that map. An owned map takes precedence over Map.
    FOwnedToUnicode = std::move(Owned);
    FToUnicode = FOwnedToUnicode ? FOwnedToUnicode.get() : Map;
}

void TPDFFont::SetEncodingMap(THtCMap* Map, std::unique_ptr<THtCMap> Owned)
{
    // Ownership works as in SetToUnicode. MappingKind is left alone, and DecodeText reads this map
    // only under pmkEncoding.
    FOwnedEncodingMap = std::move(Owned);
    FEncodingMap = FOwnedEncodingMap ? FOwnedEncodingMap.get() : Map;
}

// ---- composite fonts

TPDFType0Font::TPDFType0Font(TPDFDocument* ADocument, TPDFDictionary* AFontDict)
    : TPDFFont(ADocument, pfkType0, AFontDict)
{
    CodeBytes = 2;
    PrivateBase = 0xE000;
    TPDFObject* List = AFontDict->FindValue(QStringLiteral("DescendantFonts"));
    if (!List)
        return;
    auto* Array = dynamic_cast<TPDFArray*>(List);
    TPDFObject* First = Array ? Array->GetItem(0) : nullptr;
    Descendant = dynamic_cast<TPDFDictionary*>(First);
    // A missing list or a null first item leaves the font without a descendant; an entry of the
    // wrong type raises.
    if (!Array || (First && !Descendant))
        throw EHtOfficeFileCorrupted(QStringLiteral("Invalid class typecast"));
    if (!Descendant)
        return;
    // Replaces the descriptor the base constructor read, even with null.
    Descriptor = DictionaryEntry(*Descendant, QStringLiteral("FontDescriptor"));
    CIDToGIDMap = StreamData(Descendant->FindValue(QStringLiteral("CIDToGIDMap")));
    if (Descriptor) {
        CIDSet = StreamData(Descriptor->FindValue(QStringLiteral("CIDSet"))).left(MaxPDFCIDSetBytes);
        for (char B : CIDSet)
            CIDCount += std::popcount(quint8(B));
    }
}

void TPDFType0Font::ReadToUnicode()
{
    TPDFFont::ReadToUnicode();
    if (ToUnicode() || !FontStream || !FontStream->OTF)
        return;
    const QString Encoding = FontDict->GetString(QStringLiteral("Encoding"));
    // Only under the identity encodings is a code its own CID, which the fallback below relies on.
    if (Encoding != u"Identity-H" && Encoding != u"Identity-V")
        return;
    auto Map = std::make_unique<TPDFCMap>();
    ProgramGlyphMap(*FontStream->OTF, *Map);
    if (Map->Count() == 0)
        return;
    if (!CIDToGIDMap.isEmpty()) {
        // Codes are CIDs: each takes the character of its glyph, in runs.
        auto ByCID = std::make_unique<TPDFCMap>();
        // Previous starts at -2 so that CID 0 cannot seem to continue a run; RunStart -1 means no
        // run is open.
        qint64 RunStart = -1, RunBase = 0, Previous = -2;
        auto CloseRun = [&] {
            if (RunStart >= 0)
                ByCID->AddRec(quint32(RunStart), quint32(Previous), qint32(RunBase));
        };
        for (qint64 CID = 0; CID < CIDToGIDMap.size() / 2; ++CID) {
            const quint32 Glyph = (quint32(quint8(CIDToGIDMap[2 * CID])) << 8) | quint8(CIDToGIDMap[2 * CID + 1]);
            const quint32 Character = Glyph != 0 ? Map->Decode(Glyph) : 0;
            if (Character == 0)
                continue;
            // CIDs 5, 6 and 7 with characters 0x41, 0x42 and 0x43 become one record. A skipped CID
            // or a jump in the characters starts another.
            if (CID == Previous + 1 && qint64(Character) == RunBase + (CID - RunStart)) {
                Previous = CID;
                continue;
            }
            CloseRun();
            RunStart = Previous = CID;
            RunBase = Character;
        }
        CloseRun();
        ByCID->Sort();
        if (ByCID->Count() == 0)
            return;
        Map = std::move(ByCID);
    }
    SetToUnicode(nullptr, std::move(Map));
    if (FToUnicode->Unambiguous(LastChar))
        MappingKind = pmkToUnicode;
}

void TPDFType0Font::ReadWidths()
{
    if (!Descendant)
        return;
    const qint32 DW = RoundedWidth(Descendant->FindValue(QStringLiteral("DW")));
    auto* W = dynamic_cast<TPDFArray*>(Descendant->FindValue(QStringLiteral("W")));
    if (!W)
        return;
    FirstWidthCode = -1;
    auto Set = [&](qint64 CID, qint32 Width) {
        if (FirstWidthCode < 0)
            FirstWidthCode = qint32(CID);
        // Growing 64 past the CID saves a resize per entry, and the gaps take DW: CID 100 makes
        // 164 entries. Callers keep CIDs within 0 to MaxPDFCID, which bounds the vector.
        if (CID >= qint64(Widths.size()))
            Widths.resize(std::size_t(CID + 64), DW);
        Widths[std::size_t(CID)] = Width;
    };
    // Out-of-range numbers become -1 or 65536, which still fail the range tests of the loop but
    // fit the cast.
    auto CIDOf = [](TPDFObject* Item) { return qint64(std::clamp(Item->AsNumber(), -1.0, double(MaxPDFCID) + 1)); };
    // Two forms mix in W: a start with a list, and a first, last and width. The array 10 [500 600]
    // 20 22 300 gives CID 10 width 500, CID 11 width 600 and CIDs 20 to 22 width 300. Each form
    // moves i past its own items; a stray item is skipped alone.
    for (int i = 0; i < W->Count(); ++i) {
        auto* Start = dynamic_cast<TPDFNumberObject*>(W->GetItem(i));
        if (!Start)
            continue;
        const qint64 C = CIDOf(Start);
        TPDFObject* Next = W->GetItem(i + 1);
        if (auto* List = dynamic_cast<TPDFArray*>(Next)) {
            for (int j = 0; j < List->Count() && C + j <= MaxPDFCID; ++j)
                if (C + j >= 0)
                    Set(C + j, RoundedWidth(List->GetItem(j)));
            ++i;
        } else if (auto* Last = dynamic_cast<TPDFNumberObject*>(Next)) {
            const qint32 Width = RoundedWidth(W->GetItem(i + 2));
            const qint64 L = std::min<qint64>(CIDOf(Last), MaxPDFCID);
            // The range is clipped to valid CIDs. A reversed one writes nothing, yet its three
            // items are still consumed.
            for (qint64 Cid = std::max<qint64>(C, 0); Cid <= L; ++Cid)
                Set(Cid, Width);
            i += 2;
        }
    }
}
