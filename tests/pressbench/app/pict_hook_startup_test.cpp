/*
 * Checks that the document reader unit's start-up installs the hook that renders embedded PICT
 * pictures and that its shut-down removes it. A picture built by TPictWriter is wrapped as an OLE
 * presentation object and read by a text document, which yields SVG, an exception or an empty
 * string. The hook and the converter registry are shared by the whole process, so the fixture
 * closes and restarts the unit before each test.
 */
#include "pressbench/app/reader_startup.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/office/base/office_hooks.h"
#include "pressbench/office/metafile/pict_test_writer.h"
#include "pressbench/svg/image_converter.h"
#include "pressbench/textformats/text_document.h"

#include "common/cfb_builder.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QString EmbeddedHtml(const QByteArray& Pict, int Width, int Height)
{
    QBuffer Object;
    Object.setData(OlePresentationObject(0x50494354, Pict));
    Object.open(QIODevice::ReadOnly);
    // Any reader of the family renders embedded objects the same way.
    TTextDocument Doc;
    // Starts empty, so an empty result means that the reader rendered nothing.
    QString Html;
    Doc.ReadEmbeddedOle(Object, Width, Height, QStringLiteral("obj"), Html);
    return Html;
}

class PictHookStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitHtUtilities();
        // Whatever an earlier test or start-up registered is taken down first, so each test sees
        // the result of exactly one start of the unit.
        THtDocumentConverter::Finalize();
        DoneDocumentReaderUnit();
        InitDocumentReaderUnit();
        THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
    }
    void TearDown() override { THtDocumentConverter::UnRegisterPictova(); }
};

// The start-up fills the hook; an embedded picture renders into the
// object's box.
TEST_F(PictHookStartup, EmbeddedPictRendersThroughTheHook)
{
    ASSERT_TRUE(OfficeHooks().PictBytesToHTML);
    const QByteArray Pict =
        TPictWriter::Picture(0, 0, 50, 80).Rgb(0x001A, 0xFFFF, 0, 0).Op(0x0031).Rect(10, 10, 40, 70).End();
    const QString Html = EmbeddedHtml(Pict, 200, 100);
    EXPECT_TRUE(Html.startsWith(QStringLiteral("<svg"))) << Html.toStdString();
    // The size is that of the object's box, 200 by 100, and not the 50 and 80 given in the picture
    // itself.
    EXPECT_TRUE(Html.contains(QStringLiteral(" width=\"200\" height=\"100\""))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("<rect"))) << Html.toStdString();
    EXPECT_TRUE(Html.endsWith(QStringLiteral("</svg>"))) << Html.toStdString();
}

// Bytes the interpreter rejects reach the reader as the "Opcode" failure.
TEST_F(PictHookStartup, RejectedPicturesRaiseTheOpcodeFailure)
{
    const QByteArray Pict = TPictWriter::Picture().Op(0x1234).Zeros(8).Bytes;
    // Caught by hand because the message has to be examined, not just the exception's type.
    // ADD_FAILURE reports the case in which nothing is thrown.
    try {
        EmbeddedHtml(Pict, 20, 10);
        ADD_FAILURE() << "no failure";
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Opcode "))) << E.Message().toStdString();
    }
}

// Closing the unit empties the hook again.
TEST_F(PictHookStartup, ShutDownClearsTheHook)
{
    THtDocumentConverter::Finalize();
    DoneDocumentReaderUnit();
    EXPECT_FALSE(OfficeHooks().PictBytesToHTML);
    // With the hook empty, an embedded picture leaves no output and raises no exception.
    EXPECT_TRUE(EmbeddedHtml(TPictWriter::Picture().End(), 20, 10).isEmpty());
}

}  // namespace
