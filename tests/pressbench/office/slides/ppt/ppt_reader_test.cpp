#include "../../../layout/box_dump.h"
#include "../../../layout/laid_out_html.h"
#include "ppt_test_support.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/slides/ppt/ppt_document.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace pptw;

namespace {

QByteArray TextShape(quint32 Id, const QString& Text, quint32 TextType = 4, std::vector<TProp> Props = {})
{
    return Shape({Fsp(Id, 0xA00, 1), Opt(Props), Anchor8(60, 60, 3000, 600),
                  Rec(0xF00D, TextHeader(TextType) + TextChars(Text))});
}

std::unique_ptr<TPowerPointDocument> Load(const QByteArray& File, int MaxSlides = INT_MAX)
{
    auto Doc = std::make_unique<TPowerPointDocument>();
    Doc->MaxSlides = MaxSlides;
    Doc->LoadfromBytes(File);
    return Doc;
}

QString Html(TPowerPointDocument& Doc)
{
    QString H;
    Doc.GetHTML(H);
    return H;
}

QString FailureOf(const QByteArray& File)
{
    try {
        Load(File);
    } catch (const EHtOfficeFileCorrupted& E) {
        return QString::fromUtf8(E.what());
    }
    return {};
}

TPptWriter TwoSlides()
{
    TPptWriter W;
    W.Slides.push_back({{TextShape(2049, QStringLiteral("First slide"))}, {}, {}});
    W.Slides.push_back({{TextShape(3073, QStringLiteral("Second <slide>"))}, {}, {}});
    return W;
}

}  // namespace

// A text that starts with U+FFFE or U+FEFF keeps its units as they stand:
// no byte-order mark is taken from it.
TEST(PptReader, TextStartingWithAByteOrderMarkIsKeptAsItStands)
{
    TPptWriter W;
    W.Slides.push_back({{TextShape(2049, QStringLiteral("\uFFFEPlain words"))}, {}, {}});
    W.Slides.push_back({{TextShape(3073, QStringLiteral("\uFEFFMore words"))}, {}, {}});
    const QString H = Html(*Load(W.Build()));
    EXPECT_TRUE(H.contains(u"Plain words")) << H.toStdString();
    EXPECT_TRUE(H.contains(u"More words")) << H.toStdString();
}

// Stream names compare without regard to case.
TEST(PptReader, StreamNamesInAnyCase)
{
    QByteArray File = TwoSlides().Build();
    EXPECT_EQ(TCfbBuilder::Respell(File, QStringLiteral("PowerPoint Document"), QStringLiteral("POWERPOINT DOCUMENT")),
              1);
    EXPECT_EQ(TCfbBuilder::Respell(File, QStringLiteral("Current User"), QStringLiteral("current user")), 1);
    const QString H = Html(*Load(File));
    EXPECT_TRUE(H.contains(u"First slide")) << H.toStdString();
    EXPECT_TRUE(H.contains(u"Second &lt;slide&gt;"));
}

TEST(PptReader, SlidesBecomeDivisions)
{
    const auto Doc = Load(TwoSlides().Build());
    EXPECT_EQ(Doc->PartCount(), 2);
    const QString H = Html(*Doc);
    EXPECT_EQ(H.count(u"<div class=\"slide part\""), 2);
    // Paged output takes the slides' size, without margins.
    EXPECT_TRUE(H.startsWith(u"<doc-section margins=\"0 0 0 0\" size=\"960px 720px\"></doc-section>"
                             u"<div class=\"slide part\" slide-id=\"256\" style=\"position:relative;width:960px;"
                             u"height:720px;\">"))
        << H.left(200).toStdString();
    EXPECT_TRUE(H.contains(u"First slide"));
    EXPECT_TRUE(H.contains(u"Second &lt;slide&gt;")) << H.toStdString();
    QString Css;
    Doc->GetStyles(Css);
    EXPECT_TRUE(Css.startsWith(u".slide {background: white; color: black;"));
    EXPECT_EQ(Doc->GetPart(1)->Width, 960.f);
}

// A slide the author hid neither shows nor prints; a deck of hidden slides
// only still shows them all.
TEST(PptReader, HiddenSlidesAreLeftOut)
{
    // The slide-show information: time, sound, effects, then the flags.
    const QByteArray Hide = Rec(0x03F9, QByteArray(10, '\0') + U16(0x0004) + QByteArray(4, '\0'));
    TPptWriter W = TwoSlides();
    W.Slides[1].Extra = Hide;
    const QString H = Html(*Load(W.Build()));
    EXPECT_EQ(H.count(u"<div class=\"slide part\""), 1) << H.toStdString();
    EXPECT_TRUE(H.contains(u"First slide"));
    EXPECT_FALSE(H.contains(u"Second"));
    W.Slides[0].Extra = Hide;
    EXPECT_EQ(Html(*Load(W.Build())).count(u"<div class=\"slide part\""), 2);
}

TEST(PptReader, IncrementalSaveShowsTheNewestSlide)
{
    TPptWriter W = TwoSlides();
    quint32 Edit = 0;
    QByteArray Stream = W.Document(Edit);
    // A second edit: slide 1 (persist id 3) saved again with new text.
    TSlide Newer{{TextShape(2049, QStringLiteral("Edited text"))}, {}, {}};
    const quint32 SlideAt = quint32(Stream.size());
    Stream += TPptWriter::SlideContainer(0x03EE, 0x80000000, Newer);
    const quint32 Directory = quint32(Stream.size());
    Stream += Rec(0x1772, U32(3 | (1u << 20)) + U32(SlideAt));
    const quint32 Second = quint32(Stream.size());
    Stream += TPptWriter::UserEdit(Edit, Directory, 1);
    const QByteArray File = TCfbBuilder()
                                .Stream(QStringLiteral("Current User"), TPptWriter::CurrentUser(Second))
                                .Stream(QStringLiteral("PowerPoint Document"), Stream)
                                .Build();
    const QString H = Html(*Load(File));
    EXPECT_TRUE(H.contains(u"Edited text"));
    EXPECT_FALSE(H.contains(u"First slide"));
    EXPECT_TRUE(H.contains(u"Second &lt;slide&gt;"));
}

// A presentation saved with a password is refused as encrypted, not as a
// broken file.
TEST(PptReader, PasswordProtectedPresentationIsRefusedAsEncrypted)
{
    TPptWriter W = TwoSlides();
    quint32 Edit = 0;
    const QByteArray Stream = W.Document(Edit);
    const QByteArray File = TCfbBuilder()
                                .Stream(QStringLiteral("Current User"), TPptWriter::CurrentUser(Edit, 0xF3D1C4DF))
                                .Stream(QStringLiteral("PowerPoint Document"), Stream)
                                .Build();
    try {
        Load(File);
        ADD_FAILURE() << "no exception";
    } catch (const EHtOfficeFileEncrypted& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("File is encrypted"));
    }
}

TEST(PptReader, EditChainStopsAtARepeatedOffset)
{
    TPptWriter W = TwoSlides();
    quint32 Edit = 0;
    QByteArray Stream = W.Document(Edit);
    // The newest edit names itself as the previous one.
    Stream.replace(int(Edit) + 8 + 8, 4, U32(Edit));
    const QByteArray File = TCfbBuilder()
                                .Stream(QStringLiteral("Current User"), TPptWriter::CurrentUser(Edit))
                                .Stream(QStringLiteral("PowerPoint Document"), Stream)
                                .Build();
    EXPECT_TRUE(Html(*Load(File)).contains(u"First slide"));
}

TEST(PptReader, DualStorageIsReadWithoutAValidCurrentUser)
{
    quint32 Edit = 0;
    const QByteArray Stream = TwoSlides().Document(Edit);
    const QByteArray File = TCfbBuilder()
                                .Stream(QStringLiteral("Current User"), QByteArray(4, 'x'))
                                .Stream(QStringLiteral("PP97_DUALSTORAGE/Current User"), TPptWriter::CurrentUser(Edit))
                                .Stream(QStringLiteral("PP97_DUALSTORAGE/PowerPoint Document"), Stream)
                                .Build();
    const auto Doc = Load(File);
    EXPECT_GE(Doc->Storage, 0);
    EXPECT_TRUE(Html(*Doc).contains(u"Second &lt;slide&gt;"));
}

TEST(PptReader, CentredTitleInTheSlideList)
{
    TPptWriter W;
    const QByteArray Runs = StyleTextProp(ParaRun(6, 0, 0), CharRun(6, 0));
    W.Slides.push_back({{Shape({Fsp(2049, 0xA00, 1), Anchor8(60, 60, 3000, 600), Rec(0xF00D, Rec(0x0F9E, U32(1)))})},
                        {TextHeader(4), TextChars(QStringLiteral("before")), Runs, TextHeader(6),
                         TextChars(QStringLiteral("Title")), Runs},
                        {}});
    const auto Doc = Load(W.Build());
    auto* Slide = static_cast<TPowerPointSlide*>(Doc->GetPart(0));
    ASSERT_EQ(Slide->TextBlocks.size(), 2u);
    EXPECT_FALSE(Slide->TextBlocks[0].ParagraphRuns.front().Style.HasValue(u"text-align", u"center"));
    EXPECT_TRUE(Slide->TextBlocks[1].ParagraphRuns.front().Style.HasValue(u"text-align", u"center"));
    EXPECT_EQ(Slide->TextBlocks[1].TextType, 6);
    const QString H = Html(*Doc);
    EXPECT_TRUE(H.contains(u"text-align:center;")) << H.toStdString();
    EXPECT_TRUE(H.contains(u"Title"));
}

TEST(PptReader, BodyTextTakesItsMastersBulletsAndIndent)
{
    // The master's body style, level 0: bullets on, a bullet character and
    // a left margin of 576 master units (96 px); no character formats.
    const QByteArray Level0 = U32(0x1 | 0x80 | 0x100) + U16(0x1) + U16(0x2022) + U16(576) + U32(0);
    const auto Deck = [&Level0](const QByteArray& SlideRuns) {
        TPptWriter W;
        W.Master.Extra = Rec(0x0FA3, U16(1) + Level0, 1);
        W.Slides.push_back(
            {{Shape({Fsp(2049, 0xA00, 1), Anchor8(60, 60, 3000, 2000), Rec(0xF00D, Rec(0x0F9E, U32(0)))})},
             {TextHeader(1), TextChars(QStringLiteral("One\r\rTwo")), SlideRuns},
             {}});
        return Html(*Load(W.Build()));
    };
    // One run over three paragraphs that set nothing themselves: every
    // paragraph with text shows the master's bullet, hanging in the indent.
    const QString Shown = Deck(StyleTextProp(ParaRun(8, 0, 0), CharRun(8, 0)));
    EXPECT_EQ(Shown.count(u"&#8226;"), 2) << Shown.toStdString();
    EXPECT_TRUE(Shown.contains(u"margin-left: 106px;"));  // the inset and the margin
    EXPECT_TRUE(Shown.contains(u"<span style=\"display:inline-block;text-indent:0;width:1.2em;margin-left:-1.2em\">"
                               u"&#8226; </span>One<br>"))
        << Shown.toStdString();
    // The text's own format switching bullets off wins.
    const QString Off = Deck(StyleTextProp(ParaRun(8, 0, 0x1, U16(0)), CharRun(8, 0)));
    EXPECT_FALSE(Off.contains(u"&#8226;")) << Off.toStdString();
}

// A master level whose text starts right of its bullet (an indent past the
// left margin, as LibreOffice writes the deeper levels): laid out, the
// bullet stands before the text, not over its first letters.
TEST(PptReader, BulletStandsBeforeTextThatIsIndentedPastIt)
{
    // Bullets on, a bullet character, a left margin of 576 master units
    // (96 px) and an indent of 864 (48 px more).
    const QByteArray Level0 = U32(0x1 | 0x80 | 0x100 | 0x400) + U16(0x1) + U16(0x2022) + U16(576) + U16(864) + U32(0);
    TPptWriter W;
    W.Master.Extra = Rec(0x0FA3, U16(1) + Level0, 1);
    W.Slides.push_back(
        {{Shape({Fsp(2049, 0xA00, 1), Anchor8(60, 60, 3000, 2000), Rec(0xF00D, Rec(0x0F9E, U32(0)))})},
         {TextHeader(1), TextChars(QStringLiteral("One")), StyleTextProp(ParaRun(4, 0, 0), CharRun(4, 0))},
         {}});
    const auto Laid = LaidOutHtml(Html(*Load(W.Build())), 1000);
    const std::vector<TBoxDumpRow> Rows = DumpBoxTree(*Laid);
    const auto Line = [&Rows](const QString& Text) {
        const auto It = std::find_if(Rows.begin(), Rows.end(),
                                     [&Text](const TBoxDumpRow& R) { return R.IsLine() && R.Text == Text; });
        return It == Rows.end() ? nullptr : &*It;
    };
    const TBoxDumpRow* Bullet = Line(QStringLiteral("\u2022"));
    const TBoxDumpRow* Text = Line(QStringLiteral("One"));
    ASSERT_TRUE(Bullet && Text) << FormatBoxDump(Rows).toStdString();
    EXPECT_LE(Bullet->X + Bullet->Width, Text->X) << FormatBoxDump(Rows).toStdString();
}

TEST(PptReader, DeeperLevelsKeepWhatTheLevelAboveSets)
{
    // Level 0 sets the bullet, a margin of 96 px and 20 pt; level 1 only a
    // margin of 192 px and 16 pt.
    const QByteArray Level0 = U32(0x1 | 0x80 | 0x100) + U16(0x1) + U16(0x2022) + U16(576) + U32(0x20000) + U16(20);
    const QByteArray Level1 = U32(0x100) + U16(1152) + U32(0x20000) + U16(16);
    TPptWriter W;
    W.Master.Extra = Rec(0x0FA3, U16(2) + Level0 + Level1, 1);
    // One character run over a paragraph of each level.
    W.Slides.push_back({{Shape({Fsp(2049, 0xA00, 1), Anchor8(60, 60, 3000, 2000), Rec(0xF00D, Rec(0x0F9E, U32(0)))})},
                        {TextHeader(1), TextChars(QStringLiteral("One\rTwo")),
                         StyleTextProp(ParaRun(4, 0, 0) + ParaRun(4, 1, 0), CharRun(8, 0))},
                        {}});
    const QString H = Html(*Load(W.Build()));
    const qsizetype Second = H.indexOf(u"Two");
    ASSERT_GT(Second, 0) << H.toStdString();
    const QString First = H.left(Second), Deeper = H.mid(H.lastIndexOf(u"<div", Second));
    EXPECT_TRUE(First.contains(u"margin-left: 106px;")) << H.toStdString();
    EXPECT_TRUE(First.contains(u"font-size:20pt"));
    EXPECT_TRUE(Deeper.contains(u"margin-left: 202px;")) << Deeper.toStdString();
    EXPECT_TRUE(Deeper.contains(u"font-size:16pt"));
    EXPECT_TRUE(Deeper.contains(u"&#8226; </span>"));  // the bullet of the level above
}

// Text that names no font is in its master style's; a font of its own
// wins; without either, the presentation's first font.
TEST(PptReader, TextTakesItsMasterStylesFont)
{
    const auto Face = [](const QString& Name) {
        QByteArray F = Utf16(Name);
        F.resize(68, '\0');
        return Rec(0x0FB7, F);
    };
    const struct
    {
        bool StyleFont;
        QByteArray Runs;
        const char16_t* Font;
    } Cases[] = {{true, CharRun(4, 0), u"Beta"},
                 {true, CharRun(4, 0x10000, U16(0)), u"Alpha"},
                 {false, CharRun(4, 0), u"Alpha"}};
    for (const auto& C : Cases) {
        TPptWriter W;
        W.Environment = Rec(0x07D5, Face(QStringLiteral("Alpha")) + Face(QStringLiteral("Beta")), 0, 0xF);
        // The master's body style, level 0: no paragraph format, font 1.
        W.Master.Extra = Rec(0x0FA3, U16(1) + U32(0) + (C.StyleFont ? U32(0x10000) + U16(1) : U32(0)), 1);
        W.Slides.push_back(
            {{Shape({Fsp(2049, 0xA00, 1), Anchor8(60, 60, 3000, 2000), Rec(0xF00D, Rec(0x0F9E, U32(0)))})},
             {TextHeader(1), TextChars(QStringLiteral("One")), StyleTextProp(ParaRun(4, 0, 0), C.Runs)},
             {}});
        const QString H = Html(*Load(W.Build()));
        EXPECT_TRUE(H.contains(QStringLiteral("font-family: '") + QString::fromUtf16(C.Font) + QStringLiteral("';")))
            << H.toStdString();
    }
}

// Numbered paragraphs keep their scheme in a "___PPT9" tag: the document's
// for the slide list's texts, a shape's own for its text. A character run's
// style flags (bits 10 to 13) name its entry, the first by default.
TEST(PptReader, AutoNumberedParagraphsShowTheirNumbers)
{
    const auto Entry = [](quint16 Scheme, quint16 Start) {
        return U32(0x03000000) + U16(1) + U16(Scheme) + U16(Start) + U32(0) + U32(0);
    };
    const auto Tag = [](const QString& Name, const QByteArray& Data) {
        return Rec(0x138A, Rec(0x0FBA, Utf16(Name)) + Rec(0x138B, Data), 0, 0xF);
    };
    const QByteArray Bullet = U16(0x1) + U16(0x2022);
    TPptWriter W;
    // Slide list: two paragraphs of level 0, one of level 1 naming the second
    // entry (a lower-case letter and a parenthesis), one more of level 0.
    const QByteArray Outline = Rec(0x0FAF, U32(256) + U32(1), 0) + Rec(0x0FAC, Entry(3, 1) + Entry(9, 1));
    W.DocumentExtra =
        Rec(0x07D0, Rec(0x1388, Tag(QStringLiteral("___PPT9"), Rec(0x0FAE, Outline, 0, 0xF)), 0, 0xF), 0, 0xF);
    // A shape's own text numbered in capital Roman numerals from 4; a tag of
    // another name is not read.
    const QByteArray Own = Rec(0x1388,
                               Tag(QStringLiteral("___PPT10"), Rec(0x0FAC, Entry(0, 1)))
                                   + Tag(QStringLiteral("___PPT9"), Rec(0x0FAC, Entry(7, 4))),
                               0, 0xF);
    W.Slides.push_back(
        {{Shape({Fsp(2049, 0xA00, 1), Anchor8(60, 60, 3000, 2000), Rec(0xF00D, Rec(0x0F9E, U32(0)))}),
          Shape({Fsp(2050, 0xA00, 1), Anchor8(2100, 60, 3000, 3000), Rec(0xF011, Own),
                 Rec(0xF00D, TextHeader(4) + TextChars(QStringLiteral("Seven\rEight"))
                                 + StyleTextProp(ParaRun(12, 0, 0x81, Bullet), CharRun(12, 0)))})},
         {TextHeader(1), TextChars(QStringLiteral("Alpha\rBeta\rDeep\rGamma")),
          StyleTextProp(ParaRun(11, 0, 0x81, Bullet) + ParaRun(5, 1, 0x81, Bullet) + ParaRun(6, 0, 0x81, Bullet),
                        CharRun(11, 0) + CharRun(5, 0x400, U16(0x400)) + CharRun(6, 0))},
         {}});
    const QString H = Html(*Load(W.Build()));
    for (const char16_t* Shown : {u"1. </span>Alpha", u"2. </span>Beta", u"a) </span>Deep", u"3. </span>Gamma",
                                  u"IV. </span>Seven", u"V. </span>Eight"})
        EXPECT_TRUE(H.contains(Shown)) << QString::fromUtf16(Shown).toStdString() << "\n" << H.toStdString();
    EXPECT_FALSE(H.contains(u"&#8226;")) << H.toStdString();
    EXPECT_FALSE(H.contains(u"A. </span>")) << H.toStdString();
}

// Outline references count the slide list's text headers: an empty title
// (a header with no text) keeps its place, so the body is the second block.
TEST(PptReader, EmptyTitleInTheSlideListKeepsItsPlace)
{
    TPptWriter W;
    const auto Outline = [](quint32 Id, quint32 Ref) {
        return Shape({Fsp(Id, 0xA00, 1), Anchor8(60, 60, 3000, 600), Rec(0xF00D, Rec(0x0F9E, U32(Ref)))});
    };
    W.Slides.push_back({{Outline(2049, 0), Outline(2050, 1)},
                        {TextHeader(0), TextHeader(1), TextChars(QStringLiteral("Body of the slide")),
                         TextChars(QStringLiteral("Unheaded text"))},
                        {}});
    const auto Doc = Load(W.Build());
    auto* Slide = static_cast<TPowerPointSlide*>(Doc->GetPart(0));
    ASSERT_EQ(Slide->TextBlocks.size(), 3u);
    EXPECT_TRUE(Slide->TextBlocks[0].Text.isEmpty());
    EXPECT_EQ(Slide->TextBlocks[1].Text, QStringLiteral("Body of the slide"));
    EXPECT_EQ(Slide->TextBlocks[1].TextType, 1);
    // Text without a header of its own still makes a block.
    EXPECT_EQ(Slide->TextBlocks[2].Text, QStringLiteral("Unheaded text"));
    EXPECT_TRUE(Html(*Doc).contains(u"Body of the slide"));
}

TEST(PptReader, PageLimitLeavesEmptyFrames)
{
    TPptWriter W;
    for (int i = 0; i < 5; ++i)
        W.Slides.push_back({{TextShape(quint32(2049 + 1024 * i), QStringLiteral("Slide text %1").arg(i + 1))}, {}, {}});
    const auto Doc = Load(W.Build(), 2);
    const QString H = Html(*Doc);
    EXPECT_EQ(H.count(u"<div class=\"slide part\""), 5);
    EXPECT_TRUE(H.contains(u"Slide text 2"));
    EXPECT_FALSE(H.contains(u"Slide text 3"));
    EXPECT_TRUE(H.endsWith(
        u"<div class=\"slide part\" slide-id=\"260\" style=\"position:relative;width:960px;height:720px;\"></div>"));
}

TEST(PptReader, MasterShapesAndPlaceholders)
{
    TPptWriter W;
    W.Master.Shapes = {
        Shape({Fsp(1025, 0xA00, 1), Opt({{0x0181, 0xFF}}), Anchor8(0, 0, 600, 600), PlaceholderData(1),
               Rec(0xF00D, TextChars(QStringLiteral("Click to add title")))}),
        Shape({Fsp(1026, 0xA00, 1), Opt({{0x0181, 0xFF00}}), Anchor8(0, 600, 1200, 600)}),
        Shape({Fsp(1027, 0xE00, 1), Opt({{0x0181, 0xFF0000}}), Anchor8(0, 0, 5760, 4320)}),
    };
    W.Slides.push_back({{TextShape(2049, QStringLiteral("Real title"), 0, {{0x0301, 1026}})}, {}, {}});
    const QString H = Html(*Load(W.Build()));
    EXPECT_TRUE(H.contains(u"shape-id=\"1025\" style=\"white-space: pre-line;position:absolute;master:true;"))
        << H.toStdString();
    EXPECT_FALSE(H.contains(u"Click to add title"));                              // placeholder prompts are not shown
    EXPECT_FALSE(H.contains(u"shape-id=\"1026\""));                               // the slide's placeholder replaces it
    EXPECT_LT(H.indexOf(u"shape-id=\"1027\""), H.indexOf(u"shape-id=\"1025\""));  // background first
    EXPECT_TRUE(H.contains(u"Real title"));
}

TEST(PptReader, FootersAndTheMastersOwnText)
{
    const auto MasterShape = [](quint32 Id, int Kind, const QString& Text) {
        QByteArray Records = Fsp(Id, 0xA00, 1) + Anchor8(3900, 60, 3000, 4200);
        if (Kind >= 0)
            Records += PlaceholderData(quint8(Kind));
        return Container(0xF004, {Records, Rec(0xF00D, TextHeader(4) + TextChars(Text))});
    };
    TPptWriter W;
    W.Master.Shapes = {
        MasterShape(1025, 1, QStringLiteral("Click to edit the title")),
        MasterShape(1026, 9, QStringLiteral("*")),
        MasterShape(1027, 8, QStringLiteral("Page *")),
        MasterShape(1028, 7, QStringLiteral("*")),
        MasterShape(1029, -1, QStringLiteral("Copyright line")),
        // A text box of the master with a slide-number field of its own.
        Container(0xF004, {Fsp(1030, 0xA00, 1), Anchor8(60, 60, 3000, 600),
                           Rec(0xF00D, TextHeader(4) + TextChars(QStringLiteral("No. *")) + Rec(0x0FD8, U32(4)))}),
    };
    // Footer and slide number are on for the deck; the second slide keeps
    // only its number, the third switches every field off.
    W.DocumentExtra = HeadersFooters(0x28, QStringLiteral("Confidential"));
    W.Slides.push_back({{}, {}, {}});
    W.Slides.push_back({{}, {}, HeadersFooters(0x08, {}, 0)});
    W.Slides.push_back({{}, {}, HeadersFooters(0x00, {}, 0)});
    const auto Doc = Load(W.Build());
    struct TCase
    {
        bool Footer, Number;
    } Cases[] = {{true, true}, {false, true}, {false, false}};
    for (int i = 0; i < 3; ++i) {
        QString H;
        Doc->GetPart(i)->GetHTML(H);
        EXPECT_EQ(H.contains(u"Confidential"), Cases[i].Footer) << i << H.toStdString();
        EXPECT_EQ(H.contains(QStringLiteral("Page ") + QString::number(i + 1)), Cases[i].Number)
            << i << H.toStdString();
        EXPECT_TRUE(H.contains(u"Copyright line")) << i;
        EXPECT_TRUE(H.contains(QStringLiteral("No. ") + QString::number(i + 1))) << i;
        EXPECT_FALSE(H.contains(u"Click to edit")) << i;
        EXPECT_FALSE(H.contains(u"*")) << i;
    }
}

TEST(PptReader, TableCellsTakeTheirRowsFromTheirAnchors)
{
    // A table: the group's shape with the table and row-height properties,
    // then one text shape a cell, anchored in the group's space.
    const auto Cell = [](quint32 Id, qint32 Left, qint32 Top, const QString& Text) {
        return Shape({Fsp(Id, 0xA02, 1), Rec(0xF00F, Rect32(Left, Top, Left + 600, Top + 300)),
                      Rec(0xF00D, TextHeader(4) + TextChars(Text))});
    };
    const QByteArray Table =
        Container(0xF003, {Shape({Rec(0xF009, Rect32(0, 0, 1200, 600), 0, 1), Fsp(3000, 0x201, 0),
                                  Opt({{0x039F, 1}, {0x03A0, 0, Array(2, 4, U32(300) + U32(300))}}, 0xF122),
                                  Anchor8(600, 600, 1800, 1200)}),
                           Cell(3001, 0, 0, QStringLiteral("r0c0")), Cell(3002, 600, 0, QStringLiteral("r0c1")),
                           Cell(3003, 0, 300, QStringLiteral("r1c0")), Cell(3004, 600, 300, QStringLiteral("r1c1"))});
    TPptWriter W;
    W.Slides.push_back({{Table}, {}, {}});
    const QString H = Html(*Load(W.Build()));
    const char* Boxes[] = {
        "shape-id=\"3001\" style=\"white-space: pre-line;position:absolute; left: 100px; top: 100px;",
        "shape-id=\"3002\" style=\"white-space: pre-line;position:absolute; left: 200px; top: 100px;",
        "shape-id=\"3003\" style=\"white-space: pre-line;position:absolute; left: 100px; top: 150px;",
        "shape-id=\"3004\" style=\"white-space: pre-line;position:absolute; left: 200px; top: 150px;"};
    for (const char* Box : Boxes)
        EXPECT_TRUE(H.contains(QLatin1String(Box))) << Box << "\n" << H.toStdString();
}

TEST(PptReader, SchemeColours)
{
    TPptWriter W;
    W.Slides.push_back({{Shape({Fsp(2049, 0xA00, 1), Opt({{0x0181, 0x08000003}}), Anchor8(0, 0, 600, 600)})},
                        {},
                        Rec(0x07F0, U32(0) + U32(0) + U32(0) + U32(0x00FF0000) + QByteArray(16, '\0'), 1)});
    const auto Doc = Load(W.Build());
    auto* Slide = static_cast<TPowerPointSlide*>(Doc->GetPart(0));
    EXPECT_EQ(Slide->SchemeColor(0x03000000), 0xFFFF0000u);
    EXPECT_EQ(Slide->SchemeColor(0xFE123456), 0xFE123456u);
    EXPECT_EQ(Slide->SchemeColor(0xFFFFFFFF), 0xFF000000u);
    EXPECT_TRUE(Html(*Doc).contains(u"background: #0000ff;"));
    // A master chain that returns to itself stops.
    TPowerPointSlide A(Doc.get()), B(Doc.get());
    A.Master = &B;
    B.Master = &A;
    EXPECT_EQ(A.SchemeColor(0x01000000), 0x01000000u);
}

TEST(PptReader, SlidesFollowingTheirMastersColoursAndBackground)
{
    // Background shapes fill from scheme colour 0 over their rectangle.
    const auto Background = [](quint32 Id) {
        return Shape({Fsp(Id, 0xC00, 1), Opt({{0x0181, 0x08000000}, {0x01BF, 0x00120012}}), Anchor8(0, 0, 5760, 4320)});
    };
    const auto Scheme = [](quint32 Bg, quint32 Text) {
        return Rec(0x07F0, U32(Bg) + U32(Text) + QByteArray(24, '\0'), 1);
    };
    struct
    {
        quint16 Flags;
        const char* Fill;
        quint32 Text;
        bool OwnBackground;
    } Cases[] = {
        {0, "background: #ffffff;", 0xFF000000, true},   // its own scheme and background
        {6, "background: #000099;", 0xFFFFFFFF, false},  // the master's
    };
    for (const auto& C : Cases) {
        TPptWriter W;
        W.Master.Shapes = {Background(1025)};
        W.Master.Extra = Scheme(0x00990000, 0x00FFFFFF);
        TSlide S{{Background(2049)}, {}, Scheme(0x00FFFFFF, 0x00000000)};
        S.Flags = C.Flags;
        W.Slides.push_back(S);
        const auto Doc = Load(W.Build());
        const QString H = Html(*Doc);
        EXPECT_EQ(static_cast<TPowerPointSlide*>(Doc->GetPart(0))->SchemeColor(0x01000000), C.Text) << C.Flags;
        EXPECT_EQ(H.contains(u"shape-id=\"2049\""), C.OwnBackground) << C.Flags;
        const qsizetype Last = H.lastIndexOf(u"shape-id=");
        EXPECT_TRUE(H.mid(Last).contains(QLatin1String(C.Fill))) << C.Flags << H.toStdString();
    }
}

TEST(PptReader, PicturesFromTheStore)
{
    TPptWriter W;
    const QByteArray Png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(8, 'p');
    const QByteArray Store = Container(0xF001, {Bse(PngBlip(Png)), Bse(PngBlip(Png), 0)});
    W.DrawingGroup = Container(0xF000, {Rec(0xF006, U32(3000) + U32(2) + U32(2) + U32(1) + U32(1) + U32(2)), Store});
    W.Slides.push_back({{Shape({Fsp(2049, 0xA00, 75), Opt({{0x0104, 1}}), Anchor8(0, 0, 600, 600)})}, {}, {}});
    const auto Doc = Load(W.Build());
    ASSERT_EQ(Doc->Pictures.size(), 2u);
    EXPECT_EQ(Doc->Pictures[0].Kind, u"PNG");
    EXPECT_EQ(Doc->Pictures[0].Bytes, Png);
    EXPECT_TRUE(Doc->Pictures[1].Bytes.isEmpty());  // delayed, without a "Pictures" stream
    EXPECT_TRUE(Html(*Doc).contains(u"src=\"data:image/png;base64,"));
    auto* Slide = static_cast<TPowerPointSlide*>(Doc->GetPart(0));
    EXPECT_EQ(Slide->ImageData(7), &Doc->Pictures.back());
}

TEST(PptReader, EmbeddedObjects)
{
    struct TCase
    {
        QByteArray Storage;
        const char* Why;
    } Cases[] = {
        {Rec(0x1011, QByteArray(40, 'o'), 0), "uncompressed"},
        {Rec(0x1011, U32(0xFFFFFFFF) + qCompress(QByteArray(100, 'o')).mid(4), 1), "claims 4 GiB"},
        {Rec(0x1011, U32(100) + QByteArray(20, 'z'), 1), "not deflate data"},
    };
    for (const TCase& C : Cases) {
        TPptWriter W;
        W.ExtraPersist = {C.Storage};
        const QByteArray Atom = U32(1) + U32(0) + U32(7) + U32(0) + U32(4) + U32(0);
        W.ExObjList =
            Rec(0x040A, U32(1) + U32(7)) + Container(0x0FCC, {Rec(0x0FCD, QByteArray(8, '\0')), Rec(0x0FC3, Atom)});
        W.Slides.push_back(
            {{Shape({Fsp(2049, 0xA00, 1), Anchor8(0, 0, 600, 600), Rec(0xF011, Rec(0x0BC1, U32(7)))})}, {}, {}});
        const auto Doc = Load(W.Build());
        ASSERT_EQ(Doc->EmbeddedObjects.size(), 1u);
        EXPECT_EQ(Doc->EmbeddedObjects[0].first, 7);
        EXPECT_EQ(Doc->EmbeddedObjects[0].second, 4u);
        EXPECT_TRUE(Doc->ObjectHTML(7, 100, 100).isEmpty()) << C.Why;
        EXPECT_TRUE(Doc->ObjectHTML(8, 100, 100).isEmpty());
        EXPECT_EQ(Html(*Doc).count(u"shape-id"), 0) << C.Why;
    }
}

// The text id of a shape showing an embedded object names no text of its
// own: with an id of 0 the object would repeat the slide's title below it.
TEST(PptReader, EmbeddedObjectShapeTakesNoTextById)
{
    TPptWriter W;
    const QByteArray Runs = StyleTextProp(ParaRun(6, 0, 0), CharRun(6, 0));
    const QByteArray Title = Shape({Fsp(2049, 0xA00, 1), Anchor8(60, 60, 3000, 600), Rec(0xF00D, Rec(0x0F9E, U32(0)))});
    const QByteArray Object = Shape(
        {Fsp(2050, 0xA00, 1), Opt({{0x0080, 0}}), Anchor8(60, 700, 3000, 2000), Rec(0xF011, Rec(0x0BC1, U32(7)))});
    const QByteArray TextShape = Shape({Fsp(2051, 0xA00, 1), Opt({{0x0080, 0}}), Anchor8(60, 2100, 3000, 2400)});
    W.Slides.push_back({{Title, Object, TextShape}, {TextHeader(0), TextChars(QStringLiteral("Title")), Runs}, {}});
    const auto Doc = Load(W.Build());
    const QString H = Html(*Doc);
    const auto ShapeHtml = [&](const char16_t* Id) {
        const qsizetype At = H.indexOf(QString::fromUtf16(Id));
        const qsizetype Next = H.indexOf(u"shape-id=", At + 1);
        return At < 0 ? QString() : H.mid(At, Next < 0 ? -1 : Next - At);
    };
    EXPECT_TRUE(ShapeHtml(u"shape-id=\"2049\"").contains(u"Title")) << H.toStdString();
    EXPECT_FALSE(ShapeHtml(u"shape-id=\"2050\"").contains(u"Title")) << H.toStdString();
    // A shape without an object still finds its text by its id.
    EXPECT_TRUE(ShapeHtml(u"shape-id=\"2051\"").contains(u"Title")) << H.toStdString();
}

TEST(PptReader, BadInput)
{
    EXPECT_EQ(FailureOf(TCfbBuilder().Stream(QStringLiteral("Other"), QByteArray(10, 'x')).Build()),
              u"PowerPoint document stream not found");
    // No run holds the document's persist id.
    const QByteArray NoEntry = TCfbBuilder()
                                   .Stream(QStringLiteral("Current User"), TPptWriter::CurrentUser(0))
                                   .Stream(QStringLiteral("PowerPoint Document"), TPptWriter::UserEdit(0, 0, 1))
                                   .Build();
    EXPECT_EQ(FailureOf(NoEntry), u"PowerPoint persist directory has no DocumentContainer entry");
    // Record types that must be right: the previous edit, the document container, a slide.
    TPptWriter W = TwoSlides();
    quint32 Edit = 0;
    const QByteArray Stream = W.Document(Edit);
    const auto WithStream = [](const QByteArray& S, quint32 At) {
        return TCfbBuilder()
            .Stream(QStringLiteral("Current User"), TPptWriter::CurrentUser(At))
            .Stream(QStringLiteral("PowerPoint Document"), S)
            .Build();
    };
    QByteArray WrongEdit = Stream;
    WrongEdit.replace(int(Edit) + 16, 4, U32(8));  // the previous edit names a position inside a record
    QByteArray WrongDocument = Stream;
    WrongDocument.replace(2, 2, U16(0x03E9));
    QByteArray WrongSlide = Stream;
    const int SlideAt = Stream.indexOf(QByteArray::fromHex("0f00ee03"));
    WrongSlide.replace(SlideAt + 2, 2, U16(0x03ED));
    for (const QByteArray& S : {WrongEdit, WrongDocument, WrongSlide})
        EXPECT_TRUE(FailureOf(WithStream(S, Edit)).startsWith(u"Assertion failure"))
            << FailureOf(WithStream(S, Edit)).toStdString();
}

TEST(PptReader, TruncatedStreamReadsZeros)
{
    quint32 Edit = 0;
    QByteArray Stream = TwoSlides().Document(Edit);
    // The document container claims far more than the stream holds.
    Stream.replace(4, 4, U32(0x7FFFFFF0));
    const auto Doc = Load(TCfbBuilder()
                              .Stream(QStringLiteral("Current User"), TPptWriter::CurrentUser(Edit))
                              .Stream(QStringLiteral("PowerPoint Document"), Stream)
                              .Build());
    EXPECT_GE(Doc->PartCount(), 0);
    // A current-user offset past the end reads a zero edit: no document entry.
    EXPECT_EQ(FailureOf(TCfbBuilder()
                            .Stream(QStringLiteral("Current User"), TPptWriter::CurrentUser(0x100000))
                            .Stream(QStringLiteral("PowerPoint Document"), Stream)
                            .Build()),
              u"PowerPoint persist directory has no DocumentContainer entry");
}
