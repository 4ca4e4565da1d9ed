#pragma once
// Installed fonts through fontconfig: the file and face that best match a
// family and style, the installed scalable families, and a bounded read of
// a font file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TFontFileMatch
{
    QString FileName;
    // The face of a collection file (fontconfig's index: the low 16 bits
    // select the face, the high bits a named instance).
    int FaceIndex = 0;
    // The face's first (English) family name; filled by the coverage sort.
    QString Family;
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
// An installed font file's bytes as ReadFontFile gives them, but over a
// read-only mapping kept for the life of the process: a large collection
// is read only as far as it is used and is never copied into memory of our
// own. A file that changed since it was mapped is mapped anew (the earlier
// mapping stays for the faces that hold it). Not for files that may be
// deleted while the process runs (private fonts): a mapping keeps them on
// disk.
QByteArray MapInstalledFontFile(const QString& FileName);

// One installed family: fontconfig's English family name and every name the
// fonts give it (localized names too), English first.
struct TFontFamilyNames
{
    QString English;
    QStringList Names;
};
// Every installed scalable family once, in fontconfig's order; "@" names
// are left out. Built once per process.
const QList<TFontFamilyNames>& InstalledFontFamilies();

// One installed face: the English name of its family, its file and face,
// OpenType weight, stretch 1..9 and slant.
struct TInstalledFace
{
    QString Family;
    TFontFileMatch File;
    int Weight = 400;
    int Stretch = 5;
    bool Italic = false;
};
// Every installed scalable face (named instances of variable fonts left
// out), grouped by family in the order of InstalledFontFamilies.
const QList<TInstalledFace>& InstalledFaces();
// The fonts fontconfig sorts for Family (weight and italic as in
// MatchFontFile) whose charset covers Ch, best first, each file and face
// once. At most Limit entries.
QList<TFontFileMatch> FontsCoveringChar(char32_t Ch, const QString& Family, int Weight = 0, bool Italic = false,
                                        int Limit = 16);

// The one "installed" rule of the back-ends: the installed family a
// requested family name lands on. The family itself (any of its names,
// ignoring case) when it is installed; else the first installed family of
// fontconfig's metric aliases for it (a binding of "same"); else the first
// installed family of our alias table (the resource "family_aliases.ini");
// else empty.
QString InstalledFamilyFor(const QString& Family);
inline bool FamilyInstalled(const QString& Family)
{
    return !InstalledFamilyFor(Family).isEmpty();
}
// The families our alias table lists for a family, in order (empty when
// the table has no entry).
QStringList FamilyAliases(const QString& Family);
