#pragma once
// What the command-line conversion tools share: their command line (the
// conversion limits and each tool's own options), the checks of the source
// and the destination made before any work, the program's start-up around
// the work, the HTML-to-PDF step and the one-line report of a failure.

#include "common/tool_command_line.h"

#include <functional>

// Does the conversion; the answer is the line the tool prints when done
// (may be empty).
using TToolWork = std::function<QString(const TToolArguments& Args)>;

// Parses the command line (a wrong one ends with teUsage), refuses a source
// or destination that cannot serve, then runs Work between the program's
// start-up and its finalization, with the conversion limits of the command
// line in force. Every failure prints one line to stderr, an allocation
// that fails "out of memory"; what the conversion left out (the
// conversion report) joins the line of a done one, and a cut ends with
// teTruncated. The answer is the exit code.
int RunConversionTool(int argc, char** argv, const TToolOptions& Options, const TToolWork& Work);

// Runs AWork; when it takes longer than the time limit of the command line
// the tool ends at once with a one-line message naming ASource (exit code
// 1). For work that leaves no file half-written.
void RunWithinTimeLimit(const QString& ASource, const std::function<void()>& AWork);

// Converts the HTML file AHtml into the PDF file ADest through HtmlToPdfHook;
// a failure raises the driver's reason, with AHtml shown as AShownSource.
void ConvertHtmlFileToPdf(const QString& AHtml, const QString& ADest, const QString& AShownSource);
// Converts the HTML AHtml that a reader made of the document ASource into
// the PDF file ADest, without a file in between: its relative references
// resolve beside ASource; a failure raises the driver's reason.
void ConvertHtmlTextToPdf(const QString& AHtml, const QString& ASource, const QString& ADest);

// The size of a file in bytes, -1 when it cannot be read.
qint64 ToolFileSize(const QString& AFileName);

// The tools are one program, started under each tool's name. A tool's
// source defines one static TConversionToolEntry with its name and entry.
using TConversionToolMain = int (*)(int argc, char** argv);
struct TConversionToolEntry
{
    TConversionToolEntry(const char* Name, TConversionToolMain Main);
};
// Runs the tool named by the file name argv[0] was started under; a name of
// no tool ends with teUsage and the list of names.
int RunNamedConversionTool(int argc, char** argv);
