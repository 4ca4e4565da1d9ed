#pragma once
// The main block of axSnippetry: the program's name and title, the help
// module, the visual style, the product's project data module and the code
// wizard form, whose creation runs the wizard; then the application's loop
// unless the program was already asked to end. The program always ends: a
// start-up that leaves no window open does not enter the loop. A start-up
// that fails shows why, on standard error too, and ends with a non-zero
// exit code.

#include "platform/core/errors.h"

#include <QString>
#include <QStringList>

// A visual style that the program does not carry.
DECLARE_EXCEPTION(EStyleNotFound, Exception)

// The program's title: the maker's brand and the program's display name.
inline constexpr char ApplicationTitle[] = "Brevanta Code Wizard";
// The exit code of a start-up that failed: no product, a scheme that does
// not load or check, a missing language template, no wizard to show.
inline constexpr int StartupFailureExitCode = 1;
// The visual style applied at start-up.
inline constexpr char StartupStyleName[] = "Windows10 Office Light";

// The resource of a visual style's style sheet: ":/styles/" and the
// style name's letters, upper-cased ("WINDOWSOFFICELIGHT").
QString StyleResourcePath(const QString& StyleName);

// Makes the style sheet of StyleName the application's. Raises
// EStyleNotFound "Style <name> not found" when the program has none.
void ApplyVisualStyle(const QString& StyleName);

// The units' start-up, library by library from the foundation to the
// conversion tasks, run before the program; the option classes come with
// the converter options. Finalization runs in reverse, after the program;
// the disposers and crash handlers of the foundation and option units stay
// until the process ends.
void InitializeSnippetryUnits();
void FinalizeSnippetryUnits();

// Runs the program, its units initialized. Arguments as the program got them: [0] the program,
// [1] the product (a trailing "X" allowed), [2] the code language. The
// application object must exist. Answers the exit code of the loop, or
// StartupFailureExitCode.
int RunSnippetry(const QStringList& Arguments);
