#pragma once
// The font of the Direct2D canvas: one DirectWrite text format built from
// the family, weight, style, stretch and height, the DirectWrite font it
// resolves to, and the metrics layout and the text code use. Document fonts
// of the owner collection (or of the shared one) are found before installed
// ones.

#include "platform/directwrite/dw_factory.h"
#include "pressbench/canvas/canvas_font.h"

#include <QString>

class THtFontDX : public THtFont
{
    HT_FONT_CLASS(THtFontDX)

public:
    THtFontDX() = default;

    THtCanvasClass CanvasClass() const override;
    // Fallback runs (font_runs_dx.cpp).
    bool NeedsFallback(const QString& s, std::unique_ptr<THtFallbackData>& Data) const override;
    void GetRunFaces(const QString& s, int Start, int Count, const THtFallbackData* Data,
                     THtRunFaces& Faces) const override;
    void Create(THtFontCollection* AOwner, const QString& AFamily, float AHeight, THtFontStyles AStyle) override;
    // xHeight / designUnitsPerEm of the font; 0 when either is 0.
    float XHeightRatio() const override;

    // Builds the format and the metrics; raises only when the "Arial"
    // format fails too.
    void CreateFormat();
    void UpdateMetrics();
    void UseArialFormat();

    // Identifies the format in the width cache: a new serial for every
    // format made, since a freed format's address may come back.
    quint64 FormatSerial() const { return FFormatSerial; }
    DWRITE_FONT_WEIGHT FormatWeight() const;
    DWRITE_FONT_STYLE FormatStyle() const;

    mutable QString FFallbackBaseFamily;
    float Underline = 0;
    float Strike = 0;
    float LineSpacing = 0;
    float BaseLine = 0;
    qint32 UnderlineHeight = 1;
    bool IsTimes = false;
    TDWTextFormatRef FontFormat;
    TDWFontRef Font;
    TDWFontFaceRef FontFace;
    float LineGap = 0;

private:
    // The format's DirectWrite collection for FName: the owner's document
    // fonts, else the shared collection's, else null (the system's).
    TDWFontCollectionRef CustomCollection() const;
    void SetFormat(TDWTextFormatRef Format);
    TDWFontFamilyRef ResolveFamily(IDWriteFontCollection& Collection, const QString& Name);

    quint64 FFormatSerial = 0;
};

// The face GDI would select for a family: fontconfig's substitute when it
// has one for the name, else the family itself.
QString GdiFaceName(const QString& Family);
