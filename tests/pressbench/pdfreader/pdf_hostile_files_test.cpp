// Damaged files: every 64-byte prefix and fixed-seed byte flips of written
// and qpdf-made files end normally or with the reader's own exception.

#include "pdfreader_walk.h"

#include "common/pdf_builder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds a handful of small documents, damages them by cutting or overwriting bytes, and loads and
// walks each result. Samples supplies the intact bytes, and Survives turns one load and walk into
// a yes or no, where the reader's own exception counts as a yes. Both tests run under the small
// reader limits.
QList<QByteArray> Samples()
{
    QList<QByteArray> Files;
    PdfBuilder Classic;
    Classic.Set(1, "<< /Type /Catalog /Pages 2 0 R >>");
    Classic.Set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    Classic.Set(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    Classic.AddFlateStream("", "BT /F1 12 Tf (text) Tj ET");
    Classic.AddStream("/Filter [/ASCIIHexDecode /LZWDecode]", "800B6050220C0C8501>");
    Classic.Trailer = "/Root 1 0 R /ID [<00> <01>]";
    Files << Classic.Build();
    PdfBuilder Packed = Classic;
    Packed.Packed = {2, 3};
    Files << Packed.Build();
    // Appended to the bytes of Classic, this revision replaces page 3 with one that has no
    // Contents and frees object 5.
    PdfBuilder Update;
    Update.Set(3, "<< /Type /Page /Parent 2 0 R >>");
    Update.Free(5);
    Update.XRefStream = true;
    Update.Trailer = "/Root 1 0 R";
    Files << Update.Update(Classic.Build());
    for (const char* Name : {"aesv2.pdf", "rc4_128.pdf", "aesv3_objstm.pdf"}) {
        QFile File(QStringLiteral(PDFREADER_FIXTURES_DIR "/") + QLatin1String(Name));
        // A fixture that cannot be opened is skipped, so the number of samples may vary.
        if (File.open(QIODevice::ReadOnly))
            Files << File.readAll();
    }
    return Files;
}

// False when anything but the reader's failures escaped.
bool Survives(const QByteArray& Bytes)
{
    try {
        TPDFDocument Doc;
        Doc.LoadfromBytes(Bytes);
        WalkPDFDocument(Doc);
    } catch (const Exception&) {
        // damaged input
    } catch (...) {
        return false;
    }
    return true;
}

TEST(PdfHostileFiles, CutFilesEndNormallyOrWithTheReadersException)
{
    const TPDFReaderLimitsScope Scope(SmallPDFReaderLimits());
    for (const QByteArray& File : Samples())
        for (qsizetype Cut = 0; Cut < File.size(); Cut += 64)
            EXPECT_TRUE(Survives(File.left(Cut))) << "cut at " << Cut;
}

TEST(PdfHostileFiles, FlippedBytesEndNormallyOrWithTheReadersException)
{
    const TPDFReaderLimitsScope Scope(SmallPDFReaderLimits());
    // One generator runs on through all samples, so adding or reordering files changes the damage
    // done to the later ones.
    std::mt19937 Random(86);
    for (const QByteArray& File : Samples()) {
        for (int Round = 0; Round < 2000; ++Round) {
            // A fresh copy each round keeps damage from piling up; a failure depends on at most
            // four bytes.
            QByteArray Damaged = File;
            const int Flips = 1 + int(Random() % 4);
            for (int i = 0; i < Flips; ++i)
                Damaged[qsizetype(Random() % quint32(Damaged.size()))] = char(Random() % 256);
            ASSERT_TRUE(Survives(Damaged)) << "round " << Round;
        }
    }
}

}  // namespace
