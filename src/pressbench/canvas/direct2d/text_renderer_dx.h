#pragma once
// The text renderer of the Direct2D canvas: layouts and shaped runs are
// drawn through it so that letter spacing, per-character extra advances and
// outlined glyphs apply. Glyphs are filled as outlines with the canvas's
// solid brush, or with the brush a range carries as its drawing effect.
// Underlines are the canvas's own decoration lines, never drawn here.

#include "platform/direct2d/d2d_brushes.h"
#include "platform/directwrite/dw_text.h"

#include <span>

class THtCanvasDX;
class THtFont;
class THtPen;
struct THtTextStyle;

// A colour a text object range is drawn in.
class TDXBrushEffect : public IDWriteDrawingEffect
{
public:
    explicit TDXBrushEffect(quint32 Color) : Brush(TD2DBrush::Solid(Color)) {}
    TD2DBrush Brush;
};

class TDXCustomTextRenderer : public IDWriteTextRenderer
{
public:
    // Plain drawing: no style, spacing or outlines.
    void Reset();

    HRESULT IsPixelSnappingDisabled(void* Context, bool& IsDisabled) override;
    HRESULT GetCurrentTransform(void* Context, DWRITE_MATRIX& Transform) override;
    HRESULT GetPixelsPerDip(void* Context, float& PixelsPerDip) override;
    HRESULT DrawGlyphRun(void* Context, float BaselineOriginX, float BaselineOriginY,
                         DWRITE_MEASURING_MODE MeasuringMode, const DWRITE_GLYPH_RUN& GlyphRun,
                         const DWRITE_GLYPH_RUN_DESCRIPTION& Description,
                         const TDWDrawingEffect& ClientDrawingEffect) override;
    HRESULT DrawUnderline(void* Context, float BaselineOriginX, float BaselineOriginY,
                          const DWRITE_UNDERLINE& Underline, const TDWDrawingEffect& ClientDrawingEffect) override;
    HRESULT DrawStrikethrough(void* Context, float BaselineOriginX, float BaselineOriginY,
                              const DWRITE_STRIKETHROUGH& Strikethrough,
                              const TDWDrawingEffect& ClientDrawingEffect) override;
    HRESULT DrawInlineObject(void* Context, float OriginX, float OriginY,
                             const std::shared_ptr<IDWriteInlineObject>& InlineObject, bool IsSideways,
                             bool IsRightToLeft, const TDWDrawingEffect& ClientDrawingEffect) override;

    const THtTextStyle* TextStyle = nullptr;
    std::span<const float> Spacing;  // shared with the caller, not copied
    const THtFont* Font = nullptr;
    THtPen* OutlinePen = nullptr;
    bool Outline = false;

private:
    void DrawGlyphRunOutline(THtCanvasDX& Canvas, const DWRITE_GLYPH_RUN& GlyphRun, float X, float Y);
};
