// Page size and rotation, contents arrays, and the annotations: links,
// FreeText rich text and widget fields.

#include "pdf_page_support.h"

#include "pressbench/pdfreader/pdf_diagnostics.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// PageExtra replaces the default of TOnePage, /MediaBox included. An empty string therefore gives
// a page without a /MediaBox, which the first size case relies on.
std::unique_ptr<TPDFDocument> PageWith(const QByteArray& PageExtra, const QByteArray& Content = "")
{
    TOnePage Page;
    Page.PageExtra = PageExtra;
    Page.Content = Content;
    return LoadPdf(Page.Build());
}

QString PageHtml(TPDFDocument& Doc, int Index = 0)
{
    QString Html;
    Doc.GetPage(Index)->GetHTML(Html);
    return Html;
}

}  // namespace

TEST(PdfPageAnnotations, SizesAndRotations)
{
    // Sizes are in pixels at 96 to the inch, points times 4/3: 842 by 595 gives 1122.67 by 793.33.
    // A quarter turn swaps the sides, so 612 by 792 becomes 1056 by 816 and counts as landscape.
    const struct
    {
        const char* Extra;
        float Width, Height;
        bool Landscape;
    } Cases[] = {
        {"", 793.7f, 1122.5f, false},
        {"/MediaBox [0 0 842 595]", 1122.67f, 793.33f, true},
        {"/MediaBox [0 0 612 792] /Rotate 90", 1056, 816, true},
        {"/MediaBox [0 0 612 792] /Rotate -90", 1056, 816, true},
        {"/MediaBox [0 0 612 792] /Rotate 270", 1056, 816, true},
        {"/MediaBox [0 0 612 792] /Rotate 450", 1056, 816, true},
    };
    for (const auto& C : Cases) {
        const auto Doc = PageWith(C.Extra);
        TPDFPage& Page = *Doc->GetPage(0);
        EXPECT_NEAR(Page.Width, C.Width, 0.01) << C.Extra;
        EXPECT_NEAR(Page.Height, C.Height, 0.01) << C.Extra;
        EXPECT_EQ(PageHtml(*Doc).contains(u"data-orientation=\"landscape\""_s), C.Landscape) << C.Extra;
    }
    // The turned pages above all have the same size, so only the matrix tells a left turn from a
    // right one. -90 must equal 270, and 450 must equal 90 after a full turn is taken off.
    const auto Minus = PageWith("/MediaBox [0 0 612 792] /Rotate -90");
    const auto Plus = PageWith("/MediaBox [0 0 612 792] /Rotate 270");
    const auto Ninety = PageWith("/MediaBox [0 0 612 792] /Rotate 90");
    const auto Wrapped = PageWith("/MediaBox [0 0 612 792] /Rotate 450");
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(Minus->GetPage(0)->PageMatrix.Data[i], Plus->GetPage(0)->PageMatrix.Data[i], 1e-3);
        EXPECT_NEAR(Ninety->GetPage(0)->PageMatrix.Data[i], Wrapped->GetPage(0)->PageMatrix.Data[i], 1e-3);
    }
}

TEST(PdfPageAnnotations, ContentsArrayIsOneStream)
{
    PdfBuilder B;
    B.Set(1, "<< /Type /Catalog /Pages 2 0 R >>");
    B.Set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    B.Set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents [4 0 R 5 0 R] >>");
    // The operands stand in stream 4 and their operators in stream 5. The rectangle is drawn only
    // if the operands survive the end of the first stream and the joined bytes keep 10 and re
    // apart.
    B.SetStream(4, "", "0 0 10 10");
    B.SetStream(5, "", "re f");
    B.Trailer = "/Root 1 0 R";
    const auto Doc = LoadPdf(B.Build());
    EXPECT_TRUE(PageSVG(*Doc).contains(u"<path"_s));
}

TEST(PdfPageAnnotations, LinksAndTheirTargets)
{
    TOnePage Page;
    // The objects are set one by one and Builder.Build is called directly, because TOnePage::Build
    // would overwrite objects 2 and 3 with a single page and no annotations.
    Page.Builder.Set(1, "<< /Type /Catalog /Pages 2 0 R >>");
    Page.Builder.Set(2, "<< /Type /Pages /Kids [3 0 R 6 0 R 7 0 R] /Count 3 >>");
    Page.Builder.Set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Annots [5 0 R 8 0 R 9 "
                        "0 R 42] >>");
    Page.Builder.SetStream(4, "", "");
    // Object 7 is the third page. Page anchors count from zero, so the link becomes #pdfpage2.
    Page.Builder.Set(5, "<< /Type /Annot /Subtype /Link /Rect [0 0 100 100] /Dest [7 0 R /Fit] >>");
    Page.Builder.Set(6, "<< /Type /Page /Parent 2 0 R >>");
    Page.Builder.Set(7, "<< /Type /Page /Parent 2 0 R >>");
    Page.Builder.Set(8, "<< /Type /Annot /Subtype /Link /Rect [100 0 200 100] /A << /S /URI /URI (javascript:x) >> >>");
    Page.Builder.Set(9, "<< /Type /Annot /Subtype /Link >>");
    Page.Builder.Trailer = "/Root 1 0 R";
    const auto Doc = LoadPdf(Page.Builder.Build());
    ASSERT_EQ(Doc->PartCount(), 3);
    // The hook's lambda captures nothing and can reach the list only because it is static. That
    // also keeps it alive between runs of the test, hence the clear.
    static QStringList Messages;
    Messages.clear();
    SetPDFPageDiagnosticHook([](const QString& Text) { Messages.append(Text); });
    TPDFPage& First = *Doc->GetPage(0);
    TPDFOutput Out(Doc.get(), &First);
    // The run at 10 lies over the first link's rectangle and the one at 180 over the second's. The
    // second link has a javascript: target, so its run must stay without an anchor.
    for (float X : {10.0f, 180.0f}) {
        TPDFRec& Run = Out.AddRecord(prkText);
        Run.Bounds = {X, 50, X + 10, 60};
        Run.Content = u"<text>t</text>"_s;
    }
    // The test fills the output itself instead of letting the page write it, so it has to set the
    // page matrix by hand before WritePage.
    Doc->CurrentPageMatrix = First.PageMatrix;
    Out.WritePage();
    // The hook is global. It is taken off before the ASSERT lines, which may leave the test early
    // and would otherwise leave it set for later tests.
    SetPDFPageDiagnosticHook(nullptr);
    const QString Text = Out.TextMarkup.AsString();
    EXPECT_EQ(Text.count(u"<a href=\"#pdfpage2\">"_s), 1) << Text.toStdString();
    EXPECT_EQ(Text.count(u"<a "_s), 1);
    // The bare 42 in /Annots is skipped without a message; only object 9, which has no /Rect,
    // gives one. The message counts pages from one but annotations from zero, so object 9 is
    // annotation 2.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], u"page 1: annotation 2 has no /Rect of four elements: skipped"_s);
}

TEST(PdfPageAnnotations, FreeTextAndWidgets)
{
    TOnePage Page;
    Page.PageExtra = "/MediaBox [0 0 200 100] /Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R]";
    Page.Builder.Set(5, "<< /Subtype /FreeText /Rect [0 50 100 100] /RC (<body><p style=\"color:red;position:fixed\">x"
                        "<script>bad()</script></p></body>) >>");
    Page.Builder.Set(6, "<< /Subtype /FreeText /Rect [0 0 10 10] >>");
    // /F 2 is the hidden flag, so neither the field nor its value may appear.
    Page.Builder.Set(7, "<< /Subtype /Widget /FT /Tx /F 2 /Rect [0 0 10 10] /V (hidden) >>");
    // The name holds a quote and the value a less-than sign, to check the escaping in an attribute
    // and in text. The width of 50 points becomes 66.67, written as 67px.
    Page.Builder.Set(8, "<< /Subtype /Widget /FT /Tx /Rect [0 0 50 10] /T (name\"x) /DA (/Helv 0 Tf 0 g) /V (a<b) >>");
    Page.Builder.Set(9,
                     "<< /Subtype /Widget /FT /Btn /Rect [0 0 50 10] /DA (/Helv 12 Tf 1 0 0 rg) /MK << /CA (OK) >> >>");
    Page.Builder.Set(10, "<< /Subtype /Widget /FT /Tx /Rect [0 0 50 10] /V () >>");
    Page.Content = "";
    const auto Doc = LoadPdf(Page.Build());
    const QString Svg = PageSVG(*Doc);
    // The rich text keeps its color, but position:fixed is dropped from the style and the script
    // element goes together with its text.
    EXPECT_TRUE(Svg.contains(u"<div class=\" ann xfreetext\" style=\"position:absolute;left:0px;top:-20px;\"><p "
                             u"style=\"color:red\">x</p></div>"_s))
        << Svg.toStdString();
    EXPECT_FALSE(Svg.contains(u"hidden"_s));
    EXPECT_FALSE(Svg.contains(u"bad()"_s));
    EXPECT_TRUE(Svg.contains(u"<p class=\"pdfformfield\" name=\"name&quot;x\" style=\"margin:0;position:absolute;"_s))
        << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(u"width:67px;color:#000000;\">a&lt;b</p>"_s)) << Svg.toStdString();
    // 12 Tf in /DA gives 12 * 4/3 = 16px, and 1 0 0 rg gives #ff0000.
    EXPECT_TRUE(Svg.contains(u"font-size:16px;color:#ff0000;\">OK</button>"_s)) << Svg.toStdString();
    EXPECT_EQ(Svg.count(u"pdfformfield"_s), 2);
    // With form inputs on, the text fields become input elements, the empty one of object 10 among
    // them. The hidden one still gives nothing.
    Doc->FormInputs = true;
    EXPECT_EQ(PageSVG(*Doc).count(u"<input type=\"text\""_s), 2);
}

// Widgets of a field take its type, name, value and style from the field
// above them; a Parent loop ends the search.
TEST(PdfPageAnnotations, WidgetsInheritTheirField)
{
    TOnePage Page;
    Page.PageExtra = "/MediaBox [0 0 200 100] /Annots [5 0 R 7 0 R 9 0 R 11 0 R]";
    // The value is UTF-16 with a byte order mark and reads as Foo.
    Page.Builder.Set(20, "<< /FT /Tx /T (name) /DA (/Helv 0 Tf 0 g) /V <feff0046006f006f> >>");
    // This widget finds its field two steps up: object 6 adds nothing and passes the search on to
    // object 20.
    Page.Builder.Set(5, "<< /Subtype /Widget /Parent 6 0 R /Rect [0 0 50 10] >>");
    Page.Builder.Set(6, "<< /Parent 20 0 R >>");
    Page.Builder.Set(7, "<< /Subtype /Widget /Parent 8 0 R /Rect [0 0 50 10] >>");
    // The signature type is inherited too, and a signature's value is not shown as text.
    Page.Builder.Set(8, "<< /FT /Sig /V (signed) >>");
    Page.Builder.Set(9, "<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 50 10] >>");
    // Objects 9 and 10 are each other's parent, and neither has a type. The search must end and
    // give no field.
    Page.Builder.Set(10, "<< /Parent 9 0 R >>");
    // The widget's own /V wins over the Foo of object 20, while the type still comes from there.
    Page.Builder.Set(11, "<< /Subtype /Widget /Parent 20 0 R /V (own) /Rect [0 0 50 10] >>");
    const auto Doc = LoadPdf(Page.Build());
    const QString Svg = PageSVG(*Doc);
    EXPECT_TRUE(Svg.contains(u"<p class=\"pdfformfield\" name=\"name\""_s)) << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(u"color:#000000;\">Foo</p>"_s)) << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(u"\">own</p>"_s)) << Svg.toStdString();
    EXPECT_FALSE(Svg.contains(u"signed"_s));
    EXPECT_EQ(Svg.count(u"pdfformfield"_s), 2);
}

// Annotations without a control of their own show their normal appearance,
// its box fitted into the annotation's rectangle, in the page and in its
// plain text; hidden ones, links and pop-ups do not; a text field gives its
// value in both.
TEST(PdfPageAnnotations, AppearancesAreDrawnInTheirRectangles)
{
    TOnePage Page;
    Page.PageExtra = "/MediaBox [0 0 200 100] /Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R]";
    // The box is 40 by 20, the same size as each /Rect below, so fitting it only moves it and the
    // expected positions need no scaling beyond points to pixels.
    const QByteArray Form = "/Subtype /Form /BBox [10 10 50 30] /Resources << /Font << /H 20 0 R >> >>";
    Page.Builder.Set(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    Page.Builder.SetStream(30, Form, "BT /H 10 Tf 10 10 Td (Stamped) Tj ET");
    Page.Builder.SetStream(31, Form, "BT /H 10 Tf 10 10 Td (Signed) Tj ET");
    Page.Builder.SetStream(32, Form, "BT /H 10 Tf 10 10 Td (Checked) Tj ET");
    // Stream 33 stands for whatever must not be drawn. Several annotations share it, so the one
    // check for Unseen covers them all.
    Page.Builder.SetStream(33, Form, "BT /H 10 Tf 10 10 Td (Unseen) Tj ET");
    Page.Builder.Set(5, "<< /Subtype /Stamp /Rect [100 20 140 40] /AP << /N 30 0 R >> >>");
    Page.Builder.Set(6, "<< /Subtype /Widget /FT /Sig /Rect [0 60 40 80] /AP << /N 31 0 R >> >>");
    // /N holds one appearance for each state, and /AS picks /On. Object 11 has states but no /AS,
    // so nothing of it is drawn.
    Page.Builder.Set(7, "<< /Subtype /Square /Rect [0 0 40 20] /AS /On /AP << /N << /On 32 0 R /Off 33 0 R >> >> >>");
    Page.Builder.Set(8, "<< /Subtype /Stamp /F 2 /Rect [0 0 40 20] /AP << /N 33 0 R >> >>");
    Page.Builder.Set(9, "<< /Subtype /Link /Rect [0 0 40 20] /AP << /N 33 0 R >> >>");
    Page.Builder.Set(10, "<< /Subtype /Popup /Rect [0 0 40 20] /AP << /N 33 0 R >> >>");
    Page.Builder.Set(11, "<< /Subtype /Stamp /Rect [0 0 40 20] /AP << /N << /Off 33 0 R >> >> >>");
    // The text field shows its value through its own control, so its appearance must not be drawn
    // as well.
    Page.Builder.Set(12, "<< /Subtype /Widget /FT /Tx /V (Typed) /Rect [0 0 40 20] /AP << /N 33 0 R >> >>");
    const QByteArray Bytes = Page.Build();
    const auto Doc = LoadPdf(Bytes);
    const QString Svg = PageSVG(*Doc);
    // The box corner 10,10 moves to 100,20, where the text starts. In pixels x is 100 * 4/3 =
    // 133.3, and y, measured from the top, is (100 - 20) * 4/3 = 106.7.
    EXPECT_TRUE(Svg.contains(u"y=\"106.7\" x=\"133.3\">Stamped</text>"_s)) << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(u">Signed</text>"_s));
    EXPECT_TRUE(Svg.contains(u">Checked</text>"_s));
    EXPECT_TRUE(Svg.contains(u">Typed</p>"_s));
    EXPECT_FALSE(Svg.contains(u"Unseen"_s));
    TPDFDocument TextDoc;
    // Text-only mode is set before loading, on a second document made from the same bytes.
    TextDoc.SetTextOnly(true);
    TextDoc.LoadfromBytes(Bytes);
    QString Text;
    TextDoc.GetText(Text, nullptr);
    // The texts come in the order of /Annots, parted by a carriage return with none at the end.
    EXPECT_EQ(Text, u"Stamped\rSigned\rChecked\rTyped"_s);
}
