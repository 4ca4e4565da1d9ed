/*
 * Makes plain text formats and typographies, and reads the properties back out of a format passed
 * in through its interface. The format class is the shared template with nothing added, so its
 * setters only store values. A typography is an append-only list of features, which a layout reads
 * by index when it shapes a run.
 */
#include "platform/directwrite/dw_format.h"

#include "platform/directwrite/dw_layout.h"

#include <vector>

namespace {

using TDWTextFormat = TDWFormatImpl<IDWriteTextFormat1>;

class TDWTypography : public IDWriteTypography
{
public:
    HRESULT AddFontFeature(DWRITE_FONT_FEATURE Feature) override
    {
        // A typography holds a handful of features; a runaway caller is
        // refused instead of growing it without end.
        if (FFeatures.size() >= 1024)
            return E_INVALIDARG;
        FFeatures.push_back(Feature);
        return S_OK;
    }
    quint32 GetFontFeatureCount() const override { return quint32(FFeatures.size()); }
    HRESULT GetFontFeature(quint32 Index, DWRITE_FONT_FEATURE& Feature) const override
    {
        if (Index >= FFeatures.size())
            return E_INVALIDARG;
        Feature = FFeatures[Index];
        return S_OK;
    }

private:
    std::vector<DWRITE_FONT_FEATURE> FFeatures;
};

}  // namespace

TDWTextFormatRef DWMakeTextFormat(const TDWFormatProps& Props)
{
    return std::make_shared<TDWTextFormat>(Props);
}

TDWTypographyRef DWMakeTypography()
{
    return std::make_shared<TDWTypography>();
}

TDWFormatProps DWFormatPropsOf(IDWriteTextFormat& Format)
{
    // A layout comes from another instantiation of the template, so it fails this cast and needs
    // its own below.
    if (const auto* Own = dynamic_cast<const TDWTextFormat*>(&Format))
        return Own->Props();
    if (const auto* Layout = dynamic_cast<const TDWTextLayout*>(&Format))
        return Layout->Props();
    TDWFormatProps P;
    Format.GetFontFamilyName(P.Family);
    Format.GetFontCollection(P.Collection);
    P.Weight = Format.GetFontWeight();
    P.Style = Format.GetFontStyle();
    P.Stretch = Format.GetFontStretch();
    P.Size = Format.GetFontSize();
    P.Locale = Format.GetLocaleName();
    P.Alignment = Format.GetTextAlignment();
    P.Wrapping = Format.GetWordWrapping();
    P.Direction = Format.GetReadingDirection();
    // A format without the newer interface leaves the fallback null, which a layout takes as the
    // system fallback. Fields not read here keep the defaults of the struct.
    if (IDWriteTextFormat1* F1 = Format.AsTextFormat1())
        F1->GetFontFallback(P.Fallback);
    return P;
}
