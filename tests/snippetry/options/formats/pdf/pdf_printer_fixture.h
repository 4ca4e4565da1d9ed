#pragma once
// The fixture of the printer component tests: fake printers whose pages go
// into a PDF file of a temporary folder, a print dialog that answers by
// script, and the printed file read back through Poppler.

#include "platform/pdfkit/pdf_test_files.h"
#include "platform/printing/fake_printer_backend.h"
#include "platform/printing/print_dialog.h"
#include "platform/printing/printer.h"
#include "qstring_test_support.h"
#include "snippetry/options/formats/pdf/xpdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

class TScriptedPrintDialog : public IPrintDialogService
{
public:
    bool Execute(TPrintDialogRequest& Request) override
    {
        ++Calls;
        Seen = Request;
        if (Script)
            Script(Request);
        return Accept;
    }

    int Calls = 0;
    bool Accept = true;
    TPrintDialogRequest Seen;
    std::function<void(TPrintDialogRequest&)> Script;
};

class PdfPrinterComponent : public ::testing::Test
{
protected:
    // 72 dots per inch: a device pixel is a point.
    static constexpr int Dpi = 72;

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        auto Backend = std::make_unique<TFakePrinterBackend>(OutputFile(), Dpi);
        Backend->AddPrinter(QStringLiteral("Office Laser"), TFakePrinterBackend::OfficeCaps());
        Backend->AddPrinter(QStringLiteral("Mono Draft"), MonoCaps());
        Backend->AddPrinter(QStringLiteral("Office Laser Annex"), TFakePrinterBackend::OfficeCaps());
        Fake = Backend.get();
        SetPrinterBackend(std::move(Backend));
        auto Dialog = std::make_unique<TScriptedPrintDialog>();
        DialogScript = Dialog.get();
        SetPrintDialogService(std::move(Dialog));
    }

    void TearDown() override
    {
        SetPrinterBackend(nullptr);
        SetPrintDialogService(nullptr);
    }

    // Monochrome, simplex, portrait only; Letter and A4 without margins.
    static TPrinterDeviceCaps MonoCaps()
    {
        TPrinterDeviceCaps Caps;
        Caps.Papers = {TFakePrinterBackend::Paper(1), TFakePrinterBackend::Paper(9)};
        Caps.Bins = {TFakePrinterBackend::Bin(QStringLiteral("Upper Tray"), 1),
                     TFakePrinterBackend::Bin(QStringLiteral("Manual Feed"), 4)};
        Caps.Duplex = false;
        Caps.Landscape = false;
        Caps.DefaultMode.dmPaperSize = 1;
        Caps.DefaultMode.dmColor = DMCOLOR_MONOCHROME;
        return Caps;
    }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    QString OutputFile() const { return Path(QStringLiteral("printed.pdf")); }

    // A document of Pages made with the kit, loaded as the printer reads it.
    void MakeDocument(TxPDF& Doc, const std::vector<TTestPage>& Pages)
    {
        const QString File = Path(QStringLiteral("source-%1.pdf").arg(++FDocuments));
        WriteTestPdf(File, Pages);
        ASSERT_TRUE(Doc.LoadFromFileEx(File, QString()));
    }

    // A4 portrait, A4 landscape, A5, Letter turned by 90 degrees, A4: text "Page N".
    static std::vector<TTestPage> FivePages()
    {
        return {{595, 842, "Page 1", 0},
                {842, 595, "Page 2", 0},
                {420, 595, "Page 3", 0},
                {612, 792, "Page 4", 90},
                {595, 842, "Page 5", 0}};
    }

    static std::vector<TTestPage> PortraitPages(int Count)
    {
        std::vector<TTestPage> Pages;
        for (int I = 1; I <= Count; ++I)
            Pages.push_back({595, 842, QStringLiteral("Page %1").arg(I), 0});
        return Pages;
    }

    // The printed pages, read back once printing is done.
    TPdfKitDocument& Output()
    {
        EXPECT_TRUE(Fake->CloseSink());
        EXPECT_TRUE(Printed.LoadFromFile(OutputFile())) << Printed.LastErrorCode();
        return Printed;
    }

    // Sizes of the printed pages in whole points, as they are viewed.
    std::vector<QSize> OutputSizes()
    {
        TPdfKitDocument& Out = Output();
        std::vector<QSize> Sizes;
        for (int Page = 1; Page <= Out.PageCount(); ++Page) {
            QSize Size(qRound(Out.PageWidth(Page)), qRound(Out.PageHeight(Page)));
            if (Out.PageRotation(Page) % 180 != 0)
                Size.transpose();
            Sizes.push_back(Size);
        }
        return Sizes;
    }

    // The jobs that printed something.
    std::vector<TFakePrinterBackend::TJob> PrintedJobs() const
    {
        std::vector<TFakePrinterBackend::TJob> Jobs;
        for (const TFakePrinterBackend::TJob& Job : Fake->Jobs())
            if (Job.PageCount > 0)
                Jobs.push_back(Job);
        return Jobs;
    }

    QTemporaryDir Dir;
    TFakePrinterBackend* Fake = nullptr;
    TScriptedPrintDialog* DialogScript = nullptr;
    TPdfKitDocument Printed;

private:
    int FDocuments = 0;
};

inline const QSize A4Portrait(595, 842);
inline const QSize A4Landscape(842, 595);
