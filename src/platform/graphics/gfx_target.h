#pragma once
// Drawing targets handed to a canvas through an opaque pointer: a device to
// open a painter on (the device-context canvas of the back-ends), or a
// painter the host already opened (the handed-over graphics object). A
// back-end's own off-screen bitmap is a target as well. The pointer given to
// a scene always points at a TGfxTarget, so a canvas can tell them apart.

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

class TGfxTarget
{
public:
    TGfxTarget() = default;
    virtual ~TGfxTarget() = default;
    TGfxTarget(const TGfxTarget&) = delete;
    TGfxTarget& operator=(const TGfxTarget&) = delete;

    // The device a canvas opens its own painter on; null when there is none.
    virtual QPaintDevice* Device() const { return nullptr; }
    // A painter owned by the host, active on its device; null when none.
    virtual QPainter* Painter() const { return nullptr; }
    // The device's pixels when it is an image, else null.
    QImage* Pixels() const;
};

// A painter the host opened and keeps.
class TGfxPainterTarget final : public TGfxTarget
{
public:
    explicit TGfxPainterTarget(QPainter& APainter) : FPainter(APainter) {}
    QPainter* Painter() const override { return &FPainter; }

private:
    QPainter& FPainter;
};

// A device (image, picture, PDF writer...) owned by the host.
class TGfxDeviceTarget final : public TGfxTarget
{
public:
    explicit TGfxDeviceTarget(QPaintDevice& ADevice) : FDevice(ADevice) {}
    QPaintDevice* Device() const override { return &FDevice; }

private:
    QPaintDevice& FDevice;
};
