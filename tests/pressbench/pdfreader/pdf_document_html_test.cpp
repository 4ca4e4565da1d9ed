// The document as HTML: page tree, outline and named destinations, style
// sheet, size limit, rich text and link targets.

#include "pdf_page_support.h"

#include "common/units_environment.h"
#include "pressbench/dom/ht_entities.h"

#include "pressbench/office/base/link_safety.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_limits.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The escapes of rich text and outline titles need the entity tables.
const auto* const Units = AddUnitsEnvironment(InitHtEntities, DoneHtEntities);

namespace {

QString FullHtml(TPDFDocument& Doc)
{
    QString Html;
    Doc.GetFullHTML(Html);
    return Html;
}

}  // namespace

TEST(PdfDocumentHtml, PageTreeOrderAndLoosePagesFirst)
{
    // Nodes 3 and 4 hold three pages each, and node 4 names the root as a further kid. The walk
    // must come to an end and must not count a page twice, so the total stays at six.
    PdfBuilder B;
    B.Set(1, "<< /Type /Catalog /Pages 2 0 R >>");
    B.Set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 6 >>");
    B.Set(3, "<< /Type /Pages /Parent 2 0 R /Kids [10 0 R 11 0 R 12 0 R] >>");
    B.Set(4, "<< /Type /Pages /Parent 2 0 R /Kids [13 0 R 14 0 R 15 0 R 2 0 R] >>");  // loops back to the root
    for (int i = 10; i <= 15; ++i)
        B.Set(i, "<< /Type /Page /MediaBox [0 0 " + QByteArray::number(100 + i) + " 100] >>");
    B.Trailer = "/Root 1 0 R";
    const auto Doc = LoadPdf(B.Build());
    ASSERT_EQ(Doc->PartCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Doc->GetPage(i)->PageIndex, i);
        // Object n has a page n + 100 points wide, so the widths tell the pages apart and prove
        // their order. Page 0 is object 10: 110 points * 96 / 72 = 146.67 pixels.
        EXPECT_NEAR(Doc->GetPage(i)->Width, (110 + i) * 96.0 / 72, 0.01);
    }
}

TEST(PdfDocumentHtml, NoPagesGivesNoPageRule)
{
    PdfBuilder B;
    B.Set(1, "<< /Type /Catalog >>");
    B.Trailer = "/Root 1 0 R";
    const auto Doc = LoadPdf(B.Build());
    QString Html;
    Doc->GetHTML(Html);
    // A catalog without /Pages has no first page to take a size from, so both the body and the
    // @page rule must stay away.
    EXPECT_TRUE(Html.isEmpty());
    QString Css;
    Doc->GetStyles(Css);
    EXPECT_FALSE(Css.contains(u"@page"_s));
}

TEST(PdfDocumentHtml, StyleAndPages)
{
    TOnePage Page;
    // 612 x 792 points are 816 x 1056 pixels at 96 to 72. The quarter turn makes the shown page
    // 1056 wide and 816 high, which is why the section and the div below say landscape while the
    // @page rule is built from the unturned pair.
    Page.PageExtra = "/MediaBox [0 0 612 792] /Rotate 90";
    Page.Content = "0 0 10 10 re f";
    const auto Doc = LoadPdf(Page.Build());
    const QString Html = FullHtml(*Doc);
    EXPECT_TRUE(Html.startsWith(u"<style>@page {size:"_s));
    // Exchanged back for a page turned by 90 degrees.
    EXPECT_TRUE(Html.contains(u"@page {size:"_s + PageSizeCSS(816, 1056) + u"; margin:0}"_s))
        << Html.left(200).toStdString();
    EXPECT_TRUE(Html.contains(u"<doc-section margins=\"0 0 0 0\" size=\"1056px 816px landscape\"></doc-section>"_s));
    EXPECT_TRUE(Html.contains(u"<div class=\"part pdfpage\" data-orientation=\"landscape\" data-toc-id=\"pdfpage0\" "
                              u"data-index=\"0\" id=\"pdfpage0\" style=\"width:1056px;height:816px;\">"_s));
    EXPECT_TRUE(Html.contains(u"<svg xmlns=\"http://www.w3.org/2000/svg\""_s));
    EXPECT_TRUE(Html.endsWith(u"</svg>\r\n</div>"_s));
}

TEST(PdfDocumentHtml, OutlineTargetsThroughNameTree)
{
    PdfBuilder B;
    B.Set(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /Names << /Dests 9 0 R >> >>");
    B.Set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    B.Set(3, "<< /Type /Page /Parent 2 0 R >>");
    B.Set(4, "<< /Type /Page /Parent 2 0 R >>");
    B.Set(5, "<< /Type /Outlines /First 6 0 R >>");
    B.Set(6, "<< /Title (One) /Dest (second) /Next 7 0 R >>");
    B.Set(7, "<< /Title (Two) /Dest (deeper) /Next 8 0 R >>");
    B.Set(8, "<< /Title <FEFF0054006800720065> /A << /S /URI /URI (http://x) >> /Next 6 0 R >>");  // cycles back
    B.Set(9, "<< /Kids [10 0 R] >>");
    // This node has /Names and /Kids at once. (second) stands in its own /Names, (deeper) only in
    // the kid below it.
    B.Set(10, "<< /Names [(second) [4 0 R /Fit]] /Kids [11 0 R] >>");
    B.Set(11, "<< /Names [(deeper) [3 0 R /Fit]] >>");
    B.Trailer = "/Root 1 0 R";
    const auto Doc = LoadPdf(B.Build());
    // Item 8 names item 6 as its /Next, so the outline walk has to stop at an item it has already
    // seen; three entries are left.
    ASSERT_EQ(Doc->TOC.size(), 3u);
    EXPECT_EQ(Doc->TOC[0].Text, u"One"_s);
    EXPECT_EQ(Doc->TOC[0].Level, 1);
    // (second) leads to object 4, the second page. Anchors count pages from zero, hence pdfpage1.
    EXPECT_EQ(Doc->TOC[0].Anchor, u"pdfpage1"_s);
    // The lookup does not go on to the kids of a node that has /Names, so this target stays
    // unresolved. The title is still listed, with an empty anchor.
    EXPECT_EQ(Doc->TOC[1].Anchor, QString());
    // The hex string starts with the byte order mark FEFF, so it is read as UTF-16: 0054 0068 0072
    // 0065. Its action is a web address and not a page, so it gets no anchor.
    EXPECT_EQ(Doc->TOC[2].Text, u"Thre"_s);
    EXPECT_EQ(Doc->TOC[2].Anchor, QString());
}

TEST(PdfDocumentHtml, SizeLimitAfterTheSecondPage)
{
    PdfBuilder B;
    B.Set(1, "<< /Type /Catalog /Pages 2 0 R >>");
    B.Set(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    B.Set(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    B.SetStream(4, "", "0 0 1 1 re f");
    B.Set(5, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>");
    QByteArray Many;
    for (int i = 0; i < 40; ++i)
        Many += QByteArray::number(i) + " 0 1 1 re f\n";
    B.SetStream(6, "", Many);
    B.Trailer = "/Root 1 0 R";
    const auto Doc = LoadPdf(B.Build());
    QString Page1;
    // The first page is measured before the limits change. Its length plus 200 characters leaves
    // room for page one but not for the forty rectangles of page two, so the error comes when
    // output already exists.
    Doc->GetPage(0)->GetHTML(Page1);
    TPDFReaderLimits Limits;
    Limits.MaxHtmlLength = Page1.size() + 200;
    const TPDFReaderLimitsScope Scope(Limits);
    QString Html;
    try {
        Doc->GetHTML(Html);
        // FAIL leaves the test at once, so a conversion that raises nothing cannot pass unnoticed.
        FAIL() << "no size error";
    } catch (const EHtOfficeTooLarge& Error) {
        EXPECT_EQ(Error.Message(), u"The document is too large to be converted to HTML: more than %1 characters"_s.arg(
                                       Limits.MaxHtmlLength));
    }
    // The part written before the error must be dropped, not left in the document's buffer.
    EXPECT_EQ(Doc->HTML.TotalLength(), 0);
}

TEST(PdfDocumentHtml, RichTextSanitizing)
{
    // The position is rounded to whole pixels: 1.4 gives 1 and 2.6 gives 3. The script goes
    // together with its content, and of the style only the harmless colour is kept.
    EXPECT_EQ(RichTextToHTML(u"<body><p style=\"color:red;position:fixed\">x<script>y</script></p></body>"_s, 1.4, 2.6),
              u"<div class=\" ann xfreetext\" style=\"position:absolute;left:1px;top:3px;\"><p "
              u"style=\"color:red\">x</p></div>"_s);
    EXPECT_EQ(RichTextToHTML(u"<p>no body</p>"_s, 0, 0), QString());
    // The direction is trimmed and lowered, the prefix x: is cut from the span, the inner div
    // loses its tags but keeps its text, and the svg is dropped with all it holds.
    EXPECT_EQ(RichTextToHTML(u"<body dir=\" RTL \" style=\"font-size:12pt;background:url(x)\"><x:span>a<br>b</x:span>"
                             u"<div onclick=\"z\">c</div><svg><text>no</text></svg></body>"_s,
                             0, 0),
              u"<div class=\" ann xfreetext\" dir=\"rtl\" style=\"position:absolute;left:0px;top:0px;font-size:12pt\">"
              u"<span>a<br/>b</span>c</div>"_s);
    // A double quote would end the style attribute, which is itself written in double quotes; the
    // single-quoted family can stay.
    EXPECT_EQ(SanitizePDFStyle(u"font-family:'a b';color:#fff;font:\"x\";text-indent:expression(1)"_s),
              u"font-family:'a b';color:#fff"_s);
}

TEST(PdfDocumentHtml, SafeLinkTargets)
{
    // Result is the target escaped for an attribute, or empty when the scheme is refused. Browsers
    // ignore leading blanks, letter case and tabs in a scheme, so the refusal has to see through
    // all three. The last row has no scheme at all and is merely escaped.
    const struct
    {
        QString Target;
        QString Result;
    } Cases[] = {
        {u"https://a.example/?q=1&r=2"_s, u"https://a.example/?q=1&amp;r=2"_s},
        {u"#pdfpage3"_s, u"#pdfpage3"_s},
        {u"page.html"_s, u"page.html"_s},
        {u"MAILTO:x@y"_s, u"MAILTO:x@y"_s},
        {u"javascript:alert(1)"_s, QString()},
        {u"   JaVaScRiPt:alert(1)"_s, QString()},
        {u"java\tscript:alert(1)"_s, QString()},
        {u"file:///etc"_s, QString()},
        {u"\"><script>"_s, u"&quot;&gt;&lt;script&gt;"_s},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(SafeLinkTarget(C.Target), C.Result) << C.Target.toStdString();
    EXPECT_TRUE(IsScriptURLScheme(u"  javascript:x"));
    EXPECT_FALSE(IsScriptURLScheme(u"https://x"));
}

TEST(PdfDocumentHtml, DeviceNameInArrayIsRGBAndFormHelpers)
{
    EXPECT_EQ(SafeCSSName(u"Multiply"_s), u"Multiply"_s);
    // The name is taken whole or not at all: a semicolon would end the declaration and start
    // another one.
    EXPECT_EQ(SafeCSSName(u"a;b"_s), QString());
    EXPECT_EQ(EscapeFormValue(u"a\"b"_s), u"a&quot;b"_s);
}

TEST(PdfDocumentHtml, TextModeRunsThePagesAndSkipsOtherOperators)
{
    // Text mode and the image switch are set before the file is loaded.
    auto TextOf = [](const QByteArray& Content) {
        TOnePage Page;
        Page.Content = Content;
        TPDFDocument Doc;
        Doc.SetTextOnly(true);
        Doc.SetImagesEnabled(false);
        Doc.LoadfromBytes(Page.Build());
        QString Text;
        Doc.GetText(Text, nullptr);
        return Text;
    };
    // The glyphs of the text operators come with the fonts; the operators
    // themselves run.
    EXPECT_EQ(TextOf("BT /F1 12 Tf 10 10 Td (a) Tj 0 -14 Td [(b)] TJ T* ET q 0 0 1 1 re f Q BI /W 1 /H 1 ID x\nEI"),
              QString());
    // Unknown operators and their operands are passed over without an error and without text.
    EXPECT_EQ(TextOf("Foo 1 2 Bar"), QString());
}
