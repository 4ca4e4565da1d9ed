/*
 * Swaps the process-wide printer backend for a fake and keeps the displaced one until TearDown
 * puts it back. InstallPrinter has to run before PdfPageCount, which works through the Backend
 * pointer it sets. The scripted dialog stands in for the user by writing its prepared answer into
 * the request.
 */
#include "gp_print_support.h"

#include "platform/printing/printer.h"

#include <QProcess>
#include <QRegularExpression>

void TGPPrinterTest::SetUp()
{
    ASSERT_TRUE(Dir.isValid());
}

void TGPPrinterTest::TearDown()
{
    if (FInstalled)
        SetPrinterBackend(std::move(FPrevious));
}

TFakePrinterBackend& TGPPrinterTest::InstallPrinter(const TPrinterDeviceCaps* Caps)
{
    auto Fake = std::make_unique<TFakePrinterBackend>(Dir.filePath(QStringLiteral("printed.pdf")));
    if (Caps)
        Fake->AddPrinter(QStringLiteral("Office"), *Caps);
    Backend = Fake.get();
    auto Previous = SetPrinterBackend(std::move(Fake));
    // A second install in one test displaces the first fake, which is dropped here. Storing it
    // would lose the backend that TearDown has to restore.
    if (!FInstalled)
        FPrevious = std::move(Previous);
    FInstalled = true;
    return *Backend;
}

TPrinterDeviceCaps TGPPrinterTest::OfficeA4Caps()
{
    TPrinterDeviceCaps Caps = TFakePrinterBackend::OfficeCaps();
    for (TPrinterPaperInfo& Paper : Caps.Papers)
        if (Paper.Id == DMPAPER_A4)
            Paper.Size = QSize(2099, 2970);
    return Caps;
}

int TGPPrinterTest::PdfPageCount()
{
    // The PDF has to be complete on disk before another process reads it.
    if (!Backend->CloseSink())
        return -1;
    QProcess Info;
    Info.start(QStringLiteral("pdfinfo"), {Dir.filePath(QStringLiteral("printed.pdf"))});
    if (!Info.waitForFinished(30000) || Info.exitCode() != 0)
        return -1;
    const auto Match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(Info.readAllStandardOutput()));
    return Match.hasMatch() ? Match.captured(1).toInt() : -1;
}

bool TScriptedPrintDialog::Execute(TPrintDialogRequest& Request)
{
    ++Calls;
    // Copied before the answer is written, so Asked holds the request as the caller made it.
    Asked = Request;
    if (!Accept)
        return false;
    if (FromPage > 0) {
        Request.PageNumbers = true;
        Request.FromPage = FromPage;
        Request.ToPage = ToPage;
    }
    Request.Copies = Copies;
    return true;
}
