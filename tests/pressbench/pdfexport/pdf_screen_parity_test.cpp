// The PDF of a page against the same engine's screen painting of the same
// recorded page: the file is rasterised by Poppler at 96 dpi and compared
// pixel by pixel after a one-pixel blur, which leaves anti-aliasing out.

#include "html_pdf_test_support.h"

#include "platform/graphics/gfx_target.h"
#include "platform/text/font_match.h"
#include "pressbench/app/startup.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/layout/document.h"
#include "pressbench/pdfexport/html_pdf_driver.h"
#include "pressbench/textformats/rtf/rtf_document.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Each pixel the mean of its 3 x 3 neighbourhood.
QImage Blurred(const QImage& Source)
{
    const QImage S = Source.convertToFormat(QImage::Format_RGB32);
    QImage Result(S.size(), QImage::Format_RGB32);
    for (int Y = 0; Y < S.height(); ++Y)
        for (int X = 0; X < S.width(); ++X) {
            int Sum[3] = {0, 0, 0};
            int N = 0;
            for (int y = std::max(0, Y - 1); y <= std::min(S.height() - 1, Y + 1); ++y)
                for (int x = std::max(0, X - 1); x <= std::min(S.width() - 1, X + 1); ++x) {
                    const QRgb P = S.pixel(x, y);
                    Sum[0] += qRed(P);
                    Sum[1] += qGreen(P);
                    Sum[2] += qBlue(P);
                    ++N;
                }
            Result.setPixel(X, Y, qRgb(Sum[0] / N, Sum[1] / N, Sum[2] / N));
        }
    return Result;
}

// The share of pixels of Area whose blurred colours differ by more than
// Tolerance in a channel, with B moved by (DX, DY); pixels outside either
// image count as differing.
double DifferingShareAt(const QImage& BA, const QImage& BB, const QRect& Area, int DX, int DY, int Tolerance)
{
    qint64 Differing = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X) {
            if (!BA.valid(X, Y) || !BB.valid(X + DX, Y + DY)) {
                ++Differing;
                continue;
            }
            const QRgb P = BA.pixel(X, Y);
            const QRgb Q = BB.pixel(X + DX, Y + DY);
            if (std::abs(qRed(P) - qRed(Q)) > Tolerance || std::abs(qGreen(P) - qGreen(Q)) > Tolerance
                || std::abs(qBlue(P) - qBlue(Q)) > Tolerance)
                ++Differing;
        }
    return double(Differing) / (double(Area.width()) * Area.height());
}

// The differing share of Area after the blur, at the best registration of
// the two images within Shift pixels (Poppler and the screen may round a
// baseline to neighbouring pixels).
double DifferingShare(const QImage& A, const QImage& B, const QRect& Area, int Shift = 0, int Tolerance = 24)
{
    if (Area.isEmpty())
        return 1;
    const QImage BA = Blurred(A);
    const QImage BB = Blurred(B);
    double Best = 1;
    for (int DY = -Shift; DY <= Shift; ++DY)
        for (int DX = -Shift; DX <= Shift; ++DX)
            Best = std::min(Best, DifferingShareAt(BA, BB, Area, DX, DY, Tolerance));
    return Best;
}

// The smallest rectangle holding every pixel that is not white.
QRect InkBounds(const QImage& Image)
{
    const QImage S = Image.convertToFormat(QImage::Format_RGB32);
    QRect Bounds;
    for (int Y = 0; Y < S.height(); ++Y)
        for (int X = 0; X < S.width(); ++X)
            if ((S.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF)
                Bounds |= QRect(X, Y, 1, 1);
    return Bounds;
}

// A recorded page replayed by the screen canvas on white.
QImage ScreenPainting(THtPageMeta& Page)
{
    QImage Image(std::max(Page.WidthPx, 1), std::max(Page.HeightPx, 1), QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    const std::unique_ptr<THtCanvas> Canvas = THtCanvasGP::StaticClass()->Create();
    TGfxDeviceTarget Target(Image);
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, Image.width(), Image.height()}, &Target);
    Canvas->BeginScene(Scene);
    Page.Meta.Play(*Canvas, 1);
    Canvas->EndScene();
    return Image;
}

// A run of text where the layout put it, in page pixels.
struct TLaidRun
{
    QString Text;
    TRectF R;
    const THtMetaTextRec* Rec = nullptr;  // lives as long as the document
};

// One page of Html laid out and recorded as the conversion does it: its
// first page on screen and in the PDF, and the runs of text the layout
// recorded.
struct TParityPage
{
    explicit TParityPage(const QByteArray& Html)
    {
        const QString Source = Fixture.Dir.filePath(QStringLiteral("page.html"));
        QFile File(Source);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Html);
        File.close();
        InitializePressbenchUnits();
        Doc = std::make_unique<THtDocument>(ConversionCanvasClass(Source, nullptr), false);
        Doc->SharedStyles = false;
        Doc->LoadfromFile(Source);
        Doc->CalcSize(794, 0);
        Doc->GeneratePagesForPrint(0, 0, false, 0);
        if (!Doc->Surface || Doc->Surface->PageCount() == 0)
            return;
        auto* Page = dynamic_cast<THtPageMeta*>(Doc->Surface->Pages(0));
        if (!Page)
            return;
        // The pages of these tests move their content by translations only.
        float Dx = 0, Dy = 0;
        for (qint32 i = 0; i < Page->Meta.Count(); ++i) {
            const THtMetaCanvasRec* Rec = Page->Meta.GetRec(i);
            if (const auto* Matrix = dynamic_cast<const THtMetaMatrixRec*>(Rec)) {
                Dx += Matrix->M.Dx();
                Dy += Matrix->M.Dy();
            } else if (const THtMetaTextRec* Text = Rec->AsText())
                Runs.push_back({Text->Text,
                                TRectF{Text->R.Left + Dx, Text->R.Top + Dy, Text->R.Right + Dx, Text->R.Bottom + Dy},
                                Text});
        }
        Screen = ScreenPainting(*Page);
        Fixture.Render(Page->Meta, Page->WidthPx, Page->HeightPx);
        Pdf = Fixture.SavedFile(QStringLiteral("page.pdf"));
        const QString Prefix = Fixture.Dir.filePath(QStringLiteral("poppler"));
        const TToolRun Run =
            RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", "-f", "1", "-l", "1", Pdf, Prefix});
        EXPECT_EQ(Run.ExitCode, 0) << Run.Output.constData();
        Printed = QImage(Prefix + QStringLiteral(".png"));
    }

    TExportFixture Fixture;
    std::unique_ptr<THtDocument> Doc;
    QString Pdf;
    QImage Screen;
    QImage Printed;
    std::vector<TLaidRun> Runs;
};

bool PopplerMissing()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// The ink on the page: how far each pixel is from white, summed, so that
// two rasterisers' anti-aliasing of thin strokes weighs alike.
double InkAmount(const QImage& Image)
{
    const QImage S = Image.convertToFormat(QImage::Format_RGB32);
    qint64 Sum = 0;
    for (int Y = 0; Y < S.height(); ++Y)
        for (int X = 0; X < S.width(); ++X)
            Sum += 255 - qGray(S.pixel(X, Y));
    return double(Sum) / 255;
}

// Text without format characters: bidi embedding marks, joiners.
QString WithoutFormatChars(const QString& Text)
{
    QString Result;
    for (const QChar C : Text)
        if (C.category() != QChar::Other_Format)
            Result += C;
    return Result;
}

// The text Poppler extracts from the page: format characters dropped,
// white space folded.
QString FoldedText(const QString& Pdf)
{
    const TToolRun Run = RunTool("pdftotext", {"-enc", "UTF-8", Pdf, "-"});
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output.constData();
    return WithoutFormatChars(QString::fromUtf8(Run.Output)).simplified();
}

struct TParityCase
{
    const char* Name;
    const char* Body;  // the body of the page; null for a line of Text
    const char* Family = nullptr;
    const char16_t* Text = nullptr;  // a line in Family
    const char* Dir = "rtl";
    const char* Align = "start";  // the line's text-align
};

class PdfScreenParity : public testing::TestWithParam<TParityCase>
{};

// A page of shapes: over the whole page and over the part that shows
// something.
void ExpectSameShapes(const TParityPage& Page)
{
    EXPECT_LT(DifferingShare(Page.Screen, Page.Printed, Page.Screen.rect()), 0.02);
    const QRect Ink = InkBounds(Page.Screen);
    EXPECT_GT(Ink.width() * Ink.height(), 1000);
    EXPECT_LT(DifferingShare(Page.Screen, Page.Printed, Ink), 0.02);
}

// A line of text: glyph outlines are rasterised differently by the two, so
// the line is compared by where its ink lies on the page and how much ink
// it has. The extracted text must be the line, character by character
// (format characters, which Poppler drops, aside).
void ExpectSameLine(const TParityPage& Page, const QString& Line)
{
    EXPECT_LT(DifferingShare(Page.Screen, Page.Printed, Page.Screen.rect(), 1), 0.02);
    const QRect Ink = InkBounds(Page.Screen);
    const QRect PrintedInk = InkBounds(Page.Printed);
    EXPECT_GT(Ink.width() * Ink.height(), 1000);
    EXPECT_LE(std::abs(Ink.left() - PrintedInk.left()), 3);
    EXPECT_LE(std::abs(Ink.right() - PrintedInk.right()), 3);
    EXPECT_LE(std::abs(Ink.top() - PrintedInk.top()), 2);
    EXPECT_LE(std::abs(Ink.bottom() - PrintedInk.bottom()), 2);
    EXPECT_NEAR(InkAmount(Page.Printed) / InkAmount(Page.Screen), 1.0, 0.1);
    const QString Extracted = FoldedText(Page.Pdf);
    const QString Text = WithoutFormatChars(Line);
    ASSERT_EQ(Extracted.size(), Text.size()) << Extracted.toStdString();
    for (qsizetype i = 0; i < Text.size(); ++i)
        EXPECT_EQ(Extracted[i].unicode(), Text[i].unicode()) << "character " << i << " of " << Extracted.toStdString();
}

TEST_P(PdfScreenParity, PopplerMatchesTheScreen)
{
    if (PopplerMissing())
        GTEST_SKIP() << "pdftoppm is not installed";
    const TParityCase& Case = GetParam();
    const QString Text = Case.Text ? QString::fromUtf16(Case.Text) : QString();
    const QByteArray Body = Case.Body ? QByteArray(Case.Body)
                                      : "<p dir=" + QByteArray(Case.Dir) + " style=\"text-align:" + Case.Align
                                            + ";font-size:32px;font-family:'" + QByteArray(Case.Family) + "'\">"
                                            + Text.toUtf8() + "</p>";
    TParityPage Page("<html><body style=\"margin:0\">" + Body + "</body></html>");
    ASSERT_FALSE(Page.Screen.isNull());
    ASSERT_FALSE(Page.Printed.isNull());
    if (Case.Text)
        ExpectSameLine(Page, Text);
    else
        ExpectSameShapes(Page);
}

std::string CaseName(const testing::TestParamInfo<TParityCase>& Info)
{
    return Info.param.Name;
}

// Gradients: linear with angles, keywords, several stops and rounded
// corners, and radial ones.
const TParityCase GradientCases[] = {
    {"LinearAngle", R"H(<div style="height:150px;background:linear-gradient(135deg,#6a11cb 0%,#2575fc 100%)"></div>)H"},
    {"LinearRounded",
     R"H(<div style="height:150px;border-radius:10px;background:linear-gradient(to right,#f4511e,#ffb300)"></div>)H"},
    {"LinearStops",
     R"H(<div style="height:150px;background:linear-gradient(to bottom,#fff8e1,#ffe082 40%,#e65100 70%,#1a237e)"></div>)H"},
    {"Radial",
     R"H(<div style="width:400px;height:300px;background:radial-gradient(circle,#ffeb3b,#d81b60 60%,#311b92)"></div>)H"},
    // Translucent stops over coloured backgrounds: the alphas go into a
    // soft mask and the colours blend premultiplied, as on screen.
    {"LinearTranslucentStops",
     R"H(<div style="background:#1565c0;padding:20px"><div style="height:150px;background:linear-gradient(to right,rgba(255,255,255,0),#fff 50%,rgba(255,87,34,.3))"></div></div>)H"},
    {"RadialToTransparent",
     R"H(<div style="background:#2e7d32;padding:20px"><div style="width:400px;height:250px;background:radial-gradient(circle,rgba(255,235,59,.9),transparent 70%)"></div></div>)H"},
    {"RoundedTranslucentOverGradient",
     R"H(<div style="background:linear-gradient(90deg,red,blue);padding:20px"><div style="height:100px;border-radius:20px;background:linear-gradient(135deg,rgba(0,0,0,.8),rgba(0,0,0,0))"></div></div>)H"},
};
INSTANTIATE_TEST_SUITE_P(Gradients, PdfScreenParity, testing::ValuesIn(GradientCases), CaseName);

// Box shadows, outer and inset, blurred, on white boxes and rounded ones.
const TParityCase ShadowCases[] = {
    {"OuterCards",
     R"H(<div style="display:flex;flex-wrap:wrap;gap:5mm;width:180mm;padding:5mm"><div style="flex:1 1 55mm;background:#fff;box-shadow:0 1mm 3mm rgba(0,0,0,.4);height:30mm">a</div><div style="flex:1 1 55mm;background:#fff;box-shadow:0 1mm 3mm rgba(0,0,0,.4);height:30mm">b</div><div style="flex:1 1 55mm;background:#fff;box-shadow:0 1mm 3mm rgba(0,0,0,.4);height:30mm">c</div></div>)H"},
    {"OuterRoundedLarge",
     R"H(<div style="margin:40px;width:500px;height:300px;border-radius:20px;background:#fff;box-shadow:10px 10px 25px #303f9f"></div>)H"},
    {"Inset",
     R"H(<div style="margin:40px;width:400px;height:200px;background:#fffde7;box-shadow:inset 0 0 20px 5px rgba(0,0,0,.6)"></div>)H"},
};
INSTANTIATE_TEST_SUITE_P(Shadows, PdfScreenParity, testing::ValuesIn(ShadowCases), CaseName);

// Right-to-left lines keep their ligatures, draw what their font lacks
// (dashes, digits) with a fallback font at its place, and give back every
// character in logical order.
const TParityCase TextCases[] = {
    {"ArabicLigatures", nullptr, "Noto Naskh Arabic", u"المادة الأولى الإخاء لا"},
    {"ArabicDashAndDigit", nullptr, "Noto Naskh Arabic", u"العربية — المادة الأولى 1"},
    {"HebrewDashAndDigit", nullptr, "Noto Sans Hebrew", u"עברית — סעיף 1"},
    // Right-to-left lines set at either edge land there on screen too.
    {"ArabicAlignedLeft", nullptr, "Noto Naskh Arabic", u"العربية — المادة 1", "rtl", "left"},
    {"HebrewAlignedRight", nullptr, "Noto Sans Hebrew", u"עברית — סעיף 2", "rtl", "right"},
    // Emoji between right-to-left words keep their place.
    {"ArabicWithEmoji", nullptr, "Noto Naskh Arabic", u"العربية 😀 المادة 🎉 الأولى"},
};
// A left-to-right script whose conjuncts are shaped.
const TParityCase LeftToRightCases[] = {
    {"Devanagari", nullptr, "Noto Sans Devanagari", u"हिन्दी भाषा क्षत्रिय", "ltr"},
    // Han and kana glyph by glyph, in their own font and from the fallback
    // fonts beside Latin text.
    {"Cjk", nullptr, "Noto Sans CJK SC", u"中文排版 日本語のテキスト", "ltr"},
    {"CjkInLatinFont", nullptr, "Liberation Sans", u"Text 中文 and かな", "ltr"},
    // Colour emoji, alone and as a joined family, beside Latin text.
    {"Emoji", nullptr, "Liberation Sans", u"Faces 😀🎉👍 here", "ltr"},
    {"EmojiSequence", nullptr, "Liberation Sans", u"Home 👩‍👩‍👧 ok ❤️", "ltr"},
};
INSTANTIATE_TEST_SUITE_P(LeftToRight, PdfScreenParity, testing::ValuesIn(LeftToRightCases), CaseName);

INSTANTIATE_TEST_SUITE_P(Scripts, PdfScreenParity, testing::ValuesIn(TextCases), CaseName);

// A word pdftotext finds: its characters from left to right and its extent
// in page pixels.
struct TPdfWordBox
{
    QString Text;
    double Left, Top, Right, Bottom;
};

std::vector<TPdfWordBox> PdfWordBoxes(const QString& Pdf)
{
    const TToolRun Run = RunTool("pdftotext", {"-bbox", Pdf, "-"});
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output.constData();
    std::vector<TPdfWordBox> Words;
    const QRegularExpression Word(
        QStringLiteral(R"W(<word xMin="([^"]*)" yMin="([^"]*)" xMax="([^"]*)" yMax="([^"]*)">([^<]*)</word>)W"));
    constexpr double Px = 96.0 / 72;
    for (auto It = Word.globalMatch(QString::fromUtf8(Run.Output)); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        Words.push_back({M.captured(5), M.captured(1).toDouble() * Px, M.captured(2).toDouble() * Px,
                         M.captured(3).toDouble() * Px, M.captured(4).toDouble() * Px});
    }
    std::sort(Words.begin(), Words.end(), [](const TPdfWordBox& A, const TPdfWordBox& B) { return A.Left < B.Left; });
    return Words;
}

std::string RunList(const std::vector<TLaidRun>& Runs)
{
    std::string List;
    for (const TLaidRun& Run : Runs)
        List += "\n  " + Run.Text.toStdString() + " at " + std::to_string(Run.R.Left) + " to "
                + std::to_string(Run.R.Right);
    return List;
}

struct TPlacementCase
{
    const char* Name;
    const char16_t* Text;  // one paragraph
    const char* Family;
    bool Rtf;  // from an RTF right-to-left paragraph, else an HTML one
    // The glyphs from left to right as the screen shows them: white space
    // left out, a bracket by the character it stands for.
    const char16_t* Visual;
};

class PdfRunPlacement : public testing::TestWithParam<TPlacementCase>
{};

QByteArray PlacementPage(const TPlacementCase& Case)
{
    const QString Text = QString::fromUtf16(Case.Text);
    if (!Case.Rtf)
        return "<html><body style=\"margin:0\"><p dir=rtl style=\"font-size:32px;font-family:'"
               + QByteArray(Case.Family) + "'\">" + Text.toUtf8() + "</p></body></html>";
    QByteArray Rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil " + QByteArray(Case.Family)
                     + ";}}\\pard\\rtlpar\\qr\\f0\\fs48\\rtlch ";
    for (const QChar C : Text)
        Rtf += C.unicode() < 0x80 ? QByteArray(1, char(C.unicode())) : "\\u" + QByteArray::number(C.unicode()) + '?';
    Rtf += "\\par}";
    InitializePressbenchUnits();
    TRTFDocument Doc;
    Doc.LoadfromBytes(Rtf);
    QString Html;
    Doc.GetFullHTML(Html);
    return Html.toUtf8();
}

// Each glyph of a right-to-left paragraph lands in the box the layout gave
// its run, in the order the screen shows: the final full stop at the left
// end, the colon between the Hebrew word and the Latin text it precedes,
// brackets around their words; Latin words never run into Hebrew ones.
TEST_P(PdfRunPlacement, GlyphsLandInTheirRunsBoxes)
{
    if (PopplerMissing())
        GTEST_SKIP() << "pdftotext is not installed";
    const TPlacementCase& Case = GetParam();
    TParityPage Page(PlacementPage(Case));
    ASSERT_FALSE(Page.Pdf.isEmpty());
    const std::vector<TPdfWordBox> Words = PdfWordBoxes(Page.Pdf);
    ASSERT_FALSE(Words.empty());
    QString Visual;
    for (const TPdfWordBox& W : Words)
        Visual += W.Text;
    EXPECT_EQ(Visual, QString::fromUtf16(Case.Visual));
    // Poppler's word boxes span the advances: a pixel or two of rounding.
    constexpr double Slack = 2;
    for (const TPdfWordBox& W : Words) {
        const bool Inside = std::any_of(Page.Runs.begin(), Page.Runs.end(), [&](const TLaidRun& Run) {
            return W.Left >= Run.R.Left - Slack && W.Right <= Run.R.Right + Slack && W.Top < Run.R.Bottom
                   && W.Bottom > Run.R.Top;
        });
        EXPECT_TRUE(Inside) << W.Text.toStdString() << " at " << W.Left << " to " << W.Right << RunList(Page.Runs);
    }
}

std::string PlacementName(const testing::TestParamInfo<TPlacementCase>& Info)
{
    return Info.param.Name;
}

const TPlacementCase PlacementCases[] = {
    {"FinalFullStop", u"שלום עולם.", "Noto Sans Hebrew", false, u".םלועםולש"},
    // Arial has the Hebrew, Latin and punctuation glyphs: no fallback font
    // with other widths than the layout's.
    {"BracketsAndColon", u"כתוב (בסוגריים) כאן:", "Arial", false, u":ןאכ)םיירגוסב(בותכ"},
    {"LatinAfterColon", u"באנגלית: PDF printer.", "Arial", false, u".PDFprinter:תילגנאב"},
    {"ArabicFinalFullStop", u"العربية المادة الأولى.", "Noto Naskh Arabic", false, u".ىلوألاةداملاةيبرعلا"},
    // The RTF reader gives the paragraph's characters a right-to-left
    // span; the layout sets the Hebrew word to the right of the rest.
    {"LatinAfterColonFromRtf", u"באנגלית: PDF printer.", "Arial", true, u":PDFprinter.תילגנאב"},
};
INSTANTIATE_TEST_SUITE_P(RightToLeft, PdfRunPlacement, testing::ValuesIn(PlacementCases), PlacementName);

// A word where the layout put it: its run's start plus the layout's
// measure of the text up to its end, kerning pairs and fallback faces
// included.
std::vector<TPdfWordBox> LaidWords(const TParityPage& Page)
{
    std::vector<TPdfWordBox> Words;
    const THtCanvasClass Class = Page.Doc->CanvasClass();
    for (const TLaidRun& Run : Page.Runs) {
        const THtFont& Font = *Run.Rec->Font;
        const THtTextStyle& Style = Run.Rec->TextStyle();
        const QString& Text = Run.Text;
        const auto Advance = [&](qsizetype From, qsizetype Length) {
            return Length == 0 ? 0.0
                               : double(Class->MeasureString(Text, Font, Style, 1, qint32(From + 1), qint32(Length)));
        };
        for (qsizetype Start = 0; Start < Text.size();) {
            if (Text[Start].isSpace()) {
                ++Start;
                continue;
            }
            qsizetype End = Start;
            while (End < Text.size() && !Text[End].isSpace())
                ++End;
            // Up to the word's end, less the word: a pair of the space
            // before it with its first letter moves the word.
            const double To = Advance(0, End), From = To - Advance(Start, End - Start);
            const double Left = Style.RTL ? Run.R.Right - To : Run.R.Left + From;
            const double Right = Style.RTL ? Run.R.Right - From : Run.R.Left + To;
            Words.push_back({Text.mid(Start, End - Start), Left, Run.R.Top, Right, Run.R.Bottom});
            Start = End;
        }
    }
    return Words;
}

struct TWordCase
{
    const char* Name;
    const char* Family;  // skipped when not installed
    const char* Body;
};

class PdfWordPlacement : public testing::TestWithParam<TWordCase>
{};

// Every word of the PDF spans the advances the layout gave it: kerning
// pairs, the faces of characters the font lacks and the boundaries between
// runs of different styles keep the screen's positions.
TEST_P(PdfWordPlacement, WordsSpanTheLayoutsAdvances)
{
    if (PopplerMissing())
        GTEST_SKIP() << "pdftotext is not installed";
    const TWordCase& Case = GetParam();
    if (!FamilyInstalled(QString::fromUtf8(Case.Family)))
        GTEST_SKIP() << Case.Family << " is not installed";
    TParityPage Page("<html><body style=\"margin:0\">" + QByteArray(Case.Body) + "</body></html>");
    ASSERT_FALSE(Page.Pdf.isEmpty());
    const std::vector<TPdfWordBox> Laid = LaidWords(Page);
    const std::vector<TPdfWordBox> Printed = PdfWordBoxes(Page.Pdf);
    ASSERT_FALSE(Printed.empty());
    // Poppler's word boxes span the glyphs' advances.
    constexpr double Slack = 0.5;
    for (const TPdfWordBox& W : Printed) {
        const TPdfWordBox* Best = nullptr;
        double Overlap = 0;
        for (const TPdfWordBox& L : Laid) {
            const double Common = std::min(W.Right, L.Right) - std::max(W.Left, L.Left);
            const double Middle = (W.Top + W.Bottom) / 2;
            if (Middle > L.Top && Middle < L.Bottom && Common > Overlap) {
                Overlap = Common;
                Best = &L;
            }
        }
        ASSERT_TRUE(Best) << W.Text.toStdString() << " at " << W.Left << RunList(Page.Runs);
        EXPECT_NEAR(W.Left, Best->Left, Slack) << W.Text.toStdString() << " against " << Best->Text.toStdString();
        EXPECT_NEAR(W.Right, Best->Right, Slack) << W.Text.toStdString() << " against " << Best->Text.toStdString();
    }
}

std::string WordCaseName(const testing::TestParamInfo<TWordCase>& Info)
{
    return Info.param.Name;
}

const TWordCase WordCases[] = {
    {"RunsOfThreeStyles", "Cambria",
     "<div style=\"white-space:pre-wrap;font-family:Cambria;font-size:11pt;width:340px\">one two three four five six "
     "seven eight nine ten eleven. <span style=\"font-weight:bold\">Bold run here. </span><span "
     "style=\"font-style:italic\">Italic run after.</span></div>"},
    {"KerningPairs", "Times New Roman",
     "<p style=\"font-family:'Times New Roman';font-size:32px\">AVATAR WAVE To Ty. Yes, LT AW.</p>"},
    {"LatinInHebrewFont", "Noto Sans Hebrew",
     "<p dir=\"rtl\" style=\"font-family:'Noto Sans Hebrew';font-size:32px\">באנגלית: PDF printer.</p>"},
};
INSTANTIATE_TEST_SUITE_P(Words, PdfWordPlacement, testing::ValuesIn(WordCases), WordCaseName);

}  // namespace
