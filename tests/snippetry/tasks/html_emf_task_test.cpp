/*
 * Covers the two ways the HTML metafile task delivers its pages. Without a stream, every page goes
 * to a file of its own as a WMF, and Destinations lists the names; with a stream from the
 * callback, the first page goes there as an EMF and no file is listed. The naming rule for page
 * files and the registration by convert type are tested separately.
 */
#include "snippetry/tasks/html_emf_task.h"

#include "common/test_files.h"
#include "platform/metafile/mf_file.h"
#include "snippetry/options/converter_manager.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/tasks/metafile_format.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The page number is padded to the width of the page count: page 1 of 12 is "01", page 3 of 5 is
// "3". A single page keeps the plain name, and so does any page when the last argument is true.
TEST(HtmlEmfTask, PageFileNames)
{
    EXPECT_EQ(PageFileName(QStringLiteral("/d/out.emf"), 1, 1), QStringLiteral("/d/out.emf"));
    EXPECT_EQ(PageFileName(QStringLiteral("/d/out.emf"), 1, 12), QStringLiteral("/d/out Page 01.emf"));
    EXPECT_EQ(PageFileName(QStringLiteral("/d/out.emf"), 12, 12), QStringLiteral("/d/out Page 12.emf"));
    EXPECT_EQ(PageFileName(QStringLiteral("/d/out.emf"), 3, 5), QStringLiteral("/d/out Page 3.emf"));
    EXPECT_EQ(PageFileName(QStringLiteral("/d/out.jpg"), 3, 5, true), QStringLiteral("/d/out.jpg"));
}

TEST(HtmlEmfTask, WithoutAStreamEveryPageBecomesAPlaceableWMF)
{
    QTemporaryDir Dir;
    QString Body;
    // Forty paragraphs of 60 pixels make at least 2400 pixels, enough for several pages.
    for (int I = 0; I < 40; ++I)
        Body += QStringLiteral("<p style=\"height: 60px\">paragraph %1</p>").arg(I);
    WriteTestFile(Dir.filePath(QStringLiteral("page.html")), Body.toUtf8());
    THTMLConvertProperties Options;
    Options.SetConvertType(THTMLConvertProperties::htEMF);
    ThtHTMLEMFTask Task(&Options);
    ASSERT_EQ(Task.Convert(Dir.filePath(QStringLiteral("page.html")), Dir.filePath(QStringLiteral("out.emf")), nullptr),
              trDone);
    const int Pages = Task.PageCount();
    ASSERT_GT(Pages, 1);
    ASSERT_EQ(Task.Destinations().size(), Pages);
    // The extension is added to the page name and does not replace the .emf that was asked for.
    EXPECT_EQ(Task.Destinations().front(), Dir.filePath(QStringLiteral("out Page 1.emf.wmf")));
    for (const QString& File : Task.Destinations()) {
        const QByteArray Data = ReadTestFile(File);
        QBuffer Stream;
        Stream.setData(Data);
        Stream.open(QIODevice::ReadOnly);
        EXPECT_TRUE(MetafileProbe(Stream)) << File.toStdString();
        EXPECT_EQ(TMetafile::FromBytes(Data).Kind(), TMetafileKind::Wmf);
    }
}

TEST(HtmlEmfTask, AStreamTakesTheFirstPageAsEMF)
{
    THTMLConvertProperties Options;
    ThtHTMLEMFTask Task(&Options);
    const QStringList Lines{QStringLiteral("<p>one page</p>")};
    Task.SetOnGetStrings([&](ThtHTMTask&, const QString&) { return &Lines; });
    QBuffer Out;
    // The buffer stays in the test's hands: the task writes to it through the pointer, and the
    // bytes are read from it after Convert.
    Out.open(QIODevice::ReadWrite);
    Task.SetOnSaveStream([&](ThtHTMLEMFTask&) { return &Out; });
    ASSERT_EQ(Task.Convert({}, {}, nullptr), trDone);
    const TMetafile Picture = TMetafile::FromBytes(Out.data());
    EXPECT_EQ(Picture.Kind(), TMetafileKind::Emf);
    // The picture must be as large as the page itself, not cropped to the drawn text.
    EXPECT_EQ(Picture.Size(), Task.GetPageHolder(0).boundingRect().size());
    EXPECT_TRUE(Task.Destinations().isEmpty());
}

TEST(HtmlEmfTask, RegisteredForConvertType1010)
{
    RegisterHTMLEMFTask();
    // Stops the test before the next lines dereference a missing entry.
    ASSERT_NE(ConverterManager().GetTask(1010), nullptr);
    EXPECT_EQ(ConverterManager().GetTask(1010)->ClassName, "ThtHTMLEMFTask");
    THTMLConvertProperties Options;
    // The factory returns a base class pointer, so the cast is what proves that the right task was
    // made.
    EXPECT_TRUE(dynamic_cast<ThtHTMLEMFTask*>(ConverterManager().GetTask(1010)->Create(&Options).get()));
}
