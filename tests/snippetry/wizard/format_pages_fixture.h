#pragma once
// The option set the output-format pages are tested on: a target format and
// the option groups Paper, PDF, Doc, TIFF and TOC; and a way to show one page on
// its own, prepared and loaded as the wizard would.

#include "snippetry/options/custom_properties.h"
#include "snippetry/options/doc_file_properties.h"
#include "snippetry/options/formats/pdf/pdf_content_properties.h"
#include "snippetry/options/formats/pdf/pdf_file_properties.h"
#include "snippetry/options/paper_properties.h"
#include "snippetry/options/tiff_jpeg_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "wizard_test_support.h"  // PrintTo

#include <memory>

class TFormatTestProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TConvertType ConvertType MEMBER ConvertType)
    Q_PROPERTY(QObject* Paper READ Paper)
    Q_PROPERTY(QObject* PDF READ PDF)
    Q_PROPERTY(QObject* Doc READ Doc)
    Q_PROPERTY(QObject* TIFF READ TIFF)
    Q_PROPERTY(QObject* TOC READ TOC)

public:
    enum TConvertType
    {
        ctPDF,
        ctTIFF,
        ctDOC
    };
    Q_ENUM(TConvertType)

    explicit TFormatTestProperties(TPropertiesCreateMode Mode = pcmCreate);
    ~TFormatTestProperties() override;

    TPaperProperties* Paper() const { return FPaper.get(); }
    TPDFFileProperties* PDF() const { return FPDF.get(); }
    TDocFileProperties* Doc() const { return FDoc.get(); }
    TTIFFileProperties* TIFF() const { return FTIFF.get(); }
    TPDFContentProperties* TOC() const { return FTOC.get(); }
    bool CanDeleteOriginals() override { return DeleteAllowed; }

    TConvertType ConvertType = ctPDF;
    bool DeleteAllowed = true;

private:
    std::unique_ptr<TPaperProperties> FPaper;
    std::unique_ptr<TPDFFileProperties> FPDF;
    std::unique_ptr<TDocFileProperties> FDoc;
    std::unique_ptr<TTIFFileProperties> FTIFF;
    std::unique_ptr<TPDFContentProperties> FTOC;
};

// A product whose option set also has picture options.
class TPictureTestProperties : public TFormatTestProperties
{
    Q_OBJECT
    Q_PROPERTY(QObject* Picture READ Picture)

public:
    using TFormatTestProperties::TFormatTestProperties;
    QObject* Picture() { return &FPicture; }

private:
    QObject FPicture;
};

// Page T over Options, prepared and loaded, as a window of its own.
template <class T>
std::unique_ptr<T> OpenPage(TCustomProperties& Options)
{
    auto Page = std::make_unique<T>();
    Page->AfterConstruction();
    Page->SetProperties(&Options);
    Page->resize(520, 400);
    Page->Prepare();
    Page->Load();
    return Page;
}
