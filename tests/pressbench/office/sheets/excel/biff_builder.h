/*
 * Lays out spreadsheet records as raw bytes and joins them into a stream that a reader under test
 * can parse. The record methods pack their fields with the little-endian helpers, pass them to Add
 * and return the builder, so calls chain. Call order is stream order, and nothing is sorted or
 * checked, so the caller starts with Bof and ends with Eof. The const output methods read the same
 * record list and leave it unchanged, so one builder can yield plain, encrypted and wrapped forms.
 */
#pragma once
// Binary workbook streams built record by record for the tests, wrapped in
// a compound file as "Workbook" or "Book", bare, or protected with the RC4
// scheme under a given password.

#include "common/cfb_builder.h"
#include "pressbench/dom/ht_checksums.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace biff {

// Only the low 16 bits survive: -1 becomes FF FF and 0x10000 becomes 00 00.
inline QByteArray U16(int V)
{
    QByteArray B(2, '\0');
    qToLittleEndian<quint16>(quint16(V), B.data());
    return B;
}

inline QByteArray U32(quint32 V)
{
    QByteArray B(4, '\0');
    qToLittleEndian<quint32>(V, B.data());
    return B;
}

inline QByteArray F64(double V)
{
    QByteArray B(8, '\0');
    // Copies the bytes in host order, which gives the little-endian layout on a little-endian
    // machine.
    std::memcpy(B.data(), &V, 8);
    return B;
}

// A BIFF8 string body: flag byte and characters (two-byte when Wide).
inline QByteArray Chars(const QString& Text, bool Wide)
{
    // No length is written here, because its width differs by record: one byte in Font, two in
    // Label. AB gives 00 41 42 narrow and 01 41 00 42 00 wide. The narrow form keeps only the low
    // byte, so text above U+00FF needs Wide.
    QByteArray B;
    B.append(char(Wide ? 1 : 0));
    for (QChar C : Text) {
        if (Wide)
            B += U16(C.unicode());
        else
            B.append(char(C.unicode()));
    }
    return B;
}

struct TRecord
{
    quint16 Type;
    QByteArray Data;
};

class TBuilder
{
public:
    std::vector<TRecord> Records;

    // Data is stored whole and never split into continuation records. Its size is later written as
    // 16 bits, so it must stay below 65536 bytes.
    TBuilder& Add(quint16 Type, const QByteArray& Data)
    {
        Records.push_back({Type, Data});
        return *this;
    }
    TBuilder& Bof(int SubType) { return Add(0x0809, U16(0x0600) + U16(SubType) + QByteArray(12, '\0')); }
    TBuilder& Eof() { return Add(0x000A, {}); }
    // Height in twips, weight, underline byte, name.
    TBuilder& Font(int Height, int Weight, int Underline, const QString& Name, int Flags = 0, int Color = 0x7FFF)
    {
        // Fifteen fixed bytes precede the name, the last being its length, so a name can have at
        // most 255 characters.
        return Add(0x0031, U16(Height) + U16(Flags) + U16(Color) + U16(Weight) + U16(0) + QByteArray(1, char(Underline))
                               + QByteArray(3, '\0') + QByteArray(1, char(Name.size())) + Chars(Name, false));
    }
    // The 20 bytes of a cell format with its raw fields.
    TBuilder& Xf(int Font, int Format, int Align = 0x20, int BorderStyles = 0, quint32 BorderColors = 0, int Fill = 0,
                 int FillColor = 0)
    {
        // The fill pattern sits in the top six bits of its field, so Fill ranges from 0 to 63 and
        // 1 is stored as 0x0400.
        return Add(0x00E0, U16(Font) + U16(Format) + U16(0) + QByteArray(1, char(Align)) + QByteArray(1, '\0')
                               + QByteArray(1, '\0') + QByteArray(1, '\0') + U16(BorderStyles) + U32(BorderColors)
                               + U16(Fill << 10) + U16(FillColor));
    }
    TBuilder& Number(int Row, int Col, int Xf, double V) { return Add(0x0203, U16(Row) + U16(Col) + U16(Xf) + F64(V)); }
    TBuilder& Rk(int Row, int Col, int Xf, quint32 V) { return Add(0x027E, U16(Row) + U16(Col) + U16(Xf) + U32(V)); }
    // The default format index 15 needs at least 16 Xf records in the workbook; StandardXfs
    // supplies 0 to 20.
    TBuilder& Label(int Row, int Col, const QString& Text, int Xf = 15)
    {
        return Add(0x0204, U16(Row) + U16(Col) + U16(Xf) + U16(int(Text.size())) + Chars(Text, false));
    }
    TBuilder& Row(int Row, int LastCol, int Flags = 0x0100, int Height = 255)
    {
        return Add(0x0208, U16(Row) + U16(0) + U16(LastCol) + U16(Height) + U16(0) + U16(0) + U16(Flags) + U16(15));
    }
    TBuilder& Sst(const std::vector<QString>& Strings, int Claimed = -1)
    {
        // Claimed changes only the second count, so a table can announce more or fewer strings
        // than it holds: two strings with Claimed 5 write 2, then 5. A negative value means the
        // true number.
        QByteArray D = U32(quint32(Strings.size())) + U32(quint32(Claimed < 0 ? Strings.size() : Claimed));
        for (const QString& S : Strings)
            D += U16(int(S.size())) + Chars(S, false);
        return Add(0x00FC, D);
    }
    TBuilder& LabelSst(int Row, int Col, int Index, int Xf = 15)
    {
        return Add(0x00FD, U16(Row) + U16(Col) + U16(Xf) + U32(quint32(Index)));
    }
    // The standard 21 cell formats of a new workbook, all on font 0.
    TBuilder& StandardXfs(int Count = 21)
    {
        for (int i = 0; i < Count; ++i)
            Xf(0, 0);
        return *this;
    }

    QByteArray Stream() const
    {
        // Each record is type, data length and data; Eof alone gives 0A 00 00 00.
        QByteArray S;
        for (const TRecord& R : Records)
            S += U16(R.Type) + U16(int(R.Data.size())) + R.Data;
        return S;
    }

    // RC4-protected under Password: a FILEPASS after the first record,
    // every later record's data encrypted except BOF.
    QByteArray EncryptedStream(const QString& Password) const
    {
        // The salt and the verifier below are constants, so the same records and password always
        // give the same bytes.
        const QByteArray Salt = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10");
        QByteArray Pw;
        for (QChar C : Password)
            Pw += U16(C.unicode());
        const QByteArray H0 = MD5Bytes(Pw);
        // Five hash bytes and the 16 salt bytes, repeated 16 times, make 336 bytes to digest.
        // Again only five bytes of that result enter each block key, together with the block
        // number.
        const QByteArray Key = MD5Bytes((H0.left(5) + Salt).repeated(16));
        auto BlockKey = [&](quint32 N) { return MD5Bytes(Key.left(5) + U32(N)); };
        TRC4State State;
        QByteArray BK = BlockKey(0);
        RC4Init(State, BK.constData(), 16);
        QByteArray Verifier = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabacadaeafb0");
        // The hash is taken before the verifier is encrypted in place. Both then pass through one
        // running cipher state, so the hash uses key stream bytes 16 to 31; restarting in between
        // would break the password check.
        QByteArray Hash = MD5Bytes(Verifier);
        RC4Crypt(State, Verifier.data(), 16);
        RC4Crypt(State, Hash.data(), 16);
        const QByteArray FilePass = U16(1) + U16(1) + U16(1) + Salt + Verifier + Hash;

        std::vector<TRecord> All;
        // Needs at least one record, normally the BOF, which stays in front of FILEPASS.
        All.push_back(Records.front());
        All.push_back({0x002F, FilePass});
        All.insert(All.end(), Records.begin() + 1, Records.end());
        QByteArray S;
        bool After = false;
        for (const TRecord& R : All) {
            QByteArray Data = R.Data;
            if (After && R.Type != 0x0809) {
                // The key stream runs over stream positions, 1024 bytes a key.
                const qint64 Start = S.size() + 4;
                // Positions count from the start of the stream, and the 4 skips this record's own
                // header. Headers and unencrypted records therefore use up key stream although
                // they stay readable.
                for (qint64 i = 0; i < Data.size(); ++i) {
                    const qint64 Pos = Start + i;
                    TRC4State Block;
                    const QByteArray K = BlockKey(quint32(Pos / 1024));
                    RC4Init(Block, K.constData(), 16);
                    // Encrypting zeros yields the bare key stream, of which only the last byte is
                    // used. Position 1030 lies in block 1 at offset 6, so seven bytes are
                    // generated.
                    QByteArray Stream(int(Pos % 1024) + 1, '\0');
                    RC4Crypt(Block, Stream.data(), int(Stream.size()));
                    Data[i] = char(Data[i] ^ Stream.back());
                }
            }
            // Set only after this record has passed the test above, so FILEPASS itself stays
            // readable.
            if (R.Type == 0x002F)
                After = true;
            S += U16(R.Type) + U16(int(Data.size())) + Data;
        }
        return S;
    }

    QByteArray Workbook(const QString& StreamName = QStringLiteral("Workbook")) const
    {
        // Wraps the plain stream; pass Book as the name for the other stream name.
        return TCfbBuilder().Stream(StreamName, Stream()).Build();
    }
};

}  // namespace biff
