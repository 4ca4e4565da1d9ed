/*
 * Reduces Word story text to plain text and renders footnotes as HTML. WordStoryPlainText is the
 * filter behind both plain-text functions, and ReadFootnotes uses it while it fills Footnotes from
 * two tables of the table stream. A caller looks a note up by its reference position with
 * FootnoteAt and hands the index to FootnoteToHTML, which returns false before it writes anything
 * if the note breaks one of its rules. Rendering borrows the document's writing state, such as
 * Current, Fields and RunProps, and puts it back on success and on an exception. It relies on the
 * paragraph and run tables being filled already.
 */
#include "pressbench/office/word/word_footnotes.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/css/style_indexer.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_props_css.h"
#include "pressbench/office/word/word_story.h"

#include <QBuffer>

#include <algorithm>

namespace {

using wordbytes::U32;

// The modes differ in two characters: 0x02 passes only outside text boxes, 0x0B only inside them.
// From 0x20 upwards everything passes, so just control characters can fail.
bool AllowedAsIs(QChar C, bool TextBoxMode)
{
    const char16_t U = C.unicode();
    return U >= 0x20 || U == 0x09 || U == 0x0A || U == 0x0D || (!TextBoxMode && U == 0x02)
           || (TextBoxMode && U == 0x0B);
}

// The note's text fails one of the rules a formatted note keeps to.
bool NeedsPlainNote(const QString& Text)
{
    if (Text.isEmpty())
        return true;
    int Depth = 0;
    bool InInstruction = false;
    for (const QChar C : Text) {
        switch (C.unicode()) {
        case 0x07:
        case 0x08:
        case 0x0C:
        case 0x0E: return true;
        // A field inside a field already forces the plain form, so Depth does not go above 1.
        case 0x13:
            if (Depth > 0)
                return true;
            ++Depth;
            InInstruction = true;
            break;
        case 0x14: InInstruction = false; break;
        case 0x15:
            // A field end without a start is tolerated; the clamp keeps it from hiding a later
            // field that stays open.
            Depth = std::max(Depth - 1, 0);
            InInstruction = false;
            break;
        // 0x01 is accepted between 0x13 and 0x14, where it belongs to the instructions. In a
        // field's result or in ordinary text it rejects the note.
        case 0x01:
            if (!InInstruction)
                return true;
            break;
        // A field has to close in the paragraph that opened it, because FootnoteToHTML writes each
        // paragraph into a span of its own.
        case u'\r':
            if (Depth > 0)
                return true;
            break;
        default: break;
        }
    }
    return Depth > 0;
}

}  // namespace

// Field instructions vanish and field results stay. With "A", 0x13, "PAGE", 0x14, "7", 0x15, "B"
// the output is "A7B" and Map holds 0, 7, 9.
QString WordStoryPlainText(const QString& Text, bool TextBoxMode, std::vector<int>* Map)
{
    // Field characters lie below 0x20 and fail this test, so text with fields always takes the
    // long way. Here nothing changes and Map is the identity.
    if (std::all_of(Text.begin(), Text.end(), [TextBoxMode](QChar C) { return AllowedAsIs(C, TextBoxMode); })) {
        if (Map) {
            Map->resize(std::size_t(Text.size()));
            for (int i = 0; i < int(Text.size()); ++i)
                (*Map)[std::size_t(i)] = i;
        }
        return Text;
    }
    if (Map)
        Map->clear();
    QString Out;
    std::vector<bool> Stack;  // per open field: in its instructions
    int PendingMarks = 0;
    int LastMark = -1;
    const auto Put = [&](QChar C, int From) {
        Out += C;
        if (Map)
            Map->push_back(From);
    };
    for (int i = 0; i < int(Text.size()); ++i) {
        const QChar C = Text[i];
        const char16_t U = C.unicode();
        if (U == 0x13) {
            Stack.push_back(true);
            continue;
        }
        if (U == 0x14) {
            // Just the innermost field moves on to its result; a field around it remains in its
            // instructions.
            if (!Stack.empty())
                Stack.back() = false;
            continue;
        }
        if (U == 0x15) {
            if (!Stack.empty())
                Stack.pop_back();
            continue;
        }
        // One enclosing field still in its instructions is enough to hide the text, so the result
        // of a field nested in those instructions is dropped too.
        if (std::find(Stack.begin(), Stack.end(), true) != Stack.end())
            continue;
        if (TextBoxMode && U == 0x07) {
            // Marks are counted and turned into a separator once another character is kept, so
            // marks at the end of the text leave no trace.
            ++PendingMarks;
            LastMark = i;
            continue;
        }
        QChar Written = C;
        if (!TextBoxMode && U == 0x0B)
            Written = QChar(0x0A);
        else if (!AllowedAsIs(C, TextBoxMode))
            continue;
        // One mark gives a blank and two or more give a CR: "a", 0x07, "b" becomes "a b", while a
        // second 0x07 makes it "a", CR, "b". No separator is added at the start of the output or
        // before a character that breaks the line itself. Its Map entry is the index of the last
        // mark.
        if (PendingMarks > 0) {
            const char16_t W = Written.unicode();
            if (W != 0x0A && W != 0x0B && W != 0x0D && !Out.isEmpty())
                Put(PendingMarks == 1 ? QChar(u' ') : QChar(u'\r'), LastMark);
            PendingMarks = 0;
        }
        Put(Written, i);
    }
    return Out;
}

QString FootnotePlainText(const QString& Text)
{
    return WordStoryPlainText(Text, false);
}

QString TextBoxPlainText(const QString& Text)
{
    const QString Result = WordStoryPlainText(Text, true);
    return Result.isEmpty() && !Text.isEmpty() ? QStringLiteral("\r") : Result;
}

void TWordDocument::ReadFootnotes()
{
    Footnotes.clear();
    const TWordFcLcbPair Ref = Fib.Pair(fclPlcffndRef);
    const TWordFcLcbPair Txt = Fib.Pair(fclPlcffndTxt);
    if (Ref.fc == 0 || Ref.lcb == 0 || Txt.fc == 0 || Txt.lcb == 0)
        return;
    const QByteArray RefBytes = wordbytes::ReadAt(*TableStream, Ref.fc, Ref.lcb);
    const QByteArray TxtBytes = wordbytes::ReadAt(*TableStream, Txt.fc, Txt.lcb);
    // The table holds Count + 1 positions of four bytes, then Count entries of two bytes. With
    // three notes that is 16 + 6 = 22 bytes, and (22 - 4) / 6 = 3.
    const int Count = std::max(0, int((RefBytes.size() - 4) / 6));
    const int TxtCount = int(TxtBytes.size() / 4);
    const qint64 Base = MainStoryLength();
    // A note ends where the next one starts, so each note needs two entries of the text table.
    for (int i = 0; i < Count && i + 1 < TxtCount; ++i) {
        TWordFootnote Note;
        Note.RefCp = U32(RefBytes, 4 * i);
        // Text positions count from the start of the footnote story, so Base shifts them into the
        // whole text. RefCp points into the main story and stays as read.
        Note.StartCp = Base + U32(TxtBytes, 4 * i);
        Note.EndCp = Base + U32(TxtBytes, 4 * (i + 1));
        // A skipped note takes no slot, so an index into Footnotes can be lower than the note's
        // place in the table.
        if (Note.EndCp < Note.StartCp)
            continue;
        Note.PlainText = FootnotePlainText(CpText(Note.StartCp, Note.EndCp));
        Footnotes.push_back(std::move(Note));
    }
}

// Both ends of the range are inclusive. The first match in table order wins, and -1 means there is
// none.
int TWordDocument::FootnoteAt(qint64 StartCp, qint64 EndCp) const
{
    for (int i = 0; i < int(Footnotes.size()); ++i)
        if (Footnotes[std::size_t(i)].RefCp >= StartCp && Footnotes[std::size_t(i)].RefCp <= EndCp)
            return i;
    return -1;
}

bool TWordDocument::FootnoteToHTML(THtmlNode* Span, int Index)
{
    if (Index < 0 || Index >= int(Footnotes.size()) || ParaRuns.empty() || CharRuns.empty())
        return false;
    const TWordFootnote& Note = Footnotes[std::size_t(Index)];
    const QString NoteText = CpText(Note.StartCp, Note.EndCp);
    if (NeedsPlainNote(NoteText))
        return false;
    std::vector<int> Paras;
    QString Joined;
    for (int i = 0; i < int(ParaCps.size()); ++i) {
        const TCpSpan& P = ParaCps[std::size_t(i)];
        // A paragraph that crosses the note's border is not collected. The comparison below then
        // fails, so accepted paragraphs cover the note's text exactly, with no gap or overlap.
        if (P.Start >= Note.StartCp && P.End <= Note.EndCp && P.End > P.Start) {
            Paras.push_back(i);
            Joined += ParagraphText(i);
        }
    }
    if (Paras.empty() || ParaCps[std::size_t(Paras.front())].Start != Note.StartCp
        || ParaCps[std::size_t(Paras.back())].End != Note.EndCp || Joined != NoteText)
        return false;
    // This check also lets the loop below use Style without testing it again.
    for (const int i : Paras)
        if (!ParaRuns[std::size_t(i)].Style || TableDepth(ParaRuns[std::size_t(i)].Style->Effective) > 0)
            return false;

    // The prefix: blanks and the reference mark.
    qint64 Prefix = 0;
    // Blanks and 0x02 may alternate. For 0x02, blank, "Text" the first round stops after the mark,
    // the second skips the blank and finds no further mark, and Prefix is 2.
    for (;;) {
        while (Prefix < NoteText.size()
               && (NoteText[Prefix] == u'\t' || NoteText[Prefix] == u'\n' || NoteText[Prefix] == u'\r'
                   || NoteText[Prefix] == u' ' || NoteText[Prefix] == QChar(0x00A0)))
            ++Prefix;
        if (Prefix < NoteText.size() && NoteText[Prefix] == QChar(0x02))
            ++Prefix;
        else
            break;
    }
    const qint64 BodyStart = Note.StartCp + Prefix;

    THtmlNode* SavedCurrent = Current;
    const TWordPropertyList* SavedDefaults = ParagraphCharDefaults;
    const TWordPropertyList* SavedRun = RunProps;
    const int SavedScript = ScriptClass;
    const bool SavedHidden = HiddenRun;
    const bool SavedLast = LastRunOfParagraph;
    std::vector<TWordField> SavedFields;
    // The note starts with no open fields, so its field characters cannot close a field of the
    // surrounding text.
    SavedFields.swap(Fields);
    const int SavedNumPages = NumPagesField;
    const auto Restore = [&] {
        Current = SavedCurrent;
        ParagraphCharDefaults = SavedDefaults;
        RunProps = SavedRun;
        ScriptClass = SavedScript;
        HiddenRun = SavedHidden;
        LastRunOfParagraph = SavedLast;
        Fields.swap(SavedFields);
        NumPagesField = SavedNumPages;
    };
    try {
        SetCurrent(Span);
        if (Prefix > 0)
            AddPlainText(NoteText.left(Prefix));
        bool FirstPara = true;
        for (const int i : Paras) {
            const TCpSpan P = ParaCps[std::size_t(i)];
            // A paragraph that lies wholly in the prefix was written with it and gets neither a
            // span nor a line break.
            if (P.End <= BodyStart)
                continue;
            const TWordPropertyList& Props = ParaRuns[std::size_t(i)].Style->Effective;
            if (FirstPara) {
                // The direction is set on Span, so the first written paragraph decides it for the
                // whole note.
                const TWordProperty* Bidi = FindSprm(Props, 0x2441);
                AppendStyleDecl(Span, (Bidi && SprmToggleOn(*Bidi) ? QStringLiteral("direction:rtl")
                                                                   : QStringLiteral("direction:ltr"))
                                          + QStringLiteral(";overflow-wrap:break-word"));
                FirstPara = false;
            } else {
                // Going back to Span first makes the break and the next paragraph siblings of the
                // previous paragraph's span instead of its children.
                SetCurrent(Span);
                AddElement(QStringLiteral("br"));
            }
            ParagraphCharDefaults = &Props;
            TCSSStyleSet ParaSet;
            SmallCapsAsVariant = true;
            CharSprmsToCss(Props, *this, ParaSet);
            SmallCapsAsVariant = false;
            TWordParaCharState ParaState;
            TakeParagraphCharState(ParaSet, ParaState);
            SetCurrent(Span);
            THtmlNode* ParaSpan = AddElement(QStringLiteral("span"));
            QString Class;
            StyleIndexer->IndexTextStyle(ParaSet, Class);
            if (!Class.isEmpty())
                ParaSpan->SetAttr(QStringLiteral("class"), Class);
            if (const QString Rest = ParaSet.AsString(); !Rest.isEmpty())
                ParaSpan->SetAttr(QStringLiteral("style"), Rest);
            SetCurrent(ParaSpan);
            const qint64 From = std::max(P.Start, BodyStart);
            qint64 Cp = From;
            // Writes the text from A up to B. Run is an index into CharRuns, or -1 for a stretch
            // without run properties, which gets the paragraph's state alone. The paragraph's
            // closing CR is removed because the br element already breaks the line.
            const auto Piece = [&](qint64 A, qint64 B, int Run) {
                QString T = CpText(A, B);
                if (B == P.End && T.endsWith(u'\r'))
                    T.chop(1);
                if (T.isEmpty())
                    return;
                TCSSStyleSet Set;
                RunProps = Run >= 0 ? &CharRuns[std::size_t(Run)].Style->Props : nullptr;
                const bool Saved = HiddenRun;
                if (RunProps) {
                    SmallCapsAsVariant = true;
                    BaseTogglesValid = true;
                    CharSprmsToCss(*RunProps, *this, Set);
                    SmallCapsAsVariant = false;
                    BaseTogglesValid = false;
                    if (HasDeletedText && IsDeletedRun(*RunProps))
                        HiddenRun = true;
                    // A symbol replaces the piece's whole text by one character from the operand's
                    // high word: 0xF0B70003 gives U+F0B7.
                    if (const TWordProperty* Sym = FindSprm(*RunProps, 0x6A09))
                        T = QString(QChar(char16_t(SprmOperandDword(*Sym) >> 16)));
                }
                ApplyParagraphCharState(ParaState, RunProps, Set);
                // Browsers collapse runs of blanks, so every second blank of a run becomes a
                // no-break space.
                T.replace(QStringLiteral("  "), QStringLiteral(" \u00A0"));
                T.replace(QChar(0), u' ');
                WriteRunText(T, A, Set, Run);
                HiddenRun = Saved;
                RunProps = nullptr;
            };
            for (int r = 0; r < int(RunCps.size()); ++r) {
                const TCpSpan& R = RunCps[std::size_t(r)];
                if (R.End <= From || R.Start >= P.End || !CharRuns[std::size_t(r)].Style)
                    continue;
                const qint64 A = std::max(R.Start, From);
                const qint64 B = std::min(R.End, P.End);
                // A run that begins before the text already written would repeat characters, so it
                // is left out whole.
                if (A < Cp)
                    continue;
                // Gaps between usable runs, including runs without a style, are still written, so
                // no text of the paragraph is lost.
                if (A > Cp)
                    Piece(Cp, A, -1);
                Piece(A, B, r);
                Cp = B;
            }
            if (Cp < P.End)
                Piece(Cp, P.End, -1);
        }
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
    return true;
}
