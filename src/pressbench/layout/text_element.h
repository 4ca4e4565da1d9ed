#pragma once
// TTextElement: a text node of the layout tree (text, "br", "wbr"). It
// shares its parent's style object (TElement::SetParent links it), turns
// its content into the display text, splits that into runs through the
// document's canvas class, measures them with its font and contributes one
// line block per kept run to its container's flow.
//
// Where the members live: text_element.cpp (construction, content, style,
// font, widths, splitting of blocks, editing), text_runs_layout.cpp (run
// preparation and measuring, space runs and the blocks added to a flow),
// text_positions.cpp (positions, hit testing, text output, selection range),
// paint/text_element_paint.cpp (painting and the touch handles).

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/text_split.h"
#include "pressbench/layout/element.h"

#include <memory>
#include <vector>

class THtFont;
class THtLineBlock;

// A run of the display text as the element keeps it after splitting: the
// fields of the split's run without an object of its own (documents hold
// one per word and one per space).
struct TTextRunSlot
{
    THtTextRunFlags Flags;
    qint32 Start = 0;  // 1-based
    qint32 Count = 0;
    float LogicalWidth = 0;
    THtTextRunBidi Bidi = bdLTR;
};

class TTextElement : public TElement
{
    HT_NODE_CLASS(TTextElement)

public:
    TTextElement();
    ~TTextElement() override;

    // --- overrides
    void SetParent(THtNode* Value) override;
    // Clears tfTextPrepared; under an "xtemplate" parent also the template.
    void SetContent(const QString& Value) override;
    void InitStyleFontSize() override {}
    // Drops the font too; the next ApplyFont resolves it again.
    void ClearJointMatrices() override;
    // The parent is visible and the text is not one collapsed blank.
    bool Visible() const override;
    // Finds the container, gives "br" and "wbr" their content and reads the
    // drawing attributes; the shared style is the parent's to compute.
    // Answers False.
    bool CalcStyle(TCSSStyleSheet* Styles) override;

    // --- layout of the text
    // Prepares and measures the text and adds its blocks to Flow.
    void CalcBoxes(TFlow* Flow) override;
    // True when the element has a first block.
    bool CalcLayout() override;
    // Splits the display text into runs through the canvas class.
    virtual void PrepareRuns();
    // Resolves the font (and re-measures when needed); answers whether the
    // font changed. ApplyColor also refreshes the drawing colours.
    bool ApplyFont(bool ApplyColor, float COpacity);
    // The text's own line height.
    float LineHeight() const;
    // Width of ALength characters of S from AFirstChar (1-based); ALength
    // -1: to the end.
    float TextWidth(const QString& S, qint32 AFirstChar, qint32 ALength) const;
    // Splits LB so that its first part fits in Offset; the new second part,
    // or LB when it cannot be split. Never inside a grapheme cluster.
    THtLineBlock* SplitBlock(THtLineBlock* LB, float Offset);
    // Splits LB after CharPos characters.
    THtLineBlock* SplitBlockAtChar(THtLineBlock* LB, qint32 CharPos);
    // Content set by editing: spaces that would collapse become no-break
    // spaces.
    void SetAndPrepareContent(const QString& S);

    // --- painting (paint/text_element_paint.cpp)
    void Draw(TFlow* Flow, const THtDrawInfo& DI) override;
    void DrawRun(TFlow* Flow, THtLineBlock* Block, const THtDrawInfo& DI) override;
    // Paints the block LB in the document rectangle R.
    void DT(THtLineBlock* LB, TFlow* Flow, const THtDrawInfo& DI, TRectF R);
    void DrawHighlights(THtLineBlock* LB, const TRectF& R, TFlow* Flow);
    void DrawSelectionBackground(THtLineBlock* LB, TFlow* Flow, const THtDrawInfo& DI, const TRectF& R);
    // The selected part of LB drawn Width wide, as offsets from its left
    // edge; False when nothing of LB is selected.
    bool SelectedSpan(const THtLineBlock* LB, float Width, float& X0, float& X1) const;
    void DrawShadowedText(THtLineBlock* LB, const TRectF& R);
    void DrawSpellingWave(THtLineBlock* LB, const TRectF& R, float Height);
    // The touch-selection handle of E at the caret rectangle R (canvas
    // coordinates); records the handle's document point in the selection.
    void DrawSelectionHandle(TTextElement* E, const TRectF& R, bool IsStart, const THtDrawInfo& DI, bool WithMagnifier);
    // A magnified view of the caret's line above the handle.
    void DrawSelectionMagnifier(TTextElement* E, const TRectF& R, TFlow* Flow, const THtDrawInfo& DI);
    // The nearest ancestor-or-self that declares visibility says hidden.
    bool HiddenByDeclaredVisibility() const;

    // --- positions, hit testing, text and selection (text_positions.cpp);
    // character positions are 1-based, blocks with trfHidden are hidden
    qint32 FirstChar() const;
    // Limited to the content length.
    qint32 LastChar() const override;
    qint32 FirstVisibleChar() const;
    qint32 LastVisibleChar() const;
    THtLineBlock* FirstRun() const override;
    THtLineBlock* LastRun() const override;
    THtLineBlock* LastVisibleRun() const override;
    qint32 VisibleLength() const;
    float SumTextWidth() const;
    // The last block starting at or before ACharIndex (the first block when
    // it lies before all of them).
    THtLineBlock* CharBlock(qint32 ACharIndex) const;
    qint32 CharBlockIndex(qint32 ACharIndex) const;
    qint32 AbsoluteCharPosition(qint32 ACharIndex) const;
    // 2 for a "br", else VisibleLength.
    int AbsolutePositionDelta() const override;
    // Content position and 1-based index among the visible characters.
    qint32 VisibleCharIndex(qint32 ACharIndex) const;
    qint32 CharIndex(qint32 AVisibleIndex) const;
    qint32 CharIndexOfVisiblePos(qint32 Pos) const;
    // The content of the visible blocks.
    QString VisibleText() const;
    bool IsLineStart() const;
    bool IsLineEnd() const;
    TTextElement* NextTextElement() const;
    TTextElement* PreviousTextElement() const;
    // From TE on, this element is reached without crossing a block box or
    // a text element with blocks.
    bool IsNext(const TTextElement* TE) const;
    // The rectangle of the element's part on its Line-th line.
    TRectF Rects(int Line) const override;
    TRectF InnerRect() const override { return Rects(0); }
    // The line (relative to StartLine) whose rectangle holds the point; -1.
    int LineAt(float X, float Y) const;
    // A block holds the point taken relative to (CX, CY).
    bool ContainsPoint(float X, float Y, float CX, float CY, bool BoxOnly) const;
    using TElement::ContainsPoint;
    // The document point where the character begins (AfterPrevious: where
    // the one before ends).
    TPointF CharPoint(qint32 ACharIndex, bool AfterPrevious) const;
    // The character boundary in LB nearest to the document point.
    qint32 NearestSpace(const THtLineBlock* LB, float Y, float X) const;
    // The 1-based character under the element-space point, 0 when none.
    qint32 CharAtPoint(float X, float Y) const;
    bool InnerTextOwnPart(QString& AText) override;
    bool RawInnerTextOwnPart(TFastString& FS) override;
    bool WriteHTMLStart(TFastString& FS) override;
    QString SelectedText();
    QString SelectedHTMLText() const;
    // SelStart, SelEnd and tfInSelection from the document selection.
    void GetSelectionRange();
    // After layout: the selection range, or out of the selection.
    void UpdateOverflowPositions() override;
    void SelectWordAt(qint32 CharPos);
    void ReplaceWordAt(qint32 CharPos, const QString& NewWord);
    void IgnoreWordAt(qint32 /*CharPos*/) {}
    QString GetWordAt(qint32 CharPos) const;
    // Selects the enclosing paragraph.
    void SelectPara();

    // --- properties
    const QString& Template() const;
    const QString& Text() const { return FText; }
    // wsPreLine for a "br", else the computed white-space.
    TWhiteSpace WhiteSpace() const;
    const std::vector<TTextRunSlot>& RunSlots() const { return FRuns; }
    // The runs as run objects, refreshed from the slots on every call and
    // kept at one address; nil before the text has runs.
    const THtTextRuns* Runs() const;
    // One gap per run when a space run kerns with its neighbour, else empty.
    const std::vector<float>& KernGaps() const;

    qint32 FFirstRunIndex = 0;
    qint32 FLastRunIndex = -1;
    THtFont* Font = nullptr;  // not owned: the document's font collection keeps it
    THtTextFlags TextFlags;
    bool Empty = true;
    qint32 SelStart = 0;
    qint32 SelEnd = 0;
    // The scene scale the runs were last measured at.
    float FRunScale = 0;
    THtTextStyle TextStyle;

private:
    // Template expansion, display text, runs and their widths.
    void PrepareText();
    // The document's template handler gives the content; the template is
    // kept. False without a template or a handler.
    bool ExpandTemplate();
    bool BetweenTableCells() const;
    void ApplyTextTransform();
    // Codes of a symbol font that is not installed become the characters
    // they stand for, measured and drawn in FMappedFamily.
    void MapSymbolCodes();
    void MeasureRuns();
    void MeasureKernGaps();
    void MeasureSpaceRuns();
    void AddBlocksToFlow(TFlow* Flow);
    void ResolveFont(float Size);
    // Moves the characters of LB from C on (width: LB's minus W) into a new
    // block linked after LB; answers the new block.
    THtLineBlock* SplitBlockAt(THtLineBlock* LB, qint32 C, float W);
    // The width of the placeholder digits, or -1 when none apply.
    qint32 PlaceholderDigits() const;
    bool TabStopsApply() const;
    float SceneScale() const;
    float MeasureScale() const;
    THtCanvasClass CanvasClass() const;

    void SetTemplate(const QString& Value);

    // Templates, mapped symbol codes and kerned spaces are rare: nil when
    // there are none (documents hold a text element per piece of text).
    std::unique_ptr<QString> FTemplate;
    QString FText;
    // The family of text mapped from symbol-font codes.
    std::unique_ptr<QString> FMappedFamily;
    std::unique_ptr<std::vector<float>> FKernGaps;
    std::vector<TTextRunSlot> FRuns;
    mutable std::unique_ptr<THtTextRuns> FRunsView;
};

// The element as a text element, or null. Only text elements carry efText:
// the flag spares a dynamic_cast on the paths run for every line block.
inline TTextElement* AsTextElement(TElement* E)
{
    return E && E->Flags.Has(efText) ? static_cast<TTextElement*>(E) : nullptr;
}

inline const TTextElement* AsTextElement(const TElement* E)
{
    return E && E->Flags.Has(efText) ? static_cast<const TTextElement*>(E) : nullptr;
}

// The nearest "svg" or "foreignobject" ancestor exists and is "svg".
bool IsInsideSvg(const TElement* E);
// unicode-bidi plaintext, or a dir="auto" on the node or an ancestor.
bool UsesAutoDirection(const TElement* Node);
// Adds the kerning gap of the space run at the block's start to its width.
void AddSpaceKernGap(THtLineBlock* Block);
