#pragma once
// The box-tree dump of a paginated document (see box_dump.h): the rows of
// every page in page order, the page column holding the 0-based page index.
// A page's rows follow what the page prints: from the document down, the
// blocks of each flow between its first and last printed block (text blocks
// make the "#line" rows, element blocks their element's rows), then the
// running headers and footers of the page and its footnotes. htlayout
// --paged prints it; the paged references hold the same rows.

#include "box_dump.h"
#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/footnotes.h"
#include "pressbench/layout/running_elements.h"

#include <QImage>

#include <optional>

namespace paged_dump_detail {

class TPageRows
{
public:
    TPageRows(int APage, std::vector<TBoxDumpRow>& ARows) : Page(APage), Rows(ARows) {}

    // E's row and what it prints between Start and Stop of its own flow
    // (the printed range when Start is null).
    void Element(TElement& E, int Depth, const THtLineBlock* Start = nullptr, const THtLineBlock* Stop = nullptr)
    {
        if (box_dump_detail::MakesNoBox(E))
            return;
        const TRectF R = E.GetBoundingClientRect();
        Rows.push_back({Page, Depth, E.Tag().toLower(), R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, QString()});
        TFlow* F = E.SelfFlow.get();
        if (!F)
            return;
        if (!Start) {
            Start = F->FirstBlocktoPrint;
            Stop = F->LastBlocktoPrint;
        }
        int Walked = 0;
        for (const THtLineBlock* B = Start; B && B != Stop && Walked < LineBlockWalkLimit;
             B = B->NextBlock(), ++Walked) {
            if (B->IsText()) {
                Text(*B, Depth + 1);
                continue;
            }
            TElement* C = B->E;
            if (!C || C == &E || B->Flags.Has(trfHidden) || C->Display() == dsInline
                || IsOutOfFlowPosition(C->Position()))
                continue;
            Flush();
            Element(*C, Depth + 1);
        }
        Flush();
    }

    void Flush()
    {
        if (Line && Line->HasInk)
            Rows.push_back({Page, LineDepth, QStringLiteral("#line"), Line->Ink.Left, Line->Ink.Top,
                            Line->Ink.Right - Line->Ink.Left, Line->Ink.Bottom - Line->Ink.Top,
                            NormalizedDumpText(Line->Text)});
        Line.reset();
    }

private:
    void Text(const THtLineBlock& B, int Depth)
    {
        if (B.Flags.Has(trfHidden) || B.Count <= 0)
            return;
        if (Line && (LineIndex != B.Line || LineDepth != Depth))
            Flush();
        if (!Line) {
            Line.emplace();
            LineIndex = B.Line;
            LineDepth = Depth;
        }
        const QString T = B.Text();
        Line->Text += T;
        if (box_dump_detail::IsBlank(T))
            return;
        const TRectF R = B.RealRect();
        if (!Line->HasInk)
            Line->Ink = R;
        Line->Ink = {std::min(Line->Ink.Left, R.Left), std::min(Line->Ink.Top, R.Top),
                     std::max(Line->Ink.Right, R.Right), std::max(Line->Ink.Bottom, R.Bottom)};
        Line->HasInk = true;
    }

    int Page;
    std::vector<TBoxDumpRow>& Rows;
    std::optional<box_dump_detail::TLineRows> Line;
    qint32 LineIndex = 0;
    int LineDepth = 0;
};

// What of a footnote a page painted: its flow's blocks Start to Stop.
struct TPaintedNote
{
    TElement* E;
    const THtLineBlock* Start;
    const THtLineBlock* Stop;
};

// The rows of page Page while Doc still holds its layout; Notes are the
// footnotes the page painted.
inline void AppendPage(THtDocument& Doc, int Page, const std::vector<TPaintedNote>& Notes,
                       std::vector<TBoxDumpRow>& Rows)
{
    TPageRows Out(Page, Rows);
    Out.Element(Doc, 0);
    // Headers and footers are chosen for the page they were painted on.
    const qint32 Current = Doc.Page;
    Doc.Page = Page;
    std::vector<TElement*> Running;
    if (Doc.CurrentSection) {
        for (TElement* E : {Doc.CurrentSection->Header(), Doc.CurrentSection->Footer()})
            if (E)
                Running.push_back(E);
    } else
        Running = Doc.ChosenRunningElements();
    Doc.Page = Current;
    std::stable_sort(Running.begin(), Running.end(), [](const TElement* A, const TElement* B) {
        return A->Style()->RunningBlock() == u"heading" && B->Style()->RunningBlock() != u"heading";
    });
    for (TElement* E : Running)
        Out.Element(*E, 1);
    for (const TPaintedNote& Note : Notes)
        if (Note.Start != Note.Stop)
            Out.Element(*Note.E, 1, Note.Start, Note.Stop);
}

}  // namespace paged_dump_detail

// Paginates Doc onto its surface with pages of WidthMM x HeightMM (zero: the
// document decides) and answers the rows of every page. The rows of a page
// are taken when the next page starts, and after the last one.
inline std::vector<TBoxDumpRow> PaginateAndDump(THtDocument& Doc, float WidthMM, float HeightMM)
{
    std::vector<TBoxDumpRow> Rows;
    std::vector<paged_dump_detail::TPaintedNote> Notes;
    const auto TakePage = [&](THtDocument& D, int Page) {
        paged_dump_detail::AppendPage(D, Page, Notes, Rows);
        Notes.clear();
    };
    auto KeptNewPage = std::move(Doc.OnNewPage);
    auto KeptDraw = std::move(Doc.BeforeElementDraw);
    Doc.OnNewPage = [&](THtDocument* D, qint32 Page) {
        if (Page > 0)
            TakePage(*D, Page - 1);
        return !KeptNewPage || KeptNewPage(D, Page);
    };
    // Footnotes are painted in the band below the page body, each with the
    // part of its flow the page shows.
    Doc.BeforeElementDraw = [&](TElement* E) {
        if (IsFootNote(E) && E->SelfFlow)
            Notes.push_back({E, E->SelfFlow->FirstBlocktoPrint, E->SelfFlow->LastBlocktoPrint});
        if (KeptDraw)
            KeptDraw(E);
    };
    Doc.GeneratePagesForPrint(WidthMM, HeightMM, false, 0);
    Doc.OnNewPage = std::move(KeptNewPage);
    Doc.BeforeElementDraw = std::move(KeptDraw);
    if (Doc.Surface && Doc.Surface->PageCount() > 0)
        TakePage(Doc, Doc.Surface->PageCount() - 1);
    return Rows;
}

// The file loaded into a document of the recording print canvas; a last
// page that receives nothing is dropped, as a printout would.
inline std::unique_ptr<THtDocument> PrintDocumentFromFile(const QString& FileName, bool StyleOnLoad = true)
{
    StartDumpUnits();
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass()->PrintCanvasClass(), false);
    Doc->SharedStyles = false;
    Doc->DropTrailingContentlessPage = true;
    Doc->StyleOnLoad = StyleOnLoad;
    Doc->LoadfromFile(FileName);
    return Doc;
}

// Page Index of a recording surface replayed on white into an image of the
// page's pixel size.
inline QImage RenderRecordedPage(THtDocument& Doc, int Index)
{
    auto* Page = dynamic_cast<THtPageMeta*>(Doc.Surface->Pages(Index));
    QImage Image(std::max(Page ? Page->WidthPx : 1, 1), std::max(Page ? Page->HeightPx : 1, 1),
                 QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    if (!Page)
        return Image;
    const std::unique_ptr<THtCanvas> Canvas = THtCanvasGP::StaticClass()->Create();
    TGfxDeviceTarget Target(Image);
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, Image.width(), Image.height()}, &Target);
    Canvas->BeginScene(Scene);
    Page->Meta.Play(*Canvas, 1);
    Canvas->EndScene();
    return Image;
}
