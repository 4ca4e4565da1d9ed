#include "laid_out_html.h"
#include "paint_test_support.h"

#include "pressbench/layout/image_element.h"

#include <gtest/gtest.h>

namespace {

TImageElement& Image(THtDocument& Doc, const char* Id)
{
    auto* E = dynamic_cast<TImageElement*>(Doc.FindNodebyAttr(u"", u"id", QString::fromLatin1(Id)));
    EXPECT_NE(E, nullptr) << Id;
    return *E;
}

}  // namespace

TEST(ImageElement, BoxesTakeThePictureSizeAndKeepItsRatio)
{
    const QString Png = PngDataUrl(200, 100, qRgb(10, 20, 30));
    auto Doc = LaidOutHtml(QStringLiteral("<div style='width:500px'><img id=a style='display:block' src='%1'>"
                                          "<img id=b style='display:block' width=50 src='%1'>"
                                          "<img id=c style='display:block;max-width:100px' src='%1'></div>")
                               .arg(Png),
                           800);
    const struct
    {
        const char* Id;
        float W, H;
    } Rows[] = {{"a", 200, 100}, {"b", 50, 25}, {"c", 100, 50}};
    for (const auto& Row : Rows) {
        TImageElement& E = Image(*Doc, Row.Id);
        EXPECT_TRUE(E.Loaded()) << Row.Id;
        EXPECT_FLOAT_EQ(E.OuterRect.Right - E.OuterRect.Left, Row.W) << Row.Id;
        EXPECT_FLOAT_EQ(E.OuterRect.Bottom - E.OuterRect.Top, Row.H) << Row.Id;
    }
    TImageElement& A = Image(*Doc, "a");
    EXPECT_TRUE(A.Embedded());
    EXPECT_EQ(A.InlinePrefix, QStringLiteral("data:image/png;base64,"));
    EXPECT_TRUE(A.GetAttribute(u"src").isEmpty()) << "the data lives in the picture";
}

TEST(ImageElement, MissingPicturesTakeSixteenPixelsOrTheirAttributes)
{
    auto Doc = LaidOutHtml(QStringLiteral("<img id=a src='no-such-file.png'>"
                                          "<img id=b src='no-such-file.png' width=30 height=40 style='height:auto'>"
                                          "<img id=c src='no-such-file.png' style='width:70px'>"
                                          "<img id=d style='display:none' src='no-such-file.png'>"));
    float W = 0, H = 0;
    bool Keep = false;
    EXPECT_TRUE(Image(*Doc, "a").GetNaturalSize(W, H, Keep));
    EXPECT_TRUE(Keep);
    EXPECT_FLOAT_EQ(W, 16);
    EXPECT_FLOAT_EQ(H, 16);
    EXPECT_TRUE(Image(*Doc, "a").Url().isEmpty()) << "a failed address is forgotten";
    EXPECT_TRUE(Image(*Doc, "b").GetNaturalSize(W, H, Keep)) << "one CSS side: the attributes give the size";
    EXPECT_FLOAT_EQ(W, 30);
    EXPECT_FLOAT_EQ(H, 40);
    EXPECT_FALSE(Image(*Doc, "c").GetNaturalSize(W, H, Keep)) << "CSS sizes the box";
    EXPECT_FALSE(Image(*Doc, "d").GetNaturalSize(W, H, Keep));
}

TEST(ImageElement, AddressesAndSpacingAttributes)
{
    auto Doc = LaidOutHtml(QStringLiteral("<img id=a src='  my%20pic+1.png' hspace=5 vspace=7>"));
    TImageElement& A = Image(*Doc, "a");
    EXPECT_EQ(A.Content(), QStringLiteral("my pic 1.png"));
    EXPECT_TRUE(A.Url().isEmpty()) << "the address found no picture";
    EXPECT_FLOAT_EQ(A.MarginLeft, 5);
    EXPECT_FLOAT_EQ(A.MarginRight, 5);
    EXPECT_FLOAT_EQ(A.MarginTop, 7);
    EXPECT_FLOAT_EQ(A.MarginBottom, 7);
}
