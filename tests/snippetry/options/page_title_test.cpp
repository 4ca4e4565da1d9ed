/*
 * Tests header and footer options: when a comment counts as present, how bracketed macros expand,
 * where the text is painted, and how options travel through XML and command line keys. Most tests
 * work on the fixture's Title through the references Header and Numeration. The command line tests
 * call LoadKeys first and then use Set, a separate option set behind Keys. Painting is checked
 * without stored pictures: the test draws the same text itself and compares the boxes of inked
 * pixels.
 */
#include "snippetry/options/page_title.h"

#include "platform/core/date_time.h"
#include "snippetry/foundation/template.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/color_names.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/paper_properties.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/property_walker.h"
#include "snippetry/options/xml_command_keys.h"
#include "test_options.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// An option set that owns a page title, as the converters do.
class TTitleTestProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TTitleTestType ConvertType READ ConvertType WRITE SetConvertType)
    Q_PROPERTY(QObject* Title READ Title)

public:
    enum TTitleTestType
    {
        ttPDF
    };
    Q_ENUM(TTitleTestType)

    explicit TTitleTestProperties(TPropertiesCreateMode Mode = pcmCreate)
        : TCustomProperties(Mode), FTitle(std::make_unique<TPageTitle>())
    {}

    TTitleTestType ConvertType() const { return ttPDF; }
    // Lets the property be written, but with a single target there is nothing to store.
    void SetConvertType(TTitleTestType) {}
    TPageTitle* Title() const { return FTitle.get(); }

private:
    // Owned by the set; Title() only lends the pointer.
    std::unique_ptr<TPageTitle> FTitle;
};

// The header and footer keys the schemes include as "CommentCmd".
const char CommentCmdXml[] = R"xml(<cmd>
  <key name="HeadText" property="Title.Header.Text" desc="Header text. Where [page] - Page Number and [date] - current date"/>
  <key name="HeadAlign" property="Title.Header.Position" desc="Header align">
    <subkey name="(l)eft" value="cpLeft" desc="align left"/>
    <subkey name="(r)ight" value="cpRight" desc="align right"/>
    <subkey name="(c)enter" value="cpCenter" desc="align center"/>
  </key>
  <key name="HeadFont" property="Title.Header.Font.Name" desc="Header font name"/>
  <key name="HeadSize" property="Title.Header.Font.Size" desc="Header font size"/>
  <key name="FootText" property="Title.Footer.Text" desc="Footer text. Where [page] - Page Number and [date] - current date"/>
  <key name="FootAlign" property="Title.Footer.Position" desc="Footer align">
    <subkey name="(l)eft" value="cpLeft" desc="align left"/>
    <subkey name="(r)ight" value="cpRight" desc="align right"/>
    <subkey name="(c)enter" value="cpCenter" desc="align center"/>
  </key>
  <key name="FootFont" property="Title.Footer.Font.Name" desc="Footer font name"/>
  <key name="FootSize" property="Title.Footer.Font.Size" desc="Footer font size"/>
  <key name="HeadImage" property="Title.Header.Image.FileName" desc="Draw picture on the header"/>
  <key name="HeadImageAlign" property="Title.Header.Image.Position" desc="Header image align">
    <subkey name="(l)eft" value="cpLeft" desc="align left"/>
    <subkey name="(r)ight" value="cpRight" desc="align right"/>
    <subkey name="(c)enter" value="cpCenter" desc="align center"/>
  </key>
  <key name="FooterImage" property="Title.Footer.Image.FileName" desc="Draw picture on the footer"/>
  <key name="FooterImageAlign" property="Title.Footer.Image.Position" desc="Footer image align">
    <subkey name="(l)eft" value="cpLeft" desc="align left"/>
    <subkey name="(r)ight" value="cpRight" desc="align right"/>
    <subkey name="(c)enter" value="cpCenter" desc="align center"/>
  </key>
</cmd>)xml";

// Writes a single byte, which is enough where a file merely has to exist. Returns an empty string
// if the file cannot be created.
QString MakeFile(const QTemporaryDir& Dir, const QString& Name)
{
    QFile File(Dir.path() + u'/' + Name);
    if (!File.open(QIODevice::WriteOnly))
        return {};
    File.write("x");
    return File.fileName();
}

// Ink of a painted line: the box of pixels that are not white.
class TInk
{
public:
    explicit TInk(const QImage& Image)
    {
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) {
                const QRgb Pixel = Image.pixel(X, Y);
                // Every other shade counts as ink, including the soft edges of smoothed letters.
                if (Pixel == qRgb(255, 255, 255))
                    continue;
                // Uniting a null rectangle with another returns the other, so the first ink pixel
                // starts the box.
                Box = Box.united(QRect(X, Y, 1, 1));
                // Counts strong red only: a blended edge pixel such as (255, 128, 128) widens the
                // box but is not counted.
                if (qRed(Pixel) > 200 && qGreen(Pixel) < 60 && qBlue(Pixel) < 60)
                    ++RedPixels;
            }
    }
    // Stays null, and therefore empty, when the whole image is white.
    QRect Box;
    int RedPixels = 0;
};

// A title of its own, the ink box of painted lines, and the header and
// footer keys over an option set of their own.
class HeaderFooterOptions : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Keys goes first, while the option class it was built with is still set. PropertiesClass
        // is not a member of the fixture, so it is cleared here to keep it from reaching the next
        // test.
        Keys.reset();
        PropertiesClass = {};
    }

    // Counter 7 shown with 3 digits, file 3 of a run that counts files from 1.
    void SetUpCounter()
    {
        Numeration.SetLen(3);
        // Despite its name this is the running page counter: "[page]" shows it as 007, while
        // "[Total Pages]" shows the page count passed to Caption.
        Numeration.SetTotalPages(7);
        // Together with the start index this gives the file number 3 + 1 = 4.
        Numeration.SetFileIndex(3);
        Numeration.SetStartFileIndex(1);
    }

    // Sets the header's text and expands it for page 2 of 12 of a file.
    QString Caption(const QString& Text)
    {
        Header.SetText(Text);
        return Header.Caption(2, 12, "/docs/report.final.pdf");
    }

    void SetUpPainting()
    {
        Header.SetText("HHHH");
        Header.Font()->SetName("DejaVu Sans");
        Header.Font()->SetSize(20);
        // Has to be red, because TInk counts red pixels and Reference draws with a red pen.
        Header.Font()->SetColor(RGBToColor(255, 0, 0));
        // The same 10 and 6 appear again in the positions that
        // PaintPositionsFollowAlignmentAndMargins works out.
        Header.SetMargins(10, 6);
    }

    // Paints the header into a white 400 x 300 image; Used gets the font
    // the painter was left with.
    QImage Paint(bool IsHeader, int Ppi, QFont* Used = nullptr)
    {
        // RGB32 pixels read back as fully opaque, which the comparison with qRgb in TInk relies
        // on.
        QImage Image(400, 300, QImage::Format_RGB32);
        Image.fill(Qt::white);
        QPainter Painter(&Image);
        Header.PaintTo(Painter, Ppi, IsHeader, Header.Text(), TRect{0, 0, 400, 300});
        if (Used)
            *Used = Painter.font();
        return Image;
    }

    // The header's text drawn in Font with its text box at the origin.
    QImage Reference(const QFont& Font)
    {
        QImage Image(400, 300, QImage::Format_RGB32);
        Image.fill(Qt::white);
        QPainter Painter(&Image);
        Painter.setFont(Font);
        Painter.setPen(Qt::red);
        // drawText places the baseline, so starting at the ascent puts the top of the text box at
        // y = 0.
        Painter.drawText(0, Painter.fontMetrics().ascent(), Header.Text());
        return Image;
    }

    void LoadKeys()
    {
        // Has to be set before Keys is built, because the cast below relies on the option set
        // being a TTitleTestProperties.
        PropertiesClass = PropertiesClassOf<TTitleTestProperties>();
        TxmlParser Parser;
        Parser.LoadFromBytes(QByteArray(CommentCmdXml));
        // The tree is taken from the parser, which ends with this function, while Keys goes on
        // using a node inside it.
        FScheme = Parser.ReleaseRoot();
        Keys = std::make_unique<TXMLCommandKeys>(FScheme->FindNode("cmd"), nullptr, nullptr);
        Set = static_cast<TTitleTestProperties*>(Keys->Properties());
        ASSERT_TRUE(Dir.isValid());
        Source = MakeFile(Dir, "a.pdf");
    }

    TPageTitle Title;
    // Both references point into Title, so Title must be declared before them.
    TCommentProperties& Header = *Title.Header();
    TPageNumeration& Numeration = *Title.Numeration();
    QTemporaryDir Dir{QDir::tempPath() + "/titleXXXXXX"};
    QString Source;
    // Declared before Keys and so destroyed after it, because Keys is built on a node of this
    // tree.
    std::unique_ptr<TxmlNode> FScheme;
    std::unique_ptr<TXMLCommandKeys> Keys;
    // Null until LoadKeys has run, so only tests that call it may use Set.
    TTitleTestProperties* Set = nullptr;
};

TEST_F(HeaderFooterOptions, TextMakesVisibleUnlessVisibleOffWasWritten)
{
    EXPECT_TRUE(Header.Visible());
    // A plain SetVisible(false) does not count as a lasting wish, so the next text makes the
    // header visible again.
    Header.SetVisible(false);
    Header.SetText("Page [page]");
    EXPECT_TRUE(Header.Visible()) << "a fresh comment becomes visible with its text";

    // VisibleOFF reads as the reverse of Visible, but writing it also stops later texts from
    // switching the header on.
    Header.SetVisibleOFF(true);
    EXPECT_FALSE(Header.Visible());
    EXPECT_TRUE(Header.VisibleOFF());
    Header.SetText("Other");
    EXPECT_FALSE(Header.Visible()) << "VisibleOFF was written";
    Header.SetVisibleOFF(false);
    EXPECT_TRUE(Header.Visible());
    // The same two calls as at the start now end differently, even though the last value written
    // to VisibleOFF was false.
    Header.SetVisible(false);
    Header.SetText("Again");
    EXPECT_FALSE(Header.Visible()) << "VisibleOFF, once written, is remembered";
}

TEST_F(HeaderFooterOptions, CommentNeedsVisibleTextOrUsablePicture)
{
    ASSERT_TRUE(Dir.isValid());
    const QString Picture = MakeFile(Dir, "logo.png");
    TCommentProperties& Footer = *Title.Footer();
    TFontProperties& Font = *Footer.Font();
    TCommentImage& Image = *Footer.Image();

    // Blanks alone do not make a comment, neither for the footer nor for the title as a whole.
    Footer.SetText("   ");
    EXPECT_FALSE(Footer.IsComment());
    EXPECT_FALSE(Title.IsComment());
    EXPECT_FALSE(Font.IsCmdKeyVisible("Name")) << "no font keys for a blank comment";

    Image.SetFileName(Dir.path() + "/missing.png");
    EXPECT_FALSE(Footer.IsComment());
    // The file holds just "x" and no picture data, and it still counts as a usable picture.
    Image.SetFileName(Picture);
    EXPECT_TRUE(Footer.IsComment());
    EXPECT_TRUE(Image.IsCmdKeyVisible("FileName"));
    EXPECT_TRUE(Font.IsCmdKeyVisible("Name")) << "a picture comment with a (blank) text";
    // Blank and empty differ here: beside a usable picture, three blanks keep the font keys, an
    // empty text drops them.
    Footer.SetText("");
    EXPECT_FALSE(Font.IsCmdKeyVisible("Name")) << "no text, no font";
    // With the text empty, the picture was the only thing left that made this a comment.
    Image.SetEnabled(false);
    EXPECT_FALSE(Footer.IsComment());

    Footer.SetText("Footer");
    EXPECT_TRUE(Footer.IsComment());
    EXPECT_TRUE(Title.IsComment());
    EXPECT_TRUE(Font.IsCmdKeyVisible("Name"));
    EXPECT_FALSE(Image.IsCmdKeyVisible("FileName")) << "the picture is disabled";
    // Hiding the footer outweighs its text.
    Footer.SetVisible(false);
    EXPECT_FALSE(Footer.IsComment());
}

TEST_F(HeaderFooterOptions, FontCmdForms)
{
    struct TCase
    {
        const char* Text;
        const char* Name;
        int Size;
        TColor Color;
    };
    const TColor Red = RGBToColor(255, 0, 0);
    // The parts are name, size and colour in this order; the brackets and the blanks around a part
    // are optional. Parts that are absent keep their value, so "Verdana" alone leaves size 10 and
    // black.
    const std::vector<TCase> Cases = {
        {"[Arial,12,#FF0000]", "Arial", 12, Red},
        {"Arial,12,red", "Arial", 12, Red},
        {"[Arial,x]", "Arial", 10, 0},  // an invalid size keeps the old one
        {"[Courier New, 9 , navy ]", "Courier New", 9, RGBToColor(0, 0, 0x80)},
        {"[,14]", "", 14, 0},  // the name is written even when empty
        {"Verdana", "Verdana", 10, 0},
        {"[Arial,12,]", "Arial", 12, 0},  // an empty colour keeps the colour
    };
    for (const TCase& Case : Cases) {
        // Each case starts from the defaults, or a size kept from an earlier row could pass for
        // the default 10.
        TPageTitle Fresh;
        TFontProperties& Font = *Fresh.Header()->Font();
        Font.SetFontCmd(Case.Text);
        EXPECT_EQ(Font.Name(), Case.Name) << Case.Text;
        EXPECT_EQ(Font.Size(), Case.Size) << Case.Text;
        EXPECT_EQ(Font.Color(), Case.Color) << Case.Text;
    }
}

TEST_F(HeaderFooterOptions, FontCmdReadsBackAndMarksTheFontSetUp)
{
    TFontProperties& Font = *Title.Header()->Font();
    EXPECT_EQ(Font.FontCmd(), "[Tahoma,10,black]");
    // Writing equal values leaves IsSetup false, so the flag tells a changed font from an
    // untouched one.
    Font.SetFontCmd("[Tahoma,10,black]");
    EXPECT_FALSE(Font.IsSetup()) << "the same values change nothing";
    Font.SetFontCmd("[Tahoma,10,#123456]");
    EXPECT_TRUE(Font.IsSetup());
    // This colour reads back as a number, while black and red come back as names.
    EXPECT_EQ(Font.FontCmd(), "[Tahoma,10,#123456]");

    TFontProperties& Other = *Title.Footer()->Font();
    Other.SetStyle(FontStyles::TFontStyles(fsBold | fsItalic));
    // Assign copies the colour as well as the style, so the earlier #123456 gives way to black.
    // The style does not appear in FontCmd and is checked separately.
    Font.Assign(Other);
    EXPECT_EQ(Font.FontCmd(), "[Tahoma,10,black]");
    EXPECT_EQ(Font.Style(), FontStyles::TFontStyles(fsBold | fsItalic));

    QFont Platform;
    Font.SetSize(16);
    Font.SetStyle(fsUnderline);
    Font.AssignTo(Platform);
    EXPECT_EQ(Platform.pointSize(), 16);
    EXPECT_TRUE(Platform.underline());
    EXPECT_FALSE(Platform.bold());
    // A QFont carries no colour, so the colour is passed beside it.
    Other.Assign(Platform, RGBToColor(0, 128, 0));
    EXPECT_EQ(Other.Size(), 16);
    EXPECT_EQ(Other.Style(), FontStyles::TFontStyles(fsUnderline));
    EXPECT_EQ(ColorToColorName(Other.Color()), "green");
}

struct TCaptionCase
{
    const char* Text;
    const char* Expected;
};

TEST_F(HeaderFooterOptions, CaptionMacroTable)
{
    SetUpCounter();
    // Macro names ignore case. A number after the colon pads a number with zeros, 12 to "0012",
    // but cuts a text, "report.final" to "rep". "[nn]" pads the file number to two digits, "[n]"
    // does not, and an unknown macro leaves nothing behind.
    const std::vector<TCaptionCase> Cases = {
        {"[page]", "007"},
        {"Page [Page Counter] of [Total Pages]", "Page 007 of 12"},
        {"[BATES]", "007"},
        {"[nn]", "04"},
        {"[n]", "4"},
        {"[File Index:3]", "004"},
        {"[File Name]", "report.final.pdf"},
        {"[File Path]", "/docs/report.final.pdf"},
        {"[File Caption]", "report.final"},
        {"[name:3]", "rep"},
        {"[pages]", "12"},
        {"[count:4]", "0012"},
        {"[page count]", "12"},
        {"Back to [Contents]", "Back to Contents"},
        {"[unknown]!", "!"},
        {"no macros", "no macros"},
    };
    for (const TCaptionCase& Case : Cases)
        EXPECT_EQ(Caption(Case.Text), Case.Expected) << Case.Text;
}

TEST_F(HeaderFooterOptions, CaptionTwoDigitFileIndexNeedsNoPadding)
{
    SetUpCounter();
    // 12 + 1 = 13 already has two digits.
    Numeration.SetFileIndex(12);
    EXPECT_EQ(Caption("[nn]"), "13");
    Numeration.SetLen(1);
    Numeration.SetTotalPages(1234);
    EXPECT_EQ(Caption("[page]"), "1234") << "Len is a minimum";
}

TEST_F(HeaderFooterOptions, CaptionDatesUseTheMacroFormatOrTheShortDate)
{
    const QString Year = QString::number(QDate::currentDate().year());
    // The short date is taken before and after the call, because midnight may fall between them;
    // either value is accepted.
    const QString Before = FormatDateTime(FormatSettings().ShortDateFormat, Now());
    const QString Plain = Caption("[date]");
    const QString After = FormatDateTime(FormatSettings().ShortDateFormat, Now());
    EXPECT_TRUE(Plain == Before || Plain == After) << Plain.toStdString();
    EXPECT_EQ(Caption("[current date:yyyy]"), Year);
}

TEST_F(HeaderFooterOptions, CaptionUnknownMacrosAskTheTitle)
{
    SetUpCounter();
    int Calls = 0;
    Title.SetOnGetMacro(
        [&](TCommentProperties* Sender, TMacro& Macro, int PageCount, int CurrentPage, const QString& FileName) {
            ++Calls;
            EXPECT_EQ(Sender, &Header);
            EXPECT_EQ(PageCount, 12);
            EXPECT_EQ(CurrentPage, 2);
            EXPECT_EQ(FileName, "/docs/report.final.pdf");
            // Get applies the width from the macro: the first 9 characters of "Quarterly figures"
            // are "Quarterly".
            if (Macro.Name.compare("subject", Qt::CaseInsensitive) == 0)
                Macro.Value = Macro.Get(QStringLiteral("Quarterly figures"));
        });
    // The handler gives "[other]" no value, so it expands to nothing and two blanks remain between
    // the slashes.
    EXPECT_EQ(Caption("[Subject:9] / [other] / [page]"), "Quarterly /  / 007");
    EXPECT_EQ(Calls, 2) << "known macros are not asked";
    EXPECT_EQ(Header.LastCaption(), "Quarterly /  / 007");
}

TEST_F(HeaderFooterOptions, CaptionLogNamesTheExpandedLines)
{
    SetUpCounter();
    // Nothing is logged until a caption has been expanded.
    EXPECT_EQ(Title.Log(), "");
    Caption("Head [page]");
    EXPECT_EQ(Title.Log(), "\r\n\tHeader: Head 007");
    Title.Footer()->SetText("Foot");
    Title.Footer()->Caption(1, 1, "a.pdf");
    EXPECT_EQ(Title.Log(), "\r\n\tHeader: Head 007\r\n\tFooter: Foot");
    // The log reflects the state at the moment it is read, so hiding the header removes a line
    // that was there before.
    Header.SetVisible(false);
    EXPECT_EQ(Title.Log(), "\r\n\tFooter: Foot") << "only comments are logged";
}

TEST_F(HeaderFooterOptions, NextPageAndContinuedCounts)
{
    // The counter is set to one below Start, so that page 1 receives the number 10.
    Numeration.SetStart(10);
    EXPECT_EQ(Numeration.TotalPages(), 9);
    // The counter is worked out from the page: 10 + 5 - 1 = 14. Page 1 then brings it back to 10.
    Numeration.NextPage(5);
    EXPECT_EQ(Numeration.TotalPages(), 14);
    Numeration.NextPage(1);
    EXPECT_EQ(Numeration.TotalPages(), 10);

    Numeration.SetContinuePrevDoc(true);
    // In this mode the counter just goes up by one, from 10 to 11, whatever page is passed.
    Numeration.NextPage(5);
    EXPECT_EQ(Numeration.TotalPages(), 11) << "counting on ignores the document's page";

    // Start moves to one past the counter, 11 + 1 = 12, so a following document carries on from
    // there. The result reports whether ContinuePrevSession is set.
    EXPECT_FALSE(Title.SaveAfterConvert());
    EXPECT_EQ(Numeration.Start(), 12);
    EXPECT_EQ(Numeration.TotalPages(), 11);
    Numeration.SetContinuePrevSession(true);
    EXPECT_TRUE(Title.SaveAfterConvert());
}

TEST_F(HeaderFooterOptions, MarginTexts)
{
    EXPECT_EQ(Header.MarginsStr(), "0.2x0.2");
    struct TCase
    {
        const char* Text;
        const char* Expected;
    };
    // The rows share one header and build on each other: "abcx4" keeps the 0.25 of the row before,
    // and "1x" keeps its 4. Reordering them changes the expected texts.
    const std::vector<TCase> Cases = {
        {"0.5", "0.2x0.5"},                                                 // without "x" only Y
        {"1.5x2", "1.5x2"}, {" 0.25 x 3 ", "0.25x3"}, {"abcx4", "0.25x4"},  // a part that is no number keeps its value
        {"1x", "1x4"},      {"1,5x2", "1x2"},                               // a decimal point only
        {"nothing", "1x2"},
    };
    for (const TCase& Case : Cases) {
        Header.SetMarginsStr(Case.Text);
        EXPECT_EQ(Header.MarginsStr(), Case.Expected) << Case.Text;
    }

    TCommentImage& Image = *Header.Image();
    EXPECT_EQ(Image.SizeStr(), "0,0");
    EXPECT_EQ(Image.MarginsStr(), "0,0");
    // A pair may be split by a comma, a semicolon or "x" and may stand in brackets. Values show at
    // most two decimals, so 1.456 reads 1.46 and 0.001 reads 0. These rows also build on each
    // other, as "7" replaces the first value only.
    const std::vector<TCase> Pairs = {
        {"1.5,2.25", "1.5,2.25"}, {"(3;4)", "3,4"},   {"1.456x2", "1.46,2"}, {"7", "7,2"},
        {"a,b", "7,2"},           {"0.001,0", "0,0"},
    };
    for (const TCase& Case : Pairs) {
        Image.SetSizeStr(Case.Text);
        EXPECT_EQ(Image.SizeStr(), Case.Expected) << Case.Text;
    }
    Image.SetMarginsStr("0.5;0.75");
    EXPECT_FLOAT_EQ(Image.Margins.X, 0.5f);
    EXPECT_FLOAT_EQ(Image.Margins.Y, 0.75f);
}

TEST_F(HeaderFooterOptions, MacroListOfTheHelper)
{
    const QStringList Lines = Title.MacroList().split("\r\n");
    // Fatal, because the lines below index up to 11.
    ASSERT_EQ(Lines.size(), 12);
    EXPECT_EQ(Lines[0], "[Page Counter]");
    EXPECT_EQ(Lines[1], "[Page Counter] of [Total Pages]");
    // The blank at the end belongs to the entry.
    EXPECT_EQ(Lines[3], "[File Name] ");
    EXPECT_EQ(Lines[6], "Back to [Contents]");
    EXPECT_EQ(Lines[11], "other________________");

    // A title built with a helper of its own takes ownership of it and gets the list from there.
    class TOwnHelper : public TCommentHelper
    {
    public:
        QString MacroList() const override { return "[Sheet]"; }
    };
    TPageTitle Own(std::make_unique<TOwnHelper>());
    EXPECT_EQ(Own.MacroList(), "[Sheet]");
}

TEST_F(HeaderFooterOptions, PersistedOptionsAndTheirRoundTrip)
{
    TPropertyList List;
    EnumPublishedProps(&Title, List);
    ASSERT_EQ(List.Names(), QStringList({"Header", "Footer", "Numeration"}));
    // This local name hides the fixture's Header for the rest of the test, so the options are set
    // through Title.Header() below.
    const TPropertyList& Header = *List.Item(0).Nested;
    EXPECT_EQ(Header.Names(),
              QStringList({"Position", "Text", "TextOptions", "Visible", "Font", "VisibleOFF", "Image", "MarginsStr"}));
    EXPECT_EQ(Header.Item(4).Nested->Names(),
              QStringList({"IsSetup", "Name", "Style", "Size", "Color", "PDFEmbedding"}));
    EXPECT_EQ(Header.Item(6).Nested->Names(),
              QStringList({"FileName", "SizeStr", "Position", "MarginsStr", "Enabled"}));
    // The running counter is not among the stored names. It comes back only because reading Start
    // sets it, here to 5 - 1 = 4.
    EXPECT_EQ(List.Item(2).Nested->Names(), QStringList({"Start", "Len", "ContinuePrevDoc", "ContinuePrevSession"}));

    Title.Header()->SetText("Page [page]");
    Title.Header()->SetPosition(cpRight);
    Title.Header()->SetMarginsStr("0.5x0.75");
    Title.Header()->Font()->SetFontCmd("[Arial,14,red]");
    Title.Header()->Font()->SetStyle(fsBold);
    Title.Footer()->SetVisibleOFF(true);
    Title.Footer()->Image()->SetSizeStr("2,1");
    Title.Numeration()->SetStart(5);
    TxmlNode Root;
    TXMLIni Ini(&Root);
    // The key stays open, so the reading further down finds the values in the same place.
    Ini.OpenKey("title", true);
    WritePropsToIni(Ini, List, &Title);

    TPageTitle Copy;
    // The list was made from Title but serves for Copy as well, since both have the same published
    // properties.
    ReadPropsFromIni(Ini, List, &Copy);
    EXPECT_EQ(Copy.Header()->Text(), "Page [page]");
    EXPECT_EQ(Copy.Header()->Position(), cpRight);
    EXPECT_EQ(Copy.Header()->MarginsStr(), "0.5x0.75");
    EXPECT_EQ(Copy.Header()->Font()->FontCmd(), "[Arial,14,red]");
    EXPECT_EQ(Copy.Header()->Font()->Style(), FontStyles::TFontStyles(fsBold));
    EXPECT_TRUE(Copy.Header()->Visible());
    // Only VisibleOFF was set on the footer, so its visibility has to follow from that stored
    // value.
    EXPECT_FALSE(Copy.Footer()->Visible());
    EXPECT_EQ(Copy.Footer()->Image()->SizeStr(), "2,1");
    EXPECT_EQ(Copy.Numeration()->Start(), 5);
    EXPECT_EQ(Copy.Numeration()->TotalPages(), 4) << "a stored start sets the counter";
}

TEST_F(HeaderFooterOptions, PaintPositionsFollowAlignmentAndMargins)
{
    SetUpPainting();
    // At the screen's own resolution the margins of 10 and 6 count as plain pixels.
    const int Screen = ScreenPixelsPerInch();
    struct TCase
    {
        TCommentPosition Position;
        bool IsHeader;
    };
    for (const TCase& Case : {TCase{cpLeft, true}, TCase{cpCenter, true}, TCase{cpRight, true}, TCase{cpLeft, false},
                              TCase{cpCenter, false}, TCase{cpRight, false}}) {
        Header.SetPosition(Case.Position);
        QFont Used;
        const TInk Ink(Paint(Case.IsHeader, Screen, &Used));
        const std::string Name = std::to_string(int(Case.Position)) + (Case.IsHeader ? " header" : " footer");
        ASSERT_FALSE(Ink.Box.isEmpty()) << Name;
        EXPECT_GT(Ink.RedPixels, 0) << "drawn in the font's colour: " << Name;
        EXPECT_EQ(Used.pixelSize(), qRound(20.0 * Screen / 72)) << "points at the screen's resolution, rounded";

        const QFontMetrics Metrics(Used);
        const int cx = Metrics.horizontalAdvance(Header.Text());
        // A header hangs from the top margin, while a footer stands on the bottom one: 300 minus 6
        // minus the height of the line.
        const int Top = Case.IsHeader ? 6 : 300 - 6 - Metrics.height();
        // The left margin applies to the left position, and the right position mirrors it. Centred
        // text ignores it and uses the full width of 400.
        int Left = 10;
        if (Case.Position == cpCenter)
            Left = (400 - cx) / 2;
        else if (Case.Position == cpRight)
            Left = 400 - 10 - cx;
        // Reference draws with its text box at the origin, so shifting its ink box by Left and Top
        // must give the painted one exactly. Comparing ink with ink leaves the space around the
        // letters out of the sum.
        EXPECT_EQ(Ink.Box, TInk(Reference(Used)).Box.translated(Left, Top)) << Name;
    }
}

TEST_F(HeaderFooterOptions, PaintSizeScalesWithTheTargetResolution)
{
    SetUpPainting();
    const int Screen = ScreenPixelsPerInch();
    const TInk Normal(Paint(true, Screen));
    const TInk Double(Paint(true, Screen * 2));
    // An empty box would make the divisions below meaningless.
    ASSERT_FALSE(Normal.Box.isEmpty());
    // Letters are fitted to whole pixels, so any ratio from 1.75 to 2.25 passes.
    EXPECT_NEAR(double(Double.Box.height()) / Normal.Box.height(), 2.0, 0.25);
    EXPECT_NEAR(double(Double.Box.width()) / Normal.Box.width(), 2.0, 0.25);
}

TEST_F(HeaderFooterOptions, PaintNoCommentPaintsNothing)
{
    SetUpPainting();
    Header.SetText("  ");
    EXPECT_TRUE(TInk(Paint(true, ScreenPixelsPerInch())).Box.isEmpty());
    // The text is put back first, so that being hidden is the only reason left for an empty image.
    Header.SetText("HHHH");
    Header.SetVisible(false);
    EXPECT_TRUE(TInk(Paint(false, ScreenPixelsPerInch())).Box.isEmpty());
}

TEST_F(HeaderFooterOptions, CommandLineKeysSetTheTitleAndComeBack)
{
    LoadKeys();
    // "r" is the short form of "(r)ight"; the generated command line below writes the full word.
    Keys->ProcessCommandLine("prog " + Source + " -HeadText \"Page [page]\" -HeadAlign r -HeadFont Arial -HeadSize 14");
    // Refers to the set behind Keys and hides the fixture's Header, which the command line does
    // not touch.
    TCommentProperties& Header = *Set->Title()->Header();
    EXPECT_EQ(Header.Text(), "Page [page]");
    EXPECT_EQ(Header.Position(), cpRight);
    EXPECT_EQ(Header.Font()->Name(), "Arial");
    EXPECT_EQ(Header.Font()->Size(), 14);
    EXPECT_TRUE(Header.Font()->IsSetup());

    const QString Generated = Keys->GenerateCommandLine();
    for (const char* Part : {"-HeadText \"Page [page]\"", "-HeadAlign right", "-HeadFont Arial", "-HeadSize 14"})
        EXPECT_TRUE(Generated.contains(Part)) << Part << " in " << Generated.toStdString();
    // The search is for a part of the text, so ruling out "-HeadImage" rules out "-HeadImageAlign"
    // too.
    for (const char* Absent : {"-FootText", "-FootFont", "-FootSize", "-FootAlign", "-HeadImage"})
        EXPECT_FALSE(Generated.contains(Absent)) << Absent << " in " << Generated.toStdString();
}

TEST_F(HeaderFooterOptions, CommandLineKeyVisibilityFollowsTheComment)
{
    LoadKeys();
    // With no text and no picture, neither the text key nor the font key is offered.
    EXPECT_FALSE(Set->IsCmdKeyVisible("Title.Header.Text"));
    EXPECT_FALSE(Set->IsCmdKeyVisible("Title.Header.Font.Name"));
    Set->Title()->Header()->SetText("x");
    EXPECT_TRUE(Set->IsCmdKeyVisible("Title.Header.Text"));
    EXPECT_TRUE(Set->IsCmdKeyVisible("Title.Header.Font.Size"));
    EXPECT_FALSE(Set->IsCmdKeyVisible("Title.Header.Image.FileName")) << "no picture";
    // Any existing file will do as the picture here, so the source file serves.
    Set->Title()->Header()->Image()->SetFileName(Source);
    EXPECT_TRUE(Set->IsCmdKeyVisible("Title.Header.Image.FileName"));
}

}  // namespace

#include "page_title_test.moc"
