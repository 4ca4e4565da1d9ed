#pragma once
// TIFF files, one page or many: every page becomes one PNG picture, decoded
// by the registered image converter, shown as an img element.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"

class THtTiffImage : public THtOfficeDocument
{
    HT_OFFICE_DOCUMENT_CLASS(THtTiffImage)

public:
    static constexpr bool TextOnlySupport = false;

    THtTiffImage();
    ~THtTiffImage() override;

    // One PNG per page.
    TBytesArray Pages;

    // Nothing is written with images off, without an image converter or
    // when the converter cannot decode the input.
    void Parse() override;
    // The PNG of the page whose decimal index is Name; empty otherwise.
    void GetImageBytes(const QString& Name, QByteArray& Bytes) override;
    void GetStyles(QString& CSS) override;
};

using TTiffConverterInt = TOfficeConverterInt<THtTiffImage>;
