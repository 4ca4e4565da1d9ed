#pragma once
// The process-wide handle table of the device-context layer (internal):
// objects are owned by the table from their Create call until they are
// deleted; handles are numbers that are never reused while the process
// runs, so a stale handle finds nothing. Stock objects live outside the
// counted entries.

#include "platform/gdi/gdi_types.h"

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QtGlobal>

#include <memory>
#include <vector>

class TGdiObject
{
public:
    explicit TGdiObject(quint32 AKind) : Kind(AKind) {}
    virtual ~TGdiObject() = default;
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;

    const quint32 Kind;  // OBJ_PEN (also for extended pens), OBJ_BRUSH, ...
};

class TGdiPenObject final : public TGdiObject
{
public:
    TGdiPenObject() : TGdiObject(OBJ_PEN) {}

    quint32 Style = PS_SOLID;  // type, line style, cap and join bits
    double Width = 0;          // world units (geometric) or 1
    COLORREF Color = 0;
    std::vector<quint32> User;  // PS_USERSTYLE entries
    bool Extended = false;      // made by ExtCreatePen

    bool Geometric() const { return (Style & PS_TYPE_MASK) == PS_GEOMETRIC; }
    bool IsNull() const { return (Style & PS_STYLE_MASK) == PS_NULL; }
    // The pen as a painter pen: cosmetic pens one device pixel wide with
    // flat caps (the last pixel of a line stays out), geometric pens in
    // world units. Color overrides the stored colour (the DC pen).
    QPen ToQPen(COLORREF AColor) const;
};

class TGdiBrushObject final : public TGdiObject
{
public:
    TGdiBrushObject() : TGdiObject(OBJ_BRUSH) {}

    quint32 Style = BS_SOLID;
    COLORREF Color = 0;
    int Hatch = 0;
    QImage Pattern;  // BS_PATTERN pixels

    bool IsNull() const { return Style == BS_NULL; }
    // Pattern and hatch brushes are aligned to the device: DeviceToWorld
    // maps device pixels to the world space the brush fills in, Origin is
    // the brush origin in device pixels.
    QBrush ToQBrush(COLORREF AColor, const QTransform& DeviceToWorld, const QPoint& Origin) const;
};

class TGdiRegionObject final : public TGdiObject
{
public:
    TGdiRegionObject() : TGdiObject(OBJ_REGION) {}
    explicit TGdiRegionObject(QPainterPath APath) : TGdiObject(OBJ_REGION), Path(std::move(APath)) {}

    QPainterPath Path;  // device pixels; a pixel belongs when its centre is inside
};

class TGdiBitmapObject final : public TGdiObject
{
public:
    explicit TGdiBitmapObject(QImage AImage) : TGdiObject(OBJ_BITMAP), Image(std::move(AImage)) {}

    QImage Image;  // 32-bit premultiplied, top-down
};

namespace gdi {

// Takes the object; answers its new handle number.
quint32 Insert(std::unique_ptr<TGdiObject> Object);
// The object of that number and kind (OBJ_PEN, OBJ_BRUSH, OBJ_REGION,
// OBJ_BITMAP, OBJ_FONT, OBJ_DC; 0: any), stock objects included; null when
// there is none.
TGdiObject* Find(quint32 Id, quint32 Kind);
template <class T>
T* FindAs(quint32 Id, quint32 Kind)
{
    return static_cast<T*>(Find(Id, Kind));
}
// Removes and frees a counted object; false for stock objects and unknown
// numbers.
bool Erase(quint32 Id);
bool IsStock(quint32 Id);
quint32 LiveCount();
// Every live device context (for the "selected somewhere" test).
std::vector<TGdiObject*> DeviceContexts();

// The stock bitmap every memory DC starts with: no pixels.
HGDIOBJ DefaultBitmap();
// The screen's DC (GetScreenDC).
HDC ScreenDC();

// Pixel limit of bitmaps and of temporary images.
constexpr qint64 MaxPixels = qint64(1) << 28;

}  // namespace gdi

// The colour of a COLORREF, opaque.
QColor GdiColor(COLORREF C);
