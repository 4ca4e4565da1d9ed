/*
 * Keeps the state of a format in one plain struct and sends each setter through a single
 * notification, so that a derived class learns of changes without overriding the setters. A setter
 * stores first and then calls Changed(), which does nothing here and marks the arrangement stale
 * in a layout. The getters read straight from the struct.
 */
#pragma once
// The properties of a text format and the class template that implements
// the format interfaces over them, shared by text formats and layouts.

#include "platform/directwrite/dw_text.h"

#include <QString>

struct TDWFormatProps
{
    QString Family;
    TDWFontCollectionRef Collection;
    DWRITE_FONT_WEIGHT Weight = 400;
    DWRITE_FONT_STYLE Style = DWRITE_FONT_STYLE::Normal;
    DWRITE_FONT_STRETCH Stretch = DWRITE_FONT_STRETCH_NORMAL;
    float Size = 12;
    QString Locale;
    DWRITE_TEXT_ALIGNMENT Alignment = DWRITE_TEXT_ALIGNMENT::Leading;
    DWRITE_WORD_WRAPPING Wrapping = DWRITE_WORD_WRAPPING::Wrap;
    DWRITE_READING_DIRECTION Direction = DWRITE_READING_DIRECTION::LeftToRight;
    // A layout uses the two numbers below only under the Uniform method; otherwise height and
    // baseline come from the fonts.
    DWRITE_LINE_SPACING_METHOD SpacingMethod = DWRITE_LINE_SPACING_METHOD::Default;
    float LineSpacing = 0;
    float Baseline = 0;
    DWRITE_TRIMMING Trimming;
    TDWInlineObjectRef TrimmingSign;
    // Null means the system fallback, which a layout picks when it splits its text into runs.
    TDWFontFallbackRef Fallback;
};

// Base has to derive from IDWriteTextFormat1, since AsTextFormat1() returns this.
template <class Base>
class TDWFormatImpl : public Base
{
public:
    explicit TDWFormatImpl(const TDWFormatProps& Props) : FProps(Props) {}

    HRESULT SetTextAlignment(DWRITE_TEXT_ALIGNMENT Alignment) override { return Change(FProps.Alignment, Alignment); }
    HRESULT SetWordWrapping(DWRITE_WORD_WRAPPING Wrapping) override { return Change(FProps.Wrapping, Wrapping); }
    HRESULT SetReadingDirection(DWRITE_READING_DIRECTION Direction) override
    {
        return Change(FProps.Direction, Direction);
    }
    HRESULT SetFontFallback(const TDWFontFallbackRef& FontFallback) override
    {
        FProps.Fallback = FontFallback;
        return Changed();
    }
    HRESULT SetLineSpacing(DWRITE_LINE_SPACING_METHOD Method, float LineSpacing, float Baseline) override
    {
        // The negated comparisons refuse NaN as well as negative numbers, and nothing is stored if
        // either value is bad. Zero passes: a Uniform line spacing of 0 leaves the line height to
        // the fonts.
        if (!(LineSpacing >= 0) || !(Baseline >= 0))
            return E_INVALIDARG;
        FProps.SpacingMethod = Method;
        FProps.LineSpacing = LineSpacing;
        FProps.Baseline = Baseline;
        return Changed();
    }
    HRESULT SetTrimming(const DWRITE_TRIMMING& Trimming, const TDWInlineObjectRef& Sign) override
    {
        FProps.Trimming = Trimming;
        FProps.TrimmingSign = Sign;
        return Changed();
    }
    DWRITE_TEXT_ALIGNMENT GetTextAlignment() const override { return FProps.Alignment; }
    DWRITE_WORD_WRAPPING GetWordWrapping() const override { return FProps.Wrapping; }
    DWRITE_READING_DIRECTION GetReadingDirection() const override { return FProps.Direction; }
    HRESULT GetFontCollection(TDWFontCollectionRef& Collection) const override
    {
        Collection = FProps.Collection;
        return S_OK;
    }
    HRESULT GetFontFamilyName(QString& FamilyName) const override
    {
        FamilyName = FProps.Family;
        return S_OK;
    }
    DWRITE_FONT_WEIGHT GetFontWeight() const override { return FProps.Weight; }
    DWRITE_FONT_STYLE GetFontStyle() const override { return FProps.Style; }
    DWRITE_FONT_STRETCH GetFontStretch() const override { return FProps.Stretch; }
    float GetFontSize() const override { return FProps.Size; }
    QString GetLocaleName() const override { return FProps.Locale; }
    IDWriteTextFormat1* AsTextFormat1() override { return this; }
    // The reference shows later setter calls too; copy the struct to keep a snapshot.
    const TDWFormatProps& Props() const { return FProps; }
    HRESULT GetFontFallback(TDWFontFallbackRef& FontFallback) const override
    {
        FontFallback = FProps.Fallback;
        return S_OK;
    }

protected:
    // A layout forgets its arrangement when a property changes.
    virtual HRESULT Changed() { return S_OK; }
    // Field and value must have the same type, as both deduce T. Setting an equal value still
    // counts as a change, so a layout arranges again.
    template <class T>
    HRESULT Change(T& Field, T Value)
    {
        Field = Value;
        return Changed();
    }

private:
    TDWFormatProps FProps;
};

TDWTextFormatRef DWMakeTextFormat(const TDWFormatProps& Props);
TDWTypographyRef DWMakeTypography();
// The properties of a format or layout of this layer; for another
// implementation, what its getters tell.
TDWFormatProps DWFormatPropsOf(IDWriteTextFormat& Format);
