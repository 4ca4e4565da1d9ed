// Layouts of the fixtures against the geometry a browser gave for them
// (stored as NAME.tsv beside NAME.html by box_reference/make_reference.sh).
// LayoutReference compares the lines of line_reference/: texts exactly, x and
// width within 0.5 px, y within 1 px. BoxGeometryReference compares the
// element boxes of fixtures/boxes/ within 1 px, LayoutBrowserGeometry both
// the lines and the boxes of fixtures/browser/. One test per fixture.

#include "box_dump.h"

#include "common/test_files.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>

namespace {

constexpr int ViewportWidth = 800;
constexpr int ViewportHeight = 600;

// Whether a row of ours agrees with the browser's row of the same place
// (kind, depth and text are compared before).
using TAgree = std::function<bool(const TBoxDumpRow& Ours, const TBoxDumpRow& Browser)>;

bool Near(double U, double V, double Limit)
{
    return std::fabs(U - V) <= Limit;
}

// Lines: x and width within 0.5 px, y within 1 px.
bool LinesAgree(const TBoxDumpRow& O, const TBoxDumpRow& R)
{
    return Near(O.X, R.X, 0.5) && Near(O.Width, R.Width, 0.5) && Near(O.Y, R.Y, 1);
}

// Deliberate difference: at scene scale 1 the engine puts centred, right and
// right-to-left lines on whole pixels (the line width and the alignment
// offset are rounded), so their x may differ by less than 1 px.
bool WholePixelLinesAgree(const TBoxDumpRow& O, const TBoxDumpRow& R)
{
    return Near(O.X, R.X, 0.999) && Near(O.Width, R.Width, 0.5) && Near(O.Y, R.Y, 1);
}
const QStringList WholePixelAlignedFixtures = {QStringLiteral("align"), QStringLiteral("bidi_arabic"),
                                               QStringLiteral("bidi_hebrew")};

// Boxes within 1 px. Deliberate difference: the root box reaches at least to
// the bottom of the viewport, the browser's ends with its content.
bool BoxesAgree(const TBoxDumpRow& O, const TBoxDumpRow& R)
{
    return Near(O.X, R.X, 1) && Near(O.Y, R.Y, 1) && Near(O.Width, R.Width, 1)
           && (O.Depth == 0 || Near(O.Height, R.Height, 1));
}

QString Describe(const TBoxDumpRow& Row)
{
    return FormatBoxDump({Row}).trimmed();
}

// The first row where Ours and Reference part, as a message; none when they
// agree. Only rows with Kept are compared.
std::optional<QString> FirstDifference(const std::vector<TBoxDumpRow>& Ours, const std::vector<TBoxDumpRow>& Reference,
                                       const std::function<bool(const TBoxDumpRow&)>& Kept, const TAgree& Agree)
{
    std::vector<TBoxDumpRow> A, B;
    std::copy_if(Ours.begin(), Ours.end(), std::back_inserter(A), Kept);
    std::copy_if(Reference.begin(), Reference.end(), std::back_inserter(B), Kept);
    for (std::size_t i = 0; i < std::max(A.size(), B.size()); ++i) {
        const QString Row = QStringLiteral("row %1:\n  ours:    %2\n  browser: %3")
                                .arg(i)
                                .arg(i < A.size() ? Describe(A[i]) : QStringLiteral("(none)"))
                                .arg(i < B.size() ? Describe(B[i]) : QStringLiteral("(none)"));
        if (i >= A.size() || i >= B.size())
            return Row;
        const TBoxDumpRow& O = A[i];
        const TBoxDumpRow& R = B[i];
        if (O.Kind != R.Kind || O.Depth != R.Depth || O.Text != R.Text || !Agree(O, R))
            return Row;
    }
    return std::nullopt;
}

class TReferenceTest : public testing::Test
{
public:
    TReferenceTest(QString AFixture, std::function<bool(const TBoxDumpRow&)> AKept, TAgree AAgree)
        : FFixture(std::move(AFixture)), FKept(std::move(AKept)), FAgree(std::move(AAgree))
    {}

    void TestBody() override
    {
        const QString Stored = FFixture.chopped(5) + QStringLiteral(".tsv");
        ASSERT_TRUE(QFileInfo::exists(Stored)) << "no browser dump " << Stored.toStdString();
        const std::vector<TBoxDumpRow> Reference = ParseBoxDump(QString::fromUtf8(ReadTestFile(Stored)));
        auto Doc = LaidOutHtmlFile(FFixture, ViewportWidth, ViewportHeight);
        const std::vector<TBoxDumpRow> Ours = DumpBoxTree(*Doc);
        if (const std::optional<QString> Difference = FirstDifference(Ours, Reference, FKept, FAgree))
            ADD_FAILURE() << QFileInfo(FFixture).fileName().toStdString() << " parts from the browser at "
                          << Difference->toStdString();
    }

private:
    QString FFixture;
    std::function<bool(const TBoxDumpRow&)> FKept;
    TAgree FAgree;
};

// One test named Suite.NAME per NAME.html of Folder, comparing rows with
// Agree(NAME).
void RegisterFixtures(const char* Suite, const QString& Folder, const std::function<bool(const TBoxDumpRow&)>& Kept,
                      const std::function<TAgree(const QString&)>& Agree)
{
    const QDir Dir(QStringLiteral(LAYOUT_REFERENCE_DIR) + u'/' + Folder);
    for (const QFileInfo& Fixture : Dir.entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        const QString Path = Fixture.absoluteFilePath();
        const QString Name = Fixture.completeBaseName();
        const TAgree Rows = Agree(Name);
        testing::RegisterTest(Suite, Name.toStdString().c_str(), nullptr, nullptr, __FILE__, __LINE__,
                              [=]() -> testing::Test* { return new TReferenceTest(Path, Kept, Rows); });
    }
}

// Runs before main, like the TEST macros' own registration.
const bool Registered = [] {
    RegisterFixtures(
        "LayoutReference", QStringLiteral("line_reference"), [](const TBoxDumpRow& Row) { return Row.IsLine(); },
        [](const QString& Name) -> TAgree {
            return WholePixelAlignedFixtures.contains(Name) ? WholePixelLinesAgree : LinesAgree;
        });
    RegisterFixtures(
        "LayoutBrowserGeometry", QStringLiteral("fixtures/browser"), [](const TBoxDumpRow&) { return true; },
        [](const QString&) -> TAgree {
            return [](const TBoxDumpRow& O, const TBoxDumpRow& R) {
                return O.IsLine() ? LinesAgree(O, R) : BoxesAgree(O, R);
            };
        });
    RegisterFixtures(
        "BoxGeometryReference", QStringLiteral("fixtures/boxes"), [](const TBoxDumpRow& Row) { return !Row.IsLine(); },
        [](const QString&) -> TAgree { return BoxesAgree; });
    return true;
}();

}  // namespace

TEST(HtLayoutTool, FirstDifferenceNamesTheFirstPartingRow)
{
    const std::vector<TBoxDumpRow> Browser = {{0, 0, QStringLiteral("p"), 0, 0, 100, 40, {}},
                                              {0, 1, QStringLiteral("#line"), 0, 0, 50, 19, QStringLiteral("a b")},
                                              {0, 1, QStringLiteral("#line"), 0, 20, 30, 19, QStringLiteral("c")}};
    const auto Lines = [](const TBoxDumpRow& Row) { return Row.IsLine(); };
    const struct
    {
        std::function<void(std::vector<TBoxDumpRow>&)> Change;
        int Row;  // -1: they agree
    } Cases[] = {
        {[](auto&) {}, -1},
        {[](auto& R) { R[0].Width = 300; }, -1},  // boxes are not compared here
        {[](auto& R) { R[1].X = 0.49; }, -1},
        {[](auto& R) { R[2].Y = 21; }, -1},
        {[](auto& R) { R[2].Height = 5; }, -1},
        {[](auto& R) { R[1].X = 0.51; }, 0},
        {[](auto& R) { R[2].Width = 30.6; }, 1},
        {[](auto& R) { R[2].Y = 21.2; }, 1},
        {[](auto& R) { R[1].Text = QStringLiteral("a  b"); }, 0},
        {[](auto& R) { R.pop_back(); }, 1},
        {[](auto& R) { R.push_back(R.back()); }, 2},
    };
    for (const auto& Case : Cases) {
        std::vector<TBoxDumpRow> Ours = Browser;
        Case.Change(Ours);
        const std::optional<QString> Difference = FirstDifference(Ours, Browser, Lines, LinesAgree);
        if (Case.Row < 0)
            EXPECT_FALSE(Difference) << Difference->toStdString();
        else {
            ASSERT_TRUE(Difference) << Case.Row;
            EXPECT_TRUE(Difference->startsWith(QStringLiteral("row %1:").arg(Case.Row))) << Difference->toStdString();
        }
    }
}

TEST(HtLayoutTool, BoxesAgreeWithinOnePixelButTheRootHeight)
{
    const TBoxDumpRow Root{0, 0, QStringLiteral("html"), 0, 0, 800, 120, {}};
    const TBoxDumpRow Box{0, 2, QStringLiteral("div"), 10, 20, 100, 40, {}};
    const struct
    {
        TBoxDumpRow Ours;
        TBoxDumpRow Browser;
        bool Agree;
    } Cases[] = {
        {Box, Box, true},
        {{0, 2, QStringLiteral("div"), 11, 19, 101, 39, {}}, Box, true},
        {{0, 2, QStringLiteral("div"), 10, 20, 100, 41.5, {}}, Box, false},
        {{0, 2, QStringLiteral("div"), 8.9, 20, 100, 40, {}}, Box, false},
        {{0, 0, QStringLiteral("html"), 0, 0, 800, 600, {}}, Root, true},
        {{0, 0, QStringLiteral("html"), 0, 0, 790, 600, {}}, Root, false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(BoxesAgree(Case.Ours, Case.Browser), Case.Agree) << Describe(Case.Ours).toStdString();
}
