// Our GIF reader and writer against giflib's and ImageMagick's tools.

#include "gif_test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

using namespace gif_test;

namespace {

// Runs Program; the test fails when the tool is missing or fails.
QByteArray RunTool(const QString& Program, const QStringList& Arguments, const QByteArray& Input = {})
{
    // ADD_FAILURE marks the test as failed but does not stop it, so callers go on with an empty
    // result.
    if (QStandardPaths::findExecutable(Program).isEmpty()) {
        ADD_FAILURE() << Program.toStdString() << " is not installed";
        return {};
    }
    QProcess Process;
    Process.start(Program, Arguments);
    Process.write(Input);
    // A tool that reads standard input waits for its end, which it sees only once the channel is
    // closed.
    Process.closeWriteChannel();
    // Waits at most 60 seconds. Output gathered meanwhile is buffered by QProcess and read
    // afterwards.
    Process.waitForFinished(60000);
    EXPECT_EQ(Process.exitCode(), 0) << Program.toStdString() << ": " << Process.readAllStandardError().toStdString();
    return Process.readAllStandardOutput();
}

// RGB triples of the frame's pixels through its active table.
QByteArray OurRgb(THtGifImage& Image)
{
    QByteArray Rgb;
    for (const quint32 Colour : FrameColors(Image, 0)) {
        // FrameColors gives 0x00BBGGRR, so the lowest byte is red and goes first, the order in
        // which the tools write their triples.
        Rgb.append(char(Colour & 0xFF));
        Rgb.append(char((Colour >> 8) & 0xFF));
        Rgb.append(char((Colour >> 16) & 0xFF));
    }
    return Rgb;
}

}  // namespace

TEST(GifReference, ToolsDecodeOurFilesToOurPixels)
{
    QTemporaryDir Dir;
    struct TCase
    {
        const char* Name;
        int Width, Height, Bits;
        bool Interlaced;
    };
    // Bits sets both the number of colours and the range of the pixel values: 5 bits give 32
    // colours and the indices 0 to 31.
    const TCase Cases[] = {
        {"Noise8", 97, 61, 8, false},
        {"Noise2", 40, 30, 2, false},
        {"Interlaced", 33, 47, 5, true},
    };
    for (const TCase& Case : Cases) {
        THtGifImage Image;
        auto* Frame =
            AddFrame(Image, Case.Width, Case.Height,
                     RandomPixels(size_t(Case.Width) * size_t(Case.Height), 1 << Case.Bits, 17), 1 << Case.Bits);
        // The pixels stay in display order in memory; the flag affects the order in which rows are
        // stored in the file.
        Frame->SetInterlaced(Case.Interlaced);
        const QString Path = Dir.filePath(QString::fromLatin1(Case.Name) + ".gif");
        Image.SaveToFile(Path);
        // Taken from the image in memory and not from a reloaded file, so a mistake shared by our
        // writer and reader cannot cancel out.
        const QByteArray Expected = OurRgb(Image);
        const QString RgbPath = Dir.filePath(QString::fromLatin1(Case.Name) + ".rgb");
        RunTool("gif2rgb", {"-1", "-o", RgbPath, Path});
        QFile RgbFile(RgbPath);
        // Stops here if the tool left no file, as there would be nothing to compare.
        ASSERT_TRUE(RgbFile.open(QIODevice::ReadOnly)) << Case.Name;
        EXPECT_EQ(RgbFile.readAll(), Expected) << Case.Name;
        // rgb:- writes bare triples to standard output, the same layout as the gif2rgb file, so
        // one expected array serves both.
        EXPECT_EQ(RunTool("convert", {Path, "rgb:-"}), Expected) << Case.Name;
    }
}

TEST(GifReference, GifbuildIndices)
{
    QTemporaryDir Dir;
    const QString Script = Dir.filePath("picture.txt");
    QFile File(Script);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // The letters a to d stand for the indices 0 to 3, so the row abcd becomes 0, 1, 2, 3. The
    // first picture is given in display order although it is stored interlaced. The graphics
    // control applies to the image after it.
    File.write("screen width 4\nscreen height 3\nscreen map\n"
               "\trgb 255 0 0 is a\n\trgb 0 255 0 is b\n\trgb 0 0 255 is c\n\trgb 255 255 255 is d\nend\n\n"
               "image\nimage left 0\nimage top 0\nimage interlaced\nimage bits 4 by 3\nabcd\ndcba\nbbcc\n"
               "graphics control\n\tdisposal mode 2\n\tdelay 7\n\ttransparent index 3\nend\n\n"
               "image\nimage left 1\nimage top 1\nimage bits 2 by 2\naa\ndd\n");
    // Closing flushes the script to disk before gifbuild opens it.
    File.close();
    const QByteArray Gif = RunTool("gifbuild", {Script});
    THtGifImage Image;
    Load(Image, Gif);
    // The checks below reach for frame 1, so a wrong count has to end the test.
    ASSERT_EQ(Image.Frames().Count(), 2);
    EXPECT_EQ(FramePixels(*Image.Frames().Frames(0)), (std::vector<quint8>{0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2}));
    EXPECT_TRUE(Image.Frames().Frames(0)->Interlaced());
    EXPECT_EQ(FramePixels(*Image.Frames().Frames(1)), (std::vector<quint8>{0, 0, 3, 3}));
    EXPECT_EQ(Image.Frames().Frames(1)->BoundsRect(), QRect(1, 1, 2, 2));
}

TEST(GifReference, CoalescedFramesMatchOurComposition)
{
    QTemporaryDir Dir;
    // Both values leave a frame on the screen for the next one to draw over, so the two runs must
    // give the same composition.
    for (const int Disposal : {0, 1}) {
        THtGifImage Image;
        // The first frame covers the whole 6 x 5 screen. The zeros of the second are transparent
        // and let it show through, and the third touches the right edge, since 4 + 2 = 6.
        Load(Image, TGifBuilder()
                        .Header(6, 5, GreyPalette(8))
                        .Loop(0)
                        .Control(Disposal, 10)
                        .Image(0, 0, 6, 5, RandomPixels(30, 8, 3), 3)
                        .Control(Disposal, 10, 0)
                        .Image(1, 1, 3, 3, {0, 5, 0, 6, 0, 7, 0, 1, 0}, 3)
                        .Control(Disposal, 10)
                        .Image(4, 0, 2, 2, {2, 3, 4, 5}, 3)
                        .Trailer()
                        .Data);
        const QString Path = Dir.filePath(QStringLiteral("anim%1.gif").arg(Disposal));
        Image.SaveToFile(Path);
        const QByteArray Coalesced = RunTool("convert", {Path, "-coalesce", "rgba:-"});
        // Three full screens at four bytes per pixel make 360 bytes. The loop below reads the
        // buffer unchecked, so a shorter result must stop here.
        ASSERT_EQ(Coalesced.size(), 3 * 6 * 5 * 4) << Disposal;
        for (int Frame = 0; Frame < 3; ++Frame) {
            // Selects the frame whose composed screen Bitmap() then returns.
            Image.SetFrameIndex(Frame);
            TGifBitmap* Screen = Image.Bitmap();
            for (int Y = 0; Y < 5; ++Y)
                for (int X = 0; X < 6; ++X) {
                    const quint32 Ours = qFromLittleEndian<quint32>(Screen->ScanLine(Y) + X * 4);
                    // The screens follow one another without gaps: frame 2, row 1, column 3 starts
                    // at byte ((2 * 5 + 1) * 6 + 3) * 4 = 276. Comparing whole 32-bit values
                    // covers alpha as well as colour.
                    const quint32 Theirs =
                        qFromLittleEndian<quint32>(Coalesced.constData() + ((Frame * 5 + Y) * 6 + X) * 4);
                    EXPECT_EQ(Ours, Theirs) << "disposal " << Disposal << " frame " << Frame << " at " << X << "," << Y;
                }
        }
    }
}
