/*
 * Checks how output written under a ".part" name is moved over its final file or thrown away, how
 * a complete ZIP is told from a damaged one, and how page annotations are shifted. The file tests
 * build their input in a fresh directory through MakeFile and then look at what is left on disk,
 * because a failed commit must remove the part as well as return false.
 */
#include "pressbench/support/part_files.h"

#include "platform/archives/archives.h"
#include "pressbench/support/zip_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PartFiles : public ::testing::Test
{
protected:
    QTemporaryDir Dir;

    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    QString MakeFile(const QString& Name, const QByteArray& Data)
    {
        QFile File(Path(Name));
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Data);
        return File.fileName();
    }

    static QByteArray ReadAll(const QString& FileName)
    {
        QFile File(FileName);
        // The marker keeps an unreadable file apart from an empty one when contents are compared.
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
    }
};

TEST_F(PartFiles, PartName)
{
    EXPECT_EQ(PartName(QStringLiteral("/out/a.pdf")), QStringLiteral("/out/a.pdf.part"));
    EXPECT_EQ(PartName(QString()), QString());
}

TEST_F(PartFiles, CommitMovesThePartOverTheFinalFile)
{
    const QString Final = MakeFile("a.pdf", "old");
    const QString Part = MakeFile("a.pdf.part", "new");
    EXPECT_TRUE(CommitPart(Part, Final));
    EXPECT_EQ(ReadAll(Final), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(Part));

    EXPECT_FALSE(CommitPart(Path("missing.part"), Final)) << "nothing to commit";
    EXPECT_EQ(ReadAll(Final), QByteArray("new"));
}

TEST_F(PartFiles, CommitWithoutAPartFile)
{
    const QString Final = MakeFile("same.pdf", "kept");
    EXPECT_TRUE(CommitPart(Final, Final));
    // The upper-case path names no file on a case-sensitive system, so success here comes from
    // comparing the names, not from a move.
    EXPECT_TRUE(CommitPart(Final.toUpper(), Final)) << "names compare without case";
    EXPECT_EQ(ReadAll(Final), QByteArray("kept"));
    // An empty part name means there is nothing to move: the commit succeeds although the final
    // file does not exist. With both names empty it fails.
    EXPECT_TRUE(CommitPart(QString(), Path("never-written.pdf")));
    EXPECT_FALSE(CommitPart(QString(), QString()));
}

TEST_F(PartFiles, FailedCommitDiscardsThePart)
{
    // A directory with something in it cannot be replaced by a file, which forces the move itself
    // to fail while the part exists.
    QDir().mkpath(Path("busy/inside"));
    const QString Part = MakeFile("busy.part", "data");
    EXPECT_FALSE(CommitPart(Part, Path("busy")));
    EXPECT_FALSE(QFileInfo::exists(Part));
    EXPECT_TRUE(QFileInfo(Path("busy/inside")).isDir());
}

TEST_F(PartFiles, DiscardDeletesOnlyPartFiles)
{
    // The suffix counts in upper case too.
    const QString Part = MakeFile("x.pdf.PART", "p");
    const QString Pdf = MakeFile("x.pdf", "f");
    DiscardPart(Part);
    DiscardPart(Pdf);
    DiscardPart(Path("missing.part"));
    EXPECT_FALSE(QFileInfo::exists(Part));
    EXPECT_TRUE(QFileInfo::exists(Pdf));
}

TEST_F(PartFiles, IsCompleteZip)
{
    using namespace zip_fixture;
    const QByteArray Plain = MakeZip("hello zip");
    // A comment whose last bytes look like the start of an end record.
    const QByteArray Tricky = MakeZip("payload", QByteArray("note PK\x05\x06", 9) + QByteArray(16, 'z'));
    const QByteArray SignatureAtEnd = MakeZip("payload", QByteArray("abc PK\x05\x06", 9));
    struct TCase
    {
        const char* Name;
        QByteArray Data;
        bool Complete;
    };
    // The end record has to reach exactly to the end of the file, so one byte less or more makes a
    // ZIP incomplete. An empty ZIP is just that 22-byte record. The longest comment, 65535 bytes,
    // puts the record's start 65557 bytes before the end, and a backward search must reach that
    // far.
    const std::vector<TCase> Cases = {
        {"plain.zip", Plain, true},
        {"tricky.zip", Tricky, true},
        {"sigend.zip", SignatureAtEnd, true},
        {"cut.zip", Plain.chopped(1), false},
        {"cut-tricky.zip", Tricky.chopped(1), false},
        {"extra.zip", Plain + 'x', false},
        {"empty-zip.zip", EmptyZip(), true},
        {"short.zip", EmptyZip().chopped(1), false},
        {"garbage.zip", QByteArray(5000, 'g'), false},
        {"empty.zip", QByteArray(), false},
        {"long-comment.zip", MakeZip("x", QByteArray(65535, 'c')), true},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(IsCompleteZip(MakeFile(Case.Name, Case.Data)), Case.Complete) << Case.Name;
    EXPECT_FALSE(IsCompleteZip(Path("missing.zip")));
    EXPECT_FALSE(IsCompleteZip(Dir.path()));
    // This reads the file the loop above wrote, so it has to come after it.
    EXPECT_EQ(ListArchive(Path("tricky.zip")).size(), 1) << "the fixture is a real ZIP";
}

TEST_F(PartFiles, AnnotationShiftGoesThroughTheKit)
{
    // Written by hand: the kit's loader rebuilds the cross-reference table.
    const QByteArray Text = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                            "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                            "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]"
                            " /Annots [<< /Subtype /Widget /Rect [0 0 10 10] >>] >> endobj\n"
                            "trailer << /Root 1 0 R >>\n%%EOF\n";
    TPdfKitDocument Document;
    ASSERT_TRUE(Document.LoadFromMemory(Text));
    EXPECT_TRUE(ShiftPageAnnotations(Document, 1, 4, 4, 2)) << "a moved widget asks for a form reload";
    // The same widget with a last argument of 0 asks for no reload.
    EXPECT_FALSE(ShiftPageAnnotations(Document, 1, 4, 4, 0));
    // The document has one page, so page 2 throws instead of returning false.
    EXPECT_THROW(ShiftPageAnnotations(Document, 2, 4, 4), EPdfKitError);
}

}  // namespace
