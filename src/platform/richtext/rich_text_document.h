#pragma once
// The document model of the rich-text editor stand-in: a style sheet of text
// and paragraph styles shared by the paragraphs of one document, paragraphs
// made of items (text runs, tabs, line breaks, pictures), hyperlinks carried
// by their items' tags and named checkpoints.

#include <QByteArray>
#include <QColor>
#include <QString>

#include <vector>

// Character formatting of a run of text.
struct TFontInfo
{
    QString FontName;
    double SizePt = 12;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    QColor Color;      // invalid: the default colour
    QColor BackColor;  // invalid: none
    int CodePage = 1252;

    bool operator==(const TFontInfo&) const = default;
};

enum TRVAlignment
{
    rvaLeft,
    rvaCenter,
    rvaRight,
    rvaJustify
};

// Paragraph formatting; distances in twips.
struct TParaInfo
{
    TRVAlignment Alignment = rvaLeft;
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;

    bool operator==(const TParaInfo&) const = default;
};

// The styles of a document; an item names its style by index.
class TRVStyle
{
public:
    std::vector<TFontInfo> TextStyles;
    std::vector<TParaInfo> ParaStyles;
};

enum TRVItemKind
{
    rvikText,
    rvikTab,
    rvikLineBreak,
    rvikPicture
};

struct TRVItem
{
    TRVItemKind Kind = rvikText;
    QString Text;
    int StyleNo = 0;
    // A hyperlink: its tag, which the writer's hyperlink event turns into
    // the link target.
    bool IsJump = false;
    QString Tag;
    // The name of the checkpoint placed before the item; empty when none.
    QString Checkpoint;
    // Pictures: the encoded image, its file extension (with dot) and its
    // displayed size in pixels (0 when the file does not say).
    QByteArray ImageData;
    QString ImageExt;
    int Width = 0;
    int Height = 0;
};

struct TRVParagraph
{
    int ParaNo = 0;
    std::vector<TRVItem> Items;
};

// The page layout read from the document, in twips; 0 when not given.
struct TRVDocParameters
{
    int PageWidth = 0;
    int PageHeight = 0;
    int LeftMargin = 0;
    int RightMargin = 0;
    int TopMargin = 0;
    int BottomMargin = 0;
};

struct TRVDocument
{
    std::vector<TRVParagraph> Paragraphs;
    TRVDocParameters DocParameters;

    void Clear() { *this = {}; }
};
