#pragma once
// The media features the engine knows: how each is written and what the
// output medium answers for it. Shared by the media query parser and its
// evaluation.

#include "pressbench/dom/media_queries.h"

#include <QLatin1StringView>

enum class TMqValKind
{
    vkNone,
    vkLength,      // a length expression
    vkRatio,       // number, or number "/" number
    vkResolution,  // dpi, dpcm, dppx, x
    vkNumber,      // any number
    vkInteger,     // an integer, compared in order
    vkCount,       // an integer, true only when equal
    vkBinary,      // 0 or 1, true only when equal
    vkKeyword      // one identifier of Keywords
};

struct TMqFeatInfo
{
    QLatin1StringView Name;
    TMqValKind Kind = TMqValKind::vkNone;
    QLatin1StringView Keywords;  // one blank between keywords
    int ScreenKw = -1;           // the medium's keyword index; -1 none
    int PrintKw = -1;
    bool HasFalse = false;  // the first keyword is the false value
    double Env = 0;         // integer features: the medium's value
};

const TMqFeatInfo& MqFeatInfo(TMqFeat Feat);
// The feature of a name without prefix; mfUnknown when none.
TMqFeat MqFeatByName(QStringView Name);
