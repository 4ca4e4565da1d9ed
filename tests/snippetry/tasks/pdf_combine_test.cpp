#include "snippetry/tasks/pdf_combine.h"

#include "common/test_files.h"
#include "pdf_task_fixture.h"
#include "snippetry/options/converter_manager.h"
#include "snippetry/options/formats/pdf/mail_properties.h"

#include <gtest/gtest.h>

namespace {

class TCombineTestTask : public TCustomTask
{
public:
    using TCustomTask::TCustomTask;
    TTaskResult Convert(const QString&, const QString&, void*) override { return trDone; }
    void ProcessCombineInstructions(TCombineInstructions& Instructions) override
    {
        if (ShowContents)
            static_cast<TPDFCombineInstuctions&>(Instructions).Content().SetVisible(true);
    }
    bool ShowContents = false;
};

class TMergeController : public ITaskController
{
public:
    void AskExistingFile(TCustomTask&, QString&, TTaskResult& Result) override { Result = trDone; }
    void RunGUIEvent(TCustomTask&, int EventID, TTaskResult& Result, void* Data) override
    {
        Events.push_back(EventID);
        if (EventID == gePDFMergeResult)
            Merge = *static_cast<TGUIPDFMergeData*>(Data);
        Result = trDone;
    }
    std::vector<int> Events;
    TGUIPDFMergeData Merge;
};

class PdfCombine : public ::testing::Test
{
protected:
    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    TPDFMergeOptions Listing(const QStringList& Names) const
    {
        TPDFMergeOptions Options;
        Options.Files = QStringList();
        for (const QString& Name : Names)
            Options.Files->append(Path(Name));
        return Options;
    }

    QTemporaryDir Dir;
    TMailProperties Props;
    TCombineTestTask Task{&Props};
};

TEST_F(PdfCombine, OneFileEqualToDestStays)
{
    WritePdfWithOutlines(Path("only.pdf"), 2);
    const QByteArray Before = ReadTestFile(Path("only.pdf"));
    EXPECT_EQ(MergePDFList(Task, Path("only.pdf"), Listing({"only.pdf"})), trDone);
    EXPECT_EQ(ReadTestFile(Path("only.pdf")), Before);
}

TEST_F(PdfCombine, OneFileIsMovedToDest)
{
    WritePdfWithOutlines(Path("one.pdf"), 1);
    EXPECT_EQ(MergePDFList(Task, Path("out/dest.pdf"), Listing({"one.pdf"})), trDone);
    EXPECT_FALSE(QFileInfo::exists(Path("one.pdf")));
    EXPECT_EQ(PdfInfoField(Path("out/dest.pdf"), QStringLiteral("Pages")), "1");
}

TEST_F(PdfCombine, SourcesKeepTheirOutlinesWithoutFileNames)
{
    WritePdfWithOutlines(Path("a.pdf"), 2, {{"Alpha", 1}, {"Alpha end", 2}});
    WritePdfWithOutlines(Path("b.pdf"), 3, {{"Beta", 1}, {"Beta end", 3}});
    EXPECT_EQ(MergePDFList(Task, Path("dest.pdf"), Listing({"a.pdf", "b.pdf"})), trDone);
    EXPECT_EQ(PdfInfoField(Path("dest.pdf"), QStringLiteral("Pages")), "5");
    EXPECT_EQ(TopOutlines(Path("dest.pdf")),
              (std::vector<std::pair<QString, int>>{{"Alpha", 1}, {"Alpha end", 2}, {"Beta", 3}, {"Beta end", 5}}));
    EXPECT_FALSE(QFileInfo::exists(Path("dest.pdf~")));
    RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Path("dest.pdf")});
}

TEST_F(PdfCombine, TheTaskListMergesWithContents)
{
    Props.SetCombineFiles(true);
    TCombineTestTask Combining(&Props);
    Combining.ShowContents = true;
    WritePdfWithOutlines(Path("x.pdf"), 1);
    WritePdfWithOutlines(Path("y.pdf"), 2);
    Combining.AddCombineFile(Path("x.pdf"), QStringLiteral("/src/x.doc"));
    Combining.AddCombineFile(Path("y.pdf"), QStringLiteral("/src/y.doc"));
    ASSERT_NE(Combining.CombineFiles(), nullptr);
    EXPECT_EQ(CombinePDFFiles(Combining, Path("dest.pdf")), trDone);
    TxPDF Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Path("dest.pdf"), QString()));
    EXPECT_EQ(Doc.PageCount(), 4);
    const auto Outlines = Doc.Outlines();
    ASSERT_FALSE(Outlines.empty());
    EXPECT_EQ(Outlines.front().Title, "Table of Contents");
    EXPECT_TRUE(Doc.PageText(1).contains(QStringLiteral("Table of Contents")));
}

TEST_F(PdfCombine, PartialMergeGoesToTheController)
{
    auto Controller = std::make_shared<TMergeController>();
    Task.SetController(Controller);
    WritePdfWithOutlines(Path("1.pdf"), 1);
    WritePdfWithOutlines(Path("2.pdf"), 2);
    WriteTestFile(Path("3.pdf"), "%PDF-1.4\ngarbage that is no PDF\n");
    TPDFMergeOptions Options = Listing({"1.pdf", "2.pdf", "3.pdf"});
    QStringList ItemErrors;
    Options.OnItemError = [&](const QString& File, const QString&, const QString&) { ItemErrors.append(File); };
    EXPECT_EQ(MergePDFList(Task, Path("dest.pdf"), Options), trSkip);
    EXPECT_EQ(Controller->Events, std::vector<int>{gePDFMergeResult});
    ASSERT_EQ(Controller->Merge.Data.size(), 1u);
    const TGUIPDFMergeChunk& Chunk = Controller->Merge.Data.front();
    EXPECT_EQ(Chunk.MergeFileCount, 2);
    EXPECT_EQ(Chunk.Files, Path("1.pdf") + u'\n' + Path("2.pdf"));
    EXPECT_EQ(Chunk.Status.count(QStringLiteral("successfully")), 2);
    EXPECT_TRUE(ItemErrors.isEmpty());
    EXPECT_EQ(PdfInfoField(Path("dest.pdf"), QStringLiteral("Pages")), "3");
}

TEST_F(PdfCombine, MergedFileKeepsItsOwnHeader)
{
    TxPDF Old;
    DrawTestPages(Old, {{595, 842, "old", 0}});
    ASSERT_TRUE(Old.SetPdfVersion(QStringLiteral("1.3")));
    ASSERT_TRUE(Old.SaveToFile(Path("dest.pdf")));
    ASSERT_TRUE(ReadTestFile(Path("dest.pdf")).startsWith("%PDF-1.3"));
    WritePdfWithOutlines(Path("a.pdf"), 1);
    WritePdfWithOutlines(Path("b.pdf"), 1);
    EXPECT_EQ(MergePDFList(Task, Path("dest.pdf"), Listing({"a.pdf", "b.pdf"})), trDone);
    EXPECT_TRUE(ReadTestFile(Path("dest.pdf")).startsWith("%PDF-1.4"));
    EXPECT_EQ(QpdfVersion(Path("dest.pdf")), "1.4");
}

TEST_F(PdfCombine, NothingMergedKeepsDest)
{
    WriteTestFile(Path("dest.pdf"), "the previous result");
    WriteTestFile(Path("a.pdf"), "not a pdf");
    WriteTestFile(Path("b.pdf"), "%PDF-1.7\nbroken");
    EXPECT_EQ(MergePDFList(Task, Path("dest.pdf"), Listing({"a.pdf", "b.pdf", "missing.pdf"})), trSkip);
    EXPECT_EQ(ReadTestFile(Path("dest.pdf")), "the previous result");
    EXPECT_FALSE(QFileInfo::exists(Path("dest.pdf~")));
}

// Options whose convert type is "PDF".
class TPdfOutputProperties : public TMailProperties
{
public:
    QString GetConvertTypeCmd() const override { return QStringLiteral("PDF"); }
};

TEST_F(PdfCombine, EndOfACombiningRunMergesThroughTheRegistry)
{
    RegisterPDFCombine();
    RegisterPDFCombine();
    ASSERT_NE(ConverterManager().GetCombine(QStringLiteral("PDF")), nullptr);
    TPdfOutputProperties Pdf;
    Pdf.SetCombineFiles(true);
    TCombineTestTask Run(&Pdf);
    WritePdfWithOutlines(Path("1.pdf"), 1);
    WritePdfWithOutlines(Path("2.pdf"), 2);
    Run.AddCombineFile(Path("1.pdf"), QStringLiteral("/src/1.eml"));
    Run.AddCombineFile(Path("2.pdf"), QStringLiteral("/src/2.eml"));
    Run.StartCombine(Path("all.pdf"));
    EXPECT_EQ(Run.EndCombine(Path("all.pdf")), trDone);
    EXPECT_EQ(PdfInfoField(Path("all.pdf"), QStringLiteral("Pages")), "3");
    // The intermediate files go with the run; the result stays.
    Run.ClearCombineFiles();
    EXPECT_FALSE(QFileInfo::exists(Path("1.pdf")));
    EXPECT_TRUE(QFileInfo::exists(Path("all.pdf")));
}

}  // namespace
