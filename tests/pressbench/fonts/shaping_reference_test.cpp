// Our shaping against HarfBuzz's hb-shape on real fonts. hb-shape prints
// glyphs in visual order and positions in font units with y upward; the
// layout keeps logical order and its y runs downward. The shaping keeps
// two differences on purpose (lookup flags have no effect, class-based
// pairs never apply) and leaves class-based chained rules unapplied; the
// texts that meet them are listed as excluded cases, which must keep
// differing.

#include "font_test_support.h"
#include "shaping_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace shapingtest;

namespace {

const QString DejaVuSerif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");

struct THbGlyph
{
    int Id;
    double Dx, Dy, Ax;
};

// hb-shape's glyphs in logical order; empty with a test failure when the
// tool failed.
std::vector<THbGlyph> HbShape(const QString& FontPath, const QString& Text, bool RightToLeft)
{
    const fonttest::TToolResult Result = fonttest::RunTool(
        QStringLiteral("hb-shape"), {QStringLiteral("--output-format=json"), QStringLiteral("--no-glyph-names"),
                                     QStringLiteral("--no-clusters"), FontPath, Text});
    if (!Result.Started || Result.ExitCode != 0) {
        ADD_FAILURE() << "hb-shape failed: " << Result.Output.toStdString();
        return {};
    }
    std::vector<THbGlyph> Glyphs;
    for (const QJsonValue& Value : QJsonDocument::fromJson(Result.Output.toUtf8()).array()) {
        const QJsonObject G = Value.toObject();
        Glyphs.push_back({G[QStringLiteral("g")].toInt(), G[QStringLiteral("dx")].toDouble(),
                          G[QStringLiteral("dy")].toDouble(), G[QStringLiteral("ax")].toDouble()});
    }
    if (RightToLeft)
        std::reverse(Glyphs.begin(), Glyphs.end());
    return Glyphs;
}

struct TReferenceCase
{
    QString FontPath;
    QString Text;
    bool Positions;  // advances and offsets too, not only glyph ids
};

// Whether our layout (at units per em, so in font units) equals hb-shape's.
bool SameAsHarfBuzz(const TReferenceCase& Case, std::string& Difference)
{
    const std::unique_ptr<TOTFFont> Font = LoadFontFile(Case.FontPath);
    if (!Font)
        return false;
    TShapeOptions Options;
    Options.Size = float(Font->UnitsPerEm());
    const THtLayout Layout = Shape(*Font, Case.Text, Options);
    const std::vector<THbGlyph> Hb = HbShape(Case.FontPath, Case.Text, Layout.Options & LayoutRightToLeft);
    std::vector<int> HbIds;
    for (const THbGlyph& G : Hb)
        HbIds.push_back(G.Id);
    const std::vector<quint16> Ours = GlyphIds(Layout);
    if (!std::equal(Ours.begin(), Ours.end(), HbIds.begin(), HbIds.end())) {
        Difference = "glyph ids differ: ours";
        for (quint16 Id : Ours)
            Difference += " " + std::to_string(Id);
        Difference += ", hb-shape's";
        for (int Id : HbIds)
            Difference += " " + std::to_string(Id);
        return false;
    }
    for (std::size_t i = 0; Case.Positions && i < Hb.size(); ++i) {
        const THtLayoutGlyph& G = Layout.Glyphs[i];
        if (std::abs(G.Advance - Hb[i].Ax) > 0.01 || std::abs(G.XOffset - Hb[i].Dx) > 0.01
            || std::abs(-G.YOffset - Hb[i].Dy) > 0.01) {
            Difference = "glyph " + std::to_string(i) + " placed at (" + std::to_string(G.XOffset) + ", "
                         + std::to_string(G.YOffset) + ") + " + std::to_string(G.Advance);
            return false;
        }
    }
    return true;
}

class ShapingReference : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartFontUnit(); }
};

}  // namespace

TEST_F(ShapingReference, SameAsHarfBuzz)
{
    const TReferenceCase Cases[] = {
        {fonttest::DejaVuSans, QStringLiteral("office"), false},
        {fonttest::DejaVuSans, QStringLiteral("fish affine fluffy"), false},
        {DejaVuSerif, QStringLiteral("office fish affine"), false},
        {fonttest::DejaVuSans, QString::fromUtf8("كتب"), false},
        {fonttest::DejaVuSans, QString::fromUtf8("بيت"), false},
        {fonttest::DejaVuSans, QString::fromUtf8("مدرسة"), false},
        {fonttest::DejaVuSans, QString::fromUtf8("شمس وقمر"), false},
        {fonttest::LiberationSans, QStringLiteral("AVATAR To Wavy"), true},
        {fonttest::LiberationSans, QStringLiteral("LT Yo P. F, Ty"), true},
        {fonttest::DejaVuSans, QString::fromUtf8("x\u0301 q\u0302 z\u0308"), true},
        {fonttest::DejaVuSans, QString::fromUtf8("x\u0323 q\u0327"), true},
    };
    for (const TReferenceCase& Case : Cases) {
        std::string Difference;
        EXPECT_TRUE(SameAsHarfBuzz(Case, Difference)) << Case.Text.toStdString() << ": " << Difference;
    }
}

TEST_F(ShapingReference, ExcludedCasesStillDiffer)
{
    const TReferenceCase Excluded[] = {
        // DejaVu Sans kerns with class-based pairs, which never apply.
        {fonttest::DejaVuSans, QStringLiteral("AV"), true},
        // Its marks over capitals and ascenders come from class-based
        // chained rules (format 2), which are not applied.
        {fonttest::DejaVuSans, QString::fromUtf8("X\u0301 k\u0303"), false},
        // Lookup flags have no effect: the lam-alef ligature does not skip
        // the mark between its letters.
        {fonttest::DejaVuSans, QString::fromUtf8("\u0644\u064E\u0627"), false},
    };
    for (const TReferenceCase& Case : Excluded) {
        std::string Difference;
        EXPECT_FALSE(SameAsHarfBuzz(Case, Difference)) << Case.Text.toStdString();
    }
}
