// Document font bytes loaded into the text stack's private registry: every
// face of the file (a few at most) is opened, measured and shapes a fixed
// text both ways, and the outlines of the glyphs it shaped are drawn.

#include "fuzz_support.h"

#include "platform/text/stack/text_face.h"
#include "platform/text/stack/text_shape.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    const QString Sample =
        QStringLiteral("Affine AVA \u00E9\u0301 \u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 fi");
    const int Faces = qMin(TTextFace::FaceCount(Bytes), 4);
    for (int Index = 0; Index < Faces; ++Index) {
        TTextFaceRef Face;
        try {
            Face = TTextFace::FromBytes(Bytes, Index);
        } catch (const ETextStackError&) {
            continue;
        }
        fuzz::Check(Face->Metrics().UnitsPerEm > 0, "units per em");
        for (const bool Rtl : {false, true}) {
            const std::vector<TShapedGlyph> Glyphs =
                ShapeText(*Face, 24, Sample.constData(), int(Sample.size()), Rtl, {{TextTag('l', 'i', 'g', 'a'), 0}});
            for (size_t g = 0; g < Glyphs.size(); ++g) {
                fuzz::Check(Glyphs[g].Cluster < quint32(Sample.size()), "cluster inside the text");
                if (g < 16)
                    Face->GlyphOutline(Glyphs[g].Glyph, 24);
            }
        }
    }
    return 0;
}
