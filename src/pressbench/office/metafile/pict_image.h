#pragma once
// Macintosh QuickDraw pictures: one picture becomes one self-contained
// inline svg element. The opcode walk lives in pict_interpreter.cpp, the
// pixel images in pict_pixels.cpp.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;
class THtSVGWriter;

// A box in page pixels: left, top, right, bottom.
struct TPictRect
{
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

class TPictImage : public THtOfficeDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TPictImage)

public:
    static constexpr bool TextOnlySupport = false;

    TPictImage();
    ~TPictImage() override;

    // The box the picture fills; a width of 0 keeps its natural size.
    TPictRect TargetRect;
    // CSS declarations for the svg element's style attribute.
    QString ExtraStyle;

    // Walks the opcodes from the input's position up to StreamSize and
    // appends one svg element to HTML. Unknown opcodes and unusable
    // compressed images raise Exception("Opcode N").
    void Parse() override;
    // Files may carry a 512-byte header before the picture.
    void LoadfromFile(const QString& AFileName) override;

    // The offset of the picture from the stream's position: 0 or 512. The
    // position is restored.
    static qint64 PictureStart(QIODevice& Stream);
    // Renders picture bytes (no 512-byte header) into ARect; ANoImages
    // leaves pixel images out. Failures reach the caller.
    static void PictBytesToHTML(const QByteArray& ABytes, const TPictRect& ARect, QString& AHTML, bool ANoImages,
                                const QString& AStyle);

private:
    std::unique_ptr<THtSVGWriter> FBody;
    std::unique_ptr<QFile> FFile;
};

using TPictConverterInt = TOfficeConverterInt<TPictImage>;
