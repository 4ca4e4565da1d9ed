#pragma once
// The faces of a style sheet's @font-face rules, grouped by family, and the
// choice of a face for a requested style (the document's font loading asks).

#include "pressbench/css/css_properties.h"

#include "platform/core/errors.h"
#include "pressbench/dom/ht_text.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// GetFont with an index outside the faces: "Font index out of range".
DECLARE_EXCEPTION(ERangeError, Exception)

// One face. The constructor normalises Style and Weight and derives the
// flags, the keyword and the numeric weight from them.
class TCSSCustomFont
{
public:
    TCSSCustomFont(const QString& AFamilyName, const QString& ASrc, const QString& ALoadedName, const QString& AStyle,
                   const QString& AWeight);

    QString FamilyName;  // lower case
    QString Src;         // the source URL, "data:" URLs included
    QString LoadedName;  // set by the document once the face is loaded
    QString Style;       // lower case; "normal" when none was given
    QString Weight;      // lower case; "400" when none, normal or bold read as 400 and 700
    QString Format;      // the format() hint; the sheet sets it
    THtFontStyles StyleFlags;
    TCSSFontStyle FontStyle = cfsNormal;
    TCSSFontWeight FontWeight = fwNormal;
    int WeightValue = 400;  // 1 to 1000
};

class TCSSCustomFontFamily
{
public:
    explicit TCSSCustomFontFamily(const QString& AName);
    TCSSCustomFontFamily(const TCSSCustomFontFamily&) = delete;
    TCSSCustomFontFamily& operator=(const TCSSCustomFontFamily&) = delete;

    // Other's name and a copy of each of its faces in place of these.
    void Assign(const TCSSCustomFontFamily& Other);
    // Takes the face over; faces keep the order they were added in.
    void AddFace(std::unique_ptr<TCSSCustomFont> Face);
    int Count() const { return int(Faces.size()); }
    // Raises ERangeError for an index outside 0 .. Count - 1.
    TCSSCustomFont* GetFont(int Index) const;
    // The face that best fits Style (underline and strike-out ignored): an
    // exact match, then a light, then a bold face with the other bits equal,
    // then an italic face for an italic request, else the first face; nil
    // for a family without faces.
    TCSSCustomFont* FindFont(THtFontStyles Style) const;

    // Key of the sheet's family dictionary.
    static QStringView NameOf(const TCSSCustomFontFamily& Family) { return Family.Name; }

    QString Name;  // lower case
    std::vector<std::unique_ptr<TCSSCustomFont>> Faces;
};
