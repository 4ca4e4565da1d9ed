// Only qpdf's own smart pointers are used; its transition aid stays off.
#define POINTERHOLDER_TRANSITION 4

#include "pressbench/support/part_files.h"

#include "platform/archives.h"
#include "pressbench/support/zip_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <gtest/gtest.h>

namespace {

class PartFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Pdf.emptyPDF();
        Page = Pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] /Resources << >> >>"));
        Pdf.addPage(Page, false);
    }

    static QPDFObjectHandle Annot(const std::string& Text) { return QPDFObjectHandle::parse(Text); }

    void SetAnnots(const std::vector<QPDFObjectHandle>& Annots)
    {
        Page.replaceKey("/Annots", QPDFObjectHandle::newArray(Annots));
    }

    QTemporaryDir Dir;
    QPDF Pdf;  // a page of its own for the annotation tests
    QPDFObjectHandle Page;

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
    EXPECT_TRUE(CommitPart(Final.toUpper(), Final)) << "names compare without case";
    EXPECT_EQ(ReadAll(Final), QByteArray("kept"));
    EXPECT_TRUE(CommitPart(QString(), Path("never-written.pdf")));
    EXPECT_FALSE(CommitPart(QString(), QString()));
}

TEST_F(PartFiles, FailedCommitDiscardsThePart)
{
    QDir().mkpath(Path("busy/inside"));
    const QString Part = MakeFile("busy.part", "data");
    EXPECT_FALSE(CommitPart(Part, Path("busy")));
    EXPECT_FALSE(QFileInfo::exists(Part));
    EXPECT_TRUE(QFileInfo(Path("busy/inside")).isDir());
}

TEST_F(PartFiles, DiscardDeletesOnlyPartFiles)
{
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
    EXPECT_EQ(ListArchive(Path("tricky.zip")).size(), 1) << "the fixture is a real ZIP";
}

std::vector<double> ValuesOf(QPDFObjectHandle Array)
{
    std::vector<double> Values;
    for (int I = 0; I < Array.getArrayNItems(); ++I) {
        QPDFObjectHandle Item = Array.getArrayItem(I);
        Values.push_back(Item.isNumber() ? Item.getNumericValue() : -999);
    }
    return Values;
}

TEST_F(PartFiles, AnnotationShiftMovesEveryCoordinateArray)
{
    QPDFObjectHandle Highlight = Pdf.makeIndirectObject(
        Annot("<< /Type /Annot /Subtype /Highlight /Rect [10 20 30 40] /QuadPoints [10 40 30 40 10 20 30 20] >>"));
    QPDFObjectHandle Ink = Annot("<< /Subtype /Ink /Rect [0 0 100 100] /InkList [[1 2 3 4] [5 6] /Odd] >>");
    QPDFObjectHandle Line = Annot("<< /Subtype /Line /Rect [1 1 9 9] /L [1 1 9 9] /CL [2 2] >>");
    QPDFObjectHandle Polygon = Annot("<< /Subtype /Polygon /Rect [0 0 5 5] /Vertices [0 0 5 /x 5 5] >>");
    QPDFObjectHandle Zero = Annot("<< /Subtype /Square /Rect [0 0 0 0] /Vertices [1 1] >>");
    QPDFObjectHandle Three = Annot("<< /Subtype /Square /Rect [1 2 3] /L [1 1] >>");
    QPDFObjectHandle NoRect = Annot("<< /Subtype /Square /L [1 1] >>");
    QPDFObjectHandle Named = Annot("<< /Subtype /Text /Rect [0 0 0 /Foo] >>");
    SetAnnots({Highlight, Ink, Line, Polygon, Zero, Three, NoRect, Named, QPDFObjectHandle::newInteger(7)});

    EXPECT_FALSE(ShiftPageAnnotations(Page, 10, -6, 2)) << "no widget moved";

    using V = std::vector<double>;
    EXPECT_EQ(ValuesOf(Highlight.getKey("/Rect")), (V{15, 17, 35, 37}));
    EXPECT_EQ(ValuesOf(Highlight.getKey("/QuadPoints")), (V{15, 37, 35, 37, 15, 17, 35, 17}));
    EXPECT_EQ(ValuesOf(Ink.getKey("/InkList").getArrayItem(0)), (V{6, -1, 8, 1}));
    EXPECT_EQ(ValuesOf(Ink.getKey("/InkList").getArrayItem(1)), (V{10, 3}));
    EXPECT_EQ(ValuesOf(Line.getKey("/L")), (V{6, -2, 14, 6}));
    EXPECT_EQ(ValuesOf(Line.getKey("/CL")), (V{7, -1}));
    EXPECT_EQ(ValuesOf(Polygon.getKey("/Vertices")), (V{5, -3, 10, -999, 10, 2}));
    EXPECT_EQ(ValuesOf(Zero.getKey("/Rect")), (V{0, 0, 0, 0})) << "an all-zero box stays";
    EXPECT_EQ(ValuesOf(Zero.getKey("/Vertices")), (V{1, 1}));
    EXPECT_EQ(ValuesOf(Three.getKey("/L")), (V{1, 1})) << "a malformed box stays";
    EXPECT_EQ(ValuesOf(NoRect.getKey("/L")), (V{1, 1}));
    EXPECT_EQ(ValuesOf(Named.getKey("/Rect")), (V{5, -3, 5, -999}));
}

TEST_F(PartFiles, AnnotationShiftOfWidgetsAsksForAFormReload)
{
    QPDFObjectHandle Widget = Annot("<< /Subtype /Widget /Rect [0 0 10 10] >>");
    QPDFObjectHandle ZeroWidget = Annot("<< /Subtype /Widget /Rect [0 0 0 0] >>");
    SetAnnots({ZeroWidget});
    EXPECT_FALSE(ShiftPageAnnotations(Page, 1, 1)) << "an unmoved widget needs no reload";
    SetAnnots({ZeroWidget, Widget});
    EXPECT_TRUE(ShiftPageAnnotations(Page, 1, 1));
    EXPECT_EQ(ValuesOf(Widget.getKey("/Rect")), (std::vector<double>{1, 1, 11, 11}));
}

TEST_F(PartFiles, AnnotationShiftNeedsAnnotationsAndAScale)
{
    EXPECT_FALSE(ShiftPageAnnotations(Page, 5, 5));
    Page.replaceKey("/Annots", QPDFObjectHandle::newInteger(3));
    EXPECT_FALSE(ShiftPageAnnotations(Page, 5, 5));
    QPDFObjectHandle Square = Annot("<< /Subtype /Square /Rect [1 1 2 2] >>");
    SetAnnots({Square});
    EXPECT_FALSE(ShiftPageAnnotations(Page, 5, 5, 0));
    EXPECT_FALSE(ShiftPageAnnotations(QPDFObjectHandle::newNull(), 5, 5));
    EXPECT_EQ(ValuesOf(Square.getKey("/Rect")), (std::vector<double>{1, 1, 2, 2}));
}

}  // namespace
