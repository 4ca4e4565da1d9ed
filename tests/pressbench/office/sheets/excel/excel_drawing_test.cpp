#include "excel_test_support.h"

#include "pressbench/dom/ht_base64.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/word/officeart_shape.h"

#include <gtest/gtest.h>

using namespace biff;

namespace {

// One drawing-layer record: version and instance, type, payload.
QByteArray Art(int Instance, int Type, const QByteArray& Payload, int Version = 0)
{
    return U16((Instance << 4) | Version) + U16(Type) + U32(quint32(Payload.size())) + Payload;
}

QByteArray Container(int Type, const QByteArray& Children)
{
    return Art(0, Type, Children, 0xF);
}

// A sheet anchor: columns and rows with offsets in 1/1024 of the column
// and 1/256 of the row.
QByteArray Anchor(int ColL, int DxL, int RowT, int DyT, int ColR, int DxR, int RowB, int DyB)
{
    return Art(0, 0xF010,
               U16(0) + U16(ColL) + U16(DxL) + U16(RowT) + U16(DyT) + U16(ColR) + U16(DxR) + U16(RowB) + U16(DyB));
}

// A property table of simple properties (id, value).
QByteArray Properties(const std::vector<std::pair<int, quint32>>& Props)
{
    QByteArray Table;
    for (const auto& [Id, Value] : Props)
        Table += U16(Id) + U32(Value);
    return Art(int(Props.size()), 0xF00B, Table, 3);
}

QByteArray ShapeRecord(int Type, int Id, quint32 Flags)
{
    return Art(Type, 0xF00A, U32(quint32(Id)) + U32(Flags), 2);
}

QByteArray Obj(int Kind, int Id)
{
    return U16(0x15) + U16(0x12) + U16(Kind) + U16(Id) + U16(0x6011) + QByteArray(12, '\0') + U32(0);
}

const QByteArray PngBytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("picture body");

// The drawing group: one picture-store entry holding a PNG picture.
QByteArray DrawingGroup()
{
    const QByteArray Blip = Art(0x6E0, 0xF01E, QByteArray(16, 'u') + QByteArray(1, '\xFF') + PngBytes);
    const QByteArray Entry = QByteArray(1, char(6)) + QByteArray(1, char(6)) + QByteArray(16, 'u') + U16(0)
                             + U32(quint32(Blip.size())) + U32(1) + U32(0) + QByteArray(1, '\0') + QByteArray(1, '\0')
                             + QByteArray(2, '\0');
    return Container(0xF000, Art(0, 0xF006, U32(1026) + U32(2) + U32(2) + U32(1))
                                 + Container(0xF001, Art(6, 0xF007, Entry + Blip, 2)));
}

// A shape container: its records, the client data and, for a shape with
// text, the client text box.
QByteArray Sp(const QByteArray& Children, bool WithText = false)
{
    return Container(0xF004, Children + Art(0, 0xF011, {}) + (WithText ? Art(0, 0xF00D, {}) : QByteArray()));
}

struct TDrawn
{
    QByteArray Container;  // a shape or group container
    int Kind;              // of its object record
};

// A worksheet of 64-pixel columns, 32-pixel rows by default and RowRecords
// rows of 20 pixels from row 0, with a label in A1, then the drawing: per container an MSODRAWING piece up to its
// client data and an OBJ record; with a text, a piece with the client text box and a text object whose characters and
// runs follow in CONTINUE records.
QByteArray Workbook(const std::vector<TDrawn>& Shapes, const QString& BoxText = {}, int RowRecords = 10)
{
    TBuilder B = SheetBook();
    B.Add(0x00EB, DrawingGroup());
    B.Eof();
    B.Bof(0x10);
    B.Add(0x0225, U16(0) + U16(480));
    B.Add(0x0055, U16(8));
    for (int r = 0; r < RowRecords; ++r)
        B.Row(r, 1, 0x0140, 300);
    B.Label(0, 0, QStringLiteral("cell"));
    QByteArray Spgr = Sp(Art(0, 0xF009, QByteArray(16, '\0'), 1) + ShapeRecord(0, 1024, 0x5));
    std::vector<qsizetype> Ends;
    for (const TDrawn& D : Shapes) {
        Spgr += D.Container;
        Ends.push_back(Spgr.size());
    }
    const QByteArray Dg = Container(0xF002, Art(1, 0xF008, U32(2) + U32(1025)) + Container(0xF003, Spgr));
    const qsizetype Prefix = Dg.size() - Spgr.size();
    const int TextBox = BoxText.isEmpty() ? 0 : 8;
    qsizetype At = 0;
    for (std::size_t i = 0; i < Shapes.size(); ++i) {
        const qsizetype Cut = Prefix + Ends[i] - TextBox;
        B.Add(0x00EC, Dg.mid(At, Cut - At));
        B.Add(0x005D, Obj(Shapes[i].Kind, int(i) + 1));
        At = Cut;
        if (TextBox) {
            B.Add(0x00EC, Dg.mid(At, TextBox));
            At += TextBox;
            B.Add(0x01B6,
                  U16(0x0212) + U16(0) + QByteArray(6, '\0') + U16(int(BoxText.size())) + U16(16) + U16(0) + U32(0));
            B.Add(0x003C, Chars(BoxText, false));
            B.Add(0x003C, U16(0) + U16(0) + U32(0) + U16(int(BoxText.size())) + U16(0) + U32(0));
        }
    }
    B.Eof();
    return B.Workbook();
}

std::unique_ptr<TExcelDocument> LoadWithDrawings(const QByteArray& Bytes)
{
    InitHtUtilities();
    CreateOfficeLocks();  // the preset geometries of drawn shapes
    auto Doc = std::make_unique<TExcelDocument>();
    Doc->LoadfromBytes(Bytes);
    return Doc;
}

QString Html(TExcelDocument& Doc)
{
    QString Result;
    Doc.GetHTML(Result);
    return Result;
}

// The markup of the table row of a 0-based index.
QString RowHtml(const QString& Html, int Row)
{
    qsizetype At = Html.indexOf(QStringLiteral("<tr"));
    for (int r = 0; r < Row && At >= 0; ++r)
        At = Html.indexOf(QStringLiteral("<tr"), At + 1);
    if (At < 0)
        return {};
    return Html.mid(At, Html.indexOf(QStringLiteral("</tr>"), At) - At);
}

const QByteArray PictureShape = Sp(ShapeRecord(75, 1025, 0xA00) + Properties({{0x4104, 1}, {0x01FF, 0x00080000}})
                                   + Anchor(1, 256, 2, 64, 3, 512, 5, 128));

QByteArray Filled(quint32 Color, const QByteArray& Place, std::vector<std::pair<int, quint32>> More = {})
{
    More.insert(More.begin(), {0x0181, Color});
    return ShapeRecord(1, 1025, 0xA00) + Properties(More) + Place;
}

}  // namespace

TEST(ExcelDrawing, PictureFromTheStoreAtItsCellAnchor)
{
    auto Doc = LoadWithDrawings(Workbook({{PictureShape, 0x08}}));
    ASSERT_EQ(Doc->Pictures.size(), 1u);
    EXPECT_EQ(Doc->Pictures[0].Kind, QStringLiteral("PNG"));
    const QString Out = Html(*Doc);
    const QString Row = RowHtml(Out, 2);
    // Column B, row 3: a quarter of B's 64 pixels and a quarter of the
    // 20-pixel row in, to half of column D and half of row 6.
    const qsizetype Cell = Row.indexOf(QStringLiteral("<td"), Row.indexOf(QStringLiteral("<td")) + 1);
    ASSERT_GE(Cell, 0) << qPrintable(Row);
    const QString B3 = Row.mid(Cell);
    EXPECT_TRUE(B3.contains(QStringLiteral("left: 16px; top: 5px; width: 144px; height: 65px;"))) << qPrintable(B3);
    EXPECT_TRUE(B3.contains(QStringLiteral("data:image/png;base64,") + Base64EncodeRaw(PngBytes))) << qPrintable(B3);
    EXPECT_EQ(Out.count(QStringLiteral("<img")), 1);
}

TEST(ExcelDrawing, TextBoxTextInItsBox)
{
    const QByteArray Box =
        Sp(ShapeRecord(202, 1025, 0xA00) + Properties({{0x0181, 0x00FFFF}}) + Anchor(0, 0, 4, 0, 2, 0, 7, 0), true);
    auto Doc = LoadWithDrawings(Workbook({{Box, 0x06}}, QStringLiteral("Boxed\nwords")));
    const QString Row = RowHtml(Html(*Doc), 4);
    EXPECT_TRUE(Row.contains(QStringLiteral("Boxed<br>words"))) << qPrintable(Row);
    EXPECT_TRUE(Row.contains(QStringLiteral("background: #ffff00;"))) << qPrintable(Row);
    EXPECT_TRUE(Row.contains(QStringLiteral("left: 0px; top: 0px; width: 128px; height: 60px;"))) << qPrintable(Row);
    QString Text;
    Doc->GetText(Text, nullptr);
    EXPECT_TRUE(Text.contains(QStringLiteral("Boxed"))) << qPrintable(Text);
}

TEST(ExcelDrawing, ChartsNotesControlsAndHiddenShapesDrawNothing)
{
    const QByteArray Place = Anchor(1, 0, 1, 0, 2, 0, 2, 0);
    const struct
    {
        QByteArray Shape;
        int Kind;
        bool Drawn;
    } Cases[] = {
        {Filled(0xFF, Place), 0x02, true},
        {Filled(0xFF, Place), 0x05, false},
        {Filled(0xFF, Place), 0x19, false},
        {Filled(0xFF, Place), 0x14, false},
        {Filled(0xFF, Place, {{0x03BF, 0x00020002}}), 0x02, false},
    };
    for (const auto& C : Cases) {
        auto Doc = LoadWithDrawings(Workbook({{Sp(C.Shape), C.Kind}}));
        EXPECT_EQ(Html(*Doc).contains(QStringLiteral("background: #ff0000;")), C.Drawn) << C.Kind;
    }
}

TEST(ExcelDrawing, GroupMembersSitAtTheirChildAnchors)
{
    const QByteArray Head = Sp(Art(0, 0xF009, U32(0) + U32(0) + U32(1000) + U32(1000), 1) + ShapeRecord(0, 1025, 0x201)
                               + Anchor(1, 0, 1, 0, 3, 0, 6, 0));
    const auto Member = [](quint32 Color, int Left) {
        return Sp(Filled(Color, Art(0, 0xF00F, U32(quint32(Left)) + U32(0) + U32(quint32(Left + 500)) + U32(500))));
    };
    const QByteArray Group = Container(0xF003, Head + Member(0xFF, 0) + Member(0xFF00, 500));
    auto Doc = LoadWithDrawings(Workbook({{Group, 0x00}}));
    const QString Row = RowHtml(Html(*Doc), 1);
    // The group spans 128 by 100 pixels; each member is half of it wide.
    const qsizetype Red = Row.indexOf(QStringLiteral("background: #ff0000;"));
    const qsizetype Green = Row.indexOf(QStringLiteral("background: #00ff00;"));
    ASSERT_GE(Red, 0) << qPrintable(Row);
    ASSERT_GT(Green, Red) << qPrintable(Row);
    EXPECT_TRUE(Row.mid(Red).contains(QStringLiteral("left: 0px; top: 0px; width: 64px; height: 50px;")))
        << qPrintable(Row);
    EXPECT_TRUE(Row.mid(Green).contains(QStringLiteral("left: 64px; top: 0px; width: 64px; height: 50px;")))
        << qPrintable(Row);
}

TEST(ExcelDrawing, RowsWithoutRecordsTakeTheDefaultHeight)
{
    auto Doc = LoadWithDrawings(Workbook({{Sp(Filled(0xFF, Anchor(1, 0, 2, 128, 2, 0, 5, 0))), 0x02}}, {}, 0));
    const QString Out = Html(*Doc);
    EXPECT_TRUE(Out.contains(QStringLiteral("#sheet0 tr {height:32px}"))) << qPrintable(Out);
    const QString Row = RowHtml(Out, 2);
    EXPECT_TRUE(Row.contains(QStringLiteral("left: 0px; top: 16px; width: 64px; height: 80px;"))) << qPrintable(Row);
    // The rows the drawing reaches are kept.
    EXPECT_FALSE(RowHtml(Out, 5).isEmpty());
}

TEST(ExcelDrawing, ShapeColoursNameThePalette)
{
    const struct
    {
        quint32 Color;
        const char* Css;
    } Cases[] = {
        {0x08000041, "#ffffff"},  // the system window colour
        {0x0800000A, "#ff0000"},  // the default palette
        {0x0800003F, "#333333"},
    };
    for (const auto& C : Cases) {
        auto Doc = LoadWithDrawings(Workbook({{Sp(Filled(C.Color, Anchor(1, 0, 1, 0, 2, 0, 2, 0))), 0x02}}));
        EXPECT_TRUE(Html(*Doc).contains(QStringLiteral("background: ") + QLatin1String(C.Css) + u';')) << C.Css;
    }
}

TEST(ExcelDrawing, TextOnlyReadsSkipDrawings)
{
    auto Doc = LoadWorkbook(Workbook({{PictureShape, 0x08}}));
    EXPECT_TRUE(Doc->Pictures.empty());
    EXPECT_FALSE(Html(*Doc).contains(QStringLiteral("<img")));
}

TEST(ExcelDrawing, DamagedDrawingsAreReadAsFarAsTheyGo)
{
    const QByteArray Good = Workbook({{PictureShape, 0x08}});
    // Every byte of the drawing records in turn made 0xFF: lengths, types
    // and anchors out of range must neither raise nor hang.
    const qsizetype First = Good.indexOf(QByteArray("\x0F\x00\x02\xF0", 4));
    ASSERT_GT(First, 0);
    for (qsizetype i = First; i < First + 200 && i < Good.size(); ++i) {
        QByteArray Bad = Good;
        Bad[i] = char(0xFF);
        auto Doc = LoadWithDrawings(Bad);
        EXPECT_NO_THROW(Html(*Doc)) << i;
    }
}
