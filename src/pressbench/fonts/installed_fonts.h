#pragma once
// THtFontManager: the file data of installed fonts, for embedding and for
// substituting a system font for a document's missing one.

#include "pressbench/dom/ht_text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class THtFontManager
{
public:
    THtFontManager() = delete;

    // The whole font file of the best match for the family and style (a
    // collection file when the match lives in one; FaceIndex then names its
    // face, else 0). A family that is not installed gives the substitute the
    // platform picks; an empty array only when no data can be had.
    static QByteArray GetFont(const QString& FamilyName, THtFontStyles Style, int& FaceIndex);
    static QByteArray GetFont(const QString& FamilyName, THtFontStyles Style);
    // Appends the family name of every installed scalable font (no "@"
    // names).
    static void GetFonts(QStringList& List);

    // The weight asked for: the first of bold, black, light, ultra-light and
    // semibold in the set decides; none of them asks for any weight (0).
    static int WeightOf(THtFontStyles Style);
};
