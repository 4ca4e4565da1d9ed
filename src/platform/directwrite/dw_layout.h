#pragma once
// The text layout of the layer: one line of text split into runs of equal
// bidi level, font and range properties, each shaped with HarfBuzz, placed
// in visual order and drawn through a text renderer.

#include "platform/directwrite/dw_format.h"

#include <limits>
#include <vector>

class TDWTextLayout : public TDWFormatImpl<IDWriteTextLayout>
{
public:
    TDWTextLayout(const QString& Text, const TDWFormatProps& Props, float MaxWidth, float MaxHeight);

    HRESULT SetMaxWidth(float MaxWidth) override;
    HRESULT SetMaxHeight(float MaxHeight) override;
    float GetMaxWidth() const override { return FMaxWidth; }
    float GetMaxHeight() const override { return FMaxHeight; }
    HRESULT SetFontWeight(DWRITE_FONT_WEIGHT Weight, DWRITE_TEXT_RANGE Range) override;
    HRESULT SetFontStyle(DWRITE_FONT_STYLE Style, DWRITE_TEXT_RANGE Range) override;
    HRESULT SetStrikethrough(bool HasStrikethrough, DWRITE_TEXT_RANGE Range) override;
    HRESULT SetUnderline(bool HasUnderline, DWRITE_TEXT_RANGE Range) override;
    HRESULT SetDrawingEffect(const TDWDrawingEffect& Effect, DWRITE_TEXT_RANGE Range) override;
    HRESULT SetTypography(const TDWTypographyRef& Typography, DWRITE_TEXT_RANGE Range) override;
    DWRITE_FONT_WEIGHT GetFontWeightAt(quint32 Position) const override;
    DWRITE_FONT_STYLE GetFontStyleAt(quint32 Position) const override;
    bool GetStrikethrough(quint32 Position) const override;
    TDWDrawingEffect GetDrawingEffect(quint32 Position) const override;
    TDWTypographyRef GetTypography(quint32 Position) const override;

    HRESULT GetMetrics(DWRITE_TEXT_METRICS& Metrics) override;
    HRESULT GetLineMetrics(DWRITE_LINE_METRICS* LineMetrics, quint32 MaxLineCount, quint32& ActualLineCount) override;
    HRESULT HitTestTextRange(quint32 TextPosition, quint32 TextLength, float OriginX, float OriginY,
                             DWRITE_HIT_TEST_METRICS* HitTestMetrics, quint32 MaxCount, quint32& ActualCount) override;
    HRESULT Draw(void* Context, IDWriteTextRenderer& Renderer, float OriginX, float OriginY) override;

protected:
    HRESULT Changed() override;

private:
    // Range properties of one character; effects and typographies are
    // indices into their lists (0: none).
    struct TCharProps
    {
        DWRITE_FONT_WEIGHT Weight = 400;
        DWRITE_FONT_STYLE Style = DWRITE_FONT_STYLE::Normal;
        bool Strike = false;
        bool Underline = false;
        quint32 Effect = 0;
        quint32 Typography = 0;
        bool SameRun(const TCharProps& O) const
        {
            return Weight == O.Weight && Style == O.Style && Strike == O.Strike && Underline == O.Underline
                   && Effect == O.Effect && Typography == O.Typography;
        }
    };
    struct TRun
    {
        quint32 Start = 0;
        quint32 Length = 0;
        quint8 Level = 0;
        TDWFontFaceRef Face;
        float EmSize = 0;
        TCharProps Props;
        // Glyphs in logical order; ClusterMap per character of the run.
        std::vector<quint16> Glyphs;
        std::vector<float> Advances;
        std::vector<DWRITE_GLYPH_OFFSET> Offsets;
        std::vector<quint16> ClusterMap;
        float X = 0;  // left edge from the line's start
        float Width = 0;
    };

    template <class F>
    HRESULT SetRange(DWRITE_TEXT_RANGE Range, F Apply);
    void Arrange();
    void Itemize(const std::vector<quint8>& Levels);
    void AddRuns(quint32 Start, quint32 Length, quint8 Level, const TCharProps& Props);
    void Shape(TRun& Run) const;
    void Measure();
    void Trim();
    // Left edge of characters [From, To) of a run relative to the run, and
    // their width.
    void RunSpan(const TRun& Run, quint32 From, quint32 To, float& Left, float& Width) const;
    float AlignOffset() const;

    QString FText;
    float FMaxWidth, FMaxHeight;
    std::vector<TCharProps> FChars;
    std::vector<TDWDrawingEffect> FEffects{nullptr};
    std::vector<TDWTypographyRef> FTypographies{nullptr};

    bool FArranged = false;
    std::vector<TRun> FRuns;
    std::vector<int> FVisual;  // run indices in visual order
    float FWidth = 0, FTrailing = 0, FHeight = 0, FBaseline = 0;
    quint32 FTrailingLength = 0;
    quint32 FVisibleEnd = 0;  // characters from here are trimmed away
    bool FTrimmed = false;
    float FSignX = 0;
};
