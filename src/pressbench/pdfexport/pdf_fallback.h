#pragma once
// The document's per-character font fallback: the families to try for a code
// point (per script class, currency signs, mathematical letters, emoji) as
// indices into the document's installed families, and the CJK census that
// picks the language of Han characters from the text written so far.

#include "pressbench/canvas/ladder/script_font_ladder.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <bitset>
#include <future>
#include <vector>

class TPdfDocument;

class TPdfFontFallback
{
public:
    // Builds the general list from the document's installed families.
    explicit TPdfFontFallback(TPdfDocument& ADoc);

    QString FontFallBackName() const;
    void SetFontFallBackName(const QString& Name);
    QString EmojiFallBackName() const;
    void SetEmojiFallBackName(const QString& Name);
    TQmCJKHint CJKHint() const { return fCJKHint; }
    void SetCJKHint(TQmCJKHint Value);

    const std::vector<int>& FallbackFontsForChar(char16_t Char);
    bool HasFontFallback() const;
    bool IsMathFallbackChar(qint32 CodePoint) const;
    const std::vector<int>& MathFallbackFonts();
    bool HasMathFallback();
    bool CanFallbackAstral(qint32 CodePoint, bool AEmoji);
    const std::vector<int>& FontFallBackIndices() const { return fFontFallBackIndices; }

    void CensusText(QStringView Text);
    bool CensusOpen() const { return !fCJKHintLocked && !fCJKCensusFrozen && !fCJKCensusMuted; }
    // The wide-text records of an enhanced metafile (EMR_EXTTEXTOUTW) that
    // hold characters, not glyph indices.
    void CensusMetafile(QByteArrayView Emf);
    void SetCensusMuted(bool Value) { fCJKCensusMuted = Value; }
    const TQmCJKCensus& Census() const { return fCJKCensus; }

private:
    int IndexOf(const QString& Family) const;
    void AddFamilies(std::vector<int>& List, const QStringList& Families) const;

    TPdfDocument& fDoc;
    int fFontFallBackIndex = -1;
    bool fFontFallBackForced = false;
    std::vector<int> fFontFallBackIndices;
    int fEmojiFallBackIndex = -1;
    std::array<std::vector<int>, 32> fScriptFallBack;
    std::bitset<32> fScriptFallBackBuilt;
    std::vector<int> fCurrencyFallBack;
    bool fCurrencyFallBackBuilt = false;
    std::vector<int> fMathAlnumFallBack;
    bool fMathAlnumFallBackBuilt = false;
    TQmCJKHint fCJKHint = qmHintNone;
    bool fCJKHintLocked = false;
    TQmCJKCensus fCJKCensus;
    qsizetype fCJKCensusLastLen = -1;
    quint32 fCJKCensusLastHash = 0;
    bool fCJKCensusFrozen = false;
    bool fCJKCensusMuted = false;
};

// The built-in general fallback families, in order.
const QStringList& GeneralFallbackFamilies();
// Every family name a fallback ladder may ask for.
const QStringList& LadderFamilyNames();
// Looks up on a helper thread whether the ladder families are installed,
// which every PDF document asks when it is made and which costs fontconfig's
// whole family list and one substitution per name. The answers are kept
// process-wide, so a conversion that starts this first finds them ready.
// Without a thread to be had the future is empty and the answers come
// when first asked.
std::future<void> PrepareLadderFamilies();
