// Paginated fixtures against the pages a reference engine made of them
// (stored as NAME.tsv beside NAME.html by
// paged_reference/make_paged_reference.py). PagedReference compares the
// text of every line and the page it is printed on, in order; positions are
// left to the continuous layout references. One test per fixture.

#include "paged_dump.h"

#include "common/test_files.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// "page<TAB>text" of the line rows, one per line.
QStringList PagedLines(const std::vector<TBoxDumpRow>& Rows)
{
    QStringList Lines;
    for (const TBoxDumpRow& Row : Rows)
        if (Row.IsLine())
            Lines << QStringLiteral("%1\t%2").arg(Row.Page).arg(Row.Text);
    return Lines;
}

class TPagedReferenceTest : public testing::Test
{
public:
    explicit TPagedReferenceTest(QString AFixture) : FFixture(std::move(AFixture)) {}

    void TestBody() override
    {
        const QString Stored = FFixture.chopped(5) + QStringLiteral(".tsv");
        ASSERT_TRUE(QFileInfo::exists(Stored)) << "no reference dump " << Stored.toStdString();
        const QStringList Reference = PagedLines(ParseBoxDump(QString::fromUtf8(ReadTestFile(Stored))));
        ASSERT_FALSE(Reference.isEmpty());
        auto Doc = PrintDocumentFromFile(FFixture);
        const QStringList Ours = PagedLines(PaginateAndDump(*Doc, 0, 0));
        for (qsizetype i = 0; i < std::max(Ours.size(), Reference.size()); ++i) {
            const QString O = Ours.value(i, QStringLiteral("(none)"));
            const QString R = Reference.value(i, QStringLiteral("(none)"));
            if (O != R) {
                ADD_FAILURE() << QFileInfo(FFixture).fileName().toStdString() << " parts from the reference at line "
                              << i << ":\n  ours:      " << O.toStdString() << "\n  reference: " << R.toStdString();
                return;
            }
        }
        EXPECT_EQ(Doc->Surface->PageCount(), Reference.last().section(u'\t', 0, 0).toInt() + 1);
    }

private:
    QString FFixture;
};

// The PDF road loads without the screen's style pass; paging styles the
// document for print anyway, so every fixture pages alike either way.
TEST(PagedReferenceFixtures, PageAlikeWithoutTheStylePassOfTheLoad)
{
    const QDir Dir(QStringLiteral(LAYOUT_REFERENCE_DIR "/paged_reference"));
    const QFileInfoList Fixtures = Dir.entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(Fixtures.isEmpty());
    const auto Row = [](const TBoxDumpRow& R) {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
            .arg(R.Page)
            .arg(R.Depth)
            .arg(R.Kind)
            .arg(R.X)
            .arg(R.Y)
            .arg(R.Width)
            .arg(R.Height)
            .arg(R.Text)
            .toStdString();
    };
    for (const QFileInfo& Fixture : Fixtures) {
        const std::string Name = Fixture.fileName().toStdString();
        auto Styled = PrintDocumentFromFile(Fixture.absoluteFilePath());
        auto Unstyled = PrintDocumentFromFile(Fixture.absoluteFilePath(), false);
        EXPECT_TRUE(Styled->StyleCalculated()) << Name;
        EXPECT_FALSE(Unstyled->StyleCalculated()) << Name;
        const std::vector<TBoxDumpRow> A = PaginateAndDump(*Styled, 0, 0), B = PaginateAndDump(*Unstyled, 0, 0);
        ASSERT_EQ(A.size(), B.size()) << Name;
        for (std::size_t i = 0; i < A.size(); ++i)
            ASSERT_EQ(Row(A[i]), Row(B[i])) << Name << " row " << i;
    }
}

// Runs before main, like the TEST macros' own registration.
const bool PagedFixturesRegistered = [] {
    const QDir Dir(QStringLiteral(LAYOUT_REFERENCE_DIR "/paged_reference"));
    for (const QFileInfo& Fixture : Dir.entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        const QString Path = Fixture.absoluteFilePath();
        testing::RegisterTest("PagedReference", Fixture.completeBaseName().toStdString().c_str(), nullptr, nullptr,
                              __FILE__, __LINE__, [=]() -> testing::Test* { return new TPagedReferenceTest(Path); });
    }
    return true;
}();

}  // namespace
