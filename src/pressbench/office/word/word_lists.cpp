/*
 * Decodes the list tables of a binary Word document and turns list paragraphs into nested HTML
 * lists. ReadLists must run first: it fills the formats, levels and overrides that ListLevel
 * resolves and the other methods look up. OpenListItem then takes the paragraphs in document
 * order, because it advances the counters in each override and keeps the open lists on ListStack.
 * MoveOutOfList closes those lists for a paragraph that is not an item. ListLabelText and
 * ListMarkerCss both expand a level's number text, one into a finished label and the other into
 * style rules matched by the class set on a list.
 */
#include "pressbench/office/word/word_lists.h"

#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/list_numbering.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_props_css.h"
#include "pressbench/office/word/word_story.h"

#include <QBuffer>

#include <algorithm>

namespace {

using wordbytes::Byte;
using wordbytes::U16;
using wordbytes::U32;

// Fixed part of a level record; paragraph modifiers, character modifiers and the number text
// follow it, in that order.
constexpr int LevelHeaderSize = 28;
constexpr int MaxLevels = 9;

// One level record at Pos of Bytes; Pos moves past it. False when it does
// not fit.
bool ReadLevel(const QByteArray& Bytes, qint64& Pos, TWordListLevel& Level)
{
    if (Pos + LevelHeaderSize > Bytes.size())
        return false;
    Level.Start = qint32(U32(Bytes, Pos));
    Level.Format = Byte(Bytes, Pos + 4);
    Level.Alignment = Byte(Bytes, Pos + 5) & 3;
    Level.Follow = Byte(Bytes, Pos + 15);
    // The two sizes are stored character first, but the data they describe comes paragraph first.
    const int CharBytes = Byte(Bytes, Pos + 24);
    const int ParaBytes = Byte(Bytes, Pos + 25);
    Pos += LevelHeaderSize;
    // The decoder gets its own cursor. Pos advances by the declared sizes instead, so a property
    // list that ends early or overruns does not shift the next part.
    int At = int(Pos);
    ReadWordProperties(Level.ParaProps, Bytes, At, false, ParaBytes);
    Pos += ParaBytes;
    At = int(Pos);
    ReadWordProperties(Level.CharProps, Bytes, At, false, CharBytes);
    Pos += CharBytes;
    // A length that lies past the end reads as 0, and the check after it still fails because Pos
    // has then passed the end of Bytes.
    const int Length = U16(Bytes, Pos);
    Pos += 2;
    if (Pos + 2 * Length > Bytes.size())
        return false;
    Level.NumberText.resize(Length);
    for (int i = 0; i < Length; ++i)
        Level.NumberText[i] = QChar(U16(Bytes, Pos + 2 * i));
    Pos += 2 * Length;
    return true;
}

// Counts in letters without a zero digit, hence the decrement before each division. 26 gives Z,
// and 28 becomes 27, yields B with 1 left over, then A, so AB. Zero and negative values give an
// empty string.
QString Letters(int Value)
{
    QString Out;
    while (Value > 0) {
        --Value;
        Out.prepend(QChar(u'A' + Value % 26));
        Value /= 26;
    }
    return Out;
}

bool IsListTag(const THtNode* Node)
{
    return Node && (Node->Tag() == u"ol" || Node->Tag() == u"ul");
}

// Enclosing table cell, or null for a null node. Comparing two results tells whether two nodes
// share a cell, with null standing for no cell.
THtNode* CellOf(const THtNode* Node)
{
    return Node ? Node->UpTo({u"td", u"th"}) : nullptr;
}

}  // namespace

// Formats 1 and 2 give Roman numerals and the listed others give letters; 2, 4, 58 and 60 are the
// lower-case ones. Any other format gives plain digits. Format 4 with value 27 gives aa.
QString WordListNumberText(int Format, int Value)
{
    switch (Format) {
    case 1:
    case 2: {
        if (Value < 1 || Value > 3999)
            return QString::number(Value);
        const QString Roman = IntToRoman(Value);
        return Format == 2 ? Roman.toLower() : Roman;
    }
    case 3:
    case 4:
    case 6:
    case 7:
    case 22:
    case 58:
    case 59:
    case 60:
    case 61: {
        // Letters would return an empty string here, so digits are used instead.
        if (Value < 1)
            return QString::number(Value);
        const QString L = Letters(Value);
        return Format == 4 || Format == 58 || Format == 60 ? L.toLower() : L;
    }
    default: return QString::number(Value);
    }
}

QString CssStringLiteral(const QString& Text)
{
    QString Out = QStringLiteral("\"");
    for (const QChar C : Text) {
        const char16_t U = C.unicode();
        // The space after the hex digits ends the escape. Without it a following character such as
        // a would be read as one more digit: a quote and then a becomes \22, a space, a.
        if (U == u'"' || U == u'\\' || U == u'<' || U == u'>' || U < 0x20 || U == 0x7F)
            Out += u'\\' + QString::number(U, 16) + u' ';
        else
            Out += C;
    }
    return Out + u'"';
}

void TWordDocument::ReadLists()
{
    ListFormats.clear();
    ListLevels.clear();
    ListOverrides.clear();
    const TWordFcLcbPair Lst = Fib.Pair(fclPlfLst);
    const TWordFcLcbPair Lfo = Fib.Pair(fclPlfLfo);
    // Both tables are needed: an override without formats has nothing to refer to, and paragraphs
    // name overrides, not formats.
    if (Lst.fc == 0 || Lst.lcb == 0 || Lfo.fc == 0 || Lfo.lcb == 0)
        return;
    // The level records come after the format entries and are not counted in Lst.lcb, so the
    // stream's size is passed as the length.
    const QByteArray Bytes = wordbytes::ReadAt(*TableStream, Lst.fc, TableStream->size());
    const int Count = U16(Bytes, 0);
    qint64 Pos = 2;
    int LevelCount = 0;
    for (int i = 0; i < Count && Pos + 28 <= Bytes.size(); ++i, Pos += 28) {
        TWordListFormat F;
        F.ListId = qint32(U32(Bytes, Pos));
        F.Simple = Byte(Bytes, Pos + 26) & 1;
        // Levels of all lists share one vector. A simple list, a nine-level list and another
        // simple list start at 0, 1 and 10, and 11 records are then expected.
        F.FirstLevel = LevelCount;
        LevelCount += F.Simple ? 1 : MaxLevels;
        ListFormats.push_back(F);
    }
    for (int i = 0; i < LevelCount; ++i) {
        TWordListLevel Level;
        if (!ReadLevel(Bytes, Pos, Level))
            break;
        ListLevels.push_back(std::move(Level));
    }

    const QByteArray O = wordbytes::ReadAt(*TableStream, Lfo.fc, Lfo.lcb);
    // The stored count is capped by how many 16-byte entries the data could hold.
    const quint32 OCount = std::min<quint32>(U32(O, 0), quint32(O.size() / 16));
    qint64 OPos = 4;
    for (quint32 i = 0; i < OCount && OPos + 16 <= O.size(); ++i, OPos += 16) {
        TWordListOverrideData D;
        D.ListId = qint32(U32(O, OPos));
        D.Kept = Byte(O, OPos + 13);
        D.Levels.resize(std::min(int(Byte(O, OPos + 12)), MaxLevels));
        // The first format with a matching id wins; without a match Definition stays -1 and
        // OpenListItem ignores the override.
        for (std::size_t k = 0; k < ListFormats.size(); ++k)
            if (ListFormats[k].ListId == D.ListId) {
                D.Definition = int(k);
                break;
            }
        ListOverrides.push_back(std::move(D));
    }
    // Level overrides lie behind all the 16-byte entries, in the same order, so they need a second
    // pass. It relies on Levels having been sized in the first one.
    for (TWordListOverrideData& D : ListOverrides) {
        OPos += 4;
        for (TWordLevelOverride& L : D.Levels) {
            if (OPos + 8 > O.size())
                return;
            L.Start = qint32(U32(O, OPos));
            const quint32 Flags = U32(O, OPos + 4);
            // The low four bits hold the level and the next two the flags: 0x32 means level 2 with
            // both a start value and formatting.
            L.Level = int(Flags & 0xF);
            L.StartAt = Flags & 0x10;
            L.Formatting = Flags & 0x20;
            OPos += 8;
            // A full level record follows the eight bytes just when the formatting flag is set, so
            // OPos is right for the next entry only if it is read here.
            if (L.Formatting && !ReadLevel(O, OPos, L.Record))
                return;
            // Formatting without a start value takes the start from the definition. The negative
            // argument is needed because a plain lookup would find this very record, as its Level
            // and Formatting are already set.
            if (L.Formatting && !L.StartAt && L.Record.Format != 23 && D.Definition >= 0)
                if (const TWordListLevel* Def = ListLevel(-1 - int(&D - ListOverrides.data()), L.Level))
                    L.Record.Start = Def->Start;
        }
    }
}

// Override < 0 asks for the definition's level of override -1 - Override.
const TWordListLevel* TWordDocument::ListLevel(int Override, int Level) const
{
    // Index 3 is passed as -4 to skip the override's own records, and -1 - (-4) restores 3.
    const bool DefinitionOnly = Override < 0;
    if (DefinitionOnly)
        Override = -1 - Override;
    if (Override < 0 || Override >= int(ListOverrides.size()) || Level < 0 || Level >= MaxLevels)
        return nullptr;
    const TWordListOverrideData& D = ListOverrides[std::size_t(Override)];
    // A formatting record in the override replaces the definition's level as a whole.
    if (!DefinitionOnly)
        for (const TWordLevelOverride& L : D.Levels)
            if (L.Level == Level && L.Formatting)
                return &L.Record;
    if (D.Definition < 0)
        return nullptr;
    const TWordListFormat& F = ListFormats[std::size_t(D.Definition)];
    // A simple list stores one record, so its deeper levels have none and give null.
    const int Index = F.FirstLevel + (F.Simple ? 0 : Level);
    if (F.Simple && Level > 0)
        return nullptr;
    return Index < int(ListLevels.size()) ? &ListLevels[std::size_t(Index)] : nullptr;
}

// Expands a level's number text. Characters 0 to 8 are placeholders for the number of that level
// and the rest is copied, up to 64 characters in all. With decimal levels starting at 1 and
// counters 2 and 3, placeholder 0, a dot and placeholder 1 give 2.3. Override must be a real
// index, not the negative form ListLevel accepts, since it also indexes ListOverrides directly.
QString TWordDocument::ListLabelText(int Override, int Level) const
{
    const TWordListLevel* Record = ListLevel(Override, Level);
    if (!Record)
        return {};
    const TWordListOverrideData& D = ListOverrides[std::size_t(Override)];
    QString Out;
    for (const QChar C : Record->NumberText.left(64)) {
        if (C.unicode() > 8) {
            Out += C;
            continue;
        }
        // A placeholder for a level deeper than the item's own is read as the item's level.
        const int K = std::min(int(C.unicode()), Level);
        // Counters hold how many items were seen, from 1, so the level's start is added less one:
        // counter 3 with start 5 shows 7. A level not yet counted shows as its first item.
        const int Counter = std::max(D.Counters[std::size_t(K)], 1);
        if (const TWordListLevel* At = ListLevel(Override, K))
            Out += WordListNumberText(At->Format, Counter + At->Start - 1);
        else
            Out += QString::number(Counter);
    }
    return Out;
}

// Makes the current paragraph a list item, advances the counters and moves the item into a
// matching list, opened if needed. On each early return before the item is made, the paragraph and
// the counters stay as they were and Numbered is false.
void TWordDocument::OpenListItem(const TWordPropertyList& Para, bool& Numbered)
{
    Numbered = false;
    if (Para.istd >= 1 && Para.istd <= 9)
        return;
    if (const TWordProperty* Outline = FindSprm(Para, 0x2640);
        Outline && quint8(wordbytes::Byte(Outline->Operand, 0)) <= 5)
        return;
    const TWordProperty* Ilfo = FindSprm(Para, 0x460B);
    const TWordProperty* Ilvl = FindSprm(Para, 0x260A);
    if (!Ilfo || !Ilvl)
        return;
    int Override = SprmOperandU16(*Ilfo);
    if (Override == 0 || Override == 0xF801)
        return;
    // Values from 0xF802 up are negative 16-bit numbers whose absolute value is the one-based
    // override: 0xFFFF means 1 and 0xFFFE means 2.
    if (Override >= 0xF802)
        Override = -qint16(quint16(Override));
    const int Index = Override - 1;
    if (Index < 0 || Index >= int(ListOverrides.size()) || ListOverrides[std::size_t(Index)].Definition < 0)
        return;
    const int Level = quint8(wordbytes::Byte(Ilvl->Operand, 0));
    if (Level == 12 || Level >= MaxLevels)
        return;
    const TWordListLevel* Record = ListLevel(Index, Level);
    // Format 23 has no number to show, so such levels end up in a ul without a num attribute.
    Numbered = Record && Record->Format != 23;

    THtmlNode* Item = Current;
    // A paragraph that is already a div is retagged in place and keeps its content; otherwise a
    // new li is added and made current.
    if (IsWordTag(Item, u"div")) {
        Item->SetTag(QStringLiteral("li"));
    } else {
        Item = AddElement(QStringLiteral("li"));
        SetCurrent(Item);
    }
    if (Record) {
        QString Css;
        ParaSprmsToCss(Record->ParaProps, false, *this, Css, false, true);
        Item->SetAttr(QStringLiteral("style"), Css);
    }
    TWordListOverrideData& D = ListOverrides[std::size_t(Index)];
    // Levels that were skipped count as having one item. A first item at level 2 leaves the
    // counters at 1, 1, 1.
    for (int k = 0; k < Level; ++k)
        if (D.Counters[std::size_t(k)] == 0)
            D.Counters[std::size_t(k)] = 1;
    ++D.Counters[std::size_t(Level)];
    // Deeper levels restart after an item of this one: 2, 3, 1 followed by a level 0 item becomes
    // 3, 0, 0.
    for (int k = Level + 1; k < 11; ++k)
        D.Counters[std::size_t(k)] = 0;
    if (Numbered) {
        // The label reads the counters, so this has to come after they are updated.
        Item->SetAttr(QStringLiteral("num"), ListLabelText(Index, Level));
        ItemLevel = Record;
    }

    // Nesting.
    while (!ListStack.empty()) {
        THtNode* ListCell = CellOf(ListStack.back().List);
        if (!ListCell || Item->HasAsParent(ListCell))
            break;
        ListStack.pop_back();
    }
    // The item already sits in the right open list, so nothing has to move.
    if (!ListStack.empty() && ListStack.back().Override == Index && ListStack.back().Level == Level
        && Item->Parent() == ListStack.back().List)
        return;
    THtmlNode* Parent = Item->Parent() ? Item->Parent()->AsHtmlNode() : Current;
    THtmlNode* List = nullptr;
    // Looks for the list to use. The same override and level is reused, and a shallower level of
    // the same override becomes the parent. Anything else is closed, with its parent as the next
    // candidate. With levels 0 and 2 open, an item of level 1 closes 2 and opens a new list inside
    // 0.
    while (!ListStack.empty()) {
        const TWordListStackItem& Top = ListStack.back();
        if (Top.Override == Index && Top.Level == Level) {
            List = Top.List;
            break;
        }
        if (Top.Override == Index && Top.Level < Level) {
            Parent = Top.List;
            break;
        }
        Parent = Top.List->Parent() ? Top.List->Parent()->AsHtmlNode() : Parent;
        ListStack.pop_back();
    }
    if (!List) {
        // A candidate that does not contain the item is dropped for the item's own parent.
        if (Parent != Item->Parent() && !Item->HasAsParent(Parent))
            Parent = Item->Parent()->AsHtmlNode();
        List = new THtmlNode(Numbered ? QStringLiteral("ol") : QStringLiteral("ul"));
        Parent->AddNode(List);
        if (Record) {
            if (Record->Start != 1)
                List->SetAttr(QStringLiteral("start"), QString::number(Record->Start));
            if (Numbered)
                List->SetAttr(QStringLiteral("style"),
                              QStringLiteral("list-style-type:") + WordNumberFormatToCss(Record->Format) + u';');
            // ListMarkerCss builds its selectors from the same two numbers; the two patterns must
            // agree.
            List->SetAttr(QStringLiteral("class"), QStringLiteral("lfm%1_%2").arg(Index + 1).arg(Level));
        }
        const int Counter = D.Counters[std::size_t(Level)];
        // Numbering that resumes in a new list element needs an explicit start, which replaces the
        // one set above: start 5 and counter 3 give 7.
        if (Counter > 1)
            List->SetAttr(QStringLiteral("start"), QString::number(Record ? Counter + Record->Start - 1 : Counter));
        List->SetAttr(QStringLiteral("id"), QString::number(Index + 1));
        List->SetAttr(QStringLiteral("level"), QString::number(Level));
        ListStack.push_back({List, Index, Level});
    }
    MoveWordNode(Item, List);
}

// Lifts the current element out of every list around it within its table cell and closes the open
// lists of that cell, so the next item there opens a new list.
void TWordDocument::MoveOutOfList()
{
    THtmlNode* Element = Current;
    THtNode* Cell = CellOf(Element);
    while (!ListStack.empty() && CellOf(ListStack.back().List) != Cell)
        ListStack.pop_back();
    THtmlNode* Outermost = nullptr;
    // Each list met on the way up replaces the one before, so the outermost one below the cell
    // remains.
    for (THtNode* Up = Element->Parent(); Up && Up != Cell; Up = Up->Parent())
        if (IsListTag(Up))
            Outermost = Up->AsHtmlNode();
    while (!ListStack.empty() && CellOf(ListStack.back().List) == Cell)
        ListStack.pop_back();
    if (Outermost && Outermost->Parent())
        MoveWordNode(Element, Outermost->Parent()->AsHtmlNode());
}

// Writes a marker rule for each level whose number text is longer than two characters. Shorter
// ones, such as a number and a dot, get no rule and rely on the list style.
QString TWordDocument::ListMarkerCss() const
{
    QString Out;
    for (int o = 0; o < int(ListOverrides.size()); ++o)
        for (int Level = 0; Level < MaxLevels; ++Level) {
            const TWordListLevel* Record = ListLevel(o, Level);
            if (!Record || Record->NumberText.size() <= 2)
                continue;
            const QString Text = Record->NumberText.left(64);
            const int Placeholders =
                int(std::count_if(Text.begin(), Text.end(), [](QChar C) { return C.unicode() <= 8; }));
            const QString Rule = QStringLiteral(".lfm%1_%2 li::marker {content:").arg(o + 1).arg(Level);
            // One CSS counter cannot give the numbers of several levels, so the label stored in
            // the item's num attribute is shown.
            if (Placeholders >= 2) {
                Out += Rule + QStringLiteral("attr(num)}");
                continue;
            }
            QString Content, Literal;
            for (const QChar C : Record->NumberText) {
                if (C.unicode() > 8) {
                    Literal += C;
                    continue;
                }
                // Literal text is gathered and written as one string before the counter that
                // follows it. An opening bracket, a placeholder and a closing bracket give a
                // string, a counter and a string.
                if (!Literal.isEmpty())
                    Content += CssStringLiteral(Literal) + u' ';
                Literal.clear();
                const TWordListLevel* At = ListLevel(o, std::min(int(C.unicode()), Level));
                Content += QStringLiteral("counter(list-item, ") + WordNumberFormatToCss(At ? At->Format : 0)
                           + QStringLiteral(") ");
            }
            if (!Literal.isEmpty())
                Content += CssStringLiteral(Literal);
            Out += Rule + Content.trimmed() + u'}';
        }
    return Out;
}
