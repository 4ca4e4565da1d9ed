#pragma once
// Formatting of presentation text: paragraph and character exceptions as
// CSS declarations and bullet markup, the master styles by text type and
// indent level, and the completion of a slide's shape runs from the
// placeholder, slide, master and document styles.

#include "pressbench/css/css_style_set.h"
#include "pressbench/office/base/office_document.h"
#include "pressbench/office/word/officeart_text_exceptions.h"

#include <QString>

#include <vector>

class QIODevice;
class TOfficeArtShape;
class TPowerPointSlide;

// Per text type, per indent level: one level's formatting.
using TStyleTypeLevelArray = std::vector<std::vector<TOfficeTextRun>>;

struct TPPTFontCollectionEntry
{
    QString FaceName;
};

struct TPPTTextInfoContainer
{
    std::vector<TPPTFontCollectionEntry> Fonts;
    TStyleTypeLevelArray ParagraphStyles;
    TStyleTypeLevelArray CharacterStyles;
};

QString FontNameAt(const TPPTTextInfoContainer& Info, int Index);
constexpr unsigned TextBytesCodePage()
{
    return 1252;
}

// The master-style form of a paragraph exception: the first indent counts
// from the left margin.
TBulletSwitch ReadParagraphFormat(QIODevice& Stream, const TPPTTextInfoContainer& Info, QString& Marker,
                                  TCSSStyleSet& Style);

// The Environment container; a font collection holding another record than
// a font entity raises EHtOfficeFileCorrupted "Assertion failure…".
void ReadTextInfo(TPPTTextInfoContainer& Info, QIODevice& Stream, qint64 Length);
void ReadTextMasterStyle(TPPTTextInfoContainer& Info, QIODevice& Stream, qint64 Length, bool WithLevels, int TextType);

void CopyStyleLevels(const TStyleTypeLevelArray& Source, TStyleTypeLevelArray& Copy);
void InheritStyleLevel(const TStyleTypeLevelArray& Source, TStyleTypeLevelArray& Target, int SourceType,
                       int TargetType);
// Types 5, 7 and 8 from 1; 6 from 0.
void ApplyStandardInheritance(TStyleTypeLevelArray& Styles);
void MergeCharacterRunDefaults(TOfficeTextRun& Run, const TOfficeTextRun& Source);
void ApplyMasterStyles(TPowerPointSlide& Slide);
