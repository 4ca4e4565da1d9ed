/*
 * Checks custom font faces from the single face up to the style sheet. A TCSSCustomFont normalises
 * its style and weight texts, a TCSSCustomFontFamily owns faces and picks the closest one for a
 * set of style flags, and a parsed sheet files its @font-face rules into such families. Tests name
 * a face by its index, which is the order in which it was added. Sheets are parsed between
 * InitCSSEngineUnit and DoneCSSEngineUnit.
 */
#include "pressbench/css/css_font_faces.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/css/css_style_sheet.h"

#include <gtest/gtest.h>

namespace {

// Returns a unique_ptr because the family takes ownership of the face in AddFace.
std::unique_ptr<TCSSCustomFont> Face(const QString& Style, const QString& Weight, const QString& Src = "a.woff")
{
    return std::make_unique<TCSSCustomFont>("Fam", Src, QString(), Style, Weight);
}

}  // namespace

TEST(CssFontFace, NormalisesStyleAndWeight)
{
    struct TCase
    {
        const char* Style;
        const char* Weight;
        const char* NormalStyle;
        const char* NormalWeight;
        TCSSFontStyle FontStyle;
        TCSSFontWeight FontWeight;
        int WeightValue;
        THtFontStyles Flags;
    };
    // The text, the enumerator and the number are settled separately. An unknown style such as
    // "slanted" keeps its text but counts as cfsNormal. A weight of 450 keeps its number while the
    // enumerator falls back to fwNormal. Numbers that are zero or negative, and words such as
    // "bolder", give 400, and 5000 is limited to 1000. "oblique" sets no italic flag.
    const TCase Cases[] = {
        {"", "", "normal", "400", cfsNormal, fwNormal, 400, {}},
        {"ITALIC", "Bold", "italic", "700", cfsItalic, fwBold, 700, {hfsItalic, hfsBold}},
        {"oblique 10deg", "normal", "oblique 10deg", "400", cfsOblique, fwNormal, 400, {}},
        {"slanted", "100", "slanted", "100", cfsNormal, fw100, 100, {hfsThin}},
        {"normal", "200", "normal", "200", cfsNormal, fw200, 200, {hfsUltraLight}},
        {"normal", "300", "normal", "300", cfsNormal, fw300, 300, {hfsLight}},
        {"normal", "500", "normal", "500", cfsNormal, fw500, 500, {hfsMedium}},
        {"normal", "600", "normal", "600", cfsNormal, fw600, 600, {hfsSemibold}},
        {"normal", "800", "normal", "800", cfsNormal, fw800, 800, {hfsExtrabold}},
        {"italic", "900", "italic", "900", cfsItalic, fw900, 900, {hfsItalic, hfsBlack}},
        {"normal", "450", "normal", "450", cfsNormal, fwNormal, 450, {}},
        {"normal", "0", "normal", "0", cfsNormal, fwNormal, 400, {}},
        {"normal", "bolder", "normal", "bolder", cfsNormal, fwNormal, 400, {}},
        {"normal", "5000", "normal", "5000", cfsNormal, fwNormal, 1000, {}},
        {"normal", "-700", "normal", "-700", cfsNormal, fwNormal, 400, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Style) + " / " + C.Weight);
        const TCSSCustomFont F("My Font", "x.ttf", "loaded", C.Style, C.Weight);
        // The name is stored in lower case, which is why the sheet tests below look families up by
        // lower-case keys.
        EXPECT_EQ(F.FamilyName, "my font");
        EXPECT_EQ(F.Style, C.NormalStyle);
        EXPECT_EQ(F.Weight, C.NormalWeight);
        EXPECT_EQ(F.FontStyle, C.FontStyle);
        EXPECT_EQ(F.FontWeight, C.FontWeight);
        EXPECT_EQ(F.WeightValue, C.WeightValue);
        EXPECT_TRUE(F.StyleFlags == C.Flags);
    }
}

TEST(CssFontFace, FindFontPicksTheClosestFace)
{
    TCSSCustomFontFamily Regular("Fam");
    // A family without faces answers null, whereas GetFont raises for a bad index.
    EXPECT_EQ(Regular.FindFont({}), nullptr);
    Regular.AddFace(Face("normal", "400"));
    Regular.AddFace(Face("normal", "700"));
    EXPECT_EQ(Regular.FindFont({hfsBold}), Regular.GetFont(1));
    // Underline and strike-out play no part in the choice.
    EXPECT_EQ(Regular.FindFont({hfsBold, hfsUnderline, hfsStrikeOut}), Regular.GetFont(1));
    // With no light face to offer, a light request falls back to the 400 face. A black request
    // takes the 700 face, and an italic one gets the upright 400 face.
    EXPECT_EQ(Regular.FindFont({hfsLight}), Regular.GetFont(0));
    EXPECT_EQ(Regular.FindFont({hfsBlack}), Regular.GetFont(1));
    EXPECT_EQ(Regular.FindFont({hfsItalic}), Regular.GetFont(0));

    TCSSCustomFontFamily ItalicOnly("Fam");
    ItalicOnly.AddFace(Face("italic", "400"));
    // A lone face answers a bold request although its weight is only 400.
    EXPECT_EQ(ItalicOnly.FindFont({hfsBold, hfsItalic}), ItalicOnly.GetFont(0));

    // The indices in this family are 0 for upright 400, 1 for italic 800, 2 for upright 200, 3 for
    // italic 300 and 4 for italic 400.
    TCSSCustomFontFamily Mixed("Fam");
    Mixed.AddFace(Face("normal", "400"));
    Mixed.AddFace(Face("italic", "800"));
    Mixed.AddFace(Face("normal", "200"));
    Mixed.AddFace(Face("italic", "300"));
    Mixed.AddFace(Face("italic", "400"));
    // A light request takes a light face of the same slant.
    EXPECT_EQ(Mixed.FindFont({hfsLight}), Mixed.GetFont(2));
    // Slant outranks weight here: the italic 300 face wins although an upright face of exactly 200
    // exists.
    EXPECT_EQ(Mixed.FindFont({hfsUltraLight, hfsItalic}), Mixed.GetFont(3));
    // A heavy request takes a heavy face of the same slant, else falls on.
    EXPECT_EQ(Mixed.FindFont({hfsBold, hfsItalic}), Mixed.GetFont(1));
    // The only heavy face is italic, so the upright request falls through to upright 400 and
    // passes over upright 200.
    EXPECT_EQ(Mixed.FindFont({hfsBold}), Mixed.GetFont(0));
    // Light and bold together: the light bits no longer count at the bold step.
    EXPECT_EQ(Mixed.FindFont({hfsLight, hfsBlack, hfsItalic}), Mixed.GetFont(1));
    // Medium is treated as a heavy request, so it takes italic 800 even though italic 400 is
    // present.
    EXPECT_EQ(Mixed.FindFont({hfsMedium, hfsItalic}), Mixed.GetFont(1));
}

TEST(CssFontFace, GetFontRaisesOutsideTheFaces)
{
    TCSSCustomFontFamily Family("Fam");
    Family.AddFace(Face("normal", "400"));
    EXPECT_NO_THROW(Family.GetFont(0));
    // With one face only index 0 is valid; -1 lies just below the range and 1 just above it.
    for (int Index : {-1, 1, 100}) {
        try {
            Family.GetFont(Index);
            // Reached only when GetFont returned instead of throwing.
            ADD_FAILURE() << Index;
        } catch (const ERangeError& E) {
            EXPECT_EQ(E.Message(), "Font index out of range");
        }
    }
}

TEST(CssFontFace, AssignCopiesEveryFace)
{
    TCSSCustomFontFamily Source("Source");
    Source.AddFace(Face("italic", "700", "data:font/woff;base64,AAAA"));
    // Format and LoadedName are filled in after construction, so they show that Assign copies a
    // face's current fields.
    Source.GetFont(0)->Format = "woff";
    Source.GetFont(0)->LoadedName = "loaded-1";
    TCSSCustomFontFamily Copy("Other");
    // The target begins with two faces, so a count of one afterwards shows that Assign replaces
    // the old faces and does not append.
    Copy.AddFace(Face("normal", "400"));
    Copy.AddFace(Face("normal", "400"));
    Copy.Assign(Source);
    EXPECT_EQ(Copy.Name, "source");
    ASSERT_EQ(Copy.Count(), 1);
    const TCSSCustomFont* F = Copy.GetFont(0);
    // The faces must be separate objects, since each family owns its own.
    EXPECT_NE(F, Source.GetFont(0));
    EXPECT_EQ(F->Src, "data:font/woff;base64,AAAA");
    EXPECT_EQ(F->Format, "woff");
    EXPECT_EQ(F->LoadedName, "loaded-1");
    EXPECT_EQ(F->FontStyle, cfsItalic);
    EXPECT_EQ(F->WeightValue, 700);
    EXPECT_TRUE(F->StyleFlags == (THtFontStyles{hfsItalic, hfsBold}));
}

TEST(CssFontFace, SheetsFileFacesWithAUsableSource)
{
    InitCSSEngineUnit();
    struct TCase
    {
        const char* Rule;
        const char* Src;  // nullptr: no face
    };
    // A face is filed only when the rule names a family and has a url() followed by a format of
    // woff, truetype or opentype. A url without a format, or with woff2, does not count, and
    // local() is passed over. Of two usable sources the later one is taken, here b.ttf.
    const TCase Cases[] = {
        {"@font-face{font-family:Fam; src:url(a.woff) format(\"woff\")}", "a.woff"},
        {"@font-face{font-family:Fam; src:url(a.ttf) format(\"truetype\")}", "a.ttf"},
        {"@font-face{font-family:Fam; src:url(a.otf) format(opentype)}", "a.otf"},
        {"@font-face{font-family:Fam; src:local(Fam Bold), url(b.woff) format('woff')}", "b.woff"},
        {"@font-face{font-family:Fam; src:url(a.woff) format('woff'), url(b.ttf) format('truetype')}", "b.ttf"},
        {"@font-face{font-family:Fam; src:url(a.ttf)}", nullptr},
        {"@font-face{font-family:Fam; src:url(a.woff2) format(\"woff2\")}", nullptr},
        {"@font-face{font-family:Fam; src:format(\"woff\")}", nullptr},
        {"@font-face{src:url(a.woff) format(\"woff\")}", nullptr},
        {"@font-face{font-family:inherit; src:url(a.woff) format(\"woff\")}", nullptr},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Rule);
        TCSSStyleSheet Sheet;
        Sheet.Parse(QString::fromUtf8(C.Rule));
        EXPECT_EQ(Sheet.fSections.size(), 1u);  // the rule is kept either way
        // CustomFonts may be null when no face was filed, so it is tested before the lookup.
        const TCSSCustomFontFamily* Family = Sheet.CustomFonts ? Sheet.CustomFonts->GetObject(u"fam") : nullptr;
        if (!C.Src) {
            EXPECT_EQ(Family, nullptr);
            continue;
        }
        ASSERT_NE(Family, nullptr);
        ASSERT_EQ(Family->Count(), 1);
        EXPECT_EQ(Family->GetFont(0)->Src, C.Src);
    }
    DoneCSSEngineUnit();
}

TEST(CssFontFace, SheetFacesAreGroupedAndNormalised)
{
    InitCSSEngineUnit();
    TCSSStyleSheet Sheet;
    // The first two rules spell the family differently in case and quotes but must land in one
    // family, in source order.
    Sheet.Parse("@font-face{font-family:\"My Font\"; src:url(r.woff) format(woff)}"
                "@font-face{font-family:'MY FONT'; font-weight: Bold; font-style: Italic; src:url(bi.woff) "
                "format(woff)}"
                "@font-face{font-family:Other; font-weight:300; src:url(o.woff) format(woff)}");
    ASSERT_TRUE(Sheet.CustomFonts);
    const TCSSCustomFontFamily* Family = Sheet.CustomFonts->GetObject(u"my font");
    ASSERT_NE(Family, nullptr);
    ASSERT_EQ(Family->Count(), 2);
    // This rule gives no weight, so the face gets the default of 400.
    EXPECT_EQ(Family->GetFont(0)->Weight, "400");
    EXPECT_EQ(Family->GetFont(1)->Style, "italic");
    EXPECT_EQ(Family->GetFont(1)->Weight, "700");
    EXPECT_EQ(Family->FindFont({hfsBold, hfsItalic}), Family->GetFont(1));
    // The bold face of this family is italic, so an upright bold request gets the regular face.
    EXPECT_EQ(Family->FindFont({hfsBold}), Family->GetFont(0));
    const TCSSCustomFontFamily* Other = Sheet.CustomFonts->GetObject(u"other");
    ASSERT_NE(Other, nullptr);
    EXPECT_EQ(Other->GetFont(0)->FontWeight, fw300);

    // Assign copies the families: the copy outlives its source.
    TCSSStyleSheet Copy;
    {
        TCSSStyleSheet Source;
        Source.Parse("@font-face{font-family:Fam; src:url(a.woff) format(woff)}");
        Copy.Assign(Source);
    }
    ASSERT_TRUE(Copy.CustomFonts);
    ASSERT_NE(Copy.CustomFonts->GetObject(u"fam"), nullptr);
    EXPECT_EQ(Copy.CustomFonts->GetObject(u"fam")->GetFont(0)->Src, "a.woff");
    DoneCSSEngineUnit();
}
