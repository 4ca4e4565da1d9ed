#pragma once
// The HTML task over fresh mail options for HTML output.

#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/tasks/mail_html_task.h"

#include <gtest/gtest.h>

#include <memory>

class MailHtmlRenderer : public testing::Test
{
protected:
    MailHtmlRenderer() { Props.SetConvertType(mctHTML); }

    void SetFields(TMailFields Fields) { Props.SetFields(Fields); }
    void SetAttach(TAttachOptions Options) { Props.SetAttach(Options); }
    // Renders Msg; with Prepare the task sorts the attachments first.
    QByteArray Render(const IMailMessagePtr& Msg, bool Prepare = false)
    {
        Task = std::make_unique<TMailHTMLTask>(&Props);
        Task->SetMessage(Msg);
        if (Prepare)
            Task->PrepareAttachments();
        QByteArray HTML;
        Task->RenderMessageHTML(HTML);
        return HTML;
    }

    TMailProperties Props;
    std::unique_ptr<TMailHTMLTask> Task;
};
