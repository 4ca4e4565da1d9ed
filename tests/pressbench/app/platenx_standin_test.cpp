// The stand-in component's own checks, which need no print queue.

#include "cups_scheduler.h"
#include "pressbench_fakes.h"

#include "platform/components/platenx.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

class PlatenXStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that could not be made.
        ASSERT_TRUE(FFolder.isValid());
        RegisterPlatenX();
    }

    // The file is closed when the function returns, so its bytes are on disk before the component
    // opens it.
    QString WriteFile(const QString& Name, const QByteArray& Bytes)
    {
        const QString FileName = FFolder.filePath(Name);
        QFile File(FileName);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
        return FileName;
    }

    QString Folder() const { return FFolder.path(); }

private:
    QTemporaryDir FFolder;
    // Built with the fixture and therefore in force before SetUp registers the component; it lasts
    // until the fixture is destroyed.
    TScopedAppPath FAppPath{QStringLiteral(PLATENX_STANDIN_FOLDER)};
};

struct TPrintErrorCase
{
    const char* Name;
    QString Source;
    QString Printer;
    QString Expected;  // with a scheduler; without one a queue is never found
};

TEST_F(PlatenXStandIn, PrintKeepsAClearErrorText)
{
    const QString Pdf = WriteFile(QStringLiteral("a.pdf"), "%PDF-1.4\n%%EOF\n");
    // The header starts at byte 100 instead of 0. The file still has to count as a PDF, which
    // shows in the error being about the printer and not the file.
    const QString LatePdf = WriteFile(QStringLiteral("late.pdf"), QByteArray(100, ' ') + "%PDF-1.7\n%%EOF\n");
    const QString Text = WriteFile(QStringLiteral("a.txt"), "plain text\n");
    const QString Missing = QDir(Folder()).filePath(QStringLiteral("missing.pdf"));
    // A fresh identifier in the name keeps it from matching a queue that exists on the machine.
    const QString NoQueue = QStringLiteral("no-such-queue-") + QUuid::createUuid().toString(QUuid::Id128);
    // No case names a usable printer, so nothing is ever printed. The first four still expect an
    // error about the source, which pins the order: the file is examined before the printer is
    // looked up.
    const std::vector<TPrintErrorCase> Cases{
        {"missing file", Missing, NoQueue, QStringLiteral("File not found: ") + Missing},
        {"empty source", QString(), NoQueue, QStringLiteral("File not found: ")},
        {"folder", Folder(), NoQueue, QStringLiteral("File not found: ") + Folder()},
        {"not a PDF", Text, NoQueue, QStringLiteral("Not a PDF file: ") + Text},
        {"unknown queue", Pdf, NoQueue, QStringLiteral("Printer not found: ") + NoQueue},
        {"header after leading bytes", LatePdf, NoQueue, QStringLiteral("Printer not found: ") + NoQueue},
        // Never the default printer in place of an empty name.
        {"empty printer name", Pdf, QString(), QStringLiteral("Printer not found: ")},
    };
    const bool SchedulerUp = CupsSchedulerAnswers();
    // Without a scheduler the test still runs, with a weaker expectation for the printer cases.
    // Setting the variable to a non-empty value turns the missing scheduler into a failure.
    ASSERT_TRUE(SchedulerUp || qEnvironmentVariableIsEmpty("PRESSBENCH_REQUIRE_CUPS"))
        << "PRESSBENCH_REQUIRE_CUPS is set, but no CUPS scheduler answers";
    // One object serves all the cases, so each Print has to replace the error text that the
    // previous one left.
    TPlatenX PlatenX = CoPlatenX::Create();
    EXPECT_EQ(PlatenX.ErrorText(), QString());
    for (const TPrintErrorCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        PlatenX.Print(Case.Source, Case.Printer, QStringLiteral("-psA4"));
        const QString Error = PlatenX.ErrorText();
        // Errors about the source are expected word for word either way, since they arise before a
        // scheduler is needed. Only the printer lookups change their text when none answers.
        if (SchedulerUp || !Case.Expected.startsWith(QStringLiteral("Printer not found")))
            EXPECT_EQ(Error, Case.Expected);
        else
            EXPECT_TRUE(Error.startsWith(QStringLiteral("The print service does not answer"))) << Error.toStdString();
    }
}

TEST_F(PlatenXStandIn, AnswersTheUsedSlotsOnly)
{
    // The raw interface is used instead of the wrapper because the result codes themselves are
    // checked.
    TComPtr<IPlatenX> Intf = CreateComObject<IPlatenX>(CLASS_PlatenX);
    QString Text;
    EXPECT_EQ(Intf->GetInfoText(&Text), S_OK);
    EXPECT_TRUE(Text.startsWith(QStringLiteral("PlatenX stand-in"))) << Text.toStdString();
    EXPECT_EQ(Intf->GetInfoText(nullptr), E_POINTER);
    EXPECT_EQ(Intf->GetErrorText(nullptr), E_POINTER);
    for (HRESULT Result : {Intf->Reserved1(), Intf->Reserved4(), Intf->Reserved5(), Intf->Reserved7()})
        EXPECT_EQ(Result, E_NOTIMPL);
    // The component offers no IErrorInfo, so its error text is to be had through GetErrorText
    // alone.
    EXPECT_FALSE(Intf.QueryInterface<IErrorInfo>());
    EXPECT_TRUE(Intf.QueryInterface<IUnknown>());
}

}  // namespace
