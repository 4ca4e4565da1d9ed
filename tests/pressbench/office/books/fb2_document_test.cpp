/*
 * Checks how TFB2Document turns FictionBook XML into HTML, styles, image bytes and plain text.
 * Book and Body build a small book around the fragment under test, Load applies the image options
 * and parses it, HtmlOf returns the HTML, and TextOf takes the separate streaming path that needs
 * no document object. Expected HTML is mostly compared as an exact string, with Wrapped adding the
 * div written for a body, so a change in white space or in the form of empty tags fails a test.
 * The fixture runs InitHtUtilities before the first test of a suite.
 */
#include "pressbench/office/books/fb2_document.h"

#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/html_encodings.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

const QByteArray Utf8Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Only the prefix l is bound to the XLink namespace here; a fragment that writes xlink:href uses
// an undeclared prefix. Passing "" as the declaration gives a book without one, which is not the
// same as leaving the argument out.
QByteArray Book(const QByteArray& Inner, const QByteArray& Declaration = Utf8Declaration)
{
    return Declaration
           + "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
             "xmlns:l=\"http://www.w3.org/1999/xlink\">"
           + Inner + "</FictionBook>";
}

QByteArray Body(const QByteArray& Inner)
{
    return "<body>" + Inner + "</body>";
}

// One such div stands for one body, so a book with two bodies is expected as two Wrapped strings
// in a row.
QString Wrapped(const QString& Inner)
{
    return QStringLiteral("<div class=\"docbody part\">") + Inner + QStringLiteral("</div>");
}

// Expected text goes through the library's own escaper, so a test with letters outside ASCII does
// not depend on whether they are written as characters or as entities.
QString Escaped(const QString& Text)
{
    QString Result;
    EscapeHTMLEntities(Text, -1, Result);
    return Result;
}

// The order of the fields matters: tests write {true, false} for images on but linked, and {false,
// true} for images off.
struct TOptions
{
    bool Images = true;
    bool Embed = true;
};

// The options are set before LoadfromBytes, so they hold during parsing as well as for the later
// getters.
std::unique_ptr<TFB2Document> Load(const QByteArray& Bytes, TOptions Options = {})
{
    auto Doc = std::make_unique<TFB2Document>();
    Doc->ImagesEnabled = Options.Images;
    Doc->EmbedImages = Options.Embed;
    // The prefix makes linked images easy to tell from embedded ones: "#cover.jpg" becomes
    // "pic:cover.jpg".
    Doc->ImagePath = QStringLiteral("pic:");
    Doc->LoadfromBytes(Bytes);
    return Doc;
}

// Html starts out empty, so a book for which nothing is written gives an empty string. Exceptions
// from loading or converting pass through to the caller, which the depth test relies on.
QString HtmlOf(const QByteArray& Bytes, TOptions Options = {})
{
    QString Html;
    Load(Bytes, Options)->GetHTML(Html);
    return Html;
}

// The text comes straight from the class object and a stream, not through GetHTML or GetText. The
// buffer has to be open for reading before it is handed over.
QString TextOf(const QByteArray& Bytes)
{
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    return TFB2Document::StaticClass().StreamtoText(Buffer, {}, {});
}

// The setup runs once for each suite, and Fb2ElementSafety inherits it, so a full run calls
// InitHtUtilities more than once in the same process.
class FB2Document : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InitHtUtilities(); }
};

// Fb2 is the content of a body and Html the result inside the docbody div; neither includes the
// wrapper.
struct TElementCase
{
    const char* Fb2;
    const char* Html;
};

TEST_F(FB2Document, BodyElementsBecomeHtml)
{
    // The paragraph with id and onclick shows that these attributes are not copied, and the note
    // link likewise keeps its tag but loses href and type. A comment vanishes without a trace,
    // while CDATA is text and is escaped like any other: <b> comes out as &lt;b&gt;.
    const TElementCase Cases[] = {
        {"<section><p>Hi <emphasis>there</emphasis> you</p></section>",
         "<section><p>Hi <em>there</em> you</p></section>"},
        {"<p>a</p><empty-line/><p>b</p>", "<p>a</p><br/><p>b</p>"},
        {"<cite><p>q</p><text-author>A</text-author></cite>",
         "<blockquote type=\"cite\"><p>q</p><p style=\"font-style:italic\">A</p></blockquote>"},
        {"<epigraph><p>e</p></epigraph>", "<blockquote><p>e</p></blockquote>"},
        {"<title><p>T</p></title>", "<div class=\"title\"><p>T</p></div>"},
        {"<poem><stanza><v>line</v></stanza></poem>", "<poem><p><v>line</v></p></poem>"},
        {"<p id=\"x\" onclick=\"evil()\">a &lt;b&gt; &amp; c</p>", "<p>a &lt;b&gt; &amp; c</p>"},
        {"<p><strong>s</strong><a l:href=\"#n1\" type=\"note\">1</a></p>", "<p><strong>s</strong><a>1</a></p>"},
        {"<section/>", "<section/>"},
        {"<p>a</p><!-- note --><p><![CDATA[<b>]]></p>", "<p>a</p><p>&lt;b&gt;</p>"},
    };
    for (const TElementCase& Case : Cases)
        EXPECT_EQ(HtmlOf(Book(Body(Case.Fb2))), Wrapped(QString::fromUtf8(Case.Html))) << Case.Fb2;
}

// The blank between two inline elements is a word space; text styling
// becomes its HTML element, and an element of no known meaning keeps only
// its text.
TEST_F(FB2Document, InlineElementsKeepTheirWordSpaces)
{
    // White space between inline elements is kept as written, so a line break stays a line break
    // and is not turned into a blank. In the blink case both tags go, yet the blanks around them
    // stay, giving "x y z" and not "xyz".
    const TElementCase Cases[] = {
        {"<p><emphasis>emphasized</emphasis> <strong>strong</strong> <code>verbatim</code></p>",
         "<p><em>emphasized</em> <strong>strong</strong> <code>verbatim</code></p>"},
        {"<p>a <strikethrough>gone</strikethrough>\n<sub>2</sub> <sup>3</sup></p>",
         "<p>a <s>gone</s>\n<sub>2</sub> <sup>3</sup></p>"},
        {"<p><strong><emphasis>x</emphasis> <emphasis>y</emphasis></strong></p>",
         "<p><strong><em>x</em> <em>y</em></strong></p>"},
        {"<p>x <blink>y</blink> <underline>z</underline></p>", "<p>x y z</p>"},
        {"<stanza><v><emphasis>one</emphasis> <strong>two</strong></v></stanza>",
         "<p><v><em>one</em> <strong>two</strong></v></p>"},
        {"<table><tr><td><strong>a</strong> <emphasis>b</emphasis></td></tr></table>",
         "<table><tr><td><strong>a</strong> <em>b</em></td></tr></table>"},
    };
    for (const TElementCase& Case : Cases)
        EXPECT_EQ(HtmlOf(Book(Body(Case.Fb2))), Wrapped(QString::fromUtf8(Case.Html))) << Case.Fb2;
    // Indentation between blocks stays out of the text, as before.
    EXPECT_EQ(HtmlOf(Book(Body("<section><p>a</p>\n  <p>b</p></section>"))),
              Wrapped(QStringLiteral("<section>\n  <p>a</p><p>b</p></section>")));
}

TEST_F(FB2Document, CoverPageComesBeforeEveryBody)
{
    // The binary comes last in the book, after the cover image that refers to it.
    const QByteArray Bytes =
        Book("<description><title-info><coverpage><image l:href=\"#c\"/></coverpage></title-info></description>"
             + Body("<p>one</p>") + Body("<p>two</p>") + "<binary id=\"c\">QUJD</binary>");
    // The cover has a div of its own in front of the first docbody div. Embedding is off, so the
    // source is the prefix plus the id without its "#".
    EXPECT_EQ(HtmlOf(Bytes, {true, false}), QStringLiteral("<div class=\"coverpage\"><img src=\"pic:c\"/></div>")
                                                + Wrapped(QStringLiteral("<p>one</p>"))
                                                + Wrapped(QStringLiteral("<p>two</p>")));
}

TEST_F(FB2Document, EncodingComesFromTheDeclaration)
{
    const QString Word = QStringLiteral("Привет");
    const QString Expected = Wrapped(QStringLiteral("<p>") + Escaped(Word) + QStringLiteral("</p>"));
    const QByteArray Cp1251 = THtCodePage(1251).Encode(Word);
    // The code page takes one byte per letter, six for this word, where UTF-8 would take twelve.
    // The check makes sure the next book really holds single-byte text.
    ASSERT_EQ(Cp1251.size(), Word.size());
    EXPECT_EQ(HtmlOf(Book(Body("<p>" + Cp1251 + "</p>"), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>")),
              Expected);
    // A declaration without an encoding, no declaration at all, and a byte order mark in front of
    // the root all have to be read as UTF-8. The mark must not show up in the output.
    EXPECT_EQ(HtmlOf(Book(Body("<p>" + Word.toUtf8() + "</p>"), "<?xml version=\"1.0\"?>")), Expected);
    EXPECT_EQ(HtmlOf(Book(Body("<p>" + Word.toUtf8() + "</p>"), "")), Expected);
    EXPECT_EQ(HtmlOf("\xEF\xBB\xBF" + Book(Body("<p>" + Word.toUtf8() + "</p>"), "")), Expected);
}

// Name only labels a failure; Image is the body's sole content and Html what it should become.
struct TImageCase
{
    const char* Name;
    const char* Image;
    TOptions Options;
    const char* Html;
};

TEST_F(FB2Document, ImagesFindTheirBinaryById)
{
    // The first two cases show that href is found under either prefix, though Book declares only
    // l. A content type with a quote in it is not copied into src; image/jpeg is written instead.
    // Linked images are not looked up: a"b has no binary and still gets a source, whereas an
    // embedded image without a binary loses src altogether. Switching images off wins over
    // embedding.
    const TImageCase Cases[] = {
        {"embedded", "<image xlink:href=\"#cover.jpg\"/>", {}, "<img src=\"data:image/jpeg;base64,QUJD\"/>"},
        {"second prefix", "<image l:href=\"#cover.jpg\"/>", {}, "<img src=\"data:image/jpeg;base64,QUJD\"/>"},
        {"declared type", "<image l:href=\"#pic.png\"/>", {}, "<img src=\"data:image/png;base64,REVG\"/>"},
        {"odd type", "<image l:href=\"#odd\"/>", {}, "<img src=\"data:image/jpeg;base64,R0hJ\"/>"},
        {"missing binary", "<image l:href=\"#none\"/>", {}, "<img/>"},
        {"linked", "<image l:href=\"#cover.jpg\"/>", {true, false}, "<img src=\"pic:cover.jpg\"/>"},
        {"linked quote", "<image l:href=\"#a&quot;b\"/>", {true, false}, "<img src=\"pic:a&quot;b\"/>"},
        {"images off", "<image l:href=\"#cover.jpg\"/>", {false, true}, "<img/>"},
    };
    for (const TImageCase& Case : Cases) {
        // Every case carries all three binaries with different contents, so picking the wrong one
        // changes the expected Base64 text.
        const QByteArray Bytes =
            Book(Body(Case.Image) + "<binary id=\"cover.jpg\" content-type=\"image/jpeg\">QUJD</binary>"
                 + "<binary id=\"pic.png\" content-type=\"image/png\">REVG</binary>"
                 + "<binary id=\"odd\" content-type=\"image/x&quot; onload=&quot;\">R0hJ</binary>");
        EXPECT_EQ(HtmlOf(Bytes, Case.Options), Wrapped(QString::fromUtf8(Case.Html))) << Case.Name;
    }
}

TEST_F(FB2Document, ImageBytesAreTheDecodedBinary)
{
    // The line break inside the Base64 data has to be skipped: QUJD gives ABC and REVG gives DEF.
    const auto Doc = Load(Book(Body("<p>x</p>") + "<binary id=\"cover.jpg\">QUJD\nREVG</binary>"));
    QByteArray Bytes;
    Doc->GetImageBytes(QStringLiteral("cover.jpg"), Bytes);
    EXPECT_EQ(Bytes, QByteArray("ABCDEF"));
    // Bytes still holds ABCDEF when the loop starts, so the first pass also proves that an unknown
    // name clears the buffer instead of leaving the old image in it.
    for (const QString& Name : {QStringLiteral("other"), QString()}) {
        Doc->GetImageBytes(Name, Bytes);
        EXPECT_TRUE(Bytes.isEmpty()) << Name.toStdString();
    }
}

TEST_F(FB2Document, StyleSheetsAreAppendedToTheStyles)
{
    // One sheet stands before the body and one inside it. Both are collected in document order,
    // and the inner one must leave nothing behind in the HTML.
    const auto Doc = Load(Book("<stylesheet type=\"text/css\">p {color:red}</stylesheet>"
                               + Body("<stylesheet>em {x:1}</stylesheet><p>a</p>")));
    QString Styles;
    Doc->GetStyles(Styles);
    EXPECT_TRUE(Styles.startsWith(QStringLiteral(".docbody {font-family:Garamond;")));
    // The sheets follow the built-in rules and each other with no separator between them.
    EXPECT_TRUE(Styles.endsWith(QStringLiteral("height:auto}p {color:red}em {x:1}"))) << Styles.toStdString();
    QString Html;
    Doc->GetHTML(Html);
    EXPECT_EQ(Html, Wrapped(QStringLiteral("<p>a</p>")));
}

TEST_F(FB2Document, StyleSheetCannotCloseTheStyleElement)
{
    // Once its entities are decoded, the sheet's text contains a closing style tag and an opening
    // script tag. The single </style> allowed below is the one that ends the page's own style
    // element.
    const auto Doc = Load(Book("<stylesheet>a{}&lt;/style&gt;&lt;script&gt;x()</stylesheet>" + Body("<p>a</p>")));
    QString Full;
    Doc->GetFullHTML(Full);
    EXPECT_EQ(Full.count(QStringLiteral("</style>")), 1);
    EXPECT_FALSE(Full.contains(QStringLiteral("<script>")));
}

TEST_F(FB2Document, TextOnlyStreamsTheText)
{
    // The emphasis and strong tags cut through the middle of words, so a blank added at an inline
    // boundary would break "Hello world".
    const QByteArray Bytes =
        Book("<stylesheet>p {color:red}</stylesheet>"
             + Body("<section><p>Hel<emphasis>lo</emphasis> w<strong>or</strong>l<strikethrough>d</strikethrough></p>"
                    "<p>next</p></section>")
             + "<binary id=\"a\">QUJD</binary>" + Body("<p>after</p>"));
    const QString Text = TextOf(Bytes);
    EXPECT_TRUE(Text.contains(QStringLiteral("Hello world\r\n"))) << Text.toStdString();
    // An inline style element is part of the text, unlike a stylesheet: its "d" joins the "c"
    // before it.
    const QString Styled =
        TextOf(Book(Body("<p>H<sub>2</sub>O x<sup>2</sup> <code>c</code><style name=\"s\">d</style></p>")));
    EXPECT_TRUE(Styled.contains(QStringLiteral("H2O x2 cd\r\n"))) << Styled.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral(" next\r\n\r\n"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QStringLiteral("color")));
    EXPECT_FALSE(Text.contains(QStringLiteral("QUJD")));
    // The second body stands after the binary and must add nothing to the streamed text.
    EXPECT_FALSE(Text.contains(QStringLiteral("after")));
}

TEST_F(FB2Document, TextOnlyDecodesTheDeclaredEncoding)
{
    const QString Word = QStringLiteral("Привет");
    const QByteArray Bytes = Book(Body("<p>" + THtCodePage(1251).Encode(Word) + "</p>"),
                                  "<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
    // Streamed text is plain, so it is compared with the word itself and not with its escaped
    // form.
    EXPECT_TRUE(TextOf(Bytes).contains(Word + QStringLiteral("\r\n")));
}

TEST_F(FB2Document, TextOfTheHtmlIsItsInnerText)
{
    // GetText returns the entity as a plain "&". White space around the text is trimmed because
    // this test is not about it.
    const auto Doc = Load(Book(Body("<p>a &amp; b</p>")));
    QString Text;
    Doc->GetText(Text, {});
    EXPECT_EQ(Text.trimmed(), QStringLiteral("a & b"));
}

TEST_F(FB2Document, DeepBooksConvertWithoutRecursion)
{
    const int Depth = 1000;
    const QByteArray Bytes =
        Book(Body(QByteArray("<section>").repeated(Depth) + "x" + QByteArray("</section>").repeated(Depth)));
    const QString Html = HtmlOf(Bytes);
    EXPECT_EQ(Html.count(QStringLiteral("<section>")), Depth);
    EXPECT_EQ(Html.count(QStringLiteral("</section>")), Depth);
    // Leaving the sections open is no error in itself, as MalformedBooksKeepWhatWasRead shows, so
    // the exception can only come from the depth.
    const QByteArray TooDeep = Book(Body(QByteArray("<section>").repeated(HtXMLMaxDepth + 10)));
    EXPECT_THROW(HtmlOf(TooDeep), EHtXMLTooDeep);
}

TEST_F(FB2Document, MalformedBooksKeepWhatWasRead)
{
    // Elements still open at the end of the input are closed in the output.
    EXPECT_EQ(HtmlOf("<FictionBook><body><p>cut"), Wrapped(QStringLiteral("<p>cut</p>")));
    // Without a body there is not even an empty docbody div.
    EXPECT_EQ(HtmlOf("<FictionBook><description/></FictionBook>"), QString());
    EXPECT_EQ(HtmlOf(""), QString());
    // The cut paragraph has its indent but not the \r\n that complete paragraphs get in the other
    // text tests.
    EXPECT_EQ(TextOf("<FictionBook><body><p>cut"), QStringLiteral("   cut"));
}

class Fb2ElementSafety : public FB2Document
{};

// Only book elements become tags: any other name, however it is spelled,
// is dropped and its text written in its place; the book's inline style is
// a span.
TEST_F(Fb2ElementSafety, OnlyBookElementsBecomeTags)
{
    // Only the exact lower-case "style" is a book element. "Style" and "html:style" count as
    // unknown names, so neither case nor prefix may be ignored when names are matched.
    const char* Names[] = {"script",   "style",  "iframe", "object", "meta",       "link",
                           "x:script", "SCRIPT", "Style",  "a.b",    "html:style", "noscript"};
    // The escaped </p> must stay escaped when the element around it is dropped, and the emphasis
    // inside must still be converted.
    const QByteArray Inner = "a &lt;/p&gt; &amp; <emphasis>c</emphasis>";
    const QString Kept = QStringLiteral("a &lt;/p&gt; &amp; <em>c</em>");
    for (const char* Name : Names) {
        const QByteArray Element =
            QByteArray("<") + Name + " type=\"text/javascript\" src=\"x.js\">" + Inner + "</" + Name + ">";
        const QString Text =
            qstrcmp(Name, "style") == 0 ? QStringLiteral("<span>") + Kept + QStringLiteral("</span>") : Kept;
        EXPECT_EQ(HtmlOf(Book(Body(Element))), Wrapped(Text)) << Name;
        // Inside a paragraph the kept text joins its neighbours directly, with no blank added on
        // either side.
        EXPECT_EQ(HtmlOf(Book(Body("<p>x" + Element + "y</p>"))),
                  Wrapped(QStringLiteral("<p>x") + Text + QStringLiteral("y</p>")))
            << Name;
        // An empty unknown element leaves nothing, so x and y meet, while an empty style still
        // gives an empty span.
        EXPECT_EQ(
            HtmlOf(Book(Body(QByteArray("<p>x<") + Name + "/>y</p>"))),
            Wrapped(qstrcmp(Name, "style") == 0 ? QStringLiteral("<p>x<span/>y</p>") : QStringLiteral("<p>xy</p>")))
            << Name;
    }
}

// Nested foreign elements inside kept ones keep the kept tags balanced.
TEST_F(Fb2ElementSafety, DroppedElementsKeepTheTreeBalanced)
{
    // Each dropped end tag comes while a kept element is still open: </iframe> must not close the
    // paragraph, nor </script> the section.
    const QByteArray Bytes = Book(
        Body("<section><script><p>one<iframe><strong>two</strong></iframe></p></script><style>s</style></section>"));
    EXPECT_EQ(HtmlOf(Bytes),
              Wrapped(QStringLiteral("<section><p>one<strong>two</strong></p><span>s</span></section>")));
}

TEST_F(FB2Document, ConverterAndClassSettings)
{
    const TFB2ConverterInt Converter;
    // The addresses are compared, so the converter has to return the one shared class object and
    // not an equal copy.
    EXPECT_EQ(Converter.DocumentClass(), &TFB2Document::StaticClass());
    EXPECT_TRUE(TFB2Document::StaticClass().SupportsTextOnly);
    EXPECT_FALSE(TFB2Document().FixedLayout());
}

}  // namespace
