/*
 * Checks that the built-in sRGB profile has the announced size and the ICC signature, and that
 * Little CMS opens it as an RGB matrix profile and converts pure red correctly.
 */
#include "pressbench/pdfexport/srgb_profile.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <memory>

TEST(PdfExportDocument, SRgbProfileIsAValidMatrixProfile)
{
    const QByteArray& Profile = SRgbIccProfile();
    ASSERT_EQ(Profile.size(), SRgbIccProfileSize);
    EXPECT_EQ(Profile.mid(36, 4), "acsp");
    // A profile handle is a plain void pointer, so cmsCloseProfile is given as the deleter and
    // also runs when an ASSERT leaves the test early.
    std::unique_ptr<void, decltype(&cmsCloseProfile)> Handle(
        cmsOpenProfileFromMem(Profile.constData(), cmsUInt32Number(Profile.size())), &cmsCloseProfile);
    ASSERT_NE(Handle.get(), nullptr);
    EXPECT_EQ(cmsGetColorSpace(Handle.get()), cmsSigRgbData);
    EXPECT_TRUE(cmsIsMatrixShaper(Handle.get()));
    // Pure red lands on the sRGB red primary (D50-adapted).
    cmsHPROFILE Xyz = cmsCreateXYZProfile();
    cmsHTRANSFORM Transform =
        cmsCreateTransform(Handle.get(), TYPE_RGB_8, Xyz, TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(Transform, nullptr);
    const unsigned char Red[3] = {255, 0, 0};
    cmsCIEXYZ Out{};
    cmsDoTransform(Transform, Red, &Out, 1);
    EXPECT_NEAR(Out.X, 0.4361, 0.002);
    EXPECT_NEAR(Out.Y, 0.2225, 0.002);
    EXPECT_NEAR(Out.Z, 0.0139, 0.002);
    cmsDeleteTransform(Transform);
    cmsCloseProfile(Xyz);
}
