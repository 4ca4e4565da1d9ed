/*
 * Turns the text box story behind a drawn shape into HTML that carries the document's own
 * formatting. The story's plain text is rebuilt with a map back to raw story positions, those
 * become file offsets through the text pieces, and the offsets pick the paragraph and character
 * runs whose CSS is written. When a step does not fit the data, or no run yields CSS, the answer
 * is false with empty HTML.
 */
#include "pressbench/dom/ht_entities.h"
#include "pressbench/office/word/officeart_shape.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_footnotes.h"
#include "pressbench/office/word/word_props_css.h"
#include "pressbench/office/word/word_styles_runs.h"

#include <algorithm>
#include <map>

namespace {

// The CSS of a format run by its index, computed once per story.
using TKeyedCss = std::map<int, QString>;

int TextBoxCount(const TWordDocument& Doc)
{
    return int(Doc.TextBoxes.size());
}

bool FlowIsHorizontal(const TOfficeArtShape& Shape)
{
    const TOfficeArtProperty* Flow = Shape.Property(0x0088);
    return !Flow || Flow->Value == 0;
}

// Run may be the -1 of FindFormatRun; a run that is out of range or has no style gives no CSS.
// Cache must hold character runs only, since paragraph runs use the same index keys.
QString WordCharacterCss(const TWordDocument& Doc, int Run, TKeyedCss& Cache)
{
    if (Run < 0 || Run >= int(Doc.CharRuns.size()) || !Doc.CharRuns[std::size_t(Run)].Style)
        return {};
    if (auto It = Cache.find(Run); It != Cache.end())
        return It->second;
    TCSSStyleSet Set;
    CharSprmsToCss(Doc.CharRuns[std::size_t(Run)].Style->Props, Doc, Set);
    return Cache[Run] = Set.AsString();
}

QString WordParagraphCss(const TWordDocument& Doc, int Run, TKeyedCss& Cache)
{
    if (Run < 0 || Run >= int(Doc.ParaRuns.size()) || !Doc.ParaRuns[std::size_t(Run)].Style)
        return {};
    if (auto It = Cache.find(Run); It != Cache.end())
        return It->second;
    const TWordPropertyList& Props = Doc.ParaRuns[std::size_t(Run)].Style->Effective;
    TCSSStyleSet Set;
    CharSprmsToCss(Props, Doc, Set);
    QString Css;
    ParaSprmsToCss(Props, false, Doc, Css, false, false);
    return Cache[Run] = StripPageBreakDeclarations(Css) + Set.AsString();
}

}  // namespace

// Works on pieces that keep their semicolon, so the kept ones join up unchanged:
// "margin:0;page-break-before:always;color:red" becomes "margin:0;color:red". A last piece without
// a semicolon runs to the end of the string.
QString StripPageBreakDeclarations(const QString& Css)
{
    QString Out;
    qsizetype From = 0;
    while (From < Css.size()) {
        const qsizetype Semi = Css.indexOf(u';', From);
        const qsizetype To = Semi < 0 ? Css.size() : Semi + 1;
        const QString Piece = Css.mid(From, To - From);
        if (!Piece.trimmed().startsWith(QStringLiteral("page-break-")))
            Out += Piece;
        From = To;
    }
    return Out;
}

// Binary search that needs Runs sorted by offset and not overlapping. FcStart and FcEnd both
// belong to the run; an offset in a gap, or an empty list, gives -1.
int FindFormatRun(const std::vector<TWordPara>& Runs, int Last, qint64 Offset)
{
    int Low = 0, High = std::min(Last, int(Runs.size()) - 1);
    while (Low <= High) {
        const int Mid = (Low + High) / 2;
        const TWordPara& R = Runs[std::size_t(Mid)];
        if (Offset < R.FcStart)
            High = Mid - 1;
        else if (Offset > R.FcEnd)
            Low = Mid + 1;
        else
            return Mid;
    }
    return -1;
}

bool StoryPositionsToFileOffsets(const TWordText& Pieces, qint64 Count, std::vector<qint64>& Offsets, qint64 First)
{
    Offsets.clear();
    const TWordTextBlock* Block = Pieces.Head;
    for (qint64 j = 0; j < Count; ++j) {
        const qint64 Cp = First + j;
        // Pieces lie in document order, so the walk only moves forward.
        while (Block && Cp >= qint64(Block->CpStart) + Block->CharCount)
            Block = Block->Next;
        if (!Block || Cp < Block->CpStart)
            return false;
        // Shift scales characters to bytes: with CpStart 100, Start 2048 and Shift 1, position 103
        // lies at 2048 + (3 << 1) = 2054.
        Offsets.push_back(qint64(Block->Start) + ((Cp - Block->CpStart) << Block->Shift));
    }
    return true;
}

bool WordTextBoxClips(const TWordDocument& Doc, const TOfficeArtShape& Shape)
{
    // The flag test needs both bits: a value of 0x2 alone still lets the box clip, 0x20002 does
    // not. A missing property counts as 0.
    return Shape.FTextBoxIndex >= 1 && Shape.FTextBoxIndex <= TextBoxCount(Doc) && Shape.Children.empty()
           && !Shape.FText.isEmpty()
           && (quint32(Shape.Property(0x00BF) ? Shape.Property(0x00BF)->Value : 0) & 0x20002) != 0x20002
           && FlowIsHorizontal(Shape);
}

bool WordTextBoxStoryToHTML(const TWordDocument& Doc, const TOfficeArtShape& Shape, QString& HTML)
{
    HTML.clear();
    if (Shape.FTextBoxIndex < 1 || Shape.FTextBoxIndex > TextBoxCount(Doc) || !Shape.FParagraphRuns.empty()
        || !Shape.FCharacterRuns.empty() || !Doc.Text.Head || Doc.ParaRuns.empty() || !FlowIsHorizontal(Shape))
        return false;
    const TWordTextBox& Box = Doc.TextBoxes[std::size_t(Shape.FTextBoxIndex - 1)];
    std::vector<int> Map;
    QString Plain = WordStoryPlainText(Box.Text, true, &Map);
    // A story whose characters all drop out of the plain text is treated as one empty paragraph,
    // tied to its first raw position.
    if (!Box.Text.isEmpty() && Plain.isEmpty()) {
        Plain = QStringLiteral("\r");
        Map = {0};
    }
    std::vector<qint64> Offsets;
    // Text that differs from the shape's own would put the runs on the wrong characters, so it is
    // refused. Past this test Map and Offsets are not empty, on which the clamps in OffsetAt rely.
    if (Plain.isEmpty() || Plain != Shape.FText || qsizetype(Map.size()) != Plain.size()
        || !StoryPositionsToFileOffsets(Doc.Text, Box.Text.size(), Offsets, Box.StartCp) || Offsets.empty())
        return false;
    const auto OffsetAt = [&](qsizetype PlainIndex) {
        const int Raw = Map[std::size_t(std::clamp<qsizetype>(PlainIndex, 0, qsizetype(Map.size()) - 1))];
        return Offsets[std::size_t(std::clamp<int>(Raw, 0, int(Offsets.size()) - 1))];
    };
    TKeyedCss ParaCache, CharCache;
    const int LastPara = int(Doc.ParaRuns.size()) - 1, LastChar = int(Doc.CharRuns.size()) - 1;
    bool Styled = false;
    QString Text = Plain.endsWith(u'\r') ? Plain.chopped(1) : Plain;
    qsizetype Start = 0;
    for (const QString& Paragraph : Text.split(u'\r')) {
        const qsizetype End = Start + Paragraph.size();
        // Word keeps a paragraph's properties with its mark, so the run is looked up at End, the
        // mark's index. For "AB\rC\r" that is 2, then 4; a last paragraph without a mark uses its
        // final character.
        const QString ParaCss = WordParagraphCss(
            Doc, FindFormatRun(Doc.ParaRuns, LastPara, OffsetAt(std::min(End, qsizetype(Map.size()) - 1))), ParaCache);
        QString Body;
        if (!IsBlankText(Paragraph)) {
            qsizetype From = 0;
            while (From < Paragraph.size()) {
                const int Run = FindFormatRun(Doc.CharRuns, LastChar, OffsetAt(Start + From));
                qsizetype To = From + 1;
                while (To < Paragraph.size() && FindFormatRun(Doc.CharRuns, LastChar, OffsetAt(Start + To)) == Run)
                    ++To;
                const QString Piece = EscapeRunText(Paragraph.mid(From, To - From));
                const QString Css = WordCharacterCss(Doc, Run, CharCache);
                Body += Css.isEmpty() ? Piece
                                      : QStringLiteral("<span style=\"") + Css + QStringLiteral("\">") + Piece
                                            + QStringLiteral("</span>");
                Styled = Styled || !Css.isEmpty();
                From = To;
            }
        }
        // A blank paragraph still needs content to keep its line height, so it gets a non-breaking
        // space in the style of the run at its start.
        if (Body.isEmpty()) {
            const QString Css =
                WordCharacterCss(Doc, FindFormatRun(Doc.CharRuns, LastChar, OffsetAt(Start)), CharCache);
            Body = Css.isEmpty() ? QStringLiteral("&nbsp;")
                                 : QStringLiteral("<span style=\"") + Css + QStringLiteral("\">&nbsp;</span>");
            Styled = Styled || !Css.isEmpty();
        }
        HTML += ParaCss.isEmpty() ? QStringLiteral("<div>")
                                  : QStringLiteral("<div style=\"") + ParaCss + QStringLiteral("\">");
        HTML += Body + QStringLiteral("</div>");
        Styled = Styled || !ParaCss.isEmpty();
        Start = End + 1;
    }
    if (!Styled || HTML.isEmpty()) {
        HTML.clear();
        return false;
    }
    return true;
}
