#pragma once
// Logical fonts of the device-context layer (internal): the face a logical
// font is realised with, chosen on first use, and the design metrics of
// its sfnt tables that the text calls share.

#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_object_table.h"
#include "platform/text/stack/text_face.h"

#include <QByteArray>

// Design metrics of a face from its OS/2, hhea, head and post tables.
struct TCellMetrics
{
    int UnitsPerEm = 1000;
    int WinAscent = 0;
    int WinDescent = 0;
    int HheaAscent = 0;
    int HheaDescent = 0;  // negative below
    int HheaLineGap = 0;
    bool HasOS2 = false;
    quint16 fsSelection = 0;
    quint16 fsType = 0;
    int TypoAscent = 0;
    int TypoDescent = 0;
    int TypoLineGap = 0;
    int AvgCharWidth = 0;
    int WeightClass = 400;
    int XHeight = 0;
    int CapHeight = 0;
    int BoxWidth = 0;
    bool FixedPitch = false;
};

class TGdiFontObject final : public TGdiObject
{
public:
    explicit TGdiFontObject(const LOGFONTW& ALog);

    LOGFONTW Log;

    // The face and its name, chosen on first use; a null face when no font
    // can be realised.
    const TTextFaceRef& Face();
    const QString& FaceName();
    const TCellMetrics& Cell();
    // The em in pixels and the pixels per design unit.
    double EmPixels();
    double Scale() { return EmPixels() / Cell().UnitsPerEm; }

private:
    void Realize();
    void Use(const TTextFaceRef& Face, const QString& Name);

    bool FRealized = false;
    TTextFaceRef FFace;
    QString FFaceName;
    TCellMetrics FCell;
};

namespace gdi {

// The font selected into the DC (a default logical font when none); null
// for an unknown DC.
TGdiFontObject* SelectedFont(HDC DC);
// Where a table of the sfnt bytes lies (a face of a collection by index);
// Length 0 when it is missing, empty or damaged.
struct TByteSpan
{
    qint64 Offset = 0;
    qint64 Length = 0;
};
TByteSpan SfntTableSpan(const QByteArray& Font, int FaceIndex, quint32 Tag);
// A copy of that table; empty when missing or damaged.
QByteArray SfntTable(const QByteArray& Font, int FaceIndex, quint32 Tag);
TCellMetrics CellMetricsOf(const TTextFace& Face);
// The face fontconfig proposes for a character the font lacks (its family,
// weight and slant as the pattern); null when none has it. Answers are
// kept for the process.
TTextFaceRef FallbackFace(TGdiFontObject& Font, char32_t Ch);

}  // namespace gdi
