/*
 * Runs fake messages through a mail task and checks which of the task's lists each attachment
 * lands in, what links and names it gets, and which files a full conversion leaves on disk. The
 * fixture holds one message, one options object and a temporary directory. A test fills the
 * message and sets the options, then calls SetMessage and PrepareAttachments to look at the lists,
 * or DoConvert to look at the files. The task works on the fixture's own options through a
 * pointer, and making a task can clear flags in them, so it matters whether a flag is set before
 * or after the task is made.
 */
#include "test_mail_task.h"

#include "common/test_files.h"
#include "common/test_png.h"
#include "common/tiff_bytes.h"
#include "common/zip_bytes.h"
#include "platform/image/picture_kinds.h"
#include "snippetry/foundation/text_log.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A null list gives an empty result, so the expected {} in a test matches both a list that was not
// made and one that is empty.
QStringList AttachNames(const IDynamicAttachListPtr& List)
{
    QStringList Result;
    for (int I = 0; List && I < List->Count(); ++I)
        Result.append(List->GetAttach(I)->FileName());
    return Result;
}

class MailAttachments : public ::testing::Test
{
protected:
    MailAttachments()
    {
        Options.SetConvertType(mctHTML);
        Options.SetFileNameTemplate({});
        Options.SetUseFileNameTemplate(false);
        // With no template, attachments are saved beside the page under their own names, which the
        // expected paths below rely on.
        Options.SetAttachNameTemplate({});
        // The body shows content id inline1, so an attachment added with that id counts as a
        // picture of the page and not as a separate attachment.
        Msg->Bodies.insert(mbtHTML, QStringLiteral("<p><img src=\"cid:inline1\"></p>"));
    }

    // The message's attachments sorted by a task over the current options.
    std::unique_ptr<TTestMailTask> Sorted()
    {
        // A fresh task for each call, so the options set just before the call decide the sorting.
        auto Task = std::make_unique<TTestMailTask>(&Options);
        Task->SetMessage(Msg);
        Task->PrepareAttachments();
        return Task;
    }

    QTemporaryDir Dir;
    TDocumentMailProperties Options;
    TFakeMessagePtr Msg = NewTestMessage(QStringLiteral("With attachments"));
};

}  // namespace

TEST_F(MailAttachments, ClassificationFollowsTheOptions)
{
    Msg->AddAttach(QStringLiteral("inline.png"), PngBytes(), QStringLiteral("inline1"))->Type =
        QStringLiteral("image/png");
    Msg->AddAttach(QStringLiteral("pic.png"), PngBytes());
    Msg->AddAttach(QStringLiteral("inner.eml"), "x")->Message = NewTestMessage(QStringLiteral("Inner"));
    Msg->AddAttach(QStringLiteral("report.pdf"), "%PDF-1.4");
    // Each row gives the expected content of four lists. With aotSave alone pic.png is a plain
    // attachment; adding aotEmbedImages moves it to AttachImages, while inline.png stays in
    // HTMLImages because the body refers to it. With aotEmbedImages alone, inner.eml and
    // report.pdf appear in no list. Text output shows no pictures, so in the last row inline.png
    // is listed with the rest.
    const struct
    {
        TMailConvertType Type;
        TAttachOptions Attach;
        QStringList Attaches, HTMLImages, AttachImages, AttachMsg;
    } Cases[] = {
        {mctHTML, aotSave, {"pic.png", "inner.eml", "report.pdf"}, {"inline.png"}, {}, {}},
        {mctHTML, aotSave | aotEmbedImages, {"inner.eml", "report.pdf"}, {"inline.png"}, {"pic.png"}, {}},
        {mctPDF, aotSave | aotConvertMsg, {"pic.png", "report.pdf"}, {"inline.png"}, {}, {"inner.eml"}},
        {mctPDF, aotEmbedImages, {}, {"inline.png"}, {"pic.png"}, {}},
        {mctTXT, aotInfo, {"inline.png", "pic.png", "inner.eml", "report.pdf"}, {}, {}, {}},
    };
    for (const auto& Case : Cases) {
        Options.SetConvertType(Case.Type);
        Options.SetAttach(Case.Attach);
        const auto Task = Sorted();
        // The flag combination differs in each row, so its hexadecimal value tells which row
        // failed.
        const std::string Label = QString::number(int(Case.Attach), 16).toStdString();
        EXPECT_EQ(AttachNames(Task->Attaches()), Case.Attaches) << Label;
        EXPECT_EQ(AttachNames(Task->HTMLImages()), Case.HTMLImages) << Label;
        EXPECT_EQ(AttachNames(Task->AttachImages()), Case.AttachImages) << Label;
        EXPECT_EQ(AttachNames(Task->AttachMsg()), Case.AttachMsg) << Label;
    }
}

TEST_F(MailAttachments, DocumentsGoToTheConvertersWhenTheOptionsAllow)
{
    Msg->AddAttach(QStringLiteral("pic.png"), PngBytes());
    Msg->AddAttach(QStringLiteral("inner.eml"), "x")->Message = NewTestMessage(QStringLiteral("Inner"));
    Msg->AddAttach(QStringLiteral("report.pdf"), "%PDF-1.4");
    Msg->AddAttach(QStringLiteral("notes.xyz"), "?");
    // report.pdf goes to the converters in the first three rows, whatever the attachment type, but
    // pic.png only when that type is PDF. Turning ConvertsAttach off, or choosing EMF as the
    // output, leaves everything in Attaches. notes.xyz and the attached mail stay there in each
    // row.
    const struct
    {
        TMailConvertType Type, AttachType;
        bool ConvertsAttach;
        QStringList Attaches, Documents;
    } Cases[] = {
        {mctPDF, mctPDF, true, {"inner.eml", "notes.xyz"}, {"pic.png", "report.pdf"}},
        {mctPDF, mctEMF, true, {"pic.png", "inner.eml", "notes.xyz"}, {"report.pdf"}},
        {mctTIFF, mctTXT, true, {"pic.png", "inner.eml", "notes.xyz"}, {"report.pdf"}},
        {mctPDF, mctPDF, false, {"pic.png", "inner.eml", "report.pdf", "notes.xyz"}, {}},
        {mctEMF, mctPDF, true, {"pic.png", "inner.eml", "report.pdf", "notes.xyz"}, {}},
    };
    for (const auto& Case : Cases) {
        Options.SetConvertType(Case.Type);
        Options.SetAttachConvertType(Case.AttachType);
        Options.ConvertsAttach = Case.ConvertsAttach;
        // Made here and not through Sorted, which leaves no gap between making the task and
        // preparing the attachments in which to set the flag again.
        TTestMailTask Task(&Options);
        // The task drops document conversion when it is made; callers set it again.
        Options.SetAttach(aotSave | aotConvertDocuments);
        Task.SetMessage(Msg);
        Task.PrepareAttachments();
        const std::string Label = std::to_string(Case.Type) + "/" + std::to_string(Case.AttachType);
        EXPECT_EQ(AttachNames(Task.Attaches()), Case.Attaches) << Label;
        EXPECT_EQ(AttachNames(Task.AttachDocuments()), Case.Documents) << Label;
    }
}

TEST_F(MailAttachments, TiffPagesBecomePNGAttachments)
{
    // Replaces the fixture's body under the same key, so that the picture reference names the
    // scan.
    Msg->Bodies.insert(mbtHTML, QStringLiteral("<img src=\"cid:scan\">"));
    Msg->AddAttach(QStringLiteral("scan.tif"), MultiPageTiff(3), QStringLiteral("scan"));
    const auto Task = Sorted();
    EXPECT_EQ(AttachNames(Task->HTMLImages()), QStringList({"scan page 1.tif", "scan page 2.tif", "scan page 3.tif"}));
    for (int I = 0; I < 3; ++I) {
        const IMailAttachPtr Page = Task->HTMLImages()->GetAttach(I);
        // The page names still end in .tif, so the kind has to be read from the bytes.
        EXPECT_EQ(DetectPictureKind(*Page->Content()), pkPNG) << I;
    }
    // Pages split from one picture keep its content id; the last of the three stands for them
    // here.
    EXPECT_EQ(Task->HTMLImages()->GetAttach(2)->ContentID(), QStringLiteral("scan"));
}

TEST_F(MailAttachments, UnreadablePictureKeepsItsPlaceWithoutContent)
{
    Options.SetAttach(TAttachOptions(aotEmbedImages));
    // Seven bytes, a GIF signature and one more, which is too little to decode as a picture.
    Msg->AddAttach(QStringLiteral("broken.gif"), "GIF89a\x01");
    const auto Task = Sorted();
    ASSERT_EQ(AttachNames(Task->AttachImages()), QStringList{"broken.gif"});
    // The entry stays in the list with empty content, so the pictures after such an entry would
    // keep their index.
    EXPECT_EQ(Task->AttachImages()->GetAttach(0)->Content()->size(), 0);
}

TEST_F(MailAttachments, ArchivesUnpackByTheExactExtension)
{
    Options.SetAttach(aotSave | aotUnpack);
    // The entry names climb out of their folder, one with backslashes and one with a slash; the
    // names expected in the list are just the last parts, x.txt and y.txt.
    const QByteArray Zip = MakeZipBytes({{"..\\..\\x.txt", "1"}, {"../y.txt", "2"}});
    Msg->AddAttach(QStringLiteral("a.ZIP"), Zip);
    Msg->AddAttach(QStringLiteral("b.zip"), Zip);
    const auto Task = Sorted();
    // The two archives hold the same bytes and differ in the case of the extension. a.ZIP stays
    // whole, while b.zip gives way to its two entries.
    EXPECT_EQ(AttachNames(Task->Attaches()), QStringList({"a.ZIP", "x.txt", "y.txt"}));
}

TEST_F(MailAttachments, ArchiveBombStaysAnAttachmentWithAWarning)
{
    const QString Log = Dir.filePath(QStringLiteral("log.txt"));
    Options.SetLogFileName(Log);
    Options.SetAttach(aotSave | aotUnpack);
    // 4 << 20 is 4194304 zero bytes, a run that deflate shrinks to a tiny fraction of that size.
    Msg->AddAttach(QStringLiteral("bomb.zip"), MakeZipBytes({{"zeros", QByteArray(qsizetype(4) << 20, '\0')}}, true));
    const auto Task = Sorted();
    EXPECT_EQ(AttachNames(Task->Attaches()), QStringList{"bomb.zip"});
    // Cleared before the log is read, and so that the options no longer name a file in a directory
    // that goes away with the fixture.
    Options.SetLogFileName({});
    EXPECT_TRUE(ReadTestFile(Log).contains("Can not unpack attachment.The archive bomb.zip expands more than"));
}

TEST_F(MailAttachments, SavedFilesStayInsideTheAttachmentFolder)
{
    Options.SetAttach(TAttachOptions(aotSave));
    // Relative climbs with both kinds of slash, an absolute path, and one name given twice.
    for (const char* Name : {"../../x.txt", "/etc/passwd", "..\\y.txt", "a.txt", "a.txt"})
        Msg->AddAttach(QString::fromLatin1(Name), "data");
    TTestMailTask Task(&Options);
    TMailSourceInfo Source(Msg);
    const QString Folder = Dir.filePath(QStringLiteral("out"));
    ASSERT_EQ(Task.DoConvert(QStringLiteral("m.eml"), Folder + QStringLiteral("/m.html"), Source.Chain()), trDone);
    // Destinations may hold more than the attachments, so they are picked by name; passwd has no
    // .txt ending and needs a filter of its own.
    const QStringList Saved =
        Task.Destinations().filter(QStringLiteral(".txt")) + Task.Destinations().filter(QStringLiteral("passwd"));
    // One entry for each attachment, the repeated a.txt included. The check is fatal because the
    // loop below proves nothing on an empty list.
    ASSERT_EQ(Saved.size(), 5);
    for (const QString& File : Saved) {
        // The canonical path has its .. parts and symbolic links resolved, and it is empty for a
        // missing file, which then fails too. The added slash keeps a sibling folder such as out2
        // from passing as out.
        EXPECT_TRUE(QFileInfo(File).canonicalFilePath().startsWith(QDir(Folder).canonicalPath() + u'/'))
            << File.toStdString();
        EXPECT_EQ(ReadTestFile(File), "data");
    }
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("x.txt"))));
}

TEST_F(MailAttachments, SavedFilesCarryTheMessageDate)
{
    Options.SetAttach(TAttachOptions(aotSave));
    Msg->AddAttach(QStringLiteral("dated.txt"), "d");
    // The date and the time of day are added into one value, and the expected side below is built
    // by the same sum.
    Msg->Dates.insert(mdDelivery, EncodeDate(2021, 5, 6) + EncodeTime(7, 8, 9, 0));
    TTestMailTask Task(&Options);
    TMailSourceInfo Source(Msg);
    Task.DoConvert(QStringLiteral("m.eml"), Dir.filePath(QStringLiteral("m.html")), Source.Chain());
    // The delivery date of the message becomes the modification time of the saved file.
    EXPECT_EQ(QFileInfo(Dir.filePath(QStringLiteral("dated.txt"))).lastModified(),
              DateTimeToQDateTime(EncodeDate(2021, 5, 6) + EncodeTime(7, 8, 9, 0)));
}

TEST_F(MailAttachments, LinksAreRelativeToTheAttachmentFolder)
{
    Options.SetAttach(TAttachOptions(aotSave));
    const IMailAttachPtr Attach = Msg->AddAttach(QStringLiteral("doc.txt"), "d");
    TTestMailTask Task(&Options);
    Task.SetMessage(Msg);
    // ProcessMessage is called directly here, without DoConvert, so the test sets the message and
    // the destination itself.
    Task.SetDestination(Dir.filePath(QStringLiteral("m.html")));
    Task.ProcessMessage(nullptr, Msg, Dir.filePath(QStringLiteral("m.html")));
    const IMailAttachPtr Listed = Task.Attaches()->GetAttach(0);
    // The link is relative to the folder of m.html, while GetAttachFileName gives the full path of
    // the same file.
    EXPECT_EQ(Task.GetAttachURL(Listed, 1), QStringLiteral("doc.txt"));
    EXPECT_EQ(Task.GetAttachFileName(Listed, 1), Dir.filePath(QStringLiteral("doc.txt")));
    EXPECT_EQ(Task.CreateAttachConvertHelper(Listed, 1, {})->URL(), QStringLiteral("doc.txt"));
}

TEST_F(MailAttachments, DefaultTemplateSavesIntoAFolderPerMessage)
{
    // The backslash separates folders: for the page m.html and the attachment doc.txt the template
    // gives m/doc.txt.
    Options.SetAttachNameTemplate(QStringLiteral("[mail]\\[attach]"));
    Options.SetAttach(TAttachOptions(aotSave));
    Msg->AddAttach(QStringLiteral("doc.txt"), "d");
    TTestMailTask Task(&Options);
    TMailSourceInfo Source(Msg);
    Task.DoConvert(QStringLiteral("m.eml"), Dir.filePath(QStringLiteral("m.html")), Source.Chain());
    EXPECT_EQ(ReadTestFile(Dir.filePath(QStringLiteral("m/doc.txt"))), "d");
}

TEST_F(MailAttachments, ManualSelectionWithoutAGUITakesEveryAttachment)
{
    Options.SetConvertType(mctPDF);
    Msg->AddAttach(QStringLiteral("a.txt"), "a");
    Msg->AddAttach(QStringLiteral("b.txt"), "b");
    TTestMailTask Task(&Options);
    Options.SetAttach(aotInfo | aotConvertDocuments | aotManualSelect);  // the task removed it
    Task.SetMessage(Msg);
    Task.PrepareAttachments();
    EXPECT_EQ(AttachNames(Task.Attaches()), QStringList({"a.txt", "b.txt"}));
    // aotInfo without aotSave lists the attachment but writes no file, so there is nothing to link
    // to and the address is empty.
    EXPECT_EQ(Task.GetAttachURL(Task.Attaches()->GetAttach(0), 1), QString()) << "listed without a link";
}

TEST_F(MailAttachments, EmptyMessageAttachmentIsSavedAsEML)
{
    // The task class for EML output is shared by the whole process, so the old value is kept and
    // put back before the checks; otherwise later tests would go on making test tasks.
    const TMailTaskClass Saved = EMLTaskClass;
    EMLTaskClass = [](TMailProperties* Properties) { return std::make_unique<TTestMailTask>(Properties); };
    Options.SetAttach(TAttachOptions(aotSave));
    // Added without data: the attached message is all there is to save.
    Msg->AddAttach(QStringLiteral("inner.msg"))->Message = NewTestMessage(QStringLiteral("Inner subject"));
    TTestMailTask Task(&Options);
    TMailSourceInfo Source(Msg);
    Task.DoConvert(QStringLiteral("m.eml"), Dir.filePath(QStringLiteral("m.html")), Source.Chain());
    EMLTaskClass = Saved;
    // The file takes the ending .eml in place of .msg, and its text is the inner subject.
    EXPECT_EQ(ReadTestFile(Dir.filePath(QStringLiteral("inner.eml"))), "Inner subject");
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("inner.msg"))));
}
