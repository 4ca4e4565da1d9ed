/*
 * Checks a canvas that turns drawing calls into records and plays them later on another canvas.
 * Records go to the list Meta() returns, which is a scene's list, a list given by SetMeta, or the
 * current page's list while paging. The tests look at the records by index and class, or prepare a
 * player with BeginView, call Play and compare the calls that reached it. A player of the same
 * classes can take recorded objects as they are, while TForeignCanvas has font and path classes of
 * its own and needs them converted.
 */
#include "meta_test_support.h"

#include "pressbench/canvas/meta_image_records.h"
#include "pressbench/canvas/meta_text_records.h"

#include <typeinfo>

class MetaCanvas : public TMetaTest
{
protected:
    // The records of the canvas's current list.
    static std::vector<THtMetaCanvasRec*> Recs(const THtMetaCanvas& Canvas)
    {
        // The pointers are borrowed and last only as long as the list keeps its records. A canvas
        // without a list gives an empty result.
        std::vector<THtMetaCanvasRec*> Result;
        for (qint32 i = 0; Canvas.Meta() && i < Canvas.Meta()->Count(); ++i)
            Result.push_back(Canvas.Meta()->GetRec(i));
        return Result;
    }
    // A black-to-white linear gradient fill of Path.
    static void FillWithGradient(THtCanvas& Canvas, THtPath& Path)
    {
        // The brush dies at the end of this call, so a record played later must hold its own.
        THtBrush Gradient;
        Gradient.CreateGradient(TRectF{0, 0, 10, 10}, 0, 0, 90, TRectF{0, 0, 10, 10});
        Gradient.SetGradientColors({0, 1}, {0xFF000000, 0xFFFFFFFF});
        Canvas.FillPath(Gradient, Path);
    }
    // Every field of a shadow, so that a replayed one compares whole.
    static QString ShadowText(const THtShadowProps& P)
    {
        // A field added to THtShadowProps has to be added here too, or a difference in it goes
        // unseen.
        QStringList Fields{RectText(P.R)};
        for (const float V : {P.MaxBorderRadius, P.HOffset, P.VOffset, P.Blur, P.Spread})
            Fields += QString::number(V);
        for (const quint32 V : {quint32(P.OneBorderRadius), P.Color, P.BackgroundColor, quint32(P.Opacity),
                                quint32(P.Inset), quint32(P.HasBackground)})
            Fields += QString::number(V, 16);
        return Fields.join(QLatin1Char(' '));
    }
    template <class TRec>
    static TRec& RecAt(const THtMetaCanvas& Canvas, qint32 Index)
    {
        // typeid demands the exact class. THtMetaTextExRec derives from THtMetaTextRec and would
        // pass a dynamic_cast unnoticed.
        THtMetaCanvasRec* Rec = Canvas.Meta()->GetRec(Index);
        EXPECT_EQ(typeid(*Rec), typeid(TRec));
        return static_cast<TRec&>(*Rec);
    }
};

TEST_F(MetaCanvas, ClassAnswersComeFromTheReferenceClass)
{
    const THtCanvasClass Meta = THtMetaCanvas::StaticClass();
    EXPECT_EQ(Meta->PageClass(), THtPageMeta::StaticClass());
    EXPECT_EQ(Meta->FontClass(), TTestCanvas::StaticClass()->FontClass());
    // The meta canvas has no measure of its own; 30 for three characters is what the reference
    // class answers.
    EXPECT_FLOAT_EQ(Meta->MeasureString(QStringLiteral("abc"), *Font(), Style(), 1, 1, 3), 30);
    const THtCanvasFlags Flags = Meta->GetFlags();
    EXPECT_FALSE(Flags.Has(hcfNeedBuffer));
    EXPECT_TRUE(Flags.Has(hcfCacheTextWidth));
    THtMetaCanvas Canvas;
    EXPECT_EQ(Canvas.RefCanvas(), TTestCanvas::StaticClass());
}

TEST_F(MetaCanvas, DrawStringFilter)
{
    struct TCase
    {
        const char* Name;
        qint32 FirstChar;
        qint32 Length;
        float Opacity;
        quint32 Color;
        const char* Expected;  // null: nothing recorded
    };
    // FirstChar counts from 1 and a Length of -1 runs to the end, so 3 with -1 leaves "llo" of
    // "Hello". The last three cases would leave nothing visible and must not cost a record.
    const TCase Cases[] = {
        {"whole from first char", 3, -1, 1, 0xFF000000, "llo"}, {"part", 2, 3, 1, 0xFF000000, "ell"},
        {"zero length", 1, 0, 1, 0xFF000000, nullptr},          {"opacity 0", 1, 5, 0, 0xFF000000, nullptr},
        {"transparent colour", 1, 5, 1, 0x00FFFFFF, nullptr},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        THtMetaCanvas Canvas;
        THtTextStyle S = Style(C.Color);
        S.Opacity = C.Opacity;
        Canvas.DrawString(QStringLiteral("Hello"), TRectF{0, 0, 50, 20}, *Font(), S, C.FirstChar, C.Length);
        if (!C.Expected) {
            EXPECT_TRUE(Recs(Canvas).empty());
            continue;
        }
        ASSERT_EQ(Recs(Canvas).size(), 1u);
        EXPECT_EQ(RecAt<THtMetaTextRec>(Canvas, 0).Text, QString::fromLatin1(C.Expected));
    }
}

TEST_F(MetaCanvas, DrawStringExKeepsTransparentColourAndCopiesSpacing)
{
    THtMetaCanvas Canvas;
    std::vector<float> Spacing{1, 2, 3};
    THtBrush Fill;
    Fill.Create(0xFF00FF00);
    // The text colour is fully transparent, yet the run has to be recorded because its fill comes
    // from the brush.
    Canvas.DrawStringEx(QStringLiteral("abc"), TRectF{0, 0, 30, 20}, *Font(), Style(0x00000000), Spacing, &Fill,
                        nullptr, 1, 3);
    // Changing the caller's vector afterwards shows that the record has a copy.
    Spacing[0] = 99;
    auto& Rec = RecAt<THtMetaTextExRec>(Canvas, 0);
    EXPECT_EQ(Rec.Spacing, (std::vector<float>{1, 2, 3}));
    EXPECT_TRUE(Rec.HasFill);
    // A solid brush is reduced to its colour, so Fill stays null and HasFill is what tells that
    // there is one.
    EXPECT_EQ(Rec.Fill, nullptr);
    EXPECT_EQ(Rec.FillColor, 0xFF00FF00u);
    EXPECT_FALSE(Rec.HasStroke);
}

TEST_F(MetaCanvas, RepeatedTextRunsAreDropped)
{
    THtMetaCanvas Canvas;
    // A run drawn again at once with the same text, place, font and style adds no record.
    const TRectF R{10, 10, 60, 30};
    Canvas.DrawString(QStringLiteral("Hi"), R, *Font(), Style(), 1, 2);
    Canvas.DrawString(QStringLiteral("Hi"), R, *Font(), Style(), 1, 2);
    EXPECT_EQ(Recs(Canvas).size(), 1u);
    Canvas.DrawString(QStringLiteral("Hi"), TRectF{10.00001f, 10, 60, 30}, *Font(), Style(), 1, 2);
    EXPECT_EQ(Recs(Canvas).size(), 1u) << "within the float tolerance";
    Canvas.DrawString(QStringLiteral("Hi"), R, *Font(QStringLiteral("Verdana")), Style(), 1, 2);
    EXPECT_EQ(Recs(Canvas).size(), 2u) << "another font object";
    // A plain and an extended run never stand in for each other, but two equal extended runs in a
    // row do collapse into one.
    Canvas.DrawStringEx(QStringLiteral("Hi"), R, *Font(QStringLiteral("Verdana")), Style(), {}, nullptr, nullptr, 1, 2);
    EXPECT_EQ(Recs(Canvas).size(), 3u) << "an extended record after a plain one";
    Canvas.DrawStringEx(QStringLiteral("Hi"), R, *Font(QStringLiteral("Verdana")), Style(), {}, nullptr, nullptr, 1, 2);
    EXPECT_EQ(Recs(Canvas).size(), 3u);
}

TEST_F(MetaCanvas, TextWhollyOutsideTheClipIsNotRecorded)
{
    // The texts recorded, in order.
    const auto Texts = [](const THtMetaCanvas& Canvas) {
        // Recs reads the current list only, so while paging this gives the texts of the last page.
        QStringList Result;
        for (THtMetaCanvasRec* Rec : Recs(Canvas))
            if (const auto* Text = dynamic_cast<THtMetaTextRec*>(Rec))
                Result << Text->Text;
        return Result.join(u' ').toStdString();
    };
    const auto Draw = [this](THtMetaCanvas& Canvas, const char* Text, float Top) {
        Canvas.DrawString(QString::fromLatin1(Text), TRectF{10, Top, 60, Top + 20}, *Font(), Style(), 1, -1);
    };
    THtMetaCanvas Canvas;
    Canvas.BeginPaging(210, 297, 96, coPortrait);
    // No clip is set yet, so the position does not matter.
    Draw(Canvas, "free", 500);
    Canvas.SaveState();
    Canvas.IntersectClip(TRectF{0, 0, 200, 100});
    Draw(Canvas, "in", 10);
    // Reaches from 90 to 110 and is kept because part of it lies within the clip that ends at 100.
    Draw(Canvas, "across", 90);
    // Starts exactly where the clip ends; touching the edge is not enough.
    Draw(Canvas, "below", 100);
    Canvas.SaveState();
    Canvas.TranslateTransform(0, -100);
    // The text is compared where it will land: 150 - 100 = 50 is inside the clip.
    Draw(Canvas, "moved", 150);
    Canvas.RestoreState();
    Canvas.RestoreState();
    Draw(Canvas, "after", 500);
    Canvas.SaveState();
    Canvas.IntersectClip(TRectF{0, 0, 200, 100});
    // The page begins while the clip of the previous one is still on the saved state, yet a text
    // at 500 must be recorded here.
    Canvas.NewPage(coPortrait);
    Draw(Canvas, "next", 500);
    Canvas.RestoreState();
    EXPECT_EQ(Texts(Canvas), "next") << "a page's records play without the clips of the page before";
    // With the second page gone the first page's list is current again, and its texts can be read.
    Canvas.DeleteLastPage();
    EXPECT_EQ(Texts(Canvas), "free in across moved after");
}

TEST_F(MetaCanvas, TextRecordReplacesBreaksAndNoBreakSpaces)
{
    THtMetaCanvas Canvas;
    // Carriage return and line feed become one space each, so the text keeps its length of six
    // characters.
    Canvas.DrawString(QStringLiteral("a\u00A0b\r\nc"), TRectF{0, 0, 60, 20}, *Font(), Style(), 1, -1);
    EXPECT_EQ(RecAt<THtMetaTextRec>(Canvas, 0).Text, QStringLiteral("a b  c"));
}

TEST_F(MetaCanvas, EndPagingReplacesThePageCountInPlainTextOnly)
{
    THtMetaCanvas Canvas;
    Canvas.BeginPaging(210, 297, 96, coPortrait);
    const QString Text = QStringLiteral("Page 1 of $$|$#");
    Canvas.DrawString(Text, TRectF{0, 0, 100, 20}, *Font(), Style(), 1, -1);
    Canvas.DrawStringEx(Text, TRectF{0, 20, 100, 40}, *Font(), Style(), {}, nullptr, nullptr, 1, -1);
    Canvas.NewPage(coPortrait);
    Canvas.NewPage(coLandscape);
    // The number of pages is known only now, so the marker is replaced in records that already
    // exist on earlier pages.
    Canvas.EndPaging();
    ASSERT_EQ(Canvas.PageCount(), 3);
    const THtMetaList& First = static_cast<THtPageMeta*>(Canvas.Pages(0))->Meta;
    ASSERT_EQ(First.Count(), 2);
    EXPECT_EQ(static_cast<THtMetaTextRec*>(First.GetRec(0))->Text, QStringLiteral("Page 1 of 3"));
    EXPECT_EQ(static_cast<THtMetaTextRec*>(First.GetRec(1))->Text, Text);
    EXPECT_EQ(Canvas.Pages(2)->Orientation, coLandscape);
    // Pages are numbered from 0 in their lists, so the third has 2.
    EXPECT_EQ(static_cast<THtPageMeta*>(Canvas.Pages(2))->Meta.Page, 2);
}

TEST_F(MetaCanvas, PagingRecordsIntoTheCurrentPage)
{
    THtMetaCanvas Canvas;
    THtBrush Brush;
    Brush.Create(0xFF000000);
    Canvas.BeginPaging(210, 297, 96, coPortrait);
    Canvas.FillRectangle(Brush, 0, 0, 10, 10);
    Canvas.NewPage(coPortrait);
    Canvas.FillRectangle(Brush, 0, 0, 10, 10);
    Canvas.FillRectangle(Brush, 0, 0, 20, 20);
    auto PageMeta = [&Canvas](int i) { return &static_cast<THtPageMeta*>(Canvas.Pages(i))->Meta; };
    EXPECT_EQ(PageMeta(0)->Count(), 1);
    EXPECT_EQ(PageMeta(1)->Count(), 2);
    // Recording has moved to the list of the newest page, which is why the counts above are 1 and
    // 2.
    EXPECT_EQ(Canvas.Meta(), PageMeta(1));
    Canvas.DeleteLastPage();
    EXPECT_EQ(Canvas.Meta(), PageMeta(0)) << "the target never points at a freed page";
}

TEST_F(MetaCanvas, AddPagesTakesThePagesOver)
{
    THtMetaCanvas Source;
    Source.BeginPaging(210, 297, 96, coPortrait);
    Source.NewPage(coPortrait);
    THtMetaCanvas Target;
    Target.BeginPaging(210, 297, 96, coPortrait);
    // The pages move rather than being copied: the source ends up with none and has no list to
    // record into.
    Target.AddPages(Source);
    EXPECT_EQ(Source.PageCount(), 0);
    EXPECT_EQ(Source.Meta(), nullptr);
    ASSERT_EQ(Target.PageCount(), 3);
    // Number is given anew in the target, where the page is the third. The page index inside its
    // record list stays 1, as it was in the source.
    EXPECT_EQ(Target.Pages(2)->Number, 2);
    EXPECT_EQ(static_cast<THtPageMeta*>(Target.Pages(2))->Meta.Page, 1);
}

TEST_F(MetaCanvas, BeginSceneRecordsScaleAndViewPort)
{
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 100, 100}, nullptr);
    THtMetaCanvas Plain;
    Plain.BeginScene(Scene);
    ASSERT_NE(Plain.Meta(), nullptr);
    // With nothing to scale or move, the scene adds no records, but the list itself exists
    // already.
    EXPECT_EQ(Plain.Meta()->Count(), 0);

    Scene.Scale = 2;
    Scene.ViewPort = TRect{5, 7, 100, 100};
    THtMetaCanvas Scaled;
    Scaled.BeginScene(Scene);
    // The scale is recorded before the offset of the view port, each in a record of its own. The
    // second one holds the plain offset of 5 and 7, not multiplied by the scale.
    ASSERT_EQ(Scaled.Meta()->Count(), 2);
    EXPECT_FLOAT_EQ(RecAt<THtMetaMatrixRec>(Scaled, 0).M.M11(), 2);
    EXPECT_FLOAT_EQ(RecAt<THtMetaMatrixRec>(Scaled, 1).M.Dx(), 5);
    EXPECT_FLOAT_EQ(RecAt<THtMetaMatrixRec>(Scaled, 1).M.Dy(), 7);

    THtMetaList* List = Scaled.Meta();
    // The second scene adds its two matrix records to the same list, which makes four.
    Scaled.BeginScene(Scene);
    EXPECT_EQ(Scaled.Meta(), List) << "a second scene keeps appending";
    EXPECT_EQ(List->Count(), 4);
}

TEST_F(MetaCanvas, TakeMetaHandsTheSceneListOver)
{
    THtMetaCanvas Canvas;
    THtPen Pen;
    Pen.Create(0xFF000000, 1);
    Canvas.DrawLine(Pen, 0, 0, 10, 10);
    // Ownership passes to the caller and the canvas is left without a list.
    std::unique_ptr<THtMetaList> Taken = Canvas.TakeMeta();
    ASSERT_NE(Taken, nullptr);
    EXPECT_EQ(Taken->Count(), 1);
    EXPECT_EQ(Canvas.Meta(), nullptr);

    THtMetaList Mine(true);
    // A list set this way still belongs to the caller; the canvas only records into it.
    Canvas.SetMeta(&Mine);
    Canvas.DrawLine(Pen, 0, 0, 10, 10);
    EXPECT_EQ(Mine.Count(), 1);
    // Mine is declared after Canvas and destroyed before it, so the canvas has to let go of it
    // here.
    Canvas.SetMeta(nullptr);
}

TEST_F(MetaCanvas, ShapesBecomeRecords)
{
    THtMetaCanvas Canvas;
    THtPen Pen;
    Pen.Create(0xFF112233, 2);
    THtBrush Brush;
    Brush.Create(0xFF445566);
    Canvas.RoundRect(Pen, TRectF{1, 2, 11, 22}, 3, 4);
    Canvas.SaveState();
    Canvas.RotateTransform(30);
    Canvas.RestoreState();
    Canvas.FillEllipse(Brush, 0, 0, 5, 5);
    Canvas.IntersectClip(TRectF{0, 0, 5, 5});
    Canvas.DrawLink(TRectF{0, 0, 5, 5}, QStringLiteral("#top"), false);

    auto& Rect = RecAt<THtMetaRectRec>(Canvas, 0);
    EXPECT_TRUE(Rect.Rounded && Rect.Stroke && !Rect.Fill);
    // The record keeps a width and a height instead of the far edges: 11 - 1 = 10 and 22 - 2 = 20.
    EXPECT_EQ(RectText(TRectF{Rect.X, Rect.Y, Rect.w, Rect.h}), QStringLiteral("1,2,10,20"));
    EXPECT_EQ(Rect.Pen, nullptr) << "a plain pen is kept as colour and width";
    EXPECT_EQ(Rect.PenColor, 0xFF112233u);
    EXPECT_TRUE(RecAt<THtMetaStateRec>(Canvas, 1).Save);
    // Called for its type check alone; the rotation is stored as a matrix record.
    RecAt<THtMetaMatrixRec>(Canvas, 2);
    EXPECT_FALSE(RecAt<THtMetaStateRec>(Canvas, 3).Save);
    // Unlike the plain pen above, even a solid brush is kept as an object here.
    EXPECT_NE(RecAt<THtMetaEllipseRec>(Canvas, 4).Brush, nullptr);
    // A rectangular clip has no path, which is how it differs from a path clip when played.
    EXPECT_EQ(RecAt<THtMetaClipRec>(Canvas, 5).Path, nullptr);
    EXPECT_EQ(RecAt<THtMetaLinkRec>(Canvas, 6).Href, QStringLiteral("#top"));
    // The save and the restore were balanced, so no state is left open.
    EXPECT_EQ(Canvas.StateDepth(), 0);
}

// Nested links lay one area per enclosing link on a line: the area keeps
// one record, with the target laid last.
TEST_F(MetaCanvas, LinkAreasLaidAgainTakeTheLastTarget)
{
    THtMetaCanvas Canvas;
    const TRectF Line{0, 0, 50, 10};
    Canvas.DrawLink(Line, QStringLiteral("outer"), false);
    Canvas.DrawLink(TRectF{0, 10, 50, 20}, QStringLiteral("outer"), false);
    // Same area as the first link, so its record takes the new target instead of a second record
    // being added.
    Canvas.DrawLink(Line, QStringLiteral("inner"), false);
    Canvas.DrawLink(Line, QStringLiteral("innermost"), false);
    Canvas.DrawLink(Line, QStringLiteral("anchor"), true);  // anchors are destinations, each kept
    Canvas.TranslateTransform(100, 0);
    Canvas.DrawLink(Line, QStringLiteral("moved"), false);  // the same numbers elsewhere on the page
    Canvas.TranslateTransform(-100, 0);
    // Back under the first matrix, the area is recognised again although other records have come
    // between. The record keeps its place, which is why "last" heads the list below.
    Canvas.DrawLink(Line, QStringLiteral("last"), false);

    std::vector<QString> Targets;
    for (THtMetaCanvasRec* Rec : Recs(Canvas))
        if (const auto* Link = dynamic_cast<THtMetaLinkRec*>(Rec))
            Targets.push_back(Link->Href);
    EXPECT_EQ(Targets, (std::vector<QString>{QStringLiteral("last"), QStringLiteral("outer"), QStringLiteral("anchor"),
                                             QStringLiteral("moved")}));
}

TEST_F(MetaCanvas, MatrixRecordsMultiplyThePlayersMatrix)
{
    THtMetaCanvas Canvas;
    THtMatrixData M;
    M.Init(1, 0, 0, 1, 10, 0);
    Canvas.MatrixTransform(M, false);

    TTestCanvas Player;
    BeginView(Player);
    // The player has a matrix of its own before the play. The recorded one is multiplied into it,
    // giving (10, 5); replacing it would lose the 5.
    Player.TranslateTransform(0, 5);
    Canvas.Meta()->Play(Player, 1);
    EXPECT_FLOAT_EQ(Player.CurrentMatrix()->Dx(), 10);
    EXPECT_FLOAT_EQ(Player.CurrentMatrix()->Dy(), 5);
}

TEST_F(MetaCanvas, ReplayOpacityFadesStoredColours)
{
    THtMetaCanvas Canvas;
    THtBrush Brush;
    Brush.Create(0xFF102030);
    Canvas.FillRectangle(Brush, 0, 0, 10, 10);
    TTestCanvas Player;
    BeginView(Player);
    Canvas.Meta()->Play(Player, 0.5f);
    ASSERT_EQ(Player.Calls.size(), 1u);
    EXPECT_EQ(Player.Calls[0].Color, 0x80102030u) << "255 x 0.5 = 127.5 rounds to 128";
}

TEST_F(MetaCanvas, NativePathFillRestoresTheBrush)
{
    THtMetaCanvas Canvas;
    THtCustomPath Path;
    Path.AddRectangle(0, 0, 10, 10);
    FillWithGradient(Canvas, Path);
    const auto& Rec = RecAt<THtMetaPathRec>(Canvas, 0);

    TTestCanvas Player;
    BeginView(Player);
    Canvas.Meta()->Play(Player, 0.5f);
    // The first play fades the gradient to an alpha of 0x80. This second one at full opacity has
    // to find the recorded colours again, so the fading may not stay in the record's brush.
    Canvas.Meta()->Play(Player, 1);
    ASSERT_EQ(Player.Calls.size(), 2u);
    EXPECT_EQ(Player.Calls[0].BrushColors, (std::vector<quint32>{0x80000000, 0x80FFFFFF}));
    EXPECT_EQ(Player.Calls[1].BrushColors, (std::vector<quint32>{0xFF000000, 0xFFFFFFFF}));
    EXPECT_EQ(Rec.Brush->GradientColors, (std::vector<quint32>{0xFF000000, 0xFFFFFFFF}));
    EXPECT_EQ(Player.PathPoints().at(0), Player.PathPoints().at(1));
}

TEST_F(MetaCanvas, ForeignReplayConvertsFontsBrushesAndPaths)
{
    THtMetaCanvas Canvas;
    THtCustomPath Path;
    Path.AddRectangle(0, 0, 10, 10);
    FillWithGradient(Canvas, Path);
    THtFont* Recorded = Font(QStringLiteral("Arial"), 20);
    Canvas.DrawString(QStringLiteral("Hi"), TRectF{0, 0, 40, 20}, *Recorded, Style(), 1, 2);

    TForeignCanvas Player;
    // The recorded font belongs to another class, so the player needs a collection from which a
    // matching font of its own class can come.
    THtFontCollection ForeignFonts(TForeignCanvas::StaticClass(), false);
    Player.SetFontCollection(&ForeignFonts);
    BeginView(Player);
    Canvas.Meta()->Play(Player, 1);
    ASSERT_EQ(Player.Calls.size(), 2u);
    EXPECT_EQ(Player.Calls[0].BrushKind, hbGradient);
    EXPECT_EQ(Player.Calls[0].BrushColors, (std::vector<quint32>{0xFF000000, 0xFFFFFFFF}));
    EXPECT_EQ(Player.PathPoints().at(0), TestPathPoints(Path));
    const THtFont* Drawn = Player.Calls[1].Font;
    ASSERT_NE(Drawn, nullptr);
    // The drawn font is a different object of the player's class that agrees in name and height.
    EXPECT_EQ(Drawn->ClassType(), TForeignFont::StaticClass());
    EXPECT_EQ(Drawn->Name(), Recorded->Name());
    EXPECT_FLOAT_EQ(Drawn->Height(), 20);
    // Play leaves no measuring font behind on the player.
    EXPECT_EQ(Player.MeasureFont, nullptr);
}

TEST_F(MetaCanvas, ForeignReplayWithoutFontsDrawsNoText)
{
    THtMetaCanvas Canvas;
    Canvas.DrawString(QStringLiteral("Hi"), TRectF{0, 0, 40, 20}, *Font(), Style(), 1, 2);
    TForeignCanvas Player;
    BeginView(Player);
    Canvas.Meta()->Play(Player, 1);
    // Without a collection the font cannot be converted, so the text is left out and the play ends
    // normally.
    EXPECT_TRUE(Player.Calls.empty());
}

TEST_F(MetaCanvas, RecordsOutOfViewAreSkipped)
{
    THtMetaCanvas Canvas;
    THtBrush Brush;
    Brush.Create(0xFF000000);
    // Recording has no clip to test against, so what lies outside the view is left out during the
    // play.
    Canvas.FillRectangle(Brush, 2000, 2000, 10, 10);
    Canvas.DrawString(QStringLiteral("Hi"), TRectF{2000, 0, 2040, 20}, *Font(), Style(), 1, 2);
    TTestCanvas Player;
    BeginView(Player);
    Canvas.Meta()->Play(Player, 1);
    EXPECT_TRUE(Player.Calls.empty());
}

TEST_F(MetaCanvas, PlayCallsTheHookBeforeEachRecord)
{
    THtMetaCanvas Canvas;
    Canvas.BeginPaging(210, 297, 96, coPortrait);
    // The second page makes the page number passed to the hook 1, which a default of 0 could not
    // imitate.
    Canvas.NewPage(coPortrait);
    THtPen Pen;
    Pen.Create(0xFF000000, 1);
    Canvas.DrawLine(Pen, 0, 0, 5, 5);
    Canvas.DrawEllipse(Pen, 0, 0, 5, 5);
    QStringList Seen;
    Canvas.Meta()->SetOnDrawRecord([&Seen](THtMetaCanvasRec& Rec, THtCanvas& Target, float AOpacity, qint32 APage) {
        // The player's call count shows the order: 0 at the line and 1 at the ellipse, so the hook
        // runs before its record is drawn. The opacity arrives as given to Play.
        Seen += QStringLiteral("%1 %2 %3 %4")
                    .arg(typeid(Rec) == typeid(THtMetaLineRec) ? "line" : "ellipse")
                    .arg(static_cast<TTestCanvas&>(Target).Calls.size())
                    .arg(AOpacity)
                    .arg(APage);
    });
    TTestCanvas Player;
    BeginView(Player);
    Canvas.Meta()->Play(Player, 0.25f);
    EXPECT_EQ(Seen, (QStringList{QStringLiteral("line 0 0.25 1"), QStringLiteral("ellipse 1 0.25 1")}));
}

TEST_F(MetaCanvas, LineAndClipReplay)
{
    THtMetaCanvas Canvas;
    THtPen Pen;
    Pen.Create(0xFF000000, 3);
    Pen.SetDashes({6, 3});
    Canvas.DrawLine(Pen, 0, 0, 10, 0);
    THtCustomPath Clip;
    Clip.AddEllipse(0, 0, 10, 10);
    Canvas.IntersectClip(Clip);
    Canvas.IntersectClip(TRectF{1, 2, 3, 4});

    TLogCanvas Player;
    BeginView(Player);
    Canvas.Meta()->Play(Player, 0.5f);
    ASSERT_EQ(Player.Calls.size(), 1u);
    EXPECT_EQ(Player.Calls[0].Color, 0x80000000u);
    EXPECT_FLOAT_EQ(Player.Calls[0].PenWidth, 3);
    // Clips come back in the order they were recorded, the path first and then the rectangle.
    EXPECT_EQ(Player.Log,
              (QStringList{QStringLiteral("clip path ") + TestPathPoints(Clip), QStringLiteral("clip 1,2,3,4")}));
}

TEST_F(MetaCanvas, ShadowsReplayWithACopyOfTheirPathAndProps)
{
    THtShadowProps Props;
    Props.R = TRectF{10, 20, 110, 70};
    Props.MaxBorderRadius = 4;
    Props.OneBorderRadius = true;
    Props.HOffset = 3;
    Props.VOffset = -2.5f;
    Props.Blur = 5;
    Props.Spread = 1;
    Props.Color = 0x80102030;
    Props.BackgroundColor = 0xFFFFFFFF;
    Props.Opacity = 200;
    Props.HasBackground = true;
    auto Path = std::make_unique<THtCustomPath>();
    Path->MoveTo(10, 20);
    Path->LineTo(110, 20);
    Path->LineTo(60, 70);
    Path->CloseFigure();
    // The points are written down now because the path is freed before the replay.
    const QString Points = TestPathPoints(*Path);

    THtMetaCanvas Canvas;
    Canvas.DrawShadow(Path.get(), Props);
    Path.reset();
    // Changing the props after the first call must not reach the first record. The flag is set
    // back further down so that Props can be compared with it.
    Props.Inset = true;
    Canvas.DrawShadow(nullptr, Props);
    // A shadow without a path stores no path data, and the player is then given a null path.
    EXPECT_TRUE(RecAt<THtMetaShadowRec>(Canvas, 1).PathData().isEmpty());

    TForeignCanvas Player;
    Player.RecordShadows = true;
    BeginView(Player);
    Canvas.Meta()->Play(Player, 0.5f);
    ASSERT_EQ(Player.Calls.size(), 2u);
    EXPECT_EQ(Player.Calls[0].Kind, tcDrawShadow);
    ASSERT_NE(Player.Calls[0].Path, nullptr);
    const THtPath& Replayed = *Player.Calls[0].Path;
    EXPECT_EQ(typeid(Replayed), typeid(TForeignPath)) << "rebuilt in the player's path class";
    EXPECT_EQ(TestPathPoints(Replayed), Points);
    Props.Inset = false;
    EXPECT_EQ(ShadowText(Player.Calls[0].Shadow), ShadowText(Props)) << "the replay opacity is not applied";
    EXPECT_EQ(Player.Calls[1].Kind, tcDrawShadow);
    EXPECT_EQ(Player.Calls[1].Path, nullptr);
    EXPECT_TRUE(Player.Calls[1].Shadow.Inset);
}

TEST_F(MetaCanvas, ImageRecordsReferenceUntilUnified)
{
    // A vector image drawn by reference; once unified it has no bytes left.
    THtImage Vector;
    Vector.Width = 20;
    Vector.Height = 10;
    Vector.Valid = true;
    Vector.Vector = true;
    THtMetaCanvas Canvas;
    // The image stays with the caller, so it has to outlive the record's use of it until Unify is
    // called.
    Canvas.DrawImage(Vector, TRectF{0, 0, 40, 20}, 0.5f);
    const auto& Rec = RecAt<THtMetaImageRec>(Canvas, 0);
    EXPECT_EQ(RectText(Rec.RSource), QStringLiteral("0,0,20,10"));

    TLogCanvas Player;
    BeginView(Player);
    Canvas.Meta()->Play(Player, 0.5f);
    // The opacity of the record and that of the play multiply: 0.5 x 0.5 = 0.25.
    EXPECT_EQ(Player.Log, QStringList{QStringLiteral("image 20x10 0,0,40,20 0.25")});
    // After this the record no longer refers to the caller's image. With no bytes to keep, it has
    // no image at all, and playing it draws nothing instead of failing.
    Canvas.Meta()->Unify();
    EXPECT_EQ(Rec.Image(), nullptr);
    Player.Log.clear();
    Canvas.Meta()->Play(Player, 1);
    EXPECT_TRUE(Player.Log.isEmpty());
}

TEST_F(MetaCanvas, PageImageReplaysThePage)
{
    THtPageMeta Page;
    Page.Create(210, 297, 1, 300);
    std::unique_ptr<THtImage> Image = Page.AsImage(0, 0);
    ASSERT_NE(Image, nullptr);
    // 210 mm at 96 dots per inch are 210 / 25.4 x 96 = 793.7, rounded to 794; the 297 mm give
    // 1123. A resolution of 0 therefore means 96, and 150 gives 1240 below.
    EXPECT_EQ(Image->Width, 794);
    EXPECT_EQ(Image->Height, 1123);
    EXPECT_TRUE(Image->Valid && Image->Vector && Image->SharedMeta);
    // The image points at the page's own list without owning it, so it must not be used once the
    // page is gone.
    EXPECT_EQ(Image->Meta, &Page.Meta);
    EXPECT_EQ(Page.AsImage(0, 150)->Width, 1240);
    EXPECT_TRUE(Page.AsMetaFileBytes().isEmpty());
}

TEST_F(MetaCanvas, LinkAnchorsDefinedAndReferenced)
{
    THtMetaList List(true);
    auto Link = [&List](const char* Href, bool Anchor) {
        List.Add(std::make_unique<THtMetaLinkRec>(TRectF(), QString::fromUtf8(Href), Anchor));
    };
    Link("#intro", false);
    Link("#caf%C3%A9", false);
    Link("#", false);
    Link("http://example.org/#x", false);
    Link("intro", true);
    Link("café", true);
    Link("Intro", true);
    Link("unused", true);
    Link("", true);
    // Only names that are both defined and referenced remain. "Intro" differs in case, "unused"
    // has no reference, the empty names do not pair up, and a fragment on a full address does not
    // count. The escaped reference matches "café" once decoded, and the result is sorted: "intro"
    // was recorded first but comes second.
    EXPECT_EQ(THtMetaCanvas::CollectLinkAnchors({&List}),
              (QStringList{QStringLiteral("caf\u00E9"), QStringLiteral("intro")}));
}

TEST_F(MetaCanvas, PercentDecodeUTF8)
{
    // An empty result stands both for a text without escapes and for one with a broken escape or
    // invalid UTF-8. A caller that needs the text in those cases has to keep the original.
    const std::pair<const char*, const char*> Cases[] = {
        {"plain", ""}, {"a%20b", "a b"}, {"%C3%A9t%c3%a9", "été"}, {"%4", ""}, {"%zz", ""},
        {"%FF", ""},   {"100%", ""},     {"%41%42", "AB"},
    };
    for (const auto& [In, Out] : Cases)
        EXPECT_EQ(THtMetaCanvas::PercentDecodeUTF8(QString::fromUtf8(In)), QString::fromUtf8(Out)) << In;
}

TEST_F(MetaCanvas, SheetsBorrowPageRecordsUntilThePagesChange)
{
    THtMetaCanvas Canvas;
    // Two pages go side by side on a sheet, so three pages need two sheets.
    Canvas.SetHPages(2);
    Canvas.SetMultipageOrientation(coLandscape);
    Canvas.BeginPaging(210, 297, 96, coPortrait);
    THtPen Pen;
    Pen.Create(0xFF000000, 1);
    Canvas.DrawLine(Pen, 0, 0, 10, 10);
    Canvas.NewPage(coPortrait);
    Canvas.NewPage(coPortrait);
    Canvas.BuildMultipages();
    ASSERT_EQ(Canvas.Multipages.size(), 2u);
    const THtMetaList& Sheet = *Canvas.Multipages[0];
    ASSERT_EQ(Sheet.Count(), 7) << "save, matrix, the line, restore; save, matrix, restore";
    EXPECT_FALSE(Sheet.OwnsObjects());
    // The sheet holds the page's own record, not a copy, which is why it must not own its objects.
    EXPECT_EQ(Sheet.GetRec(2), static_cast<THtPageMeta*>(Canvas.Pages(0))->Meta.GetRec(0));
    // The second page starts at half the sheet: a landscape sheet is 1123 wide, and 1123 / 2 =
    // 561.5.
    EXPECT_FLOAT_EQ(static_cast<THtMetaMatrixRec*>(Sheet.GetRec(5))->M.Dx(), 561.5f);
    // Deleting a page frees records the sheets point to, so the sheets have to go with it and be
    // built again.
    Canvas.DeleteLastPage();
    EXPECT_TRUE(Canvas.Multipages.empty());
}
