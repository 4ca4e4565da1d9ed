/*
 * Checks whether an EPS file is recognised as having an empty bounding box, by writing small files
 * and asking about each. The table pairs file content with the expected answer, and paths that
 * cannot be read as files follow.
 */
#include "pressbench/support/eps_bounding_box.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(EpsBoundingBox, EmptyBoxesAreFound)
{
    QTemporaryDir Dir;
    const QByteArray Head("%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: test\n");
    struct TCase
    {
        const char* Name;
        QByteArray Text;
        bool Empty;
    };
    // A box is empty if its width or height is not positive: 10 10 5 20 has a width of -5. The
    // first box line decides, so a deferred one hides a later empty box. Fewer than four numbers,
    // decimal commas, nan and a box after 16384 blanks give false, while junk after four numbers
    // is ignored.
    const std::vector<TCase> Cases = {
        {"zero", Head + "%%BoundingBox: 0 0 0 0\n", true},
        {"normal", Head + "%%BoundingBox: 0 0 100 200\n", false},
        {"mirrored", Head + "%%BoundingBox: 10 10 5 20\n", true},
        {"flat", Head + "%%BoundingBox: 0 0 100 0\n", true},
        {"fractions", Head + "%%BoundingBox: 0.5 0.5 0.5 10\r\n", true},
        {"fractions-ok", Head + "%%BoundingBox: 0.5 0.5 0.75 10\r\n", false},
        {"blanks", Head + "%%BoundingBox:   1  1   1\t 5   \r\n", true},
        {"no-space", Head + "%%BoundingBox:5 5 5 5", true},
        {"extra-parts", Head + "%%BoundingBox: 0 0 0 0 junk\n", true},
        {"deferred", Head + "%%BoundingBox: (atend)\n%%EOF\n", false},
        {"deferred-then-empty", Head + "%%BoundingBox: (atend)\n%%BoundingBox: 0 0 0 0\n", false},
        {"control-around", Head + "%%BoundingBox:\x01 0 0 0 0\x1A\n", true},
        {"empty-line", Head + "%%BoundingBox:\n0 0 0 0\n", false},
        {"three", Head + "%%BoundingBox: 0 0 0\n", false},
        {"words", Head + "%%BoundingBox: a b c d\n", false},
        {"comma", Head + "%%BoundingBox: 1,5 0 1,5 10\n", false},
        {"nan", Head + "%%BoundingBox: nan 0 nan 10\n", false},
        {"none", Head + "%%Pages: 1\n", false},
        {"first-counts", Head + "%%BoundingBox: 0 0 10 10\n%%BoundingBox: 0 0 0 0\n", false},
        {"late", Head + QByteArray(16384, ' ') + "%%BoundingBox: 0 0 0 0\n", false},
        {"empty-file", QByteArray(), false},
    };
    for (const TCase& Case : Cases) {
        QFile File(Dir.filePath(QString::fromLatin1(Case.Name) + QStringLiteral(".eps")));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Case.Text);
        File.close();
        EXPECT_EQ(EpsHasEmptyBoundingBox(File.fileName()), Case.Empty) << Case.Name;
    }
    // A missing file, a folder and an empty name answer false rather than raising an error.
    EXPECT_FALSE(EpsHasEmptyBoundingBox(Dir.filePath("missing.eps")));
    EXPECT_FALSE(EpsHasEmptyBoundingBox(Dir.path()));
    EXPECT_FALSE(EpsHasEmptyBoundingBox(QString()));
}

}  // namespace
