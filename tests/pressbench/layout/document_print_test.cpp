/*
 * Checks printing of a paged document with the print dialog service and the printer backend
 * replaced by local ones. One test has the dialog refuse and looks at what Print did before the
 * refusal; the other lets a job reach the fake backend and reads it back there. Both undo their
 * replacement when the scope ends, so it does not leak into later tests.
 */
#include "paged_test_document.h"

#include "platform/printing/fake_printer_backend.h"
#include "platform/printing/print_dialog.h"
#include "pressbench/canvas/canvas.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TAnsweringDialog : public IPrintDialogService
{
public:
    // The counters belong to the test, because the service object itself is given away when it is
    // installed.
    explicit TAnsweringDialog(bool AAccept, int* ACalls, int* AMaxPage)
        : Accept(AAccept), Calls(ACalls), MaxPage(AMaxPage)
    {}
    bool Execute(TPrintDialogRequest& Request) override
    {
        ++*Calls;
        *MaxPage = Request.MaxPage;
        return Accept;
    }

private:
    bool Accept;
    int* Calls;
    int* MaxPage;
};

struct TInstalledPrinter
{
    explicit TInstalledPrinter(const QString& SinkFile)
    {
        auto Fake = std::make_unique<TFakePrinterBackend>(SinkFile);
        Fake->AddPrinter(QStringLiteral("Office"), TFakePrinterBackend::OfficeCaps());
        // Taken before the move below, which leaves Fake empty; the recorded jobs are read through
        // this pointer.
        Backend = Fake.get();
        Previous = SetPrinterBackend(std::move(Fake));
    }
    ~TInstalledPrinter() { SetPrinterBackend(std::move(Previous)); }

    TFakePrinterBackend* Backend = nullptr;
    std::unique_ptr<IPrinterBackend> Previous;
};

QObject* DialogObject()
{
    static QObject Dialog;
    return &Dialog;
}

}  // namespace

TEST(DocumentPrint, PaginatesFirstAndSetsTheBitmapFlagEvenWhenTheDialogIsCancelled)
{
    auto Doc = PrintDocument(QStringLiteral("<p style=\"page-break-after: always\">one</p><p>two</p>"));
    int Calls = 0;
    int MaxPage = 0;
    SetPrintDialogService(std::make_unique<TAnsweringDialog>(false, &Calls, &MaxPage));
    const auto Restore = qScopeGuard([] { SetPrintDialogService(nullptr); });

    // A refusal makes Print return false, yet the pages and the bitmap flag set before it stay on
    // the surface.
    EXPECT_FALSE(Doc->Print(DialogObject(), true));
    EXPECT_TRUE(Doc->Paged);
    ASSERT_TRUE(Doc->Surface);
    EXPECT_EQ(Doc->Surface->PageCount(), 2);
    EXPECT_TRUE(Doc->Surface->PrintAsBitmap());
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(MaxPage, 2);  // the dialog offers the pages just made
}

TEST(DocumentPrint, PrintsEveryPageUnderTheDocumentTitle)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // Declared after Dir, so it is destroyed first and the former backend is back before the
    // output folder goes.
    TInstalledPrinter Printer(Dir.filePath(QStringLiteral("printed.pdf")));
    auto Doc = PrintDocument(QStringLiteral("<p style=\"page-break-after: always\">one</p><p>two</p>"));
    Doc->Title = QStringLiteral("Quarterly report");
    Doc->GeneratePagesForPrint();  // already paged: Print does not paginate again
    const int Pages = Doc->Surface->PageCount();

    ASSERT_TRUE(Doc->Print(nullptr, false));
    EXPECT_FALSE(Doc->Surface->PrintAsBitmap());
    ASSERT_EQ(Printer.Backend->Jobs().size(), 1u);
    EXPECT_EQ(Printer.Backend->Jobs()[0].Title, QStringLiteral("Quarterly report"));
    EXPECT_EQ(Printer.Backend->Jobs()[0].PageCount, Pages);
    EXPECT_EQ(Doc->Surface->PageCount(), Pages);
}
