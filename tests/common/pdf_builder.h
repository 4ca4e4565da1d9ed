/*
 * Collects PDF objects by number and turns them into the bytes of a file. Set fills a map, and the
 * Add helpers pick a number and go through Set. Build and Update end in the same writer, the first
 * starting from a fresh header, the second from an earlier file's bytes. The writer puts out the
 * packed objects, then the others, noting where each landed, because the closing cross-reference
 * is made from those notes. Trailer, XRefStream and Packed must be set before either call.
 */
#pragma once
// PDF files written by the tests: objects and streams by number, a classic
// cross-reference table or a cross-reference stream, objects packed into
// an object stream, and incremental updates appended to an earlier file.

#include <QByteArray>
#include <QList>
#include <QRegularExpression>

#include <zlib.h>

#include <map>
#include <set>

class PdfBuilder
{
public:
    // Text of an object body such as "<< /Type /Catalog >>".
    void Set(int Number, const QByteArray& Body) { Objects[Number] = Body; }
    int Add(const QByteArray& Body)
    {
        const int Number = NextNumber();
        Set(Number, Body);
        return Number;
    }
    // A stream: Dict holds the entries without Length.
    void SetStream(int Number, const QByteArray& Dict, const QByteArray& Data)
    {
        // Length counts Data alone; the line break before endstream is not part of it.
        Set(Number,
            "<< " + Dict + " /Length " + QByteArray::number(Data.size()) + " >>\nstream\n" + Data + "\nendstream");
    }
    int AddStream(const QByteArray& Dict, const QByteArray& Data)
    {
        const int Number = NextNumber();
        SetStream(Number, Dict, Data);
        return Number;
    }
    int AddFlateStream(const QByteArray& Dict, const QByteArray& Data)
    {
        // The filter entry is appended here, so Dict must not bring its own.
        return AddStream(Dict + " /Filter /FlateDecode", Deflate(Data));
    }
    // The body, if one was set, stays in Objects and is still written; the cross-reference lists
    // the number as free.
    void Free(int Number) { Freed.insert(Number); }

    static QByteArray Deflate(const QByteArray& Data)
    {
        // compressBound gives the worst case; compress2 then lowers Size to the bytes used, and
        // the buffer is cut to that.
        uLongf Size = compressBound(uLong(Data.size()));
        QByteArray Out(int(Size), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef*>(Out.data()), &Size, reinterpret_cast<const Bytef*>(Data.constData()),
                  uLong(Data.size()), 9);
        Out.resize(int(Size));
        return Out;
    }

    // Trailer entries besides Size (and Prev in updates), e.g. "/Root 1 0 R".
    QByteArray Trailer;
    bool XRefStream = false;
    // Objects written inside one object stream (implies XRefStream).
    std::set<int> Packed;

    QByteArray Build() const { return Write("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", -1); }
    // The objects as an incremental update appended to Base.
    QByteArray Update(const QByteArray& Base) const
    {
        // Anchored at the end, so a file with several updates yields its newest table. Without a
        // match Prev stays -1 and no /Prev is written.
        const QRegularExpression StartXRef(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
        const auto Match = StartXRef.match(QString::fromLatin1(Base));
        return Write(Base, Match.hasMatch() ? Match.captured(1).toLongLong() : -1);
    }

private:
    int NextNumber() const
    {
        // One past the highest number set, skipping freed ones: with 1 and 4 set and 5 freed, the
        // result is 6.
        int Number = Objects.empty() ? 1 : Objects.rbegin()->first + 1;
        while (Freed.count(Number))
            ++Number;
        return Number;
    }

    QByteArray Write(QByteArray File, qint64 Prev) const
    {
        std::map<int, qint64> Offsets;  // positive: file offset; negative: -(index in object stream) - 1
        int Size = 1;
        for (const auto& [Number, Body] : Objects)
            Size = std::max(Size, Number + 1);
        for (const int Number : Freed)
            Size = std::max(Size, Number + 1);
        const bool Stream = XRefStream || !Packed.empty();
        int ObjStm = 0;
        if (!Packed.empty()) {
            // The object stream takes the first number above all others, and a cross-reference
            // stream the next: with objects 1 to 4 they are 5 and 6, and /Size is 7.
            ObjStm = Size++;
            QByteArray Header, Data;
            int Index = 0;
            for (const int Number : Packed) {
                // Each offset is relative to /First, so it is read before the body is added:
                // objects 1 and 2 with 10-byte bodies give "1 0 2 11 ".
                Header += QByteArray::number(Number) + " " + QByteArray::number(Data.size()) + " ";
                // A packed number must have a body, as at() throws otherwise.
                Data += Objects.at(Number) + "\n";
                Offsets[Number] = -(Index++) - 1;
            }
            const QByteArray Body = Header + Data;
            Offsets[ObjStm] = File.size();
            File += QByteArray::number(ObjStm) + " 0 obj\n<< /Type /ObjStm /N " + QByteArray::number(Packed.size())
                    + " /First " + QByteArray::number(Header.size()) + " /Length " + QByteArray::number(Body.size())
                    + " >>\nstream\n" + Body + "\nendstream\nendobj\n";
        }
        for (const auto& [Number, Body] : Objects) {
            if (Packed.count(Number))
                continue;
            Offsets[Number] = File.size();
            File += QByteArray::number(Number) + " 0 obj\n" + Body + "\nendobj\n";
        }
        QByteArray TrailerText = "/Size " + QByteArray::number(Stream ? Size + 1 : Size) + " " + Trailer;
        if (Prev >= 0)
            TrailerText += " /Prev " + QByteArray::number(Prev);
        // Taken before any cross-reference bytes are added: startxref needs this position, and a
        // cross-reference stream lists itself there.
        const qint64 XRefAt = File.size();
        if (!Stream) {
            File += "xref\n";
            std::map<int, qint64> Rows = Offsets;
            for (const int Number : Freed)
                Rows[Number] = 0;
            if (Prev < 0)
                Rows[0] = 0;
            // one subsection per run of consecutive numbers
            for (auto It = Rows.begin(); It != Rows.end();) {
                // Rows 0, 1, 2 and 5 give the subsections "0 3" and "5 1".
                auto End = It;
                int Count = 0;
                while (End != Rows.end() && End->first == It->first + Count) {
                    ++End;
                    ++Count;
                }
                File += QByteArray::number(It->first) + " " + QByteArray::number(Count) + "\n";
                for (; It != End; ++It) {
                    const bool IsFree = It->first == 0 || Freed.count(It->first);
                    // Every row must be exactly 20 bytes, hence the zero padding and two-byte line
                    // end.
                    File += QByteArray::number(IsFree ? 0 : It->second).rightJustified(10, '0') + " "
                            + (It->first == 0 ? "65535" : "00000") + (IsFree ? " f\r\n" : " n\r\n");
                }
            }
            File += "trailer\n<< " + TrailerText + " >>\n";
        } else {
            const int XRef = Size;
            QByteArray Entries, Index;
            std::map<int, qint64> Rows = Offsets;
            Rows[XRef] = XRefAt;
            for (const int Number : Freed)
                Rows[Number] = 0;
            if (Prev < 0)
                Rows[0] = 0;
            for (const auto& [Number, Value] : Rows) {
                Index += QByteArray::number(Number) + " 1 ";
                const bool IsFree = Number == 0 || Freed.count(Number);
                const bool InStream = Value < 0;
                // Free is tested first, so it wins over a body. An index of 2 was stored as -3 and
                // comes back as 2 in Field3.
                const quint32 Field2 = IsFree ? 0 : InStream ? quint32(ObjStm) : quint32(Value);
                const quint16 Field3 = InStream ? quint16(-Value - 1) : 0;
                Entries += char(IsFree ? 0 : InStream ? 2 : 1);
                // High byte first, four bytes as /W declares; an offset of 0x1234 becomes 00 00 12
                // 34.
                for (int i = 3; i >= 0; --i)
                    Entries += char((Field2 >> (8 * i)) & 0xFF);
                Entries += char(Field3 >> 8);
                Entries += char(Field3 & 0xFF);
            }
            File += QByteArray::number(XRef) + " 0 obj\n<< /Type /XRef /W [1 4 2] /Index [" + Index.trimmed() + "] "
                    + TrailerText + " /Length " + QByteArray::number(Entries.size()) + " >>\nstream\n" + Entries
                    + "\nendstream\nendobj\n";
        }
        File += "startxref\n" + QByteArray::number(XRefAt) + "\n%%EOF\n";
        return File;
    }

    // Ascending order matters: NextNumber reads the last key as the highest.
    std::map<int, QByteArray> Objects;
    std::set<int> Freed;
};
