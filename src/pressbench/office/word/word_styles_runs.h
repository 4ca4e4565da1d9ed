#pragma once
// The tables that say how the text of a binary Word document looks: the font
// table, the style sheet, and the paragraph and character runs read from the
// formatting pages (FKPs), with the assembly of a paragraph's effective
// properties from its own list, its style chain and style 0.

#include "pressbench/office/word/word_properties.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct TWordFont
{
    static constexpr int HeaderSize = 39;
    QByteArray Ffn;  // the first 39 bytes of the FFN record
    QString Name;
    QString AltName;
    int Family = 0;  // ff
    int Pitch = 0;   // prq
    QString FallbackFamily;

    quint8 chs() const { return Ffn.size() > 4 ? quint8(Ffn[4]) : 0; }
    quint8 ixchSzAlt() const { return Ffn.size() > 5 ? quint8(Ffn[5]) : 0; }
    QByteArray Panose() const { return Ffn.mid(6, 10); }
};

struct TWordStyleItem
{
    QByteArray Base;       // the 10-byte STD base
    QByteArray Extension;  // the 8 bytes of the post-2000 extension, when present
    QString Name;
    TWordPropertyList Props;

    int sti() const;
    int stk() const;
    int istdBase() const;  // 4095: none
    int cupx() const;
};

struct TWordStyleSheet
{
    QByteArray Stshi;  // the 18 bytes after the size
    int DefaultAsciiFont = 0;
    int DefaultEastAsianFont = 0;
    std::vector<TWordStyleItem> Styles;

    int cstd() const;
    int cbSTDBaseInFile() const;
};

// A property object shared by the runs of one FKP page with the same block.
struct TWordParaStyle
{
    TWordPropertyList Props;
    TWordPropertyList Effective;
};

struct TWordPara
{
    quint32 FcStart = 0;
    quint32 FcEnd = 0;  // the run's last byte
    TWordParaStyle* Style = nullptr;
};

// The deepest style chain a paragraph's assembly follows.
constexpr int MaxParaStyleChain = 6;
