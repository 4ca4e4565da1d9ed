#pragma once
// The page "axSelectLanguage" ("Language"): the language template to
// generate code for, one radio item per template beside the program.

#include "snippetry/wizard/code_wizard_form.h"

#include <QString>

#include <vector>

class TRadioGroup;

// A template of the list: its id (file name without extension) and caption.
struct TLangRec
{
    QString Id;
    QString Caption;
};

class TCodeWizardLanguageFrame : public TCommonCodeWizardFrame
{
    Q_OBJECT

public:
    // Lists the templates; raises when one of them cannot be read.
    explicit TCodeWizardLanguageFrame(QWidget* AOwner = nullptr);

    // Selects the template of the code options' Language (letter case
    // ignored), else the first one.
    void Load() override;
    // Makes the selected template the code options' Language.
    void Save() override;

    const std::vector<TLangRec>& Langs() const { return FLangs; }

    TRadioGroup* rgLang;

private:
    // Every "txt" file of the template folder, by name.
    void EnumLanguages();
    void AddLanguage(const QString& FileName);

    std::vector<TLangRec> FLangs;
};
