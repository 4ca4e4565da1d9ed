#pragma once
// Text records of the recording canvas. A text record references its font
// (owned by a font collection that must outlive the record); the extended
// record keeps its own copy of the spacing array and owns copies of a
// non-solid fill and a full stroke pen.

#include "pressbench/canvas/meta_records.h"

#include <atomic>
#include <span>

// A text style that records share, counted by its holders (a pointer
// where a shared_ptr would take two).
struct THtSharedTextStyle
{
    explicit THtSharedTextStyle(const THtTextStyle& AStyle) : Style(AStyle) {}
    const THtTextStyle Style;
    std::atomic<qint32> Holders{0};
};

class THtMetaTextRec : public THtMetaCanvasRec
{
public:
    // Text is s with U+00A0, CR and LF replaced by spaces; the style is
    // copied. AFont may be null (a stream read without a font collection):
    // such a record draws nothing.
    THtMetaTextRec(const QString& s, const TRectF& AR, THtFont* AFont, const THtTextStyle& ATextStyle);
    ~THtMetaTextRec() override;
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void SavetoStream(THtMetaWriter& W) const override;
    const THtMetaTextRec* AsText() const override { return this; }
    static std::unique_ptr<THtMetaCanvasRec> LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C);

    QString Text;
    THtFont* Font;  // referenced
    THtFontStyles FontStyle;
    bool RTL = false;  // carried through the stream only
    bool Ellipsis = false;
    TRectF R;
    quint32 UnderlineColor;
    float Opacity;

private:
    // Pages hold a record per word, and the words of a text share a style:
    // records made one after another with equal styles share one copy.
    THtSharedTextStyle* FTextStyle;

public:
    const THtTextStyle& TextStyle() const { return FTextStyle->Style; }

protected:
    // Steps shared by both kinds: False when R is out of view or there is
    // no font; else resets the font's style and scale and gives the style
    // to draw with (the record's, its opacity times AOpacity).
    bool PrepareDraw(THtCanvas& Canvas, float AOpacity, THtTextStyle& Style);
    // The font for a canvas of another font class, from the canvas's font
    // collection (its class's shared one when it has none); null when none.
    THtFont* ForeignFont(THtCanvas& Canvas) const;
    bool NativeFont(const THtCanvas& Canvas) const;
};

class THtMetaTextExRec : public THtMetaTextRec
{
public:
    // Copies the spacing, a non-solid fill and a stroke that needs a full
    // pen; a solid fill and a plain stroke are kept as colours.
    THtMetaTextExRec(const QString& s, const TRectF& AR, THtFont* AFont, const THtTextStyle& ATextStyle,
                     std::span<const float> ASpacing, const THtBrush* AFill, const THtPen* AStroke);
    void Draw(THtCanvas& Canvas, float AOpacity) override;

    bool HasFill;
    bool HasStroke;
    std::unique_ptr<THtBrush> Fill;
    std::unique_ptr<THtPen> Stroke;
    quint32 FillColor = 0;
    quint32 StrokeColor = 0;
    float StrokeWidth = 0;
    std::vector<float> Spacing;

private:
    void DrawNative(THtCanvas& Canvas, const THtTextStyle& Style);
    void DrawForeign(THtCanvas& Canvas, THtFont& AFont, float AOpacity, const THtTextStyle& Style);
};
