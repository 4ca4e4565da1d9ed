#pragma once
// The buffered byte writer through which every piece of PDF syntax reaches a
// stream: numbers, escaped strings and names, hexadecimal, binary integers.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QIODevice>
#include <QStringView>

#include <vector>

class TPdfCanvas;
class TPdfDocument;
class TPdfFontTrueType;
struct GOFFSET;
struct SCRIPT_CACHE;
struct SCRIPT_VISATTR;
enum TPdfGlyphRoute : quint8;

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
    // Opens a span whose ActualText is Count characters (in reverse with
    // Reversed); "EMC" closes it.
    void AddActualText(const char16_t* Chars, int Count, bool Reversed);
    TPdfWrite& AddUnicodeHex(const char16_t* PW, qsizetype WideCharCount);
    TPdfWrite& AddUnicodeHex(QStringView Text) { return AddUnicodeHex(Text.utf16(), Text.size()); }
    TPdfWrite& AddToUnicodeHex(QByteArrayView Text);

    TPdfWrite& AddIso8601(const QDateTime& DateTime);

    // Text of a page's content stream (pdf_text_runs.cpp): UTF-16 text with
    // the page font, shaped or character by character along glyph routes.
    // PW is zero-terminated; nothing is written for null.
    void AddUnicodeHexText(const char16_t* PW, bool NextLine, TPdfCanvas* Canvas);
    void AddToUnicodeHexText(QByteArrayView Text, bool NextLine, TPdfCanvas* Canvas);
    // False when nothing was written and the text needs the per-character path.
    bool AddShapedText(const char16_t* PW, TPdfFontTrueType* Font, TPdfCanvas* Canvas, bool NextLine);
    // Font: a TrueType font, or null when the page font is not TrueType.
    void AddTextPerChar(const char16_t* PW, TPdfFontTrueType* Font, TPdfCanvas* Canvas, bool NextLine);
    // Font: the WinAnsi object of the page's TrueType font.
    void AddRoutedChar(char32_t CodePoint, TPdfCanvas* Canvas, bool& NextLine, TPdfFontTrueType* Font);
    void BeginGlyphRun(TPdfCanvas* Canvas, TPdfFontTrueType* Font, bool& NextLine, TPdfGlyphRoute Route);
    void EndGlyphRun(TPdfCanvas* Canvas, bool* NextLine);
    void FinishGlyphRuns(TPdfCanvas* Canvas, TPdfFontTrueType* Font);
    // Closes nothing: an open run is forgotten (a new text object begins).
    void DropGlyphRun() { fRunFont = nullptr; }
    TPdfFontTrueType* RunFont() const { return fRunFont; }
    // Shaped glyph ids with the page's TrueType font; VisAttrs, Advances
    // (1/1000 em) and Offsets are optional.
    void AddGlyphs(const quint16* Glyphs, int GlyphsCount, TPdfCanvas* Canvas, const SCRIPT_VISATTR* VisAttrs,
                   const qint32* Advances, const GOFFSET* Offsets);

private:
    struct TShapedItem;
    struct TClusters;
    void ShapeItem(const char16_t* Chars, int Length, TPdfFontTrueType* Font, TPdfCanvas* Canvas, SCRIPT_CACHE& Cache,
                   TShapedItem& Item);
    // Shapes an item of a script the font lacks in the fallback font that
    // serves it; false when there is none.
    bool ShapeInFallbackFont(const char16_t* Chars, int Length, TPdfFontTrueType* Font, TPdfCanvas* Canvas,
                             const TShapedItem& Item);
    void AddGlyphRunSpans(const char16_t* Chars, int Length, TPdfFontTrueType* Font, TPdfCanvas* Canvas,
                          const TShapedItem& Item);
    // Spans around the wanted clusters, taken from the first or the last.
    void AddClusterSpans(const char16_t* Chars, int Length, TPdfCanvas* Canvas, const TShapedItem& Item,
                         const TClusters& C, const std::vector<bool>& Wanted, bool FromLast);
    void AddWordSpans(const char16_t* Chars, int Length, TPdfFontTrueType* Font, TPdfCanvas* Canvas,
                      const TShapedItem& Item, const TClusters& C);
    void AddGlyphRange(const TShapedItem& Item, int First, int Last, TPdfCanvas* Canvas);
    void AddPositionedGlyphs(const quint16* Glyphs, int GlyphsCount, TPdfFontTrueType* Font, float FontSize,
                             const SCRIPT_VISATTR* VisAttrs, const qint32* Advances, const GOFFSET* Offsets);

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
    TPdfFontTrueType* fRunFont = nullptr;
    TPdfGlyphRoute fRunRoute{};
    char Tmp[BufSize];
};
