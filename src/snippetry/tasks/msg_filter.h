#pragma once
// Which messages take part in a conversion, from the user's filter options.

#include "snippetry/mail/mail_interfaces.h"

#include <memory>

class TMsgFilterProperties;
class TMailHTMLImage;

class TMsgFilter
{
public:
    // AProperties is not owned and must outlive the filter.
    explicit TMsgFilter(const TMsgFilterProperties& AProperties);
    ~TMsgFilter();
    TMsgFilter(const TMsgFilter&) = delete;
    TMsgFilter& operator=(const TMsgFilter&) = delete;

    // True while the filter is disabled; otherwise every set condition must
    // hold (texts compared in lower case, dates as full date and time).
    bool Allow(const IMailMessagePtr& Msg);

private:
    bool HasRealAttachment(const IMailMessagePtr& Msg);

    const TMsgFilterProperties& FProperties;
    std::unique_ptr<TMailHTMLImage> FHTMLImage;  // made on first need
};
