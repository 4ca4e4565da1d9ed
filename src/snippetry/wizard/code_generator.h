#pragma once
// Fills a language template with the product's names and the command line
// of the chosen options. The template is a bracket-macro text:
//   [com]          product name + ".dll"
//   [app]          product name + "X.exe"
//   [srcext]       the product's typical source extension
//   [cmd]          the converter command line of the option set
//   [prop.<Name>]  the option set's published property <Name> as text
// Names ignore case, and any other macro is removed. A format part after
// ":" that names a language ("py", "bat", "vbs", code_literals.h)
// writes the value as a literal of that language; any other is ignored.
// The template's header line is never part of the code.

#include <QString>

// Writes the lines of Text to FileName with CR LF after each, in UTF-8,
// replacing an existing file. Raises EFCreateError or EWriteError.
void WriteCodeFile(const QString& FileName, const QString& Text);

class TCustomProperties;
class TLanguageOptions;
struct TMacro;
enum class TLiteralStyle;

class TCodeGenerator
{
public:
    // Generates at once. Raises EFOpenError when the template cannot be
    // read and EPropertyError (property_manager.h) for an unknown [prop.<Name>].
    TCodeGenerator(TCustomProperties* AProperties, const TLanguageOptions* AOptions);

    // The generated code; every line, the last one too, ends in CR LF.
    const QString& Text() const { return FText; }

private:
    void Generate();
    QString MacroValue(const TMacro& Macro, TLiteralStyle Style);
    QString PropertyValue(const QString& Name) const;
    QString CommandLine(TLiteralStyle Style);

    TCustomProperties* FProperties;    // not owned
    const TLanguageOptions* FOptions;  // not owned
    QString FText;
};
