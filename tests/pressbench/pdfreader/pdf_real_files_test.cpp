// Files of other writers against qpdf's reading of them: every object and
// the decoded bytes of every stream.

#include "pressbench/pdfreader/pdf_file_structure.h"

#include "common/source_folder.h"
#include "common/test_pdf.h"
#include "common/tool_run.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives the keys in the form of qpdf's JSON: with a leading slash, sorted, and each once, since
// our dictionary may hold a repeated key and a JSON object does not.
QStringList Keys(TPDFDictionary& Dict)
{
    QStringList Result;
    for (int i = 0; i < Dict.Count(); ++i)
        Result << QLatin1Char('/') + Dict.Items(i).Key;
    Result.removeDuplicates();
    Result.sort();
    return Result;
}

// Compares every object qpdf lists with ours; answers the number compared.
int CompareWithQpdf(const QString& FileName)
{
    QByteArray Json;
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"),
                      {QStringLiteral("--json=2"), QStringLiteral("--json-stream-data=inline"),
                       QStringLiteral("--json-key=qpdf"), FileName},
                      Json),
              0);
    // In version 2 of the JSON the qpdf entry is an array with a header first and the objects
    // second. Any failure on the way gives an empty object and so a count of 0, which the callers
    // refuse.
    const QJsonObject Objects =
        QJsonDocument::fromJson(Json).object().value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    QFile File(FileName);
    EXPECT_TRUE(File.open(QIODevice::ReadOnly));
    TPDFDocument Doc;
    Doc.LoadfromBytes(File.readAll());
    int Compared = 0;
    for (auto It = Objects.begin(); It != Objects.end(); ++It) {
        // Keys look like "obj:12 0 R", from which the next step takes 12. The trailer has no such
        // prefix and is left out.
        if (!It.key().startsWith(QLatin1String("obj:")))
            continue;
        const int Number = It.key().mid(4).section(QLatin1Char(' '), 0, 0).toInt();
        auto* Indirect = dynamic_cast<TPDFIndirectObject*>(Doc.GetObject(Number));
        EXPECT_TRUE(Indirect) << It.key().toStdString();
        // ASSERT cannot be used in a function that returns a value, so a failed EXPECT is followed
        // by a continue that avoids the null pointer.
        if (!Indirect)
            continue;
        const QJsonObject Entry = It.value().toObject();
        if (Entry.contains(QLatin1String("stream"))) {
            const QJsonObject Stream = Entry.value(QLatin1String("stream")).toObject();
            const QJsonObject Dict = Stream.value(QLatin1String("dict")).toObject();
            const QString Type = Dict.value(QLatin1String("/Type")).toString();
            // Object and cross-reference streams are part of the file's packing, not of its
            // content. They are neither compared nor counted.
            if (Type == QLatin1String("/ObjStm") || Type == QLatin1String("/XRef"))
                continue;
            auto* Ours = dynamic_cast<TPDFStreamObject*>(Indirect->Value.get());
            EXPECT_TRUE(Ours) << It.key().toStdString();
            if (!Ours)
                continue;
            // A /Filter still listed means qpdf left the data encoded, which cannot be compared
            // with our decoded bytes.
            if (!Dict.contains(QLatin1String("/Filter"))) {
                EXPECT_EQ(Ours->GetData(),
                          QByteArray::fromBase64(Stream.value(QLatin1String("data")).toString().toLatin1()))
                    << It.key().toStdString();
            }
            QStringList Expected = Dict.keys();
            QStringList Have = Keys(*Ours->Dictionary);
            // Our dictionary keeps the entries of the file, while qpdf's describes the decoded
            // data. The entries about encoding and length are therefore left out of the
            // comparison.
            for (const char* Dropped : {"/Filter", "/DecodeParms", "/Length"})
                Have.removeAll(QLatin1String(Dropped));
            Expected.removeAll(QLatin1String("/Length"));
            EXPECT_EQ(Have, Expected) << It.key().toStdString();
        } else {
            const QJsonValue Value = Entry.value(QLatin1String("value"));
            // The comparison goes one level deep: keys of a dictionary, value of a number, element
            // count of an array. Strings, names, booleans and nulls are not compared, but still
            // count below.
            if (Value.isObject()) {
                auto* Ours = dynamic_cast<TPDFDictionary*>(Indirect->Value.get());
                EXPECT_TRUE(Ours) << It.key().toStdString();
                if (Ours) {
                    QStringList Expected = Value.toObject().keys();
                    Expected.sort();
                    EXPECT_EQ(Keys(*Ours), Expected) << It.key().toStdString();
                }
            } else if (Value.isDouble()) {
                EXPECT_TRUE(Indirect->Value && Indirect->Value->AsNumber() == Value.toDouble())
                    << It.key().toStdString();
            } else if (Value.isArray()) {
                auto* Ours = dynamic_cast<TPDFArray*>(Indirect->Value.get());
                EXPECT_TRUE(Ours && Ours->Count() == Value.toArray().size()) << It.key().toStdString();
            }
        }
        ++Compared;
    }
    return Compared;
}

void CompareBothForms(const QByteArray& Bytes)
{
    // The folder and both files are deleted when this goes out of scope, so it has to outlive the
    // comparisons.
    const QTemporaryDir Folder;
    const QString Plain = Folder.filePath(QStringLiteral("plain.pdf"));
    // The second form has its objects packed into object streams, so the same content is also read
    // by way of compressed objects.
    const QString Packed = Folder.filePath(QStringLiteral("packed.pdf"));
    QFile File(Plain);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
    // Closing writes out what is still buffered; qpdf opens the file by name next.
    File.close();
    QByteArray Output;
    // An exit code other than 0 stops here, and that includes the one qpdf gives for mere
    // warnings.
    ASSERT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--object-streams=generate"), Plain, Packed}, Output), 0)
        << Output.constData();
    // The lower bound catches a listing that came back empty, with which the loop would compare
    // nothing and pass.
    EXPECT_GT(CompareWithQpdf(Plain), 3);
    EXPECT_GT(CompareWithQpdf(Packed), 3);
}

TEST(PdfFileStructure, LibreOfficeFileMatchesQpdf)
{
    QFile File(SourceFolderOf(__FILE__) + QStringLiteral("/../office/base/fixtures/text.pdf"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    CompareBothForms(File.readAll());
}

TEST(PdfFileStructure, QPdfWriterFileMatchesQpdf)
{
    CompareBothForms(OnePagePdf());
}

}  // namespace

namespace {

TEST(PdfFileStructure, OwnWriterFileMatchesQpdf)
{
    // PDFREADER_FIXTURES_DIR has to be defined as a string literal by the build, since it is
    // joined with the file name at compile time.
    QFile File(QStringLiteral(PDFREADER_FIXTURES_DIR "/pdfexport.pdf"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    CompareBothForms(File.readAll());
}

}  // namespace
