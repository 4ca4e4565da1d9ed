// A PDF the note page is stamped on: the kit loads it, the note is drawn
// over its first page, and once more on a page added to it. Files the kit
// cannot read raise its error and nothing else.

#include "fuzz_support.h"

#include "platform/pdfkit/pdf_kit_errors.h"
#include "pressbench/support/empty_result_files.h"

#include <QFile>
#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    const QDir Dir(fuzz::ScratchFolder("note"));
    const QString Target = Dir.filePath(QStringLiteral("note.pdf"));
    for (const bool AddPage : {false, true}) {
        {
            QFile File(Target);
            if (!File.open(QIODevice::WriteOnly))
                return 0;
            File.write(fuzz::Bytes(Data, Size));
        }
        try {
            WritePdfNote(Target, QStringLiteral("A note long enough to be wrapped over the width of the page"),
                         AddPage);
        } catch (const EPdfKitError&) {
        }
    }
    QFile::remove(Target);
    return 0;
}
