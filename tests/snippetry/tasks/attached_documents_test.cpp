#include "test_mail_task.h"

#include "common/test_files.h"
#include "common/test_pdf.h"
#include "snippetry/foundation/xml_log.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/tasks/embedded_converters.h"
#include "snippetry/tasks/mail_html_task.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class AttachedDocuments : public ::testing::Test
{
protected:
    AttachedDocuments()
    {
        Options.SetConvertType(mctPDF);
        Options.SetAttachDefaultExt(QStringLiteral("pdf"));
        Options.SetAttach(aotSave | aotConvertDocuments);
        Task.SetMessage(Msg);
        Task.SetDestination(Dir.filePath(QStringLiteral("m.pdf")));
    }
    ~AttachedDocuments() override { TEmbeddedConverters::ConvertPDF = SavedConverter; }

    IDynamicAttachListPtr Documents(std::initializer_list<std::pair<const char*, QByteArray>> Items)
    {
        const IDynamicAttachListPtr List = NewDynamicAttachList(Task.AttachNameGenerator());
        for (const auto& [Name, Data] : Items)
            List->Add(Msg->AddAttach(QString::fromLatin1(Name), Data));
        return List;
    }

    QTemporaryDir Dir;
    TMailProperties Options;
    TTestMailTask Task{&Options};
    TFakeMessagePtr Msg = NewTestMessage(QStringLiteral("Docs"));
    TEmbeddedConverters::TConverter SavedConverter = TEmbeddedConverters::ConvertPDF;
};

bool CopyConverter(const QString&, QIODevice& In, QString&, TCustomProperties*, int, QIODevice& Out)
{
    Out.write(In.readAll());
    return true;
}

QStringList FilesUnder(const QString& Folder, const QString& Pattern)
{
    QStringList Result;
    QDirIterator It(Folder, {Pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext())
        Result << It.next();
    return Result;
}

}  // namespace

TEST_F(AttachedDocuments, ConvertedFilesGoToTheDocumentFolderWithUniqueNames)
{
    TEmbeddedConverters::ConvertPDF = &CopyConverter;
    const IDynamicAttachListPtr List = Documents({{"report.pdf", "one"}, {"report.pdf", "two"}});
    ASSERT_EQ(Task.ConvertAttachedDocuments(List, Task.Destination()), trDone);
    const QString Folder = Task.AttachedDocumentFolder();
    ASSERT_FALSE(Folder.isEmpty());
    EXPECT_EQ(ReadTestFile(Folder + QStringLiteral("report.pdf")), "one");
    EXPECT_EQ(ReadTestFile(Folder + QStringLiteral("report (1).pdf")), "two");
    EXPECT_EQ(Task.GetAttachURL(List->GetAttach(1), 1), QStringLiteral("report (1).pdf"));
    Task.RemoveAttachedDocumentFolder();
    EXPECT_FALSE(QFileInfo::exists(Folder));
}

TEST_F(AttachedDocuments, FailuresAreLoggedAndSkipped)
{
    Options.SetXMLLogFileName(Dir.filePath(QStringLiteral("log.xml")));
    Options.XMLLog()->AddSource(QStringLiteral("m.eml"));
    const IDynamicAttachListPtr List = Documents({{"report.pdf", "%PDF"}, {"empty.pdf", {}}});
    Task.ProcessMessage(nullptr, Msg, Task.Destination());  // logs the message and its attachments
    const QString Log = Dir.filePath(QStringLiteral("log.txt"));
    Options.SetLogFileName(Log);
    EXPECT_EQ(Task.ConvertAttachedDocuments(List, Task.Destination()), trDone) << "no controller: go on";
    Options.SetLogFileName({});
    const QByteArray Text = ReadTestFile(Log);
    EXPECT_TRUE(Text.contains("Can not convert attach")) << Text.data();
    EXPECT_TRUE(Text.contains("The file can't be processed, its original file size is 0kb."));
    EXPECT_EQ(Task.GetAttachURL(List->GetAttach(0), 0), QString());
    TxmlNode* Report = Options.XMLLog()->CurrentSource()->FindNodeByAttr(
        QByteArrayLiteral("attachment"), QByteArrayLiteral("name"), QStringLiteral("report.pdf"));
    ASSERT_TRUE(Report);
    EXPECT_EQ(Report->GetValues(QByteArrayLiteral("result")), QStringLiteral("skip"));
    EXPECT_FALSE(QFileInfo::exists(Task.AttachedDocumentFolder() + QStringLiteral("report.pdf")));
    EXPECT_FALSE(Task.LastConvertedAttach().isEmpty());
    EXPECT_TRUE(Task.GetCurrentFile().endsWith(Task.LastConvertedAttach()));
}

TEST_F(AttachedDocuments, OutputFormatOfTheAttachmentConvertType)
{
    EXPECT_EQ(Task.ConvertTypeToOutputFormat(mctXPS), mctPDF);
    EXPECT_EQ(Task.ConvertTypeToOutputFormat(mctJPEG), mctJPEG);
    EXPECT_EQ(Task.ConvertTypeToOutputFormat(mctDOC), mctRTF);
    Options.SetAttach(Options.Attach() | aotSeparateDocuments);
    EXPECT_EQ(Task.ConvertTypeToOutputFormat(mctDOC), mctDOC);
    EXPECT_EQ(Task.ConvertTypeToOutputFormat(mctEMF), mctEMF);
    EXPECT_THROW(Task.ConvertTypeToOutputFormat(mctEML), Exception);
}

TEST_F(AttachedDocuments, MovedDocumentsLandInTheAttachmentFolder)
{
    TEmbeddedConverters::ConvertPDF = &CopyConverter;
    Task.ProcessMessage(nullptr, Msg, Dir.filePath(QStringLiteral("m.pdf")));
    ASSERT_EQ(Task.ConvertAttachedDocuments(Documents({{"a.pdf", "A"}}), Task.Destination()), trDone);
    Task.MoveAttachedDocuments();
    EXPECT_EQ(ReadTestFile(Dir.filePath(QStringLiteral("a.pdf"))), "A");
}

TEST_F(AttachedDocuments, PDFAttachmentBecomesAnEMFBesideThePage)
{
    TDocumentMailProperties Options;
    Options.ConvertsAttach = true;
    Options.SetConvertType(mctPDF);
    Options.SetUseFileNameTemplate(false);
    Options.SetAttachConvertType(mctEMF);
    Options.SetXMLLogFileName(Dir.filePath(QStringLiteral("log.xml")));
    Options.XMLLog()->AddSource(QStringLiteral("m.eml"));
    TMailHTMLTask Task(&Options);
    // The task drops document conversion when it is made; callers set it again.
    Options.SetAttach(aotSave | aotInfo | aotConvertDocuments | aotSeparateDocuments);

    const TFakeMessagePtr Msg = NewTestMessage(QStringLiteral("Scans"));
    Msg->Bodies.insert(mbtText, QStringLiteral("see the scan"));
    Msg->AddAttach(QStringLiteral("scan.pdf"), OnePagePdf());
    TMailSourceInfo Source(Msg);
    const QString Dest = Dir.filePath(QStringLiteral("out/m.htm"));
    ASSERT_EQ(Task.DoConvert(QStringLiteral("m.eml"), Dest, Source.Chain()), trDone);

    const QStringList Pictures = FilesUnder(Dir.filePath(QStringLiteral("out")), QStringLiteral("*.emf"));
    ASSERT_EQ(Pictures.size(), 1) << Pictures.join(u' ').toStdString();
    EXPECT_EQ(ReadTestFile(Pictures[0]).mid(40, 4), " EMF");
    EXPECT_TRUE(Task.AttachedDocumentFolder().isEmpty()) << "the document folder is gone after the message";
    TxmlNode* Result = Options.XMLLog()->CurrentSource()->FindNodeByAttr(
        QByteArrayLiteral("attachment"), QByteArrayLiteral("name"), QStringLiteral("scan.pdf"));
    ASSERT_TRUE(Result);
    EXPECT_EQ(Result->GetValues(QByteArrayLiteral("result")), QStringLiteral("success"));
    const QString Page = QString::fromUtf8(ReadTestFile(Dest));
    const QString Link = Pictures[0].mid(Dir.filePath(QStringLiteral("out/")).size());
    EXPECT_TRUE(Page.contains(QStringLiteral("<a href=\"file://") + Link + QStringLiteral("\">")))
        << Page.toStdString();
    EXPECT_TRUE(Page.contains(QStringLiteral("see the scan"))) << Page.toStdString();
}
