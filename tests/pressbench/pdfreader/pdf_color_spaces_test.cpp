// Colour spaces: device, calibrated, ICC by N, Indexed, Separation and
// DeviceN with their tint transforms.

#include "pdf_page_support.h"

#include "pressbench/pdfreader/pdf_color_spaces.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include <gtest/gtest.h>

namespace {

// A document whose objects 5 and on are given; the colour space under test
// is written as object 5.
struct TSpaceDoc
{
    std::unique_ptr<TPDFDocument> Doc;
    // Points into an object owned by Doc, and stays null when object 5 was not loaded as an
    // indirect object.
    TPDFObject* Space = nullptr;

    explicit TSpaceDoc(const QByteArray& Space5, const std::vector<std::pair<int, QByteArray>>& Streams = {})
    {
        TOnePage Page;
        Page.Content = "";
        Page.Builder.Set(5, Space5);
        for (const auto& [Number, Text] : Streams)
            Page.Builder.Set(Number, Text);
        // The objects are set before Build, since the document is loaded from the finished file
        // bytes.
        Doc = LoadPdf(Page.Build());
        auto* Indirect = dynamic_cast<TPDFIndirectObject*>(Doc->GetObject(5));
        Space = Indirect ? Indirect->Value.get() : nullptr;
    }
    // Makes a new colour space on each call, so results from separate calls do not share cached
    // colours.
    std::unique_ptr<TPDFColorSpace> Create() { return Doc->CreateColorSpace(Space, 1); }
};

// Length is taken from the data itself, so binary samples with zero bytes are described correctly.
QByteArray Stream(const QByteArray& Dict, const QByteArray& Data)
{
    return "<< " + Dict + " /Length " + QByteArray::number(Data.size()) + " >>\nstream\n" + Data + "\nendstream";
}

}  // namespace

TEST(PdfColorSpaces, FactoryAndDeviceSpaces)
{
    TPDFDocument Doc;
    // In holds the first component in its lowest byte, while Out has red above green and blue. So
    // 17, 34, 51 is packed as 0x00332211 and comes out as 0x00112233. For CMYK the black component
    // is the highest byte, and an input of 0, no ink, is white. An unknown name is handled as RGB.
    const struct
    {
        QByteArray Text;
        quint32 In;
        quint32 Out;
    } Cases[] = {
        {"/DeviceGray", 0, 0xFF000000},
        {"/DeviceGray", 255, 0xFFFFFFFF},
        {"/DeviceRGB", 17 | (34 << 8) | (51 << 16), 0x00112233},     // alpha byte kept
        {"[/DeviceGray]", 17 | (34 << 8) | (51 << 16), 0x00112233},  // device names in arrays: RGB
        {"/DeviceCMYK", 0, 0xFFFFFFFF},
        {"/DeviceCMYK", 0xFF000000u, 0xFF000000u | THtBitmapData::CMYKToRGB(0xFF000000u)},
        {"/Nonsense", 0xFF0000FFu, 0xFFFF0000u},
    };
    for (const auto& C : Cases) {
        TPDFTokenizer T(C.Text);
        T.Next();
        const TPDFObjectPtr Object = ReadPDFObject(T, &Doc);
        EXPECT_EQ(Doc.CreateColorSpace(Object.get(), 0)->ConvertColor(C.In), C.Out) << C.Text.constData();
    }
    const double Components[4] = {17, 34, 51, 0};
    // Unlike ConvertColor, which keeps the alpha byte, this path sets the colour opaque even
    // though the fourth component is 0.
    EXPECT_EQ(TPDFDeviceRGBColorSpace(&Doc).ColorFromComponents(Components), 0xFF112233u);
    // With no object to read, the second argument picks the default space: 2 gives one component
    // and 3 gives four.
    EXPECT_EQ(Doc.CreateColorSpace(nullptr, 2)->InComponentCount(), 1);
    EXPECT_EQ(Doc.CreateColorSpace(nullptr, 3)->InComponentCount(), 4);
}

TEST(PdfColorSpaces, CalibratedSpaces)
{
    TSpaceDoc Red("[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]");
    EXPECT_EQ(Red.Create()->ConvertColor(0xFF), 0xFFFF0000u);
    // Without WhitePoint the D65 white is used instead of dividing by zero.
    TSpaceDoc NoWhite("[/CalRGB << >>]");
    EXPECT_EQ(NoWhite.Create()->ConvertColor(0xFF), 0xFFFF0000u);
    // A white point Z below 1 switches to the second output matrix.
    TSpaceDoc LowZ("[/CalRGB << /WhitePoint [0.9642 1 0.8249] >>]");
    // Checks just that the white point changes the result, not the exact colour.
    EXPECT_NE(LowZ.Create()->ConvertColor(0xFF), Red.Create()->ConvertColor(0xFF));
    TSpaceDoc Gray("[/CalGray << /WhitePoint [0.9505 1 1.089] >>]");
    EXPECT_EQ(Gray.Create()->ConvertColor(255), 0xFFFAFAFAu);  // 250: the factor is 2.5
    EXPECT_EQ(Gray.Create()->ConvertColor(0), 0xFF000000u);
    TSpaceDoc Bright("[/CalGray << /WhitePoint [0.9505 2 1.089] >>]");
    EXPECT_EQ(Bright.Create()->ConvertColor(255), 0xFFFFFFFFu);  // clamped, not wrapped
}

TEST(PdfColorSpaces, ICCByComponentCount)
{
    // The stream data is not a real ICC profile, so the colours below can come from N alone: 4
    // acts as CMYK, 1 as grey and 3 as RGB.
    TSpaceDoc Four("[/ICCBased 6 0 R]", {{6, Stream("/N 4", "profile")}});
    EXPECT_EQ(Four.Create()->ConvertColor(0), 0xFFFFFFFFu);
    EXPECT_FALSE(Four.Create()->IsIdentity());
    TSpaceDoc One("[/ICCBased 6 0 R]", {{6, Stream("/N 1", "profile")}});
    EXPECT_EQ(One.Create()->ConvertColor(0x40), 0xFF404040u);
    TSpaceDoc Three("[/ICCBased 6 0 R]", {{6, Stream("/N 3", "profile")}});
    EXPECT_EQ(Three.Create()->ConvertColor(0xFF332211u), 0xFF112233u);
}

TEST(PdfColorSpaces, IndexedPalette)
{
    // The table has two entries of three bytes, red and green, and 1 is the highest index.
    TSpaceDoc Space("[/Indexed /DeviceRGB 1 <FF000000FF00>]");
    const auto CS = Space.Create();
    EXPECT_EQ(CS->ConvertColor(0), 0xFFFF0000u);
    EXPECT_EQ(CS->ConvertColor(1), 0xFF00FF00u);
    // An index past the end gives entry 0, red, and does not read outside the table.
    EXPECT_EQ(CS->ConvertColor(2), 0xFFFF0000u);
    EXPECT_EQ(CS->ConvertColor(255), 0xFFFF0000u);
    // The table is a number here and not a string, so there is no palette and the colour is 0,
    // alpha included.
    TSpaceDoc Bad("[/Indexed /DeviceRGB 1 42]");
    EXPECT_EQ(Bad.Create()->ConvertColor(7), 0u);
    // An Indexed space over itself is refused instead of recursing.
    TSpaceDoc Loop("[/Indexed 5 0 R 1 <00>]");
    EXPECT_NO_THROW(Loop.Create());
}

TEST(PdfColorSpaces, TintTransforms)
{
    // An exponent of 1 makes the function linear between C0 and C1: tint 128 is 128 / 255 of full
    // red, which scales back to 128, or 0x80.
    TSpaceDoc Type2("[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0 0] /N 1 >>]");
    EXPECT_EQ(Type2.Create()->ConvertColor(128), 0xFF800000u);
    // The program drops the tint and pushes constants, so the input of 10 has no effect on the
    // colour.
    TSpaceDoc Type4("[/Separation /Spot /DeviceRGB 6 0 R]",
                    {{6, Stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]", "{ pop 1 0.5 0 }")}});
    EXPECT_EQ(Type4.Create()->ConvertColor(10), 0xFFFF8000u);  // 127.5 rounds to the even 128
    TSpaceDoc Looping("[/Separation /Spot /DeviceRGB 6 0 R]",
                      {{6, Stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]", "{ { } loop }")}});
    // The program loops without an exit; evaluating it has to raise an error and not hang.
    EXPECT_THROW(Looping.Create()->ConvertColor(10), Exception);
    // Two samples of three bytes each: tint 0 reads the first, black, and tint 255 the second, FF
    // 80 40. The explicit length is needed because the data starts with zero bytes.
    TSpaceDoc Sampled("[/Separation /Spot /DeviceRGB 6 0 R]",
                      {{6, Stream("/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [2] /BitsPerSample 8",
                                  QByteArray("\x00\x00\x00\xFF\x80\x40", 6))}});
    EXPECT_EQ(Sampled.Create()->ConvertColor(255), 0xFFFF8040u);
    EXPECT_EQ(Sampled.Create()->ConvertColor(0), 0xFF000000u);
    // A Size larger than the data reads zeros outside it.
    TSpaceDoc Short("[/Separation /Spot /DeviceRGB 6 0 R]",
                    {{6, Stream("/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [100000]", "abc")}});
    // Full tint asks for the last of 100000 samples, far behind the three bytes present.
    EXPECT_EQ(Short.Create()->ConvertColor(255), 0xFF000000u);
}

TEST(PdfColorSpaces, DeviceNWithoutTransformPacksProcessColours)
{
    // There is no tint function, so the colorant names decide where each component goes. The
    // second byte of the input is Magenta, which is also the second byte of a packed CMYK colour.
    TSpaceDoc Space("[/DeviceN [/Cyan /Magenta] /DeviceCMYK]");
    const auto CS = Space.Create();
    EXPECT_EQ(CS->InComponentCount(), 2);
    EXPECT_EQ(CS->ConvertColor(0x0000FF00u), THtBitmapData::CMYKToRGB(0x0000FF00u));
}

TEST(PdfColorSpaces, EqualComponentsEvaluateOnce)
{
    TSpaceDoc Space("[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C1 [1 0 0] >>]");
    auto CS = Space.Create();
    // The concrete type is needed to reach TintFunction; Tint is borrowed from CS.
    auto* Tint = dynamic_cast<TPDFSeparationColorSpace*>(CS.get());
    ASSERT_TRUE(Tint);
    const quint32 First = Tint->ConvertColor(200);
    // Taking the function away shows whether the cache answers.
    Tint->TintFunction = nullptr;
    // The same input as before must be answered from the stored result, since no function is left
    // to compute it.
    EXPECT_EQ(Tint->ConvertColor(200), First);
}
