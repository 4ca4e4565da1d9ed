#include "pressbench/support/magick_convert.h"

#include "common/scoped_env.h"
#include "platform/core/app_path.h"
#include "pressbench/support/info_notes.h"
#include "pressbench/support/magick_temp_dirs.h"
#include "pressbench/support/process_runner.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Logs every call and acts as ImageMagick would on the output (its last
// argument): FAKE_PROBE steers the encoder probes, FAKE_MAGICK the
// conversions, FAKE_ORIENTATION the identify query.
const char* const FakeMagick = R"SH(#!/bin/sh
PATH=/usr/bin:/bin
dir=$(dirname "$0")
{ echo CALL; for a in "$@"; do printf 'ARG %s\n' "$a"; done; printf 'ENV %s\n' "${MAGICK_TMPDIR-}"; } >> "$dir/magick.log"
if [ "$1" = identify ] || [ "$(basename "$0")" = identify ]; then
  printf 'noise\n%s\n' "${FAKE_ORIENTATION-Undefined}"; exit 0
fi
for out in "$@"; do :; done
out=${out#JPEG:}
if [ "$3" = xc:white ]; then
  case "${FAKE_PROBE-ok}:$out" in
    ok:*|noencoder:*/control.png) printf probe > "$out"; exit 0;;
    *) exit 1;;
  esac
fi
big() { { printf '%s\n' "$2"; head -c 300 /dev/zero; } > "$1"; }
case "${FAKE_MAGICK-ok}" in
  ok) big "$out" converted;;
  small) head -c 200 /dev/zero > "$out";;
  fail) exit 1;;
  slow) big "$out" partial; exec sleep 30;;
  frames) base=${out%.*}; ext=${out##*.}; for n in 10 1 0; do big "$base-$n.$ext" "frame $n"; done; exit 1;;
  pcd3) case "$1" in *'[3]') big "$out" pcd;; *) exit 1;; esac;;
  bmponly) case "$1" in *.bmp) big "$out" frombmp;; *) exit 1;; esac;;
esac
exit 0
)SH";

// Logs its call and writes frame.ppm of its folder as the output.
const char* const FakeFfmpeg = R"SH(#!/bin/sh
PATH=/usr/bin:/bin
dir=$(dirname "$0")
{ echo CALL; for a in "$@"; do printf 'ARG %s\n' "$a"; done; } >> "$dir/ffmpeg.log"
for out in "$@"; do :; done
cat "$dir/frame.ppm" > "$out"
)SH";

struct TCall
{
    QStringList Args;
    QString Env;
};

QByteArray Be16(std::initializer_list<int> Samples)
{
    QByteArray Bytes;
    for (const int Sample : Samples)
        Bytes.append(char(Sample >> 8)).append(char(Sample & 0xFF));
    return Bytes;
}

class MagickConvert : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* Folder : {"bin", "app", "tmp", "work"})
            QDir().mkpath(Dir.filePath(Folder));
        WriteScript(Dir.filePath("bin/magick"), FakeMagick);
        WriteScript(Dir.filePath("bin/ffmpeg"), FakeFfmpeg);
        SetAppPathOverride(Dir.filePath("app"));
        PreviousSinks = SetInfoNoteSinks(
            {[this](const QString& Note, const QString& Target) { Notes.append(Note + " => " + Target); },
             [this](const QString& Note, const QString& Target) { Messages.append(Note + " => " + Target); }});
        ResetMagickSweepClock(0);
    }
    void TearDown() override
    {
        SetInfoNoteSinks(PreviousSinks);
        SetAppPathOverride(QString());
    }

    QTemporaryDir Dir;
    const TScopedEnv Path{"PATH", QFile::encodeName(Dir.filePath("bin")) + ':' + qgetenv("PATH")};
    const TScopedEnv Tmp{"TMPDIR", QFile::encodeName(Dir.filePath("tmp"))};
    const TScopedEnv NoTempSwitch{"QM_NO_MAGICKTEMPDIR", QByteArray()};
    const TScopedEnv Probe{"FAKE_PROBE", QByteArray()};
    const TScopedEnv Mode{"FAKE_MAGICK", QByteArray()};
    const TScopedEnv Orientation{"FAKE_ORIENTATION", QByteArray()};
    TInfoNoteSinks PreviousSinks;
    QStringList Notes;
    QStringList Messages;

    static void WriteScript(const QString& FileName, const char* Text)
    {
        QFile File(FileName);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Text);
        File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Work(const QString& Name) const { return Dir.filePath(QStringLiteral("work/") + Name); }
    QString Magick() const { return Dir.filePath("bin/magick"); }

    QString MakeFile(const QString& FileName, const QByteArray& Data = "source")
    {
        QFile File(FileName);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Data);
        return FileName;
    }

    static QList<TCall> Calls(const QString& Log)
    {
        QList<TCall> Result;
        QFile File(Log);
        if (!File.open(QIODevice::ReadOnly))
            return Result;
        for (const QString& Line : QString::fromUtf8(File.readAll()).split(u'\n')) {
            if (Line == QStringLiteral("CALL"))
                Result.append(TCall());
            else if (Line.startsWith(QStringLiteral("ARG ")))
                Result.last().Args << Line.mid(4);
            else if (Line.startsWith(QStringLiteral("ENV ")))
                Result.last().Env = Line.mid(4);
        }
        File.remove();
        return Result;
    }

    // The conversion runs of the fake, without encoder probes and queries.
    QList<TCall> Conversions()
    {
        QList<TCall> Result;
        for (const TCall& Call : Calls(Dir.filePath("bin/magick.log"))) {
            if (!Call.Args.contains(QStringLiteral("xc:white")) && Call.Args.value(0) != QStringLiteral("identify"))
                Result << Call;
        }
        return Result;
    }

    // What runs left in the temp folder, besides the ImageMagick base and its stamp.
    QStringList TempEntries() const
    {
        const QString Base = MagickTempBase();
        QStringList Entries;
        QDirIterator It(Dir.filePath("tmp"), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (It.hasNext()) {
            const QString Entry = It.next();
            if (Entry + u'/' != Base && Entry != Base + QStringLiteral("qm_magick_sweep.stamp"))
                Entries << Entry.mid(Dir.filePath("tmp").size() + 1);
        }
        return Entries;
    }

    void WriteFrame(const QByteArray& Ppm) { MakeFile(Dir.filePath("bin/frame.ppm"), Ppm); }
};

TEST_F(MagickConvert, ArgumentLists)
{
    MakeFile(Work("big.emf"), QByteArray(1048577, 'e'));
    MakeFile(Work("in.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n");
    struct TCase
    {
        QString Src;
        QString Dest;
        QString Pre;
        QString Post;
        QString ExtOverride;
        QStringList Args;  // "S..." and "...D" stand for the source and the target
    };
    const std::vector<TCase> Cases = {
        {"in.webp", "out.tif", "", "", "", {"S[0]", "-compress", "LZW", "D"}},
        {"in.heic", "out.png", "-x y", "-strip", "", {"S[0]", "-strip", "D"}},
        {"in.png", "out.tiff", "", "-quality 90", "", {"S", "-quality", "90", "-compress", "LZW", "D"}},
        {"in.png", "out.jfif", "", "", "", {"S", "JPEG:D"}},
        {"in.heif", "out.png", "", "", "", {"S[0]", "D"}},
        {"in.png",
         "out.png",
         "-colorspace sRGB",
         "-comment \"a b\"",
         "",
         {"-colorspace", "sRGB", "S", "-comment", "a b", "D"}},
        {"big.emf", "out.png", "", "", "", {"-density", "300", "S", "D"}},
        {"small.emf", "out.png", "", "", "", {"S", "D"}},
        {"in.eps", "out.png", "", "", "", {"S", "D"}},
        {"data.bin", "out.png", "", "", "WEBP", {"S[0]", "D"}},
        {"odd \"name\" -x.png", "out dir.png", "", "", "", {"S", "D"}},
    };
    for (const TCase& Case : Cases) {
        const QString Src = Work(Case.Src);
        if (!QFileInfo::exists(Src))
            MakeFile(Src);
        const QString Dest = Work(Case.Dest);
        QFile::remove(Dest);
        EXPECT_TRUE(TryImageMagick(Src, Dest, 0, Case.Post, 255, QString(), Case.ExtOverride, false, Case.Pre))
            << qPrintable(Case.Src);
        QStringList Expected;
        for (const QString& Arg : Case.Args) {
            if (Arg.startsWith(u'S'))
                Expected << Src + Arg.mid(1);
            else if (Arg.endsWith(QStringLiteral("D")))
                Expected << Arg.chopped(1) + Dest;
            else
                Expected << Arg;
        }
        const QList<TCall> Runs = Conversions();
        ASSERT_EQ(Runs.size(), 1) << qPrintable(Case.Src);
        EXPECT_EQ(Runs.first().Args, Expected) << qPrintable(Case.Src);
    }
    EXPECT_TRUE(Notes.isEmpty()) << qPrintable(Notes.join('\n'));
}

TEST_F(MagickConvert, EachRunHasItsOwnTempFolder)
{
    const QString Src = MakeFile(Work("in.png"));
    ASSERT_TRUE(TryImageMagick(Src, Work("out.png"), 0, QString(), 255));
    const QList<TCall> Runs = Conversions();
    ASSERT_EQ(Runs.size(), 1);
    EXPECT_TRUE(Runs.first().Env.startsWith(MagickTempBase())) << qPrintable(Runs.first().Env);
    EXPECT_FALSE(QFileInfo::exists(Runs.first().Env)) << "removed after the run";
    EXPECT_TRUE(MagickEnvVar().isEmpty());

    const TScopedEnv Off("QM_NO_MAGICKTEMPDIR", "1");
    ASSERT_TRUE(TryImageMagick(Src, Work("out2.png"), 0, QString(), 255));
    EXPECT_EQ(Conversions().first().Env, QString()) << "no MAGICK_TMPDIR when switched off";
}

TEST_F(MagickConvert, CameraRawOrientation)
{
    const QString Src = MakeFile(Work("photo.cr2"));
    const QString Dest = Work("photo.png");
    {
        const TScopedEnv Turned("FAKE_ORIENTATION", "  rightTOP ");
        ASSERT_TRUE(TryImageMagick(Src, Dest, 0, QString(), 255));
        EXPECT_EQ(Conversions().first().Args, (QStringList{Src, "-auto-orient", Dest}));
        EXPECT_EQ(Notes, QStringList{"Image Magick -auto-orient: camera RAW .cr2, orientation RightTop - " + Src
                                     + " => !Info.txt"});
    }
    Notes.clear();
    {
        const TScopedEnv Upright("FAKE_ORIENTATION", "TopLeft");
        ASSERT_TRUE(TryImageMagick(Src, Dest, 0, QString(), 255));
        EXPECT_EQ(Conversions().first().Args, (QStringList{Src, Dest}));
        ASSERT_TRUE(TryImageMagick(Src, Dest, 0, QString(), 255, QString(), QStringLiteral("tif"), false,
                                   QStringLiteral("-quiet")));
        EXPECT_EQ(Conversions().first().Args, (QStringList{"-quiet", Src, Dest})) << "not raw by its override";
    }
    {
        const TScopedEnv Turned("FAKE_ORIENTATION", "RightTop");
        ASSERT_TRUE(TryImageMagick(Src, Dest, 0, QString(), 255, QString(), QString(), true));
        const QList<TCall> All = Calls(Dir.filePath("bin/magick.log"));
        ASSERT_EQ(All.size(), 1) << "a rotation already ordered needs no query";
        EXPECT_EQ(All.first().Args, (QStringList{Src, Dest}));
    }
    EXPECT_TRUE(Notes.isEmpty());
}

TEST_F(MagickConvert, OrientationQuery)
{
    const QString Src = Work("photo.nef");
    const std::vector<std::pair<QByteArray, QString>> Cases = {
        {"RightTop", "RightTop"},
        {"  leftbottom  ", "LeftBottom"},
        {"Sideways", ""},
        {"  ", ""},
    };
    for (const auto& [Answer, Name] : Cases) {
        const TScopedEnv Orient("FAKE_ORIENTATION", Answer);
        EXPECT_EQ(MagickOrientation(Magick(), Src), Name) << Answer.constData();
    }
    const QList<TCall> All = Calls(Dir.filePath("bin/magick.log"));
    ASSERT_EQ(All.size(), 4);
    EXPECT_EQ(All.first().Args, (QStringList{"identify", "-ping", "-format", "%[orientation]\\n", Src + "[0]"}));

    // ImageMagick 6: its own "identify" beside "convert".
    QDir().mkpath(Dir.filePath("im6"));
    WriteScript(Dir.filePath("im6/convert"), FakeMagick);
    WriteScript(Dir.filePath("im6/identify"), FakeMagick);
    const TScopedEnv Orient("FAKE_ORIENTATION", "BottomRight");
    EXPECT_EQ(MagickOrientation(Dir.filePath("im6/convert"), Src), QStringLiteral("BottomRight"));
    EXPECT_EQ(Calls(Dir.filePath("im6/magick.log")).first().Args,
              (QStringList{"-ping", "-format", "%[orientation]\\n", Src + "[0]"}));
}

TEST_F(MagickConvert, EmptyEpsIsNotConverted)
{
    const QString Src = MakeFile(Work("empty.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 0 0\n");
    EXPECT_FALSE(TryImageMagick(Src, Work("out.png"), 0, QString(), 255));
    EXPECT_TRUE(Conversions().isEmpty());
}

TEST_F(MagickConvert, PhotoCdTriesItsResolutions)
{
    const TScopedEnv Pcd("FAKE_MAGICK", "pcd3");
    const QString Src = MakeFile(Work("disc.pcd"));
    const QString Dest = Work("disc.png");
    EXPECT_TRUE(TryImageMagick(Src, Dest, 0, QStringLiteral("-strip"), 255, QString(), QString(), false,
                               QStringLiteral("-quiet")));
    QList<QStringList> Args;
    for (const TCall& Call : Conversions())
        Args << Call.Args;
    EXPECT_EQ(Args, (QList<QStringList>{{Src + "[5]", Dest}, {Src + "[4]", Dest}, {Src + "[3]", Dest}}));
}

TEST_F(MagickConvert, RunKilledAtTheLimitLeavesNoOutput)
{
    const TScopedEnv Slow("FAKE_MAGICK", "slow");
    const int Saved = SetMagickTimeout(1000);
    const QString Dest = Work("out.png");
    QElapsedTimer Timer;
    Timer.start();
    EXPECT_FALSE(TryImageMagick(MakeFile(Work("in.png")), Dest, 0, QString(), 255));
    SetMagickTimeout(Saved);
    EXPECT_LT(Timer.elapsed(), 5000);
    EXPECT_FALSE(QFileInfo::exists(Dest));
    EXPECT_EQ(Notes, QStringList{"Try_ImageMagik: magick exceeded the 1 s limit and was terminated - partial "
                                 "output discarded: "
                                 + Dest + " => !Info.txt"});
}

TEST_F(MagickConvert, SmallOutputIsNoSuccess)
{
    const TScopedEnv Small("FAKE_MAGICK", "small");
    const QString Src = MakeFile(Work("in.png"));
    EXPECT_FALSE(TryImageMagick(Src, Work("out.png"), 0, QString(), 255));
    EXPECT_TRUE(TryImageMagick(Src, Work("out.png"), 0, QString(), 100));
    ASSERT_NE(ImageConverterFallback, nullptr) << "installed at start-up";
    EXPECT_FALSE(ImageConverterFallback(Src, Work("fallback.png"), 0)) << "the fallback wants 255 bytes";
    const TScopedEnv Ok("FAKE_MAGICK", "ok");
    EXPECT_TRUE(ImageConverterFallback(Src, Work("fallback.png"), 0));
}

TEST_F(MagickConvert, AnimatedJxlKeepsTheFirstFrame)
{
    const TScopedEnv Frames("FAKE_MAGICK", "frames");
    const QString Older = MakeFile(Work("anim-7.jxl"), "older");
    const QString Src = MakeFile(Work("anim.gif"));
    const QString Dest = Work("anim.jxl");
    EXPECT_TRUE(TryImageMagick(Src, Dest, 0, QString(), 255));
    QFile Result(Dest);
    ASSERT_TRUE(Result.open(QIODevice::ReadOnly));
    EXPECT_EQ(Result.readLine(), QByteArray("frame 0\n"));
    EXPECT_FALSE(QFileInfo::exists(Work("anim-0.jxl")));
    EXPECT_FALSE(QFileInfo::exists(Work("anim-1.jxl")));
    EXPECT_FALSE(QFileInfo::exists(Work("anim-10.jxl")));
    EXPECT_TRUE(QFileInfo::exists(Older)) << "frames from before the run are not touched";
    EXPECT_EQ(Notes, QStringList{"Animated source: the first frame was converted (JXL holds a single picture) - " + Src
                                 + " => !Info.txt"});
}

TEST_F(MagickConvert, EncoderProbeAndItsCache)
{
    const QString Src = MakeFile(Work("in.png"));
    {
        const TScopedEnv NoEncoder("FAKE_PROBE", "noencoder");
        EXPECT_FALSE(TryImageMagick(Src, Work("out.xyz"), 0, QString(), 255));
        const QList<TCall> Probes = Calls(Dir.filePath("bin/magick.log"));
        ASSERT_EQ(Probes.size(), 2) << "probe, control, and no conversion";
        EXPECT_EQ(Probes[0].Args.mid(0, 3), (QStringList{"-size", "16x16", "xc:white"}));
        EXPECT_TRUE(Probes[0].Args.value(3).endsWith(QStringLiteral("/probe.xyz")));
        EXPECT_TRUE(Probes[1].Args.value(3).endsWith(QStringLiteral("/control.png")));
        EXPECT_EQ(Notes, QStringList{"Skip Image Magick: no encoder for XYZ - " + Src + " => !Info.txt"});
    }
    EXPECT_TRUE(MagickHasNoEncoder(Magick(), QStringLiteral("xyz")));
    EXPECT_TRUE(Calls(Dir.filePath("bin/magick.log")).isEmpty()) << "the answer is cached";

    {
        const TScopedEnv Broken("FAKE_PROBE", "broken");
        EXPECT_FALSE(MagickHasNoEncoder(Magick(), QStringLiteral("abc")));
        EXPECT_FALSE(MagickHasNoEncoder(Magick(), QStringLiteral("abc")));
        EXPECT_EQ(Calls(Dir.filePath("bin/magick.log")).size(), 4) << "an undecided probe is asked again";
        EXPECT_FALSE(MagickHasNoEncoder(Magick(), QStringLiteral("png")));
        EXPECT_EQ(Calls(Dir.filePath("bin/magick.log")).size(), 1) << "no control run for PNG itself";
    }
    EXPECT_FALSE(MagickHasNoEncoder(Magick(), QStringLiteral("jpg")));
    EXPECT_FALSE(MagickHasNoEncoder(Magick(), QStringLiteral("jpg")));
    EXPECT_EQ(Calls(Dir.filePath("bin/magick.log")).size(), 1);
    EXPECT_EQ(TempEntries(), QStringList{}) << "probe folders are removed";
}

TEST_F(MagickConvert, ProgramFromTheSettings)
{
    const QString Ini = Dir.filePath("app/axPressbench.ini");
    const QString Src = MakeFile(Work("in.png"));
    ASSERT_TRUE(TryImageMagick(Src, Work("out.png"), 0, QString(), 255));
    EXPECT_EQ(Conversions().size(), 1);
    EXPECT_EQ(QSettings(Ini, QSettings::IniFormat).value("Magick/App").toString(), Magick())
        << "the program found is remembered";

    QDir().mkpath(Dir.filePath("other"));
    WriteScript(Dir.filePath("other/magick-7"), FakeMagick);
    QSettings(Ini, QSettings::IniFormat).setValue("Magick/App", Dir.filePath("other/magick-7"));
    ASSERT_TRUE(TryImageMagick(Src, Work("out.png"), 0, QString(), 255));
    EXPECT_EQ(Calls(Dir.filePath("other/magick.log")).size(), 2) << "probe and conversion";
    EXPECT_TRUE(Conversions().isEmpty());

    QSettings(Ini, QSettings::IniFormat).setValue("Magick/App", Dir.filePath("other/gone"));
    ASSERT_TRUE(TryImageMagick(Src, Work("out.png"), 0, QString(), 255));
    EXPECT_EQ(Conversions().size(), 1) << "a missing program falls back to PATH";

    const TScopedEnv Bare("PATH", QFile::encodeName(Dir.filePath("work")));
    QSettings(Ini, QSettings::IniFormat).remove("Magick/App");
    EXPECT_TRUE(FindImageMagick().isEmpty());
    EXPECT_FALSE(TryImageMagick(Src, Work("none.png"), 0, QString(), 255));
}

TEST_F(MagickConvert, JpegSamplePrecision)
{
    const QByteArray App0 = QByteArray::fromHex("FFE00010") + QByteArray(14, 'a');
    const std::vector<std::pair<QByteArray, int>> Cases = {
        {QByteArray::fromHex("FFD8FFC0001108"), 8},
        {QByteArray::fromHex("FFD8") + App0 + QByteArray::fromHex("FFC1000B0C"), 12},
        {QByteArray::fromHex("FFD8FFFFFFC2000810"), 16},
        {QByteArray::fromHex("FFD8FFC4000611223344FFC3000B0C"), 12},
        {QByteArray::fromHex("FFD8FFC80005112233FFCC0004AABBFFC1000B0C"), 12},
        {QByteArray::fromHex("FFD8FFC4000611223344C3000B0C"), 0},
        {QByteArray::fromHex("FFD8FFD0FF01FFCF000B0C"), 12},
        {QByteArray::fromHex("FFD8FFDAFFC0000B08"), 0},
        {QByteArray::fromHex("FFD8FFD9"), 0},
        {QByteArray::fromHex("FFD8FFE00001FFC0000B08"), 0},
        {QByteArray::fromHex("FFD800FFC0000B08"), 0},
        {QByteArray::fromHex("FFD8FFC000"), 0},
        {QByteArray::fromHex("FFD8FFE0FFFF"), 0},
        {QByteArray("\x89PNG\r\n"), 0},
        {QByteArray(), 0},
    };
    int Index = 0;
    for (const auto& [Bytes, Precision] : Cases) {
        const QString FileName = MakeFile(Work(QStringLiteral("j%1.jpg").arg(Index++)), Bytes);
        EXPECT_EQ(JpegSamplePrecision(FileName), Precision) << Bytes.toHex().constData();
    }
    EXPECT_EQ(JpegSamplePrecision(Work("missing.jpg")), 0);
}

TEST_F(MagickConvert, FfmpegJpegToBmpStretchesSixteenBitSamples)
{
    WriteFrame(QByteArray("P6\n# made by a test\n2 2\n65535\n")
               + Be16({1000, 2000, 3000, 3000, 1000, 2000, 1500, 1500, 1500, 2999, 1001, 2000}));
    const QString Src = MakeFile(Work("deep.jpg"));
    const QString Bmp = Work("deep.bmp");
    ASSERT_TRUE(FfmpegJpegToBmp(Src, Bmp, 10000));

    const QList<TCall> Runs = Calls(Dir.filePath("bin/ffmpeg.log"));
    ASSERT_EQ(Runs.size(), 1);
    const QStringList Args = Runs.first().Args;
    EXPECT_EQ(Args.mid(0, 9),
              (QStringList{"-v", "error", "-y", "-i", "file:" + Src, "-frames:v", "1", "-pix_fmt", "rgb48be"}));
    EXPECT_TRUE(Args.value(9).startsWith(Dir.filePath("tmp") + u'/') && Args.value(9).endsWith(".ppm"));
    EXPECT_EQ(TempEntries(), QStringList{}) << "the PPM is deleted";

    QFile File(Bmp);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Expected = QByteArray("BM")
                                + QByteArray::fromHex("46000000"
                                                      "00000000"
                                                      "36000000"
                                                      "28000000"
                                                      "02000000"
                                                      "02000000"
                                                      "0100"
                                                      "1800")
                                + QByteArray(24, '\0')
                                // bottom row first: (1500,1500,1500) and (2999,1001,2000) as blue, green, red
                                + QByteArray::fromHex("3F3F3F"
                                                      "7F00FE"
                                                      "0000")
                                + QByteArray::fromHex("FF7F00"
                                                      "7F00FF"
                                                      "0000");
    EXPECT_EQ(File.readAll().toHex(), Expected.toHex());
}

TEST_F(MagickConvert, FfmpegOutputThatIsNoDeepPpm)
{
    const QByteArray Pixels = Be16({1, 2, 3, 4, 5, 6});
    const std::vector<std::pair<const char*, QByteArray>> Cases = {
        {"8-bit", QByteArray("P6 1 1 255 ") + QByteArray("\1\2\3")},
        {"grey", QByteArray("P5 1 1 65535 ") + Pixels},
        {"no width", QByteArray("P6 0 1 65535 ") + Pixels},
        {"too wide", QByteArray("P6 30001 1 65535 ") + Pixels},
        {"short", QByteArray("P6 2 2 65535 ") + Pixels},
        {"flat", QByteArray("P6 1 1 65535 ") + Be16({7, 7, 7})},
        {"no blank", QByteArray("P6 1 1 65535") + Pixels},
        {"tiny", QByteArray("P6 1 1 65535")},
        {"empty", QByteArray()},
    };
    for (const auto& [Name, Ppm] : Cases) {
        WriteFrame(Ppm);
        const QString Bmp = Work(QString::fromLatin1(Name) + ".bmp");
        EXPECT_FALSE(FfmpegJpegToBmp(MakeFile(Work("src.jpg")), Bmp, 10000)) << Name;
        EXPECT_FALSE(QFileInfo::exists(Bmp)) << Name;
    }
    WriteFrame(QByteArray("P6 1 1 65535 ") + Be16({0, 65535, 0}));
    EXPECT_TRUE(FfmpegJpegToBmp(MakeFile(Work("src.jpg")), Work("one.bmp"), 10000));
    EXPECT_EQ(TempEntries(), QStringList{});
}

TEST_F(MagickConvert, WhereFfmpegIsFound)
{
    WriteFrame(QByteArray("P6 1 1 65535 ") + Be16({0, 65535, 0}));
    const QString Src = MakeFile(Work("src.jpg"));
    QDir().mkpath(Dir.filePath("ff"));
    WriteScript(Dir.filePath("ff/ffmpeg-custom"), FakeFfmpeg);
    MakeFile(Dir.filePath("ff/frame.ppm"), QByteArray("P6 1 1 65535 ") + Be16({0, 65535, 0}));

    const TScopedEnv Bare("PATH", QFile::encodeName(Dir.filePath("work")));
    EXPECT_FALSE(FfmpegJpegToBmp(Src, Work("a.bmp"), 10000)) << "no ffmpeg anywhere";

    QSettings(Dir.filePath("app/axPressbench.ini"), QSettings::IniFormat)
        .setValue("Magick/Ffmpeg", Dir.filePath("ff/ffmpeg-custom"));
    EXPECT_TRUE(FfmpegJpegToBmp(Src, Work("b.bmp"), 10000));
    EXPECT_EQ(Calls(Dir.filePath("ff/ffmpeg.log")).size(), 1);

    WriteScript(Dir.filePath("app/ffmpeg"), FakeFfmpeg);
    MakeFile(Dir.filePath("app/frame.ppm"), QByteArray("P6 1 1 65535 ") + Be16({0, 65535, 0}));
    EXPECT_TRUE(FfmpegJpegToBmp(Src, Work("c.bmp"), 10000));
    EXPECT_EQ(Calls(Dir.filePath("app/ffmpeg.log")).size(), 1) << "the one beside the program comes first";
    EXPECT_TRUE(Calls(Dir.filePath("ff/ffmpeg.log")).isEmpty());
}

TEST_F(MagickConvert, DeepJpegIsRetriedThroughFfmpeg)
{
    const TScopedEnv BmpOnly("FAKE_MAGICK", "bmponly");
    WriteFrame(QByteArray("P6 1 1 65535 ") + Be16({0, 65535, 0}));
    const QString Src = MakeFile(Work("deep.jpg"), QByteArray::fromHex("FFD8FFC1000B0C00010001"));
    const QString Dest = Work("deep.png");
    EXPECT_TRUE(TryImageMagick(Src, Dest, 0, QString(), 255));
    const QList<TCall> Runs = Conversions();
    ASSERT_EQ(Runs.size(), 2);
    EXPECT_EQ(Runs[0].Args, (QStringList{Src, Dest}));
    EXPECT_TRUE(Runs[1].Args.value(0).endsWith(QStringLiteral(".bmp")));
    EXPECT_EQ(Runs[1].Args.value(1), Dest);
    EXPECT_EQ(Calls(Dir.filePath("bin/ffmpeg.log")).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(Runs[1].Args.value(0))) << "the temporary BMP is deleted";

    const QString Eight = MakeFile(Work("plain.jpg"), QByteArray::fromHex("FFD8FFC0000B0800010001"));
    EXPECT_FALSE(TryImageMagick(Eight, Work("plain.png"), 0, QString(), 255));
    EXPECT_TRUE(Calls(Dir.filePath("bin/ffmpeg.log")).isEmpty()) << "8-bit pictures are not retried";
}

TEST_F(MagickConvert, RealConversionWithImageMagick)
{
    const QString Convert = QStringLiteral("/usr/bin/convert");
    const QString Identify = QStringLiteral("/usr/bin/identify");
    ASSERT_TRUE(QFileInfo(Convert).isExecutable()) << "ImageMagick is installed by the package script";
    QSettings(Dir.filePath("app/axPressbench.ini"), QSettings::IniFormat).setValue("Magick/App", Convert);

    QImage Picture(64, 48, QImage::Format_RGB32);
    for (int Y = 0; Y < Picture.height(); ++Y) {
        for (int X = 0; X < Picture.width(); ++X)
            Picture.setPixel(X, Y, QRandomGenerator::global()->generate());
    }
    const QString Src = Work("noise.png");
    ASSERT_TRUE(Picture.save(Src, "PNG"));
    const QString Dest = Work("noise.tif");
    ASSERT_TRUE(TryImageMagick(Src, Dest, 0, QString(), 255));

    QFile File(Dest);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Magic = File.read(4);
    EXPECT_TRUE(Magic == QByteArray("II*\0", 4) || Magic == QByteArray("MM\0*", 4)) << Magic.toHex().constData();
    QStringList Output;
    TExecOptions Options;
    Options.TimeoutMs = 30000;
    Options.Output = &Output;
    ASSERT_EQ(xWinExecArgv({Identify, "-format", "%w %h %C", Dest}, Options), 0);
    EXPECT_EQ(Output, QStringList{"64 48 LZW"});
    EXPECT_FALSE(MagickHasNoEncoder(Convert, QStringLiteral("tif")));
    EXPECT_EQ(MagickOrientation(Convert, Src), QStringLiteral("Undefined"));
    EXPECT_EQ(QDir(MagickTempBase()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{})
        << "no temp folder is left";
}

}  // namespace
