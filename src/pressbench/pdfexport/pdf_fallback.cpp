/*
 * Chooses which installed families may stand in for a character the current font lacks, returning
 * indices into the document's TrueType family list. The constructor collects the general families;
 * lists per script class, for currency signs and for mathematical letters are built from them and
 * the ladders on first use, then cached. The setters and the CJK census clear the matching built
 * flags, so the next request rebuilds the list. The census counts text as it is written and may
 * change the language hint, which reorders the candidates for Han characters.
 */
#include "pressbench/pdfexport/pdf_fallback.h"

#include "platform/text/font_match.h"
#include "pressbench/pdfexport/crc32c.h"
#include "pressbench/pdfexport/pdf_document.h"

#include <QtEndian>

#include <algorithm>
#include <system_error>

namespace {

// Appends an index unless it is negative, meaning the family is not installed, or already listed.
// The first occurrence keeps its place, so earlier additions have priority.
void AddUnique(std::vector<int>& List, int Index)
{
    if (Index >= 0 && std::find(List.begin(), List.end(), Index) == List.end())
        List.push_back(Index);
}

constexpr int ClassOther = 0, ClassHan = 26, ClassSPUA = 29, ClassPUA = 30;

}  // namespace

const QStringList& GeneralFallbackFamilies()
{
    static const QStringList Families = {"Malgun Gothic", "Leelawadee UI", "Microsoft YaHei",  "MS Gothic",
                                         "Nirmala UI",    "Khmer UI",      "Arial Unicode MS", "Lucida Sans Unicode"};
    return Families;
}

const QStringList& LadderFamilyNames()
{
    // The ladders are fixed tables: every document asks for the same names.
    static const QStringList Names = [] {
        QStringList All = GeneralFallbackFamilies();
        QStringList Ladder;
        // Runs through 32 script classes with four hints each, 128 ladders in all; the many
        // repeated names are removed at the end.
        for (int Script = 0; Script < 32; ++Script)
            for (TQmCJKHint Hint : {qmHintNone, qmHintChinese, qmHintJapanese, qmHintKorean}) {
                GetScriptFontLadder(Script, Hint, Ladder);
                All += Ladder;
            }
        GetDefaultFontLadder(Ladder);
        All += Ladder;
        GetMathFontLadder(Ladder);
        All += Ladder;
        All.removeDuplicates();
        return All;
    }();
    return Names;
}

std::future<void> PrepareLadderFamilies()
{
    try {
        // The future of std::async waits for its task when destroyed, so a caller that drops the
        // result at once blocks here until the lookups are finished.
        return std::async(std::launch::async, [] {
            for (const QString& Family : LadderFamilyNames())
                FamilyInstalled(Family);
        });
    } catch (const std::system_error&) {
        return {};
    }
}

TPdfFontFallback::TPdfFontFallback(TPdfDocument& ADoc) : fDoc(ADoc)
{
    // The last-resort font is this family if installed, otherwise the first installed one with
    // "Unicode" in its name, Arial Unicode MS excepted. It stays -1 when neither exists.
    fFontFallBackIndex = IndexOf("Lucida Sans Unicode");
    if (fFontFallBackIndex < 0) {
        const QStringList& Families = fDoc.TrueTypeFonts();
        for (int I = 0; I < Families.size(); ++I)
            if (Families[I].contains(QStringLiteral("Unicode")) && !IsArialUnicodeMS(Families[I])) {
                fFontFallBackIndex = I;
                break;
            }
    }
    for (const QString& Family : GeneralFallbackFamilies())
        if (!IsArialUnicodeMS(Family)) {
            const int Index = IndexOf(Family);
            if (Index >= 0)
                fFontFallBackIndices.push_back(Index);
        }
    // The last resort goes to the end even if it is already listed; AddUnique drops the repeat
    // when the class lists are built.
    if (fFontFallBackIndex >= 0)
        fFontFallBackIndices.push_back(fFontFallBackIndex);
}

int TPdfFontFallback::IndexOf(const QString& Family) const
{
    return fDoc.TrueTypeFamilyIndex(Family);
}

void TPdfFontFallback::AddFamilies(std::vector<int>& List, const QStringList& Families) const
{
    for (const QString& Family : Families)
        if (!IsArialUnicodeMS(Family))
            AddUnique(List, IndexOf(Family));
}

QString TPdfFontFallback::FontFallBackName() const
{
    return fFontFallBackIndex >= 0 ? fDoc.TrueTypeFonts().value(fFontFallBackIndex) : QString();
}

void TPdfFontFallback::SetFontFallBackName(const QString& Name)
{
    fFontFallBackIndex = IndexOf(Name);
    // A forced font is tried ahead of the script ladders. An unknown name clears the force and
    // leaves the general list as it was.
    fFontFallBackForced = fFontFallBackIndex >= 0;
    fScriptFallBackBuilt.reset();
    fCurrencyFallBackBuilt = false;
    if (fFontFallBackIndex >= 0)
        fFontFallBackIndices.insert(fFontFallBackIndices.begin(), fFontFallBackIndex);
}

QString TPdfFontFallback::EmojiFallBackName() const
{
    return fEmojiFallBackIndex >= 0 ? fDoc.TrueTypeFonts().value(fEmojiFallBackIndex) : QString();
}

void TPdfFontFallback::SetEmojiFallBackName(const QString& Name)
{
    fEmojiFallBackIndex = Name.isEmpty() ? -1 : IndexOf(Name);
    // The mathematical list ends with the emoji font, so it has to be rebuilt.
    fMathAlnumFallBackBuilt = false;
}

void TPdfFontFallback::SetCJKHint(TQmCJKHint Value)
{
    fCJKHint = Value;
    // Any explicit hint closes the census; setting qmHintNone opens it again with fresh counts.
    fCJKHintLocked = Value != qmHintNone;
    fCJKCensus = TQmCJKCensus();
    fCJKCensusLastLen = -1;
    fCJKCensusLastHash = 0;
    fCJKCensusFrozen = false;
    fScriptFallBackBuilt.reset(ClassHan);
}

// Returns the candidates for one UTF-16 unit in order of preference: the forced font, the script
// ladder, then the general list. The reference points into the cache, and its contents can change
// when a setter or the census causes a rebuild, so don't hold it across those calls.
const std::vector<int>& TPdfFontFallback::FallbackFontsForChar(char16_t Char)
{
    // The mask keeps the class within the 32 entries of the array and the bitset.
    const int Class = int(ScriptOfCodePoint(Char)) & 31;
    if (!fScriptFallBackBuilt.test(size_t(Class))) {
        QStringList Ladder;
        if (Class != ClassOther && Class != ClassSPUA && Class != ClassPUA)
            GetScriptFontLadder(Class, fCJKHint, Ladder);
        std::vector<int> List;
        if (fFontFallBackForced)
            AddUnique(List, fFontFallBackIndex);
        AddFamilies(List, Ladder);
        for (int Index : fFontFallBackIndices)
            AddUnique(List, Index);
        fScriptFallBack[size_t(Class)] = std::move(List);
        fScriptFallBackBuilt.set(size_t(Class));
    }
    if (Class != ClassOther || !IsCurrencySymbolChar(Char))
        return fScriptFallBack[size_t(Class)];
    // Currency signs extend the class 0 list with the default ladder. With a base of {3, 7} and a
    // ladder giving 5, the list becomes {3, 7, 5} and then {3, 7, 5, 7}.
    if (!fCurrencyFallBackBuilt) {
        const std::vector<int>& Base = fScriptFallBack[ClassOther];
        std::vector<int> List;
        for (int Index : Base)
            AddUnique(List, Index);
        QStringList Ladder;
        GetDefaultFontLadder(Ladder);
        AddFamilies(List, Ladder);
        // The last resort of class 0 stays last.
        if (!List.empty() && !Base.empty() && List.back() != Base.back())
            List.push_back(Base.back());
        fCurrencyFallBack = std::move(List);
        fCurrencyFallBackBuilt = true;
    }
    return fCurrencyFallBack;
}

bool TPdfFontFallback::HasFontFallback() const
{
    return fDoc.UseFontFallBack() && !fFontFallBackIndices.empty();
}

bool TPdfFontFallback::IsMathFallbackChar(qint32 CodePoint) const
{
    return IsMathAlphanumericChar(CodePoint) && fDoc.UseFontFallBack();
}

const std::vector<int>& TPdfFontFallback::MathFallbackFonts()
{
    if (!fMathAlnumFallBackBuilt) {
        QStringList Ladder;
        GetMathFontLadder(Ladder);
        fMathAlnumFallBack.clear();
        AddFamilies(fMathAlnumFallBack, Ladder);
        AddUnique(fMathAlnumFallBack, fEmojiFallBackIndex);
        fMathAlnumFallBackBuilt = true;
    }
    return fMathAlnumFallBack;
}

bool TPdfFontFallback::HasMathFallback()
{
    return fDoc.UseFontFallBack() && !MathFallbackFonts().empty();
}

bool TPdfFontFallback::CanFallbackAstral(qint32 CodePoint, bool AEmoji)
{
    // Mathematical letters are decided by their own list, whatever AEmoji says.
    if (IsMathAlphanumericChar(CodePoint))
        return HasMathFallback();
    return AEmoji && fEmojiFallBackIndex >= 0;
}

void TPdfFontFallback::CensusText(QStringView Text)
{
    if (!CensusOpen() || Text.isEmpty())
        return;
    const quint32 Hash =
        Crc32C(0, QByteArrayView(reinterpret_cast<const char*>(Text.utf16()), Text.size() * qsizetype(2)));
    // The same text written twice in a row is counted once. Length and checksum stand for the
    // text, so no copy is kept; the initial length of -1 matches nothing.
    if (Text.size() == fCJKCensusLastLen && Hash == fCJKCensusLastHash)
        return;
    fCJKCensusLastLen = Text.size();
    fCJKCensusLastHash = Hash;
    if (!fCJKCensus.CountText(Text.utf16(), qint32(qMin<qsizetype>(Text.size(), 0x7FFFFFFF))))
        return;
    // Past 999999 counted characters the hint is settled for good, after one last classification
    // below. The sum is taken in 64 bits so that the counters can't overflow it.
    if (qint64(fCJKCensus.Kana) + fCJKCensus.Hangul + fCJKCensus.Han > 999999)
        fCJKCensusFrozen = true;
    const TQmCJKHint Hint = ClassifyCJKCensus(fCJKCensus);
    if (Hint != fCJKHint) {
        fCJKHint = Hint;
        fScriptFallBackBuilt.reset(ClassHan);
    }
}

void TPdfFontFallback::CensusMetafile(QByteArrayView Emf)
{
    constexpr quint32 EMR_EXTTEXTOUTW = 84, EMR_EOF = 14;
    constexpr quint32 ETO_GLYPH_INDEX = 0x10;
    constexpr qsizetype CharsAt = 44, StringAt = 48, OptionsAt = 52, MinRecord = 76;
    auto U32 = [&](qsizetype At) { return qFromLittleEndian<quint32>(Emf.data() + At); };
    qsizetype Pos = 0;
    while (CensusOpen() && Pos + 8 <= Emf.size()) {
        const quint32 Type = U32(Pos);
        const quint32 Size = U32(Pos + 4);
        // A size under 8 would stall the loop or step into the header, and one beyond the
        // remaining bytes would read past the end, so a malformed record ends the scan.
        if (Size < 8 || Size % 4 != 0 || Size > quint64(Emf.size() - Pos))
            return;
        if (Type == EMR_EXTTEXTOUTW && Size >= MinRecord) {
            const quint32 Chars = U32(Pos + CharsAt);
            const quint32 Offset = U32(Pos + StringAt);
            const quint32 Options = U32(Pos + OptionsAt);
            // The string offset counts from the start of the record. Doubling in 64 bits matters:
            // 0x80000001 characters would wrap to 2 bytes in 32 bits and pass the check.
            if (Chars != 0 && !(Options & ETO_GLYPH_INDEX) && Offset < Size && quint64(Chars) * 2 <= Size - Offset) {
                QString Text(qsizetype(Chars), Qt::Uninitialized);
                for (quint32 I = 0; I < Chars; ++I)
                    Text[I] = QChar(qFromLittleEndian<quint16>(Emf.data() + Pos + Offset + 2 * I));
                CensusText(Text);
            }
        }
        if (Type == EMR_EOF)
            return;
        Pos += Size;
    }
}
