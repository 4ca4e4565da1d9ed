// Pages of the recording canvas: the page lists, the page-count
// substitution, taking over pages, several pages per sheet and the export
// to a paged exporter.

#include "pressbench/canvas/meta_canvas.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/canvas/paged_exporter.h"

#include <QStringDecoder>

#include <set>
#include <typeinfo>

namespace {
// Each page keeps its own record list, and the canvas records into whichever list FList points to,
// so every operation that adds, removes or moves pages also redirects that pointer. Exporting
// turns the pages, or sheets combining several of them, into borrowed list pointers with a size,
// collects the link anchors when the exporter wants them, and renders list by list. Sheets hold
// pointers to records of the pages, so they are dropped before a page is added or deleted and
// rebuilt for each export that uses them.
const QString PageCountPlaceholder = QStringLiteral("$$|$#");

bool HoldsPlaceholder(const QString& Text)
{
    // A one-character search first: few texts hold a '$'.
    return Text.contains(u'$') && Text.contains(PageCountPlaceholder);
}

// The record list of a recording page; null for pages of other canvases.
THtMetaList* PageList(THtPage* Page)
{
    auto* Meta = dynamic_cast<THtPageMeta*>(Page);
    // The list is a member of the page object, so the pointer stays good when the page's
    // unique_ptr moves to another canvas and ends with the page.
    return Meta ? &Meta->Meta : nullptr;
}

int HexValue(char Ch)
{
    if (Ch >= '0' && Ch <= '9')
        return Ch - '0';
    if (Ch >= 'A' && Ch <= 'F')
        return Ch - 'A' + 10;
    if (Ch >= 'a' && Ch <= 'f')
        return Ch - 'a' + 10;
    return -1;
}

// The placement of page slot A on a sheet of SW x SH.
THtMatrixData PlacementMatrix(int A, int HPages, int VPages, float W, float H, float SW, float SH)
{
    // Four slots use one half; other layouts use the page's short side divided by its long side. A
    // 700 x 1000 page on a 1000 x 700 sheet of 2 x 1 slots gets 0.7, becoming 490 x 700 in a slot
    // 500 wide.
    float Scale = 0.5f;
    if (HPages * VPages != 4)
        Scale = H < W ? H / W : (H > 0 ? W / H : 1);
    THtMatrixData M;
    M.Scale(Scale, Scale);
    // Slots fill row by row: with 2 x 2 slots, A = 3 gives column 1, row 1.
    M.Translate(SW / float(HPages) * float(A % HPages), SH / float(VPages) * float(A / HPages));
    return M;
}
}  // namespace

void THtMetaCanvas::DropSheets()
{
    // The sheets go first because their lists point to the placement records freed next.
    Multipages.clear();
    FPlacementRecs.clear();
}

void THtMetaCanvas::NewPage(TCSSOrientation Orientation)
{
    DropSheets();
    THtCanvas::NewPage(Orientation);
    FList = PageList(fPages.back().get());
    // A page's records play from a state of their own, without the clips
    // of the page before.
    FClips.clear();
}

void THtMetaCanvas::DeleteLastPage()
{
    DropSheets();
    THtCanvas::DeleteLastPage();
    // Without pages the target is the scene list again, which may be null.
    FList = fPages.empty() ? FOwnedList.get() : PageList(fPages.back().get());
}

bool THtMetaCanvas::HoldsPageCountPlaceholder(const THtMetaList& AList)
{
    for (qint32 i = 0; i < AList.Count(); ++i) {
        const THtMetaCanvasRec* Rec = AList.GetRec(i);
        // The exact type is compared, so records of classes derived from the plain text record do
        // not count.
        if (typeid(*Rec) == typeid(THtMetaTextRec) && HoldsPlaceholder(static_cast<const THtMetaTextRec*>(Rec)->Text))
            return true;
    }
    return false;
}

void THtMetaCanvas::EndPaging()
{
    THtCanvas::EndPaging();
    const QString Count = QString::number(PageCount());
    for (const auto& Page : fPages) {
        THtMetaList* List = PageList(Page.get());
        for (qint32 i = 0; List && i < List->Count(); ++i) {
            THtMetaCanvasRec* Rec = List->GetRec(i);
            if (typeid(*Rec) == typeid(THtMetaTextRec)) {
                // The text changes in place, so "1 / $$|$#" becomes "1 / 12" with twelve pages.
                // The placeholder is then gone, and pages added later leave the number as it is.
                QString& Text = static_cast<THtMetaTextRec*>(Rec)->Text;
                if (HoldsPlaceholder(Text))
                    Text.replace(PageCountPlaceholder, Count);
            }
        }
    }
}

void THtMetaCanvas::AddPages(THtMetaCanvas& Source)
{
    // Adding a canvas to itself would grow the vector while the loop walks it.
    if (&Source == this)
        return;
    for (auto& Page : Source.fPages) {
        // Unify drops the references to images, so the moved pages no longer depend on the
        // source's image cache.
        if (THtMetaList* List = PageList(Page.get()))
            List->Unify();
        fPages.push_back(std::move(Page));
    }
    // Only emptied pointers are left here. The source's target must leave the page lists too,
    // since they now belong to this canvas.
    Source.fPages.clear();
    Source.FList = Source.FOwnedList.get();
}

void THtMetaCanvas::MultipageSheetSize(qint32& SW, qint32& SH) const
{
    const bool Wide = FPageWidthPixels > FPageHeightPixels;
    SW = FPageWidthPixels;
    SH = FPageHeightPixels;
    // The sides swap when the page's shape differs from the wanted one: 700 x 1000 with
    // coLandscape gives 1000 x 700. A square page counts as not wide.
    if (Wide != (FMultipageOrientation == coLandscape))
        std::swap(SW, SH);
}

void THtMetaCanvas::BuildMultipages()
{
    DropSheets();
    const int N = FHPages * FVPages;
    if (FHPages <= 0 || FVPages <= 0)
        return;
    qint32 SW, SH;
    MultipageSheetSize(SW, SH);
    auto Place = [this](THtMetaList& Sheet, std::unique_ptr<THtMetaCanvasRec> Rec) {
        // The sheet's list stores a bare pointer; FPlacementRecs keeps the record alive until
        // DropSheets.
        Sheet.Add(Rec.get());
        FPlacementRecs.push_back(std::move(Rec));
    };
    for (qint32 i = 0; i < PageCount(); ++i) {
        const int A = i % N;
        // A new sheet starts at every N-th page, so five pages at 2 x 1 make three sheets, the
        // last half filled. The list is created with false because it must not free the borrowed
        // records.
        if (A == 0)
            Multipages.push_back(std::make_unique<THtMetaList>(false));
        THtMetaList& Sheet = *Multipages.back();
        Place(Sheet, std::make_unique<THtMetaStateRec>(true));
        Place(Sheet,
              std::make_unique<THtMetaMatrixRec>(PlacementMatrix(A, FHPages, FVPages, float(FPageWidthPixels),
                                                                 float(FPageHeightPixels), float(SW), float(SH))));
        if (THtMetaList* List = PageList(fPages[std::size_t(i)].get()))
            for (qint32 r = 0; r < List->Count(); ++r)
                Sheet.Add(List->GetRec(r));
        // Restoring the state undoes this page's matrix, which would otherwise also act on the
        // next page of the sheet.
        Place(Sheet, std::make_unique<THtMetaStateRec>(false));
    }
}

std::vector<THtMetaCanvas::TSheet> THtMetaCanvas::ExportSheets()
{
    std::vector<TSheet> Sheets;
    if (FMultipageOrientation != coDefault) {
        BuildMultipages();
        qint32 SW, SH;
        MultipageSheetSize(SW, SH);
        for (const auto& List : Multipages)
            Sheets.push_back({List.get(), SW, SH});
        return Sheets;
    }
    std::vector<qint32> Order = PrintOrder;
    if (Order.empty())
        for (qint32 i = 0; i < PageCount(); ++i)
            Order.push_back(i);
    for (const qint32 Index : Order) {
        // With three pages, a PrintOrder of 2, 0, 9 exports pages 2 and 0; an index listed twice
        // is exported twice.
        if (Index < 0 || Index >= PageCount())
            continue;
        THtPage* Page = fPages[std::size_t(Index)].get();
        if (THtMetaList* List = PageList(Page); List && !Page->Disabled)
            Sheets.push_back({List, Page->WidthPx, Page->HeightPx});
    }
    return Sheets;
}

void THtMetaCanvas::ExportTo(THtPagedExporter& AExporter)
{
    AExporter.BeginDocument();
    try {
        // Building the sheets inside the try block ensures that a failure here still reaches
        // EndDocument.
        const std::vector<TSheet> Sheets = ExportSheets();
        if (AExporter.WantsLinkAnchors()) {
            std::vector<THtMetaList*> Lists;
            for (const TSheet& Sheet : Sheets)
                Lists.push_back(Sheet.List);
            // The anchors are handed over before the first page is rendered, as a link may lead to
            // a later page.
            AExporter.SetLinkAnchors(CollectLinkAnchors(Lists));
        }
        for (const TSheet& Sheet : Sheets)
            if (!AExporter.RenderPage(*Sheet.List, Sheet.Width, Sheet.Height))
                break;
    } catch (...) {
        AExporter.EndDocument();
        throw;
    }
    AExporter.EndDocument();
}

void THtMetaCanvas::SavetoPDFStream(QIODevice& AStream)
{
    const THtPagedExporterClass ExporterClass = THtPagedExporter::FindExporter(QStringLiteral("PDF"));
    if (!ExporterClass)
        throw EHtCanvasError(QStringLiteral("PDF exporter not registered (add htpdfwriter unit into project)"));
    const std::unique_ptr<THtPagedExporter> Exporter = ExporterClass->Create();
    // ExportTo has ended the document by the time the exporter writes it to the stream.
    ExportTo(*Exporter);
    Exporter->SavetoStream(AStream);
}

QStringList THtMetaCanvas::CollectLinkAnchors(const std::vector<THtMetaList*>& Lists)
{
    // QString ordering compares UTF-16 units: case-sensitive, no locale.
    std::set<QString> Referenced;
    // Anchors are gathered first and matched after all lists are read, because a link may come
    // before or after its anchor.
    std::vector<const THtMetaLinkRec*> Anchors;
    for (const THtMetaList* List : Lists)
        for (qint32 i = 0; i < List->Count(); ++i) {
            const auto* Link = dynamic_cast<const THtMetaLinkRec*>(List->GetRec(i));
            if (!Link)
                continue;
            if (Link->IsAnchor) {
                Anchors.push_back(Link);
                continue;
            }
            // A bare "#" names no anchor, and other targets do not point into the document.
            if (Link->Href.size() <= 1 || !Link->Href.startsWith(u'#'))
                continue;
            const QString Name = Link->Href.mid(1);
            // Both spellings are kept: "#a%20b" refers to an anchor named "a%20b" as well as to "a
            // b".
            Referenced.insert(Name);
            if (Name.contains(u'%'))
                if (const QString Decoded = PercentDecodeUTF8(Name); !Decoded.isEmpty())
                    Referenced.insert(Decoded);
        }
    std::set<QString> Result;
    for (const THtMetaLinkRec* Anchor : Anchors)
        if (Referenced.count(Anchor->Href))
            Result.insert(Anchor->Href);
    return QStringList(Result.begin(), Result.end());
}

QString THtMetaCanvas::PercentDecodeUTF8(const QString& s)
{
    if (!s.contains(u'%'))
        return {};
    const QByteArray Bytes = s.toUtf8();
    QByteArray Out;
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        if (Bytes[i] != '%') {
            Out += Bytes[i];
            continue;
        }
        // An escape needs two more bytes, so "a%4" is rejected as a whole.
        if (i + 2 >= Bytes.size())
            return {};
        const int Hi = HexValue(Bytes[i + 1]);
        const int Lo = HexValue(Bytes[i + 2]);
        if (Hi < 0 || Lo < 0)
            return {};
        // Escapes yield bytes, not characters: "%C3%A9" gives two bytes that only together decode
        // to one letter.
        Out += char(Hi * 16 + Lo);
        i += 2;
    }
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a further
    // call.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Assigning to a QString runs the conversion, which must happen before hasError is asked.
    const QString Result = Decoder.decode(Out);
    return Decoder.hasError() ? QString() : Result;
}
