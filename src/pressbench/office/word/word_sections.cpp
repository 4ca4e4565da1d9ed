/*
 * Turns the section table of the document into page sizes, margins, numbering and columns, and
 * later wraps the body parts that need columns or shifted margins. The table is read once into
 * Sections, where positions, margins and gutters are settled before anything is written. As the
 * story moves from one section to the next, marker nodes are added to the body. When the body is
 * complete, a last pass swaps those markers for styled divs around the nodes between them.
 */
#include "pressbench/office/word/word_sections.h"

#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/word/word_document.h"

#include <QBuffer>

#include <cmath>

namespace {

// Used for a section that gives no size: 11910 / 15 = 794 and 16845 / 15 = 1123 pixels.
constexpr int DefaultPageWidthTwips = 11910;
constexpr int DefaultPageHeightTwips = 16845;
// Serves the footer distance too; 720 / 15 = 48 pixels.
constexpr int DefaultHeaderTwips = 720;

bool IsColumnMarker(const THtNode* Node)
{
    return Node->Tag() == u"doc-colbegin" || Node->Tag() == u"doc-colend";
}

// The u16 of a modifier whose operand has more than one byte.
bool U16Operand(const TWordPropertyList& List, quint16 Code, int& Value)
{
    const TWordProperty* Sprm = FindSprm(List, Code);
    // Value is left alone on failure, so the caller's default stands.
    if (!Sprm || Sprm->Operand.size() < 2)
        return false;
    Value = SprmOperandU16(*Sprm);
    return true;
}

// A missing property and an empty operand both count as off.
bool NonZeroFlag(const TWordPropertyList& List, quint16 Code)
{
    const TWordProperty* Sprm = FindSprm(List, Code);
    return Sprm && !Sprm->Operand.isEmpty() && Sprm->Operand[0] != 0;
}

// Checks whether columns with explicit widths are near enough to equal to be written as even CSS
// columns. Margins, gutter, default gap and a column count above 1 must already be in S.
void ReadUnevenColumns(TWordSection& S, const TWordPropertyList& List)
{
    // -1 stands for a width or spacing that is not given, since 0 is a possible value.
    std::vector<int> Widths(std::size_t(S.Columns), -1);
    std::vector<int> Spacings(std::size_t(S.Columns), -1);
    for (const TWordProperty& Sprm : List.Items) {
        if ((Sprm.Code != 0xF203 && Sprm.Code != 0xF204) || Sprm.Operand.size() <= 2)
            continue;
        // The operand is a column index and a little-endian u16: the bytes 1, 0xD0, 0x02 set
        // column 1 to 720. An index beyond the column count is ignored, as it would write past the
        // vectors.
        const int Column = quint8(Sprm.Operand[0]);
        if (Column >= S.Columns)
            continue;
        const int Value = quint8(Sprm.Operand[1]) | (quint8(Sprm.Operand[2]) << 8);
        (Sprm.Code == 0xF203 ? Widths : Spacings)[std::size_t(Column)] = Value;
    }
    const int Usable = SprmU16Or(List, 0xB01F, DefaultPageWidthTwips) - S.LeftTwips - S.RightTwips - S.GutterTwips;
    // One missing width is enough to call the columns uneven.
    bool Even = Usable > 0 && std::all_of(Widths.begin(), Widths.end(), [](int W) { return W >= 0; });
    if (Even) {
        const auto [Narrow, Wide] = std::minmax_element(Widths.begin(), Widths.end());
        qint64 Total = 0;
        for (int i = 0; i < S.Columns; ++i) {
            Total += Widths[std::size_t(i)];
            // No gap follows the last column. A spacing that is not given counts as the section's
            // default gap.
            if (i + 1 < S.Columns)
                Total += Spacings[std::size_t(i)] >= 0 ? Spacings[std::size_t(i)] : S.ColumnGapTwips;
        }
        // The widths may differ by 2 percent of the usable width and the total may miss it by 3
        // percent. With 9000 usable twips that is 180 and 270.
        Even = (*Wide - *Narrow) * 50 <= Usable && std::abs(Total - Usable) * 100 <= 3 * qint64(Usable);
    }
    S.EvenColumns = Even;
    if (Even && Spacings[0] >= 0)
        S.ColumnGapTwips = Spacings[0];
}

// The Word 6/95 section codes that have a later equivalent read here.
constexpr std::pair<quint8, quint16> Word6SectionCodes[] = {
    {136, 0xF203}, {137, 0xF204}, {138, 0x3005}, {142, 0x3009}, {143, 0x300A}, {144, 0x500B}, {145, 0x900C},
    {150, 0x3011}, {156, 0xB017}, {157, 0xB018}, {158, 0x3019}, {161, 0x501C}, {164, 0xB01F}, {165, 0xB020},
    {166, 0xB021}, {167, 0xB022}, {168, 0x9023}, {169, 0x9024}, {170, 0xB025}};

// Word 6/95 section modifiers under their later codes; the others go.
void TranslateWord6Section(TWordPropertyList& List)
{
    // Only the code changes; operands move over as they are and the order of the list is kept.
    TWordPropertyList Out;
    for (TWordProperty& Sprm : List.Items)
        for (const auto& [Old, New] : Word6SectionCodes)
            if (Sprm.Code == Old) {
                Out.Items.push_back({New, std::move(Sprm.Operand)});
                break;
            }
    List.Items = std::move(Out.Items);
}

}  // namespace

// An inch has 1440 twips and 96 CSS pixels, hence 15: 720 twips are 48 pixels, and 100 twips round
// from 6.67 to 7.
int TwipsToPixels(double Twips)
{
    return int(std::nearbyint(Twips / 15.0));
}

double TwipsToPixelsF(double Twips)
{
    return Twips / 15.0;
}

void ReadWordSectionProps(TWordSection& S, const TWordPropertyList& List)
{
    // Starts from a fresh section, so properties that are absent leave their defaults and nothing
    // set earlier survives. Positions therefore have to be filled in after this call.
    S = TWordSection{};
    S.PageWidthPx = TwipsToPixels(SprmU16Or(List, 0xB01F, DefaultPageWidthTwips));
    S.PageHeightPx = TwipsToPixels(SprmU16Or(List, 0xB020, DefaultPageHeightTwips));
    if (const TWordProperty* P = FindSprm(List, 0xB021)) {
        S.LeftTwips = SprmOperandU16(*P);
        S.LeftPx = TwipsToPixels(S.LeftTwips);
    }
    if (const TWordProperty* P = FindSprm(List, 0xB022)) {
        S.RightTwips = SprmOperandU16(*P);
        S.RightPx = TwipsToPixels(S.RightTwips);
    }
    if (const TWordProperty* P = FindSprm(List, 0x9023)) {
        // The margin is stored signed and its size is what counts: 0xFA60 is -1440 and gives 96
        // pixels.
        S.TopTwips = std::abs(int(qint16(SprmOperandU16(*P))));
        S.TopPx = TwipsToPixels(S.TopTwips);
    }
    if (const TWordProperty* P = FindSprm(List, 0x9024))
        S.BottomPx = TwipsToPixels(std::abs(int(qint16(SprmOperandU16(*P)))));
    // The gutter is kept apart here; ReadSections adds it to the margin on the proper side.
    U16Operand(List, 0xB025, S.GutterTwips);
    S.RtlGutter = NonZeroFlag(List, 0x322A);
    S.TitlePage = SprmFlagSet(List, 0x300A);
    S.HeaderPx = TwipsToPixels(SprmU16Or(List, 0xB017, DefaultHeaderTwips));
    S.FooterPx = TwipsToPixels(SprmU16Or(List, 0xB018, DefaultHeaderTwips));
    const TWordProperty* Bkc = FindSprm(List, 0x3009);
    // Without the property a section starts on a new page.
    S.Bkc = Bkc && !Bkc->Operand.isEmpty() ? quint8(Bkc->Operand[0]) : 2;
    S.PgnRestart = SprmFlagSet(List, 0x3011);
    if (S.PgnRestart) {
        // The four-byte start number goes before the two-byte one; with neither, numbering
        // restarts at 0.
        const TWordProperty* Start97 = FindSprm(List, 0x7044);
        int Start = 0;
        if (Start97 && Start97->Operand.size() > 3)
            S.PgnStart = SprmOperandLong(*Start97);
        else
            S.PgnStart = U16Operand(List, 0x501C, Start) ? Start : 0;
    }
    int Count = 0;
    // The file stores one less than the number of columns, so 1 means two columns. The cap also
    // bounds the vectors in ReadUnevenColumns.
    if (U16Operand(List, 0x500B, Count))
        S.Columns = std::min(Count + 1, MaxSectionColumns);
    if (S.Columns <= 1)
        return;
    int Gap = 0;
    // A negative gap becomes 0 and a missing one 720 twips.
    S.ColumnGapTwips = U16Operand(List, 0x900C, Gap) ? std::max(int(qint16(Gap)), 0) : 720;
    const TWordProperty* Evenly = FindSprm(List, 0x3005);
    // Columns are even unless the property is there and zero.
    S.EvenColumns = !Evenly || Evenly->Operand.isEmpty() || Evenly->Operand[0] != 0;
    S.LineBetween = NonZeroFlag(List, 0x3019);
    if (!S.EvenColumns)
        ReadUnevenColumns(S, List);
}

void TWordDocument::ReadSections(quint32 Position, quint32 Size)
{
    // Without a section table the list stays empty and the page gets margins of 16 pixels.
    if (Position == 0 || Size == 0) {
        MarginLeftPx = MarginTopPx = MarginRightPx = MarginBottomPx = 16;
        return;
    }
    QByteArray Table;
    // The length is cut to what the stream holds. If the position is out of range, the table stays
    // empty and no section is read.
    if (Position < TableStream->size() && TableStream->seek(Position))
        Table = TableStream->read(std::min<qint64>(Size, TableStream->size() - Position));
    const bool Word6 = Fib.IsWord6();
    // N sections take N + 1 positions of 4 bytes and N entries of 12, that is 16 N + 4 bytes: 36
    // bytes hold two.
    const qint64 N = Table.size() >= 4 ? (qint64(Table.size()) - 4) / 16 : 0;
    for (qint64 i = 0; i < N; ++i) {
        TWordPropertyList List;
        // The offset of the property list lies 2 bytes into the entry. For the second of two
        // sections that is 12 + 12 + 2 = 26.
        ReadWordPropertiesAt(List, *Stream, TWordFib::U32(Table, int(4 * (N + 1) + 12 * i + 2)), Word6);
        if (Word6)
            TranslateWord6Section(List);
        TWordSection S;
        ReadWordSectionProps(S, List);
        S.CpStart = TWordFib::U32(Table, int(4 * i));
        S.CpEnd = TWordFib::U32(Table, int(4 * i + 4));
        Sections.push_back(S);
    }
    // A first section that restarts at 1 numbers just as it would without a restart, so it does
    // not count.
    if (!Word6)
        for (std::size_t i = 0; i < Sections.size(); ++i)
            if (Sections[i].PgnRestart && (i > 0 || Sections[i].PgnStart != 1))
                NumberingRestarts = true;
    for (TWordSection& S : Sections) {
        if (Word6 || S.GutterTwips <= 0)
            continue;
        // Twips are added before rounding: 100 + 100 gives 13 pixels, while two rounded margins of
        // 7 would give 14.
        if (GutterAtTop) {
            S.TopPx = TwipsToPixels(S.GutterTwips + S.TopTwips);
        } else if (S.RtlGutter) {
            S.RightPx = TwipsToPixels(S.GutterTwips + S.RightTwips);
        } else {
            S.LeftPx = TwipsToPixels(S.GutterTwips + S.LeftTwips);
            // With mirrored margins, even pages swap left and right and the gutter moves to the
            // right. For left 1440, right 720 and gutter 360, odd pages get 120 and 48 pixels,
            // even pages 48 and 120. With facing pages alone, just the gutter changes sides.
            if (MirrorMargins || (FacingPages && DopRead)) {
                const int Left = TwipsToPixels(MirrorMargins ? S.RightTwips : S.LeftTwips);
                const int Right = TwipsToPixels(S.GutterTwips + (MirrorMargins ? S.LeftTwips : S.RightTwips));
                if (Left != S.LeftPx || Right != S.RightPx) {
                    S.HasEvenMargins = true;
                    S.EvenLeftPx = Left;
                    S.EvenTopPx = S.TopPx;
                    S.EvenRightPx = Right;
                    S.EvenBottomPx = S.BottomPx;
                    HasEvenMarginSections = true;
                }
            }
        }
    }
    if (Sections.empty()) {
        MarginLeftPx = MarginTopPx = MarginRightPx = MarginBottomPx = 16;
        return;
    }
    // The document as a whole takes page size and margins from its first section.
    const TWordSection& First = Sections.front();
    Width = float(First.PageWidthPx);
    Height = float(First.PageHeightPx);
    MarginLeftPx = First.LeftPx;
    MarginTopPx = First.TopPx;
    MarginRightPx = First.RightPx;
    MarginBottomPx = First.BottomPx;
}

// Decides whether a section becomes a multi-column div. Uneven columns and sections of three
// characters or fewer stay in the normal flow.
bool TWordDocument::HasRealColumns(int Index) const
{
    if (Index < 0 || Index >= int(Sections.size()) || Fib.IsWord6())
        return false;
    const TWordSection& S = Sections[std::size_t(Index)];
    return S.Columns > 1 && S.EvenColumns && S.CpEnd - S.CpStart > 3;
}

// Finds how far a section that starts on a running page departs from that page's side margins.
// Left and Right may come out negative, and they are set only when the result is true.
bool TWordDocument::ContinuousMarginDelta(int K, int& Left, int& Right) const
{
    if (K <= 0 || K >= int(Sections.size()) || Fib.IsWord6() || Sections[std::size_t(K)].Bkc > 1)
        return false;
    // Walks back to the section that opened the page: with break kinds 2, 0, 0 and K = 2 it stops
    // at 0.
    int A = K;
    while (A > 0 && Sections[std::size_t(A)].Bkc < 2)
        --A;
    const TWordSection& SA = Sections[std::size_t(A)];
    const TWordSection& SK = Sections[std::size_t(K)];
    if (SA.HasEvenMargins || SK.HasEvenMargins || SK.PageWidthPx - SK.LeftPx - SK.RightPx <= 0
        || (SK.LeftPx == SA.LeftPx && SK.RightPx == SA.RightPx))
        return false;
    Left = SK.LeftPx - SA.LeftPx;
    Right = SK.RightPx - SA.RightPx;
    return true;
}

// Closes the region of the section being left and opens one for the next, if they need it. Markers
// go to the end of the body itself, whatever node is current.
void TWordDocument::WriteColumnBounds(int Previous, int Next)
{
    if (!BodyRoot)
        return;
    int Left = 0, Right = 0;
    const auto Append = [this](const QString& Tag) {
        auto Marker = std::make_unique<THtmlNode>(Tag);
        THtmlNode* Raw = Marker.get();
        BodyRoot->AddNode(Marker.release());
        return Raw;
    };
    // Left and Right serve as scratch here; the call for the next section below sets the values
    // that are written.
    if (HasRealColumns(Previous) || ContinuousMarginDelta(Previous, Left, Right))
        Append(QStringLiteral("doc-colend"));
    const bool Real = HasRealColumns(Next);
    // Real columns take precedence, and margin differences are asked for only without them.
    if (!Real && !ContinuousMarginDelta(Next, Left, Right))
        return;
    THtmlNode* Begin = Append(QStringLiteral("doc-colbegin"));
    if (Real) {
        const TWordSection& S = Sections[std::size_t(Next)];
        Begin->SetAttr(QStringLiteral("cols"), QString::number(S.Columns));
        Begin->SetAttr(QStringLiteral("gap"), FloatToStrDec(2, S.ColumnGapTwips / 15.0) + QStringLiteral("px"));
        if (S.LineBetween)
            Begin->SetAttr(QStringLiteral("rule"), QStringLiteral("1"));
    } else {
        Begin->SetAttr(QStringLiteral("sl"), QString::number(Left));
        Begin->SetAttr(QStringLiteral("sr"), QString::number(Right));
    }
}

// Replaces the markers with divs. It needs the finished body, since a region reaches to the next
// marker or to the end.
void TWordDocument::FinishColumns()
{
    if (!BodyRoot || !BodyRoot->ChildNodeList())
        return;
    THtNodeList* List = BodyRoot->ChildNodeList();
    if (std::none_of(List->begin(), List->end(), [](THtNode* N) { return IsColumnMarker(N); }))
        return;
    // All children are detached and have to be put back one by one: into the body, into a new div,
    // or into Dropped.
    const std::vector<THtNode*> Children = List->ExtractAll();
    std::vector<std::unique_ptr<THtNode>> Dropped;
    for (std::size_t i = 0; i < Children.size(); ++i) {
        THtNode* Child = Children[i];
        if (!IsColumnMarker(Child)) {
            BodyRoot->AddNode(Child);
            continue;
        }
        // Dropped owns the markers until the function returns, so their attributes can still be
        // read below.
        Dropped.emplace_back(Child);
        if (Child->Tag() != u"doc-colbegin")
            continue;
        std::size_t j = i + 1;
        while (j < Children.size() && !IsColumnMarker(Children[j]))
            ++j;
        // A region without content gets no div.
        if (j == i + 1)
            continue;
        auto Div = std::make_unique<THtmlNode>(QStringLiteral("div"));
        QString Style;
        if (Child->HasAttribute(u"cols")) {
            Style = QStringLiteral("column-count:") + Child->GetAttribute(u"cols") + QStringLiteral(";column-gap:")
                    + Child->GetAttribute(u"gap") + u';';
            if (Child->HasAttribute(u"rule"))
                Style += QStringLiteral("column-rule:0.5pt solid #000000;");
        }
        if (Child->HasAttribute(u"sl"))
            Style += QStringLiteral("margin-left:") + Child->GetAttribute(u"sl") + QStringLiteral("px;margin-right:")
                     + Child->GetAttribute(u"sr") + QStringLiteral("px;");
        Div->SetAttr(QStringLiteral("style"), Style);
        for (std::size_t k = i + 1; k < j; ++k)
            Div->AddNode(Children[k]);
        BodyRoot->AddNode(Div.release());
        // The children up to j are now in the div. The loop's own step then lands on the marker at
        // j, which may open the next region.
        i = j - 1;
    }
}
