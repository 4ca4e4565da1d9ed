// The XML export frame and its template builder dialog.

#include "platform/ui/dialog_service.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/formats/pdf/xls_xml_template.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/xls_data_pages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Untranslated, this gives "XML files (*.xml)|*.xml|Any files (*.*)|*.*": caption and mask
// alternate, separated by bars.
QString XMLFilter()
{
    return TranslatedFilter("XML files", "*.xml") + u'|' + TranslatedFilter("Any files", "*.*");
}

// Asks for a file into Edit, starting at its text.
void BrowseInto(TButtonEdit* Edit, const char* Title, bool Save)
{
    TFileDialogData Data;
    Data.Title = TranslateText(QString::fromLatin1(Title));
    Data.Filter = XMLFilter();
    Data.FileName = Edit->text();
    // A cancelled dialog leaves the edit's text untouched.
    if (Save ? DialogService().SaveFile(Data) : DialogService().OpenFile(Data))
        Edit->setText(Data.FileName);
}

// Name becomes the object name, by which the widget can be found among its parent's children; the
// parent owns the edit.
TButtonEdit* FileEdit(const char* Name, QWidget* Parent)
{
    auto* Edit = new TButtonEdit(Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    Edit->SetButtonCaption(QStringLiteral("..."));
    return Edit;
}

QPushButton* Button(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Result = new QPushButton(Caption, Parent);
    Result->setObjectName(QString::fromLatin1(Name));
    return Result;
}

}  // namespace

// Reads the sample into a tree, derives the template from it and the field names, and writes that
// to TemplateFile. The sample tree stays owned here and is freed on return, while MakeXMLTemplate
// only gets a plain pointer to it.
void WriteXMLTemplate(const QStringList& Fields, const QString& Sample, const QString& TemplateFile)
{
    const std::unique_ptr<TxmlNode> SampleTree = LoadXmlFile(Sample);
    TxmlNode Template;
    MakeXMLTemplate(Fields, SampleTree.get(), &Template);
    Template.SaveToFile(TemplateFile);
}

// ------------------------------------------------------------ export frame

TXMLExportWizardFrame::TXMLExportWizardFrame(QWidget* Parent) : QFrame(Parent)
{
    // The three radio buttons are created for the same parent, the group box; Qt makes sibling
    // radio buttons exclusive, so moving one to another parent would let two be checked at once.
    gbMode = new QGroupBox(QStringLiteral("Mode"), this);
    gbMode->setObjectName(QStringLiteral("gbMode"));
    rbDatapacket = MakeRadioButton(QStringLiteral("Datapacket"), "rbDatapacket", gbMode);
    rbAccess = MakeRadioButton(QStringLiteral("Access"), "rbAccess", gbMode);
    rbTemplate = MakeRadioButton(QStringLiteral("Template"), "rbTemplate", gbMode);
    // The template controls sit on a panel of their own so that rbClick can enable or disable them
    // together.
    pnTemplate = new QWidget(gbMode);
    pnTemplate->setObjectName(QStringLiteral("pnTemplate"));
    lblTemplateFile = new QLabel(QStringLiteral("Template file:"), pnTemplate);
    edTemplateFile = FileEdit("edTemplateFile", pnTemplate);
    btnBuildTemplate = Button(QStringLiteral("Build from sample.."), "btnBuildTemplate", pnTemplate);
    auto* Template = new QGridLayout(pnTemplate);
    Template->addWidget(lblTemplateFile, 0, 0);
    Template->addWidget(edTemplateFile, 0, 1);
    Template->addWidget(btnBuildTemplate, 1, 1, Qt::AlignRight);
    auto* Mode = new QVBoxLayout(gbMode);
    // The list's type is spelled out because the controls have different classes and a plain
    // braced list would not compile.
    for (QWidget* Control : std::initializer_list<QWidget*>{rbDatapacket, rbAccess, rbTemplate, pnTemplate})
        Mode->addWidget(Control);
    lbEncoding = new QLabel(QStringLiteral("XML Encoding:"), this);
    edEncoding = new QLineEdit(this);
    edEncoding->setObjectName(QStringLiteral("edEncoding"));
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(gbMode);
    Layout->addWidget(lbEncoding);
    Layout->addWidget(edEncoding);
    // A change of mode toggles two buttons, one off and one on, so rbClick and with it
    // OnModeChanged run twice; the handler must bear repeated calls.
    for (QRadioButton* Radio : {rbDatapacket, rbAccess, rbTemplate})
        connect(Radio, &QRadioButton::toggled, this, [this] { rbClick(); });
    connect(edTemplateFile, &TButtonEdit::ButtonClick, this,
            [this] { BrowseInto(edTemplateFile, "Open xml scheme file", false); });
    connect(btnBuildTemplate, &QPushButton::clicked, this, [this] { BuildTemplate(); });
}

// Must be called before Load and Save, which use FProperties without a null test. Both pointers
// are kept, not copied from, so their targets must stay alive as long as the frame uses them.
// Fields may be null.
void TXMLExportWizardFrame::Open(TXMLExportProperties* Properties, const QStringList* Fields)
{
    FProperties = Properties;
    FFields = Fields;
}

void TXMLExportWizardFrame::Load()
{
    switch (FProperties->Mode()) {
    case TXMLExportProperties::xetDatapacket: rbDatapacket->setChecked(true); break;
    case TXMLExportProperties::xetAccess: rbAccess->setChecked(true); break;
    case TXMLExportProperties::xetTemplate: rbTemplate->setChecked(true); break;
    }
    edTemplateFile->setText(FProperties->TemplateFile());
    edEncoding->setText(FProperties->Encoding());
    // Called explicitly because setChecked sends no signal when the button was already checked,
    // and the panel's state would then not be set.
    rbClick();
}

// OnModeChanged is optional and is called only when a handler has been assigned.
void TXMLExportWizardFrame::rbClick()
{
    pnTemplate->setEnabled(rbTemplate->isChecked());
    if (OnModeChanged)
        OnModeChanged();
}

// The template file is stored only in template mode; in the other two modes this method leaves the
// stored name alone, whatever the edit shows. If no button is checked, the mode becomes
// Datapacket.
void TXMLExportWizardFrame::Save()
{
    FProperties->SetEncoding(edEncoding->text());
    if (rbTemplate->isChecked()) {
        FProperties->SetMode(TXMLExportProperties::xetTemplate);
        FProperties->SetTemplateFile(edTemplateFile->text());
    } else {
        FProperties->SetMode(rbAccess->isChecked() ? TXMLExportProperties::xetAccess
                                                   : TXMLExportProperties::xetDatapacket);
    }
}

// Lets the user build a template from a sample file and then takes the name of the written file
// into the edit. The dialog works on a copy of the name, so the edit keeps its text when the
// dialog is cancelled.
void TXMLExportWizardFrame::BuildTemplate()
{
    RunGuarded([this] {
        TXMLSampleDialog Dialog(this);
        QString File = edTemplateFile->text();
        // Without a field list the template is built from an empty one.
        if (Dialog.Open(FFields ? *FFields : QStringList(), File))
            edTemplateFile->setText(File);
    });
}

// ------------------------------------------------------------ sample dialog

TXMLSampleDialog::TXMLSampleDialog(QWidget* Parent) : TCommonDialog(Parent)
{
    setWindowTitle(QStringLiteral("Build XML Scheme"));
    lblSample = new QLabel(QStringLiteral("Sample XML data file"), this);
    edSampleXML = FileEdit("edSampleXML", this);
    lblScheme = new QLabel(QStringLiteral("Save to XML scheme file"), this);
    edSchemeXML = FileEdit("edSchemeXML", this);
    btnOK = Button(QStringLiteral("&OK"), "btnOK", this);
    // Enter in the dialog acts as a click on OK.
    btnOK->setDefault(true);
    btnCancel = Button(QStringLiteral("&Cancel"), "btnCancel", this);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(btnOK);
    Buttons->addWidget(btnCancel);
    auto* Layout = new QVBoxLayout(this);
    for (QWidget* Control : std::initializer_list<QWidget*>{lblSample, edSampleXML, lblScheme, edSchemeXML})
        Layout->addWidget(Control);
    Layout->addLayout(Buttons);
    // OK only closes the dialog with Accepted; the template is written afterwards, in Open.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edSampleXML, &TButtonEdit::ButtonClick, this,
            [this] { BrowseInto(edSampleXML, "Open sample XML", false); });
    connect(edSchemeXML, &TButtonEdit::ButtonClick, this,
            [this] { BrowseInto(edSchemeXML, "Save scheme as...", true); });
    edSampleXML->setFocus();
}

// TemplateFile goes in as the suggested target and comes out as the chosen one. It is assigned
// only after the template has been written, so on cancel, or if writing throws, the caller's value
// is unchanged.
bool TXMLSampleDialog::Open(const QStringList& Fields, QString& TemplateFile)
{
    edSchemeXML->setText(TemplateFile);
    if (exec() != QDialog::Accepted)
        return false;
    const QString Target = edSchemeXML->text();
    WriteXMLTemplate(Fields, edSampleXML->text(), Target);
    TemplateFile = Target;
    return true;
}
