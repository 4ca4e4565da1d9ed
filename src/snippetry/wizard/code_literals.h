#pragma once
// How a language template writes the values of its macros: a macro's format
// part names the language whose literals the values become ("[cmd:py]").
//   py   Python and Cython: a quoted string literal; the command line is
//        the arguments' literals separated by ", " (for a tuple or a list)
//   bat  Windows batch: a double-quoted word with "%" and '"' doubled; the
//        command line is the converter's command line with "%" doubled. A
//        batch line cannot hold a line break: it becomes a blank.
//   vbs  VBScript: a string expression (characters beyond printable ASCII
//        through ChrW); the command line is one string expression holding
//        the converter's command line
// Any other format part leaves the values as they are.

#include <QString>
#include <QStringList>

enum class TLiteralStyle
{
    Text,
    Python,
    Batch,
    VBScript,
};

// The style a macro's format part names; Text for any other.
TLiteralStyle LiteralStyleOf(const QString& Format);

// Value as one literal of Style.
QString CodeLiteral(TLiteralStyle Style, const QString& Value);

// A command line in Style: Arguments are the separate arguments, Line the
// same command line as the converter reads it.
QString CodeCommandLine(TLiteralStyle Style, const QStringList& Arguments, const QString& Line);
