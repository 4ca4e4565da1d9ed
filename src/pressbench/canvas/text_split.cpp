// Splitting a string into text runs: white space, punctuation, number,
// ideographic and word runs with their break flags and bidi classes.

#include "pressbench/canvas/text_split.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/line_break_rules.h"
#include "pressbench/canvas/matrix.h"  // EHtCanvasAssertion

#include <limits>

using namespace LineBreakRules;

namespace {
constexpr char16_t SoftHyphen = 0x00AD;

// Characters that end a word run.
bool IsWordTerminator(char16_t Ch)
{
    // The apostrophe, 0x27, is missing from the ranges on purpose of this test: it alone does not
    // end a word such as "don't".
    return Ch == u'\t' || Ch == u'\n' || Ch == u'\r' || (Ch >= 0x20 && Ch <= 0x26) || (Ch >= 0x28 && Ch <= 0x2F)
           || (Ch >= 0x3A && Ch <= 0x3F) || Ch == 0xA0;
}

// Characters that continue a run of ASCII punctuation.
bool ContinuesPunctuation(char16_t Ch)
{
    // Marks that Split treats singly at the start of a run, such as '-' or '!', are taken in here
    // when they follow other punctuation. '@' is in neither branch, so it can start a punctuation
    // run but not continue one.
    if (Ch < 0x40)
        return Ch != 0 && Ch != u'\t' && Ch != u'\n' && Ch != u'\r' && Ch != u' ' && !IsAsciiDigit(Ch);
    return OneOf(Ch, u"[\\]^_`{|}~");
}

bool IsAsciiPunctuation(char16_t Ch)
{
    return (Ch >= 0x21 && Ch <= 0x2F) || (Ch >= 0x3A && Ch <= 0x40) || (Ch >= 0x5B && Ch <= 0x60)
           || (Ch >= 0x7B && Ch <= 0x7E);
}

// The fixed lists around Hangul runs.
constexpr std::u16string_view HangulOpeningList = u"([{\u2018\u201C\u300C\u300E\u3008\u300A\u3010\u3014\uFF08\uFF3B";
constexpr std::u16string_view HangulClosingList = u"\u2019\u201D\uFF01\uFF09\uFF0C\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D";

// Split chooses a splitter by the first character; that splitter sets flags and bidi class and
// answers the length. Nothing is kept between calls, but the rules look at the text on both sides
// of a run, so the whole string has to be passed, not a piece of it. Positions here are 0-based,
// while THtTextRun counts from 1.
class TTextSplitter
{
public:
    TTextSplitter(QStringView S, bool AHangulBreak) : T(S.data(), int(S.size())), HangulBreak(AHangulBreak) {}

    // Builds the run that starts at P; answers its length in units.
    int Split(int P, THtTextRun& Run) const;

private:
    int Repeated(int P, char16_t Ch) const;
    int SplitMarkRun(int P, THtTextRun& Run) const;
    int SplitPunctuationRun(int P, THtTextRun& Run) const;
    int SplitNumberRun(int P) const;
    int SplitIdeographicRun(int P, THtTextRun& Run) const;
    int SplitWordRun(int P, THtTextRun& Run) const;
    void AdjustPunctuationBreak(THtTextRun& Run, char16_t Ch, bool HasPrev, char16_t Prev, char16_t Next) const;

    TLineBreakText T;
    bool HangulBreak;
};

int TTextSplitter::Repeated(int P, char16_t Ch) const
{
    int End = P;
    while (T.At(End) == Ch && End < T.Size())
        ++End;
    return End - P;
}

// Corrects the break flags already set by the caller, for a single mark or for the hyphen that
// ends a longer punctuation run.
void TTextSplitter::AdjustPunctuationBreak(THtTextRun& Run, char16_t Ch, bool HasPrev, char16_t Prev,
                                           char16_t Next) const
{
    switch (Ch) {
    case u'!':
    case u'%':
    case u',':
    case u'?':
        if (!BreakAfterPunct(Ch, Next))
            Run.Flags.Exclude(trfBreakAfter);
        if (Ch == u',')
            Run.Flags.Exclude(trfBreakBefore);
        break;
    case u'-': {
        // Before a digit the hyphen breaks only after an ASCII letter or digit: "a-1" may break,
        // while in " -1" the sign stays with its number. Before anything else it breaks unless one
        // of the listed marks follows.
        bool b = IsAsciiDigit(Next) ? HasPrev && IsAsciiAlnum(Prev) : !OneOf(Next, u"!$),./:;?]}");
        // After a blank, a no-break space or a zero-width space, a hyphen stays with a following
        // non-ASCII letter of this range; Hangul Jamo are exempt.
        if (HasPrev && Next >= 0x80 && Next <= 0x2FFF && !(Next >= 0x1100 && Next <= 0x11FF)
            && OneOf(Prev, u"\u0020\u00A0\u200B") && CharIsLetter(QChar(Next)))
            b = false;
        if (Next >= 0xA0 && IsBreakClassPunct(Next))
            b = false;
        if (HasPrev && IsGlue(Next) && IsHebrewLetter(Prev))
            b = false;
        Run.Flags.Exclude(trfBreakBefore);
        // Set overrides whatever the caller chose, whereas the other marks only have a flag added
        // or taken away.
        Run.Flags.Set(trfBreakAfter, b);
        break;
    }
    case u'/':
        Run.Flags.Exclude(trfBreakBefore);
        // The slash comes in without a break after it, so "and/or" holds together; only a
        // following non-ASCII letter outside the Hebrew block adds one.
        if (Next >= 0x80 && CharIsLetter(QChar(Next)) && !(Next >= 0x0590 && Next <= 0x05FF))
            Run.Flags.Include(trfBreakAfter);
        break;
    case SoftHyphen:
        if (!SoftHyphenBreaks(Next))
            Run.Flags.Exclude(trfBreakAfter);
        break;
    default: break;
    }
}

// '/', '!', '%', ',', '-', '?' and the soft hyphen: one mark.
int TTextSplitter::SplitMarkRun(int P, THtTextRun& Run) const
{
    const char16_t Ch = T.At(P);
    // A comma or hyphen directly before a digit gets the class that Split gives to number runs, so
    // "-5" does not change class between sign and digit.
    Run.Bidi = (Ch == u',' || Ch == u'-') && IsAsciiDigit(T.At(P + 1)) ? bdWeakLRT : bdNeutral;
    if (Ch != u'-' && Ch != u'/')
        Run.Flags.Include(trfBreakAfter);
    // At the start of the text this asks for position -1, so HasPrev and not the character tells
    // whether something comes before.
    AdjustPunctuationBreak(Run, Ch, P > 0, T.At(P - 1), T.NextCharForPunct(P + 1, Ch));
    return Ch == SoftHyphen ? 1 : T.SkipContinuations(P + 1) - P;
}

// Other ASCII punctuation: a run of marks up to the first pair break.
int TTextSplitter::SplitPunctuationRun(int P, THtTextRun& Run) const
{
    const char16_t Ch = T.At(P);
    Run.Bidi = bdNeutral;
    int End = P + 1;
    while (End < T.Size() && ContinuesPunctuation(T.At(End))) {
        // The pair break is tested before the mark is taken, so the run ends in front of it and
        // the mark starts the next run.
        if (PunctPairBreak(T.At(End - 1), T.At(End))) {
            Run.Flags.Include(trfBreakAfter);
            break;
        }
        ++End;
    }
    End = T.SkipContinuations(End);
    const int Count = End - P;
    const char16_t Last = T.At(End - 1);
    // HasPrev is passed as false, so a run like "(-" gets no break before a digit and "(-5" is not
    // torn after the hyphen.
    if (Count > 1 && Last == u'-' && End < T.Size())
        AdjustPunctuationBreak(Run, u'-', false, T.At(End - 2), T.NextCharForPunct(End, u'-'));
    // Requiring 0x21 or above rules out a following blank or control character. A lone mark of
    // this list does not come here, since Split sends it to SplitMarkRun.
    if (Count >= 2 && T.At(End) >= 0x21 && OneOf(Last, u"!%,?") && BreakAfterPunct(Last, T.NextCharForPunct(End, Last)))
        Run.Flags.Include(trfBreakAfter);
    if (Last == u'|' && (IsGlue(T.At(End)) || T.AllowsBreakBeforeWide(End)))
        Run.Flags.Include(trfBreakAfter);
    if (OneOf(Ch, u"([{") && T.OpenerStartsSegment(P))
        Run.Flags.Include(trfBreakBefore);
    return Count;
}

// Takes no run to mark, so a number gets no break flags here; any break beside it has to come from
// a neighbouring run.
int TTextSplitter::SplitNumberRun(int P) const
{
    int End = P + 1;
    while (End < T.Size()) {
        const char16_t x = T.At(End);
        if (IsAsciiAlnum(x)) {
            ++End;
        } else if (x == u',' || x == u'.' || x == u'/') {
            // A separator belongs to the number only between two ASCII letters or digits:
            // "1,234.5" is one run, while "5." ends after the 5 and "1,,2" at the first comma.
            if (!IsAsciiAlnum(T.At(End - 1)) || !IsAsciiAlnum(T.At(End + 1)))
                break;
            ++End;
        } else if (RunBidiClass(x) == bdLTR) {
            ++End;
        } else {
            const int Len = T.ContinuationLength(End);
            if (Len == 0)
                break;
            End += Len;
        }
    }
    return End - P;
}

int TTextSplitter::SplitIdeographicRun(int P, THtTextRun& Run) const
{
    const char16_t Ch = T.At(P);
    // A run is a single character with its continuations, which lets a line break between
    // neighbouring ideographs.
    const int End = T.SkipContinuations(P + 1);
    const bool Hangul = HangulBreak && IsHangul(Ch);
    // Marks characters that count as ideographic only because HangulBreak is on, yet are not
    // Hangul. They get their own bidi class; the others keep the run's default.
    const bool WideSymbol = !Hangul && !IsIdeographic(Ch, false);
    if (WideSymbol)
        Run.Bidi = RunBidiClass(Ch);
    // A zero-width space in front is an explicit break opportunity and lifts the ban on breaking
    // before this character.
    const bool NoBefore = InRanges16(LineBreakTables::IdeoNoBreakBeforeRanges, Ch) && T.At(P - 1) != ZWSP;
    const int Next = T.NextSignificant(End);
    const bool NextProhibits = T.IdeoNextProhibits(P, Next);
    if (Hangul) {
        if (!NoBefore && (P == 0 || !OneOf(T.At(P - 1), HangulOpeningList)))
            Run.Flags.Include(trfBreakBefore);
        if (!NextProhibits && !OneOf(T.At(End), HangulClosingList))
            Run.Flags.Include(trfBreakAfter);
    } else {
        Run.Flags.Set(trfBreakBefore, !NoBefore);
        Run.Flags.Set(trfBreakAfter, !NextProhibits);
    }
    // These exclusions come after the flags are set, so they have the last word. A longer run that
    // ends in a virama is exempt from this one.
    if (T.IdeoNoBreakAfter(P) && (End - P == 1 || !InRanges16(LineBreakTables::ViramaRanges, T.At(End - 1))))
        Run.Flags.Exclude(trfBreakAfter);
    if (T.IdeoNoBreakBefore(P))
        Run.Flags.Exclude(trfBreakBefore);
    // At either edge of the text a wide symbol offers no break, while Hangul and ideographs keep
    // the flags set above.
    if (WideSymbol) {
        if (P == 0)
            Run.Flags.Exclude(trfBreakBefore);
        if (Next >= T.Size())
            Run.Flags.Exclude(trfBreakAfter);
    }
    return End - P;
}

int TTextSplitter::SplitWordRun(int P, THtTextRun& Run) const
{
    const char16_t Ch = T.At(P);
    Run.Bidi = RunBidiClass(Ch);
    // Tracks whether a left-to-right run has held nothing but neutral-range characters; if so, its
    // class is changed to neutral at the end.
    bool NeutralOnly = Run.Bidi == bdLTR && IsNeutralRangeChar(QChar(Ch));
    if (IsDashB2(Ch) && P > 0 && T.DashBreakBefore(P))
        Run.Flags.Include(trfBreakBefore);
    int End = P + 1;
    // Each pass first asks whether the text may break between y and x, and only then whether x
    // joins the run. The other way round, x would already be inside the run when the break is
    // found.
    while (End < T.Size()) {
        const char16_t x = T.At(End);
        const char16_t y = T.At(End - 1);
        // The run stops before the opening quote or bracket, which then starts the next run.
        if ((x > 0xAA && T.QuoteOpensWide(End)) || ((x == u'[' || x == u'{') && T.OpenerStartsSegment(End))) {
            Run.Flags.Include(trfBreakAfter);
            break;
        }
        if (IsBreakClassPunct(y) || IsDashB2(y)) {
            char16_t b = T.PrevSignificantChar(End - 1);
            // After a closing mark the pair rule needs the digit that may stand before a series of
            // separators, not just the nearest character.
            if (InRanges16(LineBreakTables::ClosingRanges, y))
                b = T.DigitBeforeSeparators(End - 1, b);
            const int e = T.SkipContinuations(End);
            const int m = T.NextSignificant(e);
            // A zero-width joiner just before the next significant character forbids the break.
            // When the break holds, End moves to e so that continuations stay with the mark they
            // follow.
            if (T.At(m - 1) != ZWJ && PairBreak(y, T.At(m), b != 0, b, T.LowSurrogateAfter(m))) {
                End = e;
                Run.Flags.Include(trfBreakAfter);
                break;
            }
        }
        if (y == u'|' && (IsGlue(x) || (T.AllowsBreakBeforeWide(End) && T.ContinuationLength(End) == 0))) {
            Run.Flags.Include(trfBreakAfter);
            break;
        }
        // No trfBreakAfter is set here: a word run that starts at the dash makes the same test and
        // sets trfBreakBefore itself.
        if (IsDashB2(x) && T.DashBreakBefore(End))
            break;
        const THtTextRunBidi Bidi = RunBidiClass(x);
        // A left-to-right run also takes digits, so "abc123" is one word run, while "123abc"
        // starts with a digit and goes to SplitNumberRun.
        if (!IsWordTerminator(x) && !IsIdeographic(x, HangulBreak)
            && (Bidi == Run.Bidi || (Run.Bidi == bdLTR && OneOf(x, u"'_`0123456789")) || IsHighSurrogate(x))) {
            if (IsHighSurrogate(x) || (Bidi == bdLTR && !IsNeutralRangeChar(QChar(x))))
                NeutralOnly = false;
            ++End;
        } else if (const int Continuation = T.ContinuationLength(End); Continuation > 0) {
            End += Continuation;
        } else {
            break;
        }
        // A soft hyphen that joined the word closes the run as its last character, so a break
        // there falls after it. The run ends even where the following character forbids the break.
        if (T.At(End - 1) == SoftHyphen) {
            if (SoftHyphenBreaks(T.At(End)))
                Run.Flags.Include(trfBreakAfter);
            break;
        }
    }
    if (NeutralOnly)
        Run.Bidi = bdNeutral;
    return End - P;
}

int TTextSplitter::Split(int P, THtTextRun& Run) const
{
    const char16_t Ch = T.At(P);
    switch (Ch) {
    case u'\t':
        Run.Flags = {trfSpace, trfBlank, trfBreakBefore, trfBreakAfter, trfTab};
        Run.Bidi = bdNeutral;
        return Repeated(P, Ch);
    case u'\r':
    case u'\n': {
        Run.Flags = {trfSpace, trfBlank, trfBreakBefore, trfBreakAfter, trfLineBreak};
        Run.Bidi = bdNeutral;
        const char16_t Next = T.At(P + 1);
        // CR LF and LF CR count as one line break of two units, while two equal characters, such
        // as LF LF, make two runs and so two breaks.
        return (Next == u'\r' || Next == u'\n') && Next != Ch ? 2 : 1;
    }
    case u' ':
        Run.Flags = {trfSpace, trfBlank, trfBreakBefore, trfBreakAfter};
        Run.Bidi = bdNeutral;
        return Repeated(P, Ch);
    case 0x00A0:
        // A no-break space is a space without trfBlank or any break flag, which is what keeps a
        // line from breaking at it.
        Run.Flags = {trfSpace};
        Run.Bidi = bdNeutral;
        return Repeated(P, Ch);
    default: break;
    }
    // This test has to come before the general one, because IsAsciiPunctuation also accepts all of
    // these marks but the soft hyphen.
    if (OneOf(Ch, u"/!%,-?\u00AD"))
        return SplitMarkRun(P, Run);
    if (IsAsciiPunctuation(Ch))
        return SplitPunctuationRun(P, Run);
    if (IsAsciiDigit(Ch)) {
        Run.Bidi = bdWeakLRT;
        return SplitNumberRun(P);
    }
    if (IsIdeographic(Ch, HangulBreak))
        return SplitIdeographicRun(P, Run);
    return SplitWordRun(P, Run);
}
}  // namespace

// Walks the text from left to right and hands over runs that follow each other without a gap. The
// callback ends the walk by answering false; empty text makes no call at all.
void HtForEachSplitRun(QStringView S, bool AHangulBreak, const std::function<bool(const THtTextRun&)>& AEach)
{
    // Run positions are 32-bit.
    if (S.size() > std::numeric_limits<std::int32_t>::max())
        throw EHtCanvasAssertion(QStringLiteral("Assertion failure (htcanvas)"));
    const TTextSplitter Splitter(S, AHangulBreak);
    for (int P = 0; P < int(S.size());) {
        // The run is made afresh on each pass because most splitters only add flags and would
        // inherit those of the run before.
        THtTextRun Run;
        Run.Start = P + 1;
        Run.Count = Splitter.Split(P, Run);
        // The loop ends only because Split answers at least 1. For "ab cd" the runs start at 1, 3
        // and 4 with counts 2, 1 and 2.
        P += Run.Count;
        if (!AEach(Run))
            return;
    }
}

void HtSplitString(QStringView S, THtTextRuns& Runs, THtTextRunClass RunClass, bool AHangulBreak)
{
    HtForEachSplitRun(S, AHangulBreak, [&Runs, RunClass](const THtTextRun& Run) {
        // RunClass decides which type is created, so callers can collect runs of a derived class;
        // only the four split results are copied into it.
        std::unique_ptr<THtTextRun> Created = RunClass->Create();
        Created->Start = Run.Start;
        Created->Count = Run.Count;
        Created->Flags = Run.Flags;
        Created->Bidi = Run.Bidi;
        // The pointer is released to the list, so the local owner no longer deletes the run.
        Runs.Add(Created.release());
        return true;
    });
}

void THtCanvas::SplitString(QStringView s, THtTextRuns& Runs, THtTextRunClass RunClass, bool AHangulBreak)
{
    HtSplitString(s, Runs, RunClass, AHangulBreak);
}
