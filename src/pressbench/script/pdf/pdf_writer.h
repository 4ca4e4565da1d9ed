#pragma once
// A minimal serializer of PDF syntax onto a byte stream: header, number,
// boolean, name and string tokens, path operators, the cross-reference
// table and the trailer. Callers emit objects token by token and register
// each object's offset. Every token goes to the stream at once; the
// operations answer the writer, so calls chain. Text is written one byte
// per UTF-16 code unit (its low 8 bits), so token text must be ASCII.

#include <QAnyStringView>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class QIODevice;

class THtPDFWriter
{
public:
    // The writer does not own the stream. A failed write raises EWriteError.
    explicit THtPDFWriter(QIODevice* AStream) : FStream(AStream) {}

    QIODevice* Stream() const { return FStream; }

    THtPDFWriter& WriteHeader();
    THtPDFWriter& Int(std::int64_t Value);
    THtPDFWriter& PaddedInt(std::int64_t Value, int Digits);
    // At most five decimals, truncated; NaN writes 0 and values beyond
    // ±2,147,483,647 write that bound.
    THtPDFWriter& Float(double Value);
    THtPDFWriter& Bool(bool Value);
    THtPDFWriter& Name(QAnyStringView Value);
    THtPDFWriter& LiteralString(const QByteArray& Value);
    THtPDFWriter& LiteralString(QStringView Value);
    THtPDFWriter& HexString(const QString& Value);
    THtPDFWriter& HexString(std::span<const quint16> Value);
    THtPDFWriter& HexString(const QByteArray& Value);
    // Red in bits 16-23, green 8-15, blue 0-7; no operator.
    THtPDFWriter& Color(quint32 Value);
    THtPDFWriter& Moveto(float x, float y);
    THtPDFWriter& Lineto(float x, float y);
    THtPDFWriter& Curveto(float x1, float y1, float x2, float y2, float x3, float y3);
    // A closed four-curve ellipse inscribed in the rectangle.
    THtPDFWriter& Ellipse(float X, float Y, float w, float h);

    // Records or replaces the entry of object ID.
    void AddXRef(int ID, int Gen, std::int64_t Offset);
    // The cross-reference table at the current position, the trailer and
    // the end marker. The entries stay.
    void WriteTrailer(int CatalogID);

private:
    struct TXRefEntry
    {
        int ID;
        int Gen;
        std::int64_t Offset;
    };

    void Write(const char* Data, qsizetype Size);
    void Write(const QByteArray& Bytes) { Write(Bytes.constData(), Bytes.size()); }
    void WriteEntry(const TXRefEntry& Entry);

    QIODevice* FStream;
    std::vector<TXRefEntry> FXRef;  // sorted by ID, one entry per ID
};
