#pragma once
// Markdown files rendered to HTML by the engine's Markdown parser.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"

class TMarkDownDocument : public THtOfficeDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TMarkDownDocument)

public:
    void Parse() override;
    void GetStyles(QString& CSS) override;
    bool FixedLayout() override { return false; }
    bool IsTextFormat() override { return true; }
};

using TMarkDownConverterInt = TOfficeConverterInt<TMarkDownDocument>;
