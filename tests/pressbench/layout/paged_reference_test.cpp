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
