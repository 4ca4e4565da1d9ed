#pragma once
// The main form of the code wizard: the main wizard form that also owns the
// code environment options (the chosen language template), lists the
// "Convert to" page only for products with a choice of target formats, and
// whose START saves the generated code instead of converting.

#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/main_wizard_form.h"

#include <memory>

class TCodeWizardGenerateFrame;
class TSnippetryProperties;

class TCodeWizardForm : public TMainWizardForm
{
    Q_OBJECT

public:
    // The code options select the template "MSCMD", or the language named
    // on the command line. Raises when that template cannot be read.
    explicit TCodeWizardForm(QWidget* Owner = nullptr);
    ~TCodeWizardForm() override;

    TSnippetryProperties* CodeProps() const { return FCodeProps.get(); }

    // START only on the "Generate" page, once it has a file name.
    void SetButtons() override;
    bool CanStart() override;
    // "ConvertType" only with at least two target formats.
    bool CanShowPage(const QString& ClassName) override;
    // Saves the code on the "Generate" page; the wizard then closes, and
    // with it the program. When the save fails the wizard stays open on
    // the page, with the code.
    void bnFinishClick() override;

private:
    TCodeWizardGenerateFrame* GeneratePage() const;

    std::unique_ptr<TSnippetryProperties> FCodeProps;
};

// The base of the code wizard's own pages. Properties are the code options
// of the form; the product's option set stays MainProperties.
class TCommonCodeWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;

    // The code options of the owning code wizard form; outside one, those
    // given with SetCodeProperties.
    TSnippetryProperties* Properties() const;
    void SetCodeProperties(TSnippetryProperties* Value) { FCodeProperties = Value; }

private:
    TSnippetryProperties* FCodeProperties = nullptr;
};
