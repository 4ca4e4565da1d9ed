// Picture and metafile bytes from documents into the PDF writer. The first
// byte chooses the path (its value modulo 3): 0 walks the JPEG markers
// (CreateJpegDirect), 1 decodes the bytes as a bitmap under the allocation
// limit and writes it as an image XObject, 2 counts the CJK text of an
// enhanced metafile's records for the font fallback.

#include "fuzz_support.h"

#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_image.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    fuzz::EnsureApp<QGuiApplication>();
    const QByteArray Bytes = fuzz::Bytes(Data + 1, Size - 1);
    try {
        switch (Data[0] % 3) {
        case 0: {
            TJpegSize JpegSize;
            const bool Found = GetJpegSize(Bytes, JpegSize);
            auto Image = TPdfImage::CreateJpegDirect(nullptr, Bytes, true);
            fuzz::Check(Found == (Image->Attributes().ValueByName("Subtype") != nullptr), "frame size without image");
            fuzz::Check(JpegSize.Width <= 65535 && JpegSize.Height <= 65535, "JPEG size beyond 16 bits");
            break;
        }
        case 1: {
            const QImage Decoded = ReadDocumentImage(Bytes);
            if (Decoded.isNull())
                return 0;
            TPdfImage Image(nullptr, TPdfBitmap(Decoded), true);
            fuzz::Check(Image.PixelWidth() == Decoded.width(), "image width changed");
            break;
        }
        default: {
            static TPdfDocument Doc;
            Doc.Fallback().SetCJKHint(qmHintNone);
            Doc.Fallback().CensusMetafile(Bytes);
            const TQmCJKCensus& Census = Doc.Fallback().Census();
            fuzz::Check(qint64(Census.Kana) + Census.Hangul + Census.Han <= qint64(Bytes.size()),
                        "more characters counted than bytes read");
        }
        }
    } catch (const Exception&) {
    }
    return 0;
}
