#include "dx_text_test_support.h"

#include "platform/text/font_match.h"
#include "pressbench/canvas/direct2d/font_fallback_dx.h"
#include "pressbench/canvas/direct2d/font_units_dx.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"

#include <cmath>

namespace {

class DxFont : public TDXTextTest
{};

QString ResolvedFamily(const THtFontDX& Font)
{
    return Font.Font ? EnglishFamilyName(*Font.Font) : QString();
}

QString FormatFamily(const THtFontDX& Font)
{
    QString Name;
    Font.FontFormat->GetFontFamilyName(Name);
    return Name;
}

// A font whose metrics are given, for the ratios.
class TFakeFont : public IDWriteFont
{
public:
    explicit TFakeFont(DWRITE_FONT_METRICS AMetrics) : Metrics(AMetrics) {}
    HRESULT GetFontFamily(std::shared_ptr<IDWriteFontFamily>&) const override { return E_FAIL; }
    DWRITE_FONT_WEIGHT GetWeight() const override { return 400; }
    DWRITE_FONT_STRETCH GetStretch() const override { return 5; }
    DWRITE_FONT_STYLE GetStyle() const override { return DWRITE_FONT_STYLE::Normal; }
    DWRITE_FONT_METRICS GetMetrics() const override { return Metrics; }
    HRESULT HasCharacter(quint32, bool& Exists) const override
    {
        Exists = false;
        return S_OK;
    }
    HRESULT CreateFontFace(TDWFontFaceRef&) const override { return E_FAIL; }
    IDWriteFont3* AsFont3() override { return nullptr; }

    DWRITE_FONT_METRICS Metrics;
};

}  // namespace

TEST_F(DxFont, CommaNameIsCutAtTheLastComma)
{
    // The part before the last comma is looked up once; a name that is
    // still missing ends with Arial.
    EXPECT_EQ(ResolvedFamily(MakeFont(QStringLiteral("DejaVu Serif, Nowhere Sans"), 16)), u"DejaVu Serif");
    EXPECT_EQ(ResolvedFamily(MakeFont(QStringLiteral("DejaVu Serif, Nowhere Sans, Other"), 16)),
              InstalledFamilyFor(QStringLiteral("Arial")));
    EXPECT_EQ(FormatFamily(MakeFont(QStringLiteral("Segoe UI, Arial"), 16)), u"Segoe UI, Arial");
    EXPECT_EQ(ResolvedFamily(MakeFont(QStringLiteral("Segoe UI, Arial"), 16)),
              InstalledFamilyFor(QStringLiteral("Segoe UI")));
}

TEST_F(DxFont, InstalledThroughAliasesKeepsTheRequestedName)
{
    const THtFontDX& Arial = MakeFont(QStringLiteral("Arial"), 16);
    EXPECT_EQ(FormatFamily(Arial), u"Arial");
    EXPECT_EQ(Arial.Family(), u"Arial");
    EXPECT_EQ(ResolvedFamily(Arial), InstalledFamilyFor(QStringLiteral("Arial")));
}

// The system collection realises aliases (Consolas, Courier New on a
// machine without them) as installed families: the class counts them as
// installed, as the GDI class does, so generic monospace lands on the
// same face on both (documents with right-to-left text print through
// this class).
TEST_F(DxFont, AliasesCountAsInstalledAsOnGdi)
{
    const THtCanvasClass Dx = THtCanvasDX::StaticClass();
    const THtCanvasClass Gdi = THtCanvasGDI::StaticClass();
    for (const char* Name : {"Consolas", "Courier New", "Calibri", "Times New Roman", "Qm Unknown Family"}) {
        const QString Family = QString::fromLatin1(Name);
        EXPECT_EQ(Dx->HasFont(Family), FamilyInstalled(Family)) << Name;
        EXPECT_EQ(Dx->HasFont(Family), Gdi->HasFont(Family)) << Name;
    }
    QString OnDx = QStringLiteral("monospace");
    QString OnGdi = OnDx;
    Dx->DecodeFontFamily(OnDx);
    Gdi->DecodeFontFamily(OnGdi);
    EXPECT_EQ(OnDx, OnGdi);
    if (FamilyInstalled(QStringLiteral("Consolas"))) {
        EXPECT_EQ(OnDx, u"Consolas");
    }
}

TEST_F(DxFont, WeightAndStretchTables)
{
    struct
    {
        THtFontStyles Style;
        bool Heavy;
        qint32 Weight;
    } const Weights[] = {
        {{hfsBold, hfsSemibold}, false, 700}, {{hfsSemibold}, false, 600},      {{}, false, 400},
        {{hfsThin, hfsLight}, false, 100},    {{hfsBold, hfsBlack}, true, 900}, {{hfsBlack}, false, 900}};
    for (const auto& W : Weights)
        EXPECT_EQ(DXFormatWeight(W.Style, W.Heavy), W.Weight);
    EXPECT_EQ(DXFontStretch(fsCondensed), 3);
    EXPECT_EQ(DXFontStretch(fsUndefined), 5);
    EXPECT_EQ(DXFontStretch(fsStretchNormal), 5);
    EXPECT_EQ(DXFontStretch(fsUltraExpanded), 9);
    EXPECT_EQ(MakeFont(QStringLiteral("DejaVu Sans"), 16, {hfsBold}).FontFormat->GetFontWeight(), 700);
}

TEST_F(DxFont, MetricsOfARealFace)
{
    const THtFontDX& Tiny = MakeFont(QStringLiteral("DejaVu Sans"), 2);
    EXPECT_EQ(Tiny.UnderlineHeight, 1);
    // A hostile page's 1.5 * 10^12 px text keeps its underline within int.
    const THtFontDX& Huge = MakeFont(QStringLiteral("DejaVu Sans"), 1.5e12f);
    EXPECT_EQ(Huge.UnderlineHeight, 1 << 29);
    const THtFontDX& Font = MakeFont(QStringLiteral("Liberation Sans"), 20);
    EXPECT_GT(Font.Ascent, 14);
    EXPECT_GT(Font.Descent, 3);
    EXPECT_GT(Font.SpaceWidth, 4);
    EXPECT_GT(Font.MinCharWidth, 2);
    EXPECT_LT(std::abs(Font.Underline), 2.0f);
    EXPECT_GT(Font.XHeightRatio(), 0.4f);
    EXPECT_LT(Font.XHeightRatio(), 0.7f);
    EXPECT_FALSE(Font.IsTimes);
    EXPECT_TRUE(MakeFont(QStringLiteral("Times New Roman"), 20).IsTimes);
    const THtFontDX& Zero = MakeFont(QStringLiteral("DejaVu Sans"), 0);
    EXPECT_EQ(Zero.Ascent, 0);
    EXPECT_EQ(Zero.SpaceWidth, 0);
}

TEST_F(DxFont, XHeightRatioZeroForZeroXHeight)
{
    // DejaVu Sans has a version 1 OS/2 table: no x-height at all.
    EXPECT_EQ(MakeFont(QStringLiteral("DejaVu Sans"), 16).XHeightRatio(), 0.0f);
    THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16);
    DWRITE_FONT_METRICS M;
    M.designUnitsPerEm = 2048;
    Font.Font = std::make_shared<TFakeFont>(M);
    EXPECT_EQ(Font.XHeightRatio(), 0.0f);
    M.xHeight = 1024;
    Font.Font = std::make_shared<TFakeFont>(M);
    EXPECT_FLOAT_EQ(Font.XHeightRatio(), 0.5f);
}

TEST_F(DxFont, ColourAndRectangleConversions)
{
    EXPECT_EQ(ColorToD2DColor(0x80FF0000), (TD2DColorF{1, 0, 0, 128.0f / 255}));
    EXPECT_EQ(RectToD2DRect(TRect{1, 2, 3, 4}), (TRectF{1, 2, 3, 4}));
}

TEST_F(DxFont, GdiSubstituteDrivesTheFormat)
{
    EXPECT_EQ(GdiFaceName(QStringLiteral("Nowhere Sans")), u"Nowhere Sans");
    EXPECT_EQ(GdiFaceName(QStringLiteral("Avant Garde")), u"URW Gothic");
    // A name fontconfig substitutes but that is not installed by our rule.
    for (const char* Name : {"Avant Garde", "Zapf Chancery", "Bookman", "Palatino", "Helvetica Narrow"}) {
        const QString Requested = QString::fromLatin1(Name);
        if (!InstalledFamilyFor(Requested).isEmpty())
            continue;
        const THtFontDX& Font = MakeFont(Requested, 16);
        EXPECT_EQ(FormatFamily(Font), GdiFaceName(Requested));
        EXPECT_EQ(Font.Family(), Requested);
        return;
    }
    GTEST_SKIP() << "every substituted family is installed through an alias";
}

// A line is as high as the font's ascent, descent and gap, once: the line
// spacing of the format's layout is not added to them.
TEST_F(DxFont, LineHeightIsTheFontsLine)
{
    for (const char* Family : {"Liberation Sans", "Noto Naskh Arabic", "Noto Sans Hebrew"}) {
        const THtFontDX& Font = MakeFont(QString::fromLatin1(Family), 20);
        EXPECT_GT(Font.LineSpacing, Font.Ascent) << Family;
        EXPECT_FLOAT_EQ(Font.LineHeight, Font.Ascent + Font.Descent + Font.LineGap) << Family;
        EXPECT_LT(Font.LineHeight, 1.8f * 20) << Family;
    }
}
