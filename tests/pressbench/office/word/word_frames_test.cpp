#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/office_art_shapes.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/word/word_story.h"
#include "word_story_support.h"

#include "common/empty_wmf.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

QByteArray Record(quint16 VerInstance, quint16 Type, const QByteArray& Data)
{
    return U16(VerInstance) + U16(Type) + U32(quint32(Data.size())) + Data;
}

// A shape that knows its id from its FSP record and draws a marker.
class TTestShape : public TOfficeArtShapeBase
{
public:
    void Load(QIODevice& Stream, qint64 End) override
    {
        const QByteArray B = Stream.read(End - Stream.pos());
        const qsizetype At = B.indexOf(QByteArray::fromHex("0a f0"));
        if (At >= 2 && At + 10 <= B.size())
            FId = qint32(qFromLittleEndian<quint32>(B.constData() + At + 6));
        // Simple properties of an OPT record after the FSP.
        const qsizetype Opt = B.indexOf(QByteArray::fromHex("0b f0"), std::max<qsizetype>(At, 0));
        if (Opt >= 2 && Opt + 6 <= B.size()) {
            const int Count = qFromLittleEndian<quint16>(B.constData() + Opt - 2) >> 4;
            for (int i = 0; i < Count && Opt + 12 + 6 * i <= B.size(); ++i)
                FProperties[qFromLittleEndian<quint16>(B.constData() + Opt + 6 + 6 * i) & 0x3FFF] =
                    qFromLittleEndian<quint32>(B.constData() + Opt + 8 + 6 * i);
        }
    }
    qint32 ShapeId() const override { return FId; }
    void ReadPositioning(int PageWidth, int PageHeight, int BottomMargin, int LeftMargin) override
    {
        Positioning = QStringLiteral("%1,%2,%3,%4").arg(PageWidth).arg(PageHeight).arg(BottomMargin).arg(LeftMargin);
    }
    bool FindProperty(int Id, quint32& Value) const override
    {
        const auto Found = FProperties.find(Id);
        if (Found == FProperties.end())
            return false;
        Value = Found->second;
        return true;
    }
    QString DrawHtml(const QString& ExtraCss, double Left, double Top, double Width, double Height) override
    {
        return QStringLiteral("<i data-shape=\"%1\" style=\"%2\" w=\"%3\" h=\"%4\" l=\"%5\"%6")
                   .arg(FId)
                   .arg(ExtraCss)
                   .arg(Width)
                   .arg(Height)
                   .arg(Left)
                   .arg(Top < 0 ? QStringLiteral(" t=\"%1\"").arg(Top) : QString())
               + (Positioning.isEmpty() ? QString() : QStringLiteral(" pos=\"") + Positioning + u'"')
               + QStringLiteral("></i>");
    }

private:
    qint32 FId = 0;
    QString Positioning;
    std::map<int, quint32> FProperties;
};

// A document whose drawn shapes are test shapes.
class TShapeMarkerDocument : public TWordDocument
{
public:
    std::unique_ptr<TOfficeArtShapeBase> NewShape() override { return std::make_unique<TTestShape>(); }
};

QByteArray DrawingGroup(qint32 ShapeId, bool Header = false, const std::vector<std::pair<quint16, quint32>>& Props = {})
{
    const QByteArray Fsp = Record(0x0002, 0xF00A, U32(quint32(ShapeId)) + U32(0));
    QByteArray Opt;
    for (const auto& [Id, Value] : Props)
        Opt += U16(Id) + U32(Value);
    const QByteArray Sp =
        Record(0x000F, 0xF004,
               Fsp + (Props.empty() ? QByteArray() : Record(quint16(0x0003 | (Props.size() << 4)), 0xF00B, Opt)));
    const QByteArray Dg = Record(0x000F, 0xF002, Record(0x0010, 0xF008, U32(1) + U32(0)) + Sp);
    return Record(0x000F, 0xF000, {}) + QByteArray(1, Header ? '\1' : '\0') + Dg;
}

QByteArray Anchor(qint32 ShapeId, int Cp, int LeftTwips, quint16 Flags, int MainLength, int TopTwips = 0)
{
    QByteArray A = U32(quint32(Cp)) + U32(quint32(MainLength));
    A += U32(quint32(ShapeId)) + U32(quint32(LeftTwips)) + U32(quint32(TopTwips)) + U32(quint32(LeftTwips + 1500))
         + U32(quint32(TopTwips + 1500)) + U16(Flags) + U32(0);
    return A;
}

// A document of one body paragraph whose section's odd header is one
// drawn-object anchor (CP 0 of the header story).
TStoryDoc HeaderObjectStory()
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("Body\r")}};
    QByteArray Plc;
    for (int i = 0; i < 6; ++i)
        Plc += U32(0);
    for (int Cp : {0, 2, 2, 2, 2, 2, 3})
        Plc += U32(quint32(Cp));
    D.Tables[11] = Plc;
    D.ExtraParas = {{QStringLiteral("\x08\r")}, {QStringLiteral("\r")}};
    D.CcpHdd = 3;
    D.Runs = {{5, 6, Sprm(0x0855, Byte(1))}};
    return D;
}

}  // namespace

// A square-wrapped object floats left up to 200 px and right beyond, its
// margin on the floating side measured from the text area less the
// ancestors' offsets, 12 px (the default wrap distance) on the other.
TEST(WordFrames, SquareWrapFloats)
{
    const QByteArray Page = Sprm(0xB021, U16(1440)) + Sprm(0xB022, U16(1440)) + Sprm(0xB01F, U16(11906));
    struct
    {
        int LeftTwips;
        quint16 Relation;  // horizontal: 0 margin, 1 page
        QByteArray Para;
        const char* Css;
    } Cases[] = {
        {2250, 0, {}, "float: left;margin: 0px 12px 0px 150px;"},
        {4500, 0, {}, "float: right;margin: 0px 202px 0px 12px;"},
        {3750, 1, {}, "float: right;margin: 0px 348px 0px 12px;"},
        {2250, 0, Sprm(0x840F, U16(600)), "float: left;margin: 0px 12px 0px 110px;"},
    };
    for (const auto& C : Cases) {
        TStoryDoc D;
        D.Paras = {{QStringLiteral("x\x08y\r"), C.Para}};
        D.SectionEnds = {{4, Page}};
        D.Tables[50] = DrawingGroup(1025);
        D.Tables[40] = Anchor(1025, 1, C.LeftTwips, quint16((2 << 5) | (C.Relation << 1)), 4);
        const QString Body = BodyOf(WordHtml<TShapeMarkerDocument>(D.Build()));
        EXPECT_TRUE(Body.contains(QStringLiteral("data-shape=\"1025\""))) << qPrintable(Body);
        EXPECT_TRUE(Body.contains(QStringLiteral("<div float-atx=\"1\" style=\"") + QLatin1String(C.Css) + u'"'))
            << qPrintable(Body);
    }
    // Without a section there is no text area to float in.
    TStoryDoc D;
    D.Paras = {{QStringLiteral("x\x08y\r")}};
    D.Tables[50] = DrawingGroup(1025);
    D.Tables[40] = Anchor(1025, 1, 2250, 2 << 5, 4);
    const QString Body = BodyOf(WordHtml<TShapeMarkerDocument>(D.Build()));
    EXPECT_TRUE(Body.contains(QStringLiteral("<div style=\"float: left;margin: 0px 12px 0px 10px;\">")))
        << qPrintable(Body);
}

// A picture alone in a header, reaching below the top margin, raises the
// header's bottom: the header div gets a min-height. The shape reads its
// position against the header's page.
TEST(WordFrames, HeaderPictureRaisesHeaderBottom)
{
    struct
    {
        int TopMarginTwips;
        const char* MinHeight;
    } Cases[] = {{1440, "min-height:100px;"}, {2400, nullptr}};
    for (const auto& C : Cases) {
        TStoryDoc D = HeaderObjectStory();
        D.SectionEnds = {{5, Sprm(0x9023, U16(quint16(C.TopMarginTwips))) + Sprm(0xB017, U16(720))}};
        D.Tables[50] = DrawingGroup(2049, true);
        D.Tables[41] = Anchor(2049, 0, 2250, 1 << 5, 3);
        auto Doc = LoadWord<TShapeMarkerDocument>(D.Build(), false);
        ASSERT_EQ(Doc->Headers->Count(), 1);
        QString Header;
        Doc->Headers->GetItem(0)->GetHTML(Header);
        EXPECT_TRUE(Header.contains(QStringLiteral("data-shape=\"2049\""))) << qPrintable(Header);
        EXPECT_TRUE(Header.contains(QStringLiteral("pos=\"794,1123,"))) << qPrintable(Header);
        if (C.MinHeight)
            EXPECT_TRUE(Header.contains(QLatin1String(C.MinHeight))) << qPrintable(Header);
        else
            EXPECT_FALSE(Header.contains(QStringLiteral("min-height"))) << qPrintable(Header);
    }
}

// An object of a header placed against the page by its shape's relation
// (posrelh) stands where its anchor says from the page's edge; placed against
// the text, as its anchor's own bits say, it moves by the left margin.
TEST(WordFrames, ShapeRelationOverridesTheAnchor)
{
    for (const bool PageRelation : {false, true}) {
        SCOPED_TRACE(PageRelation);
        TStoryDoc D = HeaderObjectStory();
        D.SectionEnds = {{5, Sprm(0xB021, U16(1800))}};
        D.Tables[50] = PageRelation ? DrawingGroup(2049, true, {{0x0390, 1}, {0x0392, 1}}) : DrawingGroup(2049, true);
        D.Tables[41] = Anchor(2049, 0, 990, quint16((3 << 5) | (2 << 1)), 3);
        auto Doc = LoadWord<TShapeMarkerDocument>(D.Build(), false);
        ASSERT_EQ(Doc->Headers->Count(), 1);
        QString Header;
        Doc->Headers->GetItem(0)->GetHTML(Header);
        EXPECT_TRUE(Header.contains(PageRelation ? QStringLiteral("l=\"66\"") : QStringLiteral("l=\"186\"")))
            << qPrintable(Header);
    }
}

// A behind-text object gets a negative z-index and the page sheet isolates
// the part.
TEST(WordFrames, BehindText)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("x\x08y\r")}};
    D.Tables[50] = DrawingGroup(7);
    D.Tables[40] = Anchor(7, 1, 0, quint16((3 << 5) | (1 << 14)), 4);
    auto Doc = LoadWord<TShapeMarkerDocument>(D.Build(), false);
    QString Html, Css;
    Doc->GetHTML(Html);
    Doc->GetStyles(Css);
    EXPECT_TRUE(Html.contains(QStringLiteral("z-index:-100;"))) << qPrintable(Html);
    EXPECT_TRUE(Css.contains(QStringLiteral("z-index: 0; isolation: isolate")));
}

// A drawn object that draws nothing keeps the text around its anchor.
TEST(WordFrames, EmptyDrawnObjectKeepsTheText)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("x\x08y\r")}};
    D.Tables[50] = DrawingGroup(7);
    D.Tables[40] = Anchor(7, 1, 0, 2 << 5, 4);
    const QString Body = BodyOf(StoryHtml(D));
    EXPECT_TRUE(QString(Body).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).contains(QStringLiteral("xy")))
        << qPrintable(Body);
}

// A drawing group whose container is longer than its stream is a damaged
// file.
TEST(WordFrames, DrawingGroupLongerThanStream)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("x\r")}};
    D.Tables[50] = U16(0x000F) + U16(0xF000) + U32(100000) + QByteArray(16, '\0');
    EXPECT_THROW(LoadWord(D.Build(), false), EHtOfficeFileCorrupted);
}

// A cropped JPEG is clipped by a div and shifted by the crop offsets.
TEST(WordFrames, CroppedInlineJpeg)
{
    const QByteArray Jpeg = QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray("pixels");
    const QByteArray Blip = Record(0x46A0, 0xF01D, QByteArray(16, '\x11') + QByteArray(1, '\xFF') + Jpeg);
    QByteArray Bse(36, '\0');
    PutU32(Bse, 28, 0xFFFFFFFF);
    const QByteArray Opt = Record(0x0023, 0xF00B, U16(256) + U32(0x4000) + U16(258) + U32(0x4000));
    const QByteArray Sp = Record(0x000F, 0xF004, Opt);
    const QByteArray BseRec = Record(0x0002, 0xF007, Bse + Blip);
    QByteArray Picf(68, '\0');
    PutU16(Picf, 4, 68);
    PutU16(Picf, 6, 100);
    PutU16(Picf, 28, 1500);
    PutU16(Picf, 30, 1500);
    PutU16(Picf, 32, 1000);
    PutU16(Picf, 34, 1000);
    QByteArray Data = Picf + Sp + BseRec;
    PutU32(Data, 0, quint32(Data.size()));

    TStoryDoc D;
    D.Paras = {{QStringLiteral("\x01\r")}};
    D.Runs = {{0, 1, Sprm(0x6A03, U32(0))}};
    D.Streams = {{QStringLiteral("Data"), Data}};
    auto Doc = LoadWord(D.Build(), false);
    QString Html;
    Doc->GetHTML(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral(
        "<div style=\"position:relative;display:inline-block;overflow:hidden;width:75px;height:75px;\">")))
        << qPrintable(Html.left(600));
    EXPECT_TRUE(Html.contains(QStringLiteral("style=\"position:absolute;left:-25px;top:-25px\"")))
        << qPrintable(Html.left(600));
    EXPECT_TRUE(Html.contains(QStringLiteral("src=\"data:image/jpeg;base64,"))) << qPrintable(Html.left(600));
    QByteArray Bytes;
    Doc->GetImageBytes(QStringLiteral("P0"), Bytes);
    EXPECT_EQ(Bytes, Jpeg);
}

// A text box story is converted inside its box; a table inside it leaves
// the main story's list alone.
TEST(WordFrames, TextBoxStory)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("a\x08"
                               "b\r")}};
    const QString Main = D.MainText();
    D.ExtraParas = {{QStringLiteral("In box\r")}, {QStringLiteral("\r")}};
    D.CcpTxbx = 8;
    QByteArray Boxes = U32(0) + U32(7) + U32(8);
    QByteArray Desc(22, '\0');
    PutU32(Desc, 14, 99);
    D.Tables[56] = Boxes + Desc + QByteArray(22, '\0');
    D.Tables[40] = Anchor(99, 1, 0, 2 << 5, int(Main.size()));
    auto Doc = LoadWord(D.Build(), false);
    QString Html;
    Doc->GetHTML(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("In box"))) << qPrintable(Html);
    TOfficeText Block;
    Doc->GetTextBlock(1 << 16, Block);
    EXPECT_EQ(Block.Text, QStringLiteral("In box\r"));
}

// Closing a frame at the top of its paragraph that holds nothing but blank
// paragraphs collapses it to height 0; text or a bordered box keeps it.
TEST(WordFrames, EmptyFrameCollapses)
{
    struct
    {
        const char* Inner;
        bool Collapsed;
    } Cases[] = {{"<div class=\"f0\">&nbsp;</div>", true},
                 {"<div>words</div>", false},
                 {"<div style=\"border:1px solid\"></div>", false},
                 {"<table><tr><td></td></tr></table>", false}};
    TStoryDoc D;
    D.Paras = {{QStringLiteral("x\r")}};
    auto Doc = LoadWord(D.Build(), false);
    for (const auto& C : Cases) {
        THtmlNode Holder(QStringLiteral("div"));
        THtmlNode* Frame = Holder.AddHTML(QStringLiteral("<div style=\"position:relative;top:0px;\">")
                                          + QLatin1String(C.Inner) + QStringLiteral("</div>"));
        ASSERT_NE(Frame, nullptr);
        Frame = Holder.FindNode(u"div")->AsHtmlNode();
        Doc->SetCurrent(Frame);
        TWordStoryCall Call;
        Doc->CloseFrame(Call);
        EXPECT_EQ(Doc->Current, &Holder);
        EXPECT_EQ(Frame->GetAttribute(u"style").contains(QStringLiteral("height:0px;")), C.Collapsed) << C.Inner;
        Doc->SetCurrent(nullptr);
    }
}

// A metafile picture is drawn at its display size.
TEST(WordFrames, MetafilePictureAtItsDisplaySize)
{
    const QByteArray Emf = EmptyWmf();
    const QByteArray Packed = qCompress(Emf).mid(4);
    QByteArray Header(34, '\0');
    PutU32(Header, 0, quint32(Emf.size()));
    const QByteArray Blip = Record(0x3D40, 0xF01A, QByteArray(16, '\x22') + Header + Packed);
    QByteArray Bse(36, '\0');
    PutU32(Bse, 28, 0xFFFFFFFF);
    QByteArray Picf(68, '\0');
    PutU16(Picf, 4, 68);
    PutU16(Picf, 6, 100);
    PutU16(Picf, 28, 3000);
    PutU16(Picf, 30, 1500);
    PutU16(Picf, 32, 500);
    PutU16(Picf, 34, 1000);
    QByteArray Data = Picf + Record(0x0002, 0xF007, Bse + Blip);
    PutU32(Data, 0, quint32(Data.size()));
    TStoryDoc D;
    D.Paras = {{QStringLiteral("\x01\r")}};
    D.Runs = {{0, 1, Sprm(0x6A03, U32(0))}};
    D.Streams = {{QStringLiteral("Data"), Data}};
    const QString Html = WordHtml(D.Build());
    EXPECT_TRUE(Html.contains(QStringLiteral("<svg"))) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("width=\"100\""))) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("height=\"100\""))) << qPrintable(Html);
}

// An OLE object whose location names its storage shows the metafile its
// storage keeps, at the size of the storage's picture header; without that
// header at the metafile's own extents; a storage that is missing leaves
// the character to the picture reader, which finds nothing.
TEST(WordFrames, OleObjectStoragePicture)
{
    QByteArray Meta(8, '\0');
    PutU16(Meta, 0, 8);     // anisotropic
    PutU16(Meta, 2, 2540);  // one inch
    PutU16(Meta, 4, 1270);
    Meta += EmptyWmf();
    QByteArray Pic(100, '\0');
    PutU32(Pic, 20, 1500);  // goal in twips
    PutU32(Pic, 24, 300);
    PutU32(Pic, 44, 2000);  // scale in thousandths
    PutU32(Pic, 48, 1000);
    struct TCase
    {
        bool WithHeader;
        quint32 Location;
        const char* Size;  // nullptr: nothing drawn
    } Cases[] = {{true, 1234, "height=\"20\" style=\"\" viewbox=\"0 0 200 20\" width=\"200\""},
                 {false, 1234, "height=\"48\" style=\"\" viewbox=\"0 0 96 48\" width=\"96\""},
                 {true, 99, nullptr}};
    for (const TCase& C : Cases) {
        TStoryDoc D;
        D.Paras = {{QStringLiteral("\x01\r")}};
        D.Runs = {{0, 1, Sprm(0x6A03, U32(C.Location)) + Sprm(0x080A, QByteArray(1, '\x01'))}};
        D.Streams = {{QStringLiteral("ObjectPool/_1234/\x03META"), Meta}};
        if (C.WithHeader)
            D.Streams.push_back({QStringLiteral("ObjectPool/_1234/\x03PIC"), Pic});
        const QString Html = WordHtml(D.Build());
        EXPECT_EQ(Html.contains(QStringLiteral("<svg")), C.Size != nullptr) << qPrintable(Html);
        if (C.Size) {
            EXPECT_TRUE(Html.contains(QLatin1String(C.Size))) << qPrintable(Html);
        }
    }
}

// A top-and-bottom wrapped object below its anchor takes its offsets as
// margins, so that the lines after it start below it; against the page
// its left offset counts from the page's margin.
TEST(WordFrames, TopAndBottomWrapTakesItsPlace)
{
    const QByteArray Page = Sprm(0xB021, U16(1440)) + Sprm(0xB022, U16(1440)) + Sprm(0xB01F, U16(11906));
    struct
    {
        quint16 Relation;  // horizontal: 0 margin, 1 page
        int LeftTwips;
        const char* Wrapper;
    } Cases[] = {{0, 2250, "<div style=\"margin-left:150px;margin-top:100px;\">"},
                 {1, 2250, "<div style=\"margin-left:54px;margin-top:100px;\">"},
                 {1, 900, "<div style=\"margin-left:0px;margin-top:100px;\">"}};
    for (const auto& C : Cases) {
        TStoryDoc D;
        D.Paras = {{QStringLiteral("\x08\r")}, {QStringLiteral("after\r")}};
        D.SectionEnds = {{int(D.MainText().size()), Page}};
        D.Tables[50] = DrawingGroup(1025);
        D.Tables[40] =
            Anchor(1025, 0, C.LeftTwips, quint16((1 << 5) | (C.Relation << 1)), int(D.MainText().size()), 1500);
        const QString Body = BodyOf(WordHtml<TShapeMarkerDocument>(D.Build()));
        EXPECT_TRUE(Body.contains(QLatin1String(C.Wrapper))) << qPrintable(Body);
    }
}

// The paragraphs sharing a frame are counted; empty ones do not count.
TEST(WordFrames, FrameRunSkipsEmptyParagraphs)
{
    const QByteArray Frame = Sprm(0x841A, U16(3000)) + Sprm(0x8419, U16(300));
    struct
    {
        QString Middle;
        int Run;
    } Cases[] = {{QStringLiteral("\r"), 3}, {QStringLiteral("text\r"), 4}};
    for (const auto& C : Cases) {
        TStoryDoc D;
        D.Paras = {{QStringLiteral("a\r"), Frame},
                   {C.Middle, Frame},
                   {QStringLiteral("b\r"), Frame},
                   {QStringLiteral("c\r"), Frame},
                   {QStringLiteral("after\r")}};
        auto Doc = LoadWord(D.Build(), false);
        QString Html;
        Doc->GetHTML(Html);
        EXPECT_EQ(Doc->FrameRunLength, C.Run) << qPrintable(Html);
    }
}

// A top-and-bottom wrapped object above the first line of a table cell
// moves down into the cell, and a cell holding only the object keeps a
// line's height below it (the 10 pt default size, 1.15 lines); outside a
// cell it keeps its place. Either way it stands in a block of its own.
TEST(WordFrames, InlineWrapClampedInCell)
{
    struct
    {
        bool InCell;
        const char* Wrapper;
        bool Raised;
    } Cases[] = {{true, "<div style=\"margin-left:0px;margin-top:0px; margin-bottom: 15.33px;\">", false},
                 {false, "<div style=\"margin-left:0px;margin-top:0px;\">", true}};
    for (const auto& C : Cases) {
        TStoryDoc D;
        const QByteArray InTable = Sprm(0x2416, Byte(1));
        if (C.InCell) {
            QByteArray Def(1, char(1));
            Def += U16(0) + U16(3000) + QByteArray(20, '\0');
            D.Paras = {{QStringLiteral("\x08\x07"), InTable},
                       {QString(QChar(0x07)),
                        InTable + Sprm(0x2417, Byte(1)) + Sprm(0xD608, U16(quint16(Def.size() + 1)) + Def)},
                       {QStringLiteral("after\r")}};
        } else {
            D.Paras = {{QStringLiteral("\x08\r")}, {QStringLiteral("after\r")}};
        }
        D.SectionEnds = {{int(D.MainText().size()), {}}};
        D.Tables[50] = DrawingGroup(1025);
        D.Tables[40] = Anchor(1025, 0, 0, 1 << 5, int(D.MainText().size()), -300);
        const QString Body = BodyOf(WordHtml<TShapeMarkerDocument>(D.Build()));
        EXPECT_TRUE(Body.contains(QLatin1String(C.Wrapper))) << qPrintable(Body);
        EXPECT_EQ(Body.contains(QStringLiteral("t=\"-20\"")), C.Raised) << qPrintable(Body);
    }
}
