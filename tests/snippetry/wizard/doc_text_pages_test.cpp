/*
 * Checks a group of wizard pages for document and text options, mostly by round trip: a test fills
 * an option set, opens a page on it through OpenPage, reads the widgets, changes some of them,
 * calls Save and reads the option set back. Text options are found as Text() on
 * TDocConvertProperties and as the published Txt on the local TTxtProperties. The page and the
 * test share one option set, so a value saved by one page can be seen by the next page opened on
 * it.
 */
#include "snippetry/wizard/pages/doc_text_pages.h"

#include "format_pages_fixture.h"
#include "platform/widgets/radio_group.h"
#include "snippetry/options/formats/pdf/doc_convert_properties.h"
#include "snippetry/options/formats/pdf/pdf_info_properties.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// An option set that publishes its text options as "Txt".
class TTxtProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(QObject* Txt READ Txt)

public:
    // The property type is QObject*, so code that finds Txt by name gets the general pointer and
    // has to cast it, while tests get the exact type from this getter.
    TTXTFileProperties* Txt() { return &FTxt; }

private:
    TTXTFileProperties FTxt{this};
};

// Copies the entries in display order, so comparing the result with a size list checks the order
// as well as the content. An empty box gives an empty list.
QStringList Items(const QComboBox* Box)
{
    QStringList Result;
    for (int I = 0; I < Box->count(); ++I)
        Result << Box->itemText(I);
    return Result;
}

TEST(DocTextPages, RegisteredUnderTheirSchemeNames)
{
    const struct
    {
        const char* Name;
        const char* Class;
        const char* Heading;
    } Rows[] = {
        {"HTMLProperties", "TDocHTMLPropWizardFrame", "Document properties"},
        {"DocTIFFOptions", "TDocWizardTIFFOptionsFrame", "Tiff file options"},
        {"TextProperties", "TDocTxtPropFrame", "Paper preferences"},
        {"DocFont", "TFontDocWizardFrame", "Setup default font for text files"},
        {"TxtCodepage", "TTxtCodepageWizardFrame", "Choose text codepage"},
        {"TextFont", "TWizardTXTFontFrame", "Setup default font for text files"},
    };
    for (const auto& Row : Rows) {
        const TWizardFrameClass FrameClass = WizardManager().GetFrameClass(QLatin1String(Row.Name));
        ASSERT_NE(FrameClass, nullptr) << Row.Name;
        EXPECT_EQ(FrameClass->ClassName, QLatin1String(Row.Class));
        // No option set is given to the frame here, so the heading has to be in place right after
        // creation.
        EXPECT_EQ(FrameClass->Create(nullptr)->Label1->text(), QLatin1String(Row.Heading)) << Row.Name;
    }
}

TEST(DocTextPages, FontSizeLists)
{
    EXPECT_EQ(DocFontSizes().size(), 17);
    EXPECT_TRUE(DocFontSizes().contains(QStringLiteral("13")));
    EXPECT_FALSE(TextFontSizes().contains(QStringLiteral("13")));
    EXPECT_EQ(TextFontSizes().size(), 16);
}

TEST(DocTextPages, DocFontSizeAndStyle)
{
    const struct
    {
        int Stored;
        const char* Shown;
        // Saving writes what the box shows, not what was stored. A stored 15 or 0 is shown as 10
        // and Save then stores 10, while 13 and 72 are offered and come back unchanged.
        int Saved;
    } Cases[] = {{15, "10", 10}, {13, "13", 13}, {72, "72", 72}, {0, "10", 10}};
    for (const auto& Case : Cases) {
        TDocConvertProperties Options;
        Options.SetFontSize(Case.Stored);
        Options.SetFontStyle({fsBold, fsItalic});
        const auto Page = OpenPage<TFontDocWizardFrame>(Options);
        EXPECT_EQ(Page->Font.cbFontSize->currentText(), QLatin1String(Case.Shown)) << Case.Stored;
        EXPECT_TRUE(Page->Font.cbBold->isChecked());
        Page->Save();
        EXPECT_EQ(Options.FontSize(), Case.Saved) << Case.Stored;
        // The style is rebuilt from the bold box alone, so bold plus italic comes back as bold.
        EXPECT_EQ(Options.FontStyle(), TFontStyles(fsBold)) << "italic is cleared";
    }
}

TEST(DocTextPages, DocFontEnablesItsGroup)
{
    TDocConvertProperties Options;
    Options.SetFontName(QStringLiteral("Courier New"));
    Options.Text()->SetWordWrap(false);
    const auto Page = OpenPage<TFontDocWizardFrame>(Options);
    // Nothing has switched the font setup on, so the group starts disabled, yet the stored name
    // and word wrap are still loaded into it.
    EXPECT_FALSE(Page->Font.cbEnable->isChecked());
    EXPECT_FALSE(Page->Font.cbFontSize->isEnabled());
    EXPECT_EQ(Page->Font.cbFontName->currentText(), QStringLiteral("Courier New"));
    EXPECT_FALSE(Page->Font.cbWordWrap->isChecked());
    EXPECT_EQ(Items(Page->Font.cbFontSize), DocFontSizes());
    Page->Font.cbEnable->click();
    EXPECT_TRUE(Page->Font.cbFontSize->isEnabled());
    EXPECT_TRUE(Page->Font.cbWordWrap->isEnabled());
    Page->Font.cbBold->setChecked(false);
    Page->Font.cbWordWrap->setChecked(true);
    Page->Save();
    EXPECT_TRUE(Options.SetupFont());
    EXPECT_EQ(Options.FontStyle(), TFontStyles());
    EXPECT_TRUE(Options.Text()->WordWrap());
    EXPECT_EQ(Options.FontName(), QStringLiteral("Courier New"));
}

TEST(DocTextPages, HtmlPropertiesMoveTheirOwnValues)
{
    TDocConvertProperties Options;
    Options.Text()->SetCodePage(tcpUnicode);
    // The title edit is bound to the PDF info, so this page changes the title that the PDF options
    // hold.
    Options.PDF()->Info()->Title = QStringLiteral("Annual report");
    Options.SetBlankPage(true);
    const auto Page = OpenPage<TDocHTMLPropWizardFrame>(Options);
    // The page has just a UTF-8 box for the code page, so tcpUnicode shows as unchecked, and
    // saving with the box clear replaces it with tcpANSI.
    EXPECT_FALSE(Page->cbUTF8->isChecked());
    EXPECT_EQ(Page->edTitle->text(), QStringLiteral("Annual report"));
    EXPECT_TRUE(Page->cbBlankPage->isChecked());
    Page->cbInlineCSS->setChecked(true);
    Page->CbMarkersAsText->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.Text()->CodePage(), tcpANSI);
    EXPECT_TRUE(Options.InlineCSS());
    EXPECT_TRUE(Options.MarkersAsText());
    Page->cbUTF8->setChecked(true);
    Page->edTitle->setText(QStringLiteral("Other"));
    Page->Save();
    EXPECT_EQ(Options.Text()->CodePage(), tcpUTF8);
    EXPECT_EQ(Options.PDF()->Info()->Title, QStringLiteral("Other"));
}

TEST(DocTextPages, SeparatePagesAndOrientationAreBound)
{
    TDocConvertProperties Options;
    const auto Tiff = OpenPage<TDocWizardTIFFOptionsFrame>(Options);
    Tiff->cbSeparate->setChecked(true);
    Tiff->Save();
    EXPECT_TRUE(Options.Separate());

    const auto Text = OpenPage<TDocTxtPropFrame>(Options);
    EXPECT_TRUE(Text->cbSeparate->isChecked());
    EXPECT_EQ(Text->rgPageOrientation->ItemIndex(), 0);
    Text->rgPageOrientation->SetItemIndex(1);
    Text->cbSeparate->setChecked(false);
    Text->Save();
    EXPECT_EQ(Options.Paper()->Orientation(), poLandscape);
    EXPECT_FALSE(Options.Separate());
}

TEST(DocTextPages, TxtCodepageOnTextOrTxt)
{
    TDocConvertProperties Doc;
    TTxtProperties Txt;
    // Each pair holds the option set given to the page and the text options it is expected to find
    // there, through Text in the first and Txt in the second.
    const std::pair<TCustomProperties*, TTXTFileProperties*> Sets[] = {{&Doc, Doc.Text()}, {&Txt, Txt.Txt()}};
    for (const auto& [Options, Text] : Sets) {
        Text->SetCodePage(tcpUnicode);
        Text->SetJustify(false);
        const auto Page = OpenPage<TTxtCodepageWizardFrame>(*Options);
        EXPECT_EQ(Page->rgCodepage->ItemIndex(), 1);
        EXPECT_FALSE(Page->cbJustify->isChecked());
        EXPECT_TRUE(Page->cbWordWrap->isChecked());
        Page->rgCodepage->SetItemIndex(0);
        Page->cbWordWrap->setChecked(false);
        Page->Save();
        EXPECT_EQ(Text->CodePage(), tcpANSI);
        EXPECT_FALSE(Text->WordWrap());
    }
    TFormatTestProperties None;
    TTxtCodepageWizardFrame Page;
    // The page is set up by hand so that the exception can be pinned to Prepare; SetProperties has
    // to accept this option set without throwing.
    Page.SetProperties(&None);
    EXPECT_THROW(Page.Prepare(), EConvertError);
}

TEST(DocTextPages, TextFontOnTheTextOptions)
{
    TTxtProperties Options;
    TTextFont* Font = Options.Txt()->Font();
    Font->SetEnabled(true);
    Font->SetSize(13);
    Font->SetStyle({fsBold, fsUnderline});
    const auto Page = OpenPage<TWizardTXTFontFrame>(Options);
    EXPECT_EQ(Items(Page->Font.cbFontSize), TextFontSizes());
    EXPECT_EQ(Page->Font.cbFontSize->currentText(), QStringLiteral("10")) << "13 is not offered here";
    EXPECT_TRUE(Page->Font.cbBold->isChecked());
    EXPECT_TRUE(Page->Font.cbFontName->isEnabled());
    Page->Font.cbFontSize->setCurrentText(QStringLiteral("24"));
    Page->Save();
    // Font was taken before the page opened, so reading it here shows that Save writes into the
    // existing object.
    EXPECT_EQ(Font->Size(), 24);
    EXPECT_EQ(Font->Style(), TFontStyles(fsBold));
    EXPECT_TRUE(Font->Enabled());
    Page->Font.cbEnable->click();
    EXPECT_FALSE(Page->Font.cbFontName->isEnabled());
    EXPECT_FALSE(Page->Font.cbWordWrap->isEnabled());
    Page->Save();
    EXPECT_FALSE(Font->Enabled());
}

}  // namespace

#include "doc_text_pages_test.moc"
