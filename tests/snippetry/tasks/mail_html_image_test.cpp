/*
 * Checks how an HTML body is searched for picture references and how a reference is matched with
 * an attachment by content id, location or file name.
 */
#include "fake_message.h"
#include "snippetry/tasks/mail_html_image.h"

#include <gtest/gtest.h>

namespace {

TEST(MailHtmlImage, CidInOtherLetterCase)
{
    auto Msg = std::make_shared<TFakeMessage>();
    // Tag, attribute and id differ in letter case from the attachment's, and the value stands in
    // single quotes; it still has to match.
    Msg->Bodies[mbtHTML] = "<p>Hi</p><IMG alt=x SRC='CID:Logo@Example'>";
    const auto Logo = Msg->AddAttach("logo.png", {}, "logo@example");
    const auto Other = Msg->AddAttach("other.png", {}, "other");
    TMailHTMLImage Image;
    EXPECT_TRUE(Image.IsHTMLNeedImage(Msg, Logo));
    EXPECT_FALSE(Image.IsHTMLNeedImage(Msg, Other));
}

TEST(MailHtmlImage, VMLContentLocationWithoutImageElement)
{
    auto Msg = std::make_shared<TFakeMessage>();
    Msg->Bodies[mbtHTML] = "<v:shape><v:imagedata src=\"image001.png\" o:title=\"\"/></v:shape>";
    const auto Picture = Msg->AddAttach("picture.png");
    // The name differs from the reference and no content id is given, so the location alone makes
    // the match.
    Picture->Location = "image001.png";
    TMailHTMLImage Image;
    EXPECT_TRUE(Image.IsHTMLNeedImage(Msg, Picture));
    EXPECT_EQ(ListVMLImages(Msg->Bodies[mbtHTML]), QStringList{"image001.png"});
}

TEST(MailHtmlImage, ReferenceKinds)
{
    TFakeAttach Attach;
    Attach.Name = "my file.png";
    Attach.ID = "part1";
    Attach.Location = "http://host/a&b.png";
    // A space may be written as %20 or as a plus sign, and an ampersand as it is or as an entity.
    for (const char* Ref : {"cid:PART1", "\\htmlbase part1", "my%20file.png", "my+file.png", "\\htmlbase MY FILE.PNG",
                            "http://host/a&b.png", "http://host/a&amp;b.png"})
        EXPECT_TRUE(ReferenceNamesAttach(Ref, Attach)) << Ref;
    // file.png is just the tail of the attachment's name; the whole name must agree.
    for (const char* Ref : {"", "cid:part2", "file.png"})
        EXPECT_FALSE(ReferenceNamesAttach(Ref, Attach)) << Ref;
}

TEST(MailHtmlImage, PercentDecoding)
{
    // A percent sign without two hexadecimal digits after it stays as it is, and a doubled one
    // stands for a single sign, so %%41 gives %41 and not %A. Decoded bytes are read as UTF-8.
    const std::pair<const char*, const char*> Cases[] = {
        {"%41", "A"},    {"%4G", "%4G"}, {"x%4", "x%4"},           {"x%", "x%"},
        {"%%41", "%41"}, {"a+b", "a b"}, {"%C3%A9t%C3%A9", "été"}, {"%4Gz%41", "%4GzA"},
    };
    for (const auto& [In, Out] : Cases)
        EXPECT_EQ(PercentDecodeReference(QString::fromUtf8(In)), QString::fromUtf8(Out)) << In;
}

TEST(MailHtmlImage, ScannerSkipsCommentsAndReadsQuotedValues)
{
    const auto Images =
        ListHTMLImages("<!-- <img src=a> --><img\nsrc = \"b c\" alt='d'/><imgx src=e><img src=f&amp;g>");
    // The picture in the comment and the element imgx do not count, which leaves two.
    ASSERT_EQ(Images.size(), 2);
    EXPECT_EQ(Images[0].Src, "b c");
    EXPECT_EQ(Images[0].Alt, "d");
    EXPECT_EQ(Images[1].Src, "f&g");
}

}  // namespace
