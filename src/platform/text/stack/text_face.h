#pragma once
// Font faces of the text stack: a FreeType face with its HarfBuzz font and
// a QRawFont over the same bytes. Faces of installed files are shared from
// a process-wide cache; faces made from bytes (document fonts) are private
// to their owner and are never handed to fontconfig or the desktop.

#include "platform/core/errors.h"

#include <QByteArray>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <memory>
#include <mutex>

DECLARE_EXCEPTION(ETextStackError, Exception)

// Design values of the face (font units), from its head, hhea, OS/2 and
// post tables as FreeType reads them.
struct TTextFaceMetrics
{
    int UnitsPerEm = 1000;
    int Ascent = 0;   // positive above the baseline
    int Descent = 0;  // positive below the baseline
    int LineGap = 0;
    int CapHeight = 0;
    int XHeight = 0;
    int UnderlinePosition = 0;  // negative below the baseline
    int UnderlineThickness = 0;
    int StrikeoutPosition = 0;  // positive above the baseline
    int StrikeoutThickness = 0;
};

class TTextFace
{
public:
    // Raise ETextStackError when the data is no font FreeType can open or
    // FaceIndex is not one of its faces. Bytes larger than
    // MaxFontFileSize are refused.
    static std::shared_ptr<TTextFace> FromBytes(const QByteArray& Bytes, int FaceIndex = 0);
    // The shared face of an installed file (mapped by MapInstalledFontFile).
    static std::shared_ptr<TTextFace> FromFile(const QString& FileName, int FaceIndex = 0);
    // Number of faces in a font file's bytes, 0 when it is no font.
    static int FaceCount(const QByteArray& Bytes);

    ~TTextFace();
    TTextFace(const TTextFace&) = delete;
    TTextFace& operator=(const TTextFace&) = delete;

    // English family name (typographic family when present) and the style
    // name of the face.
    const QString& FamilyName() const { return FFamily; }
    const QString& StyleName() const { return FStyleName; }
    // OpenType weight 1..1000, stretch 1..9 (usWidthClass), italic flag.
    int Weight() const { return FWeight; }
    int Stretch() const { return FStretch; }
    bool Italic() const { return FItalic; }
    // Whether the face carries colour glyphs (COLR, CBDT, sbix or SVG).
    bool HasColorGlyphs() const { return FColor; }
    const TTextFaceMetrics& Metrics() const { return FMetrics; }

    // Glyph 0 when the face has no glyph for the character.
    quint32 GlyphIndex(char32_t Ch) const;
    bool HasCharacter(char32_t Ch) const { return GlyphIndex(Ch) != 0; }
    int GlyphCount() const;
    // Horizontal advance of a glyph in font units.
    int GlyphAdvance(quint32 Glyph) const;
    // Outline of a glyph at EmSize pixels, origin on the baseline, y down.
    QPainterPath GlyphOutline(quint32 Glyph, float EmSize) const;
    // A raw font over the face's bytes at PixelSize (for glyph runs).
    QRawFont RawFont(float PixelSize) const;

    const QByteArray& Bytes() const { return FBytes; }
    int FaceIndex() const { return FFaceIndex; }
    // The file for an installed face, empty for one from bytes.
    const QString& FileName() const { return FFileName; }

    // The HarfBuzz font (hb_font_t*) at the face's design scale, for the
    // shaper; it is immutable and may shape on several threads at once.
    void* HbFont() const { return FHbFont; }

private:
    TTextFace() = default;
    void Load(const QByteArray& Bytes, int FaceIndex);

    QByteArray FBytes;
    int FFaceIndex = 0;
    QString FFileName;
    QString FFamily, FStyleName;
    int FWeight = 400;
    int FStretch = 5;
    bool FItalic = false;
    bool FColor = false;
    TTextFaceMetrics FMetrics;
    void* FFtFace = nullptr;  // FT_Face
    void* FHbFont = nullptr;  // hb_font_t*
    // FreeType faces load glyphs one thread at a time.
    mutable std::mutex FLock;
};

using TTextFaceRef = std::shared_ptr<TTextFace>;
