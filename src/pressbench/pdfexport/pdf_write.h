#pragma once
// The buffered byte writer through which every piece of PDF syntax reaches a
// stream: numbers, escaped strings and names, hexadecimal, binary integers.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QIODevice>
#include <QStringView>

class TPdfDocument;

class TPdfWrite
{
public:
    // Destination may be null (a writer without document: no encryption,
    // code page 1252).
    TPdfWrite(TPdfDocument* Destination, QIODevice* DestStream);
    TPdfWrite(const TPdfWrite&) = delete;
    TPdfWrite& operator=(const TPdfWrite&) = delete;

    void Save();
    qint64 Position() const { return fDestStreamPosition + (B - Tmp); }
    QByteArray ToPDFString();
    TPdfDocument* Doc() const { return fDoc; }

    TPdfWrite& Add(char C);
    TPdfWrite& Add(const char* Text, qsizetype Len);
    TPdfWrite& Add(QByteArrayView Text);
    TPdfWrite& AddRGB(const uchar* P, int PInc, int Count);
    TPdfWrite& AddIntegerBin(qint64 Value, int ByteSize);

    TPdfWrite& Add(int Value);
    TPdfWrite& AddWithSpace(int Value);
    TPdfWrite& Add(qint64 Value, int DigitCount);
    TPdfWrite& Add(double Value);
    TPdfWrite& AddWithSpace(double Value);
    TPdfWrite& AddWithSpace(double Value, int Decimals);
    TPdfWrite& AddColorStr(qint32 Color);

    TPdfWrite& AddEscape(const char* Text, qsizetype TextLen);
    TPdfWrite& AddEscapeContent(QByteArrayView Text);
    // Content-stream text, never encrypted; UsedCodes (when given, 32 bytes)
    // records every byte value written.
    TPdfWrite& AddEscapeText(const char* Text, quint8* UsedCodes = nullptr);
    TPdfWrite& AddEscapeName(const char* Text);

    TPdfWrite& AddHex(QByteArrayView Bin);
    TPdfWrite& AddHex4(quint16 Value);
    TPdfWrite& AddUnicodeHex(const char16_t* PW, qsizetype WideCharCount);
    TPdfWrite& AddUnicodeHex(QStringView Text) { return AddUnicodeHex(Text.utf16(), Text.size()); }
    TPdfWrite& AddToUnicodeHex(QByteArrayView Text);

    TPdfWrite& AddIso8601(const QDateTime& DateTime);

private:
    static constexpr int BufSize = 512;
    void Reserve(int Bytes)
    {
        if (B + Bytes > Tmp + BufSize)
            Save();
    }
    // Encrypts a copy with the current object's key when the document encrypts.
    QByteArray Encrypted(QByteArrayView Data) const;

    char* B;
    qint64 fDestStreamPosition;
    QIODevice* fDestStream;
    unsigned fCodePage;
    TPdfDocument* fDoc;
    char Tmp[BufSize];
};
