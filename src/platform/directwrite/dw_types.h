#pragma once
// Values and records of the DirectWrite layer over the shared text stack:
// result codes, font properties, text ranges, metrics and glyph runs.

// HRESULT and the common result codes are the component layer's.
#include "platform/core/com_types.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <memory>

constexpr HRESULT E_NOT_SUFFICIENT_BUFFER = qint32(0x8007007Au);
constexpr HRESULT DWRITE_E_NOFONT = qint32(0x88985002u);
constexpr HRESULT DWRITE_E_ALREADYREGISTERED = qint32(0x88985006u);
constexpr HRESULT DWRITE_E_FILENOTFOUND = qint32(0x88985003u);
constexpr bool Succeeded(HRESULT R)
{
    return R >= 0;
}

// Weight 1..999 (400 normal, 700 bold).
using DWRITE_FONT_WEIGHT = int;
enum class DWRITE_FONT_STYLE : quint8
{
    Normal = 0,
    Oblique = 1,
    Italic = 2
};
// Stretch 1 (ultra-condensed) .. 9 (ultra-expanded), 5 normal.
using DWRITE_FONT_STRETCH = int;
constexpr DWRITE_FONT_STRETCH DWRITE_FONT_STRETCH_NORMAL = 5;

enum class DWRITE_READING_DIRECTION : quint8
{
    LeftToRight = 0,
    RightToLeft = 1
};
enum class DWRITE_WORD_WRAPPING : quint8
{
    Wrap = 0,
    NoWrap = 1
};
enum class DWRITE_TEXT_ALIGNMENT : quint8
{
    Leading = 0,
    Trailing = 1,
    Center = 2,
    Justified = 3
};
enum class DWRITE_LINE_SPACING_METHOD : quint8
{
    Default = 0,
    Uniform = 1
};
enum class DWRITE_TRIMMING_GRANULARITY : quint8
{
    None = 0,
    Character = 1,
    Word = 2
};
enum class DWRITE_MEASURING_MODE : quint8
{
    Natural = 0,
    GdiClassic = 1,
    GdiNatural = 2
};
enum class DWRITE_FONT_FAMILY_MODEL : quint8
{
    Typographic = 0,
    WeightStretchStyle = 1
};

struct DWRITE_TEXT_RANGE
{
    quint32 startPosition = 0;
    quint32 length = 0;
};

struct DWRITE_TRIMMING
{
    DWRITE_TRIMMING_GRANULARITY granularity = DWRITE_TRIMMING_GRANULARITY::None;
    quint32 delimiter = 0;
    quint32 delimiterCount = 0;
};

// Design units of the font.
struct DWRITE_FONT_METRICS
{
    quint16 designUnitsPerEm = 0;
    quint16 ascent = 0;
    quint16 descent = 0;
    qint16 lineGap = 0;
    quint16 capHeight = 0;
    quint16 xHeight = 0;
    qint16 underlinePosition = 0;  // negative below the baseline
    quint16 underlineThickness = 0;
    qint16 strikethroughPosition = 0;
    quint16 strikethroughThickness = 0;
};

struct DWRITE_GLYPH_METRICS
{
    qint32 leftSideBearing = 0;
    quint32 advanceWidth = 0;
    qint32 rightSideBearing = 0;
    qint32 topSideBearing = 0;
    quint32 advanceHeight = 0;
    qint32 bottomSideBearing = 0;
    qint32 verticalOriginY = 0;
};

struct DWRITE_GLYPH_OFFSET
{
    float advanceOffset = 0;
    float ascenderOffset = 0;
};

struct DWRITE_LINE_METRICS
{
    quint32 length = 0;
    quint32 trailingWhitespaceLength = 0;
    quint32 newlineLength = 0;
    float height = 0;
    float baseline = 0;
    bool isTrimmed = false;
};

struct DWRITE_TEXT_METRICS
{
    float left = 0;
    float top = 0;
    float width = 0;
    float widthIncludingTrailingWhitespace = 0;
    float height = 0;
    float layoutWidth = 0;
    float layoutHeight = 0;
    quint32 maxBidiReorderingDepth = 1;
    quint32 lineCount = 0;
};

struct DWRITE_HIT_TEST_METRICS
{
    quint32 textPosition = 0;
    quint32 length = 0;
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    quint32 bidiLevel = 0;
    bool isText = true;
    bool isTrimmed = false;
};

struct DWRITE_STRIKETHROUGH
{
    float width = 0;
    float thickness = 0;
    float offset = 0;  // from the baseline, negative above it
    DWRITE_READING_DIRECTION readingDirection = DWRITE_READING_DIRECTION::LeftToRight;
    QString localeName;
    DWRITE_MEASURING_MODE measuringMode = DWRITE_MEASURING_MODE::Natural;
};

struct DWRITE_UNDERLINE
{
    float width = 0;
    float thickness = 0;
    float offset = 0;  // from the baseline, positive below it
    float runHeight = 0;
    DWRITE_READING_DIRECTION readingDirection = DWRITE_READING_DIRECTION::LeftToRight;
    QString localeName;
    DWRITE_MEASURING_MODE measuringMode = DWRITE_MEASURING_MODE::Natural;
};

// A font feature: tag with the first character in the lowest byte.
struct DWRITE_FONT_FEATURE
{
    quint32 nameTag = 0;
    quint32 parameter = 0;
};
constexpr quint32 DWRITE_MAKE_OPENTYPE_TAG(char A, char B, char C, char D)
{
    return quint32(quint8(A)) | (quint32(quint8(B)) << 8) | (quint32(quint8(C)) << 16) | (quint32(quint8(D)) << 24);
}

struct DWRITE_UNICODE_RANGE
{
    quint32 first = 0;
    quint32 last = 0;
};

struct DWRITE_SCRIPT_ANALYSIS
{
    quint16 script = 0;  // 0: let the shaper guess
    quint8 shapes = 0;   // 0: default shapes
};

struct DWRITE_SHAPING_TEXT_PROPERTIES
{
    bool isShapedAlone = false;
};

struct DWRITE_SHAPING_GLYPH_PROPERTIES
{
    bool isClusterStart = true;
    bool isDiacritic = false;
    bool isZeroWidthSpace = false;
};

struct DWRITE_MATRIX
{
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// Anything a caller hangs on a text range as its drawing effect (a brush of
// the canvas, for one); the renderer receives it back.
class IDWriteDrawingEffect
{
public:
    virtual ~IDWriteDrawingEffect() = default;
};
using TDWDrawingEffect = std::shared_ptr<IDWriteDrawingEffect>;
