/*
 * Builds the PDF converter's wizard pages and moves their settings between the controls and a
 * shared TPDFConvertProperties object. A page's constructor creates its controls on Client(); Load
 * then copies the options into them and Save copies them back, both after calling the base class's
 * version. The options are looked up through GetProperties() at the moment of use, so the pages
 * hold no pointer to them. Several pages tie a control's position to an enum value or a table row,
 * so those orders have to change together. The separate-files flag is edited by three pages, and
 * whichever saves last decides it.
 */
#include "snippetry/wizard/pages/pdf_convert_pages.h"

#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The page-break page recognises a stored separator by comparing it with these exact texts, and
// writes the same texts back. If one is changed, options saved with the old text come up under
// "Other:" instead.
const QString LineBreak = QStringLiteral("$13$10");
const QString PageBreak = QStringLiteral("$12");
// Rows 1 to 5 of the language list; English, Russian and Norwegian have none.
constexpr std::array<const char*, 8> LanguageCodes{"", "deu", "fra", "ita", "nld", "spa", "", ""};

// Word wrap lets a long hint break over several lines instead of demanding its full width from the
// page.
QLabel* Text(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Label = new QLabel(Caption, Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setWordWrap(true);
    return Label;
}

// Shared by the PCL and render pages, which both bind the box to bSeparateFiles, so the caption
// and object name stay the same on both.
QCheckBox* SeparateBox(QWidget* Parent)
{
    return MakeCheckBox(QStringLiteral("Every page to separate file"), "cbSeparate", Parent);
}

}  // namespace

// The lookup runs again on every call and nothing is cached, so these pages need no Prepare step
// before Load or Save. An option set of the wrong class therefore shows up as an exception from
// whichever of the two runs first.
TPDFConvertProperties* TCommonPDFWizardFrame::GetProperties() const
{
    return OptionSetAs<TPDFConvertProperties>(*this);
}

QString PagePartText(const TRect& Rect)
{
    // A zero or negative extent in either direction counts as empty: Left 10 and Right 10 give
    // "<not defined>" whatever the height. The angle brackets are added outside the translated
    // text, so the translation key is the bare "not defined".
    if (Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top)
        return u'<' + TranslateText(QStringLiteral("not defined")) + u'>';
    return RectToStr(Rect);
}

int PDFVersionItem(const QString& Version, int Count)
{
    // With Count 8, "1.4" has its dot at 1, so "4" is parsed and item 4 is returned; "6" has no
    // dot and gives 6. "1.9" is beyond the list, and "1.4.1" leaves "4.1", which is no integer, so
    // both give 7, as does an empty string.
    const qsizetype Dot = Version.indexOf(u'.');
    bool Ok = false;
    const int Minor = (Dot < 0 ? Version : Version.mid(Dot + 1)).toInt(&Ok);
    return Ok && Minor >= 0 && Minor < Count ? Minor : Count - 1;
}

// ------------------------------------------------------------ PDFPageBreak

TPDFWizardPageBreakFrame::TPDFWizardPageBreakFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select symbols for page break"));
    QWidget* Page = Client();
    rbLineBreak = MakeRadioButton(QStringLiteral("End of line ( 0D0A )"), "rbLineBreak", Page);
    rbLineBreak->setChecked(true);
    rbPageBreak = MakeRadioButton(QStringLiteral("Page break ( 0C )"), "rbPageBreak", Page);
    rbOther = MakeRadioButton(QStringLiteral("Other:"), "rbOther", Page);
    edOther = new QLineEdit(Page);
    edOther->setObjectName(QStringLiteral("edOther"));
    rbSeparateFiles = MakeRadioButton(QStringLiteral("Every page to separate file"), "rbSeparateFiles", Page);
    StackControls(Page, {rbLineBreak, rbPageBreak, rbOther, edOther, rbSeparateFiles,
                         Text(QStringLiteral("Character codes are written with a dollar sign, for example $0D$0A"),
                              "lbHint", Page)});
    // The clicked signal comes from the user's clicks and not from setChecked, so Load can check a
    // button without reporting a change. Button is captured by value because the loop variable is
    // gone by the time the handler runs.
    for (QRadioButton* Button : {rbLineBreak, rbPageBreak, rbOther, rbSeparateFiles})
        connect(Button, &QRadioButton::clicked, this, [this, Button] {
            edOther->setEnabled(Button == rbOther);
            Changed();
        });
}

void TPDFWizardPageBreakFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    TPDFConvertProperties* Props = GetProperties();
    const QString Separator = Props->EndPageStr();
    // The separate-files flag is tested first and wins over any stored separator. Each branch only
    // checks one button and leaves it to the radio buttons' exclusivity to clear the previous one.
    if (Props->bSeparateFiles()) {
        rbSeparateFiles->setChecked(true);
    } else if (Separator == LineBreak) {
        rbLineBreak->setChecked(true);
    } else if (Separator == PageBreak) {
        rbPageBreak->setChecked(true);
    } else {
        // Any separator that is not exactly one of the two known texts ends up here, an empty one
        // included, and is shown just as it is stored.
        rbOther->setChecked(true);
        edOther->setText(Separator);
    }
    // Checking a button from code does not run the click handler, so the edit's enabled state has
    // to be brought in line here.
    edOther->setEnabled(rbOther->isChecked());
}

void TPDFWizardPageBreakFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    TPDFConvertProperties* Props = GetProperties();
    Props->SetbSeparateFiles(rbSeparateFiles->isChecked());
    Props->SetEndPageStr(rbLineBreak->isChecked() ? LineBreak : rbPageBreak->isChecked() ? PageBreak : edOther->text());
}

// ------------------------------------------------------------ PDFCSVFormat

TPDFWizardCSVFormatFrame::TPDFWizardCSVFormatFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select format of CSV file"));
    QWidget* Page = Client();
    edDelimiter = new QLineEdit(Page);
    edDelimiter->setObjectName(QStringLiteral("edDelimiter"));
    rbMethod0 = MakeRadioButton(QStringLiteral("Return a CSV string only data"), "rbMethod0", Page);
    // Gives the page a valid choice from the start, which Load leaves in place when the stored
    // method is out of range.
    rbMethod0->setChecked(true);
    rbMethod1 = MakeRadioButton(QStringLiteral("Return a CSV string including font, color,\nsize and position of "
                                               "each piece of text on the page"),
                                "rbMethod1", Page);
    rbMethod2 = MakeRadioButton(QStringLiteral("Return a CSV string for each piece of text on the page\nwith the "
                                               "following format:\nFont Name, Text Color, Text Size,\nX1, Y1, X2, "
                                               "Y2, X3, Y3, X4, Y4, Text"),
                                "rbMethod2", Page);
    StackControls(Page,
                  {new QLabel(QStringLiteral("CSV Delimiter"), Page), edDelimiter, rbMethod0, rbMethod1, rbMethod2});
}

void TPDFWizardCSVFormatFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    TPDFConvertProperties* Props = GetProperties();
    edDelimiter->setText(Props->Delimiter());
    // The position in this list is the stored CSVMethod number, and Save writes the same numbers:
    // 0 for rbMethod0, 1 for rbMethod1, 2 for rbMethod2. A new method needs a place in both.
    const QList<QRadioButton*> Methods{rbMethod0, rbMethod1, rbMethod2};
    // The range check has to come before at(), which requires a valid index. A value such as 3 or
    // -1 changes no button.
    if (Props->CSVMethod() >= 0 && Props->CSVMethod() < Methods.size())
        Methods.at(Props->CSVMethod())->setChecked(true);
}

void TPDFWizardCSVFormatFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    TPDFConvertProperties* Props = GetProperties();
    Props->SetDelimiter(edDelimiter->text());
    // Method 2 is the fallback: it is stored whenever neither of the first two buttons is checked.
    Props->SetCSVMethod(rbMethod0->isChecked() ? 0 : rbMethod1->isChecked() ? 1 : 2);
}

// ------------------------------------------------------------ PDFPCLOptions

TPDFWizardPCLOptionsFrame::TPDFWizardPCLOptionsFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("PCL file options"));
    cbSeparate = SeparateBox(Client());
    StackControls(Client(), {cbSeparate});
}

void TPDFWizardPCLOptionsFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    // The same flag is behind the render page's box and the "Every page to separate file" button
    // of the page-break page, so a value saved there appears here on the next Load.
    cbSeparate->setChecked(GetProperties()->bSeparateFiles());
}

void TPDFWizardPCLOptionsFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    GetProperties()->SetbSeparateFiles(cbSeparate->isChecked());
}

// ------------------------------------------------------------ PDFRender

TPDFWizardRenderFrame::TPDFWizardRenderFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select elements you want to include"));
    QWidget* Page = Client();
    cgItems = new QGroupBox(QStringLiteral("Elements to render"), Page);
    cgItems->setObjectName(QStringLiteral("cgItems"));
    cbRenderText = MakeCheckBox(QStringLiteral("Text"), "cbRenderText", cgItems);
    cbRenderShape = MakeCheckBox(QStringLiteral("Shapes"), "cbRenderShape", cgItems);
    cbRenderImage = MakeCheckBox(QStringLiteral("Images"), "cbRenderImage", cgItems);
    auto* Items = new QVBoxLayout(cgItems);
    for (QCheckBox* Box : {cbRenderText, cbRenderShape, cbRenderImage})
        Items->addWidget(Box);
    cbSeparate = SeparateBox(Page);
    StackControls(Page, {cgItems, cbSeparate});
}

// The one table that ties boxes to render flags. Load and Save both walk it, so a new element
// needs a pair here, plus its box in the constructor, and the two directions cannot drift apart.
QList<std::pair<QCheckBox*, TPDFConvertProperties::TPDFRenderItemsType>> TPDFWizardRenderFrame::Boxes() const
{
    return {{cbRenderText, TPDFConvertProperties::ritText},
            {cbRenderShape, TPDFConvertProperties::ritShape},
            {cbRenderImage, TPDFConvertProperties::ritImages}};
}

void TPDFWizardRenderFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    TPDFConvertProperties* Props = GetProperties();
    for (const auto& [Box, Item] : Boxes())
        Box->setChecked(Props->RenderItems().testFlag(Item));
    cbSeparate->setChecked(Props->bSeparateFiles());
}

void TPDFWizardRenderFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    TPDFConvertProperties* Props = GetProperties();
    // The set starts empty and not from the stored one, so a flag that has no pair in Boxes() is
    // dropped by Save.
    TPDFConvertProperties::TPDFRenderItems Items;
    for (const auto& [Box, Item] : Boxes())
        Items.setFlag(Item, Box->isChecked());
    // Shapes and Images checked store ritShape and ritImages together; with nothing checked the
    // set is empty and ritText replaces it, so the Text box comes back checked on the next Load.
    // The single flag is wrapped in TPDFRenderItems to give both branches of the conditional the
    // same type.
    Props->SetRenderItems(Items ? Items : TPDFConvertProperties::TPDFRenderItems(TPDFConvertProperties::ritText));
    Props->SetbSeparateFiles(cbSeparate->isChecked());
}

// ------------------------------------------------------------ PDFOCRLanguage

TPDFWizardLangFrame::TPDFWizardLangFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select language of the OCR document"));
    lbLang = new QListWidget(Client());
    lbLang->setObjectName(QStringLiteral("lbLang"));
    // The rows must stay in the order of LanguageCodes, because Load and Save use the row number
    // as the index into that array. Adding a language means extending both at the same position.
    lbLang->addItems({QStringLiteral("English"), QStringLiteral("German"), QStringLiteral("French"),
                      QStringLiteral("Italian"), QStringLiteral("Dutch"), QStringLiteral("Spanish"),
                      QStringLiteral("Russian"), QStringLiteral("Norwegian")});
    StackControls(Client(), {new QLabel(QStringLiteral("Language:"), Client()), lbLang});
}

void TPDFWizardLangFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    const QString Lang = GetProperties()->Lang();
    // Row 0 has no code, so the search starts at 1. The test for a non-empty code matters for an
    // empty Lang, which would otherwise match the blank entries of the last two rows. The
    // comparison ignores case, so "DEU" selects row 1, German. When nothing matches, the current
    // row is left alone.
    for (size_t Row = 1; Row < LanguageCodes.size(); ++Row)
        if (*LanguageCodes.at(Row) && Lang.compare(QLatin1String(LanguageCodes.at(Row)), Qt::CaseInsensitive) == 0)
            lbLang->setCurrentRow(int(Row));
}

void TPDFWizardLangFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    // The row is -1 when nothing is selected, which is why the lower bound is tested before the
    // array is read. Row 3 stores "ita"; rows with an empty code leave the stored language as it
    // was.
    const int Row = lbLang->currentRow();
    if (Row > 0 && Row < int(LanguageCodes.size()) && *LanguageCodes.at(size_t(Row)))
        GetProperties()->SetLang(QLatin1String(LanguageCodes.at(size_t(Row))));
}

// ------------------------------------------------------------ PDFRotate

TPDFWizardRotateFrame::TPDFWizardRotateFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Rotate page"));
    QWidget* Page = Client();
    rbNoRotate = MakeRadioButton(QStringLiteral("No rotate"), "rbNoRotate", Page);
    rbRotateCCW = MakeRadioButton(QStringLiteral("Rotate 90 CCW"), "rbRotateCCW", Page);
    rbRotateCW = MakeRadioButton(QStringLiteral("Rotate 90 CW"), "rbRotateCW", Page);
    rbFlip = MakeRadioButton(QStringLiteral("Flip vertical"), "rbFlip", Page);
    StackControls(Page, {rbNoRotate, rbRotateCCW, rbRotateCW, rbFlip});
}

void TPDFWizardRotateFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    // The enum value is used directly as an index, so this order has to follow the numeric values
    // of the rotation constants. at() requires an index from 0 to 3 and there is no range check
    // before it.
    const QList<QRadioButton*> Buttons{rbNoRotate, rbRotateCCW, rbRotateCW, rbFlip};
    Buttons.at(int(GetProperties()->Rotate()))->setChecked(true);
}

void TPDFWizardRotateFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    // Here the constants are named, so this direction does not depend on their numeric values.
    // Flip is the fallback when none of the other three buttons is checked.
    GetProperties()->SetRotate(rbNoRotate->isChecked()    ? TPDFConvertProperties::prtNone
                               : rbRotateCCW->isChecked() ? TPDFConvertProperties::prtCCW
                               : rbRotateCW->isChecked()  ? TPDFConvertProperties::prtCW
                                                          : TPDFConvertProperties::prtFlipVertical);
}

// ------------------------------------------------------------ PDFOptions

TPDFWizardPDFOptionsFrame::TPDFWizardPDFOptionsFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("You can set advanced options for your PDF."));
    QWidget* Page = Client();
    cbPDFVersion = new QComboBox(Page);
    cbPDFVersion->setObjectName(QStringLiteral("cbPDFVersion"));
    // The items are added in ascending order from 0, so an item's index equals the minor version:
    // index 4 reads "Version 1.4 (Acrobat 5.x)". PDFVersionItem and Save both depend on that.
    for (int Minor = 0; Minor <= 7; ++Minor)
        cbPDFVersion->addItem(QStringLiteral("Version 1.%1 (Acrobat %2.x)").arg(Minor).arg(Minor + 1));
    // The captions stand in the order of the TPDFCompression values, since Load and Save convert
    // between item index and enum by a plain cast.
    rgCompression =
        MakeRadioGroup(QStringLiteral("Compression"), "rgCompression",
                       {QStringLiteral("Fastest"), QStringLiteral("Normal"), QStringLiteral("Maximum")}, Page);
    cbPDFA = MakeCheckBox(QStringLiteral("PDF/A compliance"), "cbPDFA", Page);
    cbApplyURL = MakeCheckBox(QStringLiteral("Apply URL"), "cbApplyURL", Page);
    StackControls(Page,
                  {new QLabel(QStringLiteral("PDF Version:"), Page), cbPDFVersion, rgCompression, cbPDFA, cbApplyURL});
}

void TPDFWizardPDFOptionsFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    TPDFConvertProperties* Props = GetProperties();
    // The count is taken from the list itself, so the fallback to the last item stays right if the
    // version loop is extended.
    cbPDFVersion->setCurrentIndex(PDFVersionItem(Props->PDF()->Version(), cbPDFVersion->count()));
    rgCompression->SetItemIndex(int(Props->PDF()->Compression()));
    cbPDFA->setChecked(Props->PDF()->PDFA());
    cbApplyURL->setChecked(Props->ApplyURL());
}

void TPDFWizardPDFOptionsFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    TPDFConvertProperties* Props = GetProperties();
    // The inverse of PDFVersionItem: index 4 becomes "1.4". An index is there to use, because a
    // combo box selects its first item when it is filled. A stored version that Load could not
    // place is replaced by the last one, "1.7".
    Props->PDF()->SetVersion(QStringLiteral("1.") + QString::number(cbPDFVersion->currentIndex()));
    // An index below 0 means that no level is selected; the stored compression is then kept
    // instead of casting -1 to the enum.
    if (rgCompression->ItemIndex() >= 0)
        Props->PDF()->SetCompression(TPDFFileProperties::TPDFCompression(rgCompression->ItemIndex()));
    Props->PDF()->SetPDFA(cbPDFA->isChecked());
    Props->SetApplyURL(cbApplyURL->isChecked());
}

// ------------------------------------------------------------ PDFFileTemplate

TPDFWizardFileTemplateFrame::TPDFWizardFileTemplateFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Enter the template to create files for every page. The # sign will be "
                                   "replaced by page number"));
    QWidget* Page = Client();
    edTemplate = MakeTemplateEdit(Page);
    cbReverse = MakeCheckBox(QStringLiteral("Reverse numerating"), "cbReverse", Page);
    btnSelect = new QPushButton(QStringLiteral("Select the part of the page"), Page);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    lbPagePart = Text(QStringLiteral("<not defined>"), "lbPagePart", Page);
    lbPagePartDesc = Text(QStringLiteral("The application can OCR a part of the page and add the result to the "
                                         "file name via the macro [part]"),
                          "lbPagePartDesc", Page);
    // Created without a parent because it is nested: addLayout below hands it to Layout, which
    // belongs to the page.
    auto* Grid = new QGridLayout;
    Grid->addWidget(new QLabel(QStringLiteral("Template"), Page), 0, 0);
    Grid->addWidget(edTemplate, 0, 1);
    // The counter's controls start at grid row 1 and the next control is placed in row 3, which
    // leaves them rows 1 and 2. If the counter ever takes more rows, the fixed row numbers below
    // have to move.
    Counter = TTemplateCounter::Make(Grid, 1, Page);
    Grid->addWidget(cbReverse, 3, 0, 1, 2);
    Grid->addWidget(btnSelect, 4, 0);
    Grid->addWidget(lbPagePart, 4, 1);
    Grid->addWidget(lbPagePartDesc, 5, 0, 1, 2);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addLayout(Grid);
    Layout->addStretch();
    // The edit's button just opens the macro help. The dialog's result is not used, so the
    // template text changes only when the user edits it.
    connect(edTemplate, &TButtonEdit::ButtonClick, this, [this] {
        TPDFTemplateDialog Dialog(this);
        Dialog.exec();
    });
}

void TPDFWizardFileTemplateFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    TPDFConvertProperties* Props = GetProperties();
    edTemplate->setText(Props->FileNameTemplate());
    Counter.Load(Props->FileNameTemplateCounter());
    cbReverse->setChecked(Props->ReverseNumerating());
    const TSplitPagePart* Part = Props->SplitPagePart();
    // The rectangle comes from one of two places: the split settings' OCRInfoRect for any word
    // mode other than pwmChange, and the converter's own OCRPagePart for pwmChange. It is display
    // only; Save writes neither of them.
    lbPagePart->setText(
        PagePartText(Part->WordMode() != TSplitPagePart::pwmChange ? Part->OCRInfoRect() : Props->OCRPagePart()));
    btnSelect->setEnabled(Props->FileCount() > 0);
}

void TPDFWizardFileTemplateFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    TPDFConvertProperties* Props = GetProperties();
    Props->SetFileNameTemplate(edTemplate->text());
    Props->SetFileNameTemplateCounter(Counter.Save());
    Props->SetReverseNumerating(cbReverse->isChecked());
}

// The help is a single HTML string assembled before the base class is constructed: one list for
// the macros and, after the rule, one for the parts of a date format. The example row is put
// together by hand, so its translated text is escaped here to keep characters such as "<" or "&"
// from being read as markup.
TPDFTemplateDialog::TPDFTemplateDialog(QWidget* Parent)
    : TTemplateHelpDialog(
        QStringLiteral("<ul>") + MacroHelpRow(QStringLiteral("[name]"), "source file name")
            + MacroHelpRow(QStringLiteral("[part]"), "OCR page part")
            + MacroHelpRow(QStringLiteral("[barcode]"), "barcode (for barcode split mode)")
            + MacroHelpRow(QStringLiteral("[date:format]"), "current date, see format options below")
            + MacroHelpRow(QStringLiteral("#"), "page number") + QStringLiteral("<li>")
            + TranslateText(QStringLiteral("Example: page#5 will produce page numbers like page00001, page00002, "
                                           "etc."))
                  .toHtmlEscaped()
            + QStringLiteral("</li></ul><hr><ul>") + MacroHelpRow(QStringLiteral("YYYY"), "current Year")
            + MacroHelpRow(QStringLiteral("MM"), "current Month") + MacroHelpRow(QStringLiteral("DD"), "current Day")
            + MacroHelpRow(QStringLiteral("HH"), "current Hour") + MacroHelpRow(QStringLiteral("NN"), "current Minute")
            + MacroHelpRow(QStringLiteral("SS"), "current Second") + QStringLiteral("</ul>"),
        Parent)
{}

// A page class has to be listed here to be registered; TCommonPDFWizardFrame is left out because
// it is only the shared base. The names are the ones quoted above the classes in the header, and
// the two should be kept alike.
void RegisterPdfConvertPages()
{
    RegisterWizardFrame(FrameClassOf<TPDFWizardPageBreakFrame>(), QStringLiteral("PDFPageBreak"));
    RegisterWizardFrame(FrameClassOf<TPDFWizardCSVFormatFrame>(), QStringLiteral("PDFCSVFormat"));
    RegisterWizardFrame(FrameClassOf<TPDFWizardPCLOptionsFrame>(), QStringLiteral("PDFPCLOptions"));
    RegisterWizardFrame(FrameClassOf<TPDFWizardRenderFrame>(), QStringLiteral("PDFRender"));
    RegisterWizardFrame(FrameClassOf<TPDFWizardLangFrame>(), QStringLiteral("PDFOCRLanguage"));
    RegisterWizardFrame(FrameClassOf<TPDFWizardRotateFrame>(), QStringLiteral("PDFRotate"));
    RegisterWizardFrame(FrameClassOf<TPDFWizardPDFOptionsFrame>(), QStringLiteral("PDFOptions"));
    RegisterWizardFrame(FrameClassOf<TPDFWizardFileTemplateFrame>(), QStringLiteral("PDFFileTemplate"));
}
