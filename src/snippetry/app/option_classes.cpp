#include "snippetry/app/option_classes.h"

#include "snippetry/options/formats/pdf/cad_convert_properties.h"
#include "snippetry/options/formats/pdf/doc_convert_properties.h"
#include "snippetry/options/formats/pdf/eml_properties.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/formats/pdf/image_convert_properties.h"
#include "snippetry/options/formats/pdf/pdf_convert_properties.h"
#include "snippetry/options/formats/pdf/pdf_print_properties.h"
#include "snippetry/options/formats/pdf/xls_convert_properties.h"
#include "snippetry/options/project_globals.h"

#include <algorithm>

void TOptionClassRegistry::Register(const TCustomPropertiesClass& Class)
{
    Register(Class.ClassName(), Class);
}

void TOptionClassRegistry::Register(const QString& ClassName, const TCustomPropertiesClass& Class)
{
    const auto Found =
        std::find_if(FClasses.begin(), FClasses.end(), [&](const auto& Entry) { return Entry.first == ClassName; });
    if (Found != FClasses.end())
        Found->second = Class;
    else
        FClasses.emplace_back(ClassName, Class);
    PropertiesClass = Class;
}

TCustomPropertiesClass TOptionClassRegistry::Find(const QString& ClassName) const
{
    const auto Found =
        std::find_if(FClasses.begin(), FClasses.end(), [&](const auto& Entry) { return Entry.first == ClassName; });
    return Found != FClasses.end() ? Found->second : TCustomPropertiesClass{};
}

QStringList TOptionClassRegistry::Names() const
{
    QStringList Result;
    for (const auto& Entry : FClasses)
        Result.append(Entry.first);
    return Result;
}

TOptionClassRegistry& OptionClasses()
{
    static TOptionClassRegistry Registry;
    return Registry;
}

void RegisterPDFPrintOptions(TOptionClassRegistry& Registry)
{
    Registry.Register(PropertiesClassOf<TPDFPrintProperties>());
}

void RegisterHTMLConvertOptions(TOptionClassRegistry& Registry)
{
    Registry.Register(PropertiesClassOf<THTMLConvertProperties>());
}

void RegisterXLSConvertOptions(TOptionClassRegistry& Registry)
{
    Registry.Register(PropertiesClassOf<TXLSConvertProperties>());
}

void RegisterPDFConvertOptions(TOptionClassRegistry& Registry)
{
    Registry.Register(PropertiesClassOf<TPDFConvertProperties>());
}

void RegisterMailOptions(TOptionClassRegistry& Registry)
{
    Registry.Register(PropertiesClassOf<TEMLProperties>());
}

namespace {

void RegisterDocConvertOptions(TOptionClassRegistry& Registry)
{
    Registry.Register(PropertiesClassOf<TDocConvertProperties>());
}

void RegisterImageConvertOptions(TOptionClassRegistry& Registry)
{
    Registry.Register(PropertiesClassOf<TImageConvertProperties>());
}

void RegisterCADConvertOptions(TOptionClassRegistry& Registry)
{
    TCADConvertProperties::InitializeModule();
    Registry.Register(PropertiesClassOf<TCADConvertProperties>());
}

}  // namespace

void RegisterOptionClasses()
{
    TOptionClassRegistry& Registry = OptionClasses();
    // Before the PDF printing product, whose class stays the default.
    RegisterHTMLConvertOptions(Registry);
    RegisterPDFPrintOptions(Registry);
    RegisterMailOptions(Registry);
    RegisterXLSConvertOptions(Registry);
    RegisterPDFConvertOptions(Registry);
    RegisterDocConvertOptions(Registry);
    // The CAD class comes last, so it stays the process-wide class.
    RegisterImageConvertOptions(Registry);
    RegisterCADConvertOptions(Registry);
}
