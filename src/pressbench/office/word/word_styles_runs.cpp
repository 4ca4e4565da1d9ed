/*
 * Turns the binary font table, style sheet and formatted runs of a Word document into lookup
 * lists, and works out the properties each paragraph ends up with. Styles are stored by their
 * index, and paragraphs and base-style links refer to them by that number. ReadParaRuns finishes
 * by merging styles into its objects, so ReadStyleSheet has to run before it. It merges into
 * everything in PropertyObjects, a list ReadCharRuns also fills, so calling ReadCharRuns first
 * would put character runs through the paragraph merge. The run lists hold bare pointers to
 * objects that PropertyObjects owns.
 */
#include "pressbench/office/word/word_styles_runs.h"

#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/dom/char_classes.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"

#include <QBuffer>

#include <map>

using namespace wordbytes;

namespace {

constexpr quint16 sprmCHps = 0x4A43;
constexpr quint16 sprmPHugePapx = 0x6646;
constexpr int FkpSize = 512;

// A zero-terminated UTF-16 string at At; End receives the offset after the
// terminator (or the end of the data).
QString Utf16z(const QByteArray& B, qint64 At, qint64& End)
{
    QString S;
    qint64 P = At;
    // Stops at the last whole code unit, so an unterminated string is returned as far as it goes
    // and an odd last byte is left unread.
    while (P + 1 < B.size()) {
        const quint16 C = U16(B, P);
        P += 2;
        if (C == 0)
            break;
        S += QChar(char16_t(C));
    }
    End = P;
    return S;
}

// The FKP page numbers of a bin table of n + 1 positions and n page numbers.
std::vector<quint32> BinTablePages(QIODevice& Table, quint32 Position, quint32 Size)
{
    std::vector<quint32> Pages;
    if (Position == 0 || Size == 0)
        return Pages;
    const QByteArray Bin = ReadAt(Table, Position, Size);
    if (Bin.size() < 4)
        return Pages;
    // n + 1 positions and n page numbers, four bytes each, take 8n + 4 bytes. A table of 20 bytes
    // gives N = 2, with the page numbers at offsets 12 and 16.
    const qint64 N = (qint64(Bin.size()) - 4) / 8;
    for (qint64 i = 0; i < N; ++i)
        Pages.push_back(U32(Bin, 4 * (N + 1) + 4 * i) & 0x3FFFFF);
    return Pages;
}

QByteArray ReadFkp(QIODevice& Main, quint32 Page)
{
    QByteArray Fkp = ReadAt(Main, qint64(Page) * FkpSize, FkpSize);
    // Zero padding keeps the fixed offsets below readable after a short read. The run count sits
    // in the last byte, so a page cut short counts as having no runs.
    Fkp.append(QByteArray(FkpSize - Fkp.size(), '\0'));
    return Fkp;
}

}  // namespace

int TWordStyleItem::sti() const
{
    return U16(Base, 0) & 0x0FFF;
}

int TWordStyleItem::stk() const
{
    return Byte(Base, 2) & 0x0F;
}

int TWordStyleItem::istdBase() const
{
    // The low four bits of this word are the style kind that stk() reads, the upper twelve the
    // base style. A word of 0x0031 means kind 1 based on style 3; 4095 is the largest value and
    // ends the chain in AssembleEffective.
    return U16(Base, 2) >> 4;
}

int TWordStyleItem::cupx() const
{
    return Byte(Base, 4) & 0x0F;
}

int TWordStyleSheet::cstd() const
{
    return U16(Stshi, 0);
}

int TWordStyleSheet::cbSTDBaseInFile() const
{
    return U16(Stshi, 2);
}

void TWordDocument::ReadFontTable()
{
    const TWordFcLcbPair Pair = Fib.Pair(fclSttbfFfn);
    if (Pair.fc == 0 || Pair.lcb == 0)
        return;
    const QByteArray Data = ReadAt(*TableStream, Pair.fc, Pair.lcb);
    const int Count = U16(Data, 0);
    // The entries follow the two-byte count and two further bytes.
    qint64 Offset = 4;
    for (int i = 0; i < Count && Offset < Data.size(); ++i) {
        TWordFont Font;
        Font.Ffn = Data.mid(Offset, TWordFont::HeaderSize);
        Font.Ffn.append(QByteArray(TWordFont::HeaderSize - Font.Ffn.size(), '\0'));
        // Family and pitch share one byte: 0x12 gives family 1 and pitch 2.
        Font.Family = (Byte(Font.Ffn, 1) >> 4) & 7;
        Font.Pitch = Byte(Font.Ffn, 1) & 3;
        qint64 Next = 0;
        Font.Name = Utf16z(Data, Offset + 40, Next);
        // The two code units are the Chinese spelling of KaiTi. That spelling and longer names
        // such as KaiTi_GB2312 all become one family name.
        if ((Font.Name.size() >= 2 && Font.Name[0] == QChar(0x6977) && Font.Name[1] == QChar(0x4F53))
            || Font.Name.startsWith(QStringLiteral("KaiTi")))
            Font.Name = QStringLiteral("KaiTi");
        if (Font.ixchSzAlt() != 0) {
            // The alternate name starts right after the terminator of the first, so Next is both
            // the start and the new end.
            Font.AltName = Utf16z(Data, Next, Next);
            // A name in ideographs with a Latin alternate is known by the latter.
            if (HasCJKChars(Font.Name) && !HasCJKChars(Font.AltName))
                std::swap(Font.Name, Font.AltName);
        }
        // Called after the swap, so the hook gets the name the font will be known by.
        if (FamilySubstituteHook) {
            QByteArray Panose = Font.Panose();
            FamilySubstituteHook(Font.Name, Font.Family, Font.Pitch | FontSubstitutionPanoseMode, Font.FallbackFamily,
                                 Font.chs(), Panose.data());
        }
        // The next entry is taken to begin after the last string read, so the alternate name must
        // be consumed whenever there is one.
        Offset = std::max(Next, Offset + 1);
        FontTable.push_back(std::move(Font));
    }
}

void TWordDocument::ReadStyleSheet(quint32 Position, quint32 Size)
{
    const bool Word6 = Fib.IsWord6();
    // Word 97 and later keep the style sheet at the table stream's start;
    // Word 6/95 keep their FIB there.
    if (Size == 0 || (Word6 && Position == 0))
        return;
    const QByteArray Data = ReadAt(*TableStream, Position, Size);
    const int CbStshi = U16(Data, 0);
    // The copy leaves out the leading size word, so offsets into Stshi are two less than those
    // into Data.
    StyleSheet.Stshi = Data.mid(2, 18);
    StyleSheet.Stshi.append(QByteArray(18 - StyleSheet.Stshi.size(), '\0'));
    StyleSheet.DefaultAsciiFont = U16(StyleSheet.Stshi, 12);
    StyleSheet.DefaultEastAsianFont = U16(StyleSheet.Stshi, 14);
    // The stored size, not the 18 bytes copied, decides where the styles begin.
    qint64 Offset = CbStshi + 2;
    while (Offset < Data.size() - 1) {
        const int CbStd = U16(Data, Offset);
        // The slot is added before the size is looked at, because a style's position is its istd.
        // If the third entry is empty, Styles[2] is still made and the fourth entry stays istd 3.
        StyleSheet.Styles.emplace_back();
        TWordStyleItem& Style = StyleSheet.Styles.back();
        Offset += 2;
        Style.Base = QByteArray(10, '\0');
        if (CbStd == 0)
            continue;
        const qint64 Start = Offset;
        const qint64 End = std::min<qint64>(Start + CbStd, Data.size());
        Style.Base = Data.mid(Start, 10);
        Style.Base.append(QByteArray(10 - Style.Base.size(), '\0'));
        qint64 P;
        if (Word6) {
            // Here the name is a length byte at offset 8 and single-byte text in the document's
            // code page. The properties start at the next even offset after its terminator.
            const int Length = Byte(Data, Start + 8);
            Style.Name = BytesToUnicode(Data, CodePage, Start + 9, Length);
            P = Start + 9 + Length + 1;
            P += P & 1;
        } else {
            P = Start + 10;
            if (StyleSheet.cbSTDBaseInFile() == 18) {
                Style.Extension = Data.mid(P, 8);
                P += 8;
            }
            const int Chars = U16(Data, P);
            P += 2;
            for (int c = 0; c < Chars && P + 1 < End; ++c, P += 2)
                Style.Name += QChar(char16_t(U16(Data, P)));
            // Computed from the declared length, not from where the loop stopped. A name of 6
            // characters without the extension puts the first property block at Start + 26.
            P = Start + 10 + (StyleSheet.cbSTDBaseInFile() == 18 ? 8 : 0) + 2 + 2 * qint64(Chars) + 2;
        }
        const int Kind = Style.stk();
        // Other kinds keep their name and header but get an empty property list.
        if (Kind == 1 || Kind == 2) {
            for (int u = 0; u < Style.cupx() && P + 2 <= End; ++u) {
                const int UpxSize = U16(Data, P);
                int At = int(P + 2);
                const QByteArray Upx = Data.mid(At, std::min<qint64>(UpxSize, End - At));
                int Pos = 0;
                // Only the first block of a paragraph style begins with a style index ahead of its
                // properties.
                const bool WithIstd = Kind == 1 && u == 0;
                if (Word6)
                    ReadWord6Properties(Style.Props, Upx, Pos, WithIstd, int(Upx.size()));
                else
                    ReadWordProperties(Style.Props, Upx, Pos, WithIstd, int(Upx.size()));
                // Blocks are padded to an even length: one of 5 bytes advances P by 8. An
                // oversized block moves P past End and ends the loop.
                P += 2 + UpxSize + (UpxSize & 1);
            }
        }
        // Moves on by the stored size, wherever P ended, so a style read only in part does not
        // shift those after it.
        Offset = Start + CbStd + (CbStd & 1);
    }
}

namespace {

// The runs of the FKP pages of a bin table; runs whose property block starts
// at the same byte of one page share the object MakeObject made for the
// first of them.
template <class TMake>
void ReadFkpRuns(QIODevice& Main, const std::vector<quint32>& Pages, int EntrySize, std::vector<TWordPara>& Runs,
                 TMake&& MakeObject)
{
    for (const quint32 Page : Pages) {
        const QByteArray Fkp = ReadFkp(Main, Page);
        const int Crun = Byte(Fkp, 511);
        // Made anew for each page, since block offsets have meaning only within their page.
        std::map<int, TWordParaStyle*> Shared;
        for (int i = 0; i < Crun; ++i) {
            // The entries follow Crun + 1 positions. With 10 runs and 13-byte entries, the first
            // is at 44 and the second at 57.
            const qint64 Entry = 4 * qint64(Crun + 1) + EntrySize * qint64(i);
            if (Entry >= 511)
                break;
            const int B = Byte(Fkp, Entry);
            // A zero offset means the run has no property block. It gets no element in Runs, so
            // the list can have gaps.
            if (B == 0)
                continue;
            TWordParaStyle*& Object = Shared[B];
            if (!Object)
                Object = MakeObject(Fkp, 2 * B);
            // The end is inclusive: neighbouring positions 100 and 120 give a run from 100 to 119.
            Runs.push_back({U32(Fkp, 4 * qint64(i)), U32(Fkp, 4 * qint64(i) + 4) - 1, Object});
        }
    }
}

}  // namespace

void TWordDocument::ReadParaRuns(quint32 Position, quint32 Size)
{
    ReadFkpRuns(*Stream, BinTablePages(*TableStream, Position, Size), 13, ParaRuns,
                [this](const QByteArray& Fkp, int At) {
                    int Cb = Byte(Fkp, At);
                    int From = At + 1;
                    // A non-zero count of 5 means 9 bytes follow. A zero count means the next byte
                    // holds the count, and 5 there means 10 bytes.
                    int Length = 2 * Cb - 1;
                    if (Cb == 0) {
                        Cb = Byte(Fkp, From);
                        ++From;
                        Length = 2 * Cb;
                    }
                    // Each object is allocated on its own, so the pointers kept in the runs stay
                    // valid while the list grows.
                    PropertyObjects.push_back(std::make_unique<TWordParaStyle>());
                    TWordParaStyle* Object = PropertyObjects.back().get();
                    const QByteArray Block = Fkp.mid(From, std::max(Length, 0));
                    int Pos = 0;
                    ReadWordProperties(Object->Props, Block, Pos, true, int(Block.size()));
                    if (const TWordProperty* Huge = FindSprm(Object->Props, sprmPHugePapx)) {
                        // The paragraph's properties are in the Data stream.
                        TWordPropertyList Own;
                        ReadWordPropertiesAt(Own, GetDataStream(), SprmOperandDword(*Huge));
                        // Only the items are replaced; the style index read from the page stays.
                        // Huge points into the replaced list and must not be used after this.
                        Object->Props.Items = std::move(Own.Items);
                    }
                    return Object;
                });
    // Runs share objects, so merging here does the work once per object instead of once per run.
    for (const auto& Object : PropertyObjects)
        AssembleEffective(*Object);
}

void TWordDocument::ReadCharRuns()
{
    HasDeletedText = false;
    const TWordFcLcbPair Pair = Fib.Pair(fclPlcfBteChpx);
    ReadFkpRuns(*Stream, BinTablePages(*TableStream, Pair.fc, Pair.lcb), 1, CharRuns,
                [this](const QByteArray& Fkp, int At) {
                    PropertyObjects.push_back(std::make_unique<TWordParaStyle>());
                    TWordParaStyle* Object = PropertyObjects.back().get();
                    const QByteArray Block = Fkp.mid(At + 1, Byte(Fkp, At));
                    int Pos = 0;
                    ReadWordProperties(Object->Props, Block, Pos, false, int(Block.size()));
                    if (IsDeletedRun(Object->Props))
                        HasDeletedText = true;
                    return Object;
                });
}

void TWordDocument::AssembleEffective(TWordParaStyle& Object) const
{
    TWordPropertyList& E = Object.Effective;
    // Starts with the paragraph's own properties and puts inherited ones in front, so the furthest
    // ancestor comes first, the order in which Word applies them.
    E = Object.Props;
    const int Istd = Object.Props.istd;
    bool MetNormal = false;
    if (Istd != 0) {
        int A = Istd;
        for (int Level = 0; Level < MaxParaStyleChain; ++Level) {
            const int S = StyleByIstd(A);
            if (S < 0)
                break;
            const TWordStyleItem& Style = StyleSheet.Styles[std::size_t(S)];
            PrependWordProperties(E, Style.Props);
            const int Base = Style.istdBase();
            if (Base == 0)
                MetNormal = true;
            // For style 5 based on 3 based on 0, styles 5 and 3 are prepended and the walk stops
            // with MetNormal set; style 0 is handled below. A style based on itself stops here,
            // and longer loops are cut off by MaxParaStyleChain.
            if (Base == 0 || Base == 4095 || Base == A)
                break;
            A = Base;
        }
    }
    const bool NormalBased = Istd == 0 || MetNormal;
    const int Zero = StyleByIstd(0);
    const TWordPropertyList* Style0 = Zero < 0 ? nullptr : &StyleSheet.Styles[std::size_t(Zero)].Props;
    if (NormalBased && Style0) {
        // Style 0 is not inherited whole: this takes its SprmGroup 1 items, and a few more codes
        // are picked out further down.
        TWordPropertyList Chars;
        for (const TWordProperty& Sprm : Style0->Items)
            if (SprmGroup(Sprm) == 1)
                Chars.Items.push_back(Sprm);
        if (NeedsDefaultSize())
            AddDefaultSize(Chars);
        PrependWordProperties(E, Chars);
    } else if (!NormalBased && NeedsDefaultSize()) {
        // A chain that does not reach style 0 takes nothing from it, but still gets the default
        // size.
        TWordPropertyList Size;
        AddDefaultSize(Size);
        PrependWordProperties(E, Size);
    }
    if (NormalBased && Style0) {
        if (const TWordProperty* Bidi = FindSprm(*Style0, 0x2441))
            E.Items.insert(E.Items.begin(), *Bidi);
        TWordPropertyList Spacing;
        for (const TWordProperty& Sprm : Style0->Items)
            if (Sprm.Code == 0xA413 || Sprm.Code == 0xA414 || Sprm.Code == 0x6412)
                Spacing.Items.push_back(Sprm);
        // Goes in last and so ends up at the very front, where the styles' and the paragraph's own
        // values come after it.
        PrependWordProperties(E, Spacing);
    }
}

int TWordDocument::StyleByIstd(int Istd) const
{
    return Istd >= 0 && Istd < int(StyleSheet.Styles.size()) ? Istd : -1;
}

namespace {

// The Normal style: the first by istd with sti 0 that is not a character,
// table or numbering style.
const TWordStyleItem* NormalStyle(const TWordStyleSheet& Sheet)
{
    for (const TWordStyleItem& Style : Sheet.Styles)
        if (Style.sti() == 0 && Style.stk() != 2 && Style.stk() != 3 && Style.stk() != 4)
            return &Style;
    return nullptr;
}

}  // namespace

bool TWordDocument::NeedsDefaultSize() const
{
    const TWordStyleItem* Normal = NormalStyle(StyleSheet);
    return !Fib.IsWord6() && Normal && !FindSprm(Normal->Props, sprmCHps);
}

int TWordDocument::DefaultFontSize() const
{
    const TWordStyleItem* Normal = NormalStyle(StyleSheet);
    // A size set in the Normal style wins for every format. Without one the result is 20
    // half-points, or 0 for Word 6 files and sheets with no Normal style.
    if (const TWordProperty* Size = Normal ? FindSprm(Normal->Props, sprmCHps) : nullptr)
        return SprmOperandU16(*Size);
    return NeedsDefaultSize() ? 20 : 0;
}

void TWordDocument::AddDefaultSize(TWordPropertyList& List) const
{
    const int Size = DefaultFontSize();
    QByteArray Operand(2, '\0');
    // Low byte first, as in the file: 20 is stored as 0x14 0x00.
    Operand[0] = char(Size & 0xFF);
    Operand[1] = char((Size >> 8) & 0xFF);
    List.Items.push_back({sprmCHps, Operand});
}

int TWordDocument::DefaultFontIndex() const
{
    const int Index = Fib.fFarEast() ? StyleSheet.DefaultEastAsianFont : StyleSheet.DefaultAsciiFont;
    // Depends on FontTable being filled already; until then the result is -1, for which
    // FontFamilyCss returns an empty string.
    return Index >= 0 && Index < int(FontTable.size()) ? Index : -1;
}

QString TWordDocument::FontFamilyCss(int Index) const
{
    if (Index < 0 || Index >= int(FontTable.size()))
        return {};
    const TWordFont& Font = FontTable[std::size_t(Index)];
    QString Css = u'\'' + CssEscapeFontFamily(Font.Name, false) + u'\'';
    // The alternate name is left out for character set 2, the symbol set, and when it differs from
    // the name only in case.
    if (Font.chs() != 2 && !Font.AltName.isEmpty() && Font.AltName.compare(Font.Name, Qt::CaseInsensitive) != 0)
        Css += QStringLiteral(", '") + CssEscapeFontFamily(Font.AltName, false) + u'\'';
    // The generic families come last, so they apply only if the named fonts are absent: Verdana
    // with family 2 gives 'Verdana', Arial, sans-serif.
    switch (Font.Family) {
    case 1: Css += QStringLiteral(", 'Times New Roman', serif"); break;
    case 2: Css += QStringLiteral(", Arial, sans-serif"); break;
    case 3: Css += QStringLiteral(", 'Courier New', monospace"); break;
    default:
        if (!Font.FallbackFamily.isEmpty())
            Css += QStringLiteral(", '") + Font.FallbackFamily + u'\'';
        break;
    }
    return Css;
}
