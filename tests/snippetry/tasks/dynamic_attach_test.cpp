#include "fake_message.h"

#include "common/zip_bytes.h"
#include "snippetry/mail/eml_mail_message.h"
#include "snippetry/tasks/attach_unpack_helper.h"
#include "snippetry/tasks/content_type_table.h"
#include "snippetry/tasks/dynamic_attach.h"
#include "snippetry/tasks/mail_attachments.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<QIODevice> Bytes(const QByteArray& Data)
{
    auto Buffer = std::make_unique<QBuffer>();
    Buffer->setData(Data);
    Buffer->open(QIODevice::ReadOnly);
    return Buffer;
}

QStringList Names(const IDynamicAttachListPtr& List)
{
    QStringList Result;
    for (int I = 0; I < List->Count(); ++I)
        Result.append(List->GetAttach(I)->FileName());
    return Result;
}

}  // namespace

TEST(DynamicAttach, UniqueFileNamesNumbersRepeatsAndNamesTheNameless)
{
    const auto Generator = std::make_shared<TAttachNameGenerator>();
    const IDynamicAttachListPtr List = NewDynamicAttachList(Generator);
    for (const char* Name : {"a.pdf", "a.pdf", "dir/b", "a.pdf"})
        List->Add(QString::fromLatin1(Name), Bytes("x"));
    const IMailAttachPtr Nameless = List->Add(QStringLiteral("c.txt"), Bytes("y"));
    queryInterface<IDynamicAttach>(Nameless)->SetFileName({});
    List->UniqueFileNames();
    EXPECT_EQ(Names(List), QStringList({"a.pdf", "a (1).pdf", "dir/b", "a (2).pdf", "Attach 5"}));
}

TEST(DynamicAttach, GeneratorNamesByContentType)
{
    const auto Generator = std::make_shared<TAttachNameGenerator>();
    auto Html = std::make_shared<TFakeAttach>();
    Html->Type = QStringLiteral("TEXT/HTML; charset=utf-8");
    auto Unknown = std::make_shared<TFakeAttach>();
    Unknown->Type = QStringLiteral("x-unknown/thing");
    EXPECT_EQ(TDynamicAttach::Create(Generator, Html)->FileName(), QStringLiteral("Attach 1.htm"));
    EXPECT_EQ(TDynamicAttach::Create(Generator, Unknown)->FileName(), QStringLiteral("Attach 2"));
    Generator->Clear();
    EXPECT_EQ(TDynamicAttach::Create(Generator, nullptr, Bytes("z"), {})->FileName(), QStringLiteral("Attach 1"));
}

TEST(DynamicAttach, WrapperBorrowsFromItsSourceOrPattern)
{
    auto Source = std::make_shared<TFakeAttach>();
    Source->Name = QStringLiteral("s.png");
    Source->ID = QStringLiteral("id1");
    Source->Type = QStringLiteral("image/png");
    Source->Location = QStringLiteral("loc");
    Source->Data = "data";
    const auto Wrapped = TDynamicAttach::Create(nullptr, Source);
    EXPECT_EQ(Wrapped->Source(), Source);
    EXPECT_EQ(Wrapped->Content()->readAll(), "data");
    EXPECT_EQ(Wrapped->ContentType(), QStringLiteral("image/png"));

    const auto Own = TDynamicAttach::Create(nullptr, Source, Bytes("png"), QStringLiteral("n.png"));
    EXPECT_EQ(Own->ContentID(), QStringLiteral("id1"));
    EXPECT_EQ(Own->ContentLocation(), QStringLiteral("loc"));
    EXPECT_EQ(Own->ContentType(), QString()) << "the pattern is not asked for the type";
    EXPECT_EQ(Own->Content()->readAll(), "png");
    EXPECT_EQ(Own->Source().get(), static_cast<IMailAttach*>(Own.get()));
}

TEST(DynamicAttach, MessageDataOpensByItsExtension)
{
    RegisterEmlMailReader();
    const QByteArray Eml = "From: a@example.org\r\nSubject: Inner\r\n\r\nBody\r\n";
    const auto Mail = TDynamicAttach::Create(nullptr, nullptr, Bytes(Eml), QStringLiteral("mail.EML"));
    const IMailMessagePtr Msg = Mail->AsMailMessage();
    ASSERT_TRUE(Msg);
    EXPECT_EQ(Msg->Subject(), QStringLiteral("Inner"));
    EXPECT_EQ(Mail->AsMailMessage(), Msg) << "kept after the first request";
    EXPECT_FALSE(TDynamicAttach::Create(nullptr, nullptr, Bytes(Eml), QStringLiteral("mail.bin"))->AsMailMessage());
}

TEST(DynamicAttach, ContentTypeToExt)
{
    const struct
    {
        const char* Type;
        const char* Ext;
    } Cases[] = {
        {"TEXT/HTML", ".htm"},
        {"text/xml", ".xml"},
        {"audio/mp4", ".aac"},
        {"application/pdf", ".pdf"},
        {"image/png; name=x.png", ".png"},
        {"no/such-type", ""},
        {"", ""},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ContentTypeToExt(QString::fromLatin1(Case.Type)), QString::fromLatin1(Case.Ext)) << Case.Type;
    EXPECT_GT(ContentTypeExtTable().size(), 300u);
}

TEST(DynamicAttach, UnpackHelperCleansEntryNames)
{
    TAttachUnpackHelper Helper;
    Helper.Unpack(QStringLiteral("a.zip"), MakeZipBytes({{"..\\..\\x.txt", "1"}, {"../y.txt", "2"}}));
    ASSERT_EQ(Helper.Count(), 2);
    EXPECT_EQ(Helper.GetFileName(0), QStringLiteral("x.txt"));
    EXPECT_EQ(Helper.GetFileName(1), QStringLiteral("y.txt"));
    EXPECT_EQ(Helper.TakeData(1)->readAll(), "2");
}
