// A PDF handed to the image conversion: the shading scan reads its bytes,
// the kit's merge decodes every page's content, and the pages are rendered
// to PNG files. Everything runs in a private temporary folder.

#include "fuzz_support.h"

#include "platform/pdfkit/pdf_kit_merge.h"
#include "pressbench/support/pdf_to_image.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QDir Dir(fuzz::ScratchFolder("image"));
    const QString Source = Dir.filePath(QStringLiteral("in.pdf"));
    {
        QFile File(Source);
        if (!File.open(QIODevice::WriteOnly))
            return 0;
        File.write(fuzz::Bytes(Data, Size));
    }
    bool TooBig = false;
    HasShadingPattern(Source, TooBig);
    QStringList Statuses;
    MergePdfFiles({Source, Source}, Dir.filePath(QStringLiteral("merged.pdf")), Statuses);
    ConvertPdfToImage(Source, Dir.filePath(QStringLiteral("out.png")), false, 2, 10);
    for (const QString& Name : Dir.entryList(QDir::Files))
        QFile::remove(Dir.filePath(Name));
    return 0;
}
