#pragma once
// The vocabulary that keeps measuring and painting of text in step: the
// fallback faces of a measured run, the fallback map of a string, the cached
// measurement of a run and the prepared-text object of back-ends that lay
// out text themselves. The run list itself is text_split.h's.

#include "pressbench/css/css_properties.h"
#include "pressbench/dom/ht_text.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

// One fallback face over a part of a run.
struct THtRunFace
{
    std::int32_t Offs = 0;   // offset from the run's start
    std::int32_t Count = 0;  // UTF-16 units
    QString Family;          // empty for the primary font
    float Scale = 1.0f;
    bool Color = false;  // a colour-glyph face
    float X = 0;         // position in face units from the run's start
    float W = 0;         // width in face units; negative when the face does not know it
    bool Slot = false;   // the face's width must be taken from the measurement
};
using THtRunFaces = std::vector<THtRunFace>;

// One segment of a fallback map.
struct THtFallbackSeg
{
    std::int32_t Start = 0;  // 1-based
    std::int32_t Count = 0;
    QString Family;
    float Scale = 1.0f;
    bool ColorFace = false;
    float Anchor = 0;    // x in pixels; -1 continues the previous segment at no known position
    float RunWidth = 0;  // pixels
    bool Slot = false;
};
using THtFallbackMap = std::vector<THtFallbackSeg>;

// Back-end data that NeedsFallback hands to GetRunFaces.
class THtFallbackData
{
public:
    virtual ~THtFallbackData() = default;
};

// The cached measurement of one run.
class THtMeterRun
{
public:
    float Width = 0;  // pixels
    THtRunFaces Faces;
};

// When some face is a slot: the faces with Slot cleared, neighbours joined
// when both know their width, neither has a family and their scales and
// colour flags are equal. Otherwise the faces unchanged.
THtRunFaces MergeRunFaces(const THtRunFaces& Faces);

// Prepared text of back-ends that support text layouts
// (hcfSupportsTextLayouts); made by THtCanvas::CreateTextObject, owned by
// the caller. Positions are 1-based.
class THtTextObject
{
public:
    virtual ~THtTextObject() = default;

    bool Ellipsis = false;
    bool Shadow = false;
    float ShadowX = 0;
    float ShadowY = 0;
    quint32 ShadowColor = 0;

    virtual void SetColor(quint32 Color, int FirstChar, int Length) = 0;
    virtual void SetStyle(THtFontStyles Style, int FirstChar, int Length, quint32 AUnderlineColor,
                          TCSSTextDecorationStyle AUnderlineStyle) = 0;
    virtual void SetAlignment(THAlign Align) = 0;
};
