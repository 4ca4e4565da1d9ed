/*
 * Builds two wizard pages that edit one shared TPDFConvertProperties: Load copies its values into
 * the controls and Save writes them back. The extract page reduces the extract method to a few
 * radio buttons. A method it has no editor for is shown under "Other" and left alone by Save. The
 * "More" button opens the full dialog on the same properties, and the page then reloads to show
 * the outcome. The page-part page handles the key word mode and only displays the selected
 * rectangle.
 */
#include "snippetry/wizard/pages/pdf_split_pages.h"

#include "platform/widgets/spin_edit.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int MaxBookmarkLevel = 100;

// Returns the label it was given, so that creating, naming and assigning it fit in one expression.
QLabel* Named(QLabel* Label, const char* Name)
{
    Label->setObjectName(QString::fromLatin1(Name));
    return Label;
}

}  // namespace

QString ExtractMethodCaption(TPDFExtractMethod Method)
{
    // Each case below either sets a caption or returns an empty string, so the methods the page
    // handles itself never reach the translation.
    const char* Caption = nullptr;
    switch (Method) {
    case TPDFConvertProperties::pemBlanks: Caption = "Split by blank pages"; break;
    case TPDFConvertProperties::pemBarcode: Caption = "Split by barcode"; break;
    case TPDFConvertProperties::pemPagePart: Caption = "Split by page part"; break;
    case TPDFConvertProperties::pemFileSize: Caption = "Split by file size"; break;
    case TPDFConvertProperties::pemOdd: Caption = "Extract odd pages"; break;
    case TPDFConvertProperties::pemEven: Caption = "Extract even pages"; break;
    case TPDFConvertProperties::pemNone:
    case TPDFConvertProperties::pemPages:
    case TPDFConvertProperties::pemBookmarks:
    case TPDFConvertProperties::pemQuick: return {};
    }
    return TranslateText(QString::fromLatin1(Caption));
}

// ------------------------------------------------------------ PDFExtractPages

TPDFWizardExtractPagesFrame::TPDFWizardExtractPagesFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Extract selected pages from pdf document"));
    QWidget* Page = Client();
    rbAllPages = MakeRadioButton(QStringLiteral("Get &all pages"), "rbAllPages", Page);
    rbSelectedPages = MakeRadioButton(QStringLiteral("&Extract only selected pages"), "rbSelectedPages", Page);
    edPages = new QLineEdit(Page);
    edPages->setObjectName(QStringLiteral("edPages"));
    rbBookmarks = MakeRadioButton(QStringLiteral("Split by bookmarks"), "rbBookmarks", Page);
    lbBookmarkCaption =
        Named(new QLabel(QStringLiteral("New file every bookmark at level:"), Page), "lbBookmarkCaption");
    edBookmarkLevel = new TSpinEdit(Page);
    edBookmarkLevel->setObjectName(QStringLiteral("edBookmarkLevel"));
    edBookmarkLevel->SetMinValue(1);
    edBookmarkLevel->SetMaxValue(MaxBookmarkLevel);
    rbOther = MakeRadioButton(QStringLiteral("Other"), "rbOther", Page);
    lbOther = Named(new QLabel(Page), "lbOther");
    btnMore2 = new QPushButton(QStringLiteral("More >>"), Page);
    btnMore2->setObjectName(QStringLiteral("btnMore2"));
    auto* Hint = new QLabel(QStringLiteral("e.g. 10,15,18-20,25-35\nUse [n] to calculate pages from the end\n[2]-[1] - "
                                           "extract last two pages"),
                            Page);
    auto* Grid = new QGridLayout(Page);
    Grid->addWidget(rbAllPages, 0, 0, 1, 2);
    Grid->addWidget(rbSelectedPages, 1, 0);
    Grid->addWidget(edPages, 1, 1);
    Grid->addWidget(Hint, 2, 1);
    Grid->addWidget(rbBookmarks, 3, 0, 1, 2);
    Grid->addWidget(lbBookmarkCaption, 4, 0);
    Grid->addWidget(edBookmarkLevel, 4, 1);
    Grid->addWidget(rbOther, 5, 0);
    Grid->addWidget(lbOther, 5, 1);
    Grid->addWidget(btnMore2, 6, 1, Qt::AlignRight);
    Grid->setRowStretch(7, 1);
    // rbOther is left out because only Load selects it. The signal is clicked rather than toggled:
    // setChecked does not emit clicked, so the changes rbClick makes to the buttons do not call it
    // again.
    for (QRadioButton* Button : {rbAllPages, rbSelectedPages, rbBookmarks})
        connect(Button, &QRadioButton::clicked, this, [this, Button] { rbClick(Button); });
    // The dialog works on the same properties object, so after OK the page has to read it again. A
    // method picked there, such as splitting by barcode, then appears under "Other".
    connect(btnMore2, &QPushButton::clicked, this, [this] {
        if (TPDFExtractPagesDialog::Execute(GetProperties()))
            Load();
    });
}

void TPDFWizardExtractPagesFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    // Stays in scope until the end of Load, so it also spans the rbClick call below, which ends in
    // Changed().
    const TFrameUpdate Loading(*this);
    TPDFConvertProperties* Props = GetProperties();
    edPages->setText(Props->ExtractPages());
    edBookmarkLevel->SetValue(Props->SplitBookmarks()->Level());
    // Load can run more than once, so the "Other" caption and state are reset first. Otherwise
    // "Split by barcode" would still be displayed after the method had gone back to pages.
    lbOther->clear();
    rbOther->setEnabled(false);
    QRadioButton* Checked = rbOther;
    switch (Props->ExtractMethod()) {
    case TPDFConvertProperties::pemNone:
    case TPDFConvertProperties::pemPages:
        // Both methods look the same on this page, and the page list decides between the buttons:
        // an empty list checks "all pages", while "1-3" checks "selected pages".
        Checked = Props->ExtractPages().isEmpty() ? rbAllPages : rbSelectedPages;
        break;
    case TPDFConvertProperties::pemBookmarks: Checked = rbBookmarks; break;
    // Checked is still rbOther here. For pemQuick the caption is empty, so the button is checked
    // with no text beside it.
    default:
        rbOther->setEnabled(true);
        lbOther->setText(ExtractMethodCaption(Props->ExtractMethod()));
        break;
    }
    // Goes through the click handler so that loading and clicking leave the buttons and the
    // bookmark controls in the same state.
    rbClick(Checked);
}

// Makes the given button the checked one and derives the state of the dependent controls from it.
// It serves both user clicks and the end of Load.
void TPDFWizardExtractPagesFrame::rbClick(QRadioButton* Clicked)
{
    for (QRadioButton* Button : {rbAllPages, rbSelectedPages, rbBookmarks, rbOther})
        Button->setChecked(Button == Clicked);
    const bool Bookmarks = rbBookmarks->isChecked();
    lbBookmarkCaption->setEnabled(Bookmarks);
    edBookmarkLevel->setEnabled(Bookmarks);
    if (Bookmarks)
        edBookmarkLevel->setFocus();
    // Once the user picks another option, "Other" is disabled and cannot be chosen again on this
    // page. It comes back when Load finds such a method in the properties.
    rbOther->setEnabled(rbOther->isChecked());
    Changed();
}

void TPDFWizardExtractPagesFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    // The method computed below can only be bookmarks or pages, so going on would replace a method
    // such as pemBarcode with pemPages.
    if (rbOther->isChecked())
        return;
    TPDFConvertProperties* Props = GetProperties();
    // "All pages" has no flag of its own: it is stored as an empty page list, which is what Load
    // tests. For the same reason, "selected pages" with only blanks in the edit is trimmed to
    // empty and comes back as "all pages".
    if (rbAllPages->isChecked())
        Props->SetExtractPages(QString());
    else if (rbSelectedPages->isChecked())
        Props->SetExtractPages(edPages->text().trimmed());
    else if (rbBookmarks->isChecked())
        Props->SplitBookmarks()->SetLevel(edBookmarkLevel->Value());
    const TPDFExtractMethod Method =
        rbBookmarks->isChecked() ? TPDFConvertProperties::pemBookmarks : TPDFConvertProperties::pemPages;
    // The default template is applied only when the method changes, and after the new method is
    // stored. Saving pemPages over pemPages skips it, but properties that started at pemNone count
    // as changed on their first save, because this page writes pemPages instead.
    if (Method != Props->ExtractMethod()) {
        Props->SetExtractMethod(Method);
        Props->SetDefaultTemplate();
    }
}

// ------------------------------------------------------------ PDFPagePart

TPDFWizardPagePartFrame::TPDFWizardPagePartFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Get the part of PDF page for file name template"));
    QWidget* Page = Client();
    lb1 = Named(new QLabel(QStringLiteral("Where the key word is located? Select the area to analyze"), Page), "lb1");
    btnSelect = new QPushButton(QStringLiteral("Select area"), Page);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    lbCurrent = Named(new QLabel(Page), "lbCurrent");
    rbChange = MakeRadioButton(QStringLiteral("Start new file when the key word is changed"), "rbChange", Page);
    rbAppear = MakeRadioButton(QStringLiteral("Start new file when encounter the key word"), "rbAppear", Page);
    auto* Layout = new QVBoxLayout(Page);
    // The list type is spelled out because the controls have different pointer types, from which a
    // plain braced list could not deduce one element type.
    for (QWidget* Control : std::initializer_list<QWidget*>{lb1, btnSelect, lbCurrent, rbChange, rbAppear})
        Layout->addWidget(Control);
    Layout->addStretch();
}

void TPDFWizardPagePartFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    TPDFConvertProperties* Props = GetProperties();
    (Props->SplitPagePart()->WordMode() == TSplitPagePart::pwmChange ? rbChange : rbAppear)->setChecked(true);
    // Shown as left, top - right, bottom: a part of 10, 20, 110, 70 reads "Current: 10, 20 - 110,
    // 70". Save does not write the rectangle.
    const TRect& Part = Props->OCRPagePart();
    lbCurrent->setText(
        TranslateText(QStringLiteral("Current")) + QStringLiteral(": ")
        + QStringLiteral("%1, %2 - %3, %4").arg(Part.Left).arg(Part.Top).arg(Part.Right).arg(Part.Bottom));
}

void TPDFWizardPagePartFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    // Mirrors Load: whatever is not pwmChange is treated as pwmAppear, so the two buttons cover
    // every case.
    GetProperties()->SplitPagePart()->SetWordMode(rbChange->isChecked() ? TSplitPagePart::pwmChange
                                                                        : TSplitPagePart::pwmAppear);
}

void RegisterPdfSplitPages()
{
    RegisterWizardFrame(FrameClassOf<TPDFWizardExtractPagesFrame>(), QStringLiteral("PDFExtractPages"));
    RegisterWizardFrame(FrameClassOf<TPDFWizardPagePartFrame>(), QStringLiteral("PDFPagePart"));
}
