#pragma once
// The formatting state of an RTF processor, the paragraphs it collects and
// the destinations that decide where text and paragraphs go.

#include "pressbench/css/css_style_set.h"

#include <QString>

#include <memory>
#include <vector>

class TRTFProcessor;
class TRTFDestination;
struct TRTFListOverride;

// The border being defined for a paragraph or cell; sides top, right,
// bottom, left.
struct TRTFBorder
{
    int Side = 0;
    int Width[4] = {0, 0, 0, 0};
    quint32 Color[4] = {0, 0, 0, 0};
    QString Style[4];
};

// Sets border-top ... border-left for every side with a width.
void RTFBordersToCSS(const TRTFBorder& Border, TCSSStyleSet& Style);
void AssignRTFBorders(TRTFBorder& Target, const TRTFBorder& Source);
void ClearRTFBorderWidths(TRTFBorder& Border);
quint32 RTFBorderColor(const TRTFBorder& Border, int Side);

struct TRTFState
{
    TRTFDestination* Destination = nullptr;
    TCSSStyleSet ParaStyle;
    TCSSStyleSet CharStyle;
    int CodePage = 0;
    TRTFBorder Border;
    bool InTable = false;
    bool CellEnd = false;
    bool RowEnd = false;
    bool LastRow = false;
    bool ParagraphReset = false;
    int ListOverride = -1;  // \lsN; writers number overrides from 0 or 1
    int ListLevel = 0;
    int TableNesting = 0;
    int UnicodeSkip = 1;
    int NextStyle = 0;
    int LineSpacing = 0;
    int LineMultiple = 0;

    // Copies the fields that a group or the next paragraph inherits.
    void Assign(const TRTFState& Other);
};

// One cell definition of a row (\cellx and the cell words before it).
struct TRTFCellProp
{
    int WidthType = 0;
    double Right = 0;
    double PreferredWidth = 0;
    bool VerticalMerge = false;
    QString VerticalAlign;  // empty for the top
    TRTFBorder Borders;
    TCSSStyleSet Style;
};

struct TRTFPara
{
    std::unique_ptr<TRTFState> State;  // none while open
    QString Text;
    bool Raw = false;
    TRTFListOverride* ListOverride = nullptr;
    int ListNumberFormat = -1;
    int ListNumber = 1;  // the item's number in its list
    int OldStyleListKind = -1;
    int TableNesting = 0;
    int ListsToClose = 0;
    bool ListContinues = false;
    bool TableParagraph = false;
    bool LastRow = false;
    std::vector<TRTFCellProp> Cells;
    QString TableAlignment;
    // Row definitions: the row's left edge from the margin and the cell
    // padding, in pixels (padding -1 while not given).
    int RowLeft = 0;
    int CellPadding[2] = {-1, -1};  // left, right
    double LineHeight = 0;

    QString ListStyleType() const;
};

using TRTFParaList = std::vector<std::unique_ptr<TRTFPara>>;

class TRTFDestination
{
public:
    explicit TRTFDestination(TRTFProcessor* AProcessor) : Processor(AProcessor) {}
    virtual ~TRTFDestination() = default;
    TRTFDestination(const TRTFDestination&) = delete;
    TRTFDestination& operator=(const TRTFDestination&) = delete;

    virtual void AddText(const QString& Text);
    virtual void AddMarkup(const QString& Html);
    virtual void EndGroup();
    virtual void AddPara(std::unique_ptr<TRTFPara> Para);

    TRTFProcessor* Processor;
    TRTFParaList Paras;
    QString Name;
};

// The document body.
class TRTFMainDestination : public TRTFDestination
{
public:
    using TRTFDestination::TRTFDestination;
};

class TRTFNoneDestination : public TRTFDestination
{
public:
    using TRTFDestination::TRTFDestination;
    void AddText(const QString&) override {}
    void AddMarkup(const QString&) override {}
};

// Field instructions: text and markup go into a buffer.
class TRTFPlainDestination : public TRTFDestination
{
public:
    using TRTFDestination::TRTFDestination;
    void AddText(const QString& Text) override { Buffer += Text; }
    void AddMarkup(const QString& Html) override { Buffer += Html; }
    QString Buffer;
};

// Old-style list labels (\pn): their text is dropped.
class TRTFListDestination : public TRTFDestination
{
public:
    using TRTFDestination::TRTFDestination;
    void AddText(const QString&) override {}
};

// Document information: title, author and keywords.
class TRTFInfoDestination : public TRTFDestination
{
public:
    using TRTFDestination::TRTFDestination;
    void AddText(const QString& Text) override { Buffer += Text; }
    void EndGroup() override;
    QString Buffer;
};

// HTML encapsulated in RTF: text is markup, paragraphs land in the body.
class TRTFHTMLDestination : public TRTFDestination
{
public:
    using TRTFDestination::TRTFDestination;
    void AddText(const QString& Text) override;
    void AddPara(std::unique_ptr<TRTFPara> Para) override;
};

class TRTFStack
{
public:
    int Count() const { return int(FItems.size()); }
    void Push(std::unique_ptr<TRTFState>& State) { FItems.push_back(std::move(State)); }
    void Pop(std::unique_ptr<TRTFState>& State)
    {
        State = std::move(FItems.back());
        FItems.pop_back();
    }
    TRTFState* Top() const { return FItems.empty() ? nullptr : FItems.back().get(); }

private:
    std::vector<std::unique_ptr<TRTFState>> FItems;
};

TRTFPara* RTFParaAt(const TRTFParaList& List, int Index);
