#pragma once
// Quirks-mode detection on the raw text before parsing: the DOCTYPE of the
// prologue and its classification by the HTML standard's rules (limited
// quirks counts as quirks).

#include <QString>
#include <QStringView>

// ASCII-only case folding: a-z equal A-Z, nothing else.
bool SameTextAscii(QStringView A, QStringView B);
bool StartsTextAscii(QStringView Prefix, QStringView S);

// True when the prologue holds a DOCTYPE; Doctype is the text between "<!"
// and the next ">", empty otherwise. Reads only the prologue.
bool FindDoctype(QStringView Text, QString& Doctype);
bool IsQuirksDoctype(QStringView Doctype);
// IsQuirksDoctype of the prologue's DOCTYPE; True without one.
bool IsQuirksDocument(QStringView Text);
