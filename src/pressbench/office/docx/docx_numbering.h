#pragma once
// One numbering instance of a DOCX document: the "w:num" of a numbering id,
// its abstract definition, the 21 level definitions and their running
// counters. Instances over the same abstract numbering share their counters,
// so a list continued under another id keeps counting.

#include "pressbench/css/css_properties.h"

#include <QString>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class THtXMLNode;
class TDOCXDocument;
class TDOCXNumbering;

using TDOCXNumberingList = std::vector<std::pair<QString, std::unique_ptr<TDOCXNumbering>>>;

class TDOCXNumbering
{
public:
    static constexpr int LevelCount = 21;

    // Adds the marker rules of the numbered levels to the document's CSS and
    // continues the counters of an earlier instance of the same abstract
    // numbering.
    TDOCXNumbering(THtXMLNode* ANum, TDOCXDocument* ADocument, TDOCXNumberingList* AOwnerList);

    THtXMLNode* Num = nullptr;
    THtXMLNode* AbstractNum = nullptr;
    TDOCXNumberingList* OwnerList = nullptr;
    std::array<int, LevelCount> Start{};
    std::array<int, LevelCount> Counter{};
    std::array<int, LevelCount> Format{};  // TListStyleType codes
    std::array<THtXMLNode*, LevelCount> ParaProps{};
    std::array<QString, LevelCount> LabelText;
    std::array<QString, LevelCount> FontName;
    std::array<THtXMLNode*, LevelCount> RunProps{};
    std::array<QString, LevelCount> Suffix;
    std::array<QString, LevelCount> Justification;
    std::array<bool, LevelCount> Legal{};
    bool Interrupted = false;
    int AbstractNumId = 0;

    static bool ValidLevel(int Level) { return Level >= 0 && Level < LevelCount; }
    bool IsBulletLevel(int Level) const;
    QString GetLabel(int Level) const;
    void Advance(int Level);
    // The "w:numId" attribute of Num (empty without one).
    QString NumIdText() const;

private:
    void AddMarkerRule(TDOCXDocument* Document, int Level);
};

// The CSS list-style-type of a numbered format code (4 to 10); empty for
// other codes.
// The list style of a "w:numFmt" value; lstNone for one without numbers.
int DocxNumberFormat(const QString& Name);
QString DocxListStyleName(int Format);
