#pragma once
// The base of the mail pages: the page's option set seen as the mail
// options.

#include "platform/core/errors.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"

// The option set of Page as mail options; raises EConvertError ("Invalid
// class typecast") for any other set.
inline TMailProperties* MailPropertiesOf(const TCommonWizardFrame& Page)
{
    auto* Options = qobject_cast<TMailProperties*>(Page.Properties());
    if (!Options)
        throw EConvertError(QStringLiteral("Invalid class typecast"));
    return Options;
}

class TMailWizardCommonFrame : public TCommonWizardFrame
{
public:
    using TCommonWizardFrame::TCommonWizardFrame;

    TMailProperties* Properties() const { return MailPropertiesOf(*this); }
};
