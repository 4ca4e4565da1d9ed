/*
 * Checks the replacement of emoji in HTML by img elements with embedded pictures. The tests go
 * from the built-in picture resources to SetEmoIcons, which rewrites whole texts, and to
 * CodePointOf, the lookup from one written form to a code point. Expected elements are taken from
 * the converter's own output for the UTF-8 form, so the other forms are compared with it instead
 * of with stored picture data.
 */
#include "snippetry/tasks/emoji_images.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Returns the first img element including its closing bracket, or an empty array when there is
// none.
QByteArray Element(const QByteArray& Html)
{
    const qsizetype Start = Html.indexOf("<img ");
    return Start < 0 ? QByteArray() : Html.mid(Start, Html.indexOf('>', Start) - Start + 1);
}

}  // namespace

TEST(EmojiImages, PicturesAreBuiltIn)
{
    // The resource name is "EMO" and the code point in upper-case hex without padding, so 0x2702
    // gives EMO2702.
    QFile Picture(QStringLiteral(":/rcdata/") + EmojiResourceName(0x1F600));
    ASSERT_TRUE(Picture.open(QIODevice::ReadOnly)) << "EMO1F600";
    const QImage Image = QImage::fromData(Picture.readAll(), "PNG");
    EXPECT_FALSE(Image.isNull());
    EXPECT_EQ(EmojiResourceName(0x2702), QStringLiteral("EMO2702"));
    EXPECT_EQ(EmojiResourceName(0x1F170), QStringLiteral("EMO1F170"));
}

TEST(EmojiImages, EveryFormOfOneEmojiGivesOneElement)
{
    const QByteArray Expected = Element(THTMLGoogleEmo::SetEmoIcons("<p>\xF0\x9F\x98\x80</p>", false));
    ASSERT_TRUE(Expected.startsWith("<img style=\"margin:0 0.2ex;vertical-align:middle;max-height:24px\" "
                                    "src=\"data:image/png;base64,"));
    // All of these spell U+1F600: as UTF-8, in hex, as decimal 128512, and as the surrogate pair
    // D83D DE00, which is 55357 and 56832 in decimal.
    const char* const Forms[] = {"\xF0\x9F\x98\x80", "&#x1f600;",        "&#X1F600;",        "&#x1F600",
                                 "&#128512;",        "&#55357;&#56832;", "&#xD83D;&#xDE00;", "&#XD83D;&#XDE00;"};
    for (const char* Form : Forms) {
        SCOPED_TRACE(Form);
        const QByteArray Out = THTMLGoogleEmo::SetEmoIcons(QByteArray("a") + Form + "z", false);
        EXPECT_EQ(Out, "a" + Expected + "z") << "the semicolon after a reference goes with it";
    }
    // One semicolon belongs to the reference; a second one is ordinary text and has to survive.
    EXPECT_EQ(THTMLGoogleEmo::SetEmoIcons("x&#x1F600;;y", false), "x" + Expected + ";y");
}

TEST(EmojiImages, BMPDataURIWithbBMP)
{
    const QByteArray Out = THTMLGoogleEmo::SetEmoIcons("&#128512;", true);
    const qsizetype Data = Out.indexOf("data:image/bmp;base64,");
    ASSERT_GE(Data, 0) << Out.left(200).data();
    // The prefix "data:image/bmp;base64," is 22 characters long, so this cuts out what lies
    // between it and the closing quote.
    const QByteArray Base64 = Out.mid(Data + 22, Out.indexOf('"', Data) - Data - 22);
    // "BM" is the signature that starts a BMP file.
    EXPECT_TRUE(QByteArray::fromBase64(Base64).startsWith("BM"));
}

TEST(EmojiImages, UnsupportedSequencesStay)
{
    const QByteArray Texts[] = {
        "\xE2\x82\xAC 5",        // the euro sign: an E2 sequence that is no emoji
        "&#65;&#66; and &#65;",  // letters
        "&#128512;&#128512;",    // two decimal references match as a pair, which is no surrogate pair
        "plain <b>text</b>",
    };
    for (const QByteArray& Text : Texts)
        EXPECT_EQ(THTMLGoogleEmo::SetEmoIcons(Text, false), Text) << Text.data();
}

// Keys differ by form: a single hex reference is looked up without its semicolon, a surrogate pair
// with both. The answer is the code point as decimal text, or empty for an unknown key.
TEST(EmojiImages, FormsTable)
{
    EXPECT_EQ(THTMLGoogleEmo::CodePointOf("\xF0\x9F\x98\x80"), "128512");
    EXPECT_EQ(THTMLGoogleEmo::CodePointOf("&#X1F600"), "128512");
    EXPECT_EQ(THTMLGoogleEmo::CodePointOf("&#X1F600;"), QByteArray()) << "no semicolon in the single form";
    EXPECT_EQ(THTMLGoogleEmo::CodePointOf("&#XD83D;&#XDE00;"), "128512");
    EXPECT_EQ(THTMLGoogleEmo::CodePointOf("&#x1F600"), QByteArray()) << "keys are upper-case";
    EXPECT_EQ(THTMLGoogleEmo::CodePointOf("&#65"), QByteArray());
}
