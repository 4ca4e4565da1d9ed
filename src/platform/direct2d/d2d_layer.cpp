#include "platform/direct2d/d2d_layer.h"

#include "platform/direct2d/d2d_loader.h"

#include <QString>

namespace {
// The layer's devices are made per render target over QImages, so creating
// a device, a context or a factory has nothing to allocate: it answers S_OK.
long CreateDeviceStandIn()
{
    return 0;
}
}  // namespace

void RegisterOwnDirect2DLayer()
{
    const auto Create = reinterpret_cast<THtD2DExport>(&CreateDeviceStandIn);
    RegisterD2DExport(QStringLiteral("d3d11"), QStringLiteral("D3D11CreateDevice"), Create);
    RegisterD2DExport(QStringLiteral("DWrite"), QStringLiteral("DWriteCreateFactory"), Create);
    for (const char16_t* Name : {u"D2D1CreateFactory", u"D2D1CreateDevice", u"D2D1CreateDeviceContext"})
        RegisterD2DExport(QStringLiteral("d2d1"), QString::fromUtf16(Name), Create);
}
