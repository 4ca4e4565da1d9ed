#pragma once
// Font fallback of the layer: mappings of Unicode ranges to families, tried
// in order, and, for the system fallback, the installed fonts in
// fontconfig's coverage order.

#include "platform/directwrite/dw_text.h"

#include <vector>

struct TDWFallbackMapping
{
    std::vector<DWRITE_UNICODE_RANGE> Ranges;
    QStringList Families;
    TDWFontCollectionRef Collection;  // null: the system collection
    float Scale = 1;
};

TDWFontFallbackRef DWMakeFontFallback(std::vector<TDWFallbackMapping> Mappings, bool System);
// The process's system fallback.
const TDWFontFallbackRef& DWSystemFallback();
TDWFontFallbackBuilderRef DWMakeFallbackBuilder();
// The font of a family in a collection (null: the system collection) for
// the weight, stretch and style; null when the family is missing.
TDWFontRef DWFindFont(IDWriteFontCollection* Collection, const QString& Family, DWRITE_FONT_WEIGHT Weight,
                      DWRITE_FONT_STRETCH Stretch, DWRITE_FONT_STYLE Style);
