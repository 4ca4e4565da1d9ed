/*
 * Works out how far kerning and ligatures move the characters of a run from the font's plain
 * widths, and which family the platform substitutes for a missing character. KernAdjustments cuts
 * a run into words with their neighbouring spaces, and WordAdjustments shapes each new slice and
 * compares it with the unshaped widths. Both kinds of answer are cached without the font in the
 * key, so one object must serve a single font.
 */
#include "pressbench/pdfexport/pdf_font_placement.h"

#include "platform/gdi/gdi_font_object.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/text/stack/text_shape.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_fonts.h"

#include <QString>

#include <algorithm>
#include <cmath>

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
    // Clearing the cache invalidates references returned earlier; KernAdjustments therefore copies
    // a word's values before asking for the next.
    if (fWords.size() >= MaxCachedWords)
        fWords.clear();
    std::vector<qint16> Adjust;
    const int n = int(Word.size());
    // Shaped as the layout measures a word through the same gdi font: its
    // face at an em of 1000 units, each glyph's advance rounded.
    static const std::vector<TTextFeature> Features = {{TextTag('l', 'i', 'g', 'a'), 1},
                                                       {TextTag('c', 'l', 'i', 'g'), 1},
                                                       {TextTag('c', 'a', 'l', 't'), 1},
                                                       {TextTag('k', 'e', 'r', 'n'), 1}};
    TGdiFontObject* Gdi = gdi::SelectedFont(Font.Doc()->SelectFontIntoDC(&Font));
    if (n > 1 && n <= MaxWordLength && Gdi && Gdi->Face()) {
        const std::vector<TShapedGlyph> Glyphs = ShapeText(
            *Gdi->Face(), float(Gdi->EmPixels()), reinterpret_cast<const QChar*>(Word.data()), n, false, Features);
        // Advance of each cluster, at its first character.
        std::vector<qint32> Cluster(size_t(n), 0);
        std::vector<bool> Starts(size_t(n), false);
        bool Ordered = true;
        quint32 Last = 0;
        for (const TShapedGlyph& G : Glyphs) {
            // Clusters have to ascend and stay inside the word. Otherwise advances can't be
            // matched to characters, and the word is cached as having no adjustments.
            Ordered = Ordered && G.Cluster >= Last && G.Cluster < quint32(n);
            if (!Ordered)
                break;
            Last = G.Cluster;
            Cluster[G.Cluster] += qint32(std::lround(G.Advance));
            Starts[G.Cluster] = true;
        }
        Adjust.assign(size_t(n), 0);
        bool Any = false;
        for (int c = 0; Ordered && c < n;) {
            int End = c + 1;
            // Characters that start no cluster belong to the one before, as in a ligature.
            while (End < n && !Starts[size_t(End)])
                ++End;
            qint32 Own = 0;
            for (int k = c; k < End; ++k)
                Own += Font.GetWideCharWidth(Word[size_t(k)]);
            // If f and i have widths 300 and 280 and their ligature advances 560, the difference
            // of 20 goes on the i, after which the text moves left by 20.
            Adjust[size_t(End - 1)] = qint16(std::clamp(Own - Cluster[size_t(c)], -32767, 32767));
            Any = Any || Own != Cluster[size_t(c)];
            c = End;
        }
        if (!Any || !Ordered)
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
                // Neighbouring slices share a space. In "To Te" the slices are "To " and " Te";
                // the second overwrites the space's value with its own, which includes the kern
                // between space and T.
                std::copy(Word.begin(), Word.end(), Adjust.begin() + qsizetype(From));
            }
        }
        Start = End;
    }
    return !Adjust.empty();
}

int TPdfFontPlacement::FallbackIndex(TPdfFontTrueType& Font, char32_t CodePoint)
{
    if (const auto It = fFallback.find(CodePoint); It != fFallback.end())
        return It->second;
    TPdfDocument* Doc = Font.Doc();
    const QString Family = FallbackFaceFamily(Doc->SelectFontIntoDC(&Font), CodePoint);
    const int Index = Family.isEmpty() ? -1 : Doc->TrueTypeFamilyIndex(Family);
    // A missing fallback is cached as -1 too, so the platform is asked once per code point.
    fFallback.emplace(CodePoint, Index);
    return Index;
}
