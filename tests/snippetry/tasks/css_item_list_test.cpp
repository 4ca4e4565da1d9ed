#include "snippetry/tasks/css_item_list.h"

#include "common/test_files.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TCSSList Loaded(const QString& Text)
{
    TCSSList List;
    List.LoadText(Text);
    return List;
}

QStringList Styles(const TCSSList& List)
{
    QStringList Result;
    for (int I = 0; I < List.Count(); ++I)
        Result << List.GetStyle(I).Style;
    return Result;
}

}  // namespace

TEST(CssItemList, ParserItems)
{
    TCSSParser Parser(QStringLiteral("<!-- a, b { color: red; /* note */ font-size: 3px } -->"));
    QStringList Items;
    while (Parser.Next())
        Items << QString::number(Parser.ItemType()) + u'|' + Parser.Item();
    EXPECT_EQ(Items, (QStringList{"5|", "0|a, b", "1|color: red", "4|/* note */", "2|font-size: 3px", "5|", "3|"}));
}

TEST(CssItemList, CommaSelectorsShareTheirDeclarations)
{
    const TCSSList List = Loaded(QStringLiteral("#a, #b {\r\n  color: #ff0000;\r\n}\r\n"));
    ASSERT_EQ(Styles(List), (QStringList{"#a", "#b"}));
    EXPECT_EQ(List.GetStyle(0).FontColor, 0x0000FF);
    EXPECT_EQ(List.GetStyle(1).FontColor, 0x0000FF);
    EXPECT_EQ(List.Text(), "#a {\r\n        color: red;\r\n        text-align: left;\r\n}\r\n"
                           "#b {\r\n        color: red;\r\n        text-align: left;\r\n}\r\n");
}

TEST(CssItemList, DeclarationTable)
{
    const struct
    {
        const char* Declaration;
        QString Face;
        int Size;
        TCSSItem::TFontStyles Style;
        TColor Color, Back;
        TCSSItem::TAlignment Align;
        QStringList Others;
    } Cases[] = {
        {"font-family: \"Times \"\"New\"\" Roman\"",
         "Times \"New\" Roman",
         0,
         {},
         TCSSItem::NoColor,
         TCSSItem::NoColor,
         TCSSItem::taLeft,
         {}},
        {"font-size: 12px", {}, 12, {}, TCSSItem::NoColor, TCSSItem::NoColor, TCSSItem::taLeft, {}},
        {"font-size: 10pt", {}, 0, {}, TCSSItem::NoColor, TCSSItem::NoColor, TCSSItem::taLeft, {"font-size: 10pt"}},
        {"FONT-WEIGHT: Bold", {}, 0, TCSSItem::fsBold, TCSSItem::NoColor, TCSSItem::NoColor, TCSSItem::taLeft, {}},
        {"font-weight: lighter",
         {},
         0,
         {},
         TCSSItem::NoColor,
         TCSSItem::NoColor,
         TCSSItem::taLeft,
         {"font-weight: lighter"}},
        {"text-decoration: underline",
         {},
         0,
         TCSSItem::fsUnderline,
         TCSSItem::NoColor,
         TCSSItem::NoColor,
         TCSSItem::taLeft,
         {}},
        {"background-color: rgb(0, 128, 255)", {}, 0, {}, TCSSItem::NoColor, 0xFF8000, TCSSItem::taLeft, {}},
        {"color: rgb(10%, 0%, 0%)",
         {},
         0,
         {},
         TCSSItem::NoColor,
         TCSSItem::NoColor,
         TCSSItem::taLeft,
         {"color: rgb(10%, 0%, 0%)"}},
        {"text-align: Center", {}, 0, {}, TCSSItem::NoColor, TCSSItem::NoColor, TCSSItem::taCenter, {}},
        {"text-align: justify", {}, 0, {}, TCSSItem::NoColor, TCSSItem::NoColor, TCSSItem::taLeft, {}},
        {"Padding-Right:16px",
         {},
         0,
         {},
         TCSSItem::NoColor,
         TCSSItem::NoColor,
         TCSSItem::taLeft,
         {"padding-right: 16px"}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Declaration);
        TCSSItem Item;
        Item.ApplyDeclaration(QString::fromUtf8(Case.Declaration));
        EXPECT_EQ(Item.FontFace, Case.Face);
        EXPECT_EQ(Item.FontSize, Case.Size);
        EXPECT_EQ(Item.FontStyle, Case.Style);
        EXPECT_EQ(Item.FontColor, Case.Color);
        EXPECT_EQ(Item.Bkgnd, Case.Back);
        EXPECT_EQ(Item.Alignment, Case.Align);
        EXPECT_EQ(Item.Others, Case.Others);
    }
}

TEST(CssItemList, PointSizesStayInOthersAndAlignmentDefaultsToLeft)
{
    const TCSSList List =
        Loaded(QStringLiteral("/* Classic */\r\nbody {\r\n  font-size: 10pt;\r\n  font-family: Arial;\r\n}"));
    EXPECT_EQ(List.Text(), "body {\r\n        font-family: \"Arial\";\r\n        text-align: left;\r\n"
                           "        font-size: 10pt;\r\n}\r\n");
    // what was written reads back to the same sheet
    EXPECT_EQ(Loaded(List.Text()).Text(), List.Text());
}

TEST(CssItemList, MediaWordsBecomeItems)
{
    const TCSSList List =
        Loaded(QStringLiteral("@media (min-width: 600px) {\r\n  #msg_body {\r\n    max-width: 794;\r\n  }\r\n}"));
    EXPECT_EQ(Styles(List), (QStringList{"@media", "(min-width:", "600px)", "#msg_body"}));
    EXPECT_EQ(List.Get(QStringLiteral("#MSG_BODY"))->Others, QStringList{"max-width: 794"});
    EXPECT_TRUE(List.Get(QStringLiteral("@media"))->Others.isEmpty());
}

TEST(CssItemList, DeclarationWithoutColonIsInvalid)
{
    TCSSList List;
    try {
        List.LoadText(QStringLiteral("a { color red; }"));
        ADD_FAILURE() << "no error";
    } catch (const EInvalidCSSElement& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Invalid CSS element: color red"));
    }
}

TEST(CssItemList, BuiltInSheetsLoadAndSaveAsWindows1252)
{
    TCSSList List;
    QFile Sheet(QStringLiteral(":/rcdata/MAILCSS2"));
    ASSERT_TRUE(Sheet.open(QIODevice::ReadOnly));
    List.Load(Sheet);
    ASSERT_TRUE(List.Get(QStringLiteral("#from_caption")));
    EXPECT_EQ(List.Get(QStringLiteral("#from_caption"))->FontStyle, TCSSItem::fsBold);
    EXPECT_EQ(List.Get(QStringLiteral("#from_caption"))->Alignment, TCSSItem::taRight);

    List.Add(QStringLiteral("p")).FontFace = QStringLiteral("Caf\u00e9 \u20ac");
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("out.css"));
    List.Save(File);
    EXPECT_TRUE(ReadTestFile(File).contains("font-family: \"Caf\xE9 \x80\";\r\n"));
    TCSSList Again;
    Again.Load(File);
    EXPECT_EQ(Again.Text(), List.Text());
}

TEST(CssItemList, SimilarItemsAndTreeParents)
{
    TCSSList List = Loaded(QStringLiteral("#from_caption { color: red; font-weight: bold; }\r\n"
                                          "#to_caption { padding-left: 4px; }\r\n#to_text { color: blue; }"));
    List.CopyToSimilar(*List.Get(QStringLiteral("#from_caption")));
    const TCSSItem& To = *List.Get(QStringLiteral("#to_caption"));
    EXPECT_EQ(To.FontColor, 0x0000FF);
    EXPECT_EQ(To.FontStyle, TCSSItem::fsBold);
    EXPECT_EQ(To.Others, QStringList{"padding-left: 4px"}) << "other declarations stay";
    EXPECT_EQ(List.Get(QStringLiteral("#to_text"))->FontColor, 0xFF0000) << "not similar";

    EXPECT_EQ(CSSTreeParent(QStringLiteral("#from_caption")), QStringLiteral("#from_row"));
    EXPECT_EQ(CSSTreeParent(QStringLiteral("#rfcheaders_TEXT")), QStringLiteral("#rfcheaders_row"));
    EXPECT_EQ(CSSTreeParent(QStringLiteral("#attach_row")), QStringLiteral("#header_table"));
    EXPECT_EQ(CSSTreeParent(QStringLiteral("#msg_body")), QString());
}
