#pragma once
// List definitions, list overrides and the list stack of a Word story, and
// the label text of an item.

#include "pressbench/office/word/word_properties.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

class THtmlNode;

struct TWordListLevel
{
    qint32 Start = 0;
    int Format = 0;
    int Alignment = 0;
    int Follow = 0;  // 0 tab, 1 blank, 2 nothing
    TWordPropertyList ParaProps;
    TWordPropertyList CharProps;
    QString NumberText;
};

struct TWordListFormat
{
    qint32 ListId = 0;
    bool Simple = false;
    int FirstLevel = 0;  // index of its first level among all levels
};

struct TWordLevelOverride
{
    int Level = 0;
    bool StartAt = false;
    bool Formatting = false;
    qint32 Start = 0;
    TWordListLevel Record;  // when Formatting
};

struct TWordListOverrideData
{
    qint32 ListId = 0;
    quint8 Kept = 0;
    std::vector<TWordLevelOverride> Levels;
    std::array<int, 11> Counters{};
    int Definition = -1;
};

struct TWordListStackItem
{
    THtmlNode* List = nullptr;
    int Override = 0;
    int Level = 0;
};

// The number as label text in a Word number format.
QString WordListNumberText(int Format, int Value);
// Text as a CSS string: quotes, backslashes, "<" and controls escaped.
QString CssStringLiteral(const QString& Text);
