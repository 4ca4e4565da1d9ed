// PNG pictures that end inside a chunk claiming more bytes than they hold,
// through the raster images of the QPainter and Direct2D back-ends: the
// pixels before the damage show, a picture without them stays invalid.
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/direct2d/dx_images.h"
#include "pressbench/canvas/gdiplus/image_gp.h"

#include "common/png_chunks.h"

#include <gtest/gtest.h>

using namespace png_chunks;

namespace {

template <class TImage>
bool Loads(const QByteArray& Data, TShape Shape)
{
    TImage Image;
    try {
        Image.LoadFromBytes(Data, false);
    } catch (const EInvalidGraphic&) {
        return false;
    }
    return Image.IsValid() && Image.Width == qint32(Shape.Width) && Image.Height == qint32(Shape.Height);
}

}  // namespace

TEST(DamagedPngImages, ThePixelsBeforeTheDamageShow)
{
    const TShape Shape{6, 4, 8, 6, true};
    for (const char* Type : {"tEXt", "zTXt", "iTXt", "iCCP"})
        for (const bool After : {false, true}) {
            SCOPED_TRACE(testing::Message() << Type << (After ? " after" : " before") << " the image data");
            const QByteArray Data = DamagedPicture(Shape, Type, 0x7FFFFFFFu, After);
            EXPECT_EQ(Loads<THtImageGP>(Data, Shape), After);
            EXPECT_EQ(Loads<THtImageDX>(Data, Shape), After);
        }
}
