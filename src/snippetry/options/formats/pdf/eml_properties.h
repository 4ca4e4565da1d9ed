#pragma once
// The mail option set that the code wizard makes for the mail product: the
// mail options plus the style of the destination file-name template, a
// single-source default destination of the base kind, and the "name" and
// "mail" macros naming the source file of a message.

#include "snippetry/options/formats/pdf/mail_properties.h"

class TEMLProperties : public TMailProperties
{
    Q_OBJECT
    Q_PROPERTY(TMailTypes::TFileNameTemplateStyle FileNameTemplateStyle READ FileNameTemplateStyle WRITE
                   SetFileNameTemplateStyle)
    Q_PROPERTY(bool wizardShowFolder READ wizardShowFolder STORED false)

public:
    explicit TEMLProperties(TPropertiesCreateMode Mode = pcmCreate);

    TFileNameTemplateStyle FileNameTemplateStyle() const { return FFileNameTemplateStyle; }
    void SetFileNameTemplateStyle(TFileNameTemplateStyle Value) { FFileNameTemplateStyle = Value; }
    bool wizardShowFolder() const;

    // One source of a type other than XLS and PST: the base default; else
    // the mail default.
    bool InitDestination() override;
    // The mail macros; "name" and "mail" give the file name (no folder,
    // no extension) of a message opened by a mail-file request.
    void ProcessTemplateMacro(const IMailMessagePtr& Msg, int Index, TMacro& Macro) override;

private:
    // Every source gets a fresh empty "mail" entry.
    void RenewMessageEntries();

    TFileNameTemplateStyle FFileNameTemplateStyle = fntsKeepOriginal;
};
