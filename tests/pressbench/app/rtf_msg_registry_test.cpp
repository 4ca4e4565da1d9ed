#include "pressbench/app/reader_startup.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/svg/image_converter.h"
#include "pressbench/textformats/msg/msg_test_builder.h"
#include "pressbench/textformats/msg/outlook_message.h"
#include "pressbench/textformats/rtf/rtf_document.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

class RtfMsgRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitHtUtilities();
        THtDocumentConverter::Finalize();
        DoneDocumentReaderUnit();
        InitDocumentReaderUnit();
        THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
    }
    void TearDown() override { THtDocumentConverter::UnRegisterPictova(); }
};

TEST_F(RtfMsgRegistry, RtfConverterConvertsADocument)
{
    const auto Converter = THtDocumentConverter::GetConverter(QStringLiteral("RTF"));
    ASSERT_TRUE(Converter);
    EXPECT_EQ(Converter->DocumentClass(), THtDocumentClass(&TRTFDocument::StaticClass()));
    for (int i = 0; i < THtDocumentConverter::ConverterCount(); ++i) {
        if (THtDocumentConverter::Converters(i).FileType == u"RTF") {
            EXPECT_EQ(THtDocumentConverter::Converters(i).Name, QStringLiteral("Rich Text Format"));
        }
    }
    QBuffer Input;
    Input.setData("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Hello {\\b world}\\par}");
    Input.open(QIODevice::ReadOnly);
    const QString Html = Converter->StreamtoHTML(Input, {});
    EXPECT_TRUE(Html.contains(QStringLiteral("p.MsoNormal"))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("font-weight:bold;\">world</span>"))) << Html.toStdString();
    Input.seek(0);
    EXPECT_EQ(Converter->StreamtoText(Input, {}, {}).trimmed(), QStringLiteral("Hello world"));
}

QByteArray Message(const QString& Subject, const QByteArray& Attached)
{
    TMsgFile M;
    M.String(0x0037001F, Subject).String(0x1000001F, QStringLiteral("body of ") + Subject);
    if (!Attached.isEmpty())
        M.Binary(0x37010102, Attached, TMsgFile::Attachment(0))
            .String(0x3707001F, QStringLiteral("inner.dat"), TMsgFile::Attachment(0));
    return M.Bytes();
}

TEST_F(RtfMsgRegistry, MsgConverterConvertsAttachmentsThreeDeep)
{
    const auto Converter = THtDocumentConverter::GetConverter(QStringLiteral("MSG"));
    ASSERT_TRUE(Converter);
    EXPECT_EQ(Converter->DocumentClass(), THtDocumentClass(&TOutlookMessage::StaticClass()));
    QByteArray Nested = Message(QStringLiteral("level5"), "{\\rtf1 attached rtf}");
    for (int Level = 4; Level >= 1; --Level)
        Nested = Message(QStringLiteral("level%1").arg(Level), Nested);
    QBuffer Input;
    Input.setData(Nested);
    Input.open(QIODevice::ReadOnly);
    const QString Html = Converter->StreamtoHTML(Input, {});
    EXPECT_EQ(Html.count(QStringLiteral("<div class=\"msg_head\">")), 4) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("body of level4")));
    EXPECT_FALSE(Html.contains(QStringLiteral("body of level5")));
    QBuffer Single;
    // The format probe needs a few hundred bytes.
    Single.setData(Message(QStringLiteral("one"), "{\\rtf1 attached rtf\\par " + QByteArray(600, 'x') + "}"));
    Single.open(QIODevice::ReadOnly);
    const QString WithRtf = Converter->StreamtoHTML(Single, {});
    EXPECT_TRUE(WithRtf.contains(QStringLiteral("<div class=\"msg_attachment_head\">inner.dat</div>")));
    EXPECT_TRUE(WithRtf.contains(QStringLiteral("attached rtf")));
}

}  // namespace
