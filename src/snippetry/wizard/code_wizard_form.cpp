/*
 * Specialises the main wizard form for saving generated code. The form's decisions about START
 * depend on GeneratePage, which is null unless the current page is the generating one. The
 * wizard's own frames find the code options through the form that holds them, and fall back on
 * their own pointer elsewhere.
 */
#include "snippetry/wizard/code_wizard_form.h"

#include "snippetry/options/custom_properties.h"
#include "snippetry/options/property_walker.h"
#include "snippetry/wizard/pages/generate_page.h"
#include "snippetry/wizard/snippetry_properties.h"
#include "snippetry/wizard/translate_widgets.h"

#include <QMetaEnum>
#include <QPushButton>

namespace {

// The option set publishes ConvertType with at least two target formats.
bool HasTargetChoice(const TCustomProperties* Properties)
{
    QMetaProperty Prop;
    if (!Properties || !FindPublishedProperty(Properties->metaObject(), QStringLiteral("ConvertType"), Prop)
        || !Prop.isEnumType())
        return false;
    const QMetaEnum Enum = Prop.enumerator();
    for (int I = 0; I < Enum.keyCount(); ++I) {
        // One value above zero is enough: an enumeration with the values 0 and 1 offers a choice,
        // one with just 0 does not.
        if (Enum.value(I) > 0)
            return true;
    }
    return false;
}

}  // namespace

TCodeWizardForm::TCodeWizardForm(QWidget* Owner)
    : TMainWizardForm(Owner), FCodeProps(std::make_unique<TSnippetryProperties>())
{
    // The caption is replaced after the base constructor has run, so this button has to be
    // translated again on its own.
    bnCancel->setText(QStringLiteral("&Close"));
    TranslateWidgets(bnCancel);
    // An empty preference leaves the language that TSnippetryProperties chose itself.
    if (const ICodeWizardProject* Project = CodeWizardProject(); Project && !Project->PreferredLanguage().isEmpty())
        FCodeProps->SetLanguage(Project->PreferredLanguage());
}

// Defined here because destroying the unique_ptr needs the complete TSnippetryProperties, which
// the header merely declares.
TCodeWizardForm::~TCodeWizardForm() = default;

TCodeWizardGenerateFrame* TCodeWizardForm::GeneratePage() const
{
    return qobject_cast<TCodeWizardGenerateFrame*>(CurrentFrame());
}

void TCodeWizardForm::SetButtons()
{
    // The base sets the buttons by its own rules, so the START rule of this form has to follow it
    // to prevail.
    TMainWizardForm::SetButtons();
    const TCodeWizardGenerateFrame* Page = GeneratePage();
    EnableButton(wbStart, Page && Page->CanStart());
}

bool TCodeWizardForm::CanStart()
{
    // On the generating page the page alone answers; the base rule is not asked as well.
    if (const TCodeWizardGenerateFrame* Page = GeneratePage())
        return Page->CanStart();
    return TMainWizardForm::CanStart();
}

bool TCodeWizardForm::CanShowPage(const QString& ClassName)
{
    if (ClassName.compare(QStringLiteral("ConvertType"), Qt::CaseInsensitive) == 0)
        return HasTargetChoice(Properties());
    return TMainWizardForm::CanShowPage(ClassName);
}

void TCodeWizardForm::bnFinishClick()
{
    // a save that failed keeps the wizard, and the code, on the page
    if (TCodeWizardGenerateFrame* Page = GeneratePage(); Page && !Page->SaveProject())
        return;
    accept();
}

// ------------------------------------------------------------ TCommonCodeWizardFrame

TSnippetryProperties* TCommonCodeWizardFrame::Properties() const
{
    // The cast also gives null when there is no wizard or when it is another kind of form; both
    // cases use the pointer given to the frame.
    if (const auto* Form = qobject_cast<const TCodeWizardForm*>(Wizard()))
        return Form->CodeProps();
    return FCodeProperties;
}
