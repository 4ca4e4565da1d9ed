#pragma once
// Font family resolution: turns a family name a document asks for (web and
// platform families, style words in the name, subset-prefixed PDF names,
// localized names, condensed variants) into an installed family that should
// replace it, or into nothing when the name needs no replacement or has
// none. Tables keep their Windows family names; "installed" is the one rule
// of the text stack (fontconfig's metric aliases and our alias table).
// Answers of ResolveLocalizedFamily and ResolveFontFamily are cached for the
// life of the process; every operation may run on any thread.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The installed-family test and the system font mapper the resolution
// asks. The default goes to fontconfig; tests inject their own.
struct TFamilyResolutionSystem
{
    std::function<bool(const QString&)> Installed;
    // The face the system maps a family name to (some face also for a name
    // no font has), empty when it cannot tell.
    std::function<QString(const QString&)> SystemFace;
};
// Replaces the system (an empty member: the default) and empties the caches
// and the sentinel face.
void SetFamilyResolutionSystem(const TFamilyResolutionSystem& System);
// Shut-down: empties the caches and the sentinel face.
void ResetFamilyResolution();

bool IsFamilyInstalled(const QString& Name);
QString SystemFaceFor(const QString& Name);
// The name without its style suffix (" bold italic" ... " psmt", " mt"),
// trimmed right; empty when it has none.
QString StripStyleSuffix(const QString& Name);
// Keyword occurs in Text starting a word (not after a to z) and, for a
// whole word, also ending one. Both are lower case.
bool MatchWord(const QString& Text, const QString& Keyword, bool WholeWord);
bool IsLatinCharset(qint32 Charset);
// GenericKind: 0 none, 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative;
// Pitch: 0 default, 1 fixed, 2 variable; Charset -1 for none; Panose the 10
// PANOSE digits or null. Result: an installed family other than Name, or
// empty.
void SubstituteFamily(const QString& Name, qint32 GenericKind, qint32 Pitch, QString& Result, qint32 Charset,
                      const quint8* Panose);
// "Bahnschrift SemiCondensed" when installed, else empty.
QString CondensedFallbackFamily();
bool IsPlainLatinFamilyName(const QString& Name, const QString& LowerTrimmed);
bool IsCondensedFamilyName(const QString& LowerName);
// The installed replacement of one family of a CSS list, or empty.
void GenericFamilyFor(const QString& Name, QString& Result);
// For a name with a character above U+007F: the installed family the system
// maps it to; empty otherwise.
void ResolveLocalizedFamily(const QString& Name, QString& Result);
// Mode 0: the replacement of the first family of the list that has one;
// mode 1: the condensed replacement of the first family, with its style
// suffix; mode 2: the last resort for the last family (its localized
// family, else "Arial"); other modes: empty.
void ResolveFontFamily(const QStringList& Families, qint32 Mode, QString& Result);
