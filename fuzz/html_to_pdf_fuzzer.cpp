// Hostile HTML files through the HTML-to-PDF driver as the program runs it:
// the bytes are written to a file and converted after the full start-up,
// with a small time budget of its own for every input, so layout, paging and
// export stop in bounded time, and with small shadow and emoji pictures. A
// conversion that answers True has written a PDF; one that answers False
// leaves no file behind and a reason naming the source.

#include "fuzz_support.h"

#include "pressbench/app/startup.h"
#include "pressbench/pdfexport/html_pdf_driver.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <QApplication>
#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QApplication>();
    static const bool Started = [] {
        InitializePressbenchUnits();
        HtPdfDriverSources().TimeLeft = [](int) { return fuzz::LayoutBudgetMS; };
        HtmlToPdfLimits().PicturePixels = fuzz::PicturePixelBudget;
        return true;
    }();
    (void)Started;
    const QDir Dir(fuzz::ScratchFolder("pdf"));
    const QString Source = Dir.filePath(QStringLiteral("input.html"));
    const QString Dest = Dir.filePath(QStringLiteral("output.pdf"));
    QFile::remove(Dest);
    {
        QFile File(Source);
        if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        File.write(reinterpret_cast<const char*>(Data), qint64(Size));
    }
    const bool Delivered = SafeConvertHTMLToPDF(Source, Dest);
    QFile Output(Dest);
    if (Delivered) {
        fuzz::Check(Output.open(QIODevice::ReadOnly) && Output.read(5) == "%PDF-", "a delivered file is no PDF");
        fuzz::Check(HtmlToPdfFailure().isEmpty(), "a delivered conversion kept a failure text");
    } else {
        fuzz::Check(!Output.exists(), "a failed conversion left a file");
        fuzz::Check(HtmlToPdfFailure().contains(Source), "a failed conversion does not say why, naming its source");
    }
    fuzz::Check(Dir.entryList(QDir::Files).size() <= 2, "a temporary file was left behind");
    return 0;
}
