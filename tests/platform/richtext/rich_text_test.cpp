// The rich-text editor stand-in: RTF in, HTML and text out.

#include "platform/richtext/rich_view_edit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An editor loaded with one RTF text, whose content can be fetched repeatedly as HTML or as plain
// text.
struct TEditor
{
    // Must stay above Edit, which is built from it: members are initialised in the order of their
    // declaration.
    TRVStyle Style;
    TRichViewEdit Edit{Style};

    explicit TEditor(const QByteArray& Rtf)
    {
        // QBuffer takes a pointer to a byte array it may change, so the const input is copied
        // first.
        QByteArray Bytes = Rtf;
        QBuffer Stream(&Bytes);
        Stream.open(QIODevice::ReadOnly);
        EXPECT_TRUE(Edit.LoadRTFFromStream(Stream));
    }

    // "cp" is the prefix for numbered checkpoint anchors, seen as "cp0" in the picture test. An
    // empty Prefix leaves pictures embedded in the page.
    QString Html(TRVSaveOptions Options, const QString& Prefix = {})
    {
        QBuffer Out;
        Out.open(QIODevice::WriteOnly);
        Edit.SaveHTMLToStreamEx(Out, {}, {}, Prefix, {}, {}, QStringLiteral("cp"), Options);
        return QString::fromUtf8(Out.data());
    }

    QString Text(int LineWidth = 80)
    {
        QBuffer Out;
        Out.open(QIODevice::WriteOnly);
        Edit.SaveTextToStream(Out, {}, LineWidth, false, false);
        return QString::fromUtf8(Out.data());
    }
};

// A red picture as the hexadecimal PNG data that an RTF \pict group carries.
QByteArray PngHex(int Width, int Height)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Qt::red);
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Png.toHex();
}

}  // namespace

TEST(RichTextStandIn, FormattingBecomesStyles)
{
    // \fs counts half points, so 20 becomes 10pt. Colour 0 is the empty entry before the first
    // semicolon, which makes \cf1 the red one.
    TEditor E("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
              "{\\stylesheet{\\s1 Heading;}}{\\info{\\title Secret}}\\f0\\fs20 Plain \\b bold\\b0  \\cf1 red\\cf0\\par"
              "\\pard\\qc Centered\\par}");
    const QString Inline = E.Html(rvsoInlineCSS);
    EXPECT_TRUE(Inline.contains("<span style=\"font-family: 'Arial'; font-size: 10pt; font-weight: bold\">bold</span>"))
        << Inline.toStdString();
    EXPECT_TRUE(Inline.contains("color: #ff0000\">red</span>"));
    EXPECT_TRUE(Inline.contains("<p style=\"text-align: center\">"));
    EXPECT_FALSE(Inline.contains("Secret")) << "document information is not text";
    EXPECT_FALSE(Inline.contains("Heading"));
    // Without inline CSS the same formatting moves to numbered classes in a style sheet.
    const QString Classes = E.Html(0);
    EXPECT_TRUE(Classes.contains("<style type=\"text/css\">"));
    EXPECT_TRUE(Classes.contains("<span class=ts1>bold</span>")) << Classes.toStdString();
    // The first blank after \b0 only ends the control word and the second is text. The closing
    // \par adds no empty line at the end.
    EXPECT_EQ(E.Text(), "Plain bold red\r\nCentered");
}

// Font names come from the document: in the style sheet and in style
// attributes they are CSS-escaped, so they stay ASCII and cannot end a string.
TEST(RichTextStandIn, FontNamesAreEscapedInCSS)
{
    TEditor E("{\\rtf1\\ansi{\\fonttbl{\\f0 Times\\u1082?'x;}}\\f0 Text\\par}");
    for (const TRVSaveOptions Options : {TRVSaveOptions(rvsoInlineCSS), TRVSaveOptions(0)}) {
        const QString Html = E.Html(Options);
        EXPECT_TRUE(Html.contains("font-family: 'Times\\43a \\27 x'")) << Html.toStdString();
        for (const QChar C : Html)
            EXPECT_LT(C.unicode(), 0x80);
    }
}

TEST(RichTextStandIn, CharactersAndCodePages)
{
    const std::vector<std::pair<QByteArray, QString>> Cases = {
        {"{\\rtf1 \\u8364?}", QStringLiteral("\u20AC")},
        {"{\\rtf1 \\uc2\\u8364??x}", QStringLiteral("\u20ACx")},
        {"{\\rtf1 \\u-3913?}", QString(QChar(char16_t(-3913 + 65536)))},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'e9}", QStringLiteral("\u0439")},
        {"{\\rtf1{\\fonttbl{\\f1\\fcharset238 X;}}\\f1 \\'f8}", QStringLiteral("\u0159")},
        {"{\\rtf1{\\fonttbl{\\f1\\fcharset128 X;}}\\f1 \\'82\\'a0}", QStringLiteral("\u3042")},
        {"{\\rtf1 a\\~b\\emdash\\{\\}\\\\}", QStringLiteral("a\u00A0b\u2014{}\\")},
        {"{\\rtf1 a\\tab b\\line c}", QStringLiteral("a\tb\r\nc")},
        {"{\\rtf1 {\\*\\unknown hidden}shown}", QStringLiteral("shown")},
        {"{\\rtf1 \\bin2 {}xyz}", QStringLiteral("xyz")},
    };
    for (const auto& [Rtf, Text] : Cases)
        EXPECT_EQ(TEditor(Rtf).Text(), Text) << Rtf.toStdString();
}

TEST(RichTextStandIn, HyperlinksThroughTheEvents)
{
    TRVStyle Style;
    TRichViewEdit Edit(Style);
    int Read = 0;
    Edit.OnReadHyperlink = [&](const QString& Target, QString& Tag) {
        ++Read;
        Tag = Target + QStringLiteral("?tag");
    };
    QByteArray Rtf = "{\\rtf1 See {\\field{\\*\\fldinst HYPERLINK \"http://a.example/\" \\\\l \"top\"}"
                     "{\\fldrslt here}} now}";
    QBuffer In(&Rtf);
    In.open(QIODevice::ReadOnly);
    Edit.LoadRTFFromStream(In);
    EXPECT_EQ(Read, 1);
    QBuffer Plain;
    Plain.open(QIODevice::WriteOnly);
    Edit.SaveHTMLToStreamEx(Plain, {}, {}, {}, {}, {}, {}, rvsoInlineCSS);
    EXPECT_FALSE(Plain.data().contains("<a href")) << "without a write handler a link is text";
    Edit.OnWriteHyperlink = [](const TRVItem& Item, QString& Target) { Target = Item.Tag; };
    QBuffer Linked;
    Linked.open(QIODevice::WriteOnly);
    Edit.SaveHTMLToStreamEx(Linked, {}, {}, {}, {}, {}, {}, rvsoInlineCSS);
    EXPECT_TRUE(Linked.data().contains("<a href=\"http://a.example/#top?tag\"><span")) << Linked.data().toStdString();
}

TEST(RichTextStandIn, SaveItemHookReplacesText)
{
    TEditor E("{\\rtf1 www.example.org\\par plain}");
    // Returning true puts Output into the page as it stands, without the usual span around it;
    // returning false leaves the item to the normal output.
    E.Edit.OnSaveItemToHTML = [](const TRVItem& Item, const TFontInfo&, QString& Output) {
        if (!Item.Text.startsWith(QStringLiteral("www.")))
            return false;
        Output = QStringLiteral("<A>") + Item.Text + QStringLiteral("</A>");
        return true;
    };
    const QString Html = E.Html(rvsoInlineCSS);
    EXPECT_TRUE(Html.contains("<p><A>www.example.org</A></p>")) << Html.toStdString();
    EXPECT_TRUE(Html.contains(">plain</span>"));
}

TEST(RichTextStandIn, PicturesCheckpointsAndSizes)
{
    // The first picture has a goal size in twips, 1440 to the inch: 600 by 300 twips is 40 by 20
    // pixels at 96 per inch, whatever its own 4 by 2 pixels. The second has no size words, so its
    // PNG decides.
    const QByteArray Rtf = "{\\rtf1 {\\*\\bkmkstart Intro}{\\*\\bkmkend Intro}Text"
                           "{\\pict\\pngblip\\picw4\\pich2\\picwgoal600\\pichgoal300 "
                           + PngHex(4, 2) + "}{\\pict\\pngblip " + PngHex(3, 5) + "}}";
    TEditor E(Rtf);
    const QString Embedded = E.Html(rvsoImageSizes | rvsoUseCheckpointsNames);
    EXPECT_TRUE(Embedded.contains("<a name=\"Intro\"></a>")) << Embedded.toStdString();
    EXPECT_TRUE(Embedded.contains("src=\"data:image/png;base64,")) << "nothing is written into the working folder";
    EXPECT_TRUE(Embedded.contains("width=40 height=20")) << "from the goal size in twips";
    EXPECT_TRUE(Embedded.contains("width=3 height=5")) << "from the picture itself";
    // Without rvsoUseCheckpointsNames the bookmark's name is replaced by the prefix and a number
    // counted from 0.
    EXPECT_TRUE(E.Html(0).contains("<a name=\"cp0\"></a>"));

    QTemporaryDir Dir;
    // The img folder does not exist yet, so saving has to create it. Files are numbered from 1 in
    // document order, which makes the 3 by 5 picture number 2.
    const QString Prefix = Dir.path() + QStringLiteral("/img/pic");
    const QString Saved = E.Html(rvsoImageSizes, Prefix);
    EXPECT_TRUE(Saved.contains("src=\"" + Prefix + "1.png\"")) << Saved.toStdString();
    EXPECT_EQ(QImage(Prefix + "2.png").size(), QSize(3, 5));
}

TEST(RichTextStandIn, TextWrapsAtTheLineWidth)
{
    // Thirteen words with their blanks between take 13 * 6 - 1 = 77 characters and a fourteenth
    // would need 83, so 30 words wrap as 13, 13 and 4. The blank at a break is dropped, or the
    // next line would not start with a word.
    const QByteArray Words = QByteArray("alpha ").repeated(30);
    const QString Text = TEditor("{\\rtf1 " + Words + "}").Text(80);
    for (const QString& Line : Text.split(QStringLiteral("\r\n"))) {
        EXPECT_LE(Line.size(), 80);
        EXPECT_TRUE(Line.startsWith("alpha"));
    }
    EXPECT_EQ(Text.split(QStringLiteral("\r\n")).size(), 3);
}

TEST(RichTextStandIn, UnbalancedAndDeepGroupsEnd)
{
    // Malformed input that must still finish loading: groups left open, closing braces before the
    // first group, 100000 nested groups that would strain a recursive reader, a \bin length far
    // beyond the data, numbers too large for an integer, and a control word of 100 letters.
    const std::vector<QByteArray> Cases = {
        "{\\rtf1 {{{ open text",
        "}}}}{\\rtf1 closed text}}}}",
        QByteArray(100000, '{') + "deep text" + QByteArray(5, '}'),
        "{\\rtf1 \\bin999999999 x",
        "{\\rtf1 \\u99999999999999999? text}",
        "{\\rtf1 " + QByteArray(100, 'a') + "\\" + QByteArray(100, 'b') + "99999999999999 text}",
    };
    for (const QByteArray& Rtf : Cases) {
        TEditor E(Rtf);
        E.Html(rvsoInlineCSS);
        // The huge \bin length may swallow whatever follows it, so that case is exempt; the others
        // have to keep their readable text.
        EXPECT_TRUE(E.Text().contains("text") || Rtf.contains("bin")) << Rtf.left(40).toStdString();
    }
    TRVStyle Style;
    TRichViewEdit Empty(Style);
    QBuffer None;
    None.open(QIODevice::ReadOnly);
    // A stream without a single byte is reported as a failed load, unlike the broken inputs above.
    EXPECT_FALSE(Empty.LoadRTFFromStream(None));
}

TEST(RichTextStandIn, PlainTextAndCharactersAboveLatin1)
{
    EXPECT_EQ(RtfTextToBytes(QStringLiteral("a\u00E9\u0416")), QByteArray("a\xE9\\u1046?"));
    TEditor E(RtfTextToBytes(QStringLiteral("no header \u0416")));
    EXPECT_EQ(E.Text(), QStringLiteral("no header \u0416"));
    EXPECT_TRUE(E.Html(rvsoInlineCSS).contains("&#1046;")) << "without UTF-8 the page is ASCII";
    EXPECT_TRUE(E.Html(rvsoUTF8).contains(QStringLiteral("\u0416")));
}

TEST(RichTextStandIn, TextMatchesTheReferenceConverter)
{
    const QString Program = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (Program.isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    const QByteArray Rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
                           "\\f0 Hello \\b bold\\b0  world\\par\\pard\\qc Second line\\tab tabbed\\par"
                           "{\\field{\\*\\fldinst HYPERLINK \"http://x.test/\"}{\\fldrslt link text}}\\par"
                           "{\\*\\generator hidden}caf\\'e9 end\\par}";
    QTemporaryDir Dir;
    QFile File(Dir.filePath(QStringLiteral("sample.rtf")));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Rtf);
    File.close();
    QProcess Process;
    Process.start(Program, {QStringLiteral("--text"), File.fileName()});
    ASSERT_TRUE(Process.waitForFinished(10000));
    // The tool prints a header block ending in a dashed line; the text after the first such line
    // is the converted document.
    const QString Reference =
        QString::fromLatin1(Process.readAllStandardOutput()).section(QStringLiteral("-----------------\n"), 1);
    // Only runs of ASCII letters are compared, so line breaks, tabs and the encoding of accented
    // letters make no difference: "caf\'e9" counts as "caf" on both sides.
    static const QRegularExpression Word(QStringLiteral("[A-Za-z]+"));
    const auto Words = [](const QString& Text) {
        QStringList Result;
        for (QRegularExpressionMatchIterator It = Word.globalMatch(Text); It.hasNext();)
            Result << It.next().captured();
        return Result;
    };
    EXPECT_EQ(Words(TEditor(Rtf).Text()), Words(Reference)) << Reference.toStdString();
}
