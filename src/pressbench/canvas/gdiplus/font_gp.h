#pragma once
// Fonts of the QPainter back-end. A font keeps two faces: Font, the face
// text is drawn and measured with as a whole string (pixel size of the
// font), and GDIFont, the same family unhinted at the placement size, whose
// advances come in fractions of the em for any size (char_placement.h).
// Document fonts loaded by the collections (font_collection_gp.h) are found
// before installed ones.

#include "platform/graphics/gfx_brush.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/gdiplus/char_placement.h"

#include <QFont>
#include <QRawFont>

#include <memory>

struct THtTextStyle;

class THtFontGP : public THtFont
{
    HT_FONT_CLASS(THtFontGP)

public:
    THtFontGP() = default;
    ~THtFontGP() override;

    void Create(THtFontCollection* AOwner, const QString& AFamily, float AHeight, THtFontStyles AStyle) override;
    // Underline and strike-out changes only store the style; any other
    // change realizes the font again.
    void SetStyleBits(THtFontStyles Value) override;
    // (Re)creates the faces and the metrics from the name, family, height
    // and style; raises "Invalid font parameter" when no face can be made.
    virtual void RealizeFont();
    // The face's own x-height (from its OS/2 table, else the height of its
    // "x") as a fraction of the em.
    float XHeightRatio() const override;

    // The drawing face: family, pixel size max(Height, 1), bold and italic.
    std::unique_ptr<QFont> Font;
    // Brush of the text colour, recoloured before each drawing.
    mutable TGfxBrush Brush;
    // The placement face and its raw face.
    THtPlacementFont GDIFont;
    // The placement face at the drawing size: placed glyph indices are
    // drawn with it.
    QRawFont GlyphFace;
    float EMHeight = 0;
    float CellHeight = 0;  // Ascent + Descent
    float LineSpasing = 0;
    float ExternalLeading = 0;  // LineSpasing - CellHeight

private:
    // The family of a loaded document font for the name or the family;
    // empty when there is none.
    QString FindPrivateFamily() const;
    // Ascent, descent, em height and line spacing of the drawing face.
    void ReadFaceMetrics();
    // Fixed pitch, rounded ascent, underline and strike-out of an
    // installed face.
    void ReadSystemMetrics(const QFont& Probe);
    void SetUpPlacementFont();
};

// Qt sizes faces in whole pixels; sizes from style sheets can be absurd:
// the face stays within 1 to 65535 (NaN gives 1).
int FacePixelSize(float Pixels);

// The measuring of THtCanvasGP for any font (body in canvas_gp_text.cpp):
// advance width of the ALength characters of s from the 1-based AFirstChar
// (-1: the rest); 0 for a font of another back-end.
float MeasureStringGPText(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle, float Scale,
                          qint32 AFirstChar, qint32 ALength);
