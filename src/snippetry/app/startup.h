#pragma once
// The main block of axSnippetry: the program's name and title, the help
// module, the visual style, the product's project data module and the code
// wizard form, whose creation runs the wizard; then the application's loop
// unless the program was already asked to end. The program always ends: a
// start-up that leaves no window open does not enter the loop.

#include "platform/core/errors.h"

#include <QString>
#include <QStringList>

// A visual style that the program does not carry.
DECLARE_EXCEPTION(EStyleNotFound, Exception)

// The program's title: the maker's brand and the program's display name.
inline constexpr char ApplicationTitle[] = "Brevanta Code Wizard";
// The visual style applied at start-up.
inline constexpr char StartupStyleName[] = "Windows10 Office Light";

// The resource of a visual style's style sheet: ":/styles/" and the
// style name's letters, upper-cased ("WINDOWSOFFICELIGHT").
QString StyleResourcePath(const QString& StyleName);

// Makes the style sheet of StyleName the application's. Raises
// EStyleNotFound "Style <name> not found" when the program has none.
void ApplyVisualStyle(const QString& StyleName);

// Runs the program. Arguments as the program got them: [0] the program,
// [1] the product (a trailing "X" allowed), [2] the code language. The
// application object must exist. Answers the exit code of the loop.
int RunSnippetry(const QStringList& Arguments);
