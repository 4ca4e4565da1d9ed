#pragma once
// The meta stream of recorded drawings: little-endian numbers, 32-bit
// floats, UTF-16LE strings with a count of code units; no header, version
// or checksum. The writer and the bounded reader of its items. The reader
// never trusts a count: strings, arrays, images and records must fit in
// the bytes left, and a stream that ends early or holds an impossible value
// raises EHtMetaStreamError.

#include "platform/core/errors.h"
#include "pressbench/canvas/canvas.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

class QIODevice;

// A truncated or corrupt meta stream.
DECLARE_EXCEPTION(EHtMetaStreamError, EReadError)

class THtMetaWriter
{
public:
    explicit THtMetaWriter(QIODevice& AStream) : FStream(AStream) {}

    void WriteU8(quint8 V);
    void WriteU16(quint16 V);
    void WriteU32(quint32 V);
    void WriteFloat(float V);
    void WriteBool(bool V) { WriteU8(V ? 1 : 0); }
    void WriteBytes(const QByteArray& V);  // the bytes alone
    void WriteString(const QString& V);
    void WriteRect(const TRectF& V);
    void WriteMatrix(const THtMatrixData& V);
    void WriteFont(const QString& Family, float Height, THtFontStyles Style);
    void WriteBrush(const THtBrush& V);
    void WritePen(const THtPen& V);
    void WriteTextStyle(const THtTextStyle& V);

private:
    void Write(const char* Data, qint64 Size);
    QIODevice& FStream;
};

class THtMetaReader
{
public:
    explicit THtMetaReader(QIODevice& AStream) : FStream(AStream) {}

    quint8 ReadU8();
    quint16 ReadU16();
    quint32 ReadU32();
    float ReadFloat();
    bool ReadBool() { return ReadU8() != 0; }
    // A count of items of ItemSize bytes each that must fit in what is left.
    quint32 ReadCount(quint32 ItemSize);
    QByteArray ReadBytes(quint32 Size);
    QString ReadString();
    TRectF ReadRect();
    THtMatrixData ReadMatrix();
    // A new brush or pen of the canvas class.
    std::unique_ptr<THtBrush> ReadBrush(THtCanvasClass CanvasClass);
    std::unique_ptr<THtPen> ReadPen(THtCanvasClass CanvasClass);
    // Family, height and style; the font from Collection (null without one).
    THtFont* ReadFont(THtFontCollection* Collection);
    THtTextStyle ReadTextStyle();
    // An enumeration ordinal of one byte that must not exceed Last.
    template <class TEnum>
    TEnum ReadEnum(TEnum Last)
    {
        const quint8 V = ReadU8();
        if (V > quint8(Last))
            Corrupt(QStringLiteral("value %1 out of range").arg(V));
        return TEnum(V);
    }
    // A bound of what is left to read (all of it when unknown).
    qint64 Remaining() const;

    [[noreturn]] static void Corrupt(const QString& What);

private:
    void Read(char* Data, qint64 Size);
    QIODevice& FStream;
};
