// The limits of a document: the main file's own size limit and its refusal
// of what is not a readable file, and the layout budget's injected clock
// and memory ceiling, which also stop the style pass.

#include "style_test_document.h"

#include "platform/core/errors.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/local_files.h"
#include "pressbench/layout/text_element.h"

#include "common/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The message of the EFOpenError that loading FileName raises; empty when none.
QString LoadError(const QString& FileName, qint64 Limit)
{
    StartStyleUnits();
    THtDocument Doc;
    Doc.SourceLimitBytes = Limit;
    try {
        Doc.LoadfromFile(FileName);
    } catch (const EFOpenError& E) {
        return E.Message();
    }
    return {};
}

TEST(LayoutBudget, MainDocumentThatCannotBeReadIsRefused)
{
    QTemporaryDir Dir;
    WriteTestFile(Dir.filePath("empty.html"), QByteArray());
    WriteTestFile(Dir.filePath("big.html"), QByteArray(2048, 'x'));
    const QString Fifo = Dir.filePath("pipe.html");
    ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    struct TCase
    {
        QString File;
        qint64 Limit;
        QString Reason;
    };
    const TCase Cases[] = {
        {Dir.filePath("missing.html"), 1 << 30, QStringLiteral("No such file or directory")},
        {Dir.path(), 1 << 30, QStringLiteral("it is a folder")},
        {Dir.filePath("empty.html"), 1 << 30, QStringLiteral("the file is empty")},
        {Dir.filePath("big.html"), 1024, QStringLiteral("the file is larger than the limit of 1024 bytes")},
        {QStringLiteral("/dev/zero"), 1 << 30, QStringLiteral("it is a device, a pipe or a socket, not a file")},
        {Fifo, 1 << 30, QStringLiteral("it is a device, a pipe or a socket, not a file")},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(LoadError(C.File, C.Limit), QStringLiteral("cannot read %1: %2").arg(C.File, C.Reason));
}

// The main document is not read through the cap of the files it links.
TEST(LayoutBudget, MainDocumentHasItsOwnLimit)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath("doc.html");
    WriteTestFile(File, "<p id=p>" + QByteArray(4096, 'x') + "</p>");
    const qint64 Saved = HtLocalFileSizeCap.exchange(1024);
    StartStyleUnits();
    THtDocument Doc;
    Doc.LoadfromFile(File);
    HtLocalFileSizeCap = Saved;
    EXPECT_EQ(ById(Doc, QStringLiteral("p")).GetInnerText().size(), 4096);
}

// The budget runs on the document's clock from the moment it is set.
TEST(LayoutBudget, BudgetReadsTheInjectedClock)
{
    auto Doc = StyledDocument({}, QStringLiteral("<p>x</p>"));
    quint32 Now = 0xFFFFFF00u;  // the clock wraps during the budget
    Doc->LayoutClock = [&Now] { return Now; };
    Doc->SetLayoutBudgetMS(1000);
    Now += 1000;
    EXPECT_FALSE(Doc->LayoutBudgetSpent());
    Now += 1;
    EXPECT_TRUE(Doc->LayoutBudgetSpent());
    EXPECT_FALSE(Doc->LayoutOutOfMemory);
}

// Past the memory ceiling the budget is spent as for the time, the reason
// kept apart; style and layout stop early.
TEST(LayoutBudget, MemoryCeilingStopsStylesAndLayout)
{
    QString Html;
    for (int i = 0; i < 2000; ++i)
        Html += QStringLiteral("<div id=d%1>text</div>").arg(i);
    qint64 Resident = 5000;
    int Reads = 0;
    auto Doc = StyledDocument(QStringLiteral("div { color: red }"), Html, [&](THtDocument& D) {
        D.LayoutMemory = [&] {
            ++Reads;
            return Resident;
        };
        D.LayoutMemoryLimitBytes = 1000;
        D.SetLayoutBudgetMS(0);
    });
    EXPECT_TRUE(Doc->LayoutBudgetArmed()) << "a ceiling alone arms the budget";
    EXPECT_TRUE(Doc->LayoutTimedOut);
    EXPECT_TRUE(Doc->LayoutOutOfMemory);
    EXPECT_NE(StyleOf(*Doc, QStringLiteral("d1999")).TextColor(), 0xFFFF0000u) << "styling stopped";
    Doc->CalcSize(800, 600);
    EXPECT_TRUE(Doc->LayoutBudgetSpent()) << "sticky";

    // Under the ceiling the resident size is read at one check in 64.
    Resident = 100;
    Doc->SetLayoutBudgetMS(0);
    EXPECT_FALSE(Doc->LayoutOutOfMemory);
    Reads = 0;
    for (int i = 0; i < 640; ++i)
        EXPECT_FALSE(Doc->LayoutBudgetSpent());
    EXPECT_EQ(Reads, 10);

    // Under a time budget the size is read once a millisecond at most.
    quint32 Now = 5000;
    Doc->LayoutClock = [&Now] { return Now; };
    Doc->SetLayoutBudgetMS(60000);
    Reads = 0;
    for (int i = 0; i < 640; ++i)
        EXPECT_FALSE(Doc->LayoutBudgetSpent());
    EXPECT_EQ(Reads, 1) << "one millisecond";
    for (int i = 0; i < 640; ++i) {
        Now += i % 64 == 0 ? 1 : 0;
        EXPECT_FALSE(Doc->LayoutBudgetSpent());
    }
    EXPECT_EQ(Reads, 11) << "a new millisecond at each 64th check";
    Resident = 5000;
    ++Now;
    EXPECT_TRUE(Doc->LayoutBudgetSpent());
    EXPECT_TRUE(Doc->LayoutOutOfMemory);
}

// One text of many words checks the ceiling while it splits its runs and
// makes their blocks: it stops long before a run and a block per word exist.
TEST(LayoutBudget, MemoryCeilingStopsTheRunsAndBlocksOfOneLongText)
{
    QString Words;
    for (int i = 0; i < 20000; ++i)
        Words += QStringLiteral("word ");
    int Reads = 0;
    auto Doc = StyledDocument({}, QStringLiteral("<p id=p>") + Words + QStringLiteral("</p>"), [&](THtDocument& D) {
        // Under the ceiling while styling, over it once layout reads it.
        D.LayoutMemory = [&] { return ++Reads > 2 ? qint64(5000) : qint64(100); };
        D.LayoutMemoryLimitBytes = 1000;
        D.SetLayoutBudgetMS(0);
    });
    ASSERT_FALSE(Doc->LayoutOutOfMemory) << "styling stays under the ceiling";
    Doc->CalcSize(800, 600);
    EXPECT_TRUE(Doc->LayoutOutOfMemory);
    const TTextElement* Text = AsTextElement(static_cast<TElement*>(ById(*Doc, QStringLiteral("p")).GetNode(0)));
    ASSERT_NE(Text, nullptr);
    // 40,000 runs in all; the size is read at one check in 64, a check
    // every 64 runs.
    EXPECT_LT(Text->RunSlots().size(), std::size_t(3 * 64 * 64));
    EXPECT_LE(Text->LineBlocks->Count(), int(Text->RunSlots().size()));
}

}  // namespace
