#pragma once
// Installed fonts through fontconfig: the file and face that best match a
// family and style, the installed scalable families, and a bounded read of
// a font file.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TFontFileMatch
{
    QString FileName;
    // The face of a collection file (fontconfig's index: the low 16 bits
    // select the face, the high bits a named instance).
    int FaceIndex = 0;
};

// Weight 0 leaves the weight to the match (regular); otherwise 100 to 900.
// Fontconfig always substitutes some installed font for a family it does
// not know; false only when there is no font at all.
bool MatchFontFile(const QString& Family, int Weight, bool Italic, TFontFileMatch& Match);

// The first family name of every installed scalable font, each once, in the
// order fontconfig lists them; names starting with "@" are left out.
QStringList ScalableFontFamilies();

// Font files larger than this are not read.
constexpr qint64 MaxFontFileSize = qint64(256) << 20;
// The whole file, or an empty array when it cannot be read or is larger
// than MaxFontFileSize.
QByteArray ReadFontFile(const QString& FileName);
