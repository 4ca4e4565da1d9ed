/*
 * Writes the text of one character run as spans under the current node. Control characters cut the
 * run into chunks, small-caps chunks are cut again by letter size, all but empty, hidden or
 * field-held chunks by script class, and the resulting stretches end in WriteTextChunk, which
 * emits a span or feeds an open field. Script class, hidden state, the field stack and the list
 * item being filled live in TWordDocument and carry over from chunk to chunk, so runs have to come
 * in text order. The style set passed in is altered on the way, which is why splitting steps work
 * on copies of it.
 */
#include "pressbench/office/word/word_runs.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/css/style_indexer.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_line_height.h"
#include "pressbench/office/word/word_story.h"

#include <algorithm>

namespace {

// Tab (0x09) is left out on purpose of these ranges: it stays in the text and WriteTextChunk deals
// with it. The field characters 0x13 to 0x15 are inside.
bool IsSpecialChar(char16_t C)
{
    return (C >= 0x01 && C <= 0x08) || (C >= 0x0A && C <= 0x15);
}

// Marks, variation selectors and joiners that belong to the character before them. WriteSmallCaps
// gives them that character's size, so a base letter and its accent are not put in different
// spans.
bool IsCombining(char16_t C)
{
    return (C >= 0x0300 && C <= 0x036F) || (C >= 0x1AB0 && C <= 0x1AFF) || (C >= 0x1DC0 && C <= 0x1DFF)
           || (C >= 0x20D0 && C <= 0x20FF) || (C >= 0xFE00 && C <= 0xFE0F) || (C >= 0xFE20 && C <= 0xFE2F)
           || C == 0x200C || C == 0x200D;
}

// Spaces count as lower case, so "ab cd" stays one stretch instead of three. ASCII digits and
// punctuation keep full size, and half of a surrogate pair has no case of its own.
bool IsSmallCapsLower(QChar C)
{
    const char16_t U = C.unicode();
    if (U == u' ' || U == 0x00A0)
        return true;
    if (U < 0x80)
        return U >= u'a' && U <= u'z';
    if (C.isSurrogate())
        return false;
    return C.toUpper() != C;
}

// One decimal is enough for half points: 21 gives 10.5.
QString HalfPointsPt(int HalfPoints)
{
    return FloatToStrDec(1, HalfPoints / 2.0) + QStringLiteral("pt");
}

void RemoveDecl(TCSSStyleSet& Set, QStringView Name)
{
    if (int i = 0; Set.Find(Name, i))
        Set.Delete(i);
}

}  // namespace

int CharScriptClass(char16_t C)
{
    // Low surrogates are neutral so that they follow the class of the high surrogate before them,
    // which keeps a pair in one stretch. ASCII digits and punctuation are neutral too and take the
    // class of the text around them.
    if (C <= 0x40 || (C >= 0x5B && C <= 0x60) || (C >= 0x7B && C <= 0xBF) || (C >= 0x02B9 && C <= 0x036F)
        || (C >= 0x2000 && C <= 0x2BFF) || (C >= 0xFE00 && C <= 0xFE0F) || (C >= 0xFE20 && C <= 0xFE2F)
        || (C >= 0xD83C && C <= 0xD83E) || C == 0xFEFF || (C >= 0xDC00 && C <= 0xDFFF))
        return 0;
    if ((C >= 0x0590 && C <= 0x109F) || (C >= 0x1780 && C <= 0x17FF) || (C >= 0x19E0 && C <= 0x19FF)
        || (C >= 0x1CD0 && C <= 0x1CFF) || (C >= 0xA8E0 && C <= 0xA8FF) || (C >= 0xFB1D && C <= 0xFDFF)
        || (C >= 0xFE70 && C <= 0xFEFE))
        return 2;
    return 1;
}

int TextScriptClass(const QString& Text)
{
    for (const QChar C : Text) {
        // A field's instruction follows this character, and it should not decide the class of the
        // visible text.
        if (C == QChar(0x13))
            break;
        if (const int Class = CharScriptClass(C.unicode()))
            return Class;
    }
    return 1;
}

// Looks in the paragraph's properties first and then in the run's, so a value set on the run wins.
// The result is false when neither list has the property.
bool TWordDocument::ParagraphOrRunWord(quint16 Sprm, quint16& Value) const
{
    bool Found = false;
    if (ParagraphCharDefaults)
        Found = ResolveCharSprmU16(*ParagraphCharDefaults, *this, Sprm, 0, Value);
    if (RunProps) {
        quint16 RunValue = 0;
        if (ResolveCharSprmU16(*RunProps, *this, Sprm, 0, RunValue)) {
            Value = RunValue;
            Found = true;
        }
    }
    return Found;
}

// The same Value passes through both lookups, so the paragraph's state stands unless the run's
// properties change it.
bool TWordDocument::ParagraphOrRunToggle(quint16 Sprm) const
{
    bool Value = false;
    if (ParagraphCharDefaults)
        ResolveCharToggle(*ParagraphCharDefaults, *this, Sprm, 0, Value);
    if (RunProps)
        ResolveCharToggle(*RunProps, *this, Sprm, 0, Value);
    return Value;
}

void TWordDocument::WriteRunText(const QString& AText, qint64 StartCp, TCSSStyleSet& Set, int RunIndex)
{
    // The flag holds for one call. It is cleared before any special character is handled, so text
    // written from there does not take itself for the end of the paragraph.
    const bool LastOfParagraph = LastRunOfParagraph;
    LastRunOfParagraph = false;
    // Text outside a run gets a negative id starting at -2, which cannot meet a file position or
    // the -1 that stands for no run in LastRunId.
    RunId = RunIndex >= 0 && RunIndex < int(CharRuns.size()) ? qint64(CharRuns[std::size_t(RunIndex)].FcStart)
                                                             : -StartCp - 2;
    const auto Chunk = [&](const QString& Part, bool EndsRun) {
        if (Part.isEmpty())
            return;
        if (Set.HasValue(u"font-variant", u"small-caps"))
            WriteSmallCaps(Part, Set, LastOfParagraph && EndsRun);
        else
            WriteScriptChunk(Part, Set);
    };
    qsizetype From = 0;
    // For "ab", 0x13, "cd" this writes "ab", handles 0x13 at StartCp + 2 and then writes "cd". The
    // position sum needs one character of text per character position. Just the tail chunk is
    // marked as ending the run.
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const char16_t C = AText[i].unicode();
        if (!IsSpecialChar(C))
            continue;
        Chunk(AText.mid(From, i - From), false);
        HandleSpecialChar(AText[i], StartCp + i, RunIndex);
        From = i + 1;
    }
    Chunk(AText.mid(From), true);
}

// Splits a chunk where complex-script text needs another size, weight or slant than the rest. With
// a starting class of 0, or for text that is hidden or kept by a field, the chunk goes on whole.
void TWordDocument::WriteScriptChunk(const QString& Chunk, TCSSStyleSet& Set)
{
    const TWordField* Top = Fields.empty() ? nullptr : &Fields.back();
    if (ScriptClass == 0 || Chunk.isEmpty() || HiddenRun || (Top && (Top->InInstruction || Top->ResultSuppressed))) {
        WriteTextChunk(Chunk, Set);
        return;
    }
    std::vector<int> Classes(std::size_t(Chunk.size()));
    // Neutral characters take the class of the one before, and at the start of a chunk the class
    // the previous chunk ended with. After Hebrew text, " 12" is therefore class 2 as well.
    int Previous = ScriptClass;
    bool AnyComplex = false;
    for (qsizetype i = 0; i < Chunk.size(); ++i) {
        int Class = CharScriptClass(Chunk[i].unicode());
        if (Class == 0)
            Class = Previous;
        Classes[std::size_t(i)] = Previous = Class;
        AnyComplex = AnyComplex || Class == 2;
    }
    ScriptClass = Classes.back();
    quint16 SizeBi = 0;
    const bool SizeApplies = ParagraphOrRunWord(0x4A61, SizeBi);
    // An empty value means the run says nothing, so the paragraph's state in BaseBold or
    // BaseItalic applies. The complex-script toggles count only where they differ from that.
    const bool Bold = Set.GetValue(u"font-weight").isEmpty() ? BaseBold : Set.HasValue(u"font-weight", u"bold");
    const bool Italic = Set.GetValue(u"font-style").isEmpty() ? BaseItalic : Set.HasValue(u"font-style", u"italic");
    const bool BoldBi = ParagraphOrRunToggle(0x085C);
    const bool ItalicBi = ParagraphOrRunToggle(0x085D);
    const bool BoldApplies = BoldBi != Bold;
    const bool ItalicApplies = ItalicBi != Italic;
    if (!AnyComplex || (!SizeApplies && !BoldApplies && !ItalicApplies)) {
        WriteTextChunk(Chunk, Set);
        return;
    }
    // Held only when the item's first stretch gets a size of its own; otherwise that stretch may
    // set the item's class as usual.
    TListItemHold Hold = HoldListItemClass(SizeApplies && Classes.front() == 2, Set);
    qsizetype Start = 0;
    // Runs one past the end so that the last stretch is written by the same code as the others.
    for (qsizetype i = 1; i <= Chunk.size(); ++i) {
        if (i < Chunk.size() && Classes[std::size_t(i)] == Classes[std::size_t(Start)])
            continue;
        TCSSStyleSet Stretch;
        Stretch.Assign(Set);
        if (Classes[std::size_t(Start)] == 2) {
            if (SizeApplies)
                Stretch.SetValue(QStringLiteral("font-size"), QString::number(SizeBi / 2) + QStringLiteral("pt"));
            if (BoldApplies)
                Stretch.SetValue(QStringLiteral("font-weight"),
                                 BoldBi ? QStringLiteral("bold") : QStringLiteral("normal"));
            if (ItalicApplies)
                Stretch.SetValue(QStringLiteral("font-style"),
                                 ItalicBi ? QStringLiteral("italic") : QStringLiteral("normal"));
        }
        WriteTextChunk(Chunk.mid(Start, i - Start), Stretch);
        Start = i;
    }
    ReleaseListItemClass(Hold);
    // The stretches were written from copies, so Set still has these declarations; a later chunk
    // of the same run starts without them.
    for (const char16_t* Name : {u"font-family", u"font-size", u"color", u"background-color", u"line-height"})
        RemoveDecl(Set, Name);
}

// Keeps the first of several stretches from giving its look to a list item that has no text yet.
// While ClassHoldItem is set, WriteTextChunk does not merge classes into that item; the look of
// the whole run is saved here for the release. An item already held is not held again, which
// matters because WriteSmallCaps calls WriteScriptChunk while holding.
TWordDocument::TListItemHold TWordDocument::HoldListItemClass(bool Applies, const TCSSStyleSet& Set)
{
    TListItemHold Hold;
    const bool EmptyItem =
        IsWordTag(Current, u"li")
        && (Current->Count() == 0
            || (Current->Count() == 1 && ListLabelSpan && Current->GetNodes()->GetNode(0) == ListLabelSpan));
    if (!Applies || !EmptyItem || ClassHoldItem)
        return Hold;
    Hold.Item = Current;
    Hold.Class = Current->GetAttribute(u"class");
    Hold.Set.Assign(Set);
    RemoveDecl(Hold.Set, u"font-variant");
    ClassHoldItem = Current;
    return Hold;
}

// Puts back the class the item had when it was held, then merges the class made from the saved
// set. A hold without an item, the result of a refused request, does nothing.
void TWordDocument::ReleaseListItemClass(TListItemHold& Hold)
{
    if (!Hold.Item)
        return;
    ClassHoldItem = nullptr;
    Hold.Item->SetAttr(QStringLiteral("class"), Hold.Class);
    if (MergedListItem == Hold.Item)
        MergedListItem = nullptr;
    QString Class;
    StyleIndexer->IndexTextStyle(Hold.Set, Class);
    MergeListItemClass(Hold.Item, Class);
}

void TWordDocument::WriteTextChunk(const QString& Chunk, TCSSStyleSet& Set)
{
    if (!Fields.empty()) {
        TWordField& Top = Fields.back();
        // Comes before the hidden test, so a field in hidden text still collects its full
        // instruction.
        if (Top.InInstruction) {
            Top.Instruction += Chunk;
            return;
        }
    }
    if (HiddenRun)
        return;
    if (!Fields.empty()) {
        const TWordField& Top = Fields.back();
        // NumPagesField is a depth on the field stack, counted from 1. The suppressed result is
        // collected up to 8 characters in total: with 6 present, 2 more fit.
        if (NumPagesField > 0 && NumPagesField == int(Fields.size()) && Top.ResultSuppressed) {
            NumPagesText += Chunk.left(std::max<qsizetype>(0, 8 - NumPagesText.size()));
            return;
        }
        if (Top.ResultSuppressed)
            return;
    }
    // Unstyled text needs no span, but text with a tab gets one anyway.
    if (Set.Count() == 0 && !Chunk.contains(u'\t')) {
        AddPlainText(Chunk);
        return;
    }
    THtmlNode* Span = AddElement(QStringLiteral("span"));
    THtmlNode* Parent = Current;
    SetCurrent(Span);
    bool Symbol = false;
    const QString Family = Set.GetValue(u"font-family");
    // The family changes to Cambria and the characters are mapped to Unicode further down. Both
    // have to happen together, since the codes mean other characters outside the Symbol font.
    if (Family == u"'Symbol'" || Family == u"Symbol") {
        Set.SetValue(QStringLiteral("font-family"), QStringLiteral("Cambria"));
        Symbol = true;
    }
    QString Class;
    StyleIndexer->IndexTextStyle(Set, Class);
    if (MergedListItem && Parent == MergedListItem) {
        // The item's class now holds its first run's look: later runs
        // restore what the item had before.
        if (Class.isEmpty() && RunId == LastRunId) {
            // A further piece of the same run with nothing left to index gets the class its
            // earlier piece got.
            Class = LastRunClass;
        } else {
            QString Reduced;
            StyleIndexer->GetDeltaOrSelf(MergedListItemClass, Class, Reduced);
            if (!Reduced.isEmpty())
                Class = Reduced;
            LastRunClass = Class;
            LastRunId = RunId;
        }
    }
    if (!Class.isEmpty())
        Span->SetAttr(QStringLiteral("class"), Class);
    // The new span is already a child here, so a count of 1, or 2 with the label, means that this
    // is the item's first text.
    if (!Class.isEmpty() && IsWordTag(Parent, u"li") && Parent != ClassHoldItem
        && (Parent->Count() == 1
            || (Parent->Count() == 2 && ListLabelSpan && Parent->GetNodes()->GetNode(0) == ListLabelSpan)))
        MergeListItemClass(Parent, Class);
    // Whatever indexing left in the set goes out as inline style.
    const QString Rest = Set.AsString();
    if (!Rest.isEmpty())
        Span->SetAttr(QStringLiteral("style"), Rest);
    QString Out;
    if (Symbol) {
        Out.reserve(Chunk.size());
        for (const QChar C : Chunk) {
            const int Code = C.unicode();
            Out += IsSymbolSlotBoxChar(Code) ? QChar(0x25A1) : QChar(char16_t(SymbolCharToUnicode(Code)));
        }
    } else {
        Out = MapMissingDingbats(Family, Chunk);
    }
    AddPlainText(Out);
    SetCurrent(Parent);
}

// Imitates small caps with upper case at two font sizes, one for lower-case letters and one for
// the rest.
void TWordDocument::WriteSmallCaps(const QString& Chunk, TCSSStyleSet& Set, bool LastOfParagraph)
{
    quint16 H = 0;
    if (!ParagraphOrRunWord(0x4A43, H))
        H = quint16(DefaultFontSize());
    const TWordField* Top = Fields.empty() ? nullptr : &Fields.back();
    const bool Emulate = !Chunk.isEmpty() && !HiddenRun
                         && !IsSymbolFontName(FirstFontFamily(Set.GetValue(u"font-family"))) && H >= 2
                         && !(Top && (Top->InInstruction || Top->ResultSuppressed));
    // Taken out for the duration of both paths and set again before each return, because
    // WriteRunText looks at it to choose the path for the run's next chunk.
    RemoveDecl(Set, u"font-variant");
    if (!Emulate) {
        WriteScriptChunk(Chunk, Set);
        Set.SetValue(QStringLiteral("font-variant"), QStringLiteral("small-caps"));
        return;
    }
    // Eight tenths of the size, rounded, in half points: 24 gives 197 / 10 = 19, written as 9.5pt.
    const int Small = std::max(1, (8 * H + 5) / 10);
    std::vector<bool> IsSmall(std::size_t(Chunk.size()));
    for (qsizetype i = 0; i < Chunk.size(); ++i) {
        if (i > 0 && IsCombining(Chunk[i].unicode()))
            IsSmall[std::size_t(i)] = IsSmall[std::size_t(i - 1)];
        else
            IsSmall[std::size_t(i)] = IsSmallCapsLower(Chunk[i]);
    }
    // This no-break space is the paragraph mark after CleanRunText, and it keeps the full size of
    // the run.
    if (LastOfParagraph && Chunk.back() == QChar(0x00A0))
        IsSmall.back() = false;
    TListItemHold Hold = HoldListItemClass(IsSmall.front(), Set);
    qsizetype Start = 0;
    for (qsizetype i = 1; i <= Chunk.size(); ++i) {
        if (i < Chunk.size() && IsSmall[std::size_t(i)] == IsSmall[std::size_t(Start)])
            continue;
        TCSSStyleSet Stretch;
        Stretch.Assign(Set);
        Stretch.SetValue(QStringLiteral("text-transform"), QStringLiteral("uppercase"));
        Stretch.SetValue(QStringLiteral("font-size"), HalfPointsPt(IsSmall[std::size_t(Start)] ? Small : H));
        // Script splitting happens inside the stretch, so complex-script characters with a size of
        // their own replace the one set here.
        WriteScriptChunk(Chunk.mid(Start, i - Start), Stretch);
        Start = i;
    }
    ReleaseListItemClass(Hold);
    if (Set.Count() > 0)
        for (const char16_t* Name : {u"font-family", u"font-size", u"color", u"background-color", u"line-height"})
            RemoveDecl(Set, Name);
    Set.SetValue(QStringLiteral("font-variant"), QStringLiteral("small-caps"));
}
