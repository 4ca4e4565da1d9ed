#include "pressbench/pdfexport/pdf_font_placement.h"

#include "platform/gdi/gdi_text.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_fonts.h"

#include <QString>

#include <algorithm>

namespace {

// Words repeat: a bounded cache of their adjustments per font.
constexpr size_t MaxCachedWords = 16384;
constexpr int MaxWordLength = 256;

bool IsWordBreak(char16_t C)
{
    return C == u' ' || C == 0x00A0;
}

}  // namespace

const std::vector<qint16>& TPdfFontPlacement::WordAdjustments(TPdfFontTrueType& Font, std::u16string_view Word)
{
    if (const auto It = fWords.find(Word); It != fWords.end())
        return It->second;
    if (fWords.size() >= MaxCachedWords)
        fWords.clear();
    std::vector<qint16> Adjust;
    const int n = int(Word.size());
    // The placement the layout measured the word with: the same function,
    // face and em size (1000), so the same advances.
    const QString Text = QString::fromRawData(reinterpret_cast<const QChar*>(Word.data()), n);
    std::vector<quint32> Order(static_cast<size_t>(n));
    std::vector<qint32> Dx(size_t(n) * 2 + 8);
    std::vector<quint16> Glyphs(Dx.size());
    GCP_RESULTSW R;
    R.lpOrder = Order.data();
    R.lpDx = Dx.data();
    R.lpGlyphs = Glyphs.data();
    R.nGlyphs = quint32(Dx.size());
    HDC DC = Font.Doc()->SelectFontIntoDC(&Font);
    if (n > 1 && n <= MaxWordLength
        && GetCharacterPlacementW(DC, Text, 0, R, GCP_REORDER | GCP_LIGATE | GCP_USEKERNING) != 0) {
        Adjust.assign(size_t(n), 0);
        bool Any = false;
        // Clusters in logical order; a cluster's glyphs run up to the next
        // cluster's first one.
        for (int c = 0; c < n;) {
            int End = c + 1;
            while (End < n && Order[size_t(End)] == Order[size_t(c)])
                ++End;
            const quint32 GlyphEnd = End < n ? Order[size_t(End)] : R.nGlyphs;
            if (GlyphEnd < Order[size_t(c)] || GlyphEnd > R.nGlyphs) {
                Any = false;  // reordered: not a WinAnsi word the layout kerns
                break;
            }
            qint32 Advance = 0;
            for (quint32 g = Order[size_t(c)]; g < GlyphEnd; ++g)
                Advance += Dx[g];
            qint32 Own = 0;
            for (int k = c; k < End; ++k)
                Own += Font.GetWideCharWidth(Word[size_t(k)]);
            Adjust[size_t(End - 1)] = qint16(std::clamp(Own - Advance, -32767, 32767));
            Any = Any || Own != Advance;
            c = End;
        }
        if (!Any)
            Adjust.clear();
    }
    return fWords.emplace(std::u16string(Word), std::move(Adjust)).first->second;
}

bool TPdfFontPlacement::KernAdjustments(TPdfFontTrueType& Font, QStringView Run, std::vector<qint32>& Adjust)
{
    Adjust.clear();
    const std::u16string_view Text(reinterpret_cast<const char16_t*>(Run.utf16()), size_t(Run.size()));
    size_t Start = 0;
    while (Start < Text.size()) {
        while (Start < Text.size() && IsWordBreak(Text[Start]))
            ++Start;
        size_t End = Start;
        while (End < Text.size() && !IsWordBreak(Text[End]))
            ++End;
        if (End > Start) {
            // With the spaces around it: the layout kerns a letter with a
            // space as well (pairs such as space T).
            const size_t From = Start > 0 ? Start - 1 : Start;
            const size_t To = End < Text.size() ? End + 1 : End;
            const std::vector<qint16>& Word = WordAdjustments(Font, Text.substr(From, To - From));
            if (!Word.empty()) {
                if (Adjust.empty())
                    Adjust.assign(Text.size(), 0);
                std::copy(Word.begin(), Word.end(), Adjust.begin() + qsizetype(From));
            }
        }
        Start = End;
    }
    return !Adjust.empty();
}

int TPdfFontPlacement::FallbackIndex(TPdfFontTrueType& Font, char16_t aChar)
{
    if (const auto It = fFallback.find(aChar); It != fFallback.end())
        return It->second;
    TPdfDocument* Doc = Font.Doc();
    const QString Family = FallbackFaceFamily(Doc->SelectFontIntoDC(&Font), aChar);
    const int Index = Family.isEmpty() ? -1 : Doc->TrueTypeFamilyIndex(Family);
    fFallback.emplace(aChar, Index);
    return Index;
}
