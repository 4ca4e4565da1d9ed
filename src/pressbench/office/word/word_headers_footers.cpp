/*
 * Cuts the header and footer text of a Word document into six stories per section, turns those
 * with content into HTML items, and writes for a section which item shows on which pages.
 * ReadHeadersFooters fills StorySlots and calls NewHeaderFooter for stories that a section shows
 * itself. When the document properties were read, BuildSectionSlotLists then settles inheritance
 * between sections and fills SectionSlots, adding items where a story recurs under other margins.
 * AddSectionPlaceholders later writes from SectionSlots, or from the Headers and Footers lists if
 * SectionSlots is empty. Sections, FacingPages and DopRead must hold their final values before
 * ReadHeadersFooters runs, since they steer these choices.
 */
#include "pressbench/office/word/word_headers_footers.h"

#include "pressbench/css/style_indexer.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_sections.h"

#include <QBuffer>

#include <map>
#include <set>

namespace {

using wordbytes::U32;

// The slots in order: 0 even header, 1 odd header, 2 even footer, 3 odd footer, 4 first-page
// header, 5 first-page footer. Slots 1 and 3 serve all pages when there is no separate even story.
constexpr int SlotsPerSection = 6;

bool IsHeaderSlot(int Slot)
{
    return Slot == 0 || Slot == 1 || Slot == 4;
}

// Kind 1 means no restriction and gives an empty selector; 2 is the first page, 3 even pages, 4
// odd pages.
QString KindSelector(int Kind)
{
    switch (Kind) {
    case 2: return QStringLiteral("page:1;");
    case 3: return QStringLiteral("page:even;");
    case 4: return QStringLiteral("page:odd;");
    default: return {};
    }
}

// These values are codes and not distances, so a frame holding one has no usable coordinate. Zero
// is a code only vertically; horizontally it is a plain offset of nothing.
bool IsSpecialFramePosition(int V, bool Vertical)
{
    return (Vertical && V == 0) || V == -4 || V == -8 || V == -12 || V == -16 || V == -20;
}

}  // namespace

// Gives the bottom edge in px, from the top of the page, of a framed header paragraph that hangs
// below the top margin into the body, or -1 when there is no such frame. All six properties must
// be present. Example: with TopPx 96, a frame at 48 with a height of 80 ends at 128, which is past
// 96, so 128 is returned if it is also below Reach.
int TWordDocument::HeaderFrameBottom(const TWordPropertyList& P, const TWordSection& S) const
{
    const int RightEdge = S.PageWidthPx - S.RightPx;
    const int Reach = std::min(S.PageHeightPx - S.BottomPx, S.PageWidthPx - S.RightPx - S.LeftPx);
    const TWordProperty* Pc = FindSprm(P, 0x261B);
    const TWordProperty* Wrap = FindSprm(P, 0x2423);
    const TWordProperty* Height = FindSprm(P, 0x442B);
    const TWordProperty* Y = FindSprm(P, 0x8419);
    const TWordProperty* X = FindSprm(P, 0x8418);
    const TWordProperty* W = FindSprm(P, 0x841A);
    if (!Pc || !Wrap || !Height || !Y || !X || !W)
        return -1;
    const int PcByte = wordbytes::Byte(Pc->Operand, 0);
    // Bits 4-5 must hold 1. A byte of 192 or more has bits 6-7 both set and is turned down too,
    // which leaves 0, 1 or 2 for the horizontal test below.
    if (((PcByte >> 4) & 3) != 1 || PcByte >= 192 || wordbytes::Byte(Wrap->Operand, 0) != 1)
        return -1;
    // The top bit of the height word is not part of the measure, so it is masked off. The
    // positions that follow are signed: the word 0xFFFC must read as -4 for the special-value test
    // to match it.
    const int H = TwipsToPixels(SprmOperandU16(*Height) & 0x7FFF);
    const int Yv = qint16(SprmOperandU16(*Y));
    const int Xv = qint16(SprmOperandU16(*X));
    const int Wv = qint16(SprmOperandU16(*W));
    if (H == 0 || IsSpecialFramePosition(Yv, true) || IsSpecialFramePosition(Xv, false) || Wv <= 0)
        return -1;
    const int Top = TwipsToPixels(Yv);
    // With 0 or 1 in bits 6-7 the offset counts from the left margin, which is added here; with 2
    // it already counts from the page edge.
    const int Left = TwipsToPixels(Xv) + (((PcByte >> 6) & 3) < 2 ? S.LeftPx : 0);
    const int Width = TwipsToPixels(Wv);
    // The frame has to begin inside the top margin and overlap the text column sideways; one lying
    // wholly in a side margin takes no room from the body.
    if (Top <= 0 || Top > S.TopPx || Left >= RightEdge || Left + Width <= S.LeftPx)
        return -1;
    const int Bottom = Top + H;
    return Bottom > S.TopPx && Bottom < Reach ? Bottom : -1;
}

// Looks for a paragraph starting in [StartCp, EndCp) whose frame HeaderFrameBottom accepts.
// ParaCps and ParaRuns are read with one index, so they must stay parallel. A paragraph without a
// style is passed over.
bool TWordDocument::HeaderFrameReachesBody(qint64 StartCp, qint64 EndCp, const TWordSection& S) const
{
    for (std::size_t i = 0; i < ParaCps.size(); ++i)
        if (ParaCps[i].Start >= StartCp && ParaCps[i].Start < EndCp && ParaRuns[i].Style
            && HeaderFrameBottom(ParaRuns[i].Style->Effective, S) >= 0)
            return true;
    return false;
}

void TWordDocument::ReadHeadersFooters()
{
    // Cleared before the early return, so a document without header text leaves both lists empty
    // and AddSectionPlaceholders falls back to the item lists.
    StorySlots.clear();
    SectionSlots.clear();
    const TWordFcLcbPair Hdd = Fib.Pair(fclPlcfHdd);
    const qint64 HeaderLength = Fib.FibRgLw.size() > 5 ? Fib.FibRgLw[5] : 0;
    if (HeaderLength <= 0 || Hdd.fc == 0 || Hdd.lcb == 0)
        return;
    // The positions in the table count from the start of the header text, which lies behind the
    // main text and the footnotes; Base turns them into document positions.
    const qint64 Base = MainStoryLength() + (Fib.FibRgLw.size() > 4 ? Fib.FibRgLw[4] : 0);
    const QByteArray Table = wordbytes::ReadAt(*TableStream, Hdd.fc, Hdd.lcb);
    std::vector<qint64> Cps;
    // Only whole four-byte entries are taken; leftover bytes at the end are dropped.
    for (qint64 i = 0; i + 4 <= Table.size(); i += 4)
        Cps.push_back(U32(Table, i));
    const bool UseSlots = DopRead && !Sections.empty();
    // With facing pages known to be off, even stories stay in StorySlots but get no item and do
    // not turn the odd story into an odd-only one.
    const bool NoEven = DopRead && !FacingPages;
    // The first six entries belong to no section, so section j starts at entry 6 + 6 * j: section
    // 0 at 6, section 1 at 12. The last slot also needs the entry after it as its end, which the i
    // + 1 tests check separately.
    for (int j = 0; j < int(Sections.size()) && 6 + SlotsPerSection * (j + 1) <= int(Cps.size()); ++j) {
        const std::size_t At = std::size_t(6 + SlotsPerSection * j);
        const TWordSection& S = Sections[std::size_t(j)];
        StorySlots.resize(std::size_t(j) + 1);
        // This reference holds for one pass only, as the resize of the next pass may move the
        // elements.
        TWordSectionStories& Stories = StorySlots[std::size_t(j)];
        const auto Length = [&](int k) {
            const std::size_t i = At + std::size_t(k);
            return i + 1 < Cps.size() ? Cps[i + 1] - Cps[i] : 0;
        };
        // Worked out before the slots are walked, because the selector of slots 1 and 3 depends on
        // the stories in slots 0, 2, 4 and 5.
        const bool EvenHeader = Length(0) > 0 && !NoEven;
        const bool EvenFooter = Length(2) > 0 && !NoEven;
        const bool FirstHeader = Length(4) > 0;
        const bool FirstFooter = Length(5) > 0;
        for (int k = 0; k < SlotsPerSection; ++k) {
            TWordStorySlot& Slot = Stories[std::size_t(k)];
            const std::size_t i = At + std::size_t(k);
            if (i + 1 >= Cps.size())
                break;
            Slot.StartCp = Base + Cps[i];
            Slot.EndCp = Base + Cps[i + 1];
            Slot.Length = Cps[i + 1] - Cps[i];
            const QString Story = Slot.Length > 0 ? CpText(Slot.StartCp, Slot.EndCp) : QString();
            // For a story of nothing but blanks and control characters this becomes the number of
            // paragraph marks less one: three marks give 2. It stays -1 for other stories, also
            // when a cell mark (0x07) is present, since a table is not blank space.
            int ExtraBlank = -1;
            bool OnlyBlank = !Story.isEmpty();
            for (const QChar C : Story)
                OnlyBlank = OnlyBlank && C.unicode() <= 0x20 && C != QChar(0x07);
            if (OnlyBlank)
                ExtraBlank = int(Story.count(u'\r')) - 1;
            QString Trimmed = Story;
            Trimmed.replace(u'\r', u' ');
            // Strips everything up to 0x20, control characters included. A story with just a
            // picture mark therefore also counts as EmptyText, which is why Content tests for 0x01
            // and 0x08 itself.
            qsizetype a = 0, b = Trimmed.size();
            while (a < b && Trimmed[a].unicode() <= 0x20)
                ++a;
            while (b > a && Trimmed[b - 1].unicode() <= 0x20)
                --b;
            Slot.EmptyText = a == b;
            Slot.Content = !Slot.EmptyText || Story.contains(QChar(0x01)) || Story.contains(QChar(0x08));
            // A header without text can still matter when its frame pushes the body down.
            if (IsHeaderSlot(k) && !Slot.Content && Slot.Length > 0
                && HeaderFrameReachesBody(Slot.StartCp, Slot.EndCp, S))
                Slot.Content = true;
            // Blank paragraphs count as content once they would push the body below the top
            // margin, at 11 px each. With HeaderPx 48 and two extra blanks the limit is 70: a
            // TopPx of 60 keeps the story, one of 96 does not.
            if ((k == 0 || k == 1) && !Slot.Content && ExtraBlank > 0 && S.TopPx < S.HeaderPx + 11 * ExtraBlank)
                Slot.Content = true;
            // The tests from here on skip only the making of an item. Positions, Length and
            // Content are already stored, so BuildSectionSlotLists can still find the story and
            // make an item for it later.
            if (!Slot.Content)
                continue;
            if ((k == 4 || k == 5) && !S.TitlePage)
                continue;
            if (j > 0 && S.Bkc < 2)
                continue;
            if ((k == 0 || k == 2) && NoEven)
                continue;
            int Kind = 1;
            switch (k) {
            case 0:
            case 2: Kind = 3; break;
            // The odd story is limited to odd pages only if an even story exists; otherwise it
            // serves both sides as Kind 1.
            case 1: Kind = EvenHeader ? 4 : 1; break;
            case 3: Kind = EvenFooter ? 4 : 1; break;
            default: Kind = 2; break;
            }
            QString Selector;
            // In the first section, or when slot lists will be built, the selector follows from
            // the kind alone. An unrestricted story beside a first-page story starts at page 2.
            if (j == 0 || UseSlots) {
                Selector = KindSelector(Kind);
                if (Kind == 1 && (IsHeaderSlot(k) ? FirstHeader : FirstFooter))
                    Selector = QStringLiteral("page:2+;");
            } else if (k < 4) {
                // Without the document properties a later section is treated as if it began on
                // page j + 1. For j = 2 that is page 3: an odd story gets "page:3+;", an even one
                // "page:0;".
                const bool Shows = Kind == 1 || Kind == 2 || (Kind == 4 && j % 2 == 0) || (Kind == 3 && j % 2 == 1);
                Selector = Shows ? QStringLiteral("page:%1+;").arg(j + 1) : QStringLiteral("page:0;");
            } else if (S.TitlePage) {
                Selector = QStringLiteral("page:%1;").arg(j + 1);
            }
            Slot.Object = NewHeaderFooter(j, k, Kind, Selector, Slot.StartCp, Slot.EndCp, j, Slot.EmptyText);
        }
    }
    // Has to wait until all sections are read, because it looks up stories through StorySlots.
    if (UseSlots)
        BuildSectionSlotLists();
    // NewHeaderFooter leaves these flags set after its last story, so they are reset here, after
    // both places that call it, before other text is converted.
    HeaderFooterMode = FooterMode = ObjectOnlyStory = EvenPageStory = false;
}

// Converts one story in a detached tree and files it as a new item in Headers or Footers, which
// owns it; the returned pointer is only borrowed. StorySection says where the text comes from,
// GeometrySection whose margins apply; they differ when a section inherits a story but has its own
// margins.
TWordPageHeaderFooter* TWordDocument::NewHeaderFooter(int StorySection, int Slot, int Kind, const QString& Selector,
                                                      qint64 StartCp, qint64 EndCp, int GeometrySection, bool EmptyText)
{
    const bool Header = IsHeaderSlot(Slot);
    auto Owned = std::make_unique<TWordPageHeaderFooter>(this);
    TWordPageHeaderFooter* Item = Owned.get();
    Item->Section = StorySection;
    Item->IsHeader = Header;
    Item->Kind = quint8(Kind);
    THtHeaderFooterList& List = Header ? *Headers : *Footers;
    List.Add(std::move(Owned));
    // Count is taken after Add, so names start at header1 and footer1 and are distinct within each
    // list.
    Item->RefName = (Header ? QStringLiteral("header") : QStringLiteral("footer")) + QString::number(List.Count());

    const TWordSection& G = Sections[std::size_t(GeometrySection)];
    QString Geometry = Header ? QStringLiteral("margin-top:%1px;").arg(G.HeaderPx)
                              : QStringLiteral("margin-bottom:%1px;bottom:0;").arg(G.FooterPx);
    const bool Even = Selector == u"page:even;" && G.HasEvenMargins;
    Geometry += QStringLiteral("padding-left:%1px;padding-right:%2px;")
                    .arg(Even ? G.EvenLeftPx : G.LeftPx)
                    .arg(Even ? G.EvenRightPx : G.RightPx);
    Item->Selector = Selector + Geometry;

    // The page geometry goes into members before the conversion starts, so that the code run by
    // CPRangeToHTML finds the values of this section and not those of the previous item.
    HeaderDistancePx = G.HeaderPx;
    HeaderTopMarginPx = G.TopPx;
    HeaderLeftMarginPx = G.LeftPx;
    HeaderRightEdge = G.PageWidthPx - G.RightPx;
    HeaderReach = std::min(G.PageHeightPx - G.BottomPx, G.PageWidthPx - G.RightPx - G.LeftPx);
    HeaderSection = GeometrySection;
    HeaderPageWidthPx = G.PageWidthPx;
    HeaderPageHeightPx = G.PageHeightPx;
    HeaderBottomMarginPx = G.BottomPx;

    // The conversion writes through Current and BodyRoot, so the caller's values are saved here
    // and put back at the end; otherwise later output would go into a tree that is gone once
    // Holder is destroyed.
    THtmlNode* SavedCurrent = Current;
    THtmlNode* SavedBody = BodyRoot;
    const bool SavedMain = InMainStory;
    auto Holder = std::make_unique<THtmlNode>();
    THtmlNode* Div = new THtmlNode(QStringLiteral("div"));
    Holder->AddNode(Div);
    Div->SetAttr(QStringLiteral("class"), Header ? QStringLiteral("pageheader") : QStringLiteral("pagefooter"));
    Div->SetAttr(QStringLiteral("id"), Item->RefName);
    Div->SetAttr(QStringLiteral("style"), Item->Selector);
    Current = Div;
    BodyRoot = Div;
    InMainStory = false;
    HeaderFooterMode = true;
    FooterMode = !Header;
    ObjectOnlyStory = EmptyText;
    EvenPageStory = Kind == 3;
    FrameRunLength = 0;
    HeaderBottom = 0;
    // Emptied before and after the conversion, so a field left open in one story cannot run on
    // into another.
    Fields.clear();
    CPRangeToHTML(StartCp, EndCp);
    Fields.clear();
    // Must come before GetInnerHTML, since the item keeps the HTML text and not the nodes.
    ApplyExtraLeading(Holder.get());
    // HeaderBottom was zeroed above, so a larger value comes from this story. The block starts at
    // HeaderPx, hence the subtraction: HeaderPx 48 and HeaderBottom 128 give a min-height of 80px
    // when TopPx is less than 128.
    if (std::max(G.HeaderPx, G.TopPx) < HeaderBottom)
        Div->SetAttr(QStringLiteral("style"),
                     Div->GetAttribute(u"style") + QStringLiteral("min-height:%1px;").arg(HeaderBottom - G.HeaderPx));
    Item->HTML = Holder->GetInnerHTML();
    ListStack.clear();
    Current = SavedCurrent;
    BodyRoot = SavedBody;
    InMainStory = SavedMain;
    return Item;
}

// Works out for each section which items it shows, taking a missing story from an earlier section.
// A section that starts a new page (or the first one) gets a list of its own; others take over the
// list before them.
void TWordDocument::BuildSectionSlotLists()
{
    // Items by story and margins, so sections that agree in both share one. Section 2 inheriting
    // the odd header of section 0 with the same 48, 96, 96 finds "0/1/48,96,96" and makes nothing
    // new.
    std::map<QString, TWordPageHeaderFooter*> Index;
    const auto Key = [this](int StorySection, int Slot, int GeometrySection) {
        const TWordSection& G = Sections[std::size_t(GeometrySection)];
        const bool Header = IsHeaderSlot(Slot);
        QString K = QStringLiteral("%1/%2/%3,%4,%5")
                        .arg(StorySection)
                        .arg(Slot)
                        .arg(Header ? G.HeaderPx : G.FooterPx)
                        .arg(G.LeftPx)
                        .arg(G.RightPx);
        if ((Slot == 0 || Slot == 2) && G.HasEvenMargins)
            K += QStringLiteral(",e%1,%2").arg(G.EvenLeftPx).arg(G.EvenRightPx);
        return K;
    };
    for (int j = 0; j < int(StorySlots.size()); ++j)
        for (int k = 0; k < SlotsPerSection; ++k)
            if (TWordPageHeaderFooter* O = StorySlots[std::size_t(j)][std::size_t(k)].Object)
                Index[Key(j, k, j)] = O;

    // The nearest section at or before Section whose story in Slot is not
    // empty; -1 when none.
    const auto Story = [this](int Section, int Slot) {
        // The search goes by Length, not Content: a story holding just an empty paragraph ends it,
        // so a section can blank out an inherited header. Starting at the last stored slot covers
        // a table with fewer sections than Sections.
        for (int s = std::min(Section, int(StorySlots.size()) - 1); s >= 0; --s)
            if (StorySlots[std::size_t(s)][std::size_t(Slot)].Length > 0)
                return s;
        return -1;
    };
    // Index 0 is headers, 1 footers. Both are carried from section to section, so that a "-" entry
    // can be written when something shown earlier no longer applies.
    std::array<bool, 2> HadFirst{};
    std::array<std::set<int>, 2> ShownKinds;
    // Sized once for all sections, which keeps the reference Out and the look back at section i -
    // 1 valid.
    SectionSlots.assign(Sections.size(), {});
    for (int i = 0; i < int(Sections.size()); ++i) {
        const TWordSection& S = Sections[std::size_t(i)];
        TWordSectionSlots& Out = SectionSlots[std::size_t(i)];
        if (i == 0 || S.Bkc >= 2) {
            for (int Side = 0; Side < 2; ++Side) {
                const bool Header = Side == 0;
                bool AddedHere = false;
                // Adds the entry for one slot: the item if the nearest story has content, a "-" if
                // it has none but this kind was shown on this side before, otherwise nothing.
                const auto AddSlot = [&](int Slot, const QString& Selector) {
                    const int StorySection = Story(i, Slot);
                    const TWordStorySlot* Found =
                        StorySection < 0 ? nullptr : &StorySlots[std::size_t(StorySection)][std::size_t(Slot)];
                    int Kind = 1;
                    if (Slot == 0 || Slot == 2)
                        Kind = 3;
                    else if (Slot >= 4)
                        Kind = 2;
                    else if (FacingPages || Selector == u"page:odd;")
                        Kind = 4;
                    else if (Selector == u"page:even;")
                        Kind = 3;
                    if (Found && Found->Content) {
                        const QString K = Key(StorySection, Slot, i);
                        TWordPageHeaderFooter* O = Index.count(K) ? Index[K] : nullptr;
                        // Reached when an inherited story meets new margins, or when the first
                        // pass skipped the story, for example in a section that does not start a
                        // new page.
                        if (!O) {
                            O = NewHeaderFooter(StorySection, Slot, Kind, Selector, Found->StartCp, Found->EndCp, i,
                                                Found->EmptyText);
                            Index[K] = O;
                        }
                        Out.push_back({Header, O->RefName, Selector});
                        ShownKinds[std::size_t(Side)].insert(Kind);
                        AddedHere = true;
                    } else if (ShownKinds[std::size_t(Side)].count(Kind)) {
                        Out.push_back({Header, QStringLiteral("-"), Selector});
                        AddedHere = true;
                    }
                };
                // Side 0 gives slots 0 and 1, side 1 slots 2 and 3; the first-page slot is 4 +
                // Side.
                if (FacingPages) {
                    AddSlot(2 * Side, QStringLiteral("page:even;"));
                    AddSlot(2 * Side + 1, QStringLiteral("page:odd;"));
                } else if (S.HasEvenMargins) {
                    AddSlot(2 * Side + 1, QStringLiteral("page:even;"));
                    AddSlot(2 * Side + 1, QStringLiteral("page:odd;"));
                } else {
                    AddSlot(2 * Side + 1, QString());
                }
                const int FirstSlot = 4 + Side;
                if (S.TitlePage) {
                    const int FirstSection = Story(i, FirstSlot);
                    if (FirstSection >= 0 && StorySlots[std::size_t(FirstSection)][std::size_t(FirstSlot)].Content) {
                        AddSlot(FirstSlot, QStringLiteral("page:1;"));
                        HadFirst[std::size_t(Side)] = true;
                    } else if (HadFirst[std::size_t(Side)] || AddedHere || !ShownKinds[std::size_t(Side)].empty()) {
                        Out.push_back({Header, QStringLiteral("-"), QStringLiteral("page:1;")});
                    }
                } else if (HadFirst[std::size_t(Side)] && !AddedHere && !FacingPages) {
                    Out.push_back({Header, QStringLiteral("-"), QStringLiteral("page:1;")});
                }
            }
        } else {
            // A section that goes on within a page keeps the entries of the one before, except
            // those for a first page, which it does not have itself.
            for (const TWordSectionSlot& Slot : SectionSlots[std::size_t(i - 1)])
                if (Slot.PageSelector != u"page:1;")
                    Out.push_back(Slot);
            for (int Side = 0; Side < 2; ++Side) {
                const bool Header = Side == 0;
                const bool Copied = std::any_of(Out.begin(), Out.end(),
                                                [Header](const TWordSectionSlot& S) { return S.IsHeader == Header; });
                if (HadFirst[std::size_t(Side)] && !Copied && !FacingPages)
                    Out.push_back({Header, QStringLiteral("-"), QStringLiteral("page:1;")});
            }
        }
    }
}

// Writes one header or footer child per entry, with the item name in ref and the page selector in
// style. A section outside the list adds nothing.
void TWordDocument::AddSectionSlots(THtmlNode* Node, int Section)
{
    if (Section < 0 || Section >= int(SectionSlots.size()))
        return;
    for (const TWordSectionSlot& Slot : SectionSlots[std::size_t(Section)]) {
        THtmlNode* Child = new THtmlNode(Slot.IsHeader ? QStringLiteral("header") : QStringLiteral("footer"));
        Node->AddNode(Child);
        Child->SetAttr(QStringLiteral("ref"), Slot.Ref);
        Child->SetAttr(QStringLiteral("style"), Slot.PageSelector);
    }
}

void TWordDocument::AddSectionPlaceholders(THtmlNode* Node, int Section)
{
    if (!SectionSlots.empty()) {
        AddSectionSlots(Node, Section);
        return;
    }
    for (THtHeaderFooterList* List : {Headers.get(), Footers.get()}) {
        const bool Header = List == Headers.get();
        const auto Add = [&](int i) {
            auto* Item = static_cast<TWordPageHeaderFooter*>(List->GetItem(i));
            // The first section takes every kind, but an even story only if it is its own; later
            // sections take all except first-page stories.
            if (Section == 0 ? !(Item->Kind == 1 || Item->Kind == 2 || Item->Kind == 4
                                 || (Item->Kind == 3 && Item->Section == 0))
                             : Item->Kind == 2)
                return;
            THtmlNode* Child = new THtmlNode(Header ? QStringLiteral("header") : QStringLiteral("footer"));
            Node->AddNode(Child);
            Child->SetAttr(QStringLiteral("ref"), Item->RefName);
            Child->SetAttr(QStringLiteral("style"), HeaderFooterSlotCSS(*Item));
        };
        // Later sections walk the list backwards, so the items added last come first.
        if (Section == 0)
            for (int i = 0; i < List->Count(); ++i)
                Add(i);
        else
            for (int i = List->Count() - 1; i >= 0; --i)
                Add(i);
    }
}

// Writes how page numbering goes on at this section. Whether anything is written is decided for
// the document as a whole, so either all valid sections get a page-number or none does.
void TWordDocument::SectionPageNumberAttrs(THtmlNode* Node, int Section)
{
    if (Section < 0 || Section >= int(Sections.size()))
        return;
    bool Write = false;
    // With facing pages the numbers decide which side a page is on, so they are left out only for
    // a single section without a restart.
    if (DopRead && FacingPages)
        Write = !(Sections.size() == 1 && !Sections[0].PgnRestart);
    else
        Write = (HasEvenMarginSections && (Sections.size() > 1 || Sections[0].PgnRestart)) || NumberingRestarts;
    if (!Write)
        return;
    const TWordSection& S = Sections[std::size_t(Section)];
    // A restart gives the number itself and returns, so page-side is written only for sections
    // that continue the count.
    if (S.PgnRestart) {
        Node->SetAttr(QStringLiteral("page-number"), QString::number(S.PgnStart));
        return;
    }
    Node->SetAttr(QStringLiteral("page-number"), QStringLiteral("continue"));
    if (Section > 0 && (S.Bkc == 3 || S.Bkc == 4))
        Node->SetAttr(QStringLiteral("page-side"), S.Bkc == 3 ? QStringLiteral("even") : QStringLiteral("odd"));
}

void TWordDocument::SectionEvenMarginsAttr(THtmlNode* Node, int Section)
{
    if (Section < 0 || Section >= int(Sections.size()) || !Sections[std::size_t(Section)].HasEvenMargins)
        return;
    const TWordSection& S = Sections[std::size_t(Section)];
    // The order is top, right, bottom, left, as in the CSS margin shorthand.
    Node->SetAttr(QStringLiteral("margins-even"), QStringLiteral("%1px %2px %3px %4px")
                                                      .arg(S.EvenTopPx)
                                                      .arg(S.EvenRightPx)
                                                      .arg(S.EvenBottomPx)
                                                      .arg(S.EvenLeftPx));
}

void TWordDocument::GetStyles(QString& CSS)
{
    TFastString Out;
    Out.Add(u".part {color: black; background: white");
    if (BehindText)
        Out.Add(u"; z-index: 0; isolation: isolate");
    // The page rule is built from the first section alone. Without sections the fixed size below
    // and the document's own margin members stand in.
    const TWordSection First = Sections.empty() ? TWordSection{} : Sections.front();
    const int W = Sections.empty() ? 794 : First.PageWidthPx;
    const int H = Sections.empty() ? 1123 : First.PageHeightPx;
    // The leading brace closes the .part rule opened above, so additions to that rule must go
    // before this line.
    Out.Add(u"} @page {size: ").Add(PageSizeCSS(float(W), float(H)));
    Out.Add(QStringLiteral("; margin: %1px %2px %3px %4px}")
                .arg(Sections.empty() ? MarginTopPx : First.TopPx)
                .arg(Sections.empty() ? MarginRightPx : First.RightPx)
                .arg(Sections.empty() ? MarginBottomPx : First.BottomPx)
                .arg(Sections.empty() ? MarginLeftPx : First.LeftPx));
    Out.Add(u".pageheader {position: running(heading); font-size: 10px; left: 0%; width: 100%; "
            u"box-sizing:border-box }\r\n");
    Out.Add(u".pagefooter {position: running(footer); font-size: 10px; left: 0%; width: 100%; "
            u"box-sizing:border-box}\r\n");
    Out.Add(u".pagenum:before {content:counter(page)} .pagecount:before {content:counter(pagecount)}\r\n");
    Out.Add(u"@media print {.docheader, .docfooter {display: none}}");
    // Follows the .part rule with the same specificity, so in print it overrides the white
    // background.
    if ((Headers && Headers->Count() > 0) || (Footers && Footers->Count() > 0))
        Out.Add(u" @media print {.part {background: transparent}}");
    Out.Add(u"@media screen {.pageheader, .pagefooter {display: none}} ");
    Out.Add(u" div {tab-interval: 48px} span {white-space: pre-wrap} h1,h2,h3,h4,h5 {margin:0}");
    // A pixel is 15 twips: a default tab of 360 gives 24px and a second div rule that overrides
    // the 48px one above. Headings, list items and cells get the rule in either case, as the one
    // above covers only div.
    if (UsesTabs) {
        const QString T = DefaultTabTwips > 0 ? FloatToStrDec(2, DefaultTabTwips / 15.0) + QStringLiteral("px")
                                              : QStringLiteral("48px");
        if (T != u"48px")
            Out.Add(u" div {tab-interval: ").Add(T).Add(u"}");
        Out.Add(u" h1,h2,h3,h4,h5,h6,li,td,th {tab-interval: ").Add(T);
        Out.Add(u"} div,p,h1,h2,h3,h4,h5,h6,li,td,th {tab-origin: 0px}");
        Out.Add(u" div,p,h1,h2,h3,h4,h5,h6,li,td,th {tab-wrap: 0px}");
    }
    // Added last, so on equal specificity these rules win over the fixed ones above.
    if (StyleIndexer) {
        Out.Add(u"\r\n").Add(DocumentCss).Add(StyleIndexer->AsString()).Add(ListMarkerCss());
    }
    CSS = Out.AsString();
}
