#pragma once
// The mail pages "MailHeader" and "MailFooter": the common header and footer
// text page bound to the page header and footer of the mail options' HTML
// settings.

#include "snippetry/wizard/pages/comment_pages.h"

class TMailWizardHeaderFrame : public TWizardCommonCommentFrame
{
    Q_OBJECT

public:
    explicit TMailWizardHeaderFrame(QWidget* AOwner = nullptr);
    // The comment: HTMLProperties.Title.Header.
    void Prepare() override;
};

class TMailWizardFooterFrame : public TWizardCommonCommentFrame
{
    Q_OBJECT

public:
    explicit TMailWizardFooterFrame(QWidget* AOwner = nullptr);
    // The comment: HTMLProperties.Title.Footer.
    void Prepare() override;
};
