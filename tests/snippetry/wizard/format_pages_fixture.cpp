/*
 * Creates one object for each option group, handing this set to Paper, PDF, Doc and TIFF, while
 * TOC is built without it.
 */
#include "format_pages_fixture.h"

TFormatTestProperties::TFormatTestProperties(TPropertiesCreateMode Mode)
    : TCustomProperties(Mode), FPaper(std::make_unique<TPaperProperties>(this)),
      FPDF(std::make_unique<TPDFFileProperties>(this)), FDoc(std::make_unique<TDocFileProperties>(this)),
      FTIFF(std::make_unique<TTIFFileProperties>(this)), FTOC(std::make_unique<TPDFContentProperties>())
{}

TFormatTestProperties::~TFormatTestProperties() = default;
