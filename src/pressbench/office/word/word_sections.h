#pragma once
// Sections of a binary Word document: page size, margins, header and footer
// distances, break kind, numbering and columns, read from the section table,
// and the column begin/end markers that become multi-column divs.

#include "pressbench/office/word/word_properties.h"

struct TWordSection
{
    int LeftPx = 0;
    int TopPx = 0;
    int RightPx = 0;
    int BottomPx = 0;
    int HeaderPx = 0;
    int FooterPx = 0;
    bool TitlePage = false;
    int PageWidthPx = 0;
    int PageHeightPx = 0;
    int Bkc = 0;  // 0 continuous, 1 new column, 2 new page, 3 even page, 4 odd page
    bool PgnRestart = false;
    qint32 PgnStart = 0;
    int GutterTwips = 0;
    int LeftTwips = 0;
    int RightTwips = 0;
    int TopTwips = 0;
    bool RtlGutter = false;
    bool HasEvenMargins = false;
    int EvenLeftPx = 0;
    int EvenTopPx = 0;
    int EvenRightPx = 0;
    int EvenBottomPx = 0;
    int Columns = 1;
    int ColumnGapTwips = 0;
    bool EvenColumns = false;
    bool LineBetween = false;
    qint64 CpStart = 0;
    qint64 CpEnd = 0;
};

constexpr int MaxSectionColumns = 45;

// twips / 15 to the nearest integer.
int TwipsToPixels(double Twips);
double TwipsToPixelsF(double Twips);
void ReadWordSectionProps(TWordSection& Section, const TWordPropertyList& List);
