#pragma once
// How combined documents are joined: with a table of contents, every file on
// a new page.

#include "snippetry/options/custom_format_properties.h"

#include <QFlags>
#include <QObject>

class TDocFileProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(TCombineDocOptions CombineOptions READ CombineOptions WRITE SetCombineOptions)
    Q_CLASSINFO("default:CombineOptions", "cdoTOC")

public:
    enum TCombineDocOptionType
    {
        cdoTOC = 0x1,
        cdoEveryFileNewPage = 0x2
    };
    Q_DECLARE_FLAGS(TCombineDocOptions, TCombineDocOptionType)
    Q_FLAG(TCombineDocOptions)

    using TCustomFormatProperties::TCustomFormatProperties;

    TCombineDocOptions CombineOptions() const { return FCombineOptions; }
    void SetCombineOptions(TCombineDocOptions Value) { FCombineOptions = Value; }

private:
    TCombineDocOptions FCombineOptions = cdoTOC;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TDocFileProperties::TCombineDocOptions)

using TCombineDocOptionType = TDocFileProperties::TCombineDocOptionType;
using TCombineDocOptions = TDocFileProperties::TCombineDocOptions;
using enum TDocFileProperties::TCombineDocOptionType;
