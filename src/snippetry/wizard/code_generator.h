#pragma once
// Fills a language template with the product's names and the command line
// of the chosen options. The template is a bracket-macro text:
//   [com]          product name + ".dll"
//   [app]          product name + "X.exe"
//   [srcext]       the product's typical source extension
//   [cmd]          the converter command line of the option set
//   [prop.<Name>]  the option set's published property <Name> as text
// Names ignore case, a format part after ":" is ignored, and any other
// macro is removed. The template's header line is never part of the code.

#include "platform/errors.h"

#include <QString>

class TCustomProperties;
class TLanguageOptions;
struct TMacro;

// A [prop.<Name>] macro names a property the option set does not publish.
DECLARE_EXCEPTION(ECodePropertyError, Exception)

class TCodeGenerator
{
public:
    // Generates at once. Raises EFOpenError when the template cannot be
    // read and ECodePropertyError for an unknown [prop.<Name>].
    TCodeGenerator(TCustomProperties* AProperties, const TLanguageOptions* AOptions);

    // The generated code; every line, the last one too, ends in CR LF.
    const QString& Text() const { return FText; }

private:
    void Generate();
    QString MacroValue(const TMacro& Macro);
    QString PropertyValue(const QString& Name) const;
    // The converter command line of FProperties, built once per generation.
    const QString& CommandLine();

    TCustomProperties* FProperties;     // not owned
    const TLanguageOptions* FOptions;  // not owned
    QString FText;
    QString FCommandLine;
    bool FCommandLineDone = false;
};
