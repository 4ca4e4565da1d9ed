/*
 * Checks the DOCX packages written from imported HTML fixtures. A fixture is imported, turned into
 * package bytes and unzipped into a map from name to content, on which the tests look for parts,
 * content types and relationship targets. The last test compares the bytes with stored packages
 * and the words with text files from other readers, or writes new packages when an environment
 * variable names a directory.
 */
#include "html_import_support.h"

#include "pressbench/office/base/office_exceptions.h"

#include "platform/zip/zip_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// DOCX_FIXTURES_DIR has to be a string literal, because it is joined to the next literal at
// compile time.
const QString ImportFixtures = QStringLiteral(DOCX_FIXTURES_DIR "/import");

// Name -> bytes of every entry.
QMap<QString, QByteArray> Entries(const QByteArray& Package)
{
    // The reader works on Buffer, which therefore must be open and outlive it. Should a name occur
    // twice, the later entry replaces the earlier one in the map.
    QBuffer Buffer;
    Buffer.setData(Package);
    Buffer.open(QIODevice::ReadOnly);
    TZipReader Zip(Buffer);
    QMap<QString, QByteArray> Result;
    for (int i = 0; i < Zip.FileCount(); ++i)
        Result.insert(Zip.FileInfo(i).FileName, Zip.Read(i));
    return Result;
}

// A file that cannot be opened gives empty bytes, the same as an empty file, so callers that care
// must check for emptiness.
QByteArray ReadFileBytes(const QString& Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The letters of a text: white space, table rules, bullets, list numbers
// and picture marks of the plain-text writers aside (line breaks are white space to
// some readers and nothing to others).
QString Letters(const QString& Text)
{
    static const QRegularExpression Space(QStringLiteral("\\s+"));
    // The pattern has to match a whole word. From "| 1. foo bar |" the bars and "1." go and
    // "foobar" is left, while "2.5" or "*foo*" would be kept.
    static const QRegularExpression Marks(QStringLiteral("^([-=+|•*\\x{FEFF}]+|\\d+\\.|\\[\\])$"));
    QString Result;
    for (const QString& W : Text.split(Space, Qt::SkipEmptyParts))
        if (!Marks.match(W).hasMatch())
            Result += W;
    return Result;
}

TImportedHtml ImportFixture(const QString& Name)
{
    return ImportHtml(QString::fromUtf8(ReadFileBytes(ImportFixtures + u'/' + Name + QStringLiteral(".html"))));
}

}  // namespace

TEST(DocxPackageWriter, EveryPartHasAContentTypeAndEveryRelationshipATarget)
{
    TImportedHtml R = ImportFixture(QStringLiteral("table"));
    const QMap<QString, QByteArray> Parts = Entries(DOCXPackageBytes(*R.Docx));
    ASSERT_TRUE(Parts.contains(u"[Content_Types].xml"_qs));
    // QMap sorts by name, so this is the lowest name; the bracket sorts before the underscore and
    // lower-case letters.
    EXPECT_EQ(Parts.firstKey(), u"[Content_Types].xml"_qs);
    const QString Types = QString::fromUtf8(Parts.value(u"[Content_Types].xml"_qs));
    for (const QString& Name : Parts.keys()) {
        if (Name == u"[Content_Types].xml")
            continue;
        // A part may be covered by its own name or by its extension. Taking the text after the
        // last dot makes "_rels/.rels" give "rels".
        const QString Extension = Name.section(u'.', -1);
        EXPECT_TRUE(Types.contains(QStringLiteral("PartName=\"/%1\"").arg(Name))
                    || Types.contains(QStringLiteral("Extension=\"%1\"").arg(Extension)))
            << Name.toStdString();
    }
    const QString Rels = QString::fromUtf8(Parts.value(u"word/_rels/document.xml.rels"_qs));
    // The space after the word keeps the enclosing Relationships element from matching.
    static const QRegularExpression Relationship(QStringLiteral("<Relationship [^>]*>"));
    int Internal = 0;
    for (const QRegularExpressionMatch& M : Relationship.globalMatch(Rels)) {
        const QString Tag = M.captured();
        if (Tag.contains(u"TargetMode=\"External\""))
            continue;
        // The text between the first Target=" and the next quote is the path. TargetMode cannot
        // match, as it has no equals sign right after Target.
        const QString Target = Tag.section(QStringLiteral("Target=\""), 1).section(u'"', 0, 0);
        EXPECT_TRUE(Parts.contains(QStringLiteral("word/") + Target)) << Target.toStdString();
        ++Internal;
    }
    // Styles, numbering and the picture in the table.
    EXPECT_EQ(Internal, 3);
}

TEST(DocxPackageWriter, RemovedPartsAreLeftOut)
{
    TImportedHtml R = ImportFixture(QStringLiteral("lists"));
    R.Docx->FlagPartRemoved(QStringLiteral("word/styles.xml"));
    R.Docx->FlagPartRemoved(QStringLiteral("word/header9.xml"));
    const QMap<QString, QByteArray> Parts = Entries(DOCXPackageBytes(*R.Docx));
    EXPECT_FALSE(Parts.contains(u"word/styles.xml"_qs));
    EXPECT_FALSE(Parts.contains(u"word/header9.xml"_qs));
    EXPECT_TRUE(Parts.contains(u"word/numbering.xml"_qs));
    EXPECT_TRUE(Parts.contains(u"word/document.xml"_qs));
}

TEST(DocxPackageWriter, CreatedPartsAreWrittenAndNamesStayInside)
{
    TImportedHtml R = ImportFixture(QStringLiteral("lists"));
    R.Docx->AddCatalogItem(QStringLiteral("word/media/image1.png"), nullptr, 1)->Bytes = QByteArray("picture");
    const QMap<QString, QByteArray> Parts = Entries(DOCXPackageBytes(*R.Docx));
    EXPECT_EQ(Parts.value(u"word/media/image1.png"_qs), QByteArray("picture"));

    // Parent steps, a leading slash and a drive letter must each be refused. AddCatalogItem stands
    // outside the EXPECT_THROW, so the refusal has to come from writing the package, and a fresh
    // import per name ties it to that name.
    for (const char* Name : {"../evil.png", "/abs.png", "word/../../x.png", "C:/x.png"}) {
        TImportedHtml Hostile = ImportFixture(QStringLiteral("lists"));
        Hostile.Docx->AddCatalogItem(QLatin1String(Name), nullptr, 1);
        EXPECT_THROW(DOCXPackageBytes(*Hostile.Docx), EHtOfficeException) << Name;
    }
}

// The committed packages are the ones the import writes now, and pandoc,
// LibreOffice and our own reader find the same words in them.
TEST(DocxPackageWriter, CommittedReferences)
{
    const QString WriteDir = qEnvironmentVariable("DOCX_IMPORT_WRITE_DIR");
    const QStringList Names = QDir(ImportFixtures).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    ASSERT_EQ(Names.size(), 3);
    for (const QString& File : Names) {
        const QString Name = File.section(u'.', 0, 0);
        TImportedHtml R = ImportFixture(Name);
        const QByteArray Package = DOCXPackageBytes(*R.Docx);
        // With the directory set, the packages are written and the comparisons below are skipped.
        if (!WriteDir.isEmpty()) {
            QFile Out(WriteDir + u'/' + Name + QStringLiteral(".docx"));
            ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
            Out.write(Package);
            continue;
        }
        const QString Base = ImportFixtures + u'/' + Name;
        // The comparison is byte for byte, so writing the same import twice has to give identical
        // packages.
        EXPECT_EQ(Package, ReadFileBytes(Base + QStringLiteral(".docx")))
            << Name.toStdString() << ": the import changed; run fixtures/make_import_references.sh";
        const QString Pandoc = Letters(QString::fromUtf8(ReadFileBytes(Base + QStringLiteral(".pandoc.txt"))));
        const QString Office = Letters(QString::fromUtf8(ReadFileBytes(Base + QStringLiteral(".libreoffice.txt"))));
        const QString Ours = Letters(LoadDocx(Package, true)->HTML.AsString());
        // A missing reference file reads as empty; this check reports it before the texts are
        // compared.
        EXPECT_FALSE(Pandoc.isEmpty()) << Name.toStdString();
        EXPECT_EQ(Ours.toStdString(), Pandoc.toStdString()) << Name.toStdString();
        EXPECT_EQ(Office.toStdString(), Pandoc.toStdString()) << Name.toStdString();
    }
}
