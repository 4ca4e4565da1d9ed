#pragma once
// Generic region and generic refinement decoding of JBIG2 (T.88 6.2, 6.3).

#include <QtGlobal>

class TJBIG2Decoder;
class TJBIG2Image;

struct TJBIG2ATPixel
{
    qint8 X;
    qint8 Y;
};

// Decodes Target in place. "Invalid JBIG2 image" for the combinations the
// decoder lacks: MMR, and without typical prediction template 1 or
// templates 0 and 2 with moved AT pixels.
void DecodeJBIG2Generic(TJBIG2Decoder& Decoder, TJBIG2Image& Target, int Template, bool TPGDON,
                        const TJBIG2ATPixel* AT);

void DecodeJBIG2Refinement(TJBIG2Decoder& Decoder, TJBIG2Image& Target, const TJBIG2Image& Reference, int Template,
                           qint32 DX, qint32 DY, const TJBIG2ATPixel* AT);
