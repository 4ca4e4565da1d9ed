/*
 * Checks the binary format of recorded drawing lists by saving a list to bytes, loading it into a
 * fresh list and comparing the two by bytes, record types, fields or replayed calls. The fixture
 * supplies the save and load steps and a broad recording that several tests share. Other tests
 * feed hand-written hex, which pins the layout: a four-byte little-endian record count, then for
 * each record a two-byte kind and its payload. Damaged or shortened input has to end in
 * EHtMetaStreamError. The last tests also cover the pen helpers that work out dash patterns and
 * decide when a pen needs a full copy.
 */
#include "meta_test_support.h"

#include "pressbench/canvas/meta_image_records.h"
#include "pressbench/canvas/meta_stream.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/css/background_transform_shadow.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

class MetaStream : public TMetaTest
{
protected:
    static QByteArray Save(const THtMetaList& List)
    {
        QBuffer Buffer;
        Buffer.open(QIODevice::WriteOnly);
        List.SavetoStream(Buffer);
        return Buffer.data();
    }
    void Load(const QByteArray& Data, THtMetaList& List)
    {
        QBuffer Buffer;
        // QBuffer ignores setData while it is open, so the bytes must be set before open.
        Buffer.setData(Data);
        Buffer.open(QIODevice::ReadOnly);
        // Fonts comes from the base fixture, which is why Load, unlike Save, can't be static. The
        // loader gets it so that text records can be tied to font objects again.
        List.LoadfromStream(Buffer, TTestCanvas::StaticClass(), &Fonts);
    }
    // fromHex skips characters that aren't hex digits, so the literals can use spaces to separate
    // fields: "0600 01" gives the three bytes 06 00 01.
    static QByteArray Hex(const char* Text) { return QByteArray::fromHex(Text); }

    // One recording with every kind the stream restores.
    void RecordEveryKind(THtMetaCanvas& Canvas)
    {
        THtCustomPath Path;
        Path.MoveTo(1, 2);
        Path.LineTo(30, 2);
        Path.AddBeziers(std::vector<TPointF>{{31, 3}, {32, 8}, {30, 10}});
        Path.CloseFigure();
        THtBrush Gradient;
        Gradient.CreateGradient(TRectF{0, 0, 10, 10}, 0, 0, 45, TRectF{0, 0, 20, 20});
        Gradient.SetGradientColors({0, 0.5f, 1}, {0xFF000000, 0x80FF0000, 0xFFFFFFFF});
        THtBrush Radial;
        THtMatrixData M;
        M.Init(2, 0, 0, 1, 3, 4);
        Radial.CreateRadialGradient(1, 2, 3, 4, 5, 6, 7, M);
        Radial.SetGradientColors({0, 1}, {0xFF0000FF, 0xFF00FF00});
        THtBrush Solid;
        Solid.Create(0xFF123456);
        THtPen Pen;
        Pen.Create(0xFF654321, 3);
        Pen.SetDashes({6, 3});
        Pen.SetLineJoin(ljRound);
        Pen.SetLineCap(lcSquare);
        Pen.SetDashOffset(1.5f);
        THtPen Plain;
        Plain.Create(0xFF000000, 1);

        THtTextStyle S = Style(0xFF102030);
        S.Opacity = 0.75f;
        S.DecorationColor = 0xFFAABBCC;
        S.WritingMode = wmVerticalRL;
        S.ShadowX = 2;
        Canvas.DrawString(QStringLiteral("Text \u00E9"), TRectF{1, 2, 3, 4}, *Font(), S, 1, -1);
        Canvas.FillPath(Gradient, Path);
        Canvas.StrokePath(Pen, Radial, Path);
        Canvas.DrawPath(Plain, Path);
        Canvas.DrawLine(Pen, 1, 2, 3, 4);
        Canvas.SaveState();
        Canvas.TranslateTransform(5, 6);
        Canvas.RestoreState();
        Canvas.IntersectClip(TRectF{0, 0, 50, 60});
        Canvas.IntersectClip(Path);
        Canvas.FillEllipse(Radial, 1, 2, 3, 4);
        Canvas.DrawEllipse(Pen, 1, 2, 3, 4);
        Canvas.FillRectangle(Solid, 1, 2, 3, 4);
        Canvas.FillRoundRect(Gradient, TRectF{1, 2, 5, 6}, 1, 2);
        Canvas.DrawRectangle(Plain, 1, 2, 3, 4);
        Canvas.RoundRect(Pen, TRectF{1, 2, 5, 6}, 1, 1);
    }
};

TEST_F(MetaStream, EveryKindRoundTripsByteForByte)
{
    THtMetaCanvas Canvas;
    RecordEveryKind(Canvas);
    const QByteArray First = Save(*Canvas.Meta());
    THtMetaList Loaded(true);
    Load(First, Loaded);
    ASSERT_EQ(Loaded.Count(), Canvas.Meta()->Count());
    for (qint32 i = 0; i < Loaded.Count(); ++i) {
        const THtMetaCanvasRec& Got = *Loaded.GetRec(i);
        const THtMetaCanvasRec& Recorded = *Canvas.Meta()->GetRec(i);
        // typeid on a reference to a polymorphic object gives its dynamic type, so this compares
        // the concrete record classes and not the common base.
        EXPECT_EQ(typeid(Got), typeid(Recorded)) << i;
    }
    // Saving the loaded list again also covers fields without a check of their own below: a
    // written value that the loader dropped or changed would alter these bytes.
    EXPECT_EQ(Save(Loaded), First);

    const auto& Text = static_cast<const THtMetaTextRec&>(*Loaded.GetRec(0));
    EXPECT_EQ(Text.Text, QStringLiteral("Text \u00E9"));
    // Compares identity, not font properties: the loader has to find the very font object that was
    // used for recording.
    EXPECT_EQ(Text.Font, Font());
    EXPECT_FLOAT_EQ(Text.Opacity, 0.75f);
    // The decoration colour of the style ends up in the record's UnderlineColor.
    EXPECT_EQ(Text.UnderlineColor, 0xFFAABBCCu);
    EXPECT_EQ(Text.TextStyle().WritingMode, wmVerticalRL);
}

TEST_F(MetaStream, LoadedListsReplayLikeTheRecording)
{
    THtMetaCanvas Canvas;
    RecordEveryKind(Canvas);
    THtMetaList Loaded(true);
    Load(Save(*Canvas.Meta()), Loaded);
    TTestCanvas Original;
    TTestCanvas Replayed;
    BeginView(Original);
    BeginView(Replayed);
    Canvas.Meta()->Play(Original, 0.5f);
    Loaded.Play(Replayed, 0.5f);
    EXPECT_EQ(Replayed.PathPoints(), Original.PathPoints());
    // Must be an ASSERT, since the loop below indexes both call lists by the size of one.
    ASSERT_EQ(Replayed.Calls.size(), Original.Calls.size());
    for (std::size_t i = 0; i < Original.Calls.size(); ++i) {
        EXPECT_EQ(Replayed.Calls[i].Color, Original.Calls[i].Color) << i;
        EXPECT_EQ(Replayed.Calls[i].BrushColors, Original.Calls[i].BrushColors) << i;
    }
}

TEST_F(MetaStream, DocumentedLosses)
{
    THtMetaCanvas Canvas;
    THtBrush Fill;
    Fill.Create(0xFF00FF00);
    const std::vector<float> Spacing{1, 2};
    Canvas.DrawStringEx(QStringLiteral("ab"), TRectF{0, 0, 20, 20}, *Font(), Style(), Spacing, &Fill, nullptr, 1, 2);
    Canvas.DrawLink(TRectF{0, 0, 5, 5}, QStringLiteral("#a"), false);
    THtCustomPath Shape;
    Shape.AddRectangle(0, 0, 5, 5);
    THtShadowProps Shadow;
    Shadow.R = TRectF{0, 0, 5, 5};
    Shadow.Blur = 2;
    Canvas.DrawShadow(&Shape, Shadow);
    const QByteArray Data = Save(*Canvas.Meta());
    // The header counts records as saved, not as loadable: it says 3 here, while loading yields 1.
    // Count() after a load can therefore be lower than the number in the stream.
    EXPECT_EQ(Data.left(4), Hex("03000000")) << "the link and the shadow are counted";
    EXPECT_EQ(Data.right(4), Hex("0000 0000")) << "and written as bare kinds 0";
    THtMetaList Loaded(true);
    Load(Data, Loaded);
    ASSERT_EQ(Loaded.Count(), 1);
    const THtMetaCanvasRec& Rec = *Loaded.GetRec(0);
    EXPECT_EQ(typeid(Rec), typeid(THtMetaTextRec));
}

TEST_F(MetaStream, FillImageRecordsLoadAsImageRecords)
{
    THtImage Image;
    Image.Width = 4;
    Image.Height = 2;
    TElementBackground Background;
    THtMetaList List(true);
    List.Add(std::make_unique<THtMetaFillImageRec>(TRectF{1, 2, 3, 4}, &Image, 5, 6, Background, 0.5f, 7));
    THtMetaList Loaded(true);
    Load(Save(List), Loaded);
    ASSERT_EQ(Loaded.Count(), 1);
    const auto& Rec = static_cast<const THtMetaImageRec&>(*Loaded.GetRec(0));
    EXPECT_EQ(typeid(Rec), typeid(THtMetaImageRec));
    // The source rectangle comes back as zeros, while the target rectangle and the opacity keep
    // their values.
    EXPECT_EQ(RectText(Rec.RSource), QStringLiteral("0,0,0,0"));
    EXPECT_EQ(RectText(Rec.RDest), QStringLiteral("1,2,3,4"));
    EXPECT_FLOAT_EQ(Rec.Opacity, 0.5f);
}

TEST_F(MetaStream, ExactBytesOfSmallRecords)
{
    THtMetaList List(true);
    List.Add(std::make_unique<THtMetaStateRec>(true));
    THtMatrixData M;
    M.Translate(1, 0);
    List.Add(std::make_unique<THtMetaMatrixRec>(M));
    // Count 2, then kind 6 with one byte for the save flag, then kind 5 with six floats (1, 0, 0,
    // 1, 1, 0, where 0000803f is 1.0) and four closing bytes. Changing a field's width or order
    // breaks this even when saving and loading still agree with each other.
    EXPECT_EQ(Save(List), Hex("02000000"
                              "0600"
                              "01"
                              "0500"
                              "0000803f 00000000 00000000 0000803f 0000803f 00000000"
                              "01 000000"));
}

TEST_F(MetaStream, PenDashesStayRelativeToTheWidth)
{
    THtPen Pen;
    Pen.Create(0xFF000000, 3);
    Pen.AssignDashes({2, 1});
    THtMetaList List(true);
    List.Add(std::make_unique<THtMetaLineRec>(Pen, 0, 0, 1, 1));
    // The first record must already hold its own copy of the pen. If it shared this one, width 0
    // would cost it the dashes expected below.
    Pen.SetWidth(0);
    List.Add(std::make_unique<THtMetaLineRec>(Pen, 0, 0, 1, 1));
    THtMetaList Loaded(true);
    Load(Save(List), Loaded);
    // Dashes are multiples of the pen width, so the loaded pen must show 2, 1 again and not the
    // scaled lengths 6, 3.
    EXPECT_EQ(static_cast<THtMetaLineRec*>(Loaded.GetRec(0))->Pen->Dashes, (std::vector<float>{2, 1}));
    EXPECT_TRUE(static_cast<THtMetaLineRec*>(Loaded.GetRec(1))->Pen->Dashes.empty())
        << "a pen of width 0 loses its dashes";
}

TEST_F(MetaStream, KindsWithoutRecordsAreSkipped)
{
    THtMetaList Loaded(true);
    // Three counted records of kinds 0, 12 and 6. The first two have no payload here, so the
    // loader must go straight on to the next kind; only the state record, with flag 0, remains.
    Load(Hex("03000000 0000 0c00 0600 00"), Loaded);
    ASSERT_EQ(Loaded.Count(), 1);
    EXPECT_FALSE(static_cast<THtMetaStateRec*>(Loaded.GetRec(0))->Save);
}

TEST_F(MetaStream, TruncatedStreamsAreRejected)
{
    THtMetaCanvas Canvas;
    RecordEveryKind(Canvas);
    const QByteArray Data = Save(*Canvas.Meta());
    // Starts at 0, so an empty stream must throw too. A cut exactly between two records also
    // fails, because the count at the front still promises more.
    for (qsizetype Size = 0; Size < Data.size(); ++Size) {
        THtMetaList Loaded(true);
        EXPECT_THROW(Load(Data.left(Size), Loaded), EHtMetaStreamError) << Size;
    }
}

TEST_F(MetaStream, OversizedAndCorruptValuesAreRejected)
{
    // Each case is well formed up to the one bad value. The lengths are little-endian: ffffff7f is
    // 2147483647 and ffffff0f is 268435455, far more than the bytes that follow.
    const std::pair<const char*, const char*> Cases[] = {
        {"record count", "ffffffff 0600 01"},
        {"string length", "01000000 0100 ffffff7f"},
        {"image size", "01000000 0400 00000000000000000000000000000000 00000000000000000000000000000000 0000803f "
                       "ffffffff"},
        {"dash count", "01000000 0300 00000000000000000000000000000000 00 00 ff000000 0000803f 00 00000000 00 "
                       "ffffff0f"},
        {"pen join", "01000000 0300 00000000000000000000000000000000 09"},
        {"matrix flags", "01000000 0500 000000000000000000000000000000000000000000000000 07 000000"},
    };
    for (const auto& [What, Bytes] : Cases) {
        THtMetaList Loaded(true);
        try {
            Load(Hex(Bytes), Loaded);
            ADD_FAILURE() << What << " was accepted";
        } catch (const EHtMetaStreamError& E) {
            EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Corrupt meta stream"))) << What;
        }
    }
}

// A pipe-like device: its size is unknown, so counts cannot be checked
// against it in advance.
class TSequentialDevice : public QIODevice
{
public:
    explicit TSequentialDevice(const QByteArray& AData) : FData(AData) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* Data, qint64 MaxSize) override
    {
        // Hands out no more than what is left, so a read past the end comes back short, and then
        // with 0 bytes.
        const qint64 Size = std::min<qint64>(MaxSize, FData.size() - FAt);
        std::memcpy(Data, FData.constData() + FAt, size_t(Size));
        FAt += Size;
        return Size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FData;
    qint64 FAt = 0;
};

TEST_F(MetaStream, SequentialDevicesFailAtTheEndOfTheData)
{
    // The same string length as in the corrupt cases above, but followed by only four bytes. The
    // error is a different one here, since the shortage shows only while reading.
    TSequentialDevice Buffer(Hex("01000000 0100 ffffff7f 41004200"));
    THtMetaList Loaded(true);
    try {
        Loaded.LoadfromStream(Buffer, TTestCanvas::StaticClass(), &Fonts);
        ADD_FAILURE() << "accepted";
    } catch (const EHtMetaStreamError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Meta stream ends unexpectedly"));
    }

    TSequentialDevice Whole(Hex("01000000 0600 01"));
    Loaded.LoadfromStream(Whole, TTestCanvas::StaticClass(), &Fonts);
    // Loaded also took the failed load above, so a count of 1 shows that nothing of it remains in
    // the list.
    EXPECT_EQ(Loaded.Count(), 1);
}

TEST_F(MetaStream, ResolvePenDashes)
{
    const float Inf = std::numeric_limits<float>::infinity();
    struct TCase
    {
        const char* Name;
        float Width;
        std::vector<float> Dashes;
        float Offset;
        bool Result;
        std::vector<float> Pattern;
        float ResultOffset;
    };
    const TCase Cases[] = {
        {"odd count doubled", 2, {1, 2, 3}, 25, true, {2, 4, 6, 2, 4, 6}, 1},
        {"negative offset", 1, {2, 2}, -1, true, {2, 2}, 3},
        {"negative entry", 2, {1, -1}, 0, false, {}, 0},
        {"width 0", 0, {1, 2}, 0, false, {}, 0},
        {"infinite offset", 2, {1, 2}, Inf, false, {}, 0},
        {"all zero", 2, {0, 0}, 0, false, {}, 0},
        {"no dashes", 2, {}, 0, false, {}, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        THtPen Pen;
        Pen.Create(0xFF000000, C.Width);
        Pen.AssignDashes(C.Dashes);
        Pen.SetDashOffset(C.Offset);
        // Starting from 99 shows that a rejected pen clears both outputs, to an empty pattern and
        // offset 0, and doesn't leave old values in place.
        std::vector<float> Pattern{99};
        float Offset = 99;
        EXPECT_EQ(ResolvePenDashes(Pen, Pattern, Offset), C.Result);
        EXPECT_EQ(Pattern, C.Pattern);
        EXPECT_FLOAT_EQ(Offset, C.ResultOffset);
    }
}

TEST_F(MetaStream, FullPenTest)
{
    THtPen Pen;
    Pen.Create(0xFF000000, 1);
    EXPECT_FALSE(PenNeedsFullCopy(Pen));
    Pen.SetSvgStroke(true);
    EXPECT_FALSE(PenNeedsFullCopy(Pen));
    // A changed join counts only together with the SVG stroke flag: neither the flag alone nor the
    // round join alone asks for a full copy. The dotted style set at the end does so without the
    // flag.
    Pen.SetLineJoin(ljRound);
    EXPECT_TRUE(PenNeedsFullCopy(Pen));
    Pen.SetSvgStroke(false);
    EXPECT_FALSE(PenNeedsFullCopy(Pen));
    Pen.SetStyle(hpsDot);
    EXPECT_TRUE(PenNeedsFullCopy(Pen));
}

TEST_F(MetaStream, ClipPathsKeepTheirClipFlag)
{
    // Both values are tried, so a loader that always created paths with one fixed flag would fail.
    for (const bool ForClip : {false, true}) {
        auto Path = std::make_unique<THtCustomPath>(ForClip);
        Path->AddRectangle(2, 2, 20, 20);
        THtMetaList List(true);
        List.Add(std::make_unique<THtMetaClipRec>(TRectF{0, 0, 50, 60}, std::move(Path)));
        THtMetaList Loaded(true);
        Load(Save(List), Loaded);
        ASSERT_EQ(Loaded.Count(), 1);
        const auto& Clip = static_cast<const THtMetaClipRec&>(*Loaded.GetRec(0));
        ASSERT_TRUE(Clip.Path);
        EXPECT_EQ(Clip.Path->ForClip(), ForClip);
    }
}
