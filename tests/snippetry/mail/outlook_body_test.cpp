// Bodies of Outlook items: compressed RTF first, then the plain and HTML
// bodies, the HTML decoded by its charset.

#include "outlook_fixture.h"

#include "platform/lzfu/lzfu.h"
#include "snippetry/mail/rtf_helper.h"

namespace {

const quint32 PlainBody = 0x1000001F;
// The low half of the tag is the type: 0x0102 stores raw bytes, so the HTML carries no encoding of
// its own and the reader has to find the charset.
const quint32 HtmlBody = 0x10130102;

// Encodes the 64 letters U+0410 to U+044F as 0xC0 to 0xFF, for example U+041F as 0x0F + 0xC0 =
// 0xCF. Other characters are cut to their low byte, which is right for ASCII only, so Text must
// hold nothing but ASCII and those letters.
QByteArray Cp1251(const QString& Text)
{
    QByteArray Bytes;
    for (const QChar C : Text)
        Bytes += C.unicode() >= 0x410 && C.unicode() <= 0x44F ? char(C.unicode() - 0x410 + 0xC0) : char(C.unicode());
    return Bytes;
}

}  // namespace

// All three bodies are present. The HTML comes from the \fromhtml RTF and not from the HTML
// property, the plain body is kept beside it, and RTF that merely wraps HTML isn't offered as an
// RTF body.
TEST(OutlookBody, FromHtmlWinsOverTheHtmlBody)
{
    TMsgBuilder B;
    B.SetRtf("{\\rtf1\\ansi\\fromhtml1 {\\*\\htmltag64 <p>}From RTF{\\*\\htmltag72 </p>}}")
        .Set(HtmlBody, QByteArray("<p>From HTML</p>"))
        .Set(PlainBody, "Plain");
    const auto Msg = LoadOutlookItem(B);
    EXPECT_EQ(Msg->Body().Format(), tdfHTML | tdfPlainText);
    EXPECT_TRUE(Msg->Body().HTML().endsWith("<p>From RTF</p>")) << Msg->Body().HTML().toStdString();
    EXPECT_EQ(Msg->Body().Text(), "Plain");
    EXPECT_TRUE(Msg->Body().RTF().isEmpty());
}

TEST(OutlookBody, FromTextWithoutBodyIsTheRtfText)
{
    // Twenty times "word " makes 100 characters, too long for one line of 80 but short enough for
    // two, hence exactly one line break below.
    const QByteArray Words = QByteArray("word ").repeated(20);
    TMsgBuilder B;
    B.SetRtf("{\\rtf1\\ansi\\fromtext " + Words + "}");
    const auto Msg = LoadOutlookItem(B);
    EXPECT_EQ(Msg->Body().Format(), tdfPlainText);
    EXPECT_EQ(Msg->Body().Text(), RtfToText(QString::fromLatin1("{\\rtf1\\ansi\\fromtext " + Words + "}")));
    for (const QString& Line : Msg->Body().Text().split(QStringLiteral("\r\n")))
        EXPECT_LE(Line.size(), 80);
    EXPECT_EQ(Msg->Body().Text().count(QStringLiteral("\r\n")), 1);
}

// RTF without \fromhtml or \fromtext is a body in its own right: it is kept as RTF and also
// converted to HTML, but sets no plain text flag.
TEST(OutlookBody, PlainRtfGivesRtfAndHtml)
{
    TMsgBuilder B;
    B.SetRtf("{\\rtf1\\ansi Hello \\b World\\b0}");
    const auto Msg = LoadOutlookItem(B);
    EXPECT_EQ(Msg->Body().Format(), tdfRTF | tdfHTML);
    EXPECT_TRUE(Msg->Body().RTF().startsWith("{\\rtf1"));
    EXPECT_TRUE(Msg->Body().HTML().contains("font-weight: bold\">World</span>")) << Msg->Body().HTML().toStdString();
}

TEST(OutlookBody, BrokenCompressedRtfFallsBackToTheOtherBodies)
{
    TMsgBuilder B;
    // Set stores these bytes as they are, where SetRtf would compress them first, so decompression
    // fails and the plain body is used alone.
    B.Set(MapiTags::RtfCompressed, QByteArray("not compressed at all")).Set(PlainBody, "Plain");
    const auto Msg = LoadOutlookItem(B);
    EXPECT_EQ(Msg->Body().Format(), tdfPlainText);
    EXPECT_EQ(Msg->Body().Text(), "Plain");
}

TEST(OutlookBody, CompressedBytesAreKeptForTheWriter)
{
    TCompressedRTFCache Cache;
    const TMapiProperty Key(MapiTags::RtfCompressed);
    QByteArray Compressed = LzfuCompress("{\\rtf1 x}");
    QBuffer In(&Compressed);
    In.open(QIODevice::ReadOnly);
    QString Rtf;
    qint64 Count = Compressed.size();
    // Count goes in as the number of compressed bytes and comes back as the length of the text, 9
    // for this one. The cache and key given here must be the same in CompressRTF below, which can
    // then return the very bytes that were read.
    DecompressRTF(Cache, &Key, In, Rtf, Count);
    EXPECT_EQ(Rtf, "{\\rtf1 x}");
    EXPECT_EQ(Count, 9);
    QBuffer Out;
    Out.open(QIODevice::ReadWrite);
    CompressRTF(Cache, &Key, Out);
    EXPECT_EQ(Out.data(), Compressed);
    // The output is left rewound, so a caller can read it from the start without seeking.
    EXPECT_EQ(Out.pos(), 0);

    QByteArray Bad = Compressed;
    // Byte 20 lies behind the 16-byte header, in the compressed data. Rtf still holds the text of
    // the first call, so the checks also show that a failure clears it and that the cache doesn't
    // stand in for the damaged data.
    Bad[20] = char(Bad[20] ^ 0x55);  // the CRC no longer holds
    QBuffer BadIn(&Bad);
    BadIn.open(QIODevice::ReadOnly);
    Count = Bad.size();
    DecompressRTF(Cache, &Key, BadIn, Rtf, Count);
    EXPECT_TRUE(Rtf.isEmpty());
    EXPECT_EQ(Count, 0);
}

// Whatever the source charset, the HTML comes out as pure ASCII with decimal references: U+041F
// becomes &#1055; and U+0440 becomes &#1088;. The emoji is a surrogate pair in QString but must
// give one reference, &#128512;. The byte 0xE9 isn't valid US-ASCII and is read as Latin-1, giving
// &#233;.
TEST(OutlookBody, HtmlBodyCharsets)
{
    const QString Russian =
        QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440, "
                       "\u044D\u0442\u043E \u043F\u0440\u043E\u0432\u0435\u0440\u043A\u0430 "
                       "\u0442\u0435\u043A\u0441\u0442\u0430 \u043D\u0430 \u0440\u0443\u0441\u0441\u043A\u043E\u043C "
                       "\u044F\u0437\u044B\u043A\u0435.");
    struct TCase
    {
        const char* Name;
        QByteArray Html;
        int CodePage;  // 0x3FDE0003; -1 none
        QString Expected;
    };
    const std::vector<TCase> Cases = {
        {"META windows-1251",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"><p>" + Cp1251(Russian), -1,
         "&#1055;&#1088;"},
        {"no META: detection", "<p>" + Cp1251(Russian).repeated(3) + "</p>", -1, "&#1055;&#1088;"},
        {"internet code page", "<p>" + Cp1251(Russian), 1251, "&#1055;&#1088;"},
        {"UTF-8 emoji", "<meta content=\"text/html; charset=utf-8\"><p>\xF0\x9F\x98\x80</p>", -1, "<p>&#128512;</p>"},
        {"US-ASCII keeps Latin-1", "<meta content=\"text/html; charset=us-ascii\">caf\xE9", -1, "caf&#233;"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TMsgBuilder B;
        B.Set(HtmlBody, Case.Html);
        // With -1 the property is left out altogether, so the charset has to come from the META
        // tag or from the bytes.
        if (Case.CodePage >= 0)
            B.Set(MapiTags::InternetCodepage, Case.CodePage);
        const auto Msg = LoadOutlookItem(B);
        EXPECT_EQ(Msg->Body().Format(), tdfHTML);
        EXPECT_TRUE(Msg->Body().HTML().contains(Case.Expected)) << Msg->Body().HTML().toStdString();
        for (const QChar C : Msg->Body().HTML())
            ASSERT_LT(C.unicode(), 128);
    }
}

TEST(OutlookBody, RtfExportRules)
{
    TRTFHelper Helper;
    EXPECT_EQ(Helper.RtfExport(QStringLiteral("ab"), {}, true), "");
    // The space after \x01 also ends the hex escape, which would otherwise take in any hex digits
    // that follow.
    const QString Control = QStringLiteral("ab\x01 plain");
    EXPECT_EQ(Helper.RtfExport(Control, {}, true), Control) << "a control character: the text is its own HTML";
    EXPECT_TRUE(Helper.RtfExport(QStringLiteral("abc plain"), {}, true).contains("abc&nbsp;plain")
                || Helper.RtfExport(QStringLiteral("abc plain"), {}, true).contains("abc plain"));

    const QString AutoLinks =
        RtfToHtml(QStringLiteral("{\\rtf1 www.example.org\\par https://x.test/?a=1&b=\"2\"}"), {});
    EXPECT_TRUE(AutoLinks.contains("<A HRef=\"http://www.example.org\">www.example.org</A>"))
        << AutoLinks.toStdString();
    EXPECT_TRUE(AutoLinks.contains("<A HRef=\"https://x.test/?a=1&amp;b=&quot;2&quot;\">")) << "escaped";
    EXPECT_TRUE(AutoLinks.contains("charset=utf-8"));

    const QString Rtf = QStringLiteral("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://a.test/\"}{\\fldrslt A}}"
                                       "\\par www.example.org}");
    // The spelling tells the two kinds of link apart, as contains() is case-sensitive: <a href
    // comes from the RTF hyperlink field, <A HRef from automatic linking. The www address in this
    // text must therefore stay plain.
    const QString Linked = Helper.RtfExport(Rtf, {}, true);
    EXPECT_EQ(Helper.AnchorCount, 1);
    EXPECT_TRUE(Linked.contains("<a href=\"http://a.test/\">"));
    EXPECT_FALSE(Linked.contains("<A HRef")) << "RTF with hyperlinks gets no automatic links";
}
