#pragma once
// Property lists of the binary Word reader: every run of formatting is kept
// as the modifiers (sprms) the file holds, a 16-bit code followed by its
// operand, in file order, so that a later modifier of a code overrides an
// earlier one. The two decoders read the two-byte codes of Word 97 and later
// and the one-byte codes of Word 6 and Word 95.

#include <QByteArray>

#include <vector>

class QIODevice;
class TWordDocument;

struct TWordProperty
{
    quint16 Code = 0;
    QByteArray Operand;
};

struct TWordPropertyList
{
    quint16 istd = 0;
    std::vector<TWordProperty> Items;
};

struct TWordTabStop
{
    qint32 Position = 0;
    qint32 Kind = 0;  // 0 left, 1 centre, 2 right, 3 decimal, 4 bar
};
using TWordTabStops = std::vector<TWordTabStop>;

// Decoders append to List; Position moves past what was read. Operands that
// do not fit keep their declared size, zero-filled.
void ReadWordProperties(TWordPropertyList& List, const QByteArray& Bytes, int& Position, bool WithStyleIndex,
                        int Length);
void ReadWord6Properties(TWordPropertyList& List, const QByteArray& Bytes, int& Position, bool WithStyleIndex,
                         int Length);
// A u16 size and that many bytes at Offset replace the list's modifiers;
// Word6 reads them as one-byte codes.
void ReadWordPropertiesAt(TWordPropertyList& List, QIODevice& Stream, qint64 Offset, bool Word6 = false);
void ClearWordProperties(TWordPropertyList& List);
// Copies of Other's modifiers go in front, so the list's own still win.
void PrependWordProperties(TWordPropertyList& List, const TWordPropertyList& Other);

const TWordProperty* FindSprm(const TWordPropertyList& List, quint16 Code);
quint16 SprmU16Or(const TWordPropertyList& List, quint16 Code, quint16 Default);
quint16 SprmOperandU16(const TWordProperty& Sprm);
quint16 SprmOperandU16Copy(TWordProperty Sprm);
qint32 SprmOperandLong(const TWordProperty& Sprm);
quint32 SprmOperandDword(const TWordProperty& Sprm);
int SprmGroup(const TWordProperty& Sprm);
int SprmOperandSize(const TWordProperty& Sprm);
bool SprmOperandIsOne(const TWordProperty& Sprm);
bool SprmToggleOn(const TWordProperty& Sprm);
bool SprmFlagSet(const TWordPropertyList& List, quint16 Code);

bool IsInTable(const TWordPropertyList& List);
bool IsTableRowEnd(const TWordPropertyList& List);
bool IsInnerTableRowEnd(const TWordPropertyList& List);
bool IsDeletedRun(const TWordPropertyList& List);
int TableDepth(const TWordPropertyList& List);
const TWordProperty* FindTableDef(const TWordPropertyList& List);
bool CellPadding(const TWordPropertyList& List, int CellIndex, int& Top, int& Right, int& Bottom, int& Left);
bool TableLeftIndent(const TWordPropertyList& List, bool Positioned, int& Indent);
int TableAlignment(const TWordPropertyList& List);
bool BidiTableAlignment(const TWordPropertyList& List, int& Alignment, int& Indent);

// Character values through the chain of character styles (sprmCIstd), at
// most nine levels deep.
bool ResolveCharSprmU16(const TWordPropertyList& List, const TWordDocument& Document, quint16 Code, int Depth,
                        quint16& Value);
bool ResolveCharToggle(const TWordPropertyList& List, const TWordDocument& Document, quint16 Code, int Depth,
                       bool& Value);
