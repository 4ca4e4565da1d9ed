#pragma once
// The mail page "MailCSS": a built-in style (chosen in the style dialog from
// previews) or an external CSS file, either editable in the style sheet
// editor, and the emoji pictures.

#include "snippetry/wizard/pages/mail_attach_pages_common.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class TButtonEdit;

class TMailWizardCSSFrame : public TMailWizardCommonFrame
{
    Q_OBJECT

public:
    explicit TMailWizardCSSFrame(QWidget* AOwner = nullptr);

    void Load() override;
    // The style source, the external file and the emoji option.
    void Save() override;

    // The label and the small preview of the built-in style CSSStyleName.
    void ShowCurrentStyle();
    void RadioClick();
    void EditChange();
    void bnStyleClick();
    void edCSSButtonClick();
    void btnEditExternalCSSClick();

    QRadioButton* rbInternal;
    QPushButton* bnStyle;
    QLabel* lbCurrentStyle;
    QFrame* pnPreview;
    QLabel* imgPreview;
    QRadioButton* rbExternal;
    TButtonEdit* edCSS;
    QPushButton* btnEditExternalCSS;
    QCheckBox* cbGoogleEmoji;
};
