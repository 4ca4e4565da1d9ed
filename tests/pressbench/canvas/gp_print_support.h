#pragma once
// Fixture of the printing tests: fake printers whose pages go into a PDF
// file of a temporary folder, installed for the test and removed after it.

#include "platform/printing/fake_printer_backend.h"
#include "platform/printing/print_dialog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class TGPPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a backend with one printer of Caps (none when null) as the
    // default one.
    TFakePrinterBackend& InstallPrinter(const TPrinterDeviceCaps* Caps);
    // OfficeCaps with A4 measured as 209.9 x 297.0 mm.
    static TPrinterDeviceCaps OfficeA4Caps();
    // Completes the output file and answers pdfinfo's page count (-1 when
    // pdfinfo fails).
    int PdfPageCount();

    QTemporaryDir Dir;
    TFakePrinterBackend* Backend = nullptr;
    std::unique_ptr<IPrinterBackend> FPrevious;
    bool FInstalled = false;
};

// A print dialog that answers Accept and remembers what it was asked.
class TScriptedPrintDialog : public IPrintDialogService
{
public:
    explicit TScriptedPrintDialog(bool AAccept) : Accept(AAccept) {}
    bool Execute(TPrintDialogRequest& Request) override;

    bool Accept;
    int Calls = 0;
    TPrintDialogRequest Asked;
    // Applied when the dialog accepts: a page range (0: all pages) and copies.
    int FromPage = 0;
    int ToPage = 0;
    int Copies = 1;
};
