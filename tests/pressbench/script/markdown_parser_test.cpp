/*
 * Runs Markdown through the parser and compares the exact HTML, line ends included. Most tests use
 * the static Convert, which goes from text to HTML in one call. Others build a parser, look at the
 * lines its constructor has classified, set a highlighter if they need one, and then call Render,
 * after which the output stream holds the HTML. The last test feeds very large or deeply nested
 * input and checks that nothing is lost.
 */
#include "pressbench/dom/ht_startup.h"
#include "pressbench/script/markdown/md_parser.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

class MarkdownParser : public ::testing::Test
{
protected:
    // Runs once, before the first conversion of the suite.
    static void SetUpTestSuite() { InitHtUtilities(); }
};

// Paragraph text as the renderer wraps it.
QString Para(const QString& Text)
{
    return "\r\n<p>" + Text + "\r\n</p>\r\n";
}

qsizetype Occurrences(const QString& Text, const QString& Part)
{
    return Text.count(Part);
}

// Writes "<nav/>" for a "%%toc" line and consumes it.
class TTocExtension : public TMDExtension
{
public:
    // True means the line is dealt with, so the extension has to have moved Line past it; false
    // leaves Line alone and the text to the parser. The tag goes out without a line end, which is
    // why the expected HTML has "<nav/>" directly before the heading.
    bool ProcessLine(TMDParser& Sender, int& Line) override
    {
        if (Sender.Lines[Line].s != u"%%toc")
            return false;
        Sender.OutStream()->Add(u"<nav/>");
        ++Line;
        return true;
    }
};

TEST_F(MarkdownParser, DeeplyNestedLiteralBracketsStayText)
{
    // Each literal bracket reads its text again; the nesting is bounded.
    const QString Html = TMDParser::Convert(QString(50000, u'[') + QStringLiteral("x] end"));
    EXPECT_TRUE(Html.contains(QStringLiteral("[[[x] end"))) << Html.right(200).toStdString();
    // None of the 50000 brackets is dropped or written twice.
    EXPECT_EQ(Html.count(u'['), 50000);
}

TEST_F(MarkdownParser, ConvertsTheDialect)
{
    // Html is a QString so that Para can build it, while Markdown is plain UTF-8 text that can be
    // printed when a case fails.
    struct TCase
    {
        const char* Markdown;
        QString Html;
    };
    // The expected text pins the dialect down to its spaces. "#### x ##" drops the closing marks
    // but keeps the spaces around x, eight marks give h8, alignment is written on body cells and
    // not on header cells, and a fence opened with ~~~ may be closed with backquotes.
    const TCase Cases[] = {
        // Headings and rules.
        {"Title\n=====", "<h1>Title</h1>\r\n"},
        {"Text\n---", "<h2>Text</h2>\r\n"},
        {"a\n\n---", "\r\n<p>a\r\n\r\n<hr/>\r\n</p>\r\n"},
        {"***", "<hr/>\r\n"},
        {"#### x ##", "<h4> x </h4>\r\n"},
        {"######## x", "<h8> x</h8>\r\n"},
        // Paragraphs and breaks; CR, LF and CR LF end lines alike.
        {"a\nb\nc", Para("a b c")},
        {"a\r\nb\rc", Para("a b c")},
        {"a  \nb", "\r\n<p>a  \r\n<br/>b\r\n</p>\r\n"},
        {"a\\\nb", "\r\n<p>a\r\n<br/>b\r\n</p>\r\n"},
        {"*a\n\nb*", "\r\n<p><em>a\r\n</p>\r\n\r\n<p>b</em>\r\n</p>\r\n"},
        // References, links and images.
        {"[x]: a.html \"T\"\nsee [x]", Para("see <a href=\"a.html\" title=\"T\">x</a>")},
        // Brackets that name no reference stay text, their inline markup read.
        {"see [y]", Para("see [y]")},
        {"run [*options*] now", Para("run [<em>options</em>] now")},
        {"a [b][c] d", Para("a [b][c] d")},
        {"![pic] x", Para("![pic] x")},
        {"[x]: a.html\nsee [x] now", Para("see <a href=\"a.html\">x</a> now")},
        {"[X]: <b.html>\nsee [text][x] and [x][]",
         Para("see <a href=\"b.html\">text</a> and <a href=\"b.html\">x</a>")},
        {"[x]: a.png \"L\"\n![logo][x]", Para("<img src=\"a.png\" title=\"L\" alt=\"logo\"/>")},
        {"![logo](a.png \"Logo\")", Para("<img src=\"a.png\" title=\"Logo\" alt=\"logo\"/>")},
        {"![](a.png)", Para("<img src=\"a.png\"/>")},
        {"[site](http://x.org/ \"Home\")", Para("<a href=\"http://x.org/\" title=\"Home\">site</a>")},
        {"[a & b](u)", Para("<a href=\"u\">a &amp; b</a>")},
        {"[i]: i.png\n[![i]](u)", Para("<a href=\"u\"><img src=\"i.png\"/></a>")},
        {"note[^1]", Para("note<a href=\"#\" title=\"1\">[1]</a>")},
        // A footnote's text is no reference definition: it stays in the text.
        {"[^1]: The note.", Para("<a href=\"#\" title=\"1\">[1]</a>: The note.")},
        {"a \\[x] b", Para("a [x] b")},
        // Emphasis, code, strike-through, super- and subscript.
        {"snake_case_name", Para("snake_case_name")},
        {"_a_", Para("<em>a</em>")},
        {"***x***", Para("<strong><em>x</strong></em>")},
        {"a * b", Para("a * b")},
        {"\\*a\\* \\<", Para("*a* &lt;")},
        {"use `a<b` now", Para("use <code>a&lt;b</code> now")},
        {"``a`b``", Para("<code>ab</code>")},
        {"~~gone~~ H~2~O x^2^", Para("<s>gone</s> H<sub>2</sub>O x<sup>2</sup>")},
        // Entities, tags and automatic links.
        {"a & b", Para("a &amp; b")},
        {"&copy; 2024", Para("&copy; 2024")},
        {"text <b>x</b>", Para("text <b>x</b>")},
        {"see <doc.html>", Para("see <a href=\"doc.html\">doc.html</a>")},
        {"<http://a.b>", Para("<a href=\"http://a.b\">http://a.b</a>")},
        {"a < b > c", Para("a &lt; b &gt; c")},
        {"<div>\n*x*\n</div>", "<div>\r\n*x*\r\n</div>\r\n"},
        // Tables.
        {"| a | b |\n|---|:-:|\n| 1 | 2 |",
         "<table><tr><th>a</th><th>b</th></tr><tr><td>1</td><td align=\"center\">2</td></tr></table>"},
        {"|x|y|\n|:---|---:|\n|1|2|",
         "<table><tr><th>x</th><th>y</th></tr><tr><td>1</td><td align=\"right\">2</td></tr></table>"},
        // Lists and tasks.
        {"- a\n  - b\n- c", "<ul>\r\n<li> a<ul>\r\n<li> b</ul>\r\n</li>\r\n<li> c</li>\r\n</ul>\r\n"},
        {"3. three", "<ol start=\"3\">\r\n<li> three</li>\r\n</ol>\r\n"},
        {"- a\n1. b", "<ul>\r\n<li> a<ol start=\"1\">\r\n<li> b</li>\r\n</ol>\r\n</li>\r\n</ul>\r\n"},
        {"- a\nmore", "<ul>\r\n<li> a more</li>\r\n</ul>\r\n"},
        {"- [x] done", "<div><label><input type=\"checkbox\" checked> done</label></div>"},
        {"- [ ] todo", "<div><label><input type=\"checkbox\"> todo</label></div>"},
        // Code blocks and quotes.
        {"```\n# x\n```", "<pre><code> x\r\n</code></pre>"},
        {"~~~\na<b\n```", "<pre><code>a&lt;b\r\n</code></pre>"},
        {"    code\n\ntext", "\r\n<p><pre><code>\r\ncode\r\n</code></pre>\r\n</p>\r\n\r\n<p>text\r\n</p>\r\n"},
        {"> a", "<blockquote>\r\n\r\n<p>a\r\n</p>\r\n</blockquote>\r\n"},
        {"> > a", "<blockquote>\r\n<blockquote>\r\n\r\n<p>a\r\n</p>\r\n</blockquote>\r\n</blockquote>\r\n"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(TMDParser::Convert(QString::fromUtf8(Case.Markdown)).toStdString(), Case.Html.toStdString())
            << Case.Markdown;
}

TEST_F(MarkdownParser, ClassifiesLines)
{
    TMDParser Parser(QStringLiteral("> # Head #\n[r]: x.html\n\t\t- item\n|a|\n|b|\n|---|\n```js\n     five"));
    ASSERT_EQ(Parser.Count(), 7);  // the reference definition is no line
    const TMDLine& Head = Parser.Lines[0];
    EXPECT_EQ(Head.LType, mlHeader);
    // The text between the heading marks keeps its spaces. Param is the heading level, here 1 for
    // a single mark.
    EXPECT_EQ(Head.s, " Head ");
    EXPECT_EQ(Head.Param, 1);
    EXPECT_EQ(Head.QuoteLevel, 1);
    EXPECT_EQ(Parser.Lines[1].LType, mlList);
    // Two tabs before the item give a depth of 2.
    EXPECT_EQ(Parser.Lines[1].Ident, 2);
    EXPECT_EQ(Parser.Lines[1].QuoteLevel, 1);  // lazy continuation
    // Both rows above the separator line count as header, not just the one next to it.
    EXPECT_TRUE(Parser.Lines[2].IsTableHeader);
    EXPECT_TRUE(Parser.Lines[3].IsTableHeader);
    EXPECT_EQ(Parser.Lines[4].LType, mlTableHeader);
    EXPECT_EQ(Parser.Lines[5].LType, mlCodeblock);
    EXPECT_EQ(Parser.Lines[5].Lang, "js");
    EXPECT_EQ(Parser.Lines[6].Ident, 2);  // five spaces
    // The constructor only classifies the lines. There is no output stream before Render.
    EXPECT_EQ(Parser.OutStream(), nullptr);
}

TEST_F(MarkdownParser, FencesGoThroughTheHighlighter)
{
    TMDParser Parser(QStringLiteral("```cpp\nint a<b;\n```\n~~~\nx<y\n~~~"));
    QStringList Languages;
    // The highlighter gets the raw code, its line end included, and changes it in place. After
    // true the parser writes the result as it is, so the "<" in "int a<b;" comes out unescaped and
    // escaping is up to the highlighter.
    Parser.OnSyntaxHighlight = [&Languages](QString& Code, const QString& Lang) {
        Languages << Lang;
        Code = "<i>" + Code + "</i>";
        return true;
    };
    Parser.Render();
    EXPECT_EQ(Parser.OutStream()->AsString(),
              "<pre><code><i>int a<b;\r\n</i></code></pre><pre><code>x&lt;y\r\n</code></pre>");
    EXPECT_EQ(Languages, QStringList{"cpp"});  // a fence without a language is not offered

    TMDParser Declined(QStringLiteral("```cpp\na<b\n```"));
    // After false the parser escapes the code itself, as it does without a highlighter.
    Declined.OnSyntaxHighlight = [](QString&, const QString&) { return false; };
    Declined.Render();
    EXPECT_EQ(Declined.OutStream()->AsString(), "<pre><code>a&lt;b\r\n</code></pre>");
}

TEST_F(MarkdownParser, ExtensionsSeeEveryLineFirst)
{
    // The registration belongs to the class and reaches the parsers that Convert makes. The static
    // initialiser runs once, so repeating the test in one process does not register the extension
    // again.
    static const bool Registered = [] {
        TMDParser::RegisterExtenstion([] { return std::make_unique<TTocExtension>(); });
        return true;
    }();
    ASSERT_TRUE(Registered);
    EXPECT_EQ(TMDParser::Convert(QStringLiteral("%%toc\n# A")), "<nav/><h1> A</h1>\r\n");
    EXPECT_EQ(TMDParser::Convert(QStringLiteral("# A\n%%toc")), "<h1> A</h1>\r\n<nav/>");
}

// Hostile text: every input gives HTML, in time linear in its size.
TEST_F(MarkdownParser, TakesAnyText)
{
    QString Binary;
    // 7919 is odd, so the products modulo 65536 are 4096 different code units. They include NUL at
    // i = 0 and, at i = 7, the lone surrogate 0xD889.
    for (int i = 0; i < 4096; ++i)
        Binary += QChar(char16_t((i * 7919) % 0x10000));
    EXPECT_FALSE(TMDParser::Convert(Binary).isNull());

    // The second line has no marks and still joins the innermost paragraph, so the text reads
    // "deep lazy" inside all 10000 quotes.
    const QString Quotes = QString(10000, u'>') + " deep\nlazy";
    const QString QuoteHtml = TMDParser::Convert(Quotes);
    EXPECT_EQ(Occurrences(QuoteHtml, "<blockquote>"), 10000);
    EXPECT_EQ(Occurrences(QuoteHtml, "</blockquote>"), 10000);
    EXPECT_TRUE(QuoteHtml.contains("deep lazy"));

    QString Nested;
    // The item at each level has one tab more than the one before, which makes 10000 * 9999 / 2 =
    // 49995000 tabs in all.
    for (int Level = 0; Level < 10000; ++Level)
        Nested += QString(Level, u'\t') + "- i\n";
    const QString ListHtml = TMDParser::Convert(Nested);
    EXPECT_EQ(Occurrences(ListHtml, "<ul>"), 10000);
    EXPECT_EQ(Occurrences(ListHtml, "</ul>"), 10000);

    // One megabyte lines of the characters that start inline constructs.
    for (const QString& Unit : {QStringLiteral("<"), QStringLiteral("[!"), QStringLiteral("`x"), QStringLiteral("&"),
                                QStringLiteral("*_"), QStringLiteral("\\")}) {
        // The unit is repeated to fill 2^20 characters: "<" 1048576 times and "[!" 524288 times.
        // The leading "x " makes the line start as ordinary text.
        const QString Line = "x " + Unit.repeated((1 << 20) / Unit.size());
        EXPECT_FALSE(TMDParser::Convert(Line).isEmpty()) << Unit.toStdString();
    }
    // 100000 lines without a blank one between them form a single paragraph, from which no word
    // may be lost.
    QString Paragraph;
    for (int i = 0; i < 100000; ++i)
        Paragraph += "word\n";
    EXPECT_EQ(Occurrences(TMDParser::Convert(Paragraph), "word"), 100000);
}

}  // namespace
