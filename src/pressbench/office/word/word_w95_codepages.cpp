/*
 * Works out which code page the bytes of a Word 6/95 main stream were written in and decodes
 * stretches of them accordingly. Build collects fonts, then styles, then character and paragraph
 * runs; the order matters because styles and runs store code pages looked up in the font list.
 * CodePageOfByte finds the runs covering a position, and CodePageAt weighs run, styles and
 * language against each other. DecodeStretch joins neighbouring bytes of one code page and decodes
 * them together. Active is set at the very end of BuildModel, and without it the whole stretch is
 * decoded in the document code page.
 */
#include "pressbench/office/word/word_w95_codepages.h"

#include "platform/codepage/windows_code_pages.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_fib.h"

#include <QIODevice>

#include <algorithm>
#include <functional>
#include <set>

using namespace wordbytes;

namespace {

// The furthest field used is the 16-bit count at 0x190, which ends at byte 402.
constexpr int Word6FibRead = 402;

// Operand size of a one-byte code for the code-page scan; -1 when a length
// byte follows, -2 for a u16 length, -3 for the tab-change rule. This table
// is not the property reader's: several codes differ.
int ScanSize(int Code)
{
    static const TCodeSizes Table = CodeSizeTable(
        2, {{0, "0,52,83,163"},
            {1, "4-11,13,14,24,25,29,37,44,50,51,65-67,71,75,85-92,94,98,100,102,104,117-119,131,132,138,139,142,"
                "143,146,147,150-153,158,159,162,185,186"},
            {3, "73,95,136,137"},
            {4, "20,70,192,194,196,200"},
            {5, "193,199"},
            {12, "187"},
            {-1, "1,3,12,15,53-64,68,74,76-79,81,82,84,103,105,106,108,111-116,120,125-130,133-135,172-181,191,"
                 "201-255"},
            {-2, "188,190"},
            {-3, "23"}});
    return Table[std::size_t(Code & 0xFF)];
}

// Calls Visit(code, operand offset, operand size) for each property of
// Data[From, To); a property running past To ends the scan.
void ScanWord6(const QByteArray& Data, qint64 From, qint64 To, const std::function<void(int, qint64, int)>& Visit)
{
    // Callers may pass an end computed from a damaged length byte, so it is cut to the data first.
    To = std::min<qint64>(To, Data.size());
    qint64 P = From;
    while (P < To) {
        const int Code = Byte(Data, P++);
        int Size = ScanSize(Code);
        if (Size == -1) {
            if (P >= To)
                return;
            // For three codes the length byte leaves out a fixed part of the operand, which is
            // added back here: code 3 with a length byte of 4 has a 7-byte operand. Without this
            // the scan would lose step with all later properties.
            Size = Byte(Data, P++);
            if (Code == 3)
                Size += 3;
            else if (Code == 120)
                Size += 12;
            else if (Code == 191)
                Size += 1;
        } else if (Size == -2) {
            if (P + 2 > To)
                return;
            // The stored 16-bit length is one more than the operand that follows it: 5 means 4
            // bytes. A stored 0 is held at 0 so that the scan cannot move backwards.
            Size = std::max(int(U16(Data, P)) - 1, 0);
            P += 2;
        } else if (Size == -3) {
            if (P >= To)
                return;
            Size = Byte(Data, P++);
            // A length byte of 255 means the size has to be worked out from the operand: a delete
            // count, 4 bytes per delete, an add count and 3 bytes per add. Two deletes and one add
            // give 8 + 3 + 2 = 13, with the add count found at P + 9.
            if (Size == 255) {
                const int Deletes = Byte(Data, P);
                const int Adds = Byte(Data, P + 1 + 4 * Deletes);
                Size = Deletes * 4 + Adds * 3 + 2;
            }
        }
        // Guarantees that Visit sees operands lying wholly inside the range.
        if (P + Size > To)
            return;
        Visit(Code, P, Size);
        P += Size;
    }
}

// The FKP page numbers of a bin table (at FIB offsets Pos/Size) with the
// first page and page count the FIB gives.
std::vector<int> BinPages(QIODevice& Main, const QByteArray& Fib, int PosAt, int FirstAt, int CountAt)
{
    const quint32 Pos = U32(Fib, PosAt);
    const quint32 Size = U32(Fib, PosAt + 4);
    const int First = U16(Fib, FirstAt);
    const int Count = U16(Fib, CountAt);
    qint64 F = 0;
    QByteArray Table;
    if (Size >= 10 && Pos < Main.size()) {
        Table = ReadAt(Main, Pos, Size);
        // F+1 positions of 4 bytes are followed by F page numbers of 2 bytes, so Size = 6 * F + 4.
        // A Size of 22 gives F = 3, and the page numbers start at byte 16.
        F = (qint64(Size) - 4) / 6;
    }
    std::vector<int> Pages;
    // A table that is absent or lists fewer pages than the FIB counts is passed over in favour of
    // consecutive pages from First.
    if (F < 1 || F < Count) {
        // Only pages the stream holds: a damaged count names up to 65,535.
        const qint64 Held = Main.size() / 512 - First;
        for (qint64 i = 0; i < std::min<qint64>(Count, Held); ++i)
            Pages.push_back(First + int(i));
    } else {
        const qint64 Base = 4 * (F + 1);
        for (qint64 i = 0; i < std::min<qint64>(F, 65536); ++i)
            Pages.push_back(U16(Table, Base + 2 * i));
    }
    return Pages;
}

// These values leave a run's or style's language unset, so CodePageAt goes on to the next source
// instead of deriving a code page from them.
bool IgnoredLid(int Lid)
{
    return Lid == 0 || Lid == 1023 || Lid == 1024;
}

}  // namespace

// The result -2 marks the symbol charset and is no real code page; CodePageAt swaps it for the
// default before anything is decoded.
int CodePageOfCharset(int Charset)
{
    switch (Charset) {
    case 2: return -2;
    case 77: return 10000;
    case 255: return 850;
    default: return int(CharsetAnsiCodePage(Charset));
    }
}

// Maps the East Asian languages itself and passes the rest to CodePageOfLid. A negative Lid
// becomes 0 first, as the cast to unsigned would turn it into a huge number.
int CodePageOfRunLid(int Lid)
{
    switch (Lid) {
    case 1028:
    case 3076:
    case 5124: return 950;
    case 1041: return 932;
    case 1042: return 949;
    case 1054: return 874;
    case 2052:
    case 4100: return 936;
    default: return int(CodePageOfLid(unsigned(std::max(Lid, 0))));
    }
}

// Leaves the stream where it found it. Nothing collected earlier is cleared, so it expects a fresh
// object. An exception while reading leaves the model inactive instead of stopping the import;
// whatever was gathered by then goes unused, because DecodeStretch tests Active first.
void TW95CodePages::Build(QIODevice& Main, unsigned DocumentCodePage)
{
    const qint64 Saved = Main.pos();
    DefaultCodePage = int(DocumentCodePage);
    try {
        BuildModel(Main);
    } catch (...) {
        Active = false;
    }
    Main.seek(Saved);
}

void TW95CodePages::BuildModel(QIODevice& Main)
{
    const QByteArray Fib = ReadAt(Main, 0, Word6FibRead);
    if (Fib.size() < Word6FibRead)
        return;
    Lid = U16(Fib, 6);
    Chse = U16(Fib, 20);
    ReadFonts(Main, Fib);
    ReadStyles(Main, Fib);
    // False means the run limit was hit; returning here keeps a partial model from becoming
    // active.
    if (!ReadRuns(Main, Fib, false) || !ReadRuns(Main, Fib, true))
        return;
    // Ends holds the largest FcEnd so far, not each run's own, so it never decreases and can be
    // searched by bisection even when runs overlap. Runs 0-100 and 20-50 give the ends 100 and
    // 100.
    const auto Finish = [](std::vector<TW95CpRun>& Runs, std::vector<qint64>& Ends) {
        const auto ByStart = [](const TW95CpRun& A, const TW95CpRun& B) { return A.FcStart < B.FcStart; };
        if (!std::is_sorted(Runs.begin(), Runs.end(), ByStart))
            std::stable_sort(Runs.begin(), Runs.end(), ByStart);
        Ends.resize(Runs.size());
        qint64 Max = 0;
        for (std::size_t i = 0; i < Runs.size(); ++i)
            Ends[i] = Max = i == 0 ? Runs[i].FcEnd : std::max(Max, Runs[i].FcEnd);
    };
    Finish(CharCpRuns, CharCpRunEnds);
    Finish(ParaCpRuns, ParaCpRunEnds);
    // Results are thrown away here; the point is that each style caches its own.
    for (int i = 0; i < int(Styles.size()); ++i) {
        int Cp, L;
        ResolveStyle(i, 0, Cp, L);
    }
    Active = true;
}

void TW95CodePages::ReadFonts(QIODevice& Main, const QByteArray& Fib)
{
    const quint32 Size = U32(Fib, 0xD4);
    const quint32 Pos = U32(Fib, 0xD0);
    if (Size <= 2 || Pos >= Main.size())
        return;
    const QByteArray Table = ReadAt(Main, Pos, Size);
    // Entries begin after the first two bytes of the table.
    qint64 Offset = 2;
    while (Offset < Table.size()) {
        // The stored length does not count its own byte.
        const int Length = Byte(Table, Offset) + 1;
        if (Offset + Length > Table.size())
            break;
        // 0 means that the font says nothing about the code page. Charsets 0 and 1 and entries too
        // short to hold a charset keep it.
        int Cp = 0;
        if (Length >= 6) {
            const int Charset = Byte(Table, Offset + 4);
            if (Charset == 77)
                Cp = Chse == 256 ? 10000 : CodePageOfRunLid(Lid);
            else if (Charset > 1)
                Cp = CodePageOfCharset(Charset);
        }
        // Pushed even when the code page is unknown, because runs and styles refer to fonts by
        // index.
        FontCodePages.push_back(Cp);
        Offset += Length;
    }
}

// An index outside the table gives 0, the same answer as a font without a known code page.
int TW95CodePages::CodePageOfFont(int Index) const
{
    return Index >= 0 && Index < int(FontCodePages.size()) ? FontCodePages[std::size_t(Index)] : 0;
}

void TW95CodePages::ReadStyles(QIODevice& Main, const QByteArray& Fib)
{
    const quint32 Size = U32(Fib, 0x64);
    const quint32 Pos = U32(Fib, 0x60);
    if (Size <= 3 || Pos >= Main.size())
        return;
    const QByteArray Data = ReadAt(Main, Pos, Size);
    const int CbStshi = U16(Data, 0);
    const int Cstd = U16(Data, 2);
    const int CbBase = U16(Data, 4);
    // The header starts at byte 2, so the field at bytes 14 and 15 exists when the header has at
    // least 14 bytes.
    if (CbStshi > 13)
        DefaultFont = U16(Data, 14);
    qint64 Offset = CbStshi + 2;
    for (int i = 0; i < Cstd; ++i) {
        if (Offset + 2 > Data.size())
            break;
        const int CbStd = U16(Data, Offset);
        const qint64 Std = Offset + 2;
        const qint64 StdEnd = std::min<qint64>(Std + CbStd, Data.size());
        TW95CpStyle Style;
        if (CbStd >= CbBase && CbStd > 0 && CbBase > 7) {
            // The low 4 bits are the style kind and the upper 12 the base style: 0x00A1 is kind 1
            // based on style 10.
            const quint16 W = U16(Data, Std + 2);
            Style.Sgc = W & 0x0F;
            Style.IstdBase = W >> 4;
            const qint64 NameAt = Std + CbBase;
            const int NameLength = NameAt < Data.size() ? Byte(Data, NameAt) : 0;
            // A style with an empty name, or of another kind, stays marked as not existing and is
            // neither resolved nor inherited from.
            Style.Exists = (Style.Sgc == 1 || Style.Sgc == 2) && NameLength != 0;
            // Steps over the length byte, the name and one byte after it.
            qint64 Upx = NameAt + NameLength + 2;
            const auto NextUpx = [&](qint64 At, qint64& Begin, qint64& End) {
                // Property blocks start at even distances from the start of the style, not of the
                // table: distance 13 moves to 14, while 12 stays.
                At = Std + (((At - Std) + 1) & ~qint64(1));
                const int Length = U16(Data, At);
                Begin = At + 2;
                End = std::min<qint64>(Begin + Length, StdEnd);
                return End;
            };
            qint64 Begin = 0, End = 0;
            // Kind 1 has another property block before its character properties, which is skipped;
            // kind 2 starts with the character properties.
            if (Style.Sgc == 1)
                Upx = NextUpx(Upx, Begin, End);
            if (Style.Sgc == 1 || Style.Sgc == 2) {
                NextUpx(Upx, Begin, End);
                ScanWord6(Data, Begin, End, [&](int Code, qint64 At, int N) {
                    if (Code == 93 && N >= 2) {
                        const int Font = U16(Data, At);
                        if (Font < int(FontCodePages.size())) {
                            // HasFont is kept apart from the code page because a style may name a
                            // font whose code page is 0, and that still overrides the inherited
                            // one.
                            Style.HasFont = true;
                            Style.FontCodePage = FontCodePages[std::size_t(Font)];
                        }
                    } else if (Code == 97 && N >= 2 && !IgnoredLid(U16(Data, At))) {
                        Style.Lid = U16(Data, At);
                    }
                });
            }
        }
        // Empty or unusable slots are pushed too, so that an index in Styles stays equal to the
        // style number used by runs and base links.
        Styles.push_back(Style);
        Offset += CbStd + 2;
    }
}

bool TW95CodePages::ReadRuns(QIODevice& Main, const QByteArray& Fib, bool Para)
{
    const std::vector<int> Pages =
        Para ? BinPages(Main, Fib, 0xC0, 0x18C, 0x190) : BinPages(Main, Fib, 0xB8, 0x18A, 0x18E);
    // Each page is read at most once, however often the bin table repeats it, and pages beyond the
    // stream are skipped.
    std::vector<bool> Seen(std::size_t(Main.size() / 512));
    for (const int Page : Pages) {
        if (Page < 0 || std::size_t(Page) >= Seen.size() || Seen[std::size_t(Page)])
            continue;
        Seen[std::size_t(Page)] = true;
        const QByteArray Fkp = ReadAt(Main, qint64(Page) * 512, 512);
        if (Fkp.size() < 512)
            continue;
        const int Crun = Byte(Fkp, 511);
        for (int i = 0; i < Crun; ++i) {
            // Crun+1 positions of 4 bytes come first, then 7 bytes per paragraph run or 1 byte per
            // character run. With Crun = 10, entry 2 is at 44 + 14 = 58 or at 46.
            const qint64 OffsetAt = Para ? 4 * qint64(Crun + 1) + 7 * qint64(i) : 4 * qint64(Crun + 1) + i;
            // Byte 511 holds the run count, so no entry can reach it.
            if (OffsetAt >= 511)
                break;
            TW95CpRun Run;
            Run.FcStart = U32(Fkp, 4 * qint64(i));
            Run.FcEnd = U32(Fkp, 4 * qint64(i) + 4);
            // B counts in 2-byte units from the start of the page. At 0 the run has no properties
            // of its own but is still recorded, with its defaults.
            const int B = Byte(Fkp, OffsetAt);
            if (Para) {
                if (B != 0 && Byte(Fkp, 2 * B) != 0)
                    Run.ParaStyle = U16(Fkp, 2 * B + 1);
            } else if (B != 0) {
                const qint64 Begin = 2 * qint64(B) + 1;
                ScanWord6(Fkp, Begin, Begin + Byte(Fkp, 2 * B), [&](int Code, qint64 At, int N) {
                    if (N < 2)
                        return;
                    const int Value = U16(Fkp, At);
                    // The first operand byte is a switch and the second the charset, so the
                    // combined Value is not used for this code.
                    if (Code == 73 && Byte(Fkp, At) != 0)
                        Run.ChseCodePage = CodePageOfCharset(Byte(Fkp, At + 1));
                    else if (Code == 80)
                        Run.CharStyle = Value;
                    else if (Code == 93 || Code == 113)
                        Run.FontCodePage = CodePageOfFont(Value);
                    else if (Code == 97 && !IgnoredLid(Value))
                        Run.Lid = Value;
                });
            }
            // The limit applies to character and paragraph runs together, which bounds memory when
            // many pages are full.
            if (CharCpRuns.size() + ParaCpRuns.size() > std::size_t(MaxRuns))
                return false;
            (Para ? ParaCpRuns : CharCpRuns).push_back(Run);
        }
    }
    return true;
}

// Yields the code page and language of a style after inheritance, with 0 and -1 for unknown. State
// 2 means that the result is cached, State 1 that the style is being resolved further up the call
// chain.
void TW95CodePages::ResolveStyle(int Index, int Depth, int& CodePage, int& ResolvedLid)
{
    CodePage = 0;
    ResolvedLid = -1;
    if (Index < 0 || Index >= int(Styles.size()) || Depth > 20 || !Styles[std::size_t(Index)].Exists)
        return;
    TW95CpStyle& S = Styles[std::size_t(Index)];
    if (S.State == 2) {
        CodePage = S.ResolvedCodePage;
        ResolvedLid = S.ResolvedLid;
        return;
    }
    // Reached when base links form a loop; returning the unknown values ends the recursion.
    if (S.State == 1)
        return;
    S.State = 1;
    const int Base = S.IstdBase;
    // Inheritance stays within one kind: a character style never takes values from a paragraph
    // style.
    if (Base != Index && Base >= 0 && Base < int(Styles.size()) && Styles[std::size_t(Base)].Exists
        && Styles[std::size_t(Base)].Sgc == S.Sgc)
        ResolveStyle(Base, Depth + 1, CodePage, ResolvedLid);
    TW95CpStyle& Self = Styles[std::size_t(Index)];
    if (Self.HasFont)
        CodePage = Self.FontCodePage;
    if (Self.Lid != -1)
        ResolvedLid = Self.Lid;
    // A root paragraph style, whose base number lies outside the table, gets the document's
    // default font unless it names its own.
    if (Self.Sgc == 1 && (Base < 0 || Base >= int(Styles.size())) && !Self.HasFont)
        CodePage = CodePageOfFont(DefaultFont);
    Self.ResolvedCodePage = CodePage;
    Self.ResolvedLid = ResolvedLid;
    Self.State = 2;
}

int TW95CodePages::CodePageAt(const TW95CpRun& Run, int ParaStyle)
{
    const auto IsStyle = [&](int I, int Sgc) {
        return I >= 0 && I < int(Styles.size()) && Styles[std::size_t(I)].Exists && Styles[std::size_t(I)].Sgc == Sgc;
    };
    // A number that is not an existing paragraph style falls back to style 0.
    const int Para = IsStyle(ParaStyle, 1) ? ParaStyle : 0;
    int ParaCp, ParaLid;
    ResolveStyle(Para, 0, ParaCp, ParaLid);
    const int RunLid = Run.Lid != -1 ? Run.Lid : ParaLid != -1 ? ParaLid : Lid;
    // The first source with a non-zero answer wins: the run's charset, its font, its character
    // style, the paragraph style and finally the language.
    int Cp = Run.ChseCodePage;
    if (Cp == 0)
        Cp = Run.FontCodePage;
    if (Cp == 0 && IsStyle(Run.CharStyle, 2)) {
        int L;
        ResolveStyle(Run.CharStyle, 0, Cp, L);
    }
    if (Cp == 0)
        Cp = ParaCp;
    if (Cp == 0)
        Cp = CodePageOfRunLid(RunLid);
    // 932 is accepted only along with language 1041. With 1042 it becomes 949 here, which the next
    // test then turns into DefaultCodePage.
    if (Cp == 932 && RunLid != 1041)
        Cp = CodePageOfRunLid(RunLid);
    if (Cp == 932 || Cp == 936 || Cp == 949 || Cp == 950 || Cp == 1361 || Cp == -2)
        Cp = DefaultCodePage;
    return Cp;
}

// Gives the code page for one file position. Called for byte after byte, it remembers the last run
// and paragraph style, so CodePageAt runs again only when one of them changes.
int TW95CodePages::CodePageOfByte(qint64 Fc)
{
    // Static so that its address stays the same, which lets stretches without a character run hit
    // the cache as well.
    static const TW95CpRun NoRun;
    const auto Find = [Fc](const std::vector<TW95CpRun>& Runs, const std::vector<qint64>& Ends) -> const TW95CpRun* {
        // Run ends are exclusive: with ends 100 and 200, position 100 selects the second run. The
        // FcStart test then rejects positions in a gap.
        const auto It = std::upper_bound(Ends.begin(), Ends.end(), Fc);
        const std::size_t i = std::size_t(It - Ends.begin());
        return i < Runs.size() && Runs[i].FcStart <= Fc ? &Runs[i] : nullptr;
    };
    const TW95CpRun* Char = Find(CharCpRuns, CharCpRunEnds);
    const TW95CpRun* Para = Find(ParaCpRuns, ParaCpRunEnds);
    const TW95CpRun* Run = Char ? Char : &NoRun;
    const int Style = Para ? Para->ParaStyle : 0;
    if (!FHaveKey || FKeyRun != Run || FKeyStyle != Style) {
        FKeyCodePage = CodePageAt(*Run, Style);
        // The key is a pointer into the run vector, so the runs must not be changed once lookups
        // have begun.
        FKeyRun = Run;
        FKeyStyle = Style;
        FHaveKey = true;
    }
    return FKeyCodePage;
}

QString TW95CodePages::DecodeStretch(QIODevice& Stream, int N, unsigned DocumentCodePage)
{
    if (!Active)
        return ReadCodePageString(Stream, N, DocumentCodePage);
    // Doubles as the file position of the first byte, so the stream has to be the one the model
    // was built from.
    const qint64 Start = Stream.pos();
    const QByteArray Bytes = Stream.read(std::max(N, 0));
    std::set<int> Encodings;
    const auto Decode = [&](int Cp, qsizetype From, qsizetype Count, QString& Out) {
        if (Cp <= 0 || !CanDecodeCodePage(unsigned(Cp)))
            return false;
        if (!Encodings.count(Cp)) {
            // The limit counts distinct code pages within one call; a page already in use remains
            // available.
            if (int(Encodings.size()) >= MaxEncodings)
                return false;
            Encodings.insert(Cp);
        }
        Out = BytesToUnicode(Bytes, unsigned(Cp), From, Count);
        // Exactly one UTF-16 unit per byte is required, since text blocks locate characters by
        // byte offset. Ten bytes that decode to eight units count as a failure.
        return Out.size() == Count;
    };
    QString Result;
    qsizetype i = 0;
    while (i < Bytes.size()) {
        const int Cp = CodePageOfByte(Start + i);
        qsizetype j = i + 1;
        while (j < Bytes.size() && CodePageOfByte(Start + j) == Cp)
            ++j;
        QString Segment;
        // A failed segment is tried again in DefaultCodePage unless that was the page that failed.
        // If this fails too, the segments gathered so far are discarded and the whole stretch is
        // decoded in DocumentCodePage.
        if (!Decode(Cp, i, j - i, Segment) && (Cp == DefaultCodePage || !Decode(DefaultCodePage, i, j - i, Segment)))
            return BytesToUnicode(Bytes, DocumentCodePage);
        Result += Segment;
        i = j;
    }
    return Result;
}
