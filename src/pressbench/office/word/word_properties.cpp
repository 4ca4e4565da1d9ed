/*
 * Decodes Word formatting modifiers into property lists and answers questions about them. The two
 * readers append modifiers in file order through AppendSprm, one for two-byte codes and one for
 * one-byte codes. Lookups search from the back, so the last modifier of a code wins. The table
 * functions combine several such lookups, while the two Resolve functions replay a list from the
 * front and follow character style references into the document's style sheet.
 */
#include "pressbench/office/word/word_properties.h"

#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

using namespace wordbytes;

namespace {

// Operand size of a Word 97 code by its spra; -1 for a variable operand.
int SpraSize(quint16 Code)
{
    // The top three bits of the code select the size: 0x4A43 gives 2 and so two bytes, 0x6412
    // gives 3 and so four, and 0xC60D gives 6, a variable operand.
    switch (Code >> 13) {
    case 0:
    case 1: return 1;
    case 2:
    case 4:
    case 5: return 2;
    case 3: return 4;
    case 7: return 3;
    default: return -1;
    }
}

// Operand size of a Word 6 code; -1 when a length byte follows.
int Word6Size(quint8 Code)
{
    // Being a local static, the table is built once, on the first call.
    static const TCodeSizes Table = CodeSizeTable(
        2, {{-1, "3,12,15,23,68,74,81,82,103,105,106,108,120,133,188"},
            {1, "4-11,13,14,24,25,29,37,44,50,51,65-67,71,75,85-92,94,98-102,104,117-119,131,132,138,139,142,143,"
                "146,147,150-153,158,159,162,185,186"},
            {3, "73,95,136,137"},
            {4, "20,70,192,196,200"},
            {5, "193,199"},
            {12, "187"}});
    return Table[Code];
}

// Appends a modifier of Size bytes at Position; the operand stays zero-filled
// when the bytes do not all lie inside the array.
void AppendSprm(TWordPropertyList& List, quint16 Code, const QByteArray& Bytes, int& Position, int& Remaining, int Size)
{
    TWordProperty Sprm;
    Sprm.Code = Code;
    Sprm.Operand = QByteArray(std::max(Size, 0), '\0');
    // The operand is copied whole or not at all; a partial operand is not kept.
    if (Size > 0 && qint64(Position) + Size <= Bytes.size())
        std::memcpy(Sprm.Operand.data(), Bytes.constData() + Position, std::size_t(Size));
    List.Items.push_back(std::move(Sprm));
    // Both counters move by the declared size even when the bytes are missing, which ends the
    // caller's loop. A negative size counts as zero.
    Position += std::max(Size, 0);
    Remaining -= std::max(Size, 0);
}

void ReadStyleIndex(TWordPropertyList& List, const QByteArray& Bytes, int& Position, int& Remaining)
{
    // The index is part of the length the caller gave, so it is taken off Remaining too.
    List.istd = U16(Bytes, Position);
    Position += 2;
    Remaining -= 2;
}

// The signed 16-bit value of two operand bytes, 0 beyond the operand.
qint16 OperandI16(const TWordProperty& Sprm, int Offset)
{
    return qint16(U16(Sprm.Operand, Offset));
}

// Null when the document has no style for Istd. The pointer leads into the style sheet, so it
// holds only while Styles is not resized.
const TWordPropertyList* StyleCharList(const TWordDocument& Document, int Istd)
{
    const int Index = Document.StyleByIstd(Istd);
    return Index < 0 ? nullptr : &Document.StyleSheet.Styles[std::size_t(Index)].Props;
}

}  // namespace

void ReadWordProperties(TWordPropertyList& List, const QByteArray& Bytes, int& Position, bool WithStyleIndex,
                        int Length)
{
    int Remaining = Length;
    if (WithStyleIndex)
        ReadStyleIndex(List, Bytes, Position, Remaining);
    // A two-byte code needs at least one byte after it. An operand that starts within Length may
    // run past it, as AppendSprm checks against the end of Bytes.
    while (Remaining > 0 && Position >= 0 && Bytes.size() - Position >= 3) {
        const quint16 Code = U16(Bytes, Position);
        Position += 2;
        Remaining -= 2;
        int Size = SpraSize(Code);
        if (Size < 0) {
            const quint8 LengthByte = Byte(Bytes, Position);
            ++Position;
            --Remaining;
            // This code has a two-byte length that counts one more than the operand: 05 00 means
            // four bytes. The first length byte is already consumed, so one more is skipped.
            if (Code == 0xD608) {
                Size = (LengthByte | (Byte(Bytes, Position) << 8)) - 1;
                ++Position;
                --Remaining;
            } else if (Code == 0xC615 && LengthByte == 255) {
                const int Deletes = Byte(Bytes, Position);
                const int Adds = Byte(Bytes, qint64(Position) + 1 + 4 * Deletes);
                Size = 1 + 4 * Deletes + 1 + 3 * Adds;
            } else {
                Size = LengthByte;
            }
        }
        AppendSprm(List, Code, Bytes, Position, Remaining, Size);
    }
}

void ReadWord6Properties(TWordPropertyList& List, const QByteArray& Bytes, int& Position, bool WithStyleIndex,
                         int Length)
{
    int Remaining = Length;
    if (WithStyleIndex)
        ReadStyleIndex(List, Bytes, Position, Remaining);
    // A one-byte code needs one byte of operand at least.
    while (Remaining > 0 && Position >= 0 && Bytes.size() - Position >= 2) {
        // The one-byte code is stored unchanged in the 16-bit field and is not mapped to a
        // two-byte code, so a search for a two-byte code above 0xFF does not find it.
        const quint8 Code = Byte(Bytes, Position);
        ++Position;
        --Remaining;
        int Size = Word6Size(Code);
        if (Size < 0) {
            Size = Byte(Bytes, Position);
            ++Position;
            --Remaining;
        }
        AppendSprm(List, Code, Bytes, Position, Remaining, Size);
    }
}

void ReadWordPropertiesAt(TWordPropertyList& List, QIODevice& Stream, qint64 Offset, bool Word6)
{
    // Cleared before the checks, so a bad offset leaves an empty list and not the previous
    // content.
    ClearWordProperties(List);
    if (Offset < 0 || Offset + 2 > Stream.size() || !Stream.seek(Offset))
        return;
    const QByteArray Size = Stream.read(2);
    // A truncated stream can return fewer bytes than the size says; the decoders are therefore
    // given the number actually read.
    const QByteArray Bytes = Stream.read(U16(Size, 0));
    int Position = 0;
    if (Word6)
        ReadWord6Properties(List, Bytes, Position, false, int(Bytes.size()));
    else
        ReadWordProperties(List, Bytes, Position, false, int(Bytes.size()));
}

void ClearWordProperties(TWordPropertyList& List)
{
    // The style index is kept; just the modifiers go.
    List.Items.clear();
}

void PrependWordProperties(TWordPropertyList& List, const TWordPropertyList& Other)
{
    // Other must be a different list, because a vector cannot insert a range of its own elements.
    List.Items.insert(List.Items.begin(), Other.Items.begin(), Other.Items.end());
}

// Last modifier with the code, or null. The pointer leads into List.Items and ends with the next
// change to that vector.
const TWordProperty* FindSprm(const TWordPropertyList& List, quint16 Code)
{
    for (auto It = List.Items.rbegin(); It != List.Items.rend(); ++It)
        if (It->Code == Code)
            return &*It;
    return nullptr;
}

quint16 SprmU16Or(const TWordPropertyList& List, quint16 Code, quint16 Default)
{
    const TWordProperty* Sprm = FindSprm(List, Code);
    // Default stands in for a missing modifier, not for an operand that is too short.
    return Sprm ? SprmOperandU16(*Sprm) : Default;
}

quint16 SprmOperandU16(const TWordProperty& Sprm)
{
    return U16(Sprm.Operand, 0);
}

quint16 SprmOperandU16Copy(TWordProperty Sprm)
{
    return SprmOperandU16(Sprm);
}

qint32 SprmOperandLong(const TWordProperty& Sprm)
{
    return qint32(SprmOperandDword(Sprm));
}

quint32 SprmOperandDword(const TWordProperty& Sprm)
{
    // Low half first: the bytes 01 02 03 04 give 0x04030201. An operand of two bytes leaves the
    // high half 0.
    return quint32(U16(Sprm.Operand, 0)) | (quint32(U16(Sprm.Operand, 2)) << 16);
}

int SprmGroup(const TWordProperty& Sprm)
{
    // Bits 10 to 12 less one: 0x2416 gives 0, the paragraph group, and 0x4A43 gives 1, the
    // character group. Codes below 0x400, which include the one-byte ones, give -1 and so drop out
    // wherever a group is asked for.
    return ((Sprm.Code >> 10) & 7) - 1;
}

int SprmOperandSize(const TWordProperty& Sprm)
{
    // Size implied by the code, -1 for variable ones; the length of the stored operand can differ.
    return SpraSize(Sprm.Code);
}

bool SprmOperandIsOne(const TWordProperty& Sprm)
{
    // Accepts the value 1 alone, unlike SprmToggleOn, which also takes 0x81.
    return Byte(Sprm.Operand, 0) == 1 && !Sprm.Operand.isEmpty();
}

bool SprmToggleOn(const TWordProperty& Sprm)
{
    const quint8 B = Byte(Sprm.Operand, 0);
    // 0x81 counts as on here because no earlier state is known; ResolveCharToggle treats it as an
    // inversion.
    return !Sprm.Operand.isEmpty() && (B == 1 || B == 0x81);
}

bool SprmFlagSet(const TWordPropertyList& List, quint16 Code)
{
    const TWordProperty* Sprm = FindSprm(List, Code);
    return Sprm && SprmOperandIsOne(*Sprm);
}

bool IsInTable(const TWordPropertyList& List)
{
    return SprmFlagSet(List, 0x2416);
}

bool IsTableRowEnd(const TWordPropertyList& List)
{
    return SprmFlagSet(List, 0x2417);
}

bool IsInnerTableRowEnd(const TWordPropertyList& List)
{
    return SprmFlagSet(List, 0x244C);
}

bool IsDeletedRun(const TWordPropertyList& List)
{
    const TWordProperty* Sprm = FindSprm(List, 0x0800);
    return Sprm && SprmToggleOn(*Sprm);
}

int TableDepth(const TWordPropertyList& List)
{
    // Being in a table gives depth 1 to start from. Each 0x6649 then sets the depth and each
    // 0x664A adds a signed step, in file order: a step of 1 in a table gives 2, and a later 0x6649
    // replaces that.
    int Depth = IsInTable(List) ? 1 : 0;
    for (const TWordProperty& Sprm : List.Items) {
        if (Sprm.Code == 0x6649)
            Depth = SprmOperandU16(Sprm);
        else if (Sprm.Code == 0x664A)
            Depth += OperandI16(Sprm, 0);
    }
    return Depth;
}

const TWordProperty* FindTableDef(const TWordPropertyList& List)
{
    return FindSprm(List, 0xD608);
}

// Padding of one cell from three sources, each overriding the one before: the half gap for left
// and right, the 0xD634 values, and the 0xD632 values whose cell range covers CellIndex. Returns
// false, with four zeros, when none applies.
bool CellPadding(const TWordPropertyList& List, int CellIndex, int& Top, int& Right, int& Bottom, int& Left)
{
    Top = Right = Bottom = Left = 0;
    bool Found = false;
    const TWordProperty* GapHalf = FindSprm(List, 0x9602);
    if (GapHalf && GapHalf->Operand.size() >= 2) {
        Left = Right = std::max<int>(OperandI16(*GapHalf, 0), 0);
        Found = true;
    }
    const auto Apply = [&](const TWordProperty& Sprm) {
        // The value is used only when the unit byte at offset 3 is 3 and both value bytes are
        // present; other entries leave the sides as they were.
        if (Sprm.Operand.size() <= 5 || Byte(Sprm.Operand, 3) != 3)
            return;
        const int Value = std::min<int>(U16(Sprm.Operand, 4), 31680);
        const quint8 Sides = Byte(Sprm.Operand, 2);
        // One entry can set several sides: a mask of 10 sets left and right.
        if (Sides & 1)
            Top = Value;
        if (Sides & 2)
            Left = Value;
        if (Sides & 4)
            Bottom = Value;
        if (Sides & 8)
            Right = Value;
        Found = true;
    };
    for (const TWordProperty& Sprm : List.Items)
        if (Sprm.Code == 0xD634)
            Apply(Sprm);
    // A second loop, so that a cell's own padding wins wherever it stands in the list. The range
    // excludes its end: 1 and 3 cover cells 1 and 2.
    for (const TWordProperty& Sprm : List.Items)
        if (Sprm.Code == 0xD632 && CellIndex >= Byte(Sprm.Operand, 0) && CellIndex < Byte(Sprm.Operand, 1))
            Apply(Sprm);
    return Found;
}

// Left indent in twips, meant for tables aligned to the left. Every false return comes before
// Indent is written, so the caller's value survives.
bool TableLeftIndent(const TWordPropertyList& List, bool Positioned, int& Indent)
{
    const TWordProperty* Def = FindTableDef(List);
    // The indent is read from bytes 1 and 2 of the definition, hence the minimum of three.
    if (!Def || Def->Operand.size() < 3)
        return false;
    const TWordProperty* Jc90 = FindSprm(List, 0x5400);
    if (Jc90 && Jc90->Operand.size() >= 2 && SprmOperandU16(*Jc90) != 0)
        return false;
    const TWordProperty* Jc = FindSprm(List, 0x548A);
    if (Jc && SprmOperandU16(*Jc) != 0)
        return false;
    if (Positioned) {
        const TWordProperty* Abs = FindSprm(List, 0x940E);
        if (Abs) {
            const int X = OperandI16(*Abs, 0);
            if (X == -16 || X == -12 || X == -8 || X == -4)
                return false;
        }
        int Top, Right, Bottom, Left;
        // A positioned table moves left by its cell padding so that the text, not the border, sits
        // at the position; without any padding found, 45 twips are used.
        Indent = CellPadding(List, 0, Top, Right, Bottom, Left) ? -Left : -45;
        return true;
    }
    if (FindSprm(List, 0x360D))
        return false;
    Indent = OperandI16(*Def, 1);
    const TWordProperty* DxaLeft = FindSprm(List, 0x9601);
    if (DxaLeft && DxaLeft->Operand.size() >= 2)
        Indent += OperandI16(*DxaLeft, 0);
    return true;
}

int TableAlignment(const TWordPropertyList& List)
{
    // 0x548A is preferred, and 0x5400 serves when it is missing or too short.
    const TWordProperty* Jc = FindSprm(List, 0x548A);
    if (!Jc || Jc->Operand.size() < 2)
        Jc = FindSprm(List, 0x5400);
    const int Value = Jc ? SprmOperandU16(*Jc) : 0;
    if (Value == 2) {
        const TWordProperty* Bidi = FindSprm(List, 0x560B);
        // In a right-to-left table the value 2 is reported as 0.
        return Bidi && Byte(Bidi->Operand, 0) == 1 ? 0 : 2;
    }
    return Value == 1 ? 1 : 0;
}

// Alignment and indent of a right-to-left table. For any other table it returns false and leaves
// both outputs alone.
bool BidiTableAlignment(const TWordPropertyList& List, int& Alignment, int& Indent)
{
    const TWordProperty* Bidi = FindSprm(List, 0x560B);
    if (!Bidi || Bidi->Operand.isEmpty() || Byte(Bidi->Operand, 0) != 1)
        return false;
    const TWordProperty* Jc90 = FindSprm(List, 0x5400);
    const int Jc = Jc90 && Jc90->Operand.size() >= 2 ? SprmOperandU16(*Jc90) : 0;
    Alignment = Jc == 1 || Jc == 2 ? Jc : 0;
    Indent = 0;
    const TWordProperty* Def = FindTableDef(List);
    if (Def && Def->Operand.size() > 2)
        Indent = OperandI16(*Def, 1);
    const TWordProperty* DxaLeft = FindSprm(List, 0x9601);
    if (DxaLeft && DxaLeft->Operand.size() >= 2)
        Indent += OperandI16(*DxaLeft, 0);
    return true;
}

// Replays the list in order and expands a style reference where it stands, so a value after the
// reference beats the style and one before it loses. Value is written just when something is
// found, which lets the caller preset a default.
bool ResolveCharSprmU16(const TWordPropertyList& List, const TWordDocument& Document, quint16 Code, int Depth,
                        quint16& Value)
{
    if (Depth > 8)
        return false;
    bool Found = false;
    for (const TWordProperty& Sprm : List.Items) {
        if (SprmGroup(Sprm) != 1 || Sprm.Operand.size() < 2)
            continue;
        if (Sprm.Code == Code) {
            Value = SprmOperandU16(Sprm);
            Found = true;
        } else if (Sprm.Code == 0x4A30) {
            const TWordPropertyList* Style = StyleCharList(Document, SprmOperandU16(Sprm));
            // The address check stops a style that names itself; longer loops end at the depth
            // limit.
            if (Style && Style != &List && ResolveCharSprmU16(*Style, Document, Code, Depth + 1, Value))
                Found = true;
        }
    }
    return Found;
}

// Value is input as well as output, since 0x81 inverts what it finds: starting from true, a single
// 0x81 gives false. The caller must therefore pass in the state that holds before the list.
bool ResolveCharToggle(const TWordPropertyList& List, const TWordDocument& Document, quint16 Code, int Depth,
                       bool& Value)
{
    if (Depth > 8)
        return false;
    bool Applied = false;
    for (const TWordProperty& Sprm : List.Items) {
        if (SprmGroup(Sprm) != 1 || Sprm.Operand.isEmpty())
            continue;
        if (Sprm.Code == Code) {
            const quint8 B = Byte(Sprm.Operand, 0);
            if (B == 0)
                Value = false;
            else if (B == 1)
                Value = true;
            else if (B == 0x81)
                Value = !Value;
            // An operand byte other than 0, 1 and 0x81 leaves Value alone but still counts as
            // applied.
            Applied = true;
        } else if (Sprm.Code == 0x4A30 && Sprm.Operand.size() >= 2) {
            const TWordPropertyList* Style = StyleCharList(Document, SprmOperandU16(Sprm));
            if (Style && Style != &List && ResolveCharToggle(*Style, Document, Code, Depth + 1, Value))
                Applied = true;
        }
    }
    return Applied;
}
