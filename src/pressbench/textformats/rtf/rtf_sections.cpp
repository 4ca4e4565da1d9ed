// Sections, headers and footers: empty doc-section markers in the body's
// paragraph list where a section or a header/footer set begins, completed
// once the whole document has been read.

#include "pressbench/office/base/office_document.h"
#include "pressbench/office/word/word_sections.h"
#include "pressbench/textformats/rtf/rtf_document.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

#include <QSet>

#include <algorithm>

namespace {

// A header or footer band of more than half a tall sheet is not Word's.
constexpr int MaxBandTwips = 15840;

// When true, StartSection adds no markers, WrapSectionColumns no columns, and SectionGeometry
// leaves the page size unset, which its callers recognise by a width of 0.
bool NoGeometry(const TRTFDocument* Doc)
{
    return Doc->FragmentMode || Doc->NotRTF;
}

// Pixels in CSS order: top, right, bottom, left. SecMargins is ordered left, right, top, bottom,
// so the two cannot be matched by index.
QString MarginsAttr(const TRTFSecGeom& G)
{
    return QStringLiteral(" margins=\"%1px %2px %3px %4px\"").arg(G.Top).arg(G.Right).arg(G.Bottom).arg(G.Left);
}

QString SizeAttr(const TRTFSecGeom& G)
{
    return QStringLiteral(" size=\"") + PageSizeCSS(float(G.Width), float(G.Height)) + u'"';
}

bool SameMargins(const TRTFSecGeom& A, const TRTFSecGeom& B)
{
    return A.Left == B.Left && A.Right == B.Right && A.Top == B.Top && A.Bottom == B.Bottom;
}

bool SameSize(const TRTFSecGeom& A, const TRTFSecGeom& B)
{
    return A.Width == B.Width && A.Height == B.Height;
}

// A null Dest gives a dash as the reference, so the page kind is still named when it has no
// running element.
QString HeaderFooterRefElement(const char16_t* Tag, const TRTFDestination* Dest, const QString& Style)
{
    QString S =
        u'<' + QString::fromUtf16(Tag) + QStringLiteral(" ref=\"") + (Dest ? Dest->Name : QStringLiteral("-")) + u'"';
    if (!Style.isEmpty())
        S += QStringLiteral(" style=\"") + Style + u'"';
    return S + QStringLiteral("/>");
}

// Text must already begin with the doc-section tag, whose opening is 12 characters long. Attrs
// bring their own leading space and land ahead of attributes already there.
void InsertAfterTag(QString& Text, const QString& Attrs)
{
    Text.insert(12, Attrs);  // after "<doc-section"
}

}  // namespace

// The character after the name must be a space or the closing bracket, so a longer tag name does
// not pass. The size test has to come before the read at 12.
bool IsDocSectionMarker(const QString& Text)
{
    return Text.startsWith(u"<doc-section") && Text.size() > 12 && (Text.at(12) == u' ' || Text.at(12) == u'>');
}

void TRTFProcessor::SetPaperSize()
{
    const int P = int(ClampTwips400000(Tokenizer.Token.Param));
    if (Tokenizer.Token.Text == u"paperw")
        Document->PaperWidth = P;
    else
        Document->PaperHeight = P;
}

void TRTFProcessor::ResetSectionOnSectd()
{
    if (Tokenizer.StoryDepth == 0)
        ResetSectionProps();
}

// Zero sizes and -1 for margins and bands mean not set; margins need -1 because 0 is a real
// margin. StartSection does not reset anything, so a new section keeps the previous properties
// until the sectd word clears them.
void TRTFProcessor::ResetSectionProps()
{
    SecWidth = 0;
    SecHeight = 0;
    for (int& M : SecMargins)
        M = -1;
    SecHeaderY = -1;
    SecFooterY = -1;
    BreakKind = 0;
    SecColumns = 1;
    SecColumnGap = 720;
    SecLineBetween = false;
}

// The values are just collected here and take effect when SectionBreak closes the section. A word
// outside the list sets BreakKind 0, an ordinary page break.
void TRTFProcessor::SetSectionProp()
{
    if (Tokenizer.StoryDepth > 0)
        return;
    const QString& W = Tokenizer.Token.Text;
    const int P = int(ClampTwips400000(Tokenizer.Token.Param));
    if (W == u"pgwsxn")
        SecWidth = P;
    else if (W == u"pghsxn")
        SecHeight = P;
    else if (W == u"marglsxn")
        SecMargins[0] = P;
    else if (W == u"margrsxn")
        SecMargins[1] = P;
    else if (W == u"margtsxn")
        SecMargins[2] = std::abs(P);
    else if (W == u"margbsxn")
        SecMargins[3] = std::abs(P);
    else if (W == u"headery")
        SecHeaderY = std::clamp(P, 0, MaxBandTwips);
    else if (W == u"footery")
        SecFooterY = std::clamp(P, 0, MaxBandTwips);
    else if (W == u"sbknone")
        BreakKind = 1;
    else if (W == u"sbkcol")
        BreakKind = 2;
    else if (W == u"sbkeven")
        BreakKind = 3;
    else if (W == u"sbkodd")
        BreakKind = 4;
    else if (W == u"cols")
        SecColumns = std::clamp(P, 1, 45);
    else if (W == u"colsx")
        SecColumnGap = std::max(P, 0);
    else if (W == u"linebetcol")
        SecLineBetween = true;
    else
        BreakKind = 0;
}

TRTFSecGeom TRTFProcessor::SectionGeometry() const
{
    TRTFSecGeom G;
    const bool Plain = NoGeometry(Document);
    if (!Plain) {
        int W = SecWidth ? SecWidth : Document->PaperWidth;
        int H = SecHeight ? SecHeight : Document->PaperHeight;
        // Each side is judged alone: a width of 100 twips becomes 12240 while a valid height stays
        // as it is.
        if (W < 720 || W > 31680)
            W = 12240;
        if (H < 720 || H > 31680)
            H = 15840;
        G.Width = TwipsToPixels(W);
        G.Height = TwipsToPixels(H);
    }
    // The document's margins are used as they stand, whereas the section's go through
    // TwipsToPixels: the units differ.
    G.Left = Document->MarginLeft;
    G.Right = Document->MarginRight;
    G.Top = Document->MarginTop;
    G.Bottom = Document->MarginBottom;
    if (!Plain) {
        if (SecMargins[0] != -1)
            G.Left = TwipsToPixels(SecMargins[0]);
        if (SecMargins[1] != -1)
            G.Right = TwipsToPixels(SecMargins[1]);
        if (SecMargins[2] != -1)
            G.Top = TwipsToPixels(SecMargins[2]);
        if (SecMargins[3] != -1)
            G.Bottom = TwipsToPixels(SecMargins[3]);
        if (SecHeaderY != -1)
            G.HeaderY = TwipsToPixels(SecHeaderY);
        if (SecFooterY != -1)
            G.FooterY = TwipsToPixels(SecFooterY);
    }
    return G;
}

// Called when a section ends, as its properties are complete by then, and fills the marker that
// StartSection left at the section's beginning. The first section has no such marker; its geometry
// waits in FirstGeometry until FinishSections puts it at the top.
void TRTFProcessor::SectionBreak()
{
    TRTFSecGeom G = SectionGeometry();
    if (!FirstRecorded) {
        FirstGeometry = G;
        LastWritten = G;
        FirstRecorded = true;
    } else if (SectionMarker) {
        if (G.Width == 0 && LastWritten.Width > 0) {
            G.Width = LastWritten.Width;
            G.Height = LastWritten.Height;
        }
        const bool SizeChanged = !SameSize(G, LastWritten);
        const bool MarginsChanged = !SameMargins(G, LastWritten);
        // BreakKind 1 continues on the same page unless the paper size changes. If just the
        // margins change there, nothing is written and LastWritten stays, so the next section is
        // compared with what the HTML really says.
        const bool Break = BreakKind != 1 || SizeChanged;
        QString Text;
        if (Break && (SizeChanged || MarginsChanged)) {
            Text = QStringLiteral("<doc-section") + (SizeChanged ? SizeAttr(G) : QString()) + MarginsAttr(G)
                   + QStringLiteral("></doc-section>");
            LastWritten = G;
            SectionsDiffer = true;
            // The size before the push below is this section's index, 1 for the second section.
            // Header markers are numbered the same way, which lets FinishSections match the two.
            SectionStarts.push_back({SectionMarker, int(SectionGeometries.size()), SectionMarkerIndex});
        }
        if (Break)
            Text += QStringLiteral("<div style=\"page-break-after:always\"></div>");
        SectionMarker->Text = Text;
    }
    SectionGeometries.push_back(G);
}

// Encloses the section just ended in a multi-column div. It has to run after the section's last
// paragraph is finished and before the next marker is added, or text would fall outside the div or
// the marker inside it.
void TRTFProcessor::WrapSectionColumns()
{
    if (SecColumns < 2 || TextOnly() || NoGeometry(Document))
        return;
    TRTFParaList& Paras = Main->Paras;
    // The section begins after its marker (the first at the top); the
    // markers stay outside its columns.
    std::size_t Start = 0;
    if (SectionMarker)
        for (std::size_t i = Paras.size(); i > 0; --i)
            if (Paras[i - 1].get() == SectionMarker) {
                Start = i;
                break;
            }
    while (Start < Paras.size() && Paras[Start]->Raw && IsDocSectionMarker(Paras[Start]->Text))
        ++Start;
    if (Start >= Paras.size())
        return;
    auto Open = std::make_unique<TRTFPara>();
    Open->Raw = true;
    Open->Text = QStringLiteral("<div style=\"column-count:%1;column-gap:%2px%3\">")
                     .arg(SecColumns)
                     .arg(TwipsToPixels(SecColumnGap))
                     .arg(SecLineBetween ? QStringLiteral(";column-rule:0.5pt solid #000000") : QString());
    Paras.insert(Paras.begin() + qsizetype(Start), std::move(Open));
    auto Close = std::make_unique<TRTFPara>();
    Close->Raw = true;
    Close->Text = QStringLiteral("</div>");
    Main->AddPara(std::move(Close));
}

// The order matters: SectionBreak fills the old marker, EndParagraph finishes the open text,
// WrapSectionColumns encloses it, and then the new, still empty marker follows the closing div.
// Breaks in tables, running elements and nested stories are ignored.
void TRTFProcessor::StartSection()
{
    if (Destination != Main.get() || State->InTable || TextOnly() || NoGeometry(Document) || Tokenizer.StoryDepth > 0)
        return;
    SectionBreak();
    EndParagraph();
    WrapSectionColumns();
    auto Marker = std::make_unique<TRTFPara>();
    Marker->Raw = true;
    SectionMarker = Marker.get();
    SectionMarkerIndex = Tokenizer.SectionCount;
    Main->AddPara(std::move(Marker));
}

// A marker that is still the last paragraph means an empty section. It stays blank, so no page
// break ends the document, and no geometry is recorded; FinishSections therefore has to check
// section indexes against SectionGeometries.
void TRTFProcessor::CloseLastSection()
{
    if (SectionMarker && !Main->Paras.empty() && Main->Paras.back().get() == SectionMarker) {
        SectionMarker->Text.clear();
        return;
    }
    SectionBreak();
    WrapSectionColumns();
}

// Opens a running element and directs the following text into it. The word's last letter picks the
// variant, with three slots per kind: headerf goes to slot 2, footerl to 3 + 1 = 4.
void TRTFProcessor::HeaderFooterWord()
{
    EndParagraph();
    const QString& W = Tokenizer.Token.Text;
    const int Kind = W.startsWith(u"footer") ? 1 : 0;
    const int Variant = W.endsWith(u'l') ? 1 : W.endsWith(u'f') ? 2 : 0;
    const int Slot = 3 * Kind + Variant;
    auto Dest = std::make_unique<TRTFDestination>(this);
    // Headers and footers share one count, so names stay unique: header0, then footer1.
    Dest->Name = (Kind ? QStringLiteral("footer") : QStringLiteral("header")) + QString::number(HeaderFooters.size());
    TRTFDestination* D = Dest.get();
    HeaderFooters.push_back(std::move(Dest));
    // A new marker is needed for the first set, for a new section, or when a slot is filled again
    // after body paragraphs were added. Refilled without body text between, the slot is just
    // replaced in the current record.
    if (HFRecs.empty() || Tokenizer.SectionCount != HFSectionIndex
        || (HFFilled[Slot] && Main->Paras.size() > HFParaCount)) {
        auto Marker = std::make_unique<TRTFPara>();
        Marker->Raw = true;
        Marker->Text = QStringLiteral("<doc-section></doc-section>");
        TRTFHFRec Rec;
        Rec.Marker = Marker.get();
        Rec.SectionIndex = Tokenizer.SectionCount;
        HFRecs.push_back(Rec);
        HFSectionIndex = Tokenizer.SectionCount;
        // HFFilled is cleared but HFSlots is not, so a new section takes over the elements it does
        // not define itself.
        for (bool& F : HFFilled)
            F = false;
        AddHeaderFooterPara(std::move(Marker));
    }
    HFSlots[Slot] = D;
    HFFilled[Slot] = true;
    std::copy(std::begin(HFSlots), std::end(HFSlots), HFRecs.back().Slots);
    // Counted after the marker went in, so that the marker is not taken for body text.
    HFParaCount = Main->Paras.size();
    Destination = D;
}

// The pointer is noted before the paragraph is moved away. A section marker that is still last
// stays last: CloseLastSection recognises an empty section by that, and the header set comes
// before the page break the marker may receive.
void TRTFProcessor::AddHeaderFooterPara(std::unique_ptr<TRTFPara> Marker)
{
    HFMarkers.push_back({Marker.get(), int(SectionGeometries.size())});
    if (SectionMarker && !Main->Paras.empty() && Main->Paras.back().get() == SectionMarker)
        Main->Paras.insert(Main->Paras.end() - 1, std::move(Marker));
    else
        Main->AddPara(std::move(Marker));
}

// A kind with no element at all is left out; otherwise its empty slots are written as dashes. With
// just headerf filled, First true and no facing pages, page 1 refers to that element and the
// general reference is a dash.
QString TRTFProcessor::HeaderFooterRefs(const TRTFHFRec& Rec, bool First) const
{
    QString S;
    for (int Kind = 0; Kind < 2; ++Kind) {
        const char16_t* Tag = Kind ? u"footer" : u"header";
        TRTFDestination* const* Slots = Rec.Slots + 3 * Kind;
        if (!Slots[0] && !Slots[1] && !Slots[2])
            continue;
        if (First)
            S += HeaderFooterRefElement(Tag, Slots[2], QStringLiteral("page:1;"));
        if (Tokenizer.FacingPages) {
            S += HeaderFooterRefElement(Tag, Slots[0], QStringLiteral("page:odd;"));
            S += HeaderFooterRefElement(Tag, Slots[1], QStringLiteral("page:even;"));
        } else
            S += HeaderFooterRefElement(Tag, Slots[0], QString());
    }
    return S;
}

// Must run before FinishSections, because it replaces the whole text of the markers to which
// FinishSections adds attributes. If a section has several records, the first one alone can get a
// page 1 reference.
void TRTFProcessor::RenderHeaderFooters()
{
    for (std::size_t i = 0; i < HFRecs.size(); ++i) {
        const TRTFHFRec& Rec = HFRecs[i];
        const bool First =
            Tokenizer.TitlePageOf(Rec.SectionIndex) && !(i > 0 && HFRecs[i - 1].SectionIndex == Rec.SectionIndex);
        QString Text = Tokenizer.FacingPages ? QStringLiteral("<doc-section page-number=\"continue\">")
                                             : QStringLiteral("<doc-section>");
        Text += HeaderFooterRefs(Rec, First) + QStringLiteral("</doc-section>");
        Rec.Marker->Text = Text;
        Rec.Marker->Raw = true;
    }
}

QString TRTFProcessor::SectionPaddingStyle(const QString& Name) const
{
    for (const auto& [Key, Style] : PaddingStyles)
        if (Key == Name)
            return Style;
    return QString();
}

void TRTFProcessor::FinishSections()
{
    TRTFParaList& Paras = Main->Paras;
    auto FirstMarker = [&]() -> TRTFPara* {
        for (const auto& P : Paras)
            if (P->Raw && !P->State && P->Text.startsWith(u"<doc-section"))
                return P.get();
        return nullptr;
    };
    auto HFMarkerOf = [&](const TRTFPara* P) -> const THFMarker* {
        for (const THFMarker& M : HFMarkers)
            if (M.Marker == P)
                return &M;
        return nullptr;
    };
    TRTFPara* First = FirstMarker();
    const THFMarker* FirstHF = HFMarkerOf(First);
    // The first header set belongs to a later section, so a marker without references goes to the
    // top for the pages before it.
    const bool LaterFirst = FirstHF && FirstHF->Section > 0;
    QString PageAttr;
    for (const THFMarker& M : HFMarkers)
        if (M.Marker->Text.contains(u" page-number=\"continue\"")) {
            PageAttr = QStringLiteral(" page-number=\"continue\"");
            break;
        }
    if (!SectionsDiffer && !LaterFirst)
        return;
    QString FirstAttrs;
    if (SectionsDiffer)
        FirstAttrs = (FirstGeometry.Width > 0 ? SizeAttr(FirstGeometry) : QString()) + MarginsAttr(FirstGeometry);
    auto InsertTopMarker = [&] {
        auto Marker = std::make_unique<TRTFPara>();
        Marker->Raw = true;
        Marker->Text = QStringLiteral("<doc-section") + FirstAttrs + PageAttr + QStringLiteral("></doc-section>");
        First = Marker.get();
        Paras.insert(Paras.begin(), std::move(Marker));
    };
    if (LaterFirst)
        InsertTopMarker();
    if (!SectionsDiffer)
        return;
    if (!PageAttr.isEmpty())
        for (const TSectionStart& S : SectionStarts)
            if (IsDocSectionMarker(S.Marker->Text) && !S.Marker->Text.contains(u" page-number="))
                InsertAfterTag(S.Marker->Text, PageAttr);
    // A section with its own header set needs nothing. Otherwise its marker repeats the nearest
    // earlier set, under its own title-page setting. HFMarkers is in document order, so the last
    // match is the nearest: with sets in sections 0 and 1, section 3 takes that of 1.
    for (const TSectionStart& S : SectionStarts) {
        bool Same = false;
        const THFMarker* Earlier = nullptr;
        for (const THFMarker& M : HFMarkers) {
            if (M.Section == S.Section)
                Same = true;
            else if (M.Section < S.Section)
                Earlier = &M;
        }
        if (Same || !Earlier)
            continue;
        for (const TRTFHFRec& Rec : HFRecs)
            if (Rec.Marker == Earlier->Marker) {
                const qsizetype At = S.Marker->Text.indexOf(u"</doc-section>");
                if (At >= 0)
                    S.Marker->Text.insert(At, HeaderFooterRefs(Rec, Tokenizer.TitlePageOf(S.TokenizerSection)));
                break;
            }
    }
    // Each running element is padded by the section that first uses it.
    QSet<QString> Seen;
    for (const TRTFHFRec& Rec : HFRecs) {
        const THFMarker* M = HFMarkerOf(Rec.Marker);
        for (TRTFDestination* D : Rec.Slots) {
            if (!D || Seen.contains(D->Name))
                continue;
            // Noted before the checks below, so an element first used in the opening section gets
            // no padding even if a later section with other margins takes it over.
            Seen.insert(D->Name);
            // The index lies past the end when the set belongs to a final empty section, for which
            // CloseLastSection recorded no geometry.
            if (!M || M->Section <= 0 || std::size_t(M->Section) >= SectionGeometries.size())
                continue;
            const TRTFSecGeom& G = SectionGeometries[std::size_t(M->Section)];
            if (G.Left != FirstGeometry.Left || G.Right != FirstGeometry.Right)
                PaddingStyles.emplace_back(
                    D->Name, QStringLiteral("padding-left:%1px;padding-right:%2px;").arg(G.Left).arg(G.Right));
        }
    }
    // Later header markers state their geometry where it differs from the first section's, not
    // from that of the section before.
    for (const THFMarker& M : HFMarkers) {
        if (M.Section <= 0 || std::size_t(M.Section) >= SectionGeometries.size() || M.Marker == First
            || !M.Marker->Text.startsWith(u"<doc-section"))
            continue;
        const TRTFSecGeom& G = SectionGeometries[std::size_t(M.Section)];
        const bool SizeDiffers = !SameSize(G, FirstGeometry);
        if (SizeDiffers || !SameMargins(G, FirstGeometry))
            InsertAfterTag(M.Marker->Text, (SizeDiffers && G.Width > 0 ? SizeAttr(G) : QString()) + MarginsAttr(G));
    }
    if (LaterFirst)
        return;
    // A header marker of the opening section can carry the first geometry itself. If the topmost
    // marker is a later section's, it already describes that section, and a separate one goes
    // above it.
    TRTFPara* Top = FirstMarker();
    if (Top && (HFMarkerOf(Top) || Top->Text.startsWith(u"<doc-section>")) && IsDocSectionMarker(Top->Text))
        InsertAfterTag(Top->Text, FirstAttrs);
    else
        InsertTopMarker();
}
