#pragma once
// The page "ConvertType" ("Convert to"): the target format, one radio item
// per `convert` element of the scheme's `converters`.

#include "snippetry/wizard/common_wizard_frame.h"

class TRadioGroup;

class TConvertTypeWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    // Fills the items from the project's scheme; more than 10 items take
    // two columns.
    explicit TConvertTypeWizardFrame(QWidget* AOwner = nullptr);

    // Selects the item of the option set's convert value (letter case
    // ignored); without a match the selection stays.
    void Load() override;
    // Sets the convert value of the selected item; none selected changes
    // nothing.
    void Save() override;

    TRadioGroup* rgConvert;
};
