#pragma once
// Text of the DirectWrite layer: typographies, text formats, single-line
// text layouts with style ranges, the renderer callbacks that draw them,
// text analysis sources, the glyph analyser and font fallback.

#include "platform/directwrite/dw_fonts.h"
#include "platform/directwrite/dw_types.h"

#include <QChar>
#include <QString>

#include <memory>
#include <vector>

class IDWriteTypography
{
public:
    virtual ~IDWriteTypography() = default;
    virtual HRESULT AddFontFeature(DWRITE_FONT_FEATURE Feature) = 0;
    virtual quint32 GetFontFeatureCount() const = 0;
    virtual HRESULT GetFontFeature(quint32 Index, DWRITE_FONT_FEATURE& Feature) const = 0;
};
using TDWTypographyRef = std::shared_ptr<IDWriteTypography>;

// Where a text analysis reads its text. Positions count UTF-16 units.
class IDWriteTextAnalysisSource
{
public:
    virtual ~IDWriteTextAnalysisSource() = default;
    virtual HRESULT GetTextAtPosition(quint32 TextPosition, const QChar*& TextString, quint32& TextLength) = 0;
    virtual HRESULT GetTextBeforePosition(quint32 TextPosition, const QChar*& TextString, quint32& TextLength) = 0;
    virtual DWRITE_READING_DIRECTION GetParagraphReadingDirection() = 0;
    virtual HRESULT GetLocaleName(quint32 TextPosition, quint32& TextLength, QString& LocaleName) = 0;
    // No number substitution object exists in this layer: Substitution
    // answers whether one applies (false: none).
    virtual HRESULT GetNumberSubstitution(quint32 TextPosition, quint32& TextLength, bool& Substitution) = 0;
};
using TDWTextAnalysisSourceRef = std::shared_ptr<IDWriteTextAnalysisSource>;

// A source over a copy of Text: the text from a position to its end, the
// text before a position (nothing at 0 or past the end), one locale and no
// number substitution for the rest of the text.
TDWTextAnalysisSourceRef
DWriteCreateTextSource(const QString& Text, const QString& Locale,
                       DWRITE_READING_DIRECTION Direction = DWRITE_READING_DIRECTION::LeftToRight);

class IDWriteFontFallback
{
public:
    virtual ~IDWriteFontFallback() = default;
    // Maps the text at Position (at most Length units) to the font that
    // draws its first characters: MappedLength units map to MappedFont
    // (null when no font covers them and the base family should draw
    // them) drawn at Scale. A covered prefix in the base family maps to
    // that family's font.
    virtual HRESULT MapCharacters(IDWriteTextAnalysisSource& Source, quint32 TextPosition, quint32 TextLength,
                                  IDWriteFontCollection* BaseFontCollection, const QString& BaseFamilyName,
                                  DWRITE_FONT_WEIGHT BaseWeight, DWRITE_FONT_STYLE BaseStyle,
                                  DWRITE_FONT_STRETCH BaseStretch, quint32& MappedLength, TDWFontRef& MappedFont,
                                  float& Scale) = 0;
};
using TDWFontFallbackRef = std::shared_ptr<IDWriteFontFallback>;

class IDWriteFontFallbackBuilder
{
public:
    virtual ~IDWriteFontFallbackBuilder() = default;
    // Families are tried in order; the first installed one that covers a
    // character takes it. A null collection means the system collection.
    virtual HRESULT AddMapping(const DWRITE_UNICODE_RANGE* Ranges, quint32 RangeCount,
                               const QStringList& TargetFamilies, IDWriteFontCollection* Collection,
                               const QString& LocaleName, const QString& BaseFamilyName, float Scale) = 0;
    // Appends every mapping of another fallback (after the ones added).
    virtual HRESULT AddMappings(const TDWFontFallbackRef& FontFallback) = 0;
    virtual HRESULT CreateFontFallback(TDWFontFallbackRef& FontFallback) = 0;
};
using TDWFontFallbackBuilderRef = std::shared_ptr<IDWriteFontFallbackBuilder>;

class IDWriteTextFormat1;

class IDWriteTextFormat
{
public:
    virtual ~IDWriteTextFormat() = default;
    virtual HRESULT SetTextAlignment(DWRITE_TEXT_ALIGNMENT Alignment) = 0;
    virtual HRESULT SetWordWrapping(DWRITE_WORD_WRAPPING Wrapping) = 0;
    virtual HRESULT SetReadingDirection(DWRITE_READING_DIRECTION Direction) = 0;
    // Uniform: every line LineSpacing high (0: the font's own) with its
    // baseline Baseline below the line's top.
    virtual HRESULT SetLineSpacing(DWRITE_LINE_SPACING_METHOD Method, float LineSpacing, float Baseline) = 0;
    // Sign: the inline object drawn where text is cut (null: none).
    virtual HRESULT SetTrimming(const DWRITE_TRIMMING& Trimming,
                                const std::shared_ptr<class IDWriteInlineObject>& Sign) = 0;
    virtual DWRITE_TEXT_ALIGNMENT GetTextAlignment() const = 0;
    virtual DWRITE_WORD_WRAPPING GetWordWrapping() const = 0;
    virtual DWRITE_READING_DIRECTION GetReadingDirection() const = 0;
    virtual HRESULT GetFontCollection(TDWFontCollectionRef& Collection) const = 0;
    virtual HRESULT GetFontFamilyName(QString& FamilyName) const = 0;
    virtual DWRITE_FONT_WEIGHT GetFontWeight() const = 0;
    virtual DWRITE_FONT_STYLE GetFontStyle() const = 0;
    virtual DWRITE_FONT_STRETCH GetFontStretch() const = 0;
    virtual float GetFontSize() const = 0;
    virtual QString GetLocaleName() const = 0;
    // The newer interface level, or null when the format lacks it.
    virtual IDWriteTextFormat1* AsTextFormat1() = 0;
};
using TDWTextFormatRef = std::shared_ptr<IDWriteTextFormat>;

class IDWriteTextFormat1 : public IDWriteTextFormat
{
public:
    virtual HRESULT SetFontFallback(const TDWFontFallbackRef& FontFallback) = 0;
    virtual HRESULT GetFontFallback(TDWFontFallbackRef& FontFallback) const = 0;
};

struct DWRITE_GLYPH_RUN
{
    const IDWriteFontFace* fontFace = nullptr;
    float fontEmSize = 0;
    quint32 glyphCount = 0;
    const quint16* glyphIndices = nullptr;
    // Writable: a renderer may widen advances before drawing the run.
    float* glyphAdvances = nullptr;
    const DWRITE_GLYPH_OFFSET* glyphOffsets = nullptr;
    bool isSideways = false;
    quint32 bidiLevel = 0;
};

struct DWRITE_GLYPH_RUN_DESCRIPTION
{
    QString localeName;
    const QChar* string = nullptr;
    quint32 stringLength = 0;
    // Per character of the string, the index of its first glyph in the run.
    const quint16* clusterMap = nullptr;
    quint32 textPosition = 0;
};

// The callbacks a layout draws through. Context is the caller's drawing
// context, passed through unchanged.
class IDWriteTextRenderer
{
public:
    virtual ~IDWriteTextRenderer() = default;
    virtual HRESULT IsPixelSnappingDisabled(void* Context, bool& IsDisabled) = 0;
    virtual HRESULT GetCurrentTransform(void* Context, DWRITE_MATRIX& Transform) = 0;
    virtual HRESULT GetPixelsPerDip(void* Context, float& PixelsPerDip) = 0;
    // Origin: the run's baseline start (its right end for odd levels).
    virtual HRESULT DrawGlyphRun(void* Context, float BaselineOriginX, float BaselineOriginY,
                                 DWRITE_MEASURING_MODE MeasuringMode, const DWRITE_GLYPH_RUN& GlyphRun,
                                 const DWRITE_GLYPH_RUN_DESCRIPTION& Description,
                                 const TDWDrawingEffect& ClientDrawingEffect) = 0;
    virtual HRESULT DrawUnderline(void* Context, float BaselineOriginX, float BaselineOriginY,
                                  const DWRITE_UNDERLINE& Underline, const TDWDrawingEffect& ClientDrawingEffect) = 0;
    virtual HRESULT DrawStrikethrough(void* Context, float BaselineOriginX, float BaselineOriginY,
                                      const DWRITE_STRIKETHROUGH& Strikethrough,
                                      const TDWDrawingEffect& ClientDrawingEffect) = 0;
    virtual HRESULT DrawInlineObject(void* Context, float OriginX, float OriginY,
                                     const std::shared_ptr<class IDWriteInlineObject>& InlineObject, bool IsSideways,
                                     bool IsRightToLeft, const TDWDrawingEffect& ClientDrawingEffect) = 0;
};

// An object laid out inline (the ellipsis sign of trimming).
class IDWriteInlineObject
{
public:
    virtual ~IDWriteInlineObject() = default;
    virtual HRESULT Draw(void* Context, IDWriteTextRenderer& Renderer, float OriginX, float OriginY, bool IsSideways,
                         bool IsRightToLeft, const TDWDrawingEffect& ClientDrawingEffect) = 0;
    virtual float Width() const = 0;
};
using TDWInlineObjectRef = std::shared_ptr<IDWriteInlineObject>;

// A laid-out text of one line (line breaks lay out as spaces) with the
// format's properties and per-range weights, styles, strikethrough,
// underline, typographies and drawing effects.
class IDWriteTextLayout : public IDWriteTextFormat1
{
public:
    virtual HRESULT SetMaxWidth(float MaxWidth) = 0;
    virtual HRESULT SetMaxHeight(float MaxHeight) = 0;
    virtual float GetMaxWidth() const = 0;
    virtual float GetMaxHeight() const = 0;
    virtual HRESULT SetFontWeight(DWRITE_FONT_WEIGHT Weight, DWRITE_TEXT_RANGE Range) = 0;
    virtual HRESULT SetFontStyle(DWRITE_FONT_STYLE Style, DWRITE_TEXT_RANGE Range) = 0;
    virtual HRESULT SetStrikethrough(bool HasStrikethrough, DWRITE_TEXT_RANGE Range) = 0;
    virtual HRESULT SetUnderline(bool HasUnderline, DWRITE_TEXT_RANGE Range) = 0;
    virtual HRESULT SetDrawingEffect(const TDWDrawingEffect& Effect, DWRITE_TEXT_RANGE Range) = 0;
    virtual HRESULT SetTypography(const TDWTypographyRef& Typography, DWRITE_TEXT_RANGE Range) = 0;
    // The values at a position.
    virtual DWRITE_FONT_WEIGHT GetFontWeightAt(quint32 Position) const = 0;
    virtual DWRITE_FONT_STYLE GetFontStyleAt(quint32 Position) const = 0;
    virtual bool GetStrikethrough(quint32 Position) const = 0;
    virtual TDWDrawingEffect GetDrawingEffect(quint32 Position) const = 0;
    virtual TDWTypographyRef GetTypography(quint32 Position) const = 0;

    virtual HRESULT GetMetrics(DWRITE_TEXT_METRICS& Metrics) = 0;
    // E_NOT_SUFFICIENT_BUFFER when MaxLineCount is too small.
    virtual HRESULT GetLineMetrics(DWRITE_LINE_METRICS* LineMetrics, quint32 MaxLineCount,
                                   quint32& ActualLineCount) = 0;
    // One record per bidi run the range crosses, relative to the origin.
    virtual HRESULT HitTestTextRange(quint32 TextPosition, quint32 TextLength, float OriginX, float OriginY,
                                     DWRITE_HIT_TEST_METRICS* HitTestMetrics, quint32 MaxCount,
                                     quint32& ActualCount) = 0;
    // Draws the runs through Renderer, the layout's top-left at the origin.
    virtual HRESULT Draw(void* Context, IDWriteTextRenderer& Renderer, float OriginX, float OriginY) = 0;
};
using TDWTextLayoutRef = std::shared_ptr<IDWriteTextLayout>;

class IDWriteTextAnalyzer
{
public:
    virtual ~IDWriteTextAnalyzer() = default;
    // Shapes Text in FontFace. ClusterMap and TextProps hold TextLength
    // entries, GlyphIndices and GlyphProps MaxGlyphCount entries;
    // E_NOT_SUFFICIENT_BUFFER when the glyphs do not fit. Features: null
    // or FeatureCount entries for the whole text.
    virtual HRESULT GetGlyphs(const QChar* Text, quint32 TextLength, const IDWriteFontFace& FontFace, bool IsSideways,
                              bool IsRightToLeft, const DWRITE_SCRIPT_ANALYSIS& ScriptAnalysis,
                              const QString& LocaleName, const DWRITE_FONT_FEATURE* Features, quint32 FeatureCount,
                              quint32 MaxGlyphCount, quint16* ClusterMap, DWRITE_SHAPING_TEXT_PROPERTIES* TextProps,
                              quint16* GlyphIndices, DWRITE_SHAPING_GLYPH_PROPERTIES* GlyphProps,
                              quint32& ActualGlyphCount) = 0;
    // Advances and offsets at EmSize of the glyphs GetGlyphs gave.
    virtual HRESULT GetGlyphPlacements(const QChar* Text, const quint16* ClusterMap,
                                       const DWRITE_SHAPING_TEXT_PROPERTIES* TextProps, quint32 TextLength,
                                       const quint16* GlyphIndices, const DWRITE_SHAPING_GLYPH_PROPERTIES* GlyphProps,
                                       quint32 GlyphCount, const IDWriteFontFace& FontFace, float EmSize,
                                       bool IsSideways, bool IsRightToLeft,
                                       const DWRITE_SCRIPT_ANALYSIS& ScriptAnalysis, const QString& LocaleName,
                                       const DWRITE_FONT_FEATURE* Features, quint32 FeatureCount, float* GlyphAdvances,
                                       DWRITE_GLYPH_OFFSET* GlyphOffsets) = 0;
};
using TDWTextAnalyzerRef = std::shared_ptr<IDWriteTextAnalyzer>;
