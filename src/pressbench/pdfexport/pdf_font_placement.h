#pragma once
// Where the layout puts a TrueType font's characters: the advances that
// kerning and ligatures give the words of a WinAnsi run, and the face the
// platform takes a character from that the font lacks. The layout measures
// through the same gdi layer, so the PDF asks it rather than guessing.

#include <QStringView>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TPdfFontTrueType;

class TPdfFontPlacement
{
public:
    // Adjust gets, per character of Run, the TJ amount (1/1000 em, positive
    // moves left) to write after it; false, with Adjust empty, when every
    // character keeps the font's own width.
    bool KernAdjustments(TPdfFontTrueType& Font, QStringView Run, std::vector<qint32>& Adjust);
    // The document's family index of the face the platform falls back to
    // for the code point; -1 when none.
    int FallbackIndex(TPdfFontTrueType& Font, char32_t CodePoint);

private:
    struct THash
    {
        using is_transparent = void;
        size_t operator()(std::u16string_view S) const { return std::hash<std::u16string_view>()(S); }
    };
    // Adjustments of one word, empty when none.
    const std::vector<qint16>& WordAdjustments(TPdfFontTrueType& Font, std::u16string_view Word);

    std::unordered_map<std::u16string, std::vector<qint16>, THash, std::equal_to<>> fWords;
    std::unordered_map<char32_t, int> fFallback;
};
