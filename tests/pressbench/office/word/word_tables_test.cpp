#include "pressbench/dom/node_model.h"
#include "word_story_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

struct TCellDef
{
    int Width;  // twips
    quint16 Flags = 0;
};

// A row-end paragraph's modifiers: in table, row end, and the cell
// definition of the cells.
QByteArray RowEnd(const std::vector<TCellDef>& Cells)
{
    QByteArray Def(1, char(Cells.size()));
    int Edge = 0;
    Def += U16(0);
    for (const TCellDef& C : Cells) {
        Edge += C.Width;
        Def += U16(quint16(Edge));
    }
    for (const TCellDef& C : Cells) {
        QByteArray Tc(20, '\0');
        PutU16(Tc, 0, C.Flags);
        Def += Tc;
    }
    return Sprm(0x2416, Byte(1)) + Sprm(0x2417, Byte(1)) + Sprm(0xD608, U16(quint16(Def.size() + 1)) + Def);
}

QByteArray Cell()
{
    return Sprm(0x2416, Byte(1));
}

void AddRow(TStoryDoc& D, const QStringList& Texts, const std::vector<TCellDef>& Cells)
{
    for (const QString& T : Texts)
        D.Paras.push_back({T + QChar(0x07), Cell()});
    D.Paras.push_back({QString(QChar(0x07)), RowEnd(Cells)});
}

}  // namespace

// A horizontal merge gives one cell spanning two columns; a vertical merge
// of three cells one cell spanning three rows.
TEST(WordTables, Merges)
{
    TStoryDoc D;
    AddRow(D, {"wide", "", "tall"}, {{1500, 0x01}, {1500, 0x02}, {1500, 0x60}});
    AddRow(D, {"a", "b", ""}, {{1500}, {1500}, {1500, 0x20}});
    AddRow(D, {"c", "d", ""}, {{1500}, {1500}, {1500, 0x20}});
    D.Paras.push_back({QStringLiteral("end\r")});
    const QString Body = BodyOf(StoryHtml(D));
    EXPECT_EQ(Body.count(QStringLiteral("<td")), 2 + 2 + 2) << qPrintable(Body);
    EXPECT_TRUE(Body.contains(QStringLiteral("colspan=\"2\""))) << qPrintable(Body);
    EXPECT_TRUE(Body.contains(QStringLiteral("rowspan=\"3\""))) << qPrintable(Body);
    EXPECT_TRUE(Body.contains(QStringLiteral("data-dud-rowspan=\"last\""))) << qPrintable(Body);
    EXPECT_EQ(Body.count(QStringLiteral("<col ")), 3) << qPrintable(Body);
    EXPECT_TRUE(Body.contains(QStringLiteral("min-width:300px;"))) << qPrintable(Body);
}

// Edges 1 px apart share a grid column; 3 px apart make another column and
// a colspan.
TEST(WordTables, SharedGrid)
{
    for (const auto& [Shift, Columns] : {std::pair{15, 2}, std::pair{45, 3}}) {
        TStoryDoc D;
        AddRow(D, {"a", "b"}, {{1500}, {1500}});
        AddRow(D, {"c", "d"}, {{1500 + Shift}, {1500 - Shift}});
        D.Paras.push_back({QStringLiteral("end\r")});
        const QString Body = BodyOf(StoryHtml(D));
        EXPECT_EQ(Body.count(QStringLiteral("<col ")), Columns) << qPrintable(Body);
        EXPECT_EQ(Body.contains(QStringLiteral("colspan=")), Columns == 3) << qPrintable(Body);
    }
}

// An empty cell whose mark carries the vertical-merge modifier stays empty
// and is marked.
TEST(WordTables, VmergeCell)
{
    TStoryDoc D;
    D.Paras = {{QString(QChar(0x07)), Cell() + Sprm(0xD62B, Byte(1))},
               {QString(QChar(0x07)), RowEnd({{1500}})},
               {QStringLiteral("end\r")}};
    const QString Body = BodyOf(StoryHtml(D));
    EXPECT_TRUE(Body.contains(QStringLiteral("vmerge=\"1\""))) << qPrintable(Body);
}

// Nested tables open inside a cell.
TEST(WordTables, NestedTable)
{
    TStoryDoc D;
    const QByteArray Inner = Cell() + Sprm(0x6649, U32(2));
    D.Paras = {{QStringLiteral("in\x07"), Inner + Sprm(0x244B, Byte(1))},
               {QString(QChar(0x07)), Inner + Sprm(0x244B, Byte(1)) + Sprm(0x244C, Byte(1))},
               {QString(QChar(0x07)), Cell()},
               {QString(QChar(0x07)), RowEnd({{3000}})},
               {QStringLiteral("end\r")}};
    const QString Body = BodyOf(StoryHtml(D));
    EXPECT_EQ(Body.count(QStringLiteral("<table")), 2) << qPrintable(Body);
    EXPECT_TRUE(Body.indexOf(QStringLiteral("<table")) < Body.lastIndexOf(QStringLiteral("<table")));
}

// A table positioned 40 px below the top margin as the first object of the
// body flows with a top margin; the same table after a paragraph stays
// positioned.
TEST(WordTables, PositionedTableBackIntoTheFlow)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("x\r")}};
    D.SectionEnds = {{2, {}}};
    auto Doc = LoadWord(D.Build(), false);
    for (const bool AfterParagraph : {false, true}) {
        THtmlNode Body(QStringLiteral("div"));
        Body.AddHTML(QStringLiteral("<doc-section></doc-section>"));
        if (AfterParagraph)
            Body.AddHTML(QStringLiteral("<div>text</div>"));
        Body.AddHTML(QStringLiteral("<table style=\"position:absolute;top:40px;left:0px;max-width:600px;\"></table>"));
        THtmlNode* Table = Body.FindNode(u"table")->AsHtmlNode();
        Doc->BodyRoot = &Body;
        Doc->InMainStory = true;
        QString Style;
        const bool Flows = Doc->FloatingTableInFlow(Table, 600, Style);
        EXPECT_EQ(Flows, !AfterParagraph);
        if (Flows) {
            EXPECT_EQ(Style, QStringLiteral("max-width:600px;margin-top:40px;"));
        }
        QString Unused;
        EXPECT_FALSE(Doc->FloatingTableInFlow(Table, 500, Unused));
        Doc->BodyRoot = nullptr;
        Doc->InMainStory = false;
    }
}

// Framed table rows: the frame goes to the table, with the drop or pin
// texts the frame leaves; a row framed differently starts a table of its
// own after the first one.
TEST(WordTables, FramedRows)
{
    const auto Framed = [](int Position) {
        return Sprm(0x261B, Byte(0x20)) + Sprm(0x841A, U16(4500)) + Sprm(0x8419, U16(quint16(Position)));
    };
    const auto Table = [&](const std::vector<int>& Positions) {
        TStoryDoc D;
        D.Paras = {{QStringLiteral("before\r")}};
        for (const int Position : Positions) {
            for (const char* T : {"a", "b"})
                D.Paras.push_back({QLatin1String(T) + QChar(0x07), Cell() + Framed(Position)});
            D.Paras.push_back({QString(QChar(0x07)), RowEnd({{1500}, {1500}}) + Framed(Position)
                                                         + Sprm(0x360D, Byte(0x20)) + Sprm(0x941E, U16(150))});
        }
        D.Paras.push_back({QStringLiteral("end\r")});
        return QString(BodyOf(StoryHtml(D))).remove(u'\r').remove(u'\n');
    };
    const QString Two = Table({300, 300, 2000});
    const QStringList Tables = Two.split(QStringLiteral("<table"));
    ASSERT_EQ(Tables.size(), 3) << qPrintable(Two);
    EXPECT_TRUE(Tables[1].startsWith(QStringLiteral(" data-dud-wrap-drop=\"20\""))) << qPrintable(Two);
    EXPECT_TRUE(Tables[1].contains(QStringLiteral("top:20px;"))) << qPrintable(Two);
    EXPECT_EQ(Tables[1].count(QStringLiteral("<tr")), 2) << qPrintable(Two);
    EXPECT_TRUE(Tables[2].contains(QStringLiteral("top:133px;"))) << qPrintable(Two);
    EXPECT_EQ(Tables[2].count(QStringLiteral("<tr")), 1) << qPrintable(Two);

    const QString Pinned = Table({-300});
    EXPECT_TRUE(Pinned.contains(QStringLiteral("<table data-dud-wrap-pin=\"0,10\""))) << qPrintable(Pinned);
}

// A positioned table of a page header that spans the text width takes its
// grid width and the header's reach; cells with a height add their
// vertical padding.
TEST(WordTables, HeaderTableReach)
{
    struct
    {
        const char* Style;
        double Grid;
        const char* Fitted;  // null: left as it was
    } Cases[] = {
        {"position:absolute;left:96px;top:10px;max-width:500px;width:500px;", 602,
         "position:absolute;left:96px;top:10px;width:602px;"},
        {"position:absolute;left:96px;top:10px;", 300, nullptr},
        {"position:absolute;left:47px;top:0px;text-align:center;width:700px;", 602,
         "position:absolute;left:96px;top:0px;text-align:center;width:602px;"},
        {"position:absolute;left:96px;top:200px;", 602, nullptr},
        {"left:96px;top:10px;", 602, nullptr},
    };
    TStoryDoc D;
    D.Paras = {{QStringLiteral("x\r")}};
    auto Doc = LoadWord(D.Build(), false);
    Doc->HeaderFooterMode = true;
    Doc->HeaderDistancePx = 48;
    Doc->HeaderTopMarginPx = 96;
    Doc->HeaderLeftMarginPx = 96;
    Doc->HeaderRightEdge = 698;
    Doc->HeaderReach = 602;
    for (const auto& C : Cases) {
        THtmlNode Holder(QStringLiteral("div"));
        Holder.AddHTML(QStringLiteral("<div class=\"pageheader\"><table style=\"") + QLatin1String(C.Style)
                       + QStringLiteral("\"><tr><td style=\"height:20px;padding-top:2px;padding-bottom:3px;\">x</td>"
                                        "</tr></table></div>"));
        THtmlNode* Table = Holder.FindNode(u"table")->AsHtmlNode();
        Doc->FitHeaderTable(Table, C.Grid);
        const QString Cell = Holder.FindNode(u"td")->GetAttribute(u"style");
        if (C.Fitted) {
            EXPECT_EQ(Table->GetAttribute(u"style"), QLatin1String(C.Fitted));
            EXPECT_EQ(Table->GetAttribute(u"data-dud-hf-reach"), QStringLiteral("602"));
            EXPECT_EQ(Cell, QStringLiteral("height:25px;padding-top:2px;padding-bottom:3px;"));
        } else {
            EXPECT_EQ(Table->GetAttribute(u"style"), QLatin1String(C.Style));
            EXPECT_TRUE(Table->GetAttribute(u"data-dud-hf-reach").isEmpty()) << C.Style;
        }
    }
}

// A field that opens in a row whose text is all deleted goes with the row:
// no link is made of the rest, and the text after the field is kept.
TEST(WordTables, FieldOpenedInADeletedRow)
{
    TStoryDoc D;
    AddRow(D, {QStringLiteral("\x13 HYPERLINK \"https://example.org/\" ")}, {{1500}});
    const int RowEnd = int(D.Paras[0].Text.size() + D.Paras[1].Text.size());
    D.Paras.push_back({QStringLiteral("\x14link\x15 end\r")});
    D.Runs = {{0, RowEnd, Sprm(0x0800, Byte(1))}, {RowEnd, RowEnd + 11, Sprm(0x6816, U32(1))}};
    const QString Body = BodyOf(StoryHtml(D));
    EXPECT_FALSE(Body.contains(QStringLiteral("<td"))) << qPrintable(Body);
    EXPECT_FALSE(Body.contains(QStringLiteral("<a"))) << qPrintable(Body);
    EXPECT_TRUE(Body.contains(QStringLiteral(" end"))) << qPrintable(Body);
}
