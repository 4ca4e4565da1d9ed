/*
 * Checks how iframe elements size themselves, draw a placeholder and load nested documents. Each
 * test builds a document from HTML or a temporary file, looks its frames up by id and reads their
 * state after layout. Drawing checks swap a logging canvas in as the document's surface, call
 * DrawImage directly and inspect the recorded calls. The nesting test follows frame documents
 * downwards until a frame has none.
 */
#include "call_log_canvas.h"
#include "laid_out_html.h"
#include "layout_test_support.h"
#include "paint_test_support.h"

#include "pressbench/canvas/font_collection.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/iframe_element.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Throws when the id is missing or names another kind of element, so a wrong id ends the test with
// that id as the message rather than with a null dereference.
TIFrameElement& Frame(THtDocument& Doc, const char* Id)
{
    auto* E = dynamic_cast<TIFrameElement*>(Doc.FindNodebyAttr(u"", u"id", QString::fromLatin1(Id)));
    if (!E)
        throw std::invalid_argument(Id);
    return *E;
}

// Notes the text of every string drawn.
class TTextLogCanvas : public TCallLogCanvas
{
public:
    using TCallLogCanvas::TCallLogCanvas;
    void DrawString(const QString& S, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                    qint32 AFirstChar, qint32 ALength) override
    {
        // Keeps the whole string handed in, whatever range AFirstChar and ALength select, then
        // forwards so the base class still handles the call.
        Texts.push_back(S);
        TCallLogCanvas::DrawString(S, R, Font, TextStyle, AFirstChar, ALength);
    }
    QStringList Texts;
};

// The number of nested documents below Doc, laying each one out.
int NestingBelow(THtDocument& Doc)
{
    // Relies on each level giving its frame the id "f". The walk ends at the first document with
    // no such frame, or whose frame has no nested document.
    int Depth = 0;
    THtDocument* Current = &Doc;
    while (Current) {
        auto* F = dynamic_cast<TIFrameElement*>(Current->FindNodebyAttr(u"", u"id", QStringLiteral("f")));
        THtDocument* Next = F ? F->FrameDocument() : nullptr;
        if (!Next)
            break;
        // The nested document is laid out before the next pass asks its own frame for a document.
        Next->CalcSize(300, 150);
        Current = Next;
        ++Depth;
    }
    return Depth;
}

}  // namespace

TEST(IFrameElement, AFrameWithoutContentShowsItsSize)
{
    // Frame f has no size of its own and falls back to 300 by 150, while g takes its 40 by 30 from
    // CSS.
    auto Doc = LaidOutHtml(QStringLiteral("<iframe id=f src='none.html'></iframe>"
                                          "<iframe id=g style='width:40px;height:30px'></iframe>"));
    TIFrameElement& F = Frame(*Doc, "f");
    EXPECT_FALSE(F.Loaded());
    EXPECT_FLOAT_EQ(F.InnerWidth(), 300);
    EXPECT_FLOAT_EQ(F.InnerHeight(), 150);
    TIFrameElement& G = Frame(*Doc, "g");
    G.CalcImageSize();
    EXPECT_FLOAT_EQ(G.ContentWidth, 40);
    EXPECT_FLOAT_EQ(G.ContentHeight, 30);

    auto Canvas = std::make_unique<TTextLogCanvas>(400, 200);
    // The raw pointer is taken before the move empties the unique_ptr. The document owns the
    // canvas from then on, so Log is good only while Surface keeps it.
    TTextLogCanvas* Log = Canvas.get();
    Doc->Surface = std::move(Canvas);
    F.DrawImage(F.InnerRect(), THtDrawInfo{});
    EXPECT_EQ(Log->Texts, QStringList{QStringLiteral("IFRAME 300x150")});
    const auto Frames = Log->Named(QStringLiteral("DrawRectangle"));
    // Stops the test here unless there is exactly one rectangle, because the next check indexes
    // the list.
    ASSERT_EQ(Frames.size(), 1u);
    EXPECT_EQ(Frames[0].Color, 0xFF909090u);
}

TEST(IFrameElement, NestedDocumentsResolveAgainstTheFrameAddress)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    WriteFile(Dir.filePath(QStringLiteral("sub/frame.html")),
              "<html><body style='margin:0'><img id=i src='pic.png'></body></html>");
    // The prefix "data:image/png;base64," is 22 characters long, so mid(22) leaves just the base64
    // text to decode.
    QByteArray Png = QByteArray::fromBase64(PngDataUrl(12, 9, qRgb(0, 0, 200)).mid(22).toLatin1());
    WriteFile(Dir.filePath(QStringLiteral("sub/pic.png")), Png);
    // No top.html is written: the path only supplies the directory that relative addresses start
    // from.
    const auto InDir = [&Dir](THtDocument& D) { D.CurrentFile = Dir.filePath(QStringLiteral("top.html")); };
    auto Doc = LaidOutHtml(QStringLiteral("<iframe id=f src='sub/frame.html'></iframe>"), 400, InDir);
    TIFrameElement& F = Frame(*Doc, "f");
    ASSERT_TRUE(F.Loaded());
    THtDocument* Nested = F.FrameDocument();
    // With this as the nested address, "pic.png" resolves to sub/pic.png. The width of 12 checked
    // below shows that this picture was found.
    EXPECT_EQ(Nested->CurrentFile, Dir.filePath(QStringLiteral("sub/frame.html")));
    EXPECT_EQ(Nested->FrameParent, Doc.get());
    Nested->CalcSize(300, 150);
    auto* I = dynamic_cast<TImageElement*>(Nested->FindNodebyAttr(u"", u"id", QStringLiteral("i")));
    ASSERT_NE(I, nullptr);
    EXPECT_TRUE(I->Loaded());
    EXPECT_FLOAT_EQ(I->InnerWidth(), 12);

    // Each row turns on one setting alone, and either one is enough to leave the frame unloaded.
    const struct
    {
        bool Editor;
        bool Lazy;
    } Rows[] = {{true, false}, {false, true}};
    for (const auto& Row : Rows) {
        auto Other =
            LaidOutHtml(QStringLiteral("<iframe id=f src='sub/frame.html'></iframe>"), 400, [&](THtDocument& D) {
                // The same base directory as above is set, so the address could be resolved and
                // only the row's setting keeps the frame empty.
                InDir(D);
                D.EditorMode = Row.Editor;
                D.LazyImageLoading = Row.Lazy;
            });
        TIFrameElement& Placeholder = Frame(*Other, "f");
        EXPECT_FALSE(Placeholder.Loaded()) << Row.Editor << Row.Lazy;
        auto Canvas = std::make_unique<TTextLogCanvas>(400, 200);
        TTextLogCanvas* Log = Canvas.get();
        Other->Surface = std::move(Canvas);
        Placeholder.DrawImage(Placeholder.InnerRect(), THtDrawInfo{});
        EXPECT_EQ(Log->Named(QStringLiteral("DrawRectangle")).size(), 1u) << "the frame is drawn instead";
    }
}

TEST(IFrameElement, SelfIncludingPagesEndAtTheCap)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Page = Dir.filePath(QStringLiteral("page.html"));
    WriteFile(Page, "<html><body><iframe id=f src='page.html'></iframe></body></html>");
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
    // Loading from the file gives the document its own address, which the frame's "page.html" then
    // leads back to.
    Doc->LoadfromFile(Page);
    Doc->CalcSize(400, 300);
    EXPECT_FALSE(Frame(*Doc, "f").Loaded()) << "the address leads back to the page itself";

    // Every level names a new address: only the depth cap ends it.
    auto Chain = LaidOutHtml(QStringLiteral("<iframe id=f src='level1'></iframe>"), 400, [](THtDocument& D) {
        D.OnGetUrl = [](THtDocument*, const QString& Url, QString& Result, TElement*) {
            // Skips the five letters of "level": "level1" gives 1, and the answer holds a frame
            // pointing at "level2".
            const int Level = Url.mid(5).toInt();
            Result = QStringLiteral("<html><body><iframe id=f src='level%1'></iframe></body></html>").arg(Level + 1);
        };
    });
    // NestingBelow does not count the document it starts from, hence one less than the cap.
    EXPECT_EQ(NestingBelow(*Chain), THtDocument::MaxNestedDocuments - 1);
}
