// List labels too wide for their hanging indent: the label becomes an
// inline span before the item's text, and the item takes the class of its
// first run.

#include "pressbench/css/css_style_set.h"
#include "pressbench/css/style_indexer.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/label_measure.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_line_height.h"
#include "pressbench/office/word/word_props_css.h"
#include "pressbench/office/word/word_story.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

// An integer px length.
bool IntegerPx(const QString& Value, int& Px)
{
    // Accepts "-24px" but not "1.5px", "2em" or empty text, and leaves Px alone when it fails.
    static const QRegularExpression Re(QStringLiteral("^(-?\\d+)px$"));
    const auto M = Re.match(Value.trimmed());
    if (!M.hasMatch())
        return false;
    Px = M.captured(1).toInt();
    return true;
}

// The last of the given modifiers in List.
const TWordProperty* LastOf(const TWordPropertyList& List, quint16 A, quint16 B)
{
    // Later modifiers override earlier ones, so the scan runs to the end. The pointer refers into
    // List and lasts only as long as its items stay put.
    const TWordProperty* Found = nullptr;
    for (const TWordProperty& P : List.Items)
        if (P.Code == A || P.Code == B)
            Found = &P;
    return Found;
}

// An indent searched in the lists in order; the last one found wins.
std::optional<int> SearchIndent(std::initializer_list<const TWordPropertyList*> Lists, quint16 A, quint16 B)
{
    // A later list overrides an earlier one, whatever the size of the value. Null lists are
    // skipped, and the operand is read as a signed 16-bit number.
    std::optional<int> Value;
    for (const TWordPropertyList* List : Lists)
        if (const TWordProperty* P = List ? LastOf(*List, A, B) : nullptr)
            Value = wordbytes::I16(P->Operand, 0);
    return Value;
}

// 15 twips make one pixel at 96 per inch, so -360 gives -24. Values from -7 to 7 round to 0.
int TwipsPx(int Twips)
{
    return int(std::lround(Twips / 15.0));
}

// The width in the first family of a CSS font-family list that measures.
double FamilyListTextWidth(const QString& Families, bool Bold, bool Italic, const QString& Text, double Size)
{
    // Quotes around a name are removed before measuring. A result of 0 means that no family gave a
    // width.
    for (QString Family : Families.split(u',')) {
        Family = Family.trimmed();
        if (Family.size() >= 2 && (Family.front() == u'\'' || Family.front() == u'"'))
            Family = Family.mid(1, Family.size() - 2);
        if (const double W = Family.isEmpty() ? 0 : GdiTextWidth(Family, Bold, Italic, Text, Size); W > 0)
            return W;
    }
    return 0;
}

}  // namespace

// Works in the numbered steps below and returns early whenever the label can stay an ordinary list
// marker. The item is not touched before step 5, so an early return leaves it as it was.
void TWordDocument::WideListLabel(const TWordStoryCall& Call, const TWordPropertyList& Used,
                                  const TWordPropertyList& Stored, bool CellEnd, int Depth)
{
    THtmlNode* Item = Current;
    const TWordListLevel* Level = ItemLevel;
    if (!Level || !IsWordTag(Item, u"li"))
        return;
    const QString Label = Item->GetAttribute(u"num");
    // Handles only left-aligned levels whose number text holds a character with a code of 8 or
    // below. Items in tables, at a cell end, in nested stories or while merging are left alone.
    if (Label.isEmpty() || Label.size() > 100 || Level->Follow > 2 || Level->Alignment != 0
        || std::none_of(Level->NumberText.begin(), Level->NumberText.end(), [](QChar C) { return C.unicode() <= 8; })
        || CellEnd || Call.Tables > 0 || Depth > 0 || Call.Merging)
        return;
    const QString Style = Item->GetAttribute(u"style");
    const QString Align = CssDeclValue(Style, QStringLiteral("text-align"));
    if ((!Align.isEmpty() && Align != u"left" && Align != u"justify")
        || CssDeclValue(Style, QStringLiteral("direction")) == u"rtl")
        return;
    // The margin must be present as a whole, non-negative pixel value. A missing text-indent
    // counts as 0, but one in another form ends the attempt.
    int MarginLeft = 0, TextIndent = 0;
    const QString IndentText = CssDeclValue(Style, QStringLiteral("text-indent"));
    if (!IntegerPx(CssDeclValue(Style, QStringLiteral("margin-left")), MarginLeft) || MarginLeft < 0
        || (!IndentText.isEmpty() && !IntegerPx(IndentText, TextIndent)))
        return;

    // 1: the hanging indent.
    const auto Lists = {&Used, &Level->ParaProps, &Stored};
    // The paragraph's stored properties beat the level's, and those beat the used ones.
    const std::optional<int> First = SearchIndent(Lists, 0x8411, 0x8460);
    const std::optional<int> LeftIndent = SearchIndent(Lists, 0x840F, 0x845E);
    // Mode 0 means no hanging indent, 1 that the item's CSS already has a negative text-indent,
    // and 2 that only the properties have one. For First -360 and no CSS indent, Mode is 2 and
    // TextIndent becomes -24.
    int Mode = 0;
    bool IndentChanged = false, MarginChanged = false;
    int OwnCount = -1;
    if (First && *First < 0) {
        Mode = TextIndent < 0 ? 1 : 2;
        const int IndentPx = TwipsPx(*First);
        // A hanging indent under half a pixel rounds to 0 and is treated as none.
        if (IndentPx >= 0) {
            Mode = 0;
        } else if (IndentPx != TextIndent) {
            TextIndent = IndentPx;
            IndentChanged = true;
        }
        if (Mode && LeftIndent && TwipsPx(*LeftIndent) != MarginLeft) {
            MarginLeft = TwipsPx(*LeftIndent);
            MarginChanged = true;
        }
        // When Used ends with exactly the stored items, OwnCount is their number, so step 5 can
        // find where they begin. Otherwise it stays -1.
        const std::size_t Own = Stored.Items.size();
        if (Own <= Used.Items.size()
            && std::equal(Stored.Items.begin(), Stored.Items.end(), Used.Items.end() - long(Own),
                          [](const TWordProperty& A, const TWordProperty& B) {
                              return A.Code == B.Code && A.Operand == B.Operand;
                          }))
            OwnCount = int(Own);
    }

    // 2: only labels that start at or right of the page's text.
    if (!(TextIndent >= 0 || (Mode && MarginLeft + TextIndent >= 0)))
        return;
    // Past this point the label starts at or right of the text edge: margin 48 with indent -24
    // starts at 24 and goes on, while margin 0 with -24 has returned.
    bool ZeroIndent = false;
    const TWordProperty* OwnFirst = LastOf(Stored, 0x8411, 0x8460);
    if (OwnFirst && wordbytes::I16(OwnFirst->Operand, 0) == 0 && TextIndent > 0) {
        TextIndent = 0;
        ZeroIndent = true;
    }
    // A level indent of -360 overridden by the paragraph's own 0 ends up here with Mode 0, and the
    // item is left as it is.
    if (!Mode) {
        const TWordProperty* LevelFirst = LastOf(Level->ParaProps, 0x8411, 0x8460);
        if ((LevelFirst && wordbytes::I16(LevelFirst->Operand, 0) < 0)
            || (OwnFirst && wordbytes::I16(OwnFirst->Operand, 0) < 0))
            return;
    }

    // 3: the label's font and width.
    TCSSStyleSet FontSet;
    // NoToggleOff is switched on just for these two conversions and then put back, since it is a
    // member that other code may see.
    const bool SavedNoToggleOff = NoToggleOff;
    NoToggleOff = true;
    CharSprmsToCss(Used, *this, FontSet);
    CharSprmsToCss(Level->CharProps, *this, FontSet);
    NoToggleOff = SavedNoToggleOff;
    QString Families = FontSet.GetValue(u"font-family");
    if (Families.isEmpty())
        Families = FontFamilyCss(DefaultFontIndex());
    // A label in a symbol font keeps its marker.
    if (IsSymbolFontName(FirstFontFamily(Families)))
        return;
    double Size = 0;
    if (const QString SizeText = FontSet.GetValue(u"font-size"); !SizeText.isEmpty()) {
        bool Ok = false;
        if (SizeText.endsWith(QStringLiteral("pt")))
            Size = SizeText.chopped(2).toDouble(&Ok);
        // Only sizes in points are understood; any other unit ends the attempt.
        if (!Ok)
            return;
    } else {
        const int HalfPoints = DefaultFontSize();
        Size = HalfPoints >= 1 && HalfPoints <= 3287 ? HalfPoints / 2.0 : 10.5;
    }
    // Capitals have other widths, so an uppercase label is measured in capitals, though the span
    // receives Label unchanged.
    const bool Upper = FontSet.HasValue(u"text-transform", u"uppercase");
    const double Width =
        FamilyListTextWidth(Families, FontSet.HasValue(u"font-weight", u"bold"),
                            FontSet.HasValue(u"font-style", u"italic"), Upper ? Label.toUpper() : Label, Size);

    // 4: a label that fits its indent keeps the marker.
    if (Mode == 0 && !(Width > 0 && MarginLeft + TextIndent - 5 < Width))
        return;
    // Five is held back from the room. With margin 48 and no indent, a label 40 wide keeps its
    // marker and one 50 wide goes on. Mode 1 passes at any width, and so does Mode 2 when the
    // margin was corrected.
    if (Mode == 2 && !MarginChanged && (Width <= 0 || MarginLeft - 5 >= Width))
        return;

    // 5: the label span.
    TCSSStyleSet LabelSet;
    // This set is built from the level's character properties alone, unlike FontSet, which also
    // took in the paragraph's.
    CharSprmsToCss(Level->CharProps, *this, LabelSet);
    THtmlNode* Span = AddElement(QStringLiteral("span"));
    QString Class;
    StyleIndexer->IndexTextStyle(LabelSet, Class);
    if (!Class.isEmpty())
        Span->SetAttr(QStringLiteral("class"), Class);
    // LabelSet is read after the indexing call, and what it holds by then goes into the inline
    // style.
    if (const QString Rest = LabelSet.AsString(); !Rest.isEmpty())
        Span->SetAttr(QStringLiteral("style"), Rest);
    SetCurrent(Span);
    AddPlainText(Label
                 + (Level->Follow == 0   ? QStringLiteral("\t")
                    : Level->Follow == 1 ? QStringLiteral(" ")
                                         : QString()));
    // Current must be the item again before more content is added, or the item's text would end up
    // inside the label span.
    SetCurrent(Item);
    // The marker is switched off because the label is now real text. ZeroIndent and IndentChanged
    // can't both be set: one needs an own indent of 0, the other a negative one in force.
    QString Css = QStringLiteral("list-style-type:none;");
    if (ZeroIndent)
        Css += QStringLiteral("text-indent:0px;");
    if (MarginChanged)
        Css += QStringLiteral("margin-left:%1px;").arg(MarginLeft);
    if (IndentChanged)
        Css += QStringLiteral("text-indent:%1px;").arg(TextIndent);
    if (Level->Follow == 0) {
        UsesTabs = true;
        TWordPropertyList Merged = Used;
        // The level's tabs go in front of the paragraph's own items, which therefore still come
        // last. If Used has 5 items and 2 are its own, they are inserted after the third; with
        // OwnCount -1 they go at the end.
        const auto At = Merged.Items.end() - (OwnCount >= 0 ? OwnCount : 0);
        std::vector<TWordProperty> LevelTabs;
        for (const TWordProperty& P : Level->ParaProps.Items)
            if (P.Code == 0xC60D || P.Code == 0xC615)
                LevelTabs.push_back(P);
        Merged.Items.insert(At, LevelTabs.begin(), LevelTabs.end());
        QString Stops;
        TabStopsCss(Merged, false, Mode != 0, Stops, false, Mode ? First.value_or(0) : 0,
                    Mode ? LeftIndent.value_or(0) : 0);
        Css += QStringLiteral("tab-stops:") + Stops.trimmed() + u';';
    }
    AppendStyleDecl(Item, Css);
    // Kept so that MergeLabelledItemClass can recognise this span later.
    ListLabelSpan = Span;
}

// Merges a run's class into the item's, once for the item last merged. An empty Delta from the
// indexer falls back to listing both names, so "a" and "b" give "a b". The former class is kept in
// MergedListItemClass.
void TWordDocument::MergeListItemClass(THtmlNode* Item, const QString& RunClass)
{
    if (!Item || Item == MergedListItem || RunClass.isEmpty())
        return;
    const QString Old = Item->GetAttribute(u"class");
    QString Delta;
    StyleIndexer->GetDelta(Old, RunClass, Delta);
    if (Delta.isEmpty())
        Delta = Old.isEmpty() ? RunClass : Old + u' ' + RunClass;
    Item->SetAttr(QStringLiteral("class"), Delta);
    MergedListItem = Item;
    MergedListItemClass = Old;
}

// Acts only when the item begins with the label span followed directly by another span, whose
// class is then merged. Two children are required before either is fetched.
void TWordDocument::MergeLabelledItemClass(THtmlNode* Item)
{
    if (!ListLabelSpan || !IsWordTag(Item, u"li") || Item == MergedListItem || Item->Count() < 2)
        return;
    THtNode* Label = Item->GetNodes()->GetNode(0);
    THtNode* Run = Item->GetNodes()->GetNode(1);
    // Comparing pointers makes sure that the first child is the label made by WideListLabel and
    // not some other span.
    if (Label != ListLabelSpan || Run->IsText() || Run->Tag() != u"span")
        return;
    MergeListItemClass(Item, Run->GetAttribute(u"class"));
}
