// Paragraph lists to HTML: tables, nested lists, bordered groups and
// MsoNormal paragraphs; and the list structure of the body.

#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/list_numbering.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

#include <map>
#include <utility>

namespace {

// Merges text-indent into margin-left, as list items hang their labels.
void MergeIndent(TCSSStyleSet& Style)
{
    const double Left = Style.GetPixels(u"margin-left") + Style.GetPixels(u"text-indent");
    Style.SetValue(QStringLiteral("margin-left"), FloatToStrDec(2, Left) + QStringLiteral("px"));
    int Index = 0;
    if (Style.Find(u"text-indent", Index))
        Style.Delete(Index);
}

// Items so far per list override and level: a list that another one
// interrupted goes on counting where it stopped.
class TListCounts
{
public:
    // Counts an item and answers its number.
    int Add(int Override, int Level)
    {
        // An item ends the numbering of the levels below it.
        Counts.erase(Counts.upper_bound({Override, Level}), Counts.lower_bound({Override + 1, 0}));
        return ++Counts[{Override, Level}];
    }

private:
    std::map<std::pair<int, int>, int> Counts;
};

}  // namespace

int RTFListFormatAt(const TRTFListOverride& Override, int Level)
{
    const TRTFListLevel* L = Override.List ? RTFListLevelAt(*Override.List, Level) : nullptr;
    return L ? L->NumberFormat : 0;
}

void OpenRTFList(TRTFPara& P, int NumberFormat, TFastString& Out)
{
    TCSSStyleSet& Style = P.State->ParaStyle;
    MergeIndent(Style);
    Out.Add(u"<ul class=\"MsoNormal\" style=\"list-style-type:")
        .Add(WordNumberFormatToCss(qMax(NumberFormat, P.OldStyleListKind)))
        .Add(u";");
    if (Style.GetValue(u"margin-left") == u"0px")
        Out.Add(u"padding-left:14px;");
    Out.Add(u"\"");
    if (P.ListNumber > 1)
        Out.Add(u" start=\"").Add(P.ListNumber).Add(u"\"");
    Out.Add(u">");
}

void TRTFProcessor::ResolveLists()
{
    TRTFParaList& Paras = Main->Paras;
    const std::size_t Count = Paras.size();
    TListCounts Numbers;
    for (std::size_t i = 0; i < Count; ++i) {
        TRTFPara* P = Paras[i].get();
        if (!P->State || P->State->ListOverride < 0 || P->ListOverride)
            continue;
        const int Id = P->State->ListOverride;
        const auto Found = ListOverrides.find(Id);
        if (Found == ListOverrides.end())
            continue;
        TRTFListOverride* Override = Found->second.get();
        P->ListOverride = Override;
        // Levels count from the first item's, which need not be level 0.
        const int Start = P->State->ListLevel;
        P->ListNumberFormat = RTFListFormatAt(*Override, Start);
        P->ListNumber = Numbers.Add(Id, Start);
        int A = Start;
        for (std::size_t j = i + 1; j < Count; ++j) {
            TRTFPara* R = Paras[j].get();
            if (!R->State)
                continue;
            // A paragraph outside the list ends it (left open, the list
            // would indent the rest of the document), and so does a table.
            if (R->State->ListOverride != Id || R->State->InTable != P->State->InTable)
                break;
            R->ListOverride = Override;
            const int C = qMax(Start, R->State->ListLevel);
            R->ListNumber = Numbers.Add(Id, C);
            if (C > A) {
                P->ListContinues = true;
                R->ListNumberFormat = RTFListFormatAt(*Override, C);
            } else if (C < A)
                P->ListsToClose = A - C;
            A = C;
            P = R;
        }
        P->ListsToClose = A - Start + 1;
    }
}

void TRTFProcessor::RenderParagraphs(TRTFDestination& Dest, TFastString& Out)
{
    TRTFParaList& Paras = Dest.Paras;
    int i = 0;
    while (i < int(Paras.size())) {
        TRTFPara& P = *Paras[std::size_t(i)];
        if (!P.State) {
            if (P.Raw)
                Out.Add(P.Text);
            ++i;
            continue;
        }
        if (BorderedDivOpen && (P.State->ParagraphReset || P.TableParagraph)) {
            Out.Add(u"</div>");
            BorderedDivOpen = false;
        }
        if (P.TableParagraph && P.State->InTable) {
            TableToHTML(Dest, i, Out);
            continue;
        }
        TCSSStyleSet& Style = P.State->ParaStyle;
        if (P.ListNumberFormat >= 0)
            OpenRTFList(P, P.ListNumberFormat, Out);
        if (P.State->ParagraphReset) {
            TCSSStyleSet Borders;
            RTFBordersToCSS(P.State->Border, Borders);
            if (Borders.Count() > 0) {
                Out.Add(u"<div").Add(Borders.AsStyleAttribute()).Add(u">");
                BorderedDivOpen = true;
            }
        }
        if (P.ListOverride || P.OldStyleListKind != -1) {
            MergeIndent(Style);
            if (!P.ListOverride)
                Style.SetValue(QStringLiteral("list-style-type"), P.ListStyleType());
            Out.Add(u"<li class=\"MsoNormal\"").Add(Style.AsStyleAttribute()).Add(u">").Add(P.Text);
            if (!P.ListContinues)
                Out.Add(u"</li>");
        } else if (P.Raw)
            Out.Add(P.Text);
        else
            Out.Add(u"<p class=\"MsoNormal\"").Add(Style.AsStyleAttribute()).Add(u">").Add(P.Text).Add(u"</p>");
        for (int k = 0; k < P.ListsToClose; ++k) {
            Out.Add(u"</ul>");
            if (k + 1 < P.ListsToClose)
                Out.Add(u"</li>");
        }
        ++i;
    }
    if (BorderedDivOpen) {
        Out.Add(u"</div>");
        BorderedDivOpen = false;
    }
}
