#pragma once
// The text store of the binary Word reader: one block per piece of the piece
// table, holding the piece's characters decoded to UTF-16 and the file
// positions they came from. Runs, fields and stories find their text by
// file position through it.

#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class TW95CodePages;
struct TWordFib;

struct TWordTextBlock
{
    quint32 Start = 0;
    qint64 End = 0;
    qint32 CharCount = 0;
    int Shift = 0;  // 0: one byte a character, 1: UTF-16
    qint32 CpStart = 0;
    bool Compressed = false;
    QString Text;
    TWordTextBlock* Next = nullptr;
};

class TWordText
{
public:
    TWordText() = default;
    TWordText(const TWordText&) = delete;
    TWordText& operator=(const TWordText&) = delete;

    // In file order (ascending End; equal ends in the order of adding).
    const std::vector<TWordTextBlock*>& Blocks() const;
    TWordTextBlock* Head = nullptr;  // document order
    TWordTextBlock* Tail = nullptr;

    TWordTextBlock* AddBlock(quint32 Start, qint64 End, qint32 CharCount, bool Compressed, const QString& Text,
                             qint32 CpStart);
    // 1-based position of a file position among all characters.
    qint64 PositionOf(qint64 Fc) const;
    QString TextOfRange(qint64 From, qint64 To) const;
    QString TextOfPositions(qint64 First, qint64 Last) const;
    bool PositionRange(qint64 From, qint64 To, qint64& First, qint64& Last) const;
    void Clear();

private:
    // The first block in file order whose End is not below Fc; Blocks().size()
    // when none.
    std::size_t BlockIndexOf(qint64 Fc) const;
    qint64 CharsBefore(std::size_t Index) const;

    std::vector<std::unique_ptr<TWordTextBlock>> FOwned;
    // Sorted on first use after adding, so pieces out of file order cost
    // one sort; FCharsBefore[i] counts the characters of blocks 0..i-1.
    mutable std::vector<TWordTextBlock*> FBlocks;
    mutable std::vector<qint64> FCharsBefore;
    mutable bool FSorted = true;
};

// Fills Text from the piece table (or the plain text range) of a document
// whose FIB has been read. Model decodes Word 6/95 bytes run by run.
void ReadWordPieceTable(TWordText& Text, QIODevice& Main, QIODevice& Table, const TWordFib& Fib, TW95CodePages& Model,
                        unsigned DocumentCodePage);
