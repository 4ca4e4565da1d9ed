// One code point per glyph for fonts whose ToUnicode map gives a value
// twice: the repeats move to private code points, or, for Arabic letters
// drawn by several glyphs (their contextual forms), to the presentation
// forms that the embedded program maps to those glyphs.

#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/pdfreader/pdf_fonts.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

constexpr quint32 FirstForm = 0xFB50;
constexpr quint32 LastForm = 0xFEFC;
constexpr quint32 FirstLetter = 0x0620;
constexpr quint32 LastLetter = 0x06FF;

bool IsForm(quint64 V)
{
    return V >= FirstForm && V <= LastForm;
}

bool IsLetter(quint64 V)
{
    return V >= FirstLetter && V <= LastLetter;
}

// Ranges ascending and apart.
bool RangesApart(const THtCMap& Map)
{
    const auto& R = Map.Records();
    for (std::size_t i = 1; i < R.size(); ++i)
        if (R[i].CStart <= R[i - 1].CEnd)
            return false;
    return true;
}

// The font's ToUnicode records with the private base as code shift,
// ligature records kept.
std::unique_ptr<TPDFCMap> CodeMapOf(const TPDFFont& Font)
{
    auto Map = TPDFCMap::CopyWithoutLigatures(*Font.ToUnicode());
    for (const THtCMapRec& Rec : Font.ToUnicode()->Records())
        if (!Rec.Ligature.isEmpty() || Rec.CBase == 0)
            Map->AddRec(Rec.CStart, Rec.CEnd, qint32(Rec.CBase), Rec.Ligature, Rec.Name);
    Map->Sort();
    Map->CIDShift = Font.PrivateBase;
    return Map;
}

// The Arabic step: which letters may take forms, the forms in use, the
// form reserved for each letter's first entry.
struct TArabicForms
{
    std::vector<bool> Used = std::vector<bool>(LastForm - FirstForm + 1, false);
    QHash<quint32, quint32> FirstCode;       // letter -> first single-code entry's code
    QHash<quint32, std::size_t> FirstEntry;  // letter -> its index in the result
    QHash<quint32, quint32> Reserved;        // letter -> form of the first entry
    QHash<quint32, bool> LaterForm;          // letter -> a later entry took a form
    QSet<quint32> Excluded;
    QSet<quint32> Met;

    void Use(quint64 V)
    {
        if (IsForm(V))
            Used[std::size_t(V - FirstForm)] = true;
    }
};

// Whether the Arabic step applies, with its flags filled.
bool PrepareArabic(const TPDFFont& Font, const THtCMap& Map, TArabicForms& A)
{
    if (Font.Kind != pfkType0 || !Font.FontStream || Font.FontStream->Kind != TPDFFontStream::Sfnt)
        return false;
    QHash<quint32, int> Singles;
    qint64 Work = 0;
    for (const THtCMapRec& Rec : Map.Records()) {
        if (!Rec.Ligature.isEmpty()) {
            for (QChar C : Rec.Ligature)
                if (IsLetter(C.unicode()))
                    A.Excluded.insert(C.unicode());
            continue;
        }
        for (quint64 C = Rec.CStart; C <= Rec.CEnd && ++Work <= MaxPDFMapWalk; ++C) {
            const quint64 V = C + Rec.CBase - Rec.CStart;
            A.Use(C + quint64(Font.PrivateBase));
            A.Use(V);
            if (!IsLetter(V))
                continue;
            if (Rec.CEnd > Rec.CStart) {
                A.Excluded.insert(quint32(V));
            } else {
                ++Singles[quint32(V)];
                if (!A.FirstCode.contains(quint32(V)))
                    A.FirstCode.insert(quint32(V), Rec.CStart);
            }
        }
    }
    bool Repeated = false;
    for (auto It = Singles.cbegin(); It != Singles.cend(); ++It)
        Repeated = Repeated || (It.value() >= 2 && !A.Excluded.contains(It.key()));
    return Repeated && !CodesCollide(Font);
}

// Every code its own code point; with Arabic, repeated letters take forms.
THtCMAPRecs UniqueRecords(const TPDFFont& Font, const THtCMap& Map, TArabicForms* Arabic)
{
    std::vector<bool> Taken(0x110000, false);
    auto Private = [&](quint64 Code, std::size_t Index) {
        const quint64 P = Code + quint64(Font.PrivateBase);
        return quint32(P < quint64(PDFPrivateCodeLimit) ? P : Index + quint64(Font.PrivateBase));
    };
    THtCMAPRecs Result;
    const bool Split = Font.Kind == pfkType0 && RangesApart(Map);
    qint64 Work = 0;
    const auto& Records = Map.Records();
    for (std::size_t i = 0; i < Records.size(); ++i) {
        THtCMapRec Rec = Records[i];
        if (!Rec.Ligature.isEmpty() || Rec.CEnd < Rec.CStart) {
            Result.push_back(Rec);
            continue;
        }
        if (Font.Kind == pfkType1) {
            if (Rec.CBase < Taken.size() && Taken[Rec.CBase])
                Rec.CBase = quint32(i + quint64(Font.PrivateBase));
            else if (Rec.CBase < Taken.size())
                Taken[Rec.CBase] = true;
            Result.push_back(Rec);
            continue;
        }
        const quint32 Letter = Rec.CBase;
        if (Arabic && Rec.CStart == Rec.CEnd && IsLetter(Letter) && !Arabic->Excluded.contains(Letter)
            && !Arabic->FirstEntry.contains(Letter))
            Arabic->FirstEntry.insert(Letter, Result.size());
        if (Rec.CBase < Taken.size() && Taken[Rec.CBase]) {
            quint32 Form = 0;
            if (Arabic && Rec.CStart == Rec.CEnd && IsLetter(Letter) && !Arabic->Excluded.contains(Letter)) {
                if (!Arabic->Met.contains(Letter)) {
                    Arabic->Met.insert(Letter);
                    if (const quint32 First =
                            ArabicFormFor(Font, Arabic->FirstCode.value(Letter), Letter, Arabic->Used)) {
                        Arabic->Reserved.insert(Letter, First);
                        Arabic->Use(First);
                    }
                }
                if (Arabic->Reserved.contains(Letter))
                    Form = ArabicFormFor(Font, Rec.CStart, Letter, Arabic->Used);
            }
            if (Form) {
                Arabic->Use(Form);
                Arabic->LaterForm.insert(Letter, true);
                Rec.CBase = Form;
            } else {
                Rec.CBase = Private(Rec.CStart, i);
            }
            Result.push_back(Rec);
            continue;
        }
        // Walk the range: a repeated value inside it splits the range.
        quint32 Start = Rec.CStart;
        for (quint64 C = Rec.CStart; C <= Rec.CEnd; ++C) {
            const quint64 V = C + Rec.CBase - Rec.CStart;
            if (++Work > MaxPDFMapWalk || V >= Taken.size())
                break;
            if (!Taken[std::size_t(V)]) {
                Taken[std::size_t(V)] = true;
                continue;
            }
            if (!Split || C + quint64(Font.PrivateBase) >= quint64(PDFPrivateCodeLimit))
                continue;
            if (C > Start)
                Result.push_back(
                    THtCMapRec{Start, quint32(C - 1), quint32(Start + Rec.CBase - Rec.CStart), {}, Rec.Name});
            Result.push_back(THtCMapRec{quint32(C), quint32(C), Private(C, i), {}, Rec.Name});
            Start = quint32(C + 1);
        }
        if (Start == Rec.CStart)
            Result.push_back(Rec);
        else if (Start <= Rec.CEnd)
            Result.push_back(THtCMapRec{Start, Rec.CEnd, quint32(Start + Rec.CBase - Rec.CStart), {}, Rec.Name});
    }
    if (Arabic)
        for (auto It = Arabic->LaterForm.cbegin(); It != Arabic->LaterForm.cend(); ++It)
            if (Arabic->FirstEntry.contains(It.key()) && Arabic->Reserved.contains(It.key()))
                Result[Arabic->FirstEntry.value(It.key())].CBase = Arabic->Reserved.value(It.key());
    return Result;
}

// The subtable that Arabic forms are looked up in.
const TCMAPFormatTable* FormSubtable(const TOTFFont& OTF)
{
    if (!OTF.CMapTable)
        return nullptr;
    const TCMAPFormatTable* Platform0 = nullptr;
    for (int i = 0; i < OTF.CMapTable->Count(); ++i) {
        const TCMAPFormatTable* T = OTF.CMapTable->GetSubtable(i);
        if (T->PlatformID == 3 && (T->EncodingID == 1 || T->EncodingID == 10))
            return T;
        if (T->PlatformID == 0 && !Platform0)
            Platform0 = T;
    }
    return Platform0;
}

int GlyphThroughMap(const TPDFFont& Font, qint64 Code)
{
    if (Font.CIDToGIDMap.isEmpty())
        return int(Code);
    if (Code < 0 || 2 * Code + 1 >= Font.CIDToGIDMap.size())
        return 0;
    return (quint8(Font.CIDToGIDMap[2 * Code]) << 8) | quint8(Font.CIDToGIDMap[2 * Code + 1]);
}

}  // namespace

quint32 ArabicFormFor(const TPDFFont& Font, quint32 Code, quint32 Letter, const std::vector<bool>& Used)
{
    if (!Font.FontStream || !Font.FontStream->OTF)
        return 0;
    const int Count = Font.FontStream->GlyphCount();
    const int Glyph = GlyphThroughMap(Font, Code);
    const TCMAPFormatTable* Table = FormSubtable(*Font.FontStream->OTF);
    if (Glyph <= 0 || Glyph >= Count || !Table)
        return 0;
    for (quint32 F = FirstForm; F <= LastForm; ++F) {
        if (quint32(ArabicPresentationToBase(int(F))) != Letter || Used[F - FirstForm])
            continue;
        if (qint64(F) >= Font.PrivateBase && qint64(F) < qint64(Font.PrivateBase) + Count)
            continue;
        if (Table->CharToGlyph(F) == quint32(Glyph))
            return F;
    }
    return 0;
}

bool CodesCollide(const TPDFFont& Font)
{
    const TOTFFont* OTF = Font.FontStream ? Font.FontStream->OTF.get() : nullptr;
    if (!OTF || (!OTF->GlyfTable && !OTF->CFFTable) || !Font.ToUnicode())
        return true;
    const auto Map = CodeMapOf(Font);
    QHash<quint32, int> GlyphOf;
    qint64 Work = 0;
    for (const THtCMapRec& Rec : UniqueRecords(Font, *Map, nullptr)) {
        if (!Rec.Ligature.isEmpty())
            continue;
        for (quint64 C = Rec.CStart; C <= Rec.CEnd && ++Work <= MaxPDFMapWalk; ++C) {
            const int Glyph = GlyphThroughMap(Font, qint64(C));
            if (Glyph <= 0)
                continue;
            const quint32 V = quint32(C + Rec.CBase - Rec.CStart);
            const auto Found = GlyphOf.constFind(V);
            if (Found != GlyphOf.cend() && Found.value() != Glyph)
                return true;
            GlyphOf.insert(V, Glyph);
        }
    }
    return false;
}

void UniqueCodeMap(TPDFFont& Font)
{
    auto Map = CodeMapOf(Font);
    TArabicForms Arabic;
    const bool WithArabic = PrepareArabic(Font, *Map, Arabic);
    const THtCMAPRecs Result = UniqueRecords(Font, *Map, WithArabic ? &Arabic : nullptr);
    Map->Clear();
    for (const THtCMapRec& Rec : Result)
        Map->AddRec(Rec.CStart, Rec.CEnd, qint32(Rec.CBase), Rec.Ligature, Rec.Name);
    Map->Sort();
    Font.SetEncodingMap(nullptr, std::move(Map));
    Font.MappingKind = pmkEncoding;
}
