/*
 * Edits the options of document conversion and text output in two ways. Pages whose controls each
 * match one property only declare property and control pairs in Init and leave moving the values
 * to inherited code. Pages whose values need converting, such as a tick that stands for a bold
 * font style, move them in their own Load and Save. The code page and text font pages work on an
 * options object that Prepare finds and keeps in FProps, so Prepare has to succeed before Load or
 * Save. Both font pages share one set of controls, which an enable box switches on and off.
 */
#include "snippetry/wizard/pages/doc_text_pages.h"

#include "platform/widgets/radio_group.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/options/formats/pdf/doc_convert_properties.h"
#include "snippetry/options/formats/pdf/pdf_info_properties.h"
#include "snippetry/wizard/pages/file_template_controls.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int DefaultFontSize = 10;
const QString FontHeading = QStringLiteral("Setup default font for text files");

// Two pages bind this box under the name "cbSeparate", so caption and name are set in one place
// for both.
QCheckBox* SeparateBox(QWidget* Parent)
{
    return MakeCheckBox(QStringLiteral("Every page to separate file"), "cbSeparate", Parent);
}

}  // namespace

QStringList DocFontSizes()
{
    // "10" has to stay in the list: SelectSize falls back to it, and without it an unlisted size
    // would leave the box with no selection.
    return {"8", "9", "10", "11", "12", "13", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};
}

QStringList TextFontSizes()
{
    // Derived from the document list, so a size added there appears on both font pages.
    QStringList Sizes = DocFontSizes();
    Sizes.removeAll(QStringLiteral("13"));
    return Sizes;
}

TDocConvertProperties* TCommonDocWizardFrame::GetProperties() const
{
    return OptionSetAs<TDocConvertProperties>(*this);
}

void TCommonTxtFileWizardFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    TCustomProperties* Options = Properties();
    // The text options are looked up under two names; the second is tried only when the first
    // finds nothing.
    QObject* Found = Options ? Options->FindProperty(QStringLiteral("Text")) : nullptr;
    if (!Found && Options)
        Found = Options->FindProperty(QStringLiteral("Txt"));
    // qobject_cast returns null for a null pointer as well as for an object of another class. The
    // one test below therefore covers a missing option set, a missing property and a property of
    // the wrong class.
    FProps = qobject_cast<TTXTFileProperties*>(Found);
    if (!FProps)
        throw EConvertError(QStringLiteral("Invalid class typecast"));
}

void TCommonTxtFileWizardFrame::Load()
{
    // The bindings are loaded straight from FProps, in place of the base class's Load, so a page
    // deriving from this class gives its property names relative to the text options.
    LoadBindings(FProps);
}

void TCommonTxtFileWizardFrame::Save()
{
    SaveBindings(FProps);
}

// ------------------------------------------------------------ HTMLProperties

TDocHTMLPropWizardFrame::TDocHTMLPropWizardFrame(QWidget* AOwner) : TCommonDocWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Document properties"));
    QWidget* Page = Client();
    edTitle = new QLineEdit(Page);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    cbInlineCSS = MakeCheckBox(QStringLiteral("Inline CSS - Write CSS directly in tags"), "cbInlineCSS", Page);
    cbUTF8 = MakeCheckBox(QStringLiteral("UTF8 encode"), "cbUTF8", Page);
    CbMarkersAsText = MakeCheckBox(QStringLiteral("Markers As Text (for Multi level Lists)"), "CbMarkersAsText", Page);
    cbBlankPage = MakeCheckBox(QStringLiteral("HTTP Link to Blank page"), "cbBlankPage", Page);
    StackControls(
        Page, {new QLabel(QStringLiteral("Title:"), Page), edTitle, cbInlineCSS, cbUTF8, CbMarkersAsText, cbBlankPage});
}

void TDocHTMLPropWizardFrame::Load()
{
    const TDocConvertProperties* Props = GetProperties();
    edTitle->setText(Props->PDF()->Info()->Title);
    cbInlineCSS->setChecked(Props->InlineCSS());
    // The box has two states for a setting with more values: any code page other than UTF-8 loads
    // as unticked.
    cbUTF8->setChecked(Props->Text()->CodePage() == tcpUTF8);
    CbMarkersAsText->setChecked(Props->MarkersAsText());
    cbBlankPage->setChecked(Props->BlankPage());
}

void TDocHTMLPropWizardFrame::Save()
{
    TDocConvertProperties* Props = GetProperties();
    // The HTML title is kept in the PDF document information, so an edit here also changes the
    // title stored for PDF.
    Props->PDF()->Info()->Title = edTitle->text();
    Props->SetInlineCSS(cbInlineCSS->isChecked());
    // An unticked box is written as ANSI, whatever code page was stored before.
    Props->Text()->SetCodePage(cbUTF8->isChecked() ? tcpUTF8 : tcpANSI);
    Props->SetMarkersAsText(CbMarkersAsText->isChecked());
    Props->SetBlankPage(cbBlankPage->isChecked());
}

// ------------------------------------------------------------ DocTIFFOptions

TDocWizardTIFFOptionsFrame::TDocWizardTIFFOptionsFrame(QWidget* AOwner) : TCommonDocWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Tiff file options"));
    cbSeparate = SeparateBox(Client());
    StackControls(Client(), {cbSeparate});
}

void TDocWizardTIFFOptionsFrame::Init()
{
    // The left side names the property and the right side the control's object name, so the name
    // given in SeparateBox and the one here have to change together.
    SetBindings({QStringLiteral("Separate=cbSeparate")});
}

// ------------------------------------------------------------ TextProperties

TDocTxtPropFrame::TDocTxtPropFrame(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Paper preferences"));
    rgPageOrientation = MakeRadioGroup(QStringLiteral("Paper Orientaion"), "rgPageOrientation",
                                       {QStringLiteral("Portrait"), QStringLiteral("Landscape")}, Client());
    cbSeparate = SeparateBox(Client());
    StackControls(Client(), {rgPageOrientation, cbSeparate});
}

void TDocTxtPropFrame::Init()
{
    // The dotted path leads to the Orientation of the option set's Paper object, while Separate
    // belongs to the option set itself.
    SetBindings({QStringLiteral("Paper.Orientation=rgPageOrientation"), QStringLiteral("Separate=cbSeparate")});
}

// ------------------------------------------------------------ font choice

TFontChoice TFontChoice::Make(const QString& EnableCaption, const QStringList& Sizes, QWidget* Parent)
{
    TFontChoice Result{};
    Result.cbEnable = MakeCheckBox(EnableCaption, "cbEnable", Parent);
    // The font controls are children of this group, but the enable box is a child of Parent.
    // Disabling the group's controls therefore leaves the box usable to switch them on again.
    Result.gbFont = new QGroupBox(Parent);
    Result.gbFont->setObjectName(QStringLiteral("gbFont"));
    Result.cbFontName = new QFontComboBox(Result.gbFont);
    Result.cbFontName->setObjectName(QStringLiteral("cbFontName"));
    Result.cbFontSize = new QComboBox(Result.gbFont);
    Result.cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    Result.cbFontSize->addItems(Sizes);
    Result.cbBold = MakeCheckBox(QStringLiteral("Bold"), "cbBold", Result.gbFont);
    Result.cbWordWrap = MakeCheckBox(QStringLiteral("WordWrap"), "cbWordWrap", Result.gbFont);
    auto* Grid = new QGridLayout(Result.gbFont);
    Grid->addWidget(new QLabel(QStringLiteral("Font name"), Result.gbFont), 0, 0);
    Grid->addWidget(Result.cbFontName, 0, 1);
    Grid->addWidget(new QLabel(QStringLiteral("Font size"), Result.gbFont), 1, 0);
    Grid->addWidget(Result.cbFontSize, 1, 1);
    Grid->addWidget(Result.cbBold, 2, 0, 1, 2);
    Grid->addWidget(Result.cbWordWrap, 3, 0, 1, 2);
    StackControls(Parent, {Result.cbEnable, Result.gbFont});
    // The handler outlives this function, so it captures the struct by value; only pointers are
    // copied. With gbFont as the context object, the connection ends when the group is destroyed.
    const TFontChoice Copy = Result;
    // clicked is not emitted by setChecked, so a Load that sets the box has to call EnableClick
    // itself.
    QObject::connect(Result.cbEnable, &QCheckBox::clicked, Result.gbFont, [Copy] { Copy.EnableClick(); });
    return Result;
}

void TFontChoice::SelectSize(int Size) const
{
    // Size 13 is found in the document list as item 5. The text list lacks it, so the search gives
    // -1 and "10", item 2, is selected instead.
    const int Item = cbFontSize->findText(QString::number(Size));
    cbFontSize->setCurrentIndex(Item >= 0 ? Item : cbFontSize->findText(QString::number(DefaultFontSize)));
}

int TFontChoice::Size() const
{
    bool Ok = false;
    // With no item selected the text is empty, toInt fails and the default size is returned.
    const int Value = cbFontSize->currentText().toInt(&Ok);
    return Ok ? Value : DefaultFontSize;
}

void TFontChoice::EnableClick() const
{
    SetControlsEnabled(gbFont, cbEnable->isChecked());
}

// ------------------------------------------------------------ DocFont

TFontDocWizardFrame::TFontDocWizardFrame(QWidget* AOwner)
    : TCommonDocWizardFrame(AOwner), Font(TFontChoice::Make(QStringLiteral("Set font"), DocFontSizes(), Client()))
{
    // The font controls exist by now: the Font member is initialized after the base class, whose
    // Client() it needs as parent.
    Label1->setText(FontHeading);
}

void TFontDocWizardFrame::Load()
{
    TCommonDocWizardFrame::Load();
    const TDocConvertProperties* Props = GetProperties();
    Font.cbFontName->setCurrentText(Props->FontName());
    Font.SelectSize(Props->FontSize());
    Font.cbBold->setChecked(Props->FontStyle().testFlag(fsBold));
    Font.cbWordWrap->setChecked(Props->Text()->WordWrap());
    Font.cbEnable->setChecked(Props->SetupFont());
    // This has to follow setting the box, since it reads the tick to decide whether the group's
    // controls are enabled.
    Font.EnableClick();
}

void TFontDocWizardFrame::Save()
{
    TCommonDocWizardFrame::Save();
    TDocConvertProperties* Props = GetProperties();
    // Name, size, style and word wrap are written even when the box is clear, so a font that is
    // switched off keeps its settings.
    Props->SetFontName(Font.cbFontName->currentText());
    Props->SetFontSize(Font.Size());
    Props->SetFontStyle(Font.cbBold->isChecked() ? TFontStyles(fsBold) : TFontStyles());
    Props->Text()->SetWordWrap(Font.cbWordWrap->isChecked());
    Props->SetSetupFont(Font.cbEnable->isChecked());
}

// ------------------------------------------------------------ TxtCodepage

TTxtCodepageWizardFrame::TTxtCodepageWizardFrame(QWidget* AOwner) : TCommonTxtFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Choose text codepage"));
    rgCodepage = MakeRadioGroup(QStringLiteral("Codepage"), "rgCodepage",
                                {QStringLiteral("ANSI"), QStringLiteral("Unicode"), QStringLiteral("UTF-8")}, Client());
    cbJustify = MakeCheckBox(QStringLiteral("Justify text"), "cbJustify", Client());
    cbWordWrap = MakeCheckBox(QStringLiteral("WordWrap"), "cbWordWrap", Client());
    StackControls(Client(), {rgCodepage, cbJustify, cbWordWrap});
}

void TTxtCodepageWizardFrame::Init()
{
    // WordWrap is also edited on the text font page; when both pages work on the same text
    // options, the one saved last decides.
    SetBindings({QStringLiteral("CodePage=rgCodepage"), QStringLiteral("Justify=cbJustify"),
                 QStringLiteral("WordWrap=cbWordWrap")});
}

// ------------------------------------------------------------ TextFont

TWizardTXTFontFrame::TWizardTXTFontFrame(QWidget* AOwner)
    : TCommonTxtFileWizardFrame(AOwner), Font(TFontChoice::Make(QStringLiteral("Enable"), TextFontSizes(), Client()))
{
    Label1->setText(FontHeading);
}

void TWizardTXTFontFrame::Load()
{
    TCommonTxtFileWizardFrame::Load();
    // Name, size, style and the enabled state belong to the font object, but word wrap belongs to
    // the text options around it.
    const TTextFont* Text = FProps->Font();
    Font.cbEnable->setChecked(Text->Enabled());
    Font.cbFontName->setCurrentText(Text->Name());
    Font.SelectSize(Text->Size());
    Font.cbBold->setChecked(Text->Style().testFlag(fsBold));
    Font.cbWordWrap->setChecked(FProps->WordWrap());
    Font.EnableClick();
}

void TWizardTXTFontFrame::Save()
{
    TCommonTxtFileWizardFrame::Save();
    TTextFont* Text = FProps->Font();
    Text->SetName(Font.cbFontName->currentText());
    Text->SetSize(Font.Size());
    // The style is replaced as a whole, so bold or nothing remains of it.
    Text->SetStyle(Font.cbBold->isChecked() ? TFontStyles(fsBold) : TFontStyles());
    FProps->SetWordWrap(Font.cbWordWrap->isChecked());
    Text->SetEnabled(Font.cbEnable->isChecked());
}

void RegisterDocTextPages()
{
    RegisterWizardFrame(FrameClassOf<TDocHTMLPropWizardFrame>(), QStringLiteral("HTMLProperties"));
    RegisterWizardFrame(FrameClassOf<TDocWizardTIFFOptionsFrame>(), QStringLiteral("DocTIFFOptions"));
    RegisterWizardFrame(FrameClassOf<TDocTxtPropFrame>(), QStringLiteral("TextProperties"));
    RegisterWizardFrame(FrameClassOf<TFontDocWizardFrame>(), QStringLiteral("DocFont"));
    RegisterWizardFrame(FrameClassOf<TTxtCodepageWizardFrame>(), QStringLiteral("TxtCodepage"));
    RegisterWizardFrame(FrameClassOf<TWizardTXTFontFrame>(), QStringLiteral("TextFont"));
}
