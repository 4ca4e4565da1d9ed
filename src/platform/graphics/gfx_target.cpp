/*
 * Checks the device type before the cast; no device gives null.
 */
#include "platform/graphics/gfx_target.h"

QImage* TGfxTarget::Pixels() const
{
    QPaintDevice* D = Device();
    return D && D->devType() == QInternal::Image ? static_cast<QImage*>(D) : nullptr;
}
