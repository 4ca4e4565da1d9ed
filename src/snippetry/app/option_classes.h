#pragma once
// The option-set classes of the converter products, looked up by class
// name from the product table. Each product's options register their class
// when the program starts, in the order PDF printing, mail, spreadsheet,
// PDF converter, image, CAD; a registration also makes its class the
// current PropertiesClass, so the class registered last stays there until
// product detection chooses the product's own.

#include "snippetry/options/custom_properties.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TOptionClassRegistry
{
public:
    // Registers Class under its own class name.
    void Register(const TCustomPropertiesClass& Class);
    // A later registration of a name replaces the earlier one.
    void Register(const QString& ClassName, const TCustomPropertiesClass& Class);
    // The class registered under ClassName (exact spelling); an empty class
    // when there is none.
    TCustomPropertiesClass Find(const QString& ClassName) const;
    // The names in the order of their first registration.
    QStringList Names() const;
    // Forgets every registration (tests).
    void Clear() { FClasses.clear(); }

private:
    std::vector<std::pair<QString, TCustomPropertiesClass>> FClasses;
};

// The process-wide registry.
TOptionClassRegistry& OptionClasses();

// The registration of the PDF printing product's options
// (TPDFPrintProperties); empty until that class is part of the program.
void RegisterPDFPrintOptions(TOptionClassRegistry& Registry);

// The registration of the HTML converter product's options
// (THTMLConvertProperties).
void RegisterHTMLConvertOptions(TOptionClassRegistry& Registry);

// The spreadsheet converter's options (TXLSConvertProperties).
void RegisterXLSConvertOptions(TOptionClassRegistry& Registry);

// The PDF converter's options (TPDFConvertProperties).
void RegisterPDFConvertOptions(TOptionClassRegistry& Registry);

// The mail product's options (TEMLProperties, the class the product table
// names).
void RegisterMailOptions(TOptionClassRegistry& Registry);

// Runs the product registrations in their start-up order. Registering
// twice replaces the classes with themselves.
void RegisterOptionClasses();
