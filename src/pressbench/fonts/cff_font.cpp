// Bare CFF fonts: header, INDEXes, DICTs, charset, encoding, FDSelect and
// the Private DICTs with their subroutines.
#include "pressbench/fonts/cff_font.h"

#include "pressbench/fonts/glyph_names.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A DICT entry takes at most this many operands (the CFF2 stack limit);
// more are dropped so that hostile data cannot grow one entry without end.
constexpr std::size_t MaxDictOperands = 48;
// ReadReal checks this limit once per byte, and each byte holds two nibbles.
constexpr int MaxRealNibbles = 64;

constexpr int OpVersion = 0;
constexpr int OpNotice = 1;
constexpr int OpFullName = 2;
constexpr int OpFamilyName = 3;
constexpr int OpWeight = 4;
// Operators of two bytes are keyed as CFFEscape plus the second byte, the same way ParseCFFDict
// builds them.
constexpr int OpCopyright = CFFEscape + 0;
constexpr int OpIsFixedPitch = CFFEscape + 1;
constexpr int OpItalicAngle = CFFEscape + 2;
constexpr int OpUnderlinePosition = CFFEscape + 3;
constexpr int OpUnderlineThickness = CFFEscape + 4;
constexpr int OpCharstringType = CFFEscape + 6;
constexpr int OpFontMatrix = CFFEscape + 7;
constexpr int OpFDArray = CFFEscape + 36;
constexpr int OpFDSelect = CFFEscape + 37;
constexpr int OpCharset = 15;
constexpr int OpEncoding = 16;
constexpr int OpCharStrings = 17;
constexpr int OpSubrs = 19;
constexpr int OpDefaultWidthX = 20;
constexpr int OpNominalWidthX = 21;

int ClampedRound(double V)
{
    // The negated comparison also catches NaN, which fails every comparison and so ends as the
    // smallest int.
    if (!(std::abs(V) < double(std::numeric_limits<int>::max())))
        return V > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return int(std::nearbyint(V));
}

// Offsets taken from the data, cut to it: a negative or huge offset gives
// the end, where every read yields nothing.
qsizetype DataOffset(double Offset, QByteArrayView Data)
{
    // Written as a negation so that NaN goes to the end as well.
    if (!(Offset >= 0) || Offset > double(Data.size()))
        return Data.size();
    return qsizetype(Offset);
}

// Reads a packed decimal, high nibble first: digits, A for the point, B and C for a positive or
// negative exponent, E for minus, F for the end. The bytes E2 A2 5F give -2.25.
double ReadReal(TOTFReader& R)
{
    double IntPart = 0;
    double Fraction = 0;
    double Scale = 1;
    int Exponent = 0;
    int ExponentSign = 0;  // 0: mantissa, 1 or -1: exponent digits
    bool Negative = false;
    bool InFraction = false;
    for (int i = 0; i < MaxRealNibbles && R.Left() > 0; ++i) {
        const quint8 Byte = R.U8();
        bool Done = false;
        for (const int N : {Byte >> 4, Byte & 0x0F}) {
            if (N <= 9) {
                // The cap keeps the int from overflowing on long digit runs. Ten to the 1000th is
                // already infinite as a double, which ClampedRound and DataOffset can take.
                if (ExponentSign != 0)
                    Exponent = std::min(Exponent * 10 + N, 1000);
                else if (InFraction)
                    Fraction += N * (Scale /= 10);
                else
                    IntPart = IntPart * 10 + N;
            } else if (N == 0xA) {
                InFraction = true;
            } else if (N == 0xB || N == 0xC) {
                ExponentSign = N == 0xB ? 1 : -1;
            } else if (N == 0xE) {
                Negative = true;
            } else if (N == 0xF) {
                // Leaves only the nibble loop; Done then ends the byte loop.
                Done = true;
                break;
            }
        }
        if (Done)
            break;
    }
    const double Mantissa = (IntPart + Fraction) * (Negative ? -1 : 1);
    return Mantissa * std::pow(10.0, ExponentSign * Exponent);
}

QString Latin1(const QByteArray& Bytes)
{
    return QString::fromLatin1(Bytes);
}

}  // namespace

// Reads count, offset size, offsets and item data, and leaves the reader behind the last item.
// LoadFromBytes depends on that to read consecutive INDEXes one after another.
TCFFIndex ReadCFFIndex(TOTFReader& R)
{
    TCFFIndex Items;
    const quint16 Count = R.U16();
    if (Count == 0)
        return Items;  // an empty INDEX is the count alone
    const quint8 OffSize = R.U8();
    // The items are those whose offsets the data holds: a damaged count
    // makes no empty items (a few bytes could claim 65,535 glyphs).
    if (OffSize < 1 || OffSize > 4)
        return Items;
    // There is one more offset than items, as the last one marks the end of the final item.
    const qsizetype OffsetCount = R.Bounded(qint64(Count) + 1, OffSize);
    std::vector<qint64> Offsets(std::size_t(OffsetCount), 1);
    for (qint64& Offset : Offsets) {
        // Big-endian with 1 to 4 bytes: 01 2C gives 300.
        Offset = 0;
        for (int b = 0; b < OffSize; ++b)
            Offset = (Offset << 8) | R.U8();
    }
    const qsizetype DataStart = R.Pos();
    const qint64 DataSize = R.Left();
    // Offsets clamped to the data and never going back: items cannot
    // overlap, so together they hold at most the data's bytes.
    qint64 Previous = 1;
    // Offsets 1, 9, 4 become 1, 9, 9, so the second item is empty instead of having a negative
    // length.
    for (qint64& Offset : Offsets)
        Previous = Offset = std::clamp<qint64>(Offset, Previous, DataSize + 1);
    // The test for empty keeps the unsigned subtraction from wrapping.
    Items.resize(Offsets.empty() ? 0 : Offsets.size() - 1);
    for (std::size_t i = 0; i + 1 < Offsets.size(); ++i) {
        // Offsets count from 1, so offset 1 is the first data byte. Offsets 1, 4 and 9 give items
        // of 3 and 5 bytes.
        R.Seek(DataStart + Offsets[i] - 1);
        Items[i] = R.Bytes(Offsets[i + 1] - Offsets[i]);
    }
    R.Seek(DataStart + (Offsets.empty() ? 0 : Offsets.back() - 1));
    return Items;
}

// Operands come before their operator, so they are gathered until an operator byte closes the
// entry. Operands left over at the end of the data are dropped.
TCFFDict ParseCFFDict(QByteArrayView Data)
{
    TCFFDict Dict;
    std::vector<double> Operands;
    TOTFReader R(Data);
    while (R.Left() > 0) {
        const quint8 b0 = R.U8();
        double Value = 0;
        if (b0 >= 32 && b0 <= 246) {
            // One byte covers -107 to 107; byte 139 is 0.
            Value = b0 - 139;
        } else if (b0 >= 247 && b0 <= 250) {
            // Two bytes cover 108 to 1131: 248 followed by 10 gives 256 + 10 + 108 = 374.
            Value = (b0 - 247) * 256 + R.U8() + 108;
        } else if (b0 >= 251 && b0 <= 254) {
            // The negative mirror of the case above: 252 followed by 10 gives -374.
            Value = -(b0 - 251) * 256 - R.U8() - 108;
        } else if (b0 == 28) {
            Value = R.I16();
        } else if (b0 == 29 || b0 == 255) {
            // The cast makes the 32 bits signed, so FFFFFFFE is read as -2.
            Value = qint32(R.U32());
        } else if (b0 == 30) {
            Value = ReadReal(R);
        } else {
            const int Operator = b0 == 12 ? CFFEscape + R.U8() : b0;
            Dict.push_back({Operator, std::move(Operands)});
            // A moved-from vector has no guaranteed content, so it is emptied explicitly before
            // the next entry.
            Operands.clear();
            continue;
        }
        // A surplus operand has already been read at this point, so dropping it does not put the
        // parser out of step.
        if (Operands.size() < MaxDictOperands)
            Operands.push_back(Value);
    }
    return Dict;
}

// Searches from the back, so the last entry wins when an operator is repeated. The result points
// into Dict and is good only while Dict is unchanged.
const TCFFDictValue* CFFDictFind(const TCFFDict& Dict, int Operator)
{
    const auto It =
        std::find_if(Dict.rbegin(), Dict.rend(), [Operator](const TCFFDictValue& V) { return V.Operator == Operator; });
    return It == Dict.rend() ? nullptr : &*It;
}

// The default applies only when the operator is absent; an entry without operands counts as 0.
int CFFDictInt(const TCFFDict& Dict, int Operator, int ADefault)
{
    const TCFFDictValue* V = CFFDictFind(Dict, Operator);
    if (!V)
        return ADefault;
    return V->Operands.empty() ? 0 : ClampedRound(V->Operands.front());
}

void TCFFFont::LoadFromStream(QIODevice& S)
{
    S.seek(0);
    LoadFromBytes(S.readAll());
}

// The name, Top DICT, string and global subroutine INDEXes follow one another, while the other
// tables are found through offsets in the Top DICT. Later steps need earlier ones: FDSelect and
// charset use the glyph count from CharStrings, and the charset also needs Strings and IsCIDFont.
// FontDicts, PrivateDicts, FDSelect and Glyphs are appended to and not cleared here, so an object
// is meant to be loaded once.
void TCFFFont::LoadFromBytes(const QByteArray& Bytes)
{
    const QByteArrayView Data(Bytes);
    IsCFF = true;
    FontMatrix = DefaultFontMatrix;
    TOTFReader R(Data);
    R.Skip(4);  // major, minor, header size (not consulted), offset size
    NameIndex = ReadCFFIndex(R);
    TopDictIndex = ReadCFFIndex(R);
    if (!TopDictIndex.empty())
        TopDict = ParseCFFDict(TopDictIndex.front());
    Strings = ReadCFFIndex(R);
    GlobalSubrs = ReadCFFIndex(R);

    // An operator without operands reads from the end of the data, which gives a count of 0 and so
    // an empty INDEX.
    const auto IndexAt = [&](int Operator) {
        const TCFFDictValue* V = CFFDictFind(TopDict, Operator);
        TOTFReader At(Data, V && !V->Operands.empty() ? DataOffset(V->Operands.front(), Data) : Data.size());
        return V ? ReadCFFIndex(At) : TCFFIndex();
    };
    CharStrings = IndexAt(OpCharStrings);
    FDArray = IndexAt(OpFDArray);
    for (const QByteArray& Item : FDArray)
        FontDicts.push_back(ParseCFFDict(Item));
    // Anything but six operands leaves the default matrix in place.
    if (const TCFFDictValue* V = CFFDictFind(TopDict, OpFontMatrix); V && V->Operands.size() == 6)
        std::transform(V->Operands.begin(), V->Operands.end(), FontMatrix.begin(), [](double D) { return float(D); });
    if (const TCFFDictValue* V = CFFDictFind(TopDict, CFFOpPrivate)) {
        // ReadPrivate writes to LocalSubrs by index, so the slot must exist before the call.
        LocalSubrs.resize(1);
        ReadPrivate(Data, *V, 0);
    }
    // One slot for each font DICT, even one without a Private entry, because FDSelect picks
    // subroutines by font DICT number. PrivateDicts has no such gaps, so its positions need not
    // match.
    LocalSubrs.resize(std::max(LocalSubrs.size(), FontDicts.size()));
    for (std::size_t i = 0; i < FontDicts.size(); ++i)
        if (const TCFFDictValue* V = CFFDictFind(FontDicts[i], CFFOpPrivate))
            ReadPrivate(Data, *V, i);
    if (const TCFFDictValue* V = CFFDictFind(TopDict, OpFDSelect); V && !V->Operands.empty())
        ReadFDSelect(Data, DataOffset(V->Operands.front(), Data));
    if (!PrivateDicts.empty()) {
        // The font-wide widths come from the first Private DICT that was read.
        DefaultWidthX = qint16(CFFDictInt(PrivateDicts.front(), OpDefaultWidthX, 0));
        NominalWidthX = qint16(CFFDictInt(PrivateDicts.front(), OpNominalWidthX, 0));
    }
    IsCIDFont = CFFDictFind(TopDict, CFFOpCIDCount) != nullptr;
    ReadEncoding(Data);
    ReadCharset(Data);
    CharstringType = CFFDictInt(TopDict, OpCharstringType, 2);
    ItalicAngle = CFFDictInt(TopDict, OpItalicAngle, 0);
    UnderlinePosition = CFFDictInt(TopDict, OpUnderlinePosition, -100);
    UnderlineThickness = CFFDictInt(TopDict, OpUnderlineThickness, 50);
    ReadStrings();
}

void TCFFFont::ReadStrings()
{
    FontName = NameIndex.empty() ? QString() : Latin1(NameIndex.front());
    // Presence is tested first because 0 is itself a valid string number, that of ".notdef".
    const auto StringOf = [this](int Operator) {
        return CFFDictFind(TopDict, Operator) ? GetString(CFFDictInt(TopDict, Operator, 0)) : QString();
    };
    Version = StringOf(OpVersion);
    Notice = StringOf(OpNotice);
    FullName = StringOf(OpFullName);
    FamilyName = StringOf(OpFamilyName);
    Copyright = StringOf(OpCopyright);
    Weight = StringOf(OpWeight);
    IsFixedPitch = CFFDictInt(TopDict, OpIsFixedPitch, 0) != 0;
}

// The entry's operands are the size and then the offset of the Private DICT.
void TCFFFont::ReadPrivate(QByteArrayView Data, const TCFFDictValue& Entry, std::size_t Index)
{
    const double Size = Entry.Operands.empty() ? 0 : Entry.Operands[0];
    const qsizetype Offset = DataOffset(Entry.Operands.size() > 1 ? Entry.Operands[1] : Data.size(), Data);
    // Cut to what follows Offset, which keeps the slice inside the data.
    const qsizetype Length = std::min(DataOffset(Size, Data), Data.size() - Offset);
    PrivateDicts.push_back(ParseCFFDict(Data.sliced(Offset, Length)));
    if (const TCFFDictValue* Subrs = CFFDictFind(PrivateDicts.back(), OpSubrs); Subrs && !Subrs->Operands.empty()) {
        // The subroutine offset counts from the start of the Private DICT: with the DICT at 2000,
        // a value of 60 means 2060.
        TOTFReader R(Data, DataOffset(double(Offset) + Subrs->Operands.front(), Data));
        LocalSubrs[Index] = ReadCFFIndex(R);
    }
}

// Both formats end up as records of a first glyph and its font DICT, so LocalSubrsFor needs one
// look-up. A range runs until the next record starts, and the last one is open-ended.
void TCFFFont::ReadFDSelect(QByteArrayView Data, qsizetype Offset)
{
    TOTFReader R(Data, Offset);
    const quint8 Format = R.U8();
    if (Format == 3) {
        const qsizetype Ranges = R.Bounded(R.U16(), 3);
        for (qsizetype i = 0; i < Ranges; ++i) {
            const quint16 First = R.U16();
            // Read before the test, so that a dropped range still moves the reader to the next
            // one.
            const quint8 FontDict = R.U8();
            // Ranges ascend; one that goes back is malformed and dropped,
            // so that the look-up can halve its way through them.
            if (FDSelect.empty() || First >= FDSelect.back().FirstGlyph)
                FDSelect.push_back({First, FontDict});
        }
    } else if (Format == 0) {
        const qsizetype Count = R.Bounded(qint64(CharStrings.size()), 1);
        // One byte per glyph becomes a record per glyph, ascending by construction.
        for (qsizetype i = 0; i < Count; ++i)
            FDSelect.push_back({quint16(i), R.U8()});
    }
}

void TCFFFont::ReadEncoding(QByteArrayView Data)
{
    const TCFFDictValue* V = CFFDictFind(TopDict, OpEncoding);
    // Operands up to 2 are not taken as offsets, and EncodingCodes then stays as it was.
    if (!V || V->Operands.empty() || V->Operands.front() <= 2)
        return;
    TOTFReader R(Data, DataOffset(V->Operands.front(), Data));
    // The list is indexed by glyph. Glyph 0 has no code in the data, so its slot is filled here
    // and the first code read belongs to glyph 1.
    EncodingCodes = {0};
    const quint8 Format = R.U8();
    const quint8 Count = R.U8();
    if (Format == 0) {
        for (int i = 0; i < Count; ++i)
            EncodingCodes.push_back(R.U8());
    } else if (Format == 1) {
        for (int i = 0; i < Count; ++i) {
            const quint8 First = R.U8();
            const quint8 Left = R.U8();
            // Left counts the codes after the first: 65 with 2 left gives 65, 66 and 67. An int
            // counter can pass 255, where a byte would wrap and loop forever.
            for (int Code = First; Code <= First + Left; ++Code)
                EncodingCodes.push_back(quint16(Code));
        }
    }
}

void TCFFFont::ReadCharset(QByteArrayView Data)
{
    // UnicodeOf and AddCharsetGlyph use the glyph list below, so it has to be loaded first.
    if (DecodeNames)
        EnsureAdobeGlyphList();
    CharsetOffset = CFFDictInt(TopDict, OpCharset, 0);
    // A missing charset entry also gives 0; glyph i then carries standard string i.
    if (CharsetOffset == 0) {
        for (int i = 0; i < CFFStandardStringCount; ++i) {
            const QString Name = QString::fromLatin1(CFFStandardStrings[std::size_t(i)]);
            AddGlyph(UnicodeOf(Name), quint16(i), Name);
        }
        return;
    }
    if (CharsetOffset <= 2)
        return;
    // The charset data leaves out glyph 0, so it is added by hand to keep positions in Glyphs
    // equal to glyph numbers.
    AddGlyph(0, 0, QStringLiteral(".notdef"));
    TOTFReader R(Data, DataOffset(CharsetOffset, Data));
    const quint8 Format = R.U8();
    const std::size_t GlyphCount = CharStrings.size();
    if (Format == 0) {
        // The cast comes before the subtraction, so a font without glyphs gives -1 and not a huge
        // unsigned count.
        const qsizetype Count = R.Bounded(qint64(GlyphCount) - 1, 2);
        for (qsizetype i = 0; i < Count; ++i)
            AddCharsetGlyph(R.U16());
    } else if (Format == 1 || Format == 2) {
        // Every range needs bytes of its own, so the data bound the loop.
        while (Glyphs.size() < GlyphCount && R.Left() >= (Format == 1 ? 3 : 4)) {
            const int First = R.U16();
            const int Left = Format == 1 ? R.U8() : R.U16();
            // A range of 100 with 2 left names 100, 101 and 102; the glyph count cuts a range that
            // runs too far.
            for (int SID = First; SID <= First + Left && Glyphs.size() < GlyphCount; ++SID)
                AddCharsetGlyph(SID & 0xFFFF);
        }
    }
}

// In a CID font the number is a CID and serves as both code and Unicode value, without a name.
// Otherwise it is a string number: first the standard strings, then the font's own, and beyond
// those a nameless glyph with SID + 31 as its Unicode value.
void TCFFFont::AddCharsetGlyph(int SID)
{
    if (IsCIDFont) {
        AddGlyph(quint16(SID), quint16(SID), QString());
    } else if (SID < CFFStandardStringCount) {
        const QString Name = GetString(SID);
        AddGlyph(UnicodeOf(Name), quint16(SID), Name);
    } else if (std::size_t(SID - CFFStandardStringCount) < Strings.size()) {
        const QString Name = GetString(SID);
        int Code = 0;
        QString Text;
        if (DecodeNames)
            AdobeGlyphList().DecodeGlyphName(Name, Code, Text);
        // A name that decodes to a text keeps that text and gets Unicode 0, so FindGlyphByUnicode
        // does not match it by a single code.
        AddGlyph(Text.isEmpty() ? quint16(Code) : 0, quint16(SID), Name, Text);
    } else {
        AddGlyph(quint16(SID + 31), quint16(SID), QString());
    }
}

quint16 TCFFFont::UnicodeOf(const QString& Name) const
{
    return DecodeNames ? quint16(AdobeGlyphList().GlyphCode(Name)) : 0;
}

// The name maps to the position just filled, so the glyph has to be pushed first. Nameless glyphs
// are not entered.
void TCFFFont::AddGlyph(quint16 Unicode, quint16 Code, const QString& Name, const QString& Ligature)
{
    Glyphs.push_back({Unicode, Code, Name, Ligature});
    if (!Name.isEmpty())
        GlyphNames.insert(Name, int(Glyphs.size() - 1));
}

int TCFFFont::GlyphIndexByName(const QString& Name) const
{
    const int Index = GlyphNames.value(Name, 0);
    // Index 0 stands for both an unknown name and glyph 0, so looking up ".notdef" also gives -1.
    return Index == 0 ? -1 : Index;
}

QString TCFFFont::GetString(int SID) const
{
    if (SID < 0)
        return {};
    if (SID < CFFStandardStringCount)
        return QString::fromLatin1(CFFStandardStrings[std::size_t(SID)]);
    // The font's own strings are numbered from CFFStandardStringCount on, so that number is
    // Strings[0]. A number past the end gives an empty string.
    const std::size_t Index = std::size_t(SID - CFFStandardStringCount);
    return Index < Strings.size() ? Latin1(Strings[Index]) : QString();
}

const TPSSubroutines* TCFFFont::LocalSubrsFor(int GlyphId) const
{
    // Finds the first range that starts after the glyph; the one before it holds the glyph. With
    // ranges from 0, 50 and 120, glyph 75 stops at 120 and uses the one from 50. This needs the
    // ascending order kept by ReadFDSelect.
    const auto After = std::upper_bound(FDSelect.begin(), FDSelect.end(), GlyphId,
                                        [](int Id, const TCFFFDSelectRec& R) { return Id < R.FirstGlyph; });
    if (After != FDSelect.begin()) {
        const quint8 FontDict = (After - 1)->FontDict;
        return FontDict < LocalSubrs.size() ? &LocalSubrs[FontDict] : nullptr;
    }
    // Without a range for the glyph, as in a font with no FDSelect, the first set applies. The
    // pointer refers to the font's own list.
    return LocalSubrs.empty() ? nullptr : &LocalSubrs.front();
}

int TCFFFont::AverageWidth() const
{
    qint64 Sum = 0;
    for (const int W : Widths)
        Sum += W;
    // The divisor is at least 1, so a font without widths averages 0. The division truncates: 500
    // and 501 give 500.
    return int(Sum / std::max<qint64>(qint64(Widths.size()), 1));
}

// Scans in glyph order and returns the first match. Glyphs without a mapping hold 0, so a search
// for 0 finds the first of those.
int TCFFFont::FindGlyphByUnicode(int Unicode) const
{
    const auto It =
        std::find_if(Glyphs.begin(), Glyphs.end(), [Unicode](const TCFFGlyphRec& G) { return G.Unicode == Unicode; });
    return It == Glyphs.end() ? -1 : int(It - Glyphs.begin());
}
