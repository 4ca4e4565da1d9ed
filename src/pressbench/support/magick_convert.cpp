/*
 * Converts pictures by running ImageMagick as a child process with a time limit, inside a temp
 * scope that is swept afterwards. TryImageMagick opens the scope; Convert finds the program, asks
 * whether it can write the target format, builds the arguments and judges the run by the size of
 * the output, not by the exit code. A JPEG with more than 8 bits per sample that fails is decoded
 * by ffmpeg to a 16-bit PPM, scaled to an 8-bit BMP and sent through TryImageMagick again. The
 * time limit and the encoder answers are shared by the whole process.
 */
#include "pressbench/support/magick_convert.h"

#include "pressbench/support/eps_bounding_box.h"
#include "pressbench/support/file_util.h"
#include "pressbench/support/info_notes.h"
#include "pressbench/support/magick_temp_dirs.h"
#include "pressbench/support/process_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int DefaultMagickTimeoutMs = 333000;
constexpr int ProbeTimeoutMs = 5000;
constexpr int OrientationTimeoutMs = 8000;
constexpr int FallbackMinSize = 255;
constexpr qint64 PcdMinSize = 255;
constexpr qint64 LargeEmfSize = 1048576;
constexpr int MaxPpmSide = 30000;
// A 14-byte file header plus a 40-byte info header.
constexpr qint64 BmpHeadersSize = 54;

std::atomic<int> MagickTimeoutMs{DefaultMagickTimeoutMs};

const QStringList CameraRawExts{
    QStringLiteral("cr3"), QStringLiteral("cr2"), QStringLiteral("crw"), QStringLiteral("dng"), QStringLiteral("nef"),
    QStringLiteral("nrw"), QStringLiteral("arw"), QStringLiteral("sr2"), QStringLiteral("srf"), QStringLiteral("srw"),
    QStringLiteral("orf"), QStringLiteral("raf"), QStringLiteral("rw2"), QStringLiteral("rwl"), QStringLiteral("pef"),
    QStringLiteral("x3f"), QStringLiteral("3fr"), QStringLiteral("erf"), QStringLiteral("kdc"), QStringLiteral("mrw"),
    QStringLiteral("dcr")};

const QStringList OrientationNames{
    QStringLiteral("Undefined"),   QStringLiteral("TopLeft"),     QStringLiteral("TopRight"),
    QStringLiteral("BottomRight"), QStringLiteral("BottomLeft"),  QStringLiteral("LeftTop"),
    QStringLiteral("RightTop"),    QStringLiteral("RightBottom"), QStringLiteral("LeftBottom")};

const QString LogPrefix = QStringLiteral("Try_ImageMagik: ");

// Encoder answers per "program|extension": 1 writes, 0 has no encoder.
std::mutex EncoderCacheLock;
// Guarded by EncoderCacheLock. Undecided probes are not stored, so they are repeated at the next
// question.
QMap<QString, int> EncoderCache;

// One conversion's temp folder; the sweep follows every conversion.
class TMagickScope
{
public:
    TMagickScope() { EnterMagickScope(Previous); }
    ~TMagickScope()
    {
        LeaveMagickScope(Previous);
        int Checked, Deleted, Kept;
        SweepStaleTempFolders(Checked, Deleted, Kept);
    }
    TMagickScope(const TMagickScope&) = delete;
    TMagickScope& operator=(const TMagickScope&) = delete;

private:
    QString Previous;
};

// Runs Argv hidden and waited with the scope's environment; a program that
// cannot be started counts as an unreadable exit code.
int RunHidden(const QStringList& Argv, int TimeoutMs, QStringList* Output = nullptr)
{
    TExecOptions Options;
    Options.TimeoutMs = TimeoutMs;
    Options.Output = Output;
    Options.Env = MagickEnvVar();
    try {
        return xWinExecArgv(Argv, Options);
    } catch (const EExecError& E) {
        ConsoleLog(LogPrefix + E.Message());
        return ExecExitCodeUnknown;
    }
}

bool ExistingFile(const QString& FileName)
{
    return !FileName.isEmpty() && QFileInfo(FileName).isFile();
}

// A configured path wins as long as it names an existing file. Otherwise the search result is
// stored in the settings, so later calls skip the search; an empty result is not stored.
QString MagickApp()
{
    QSettings Settings(GetSettingsFileName(), QSettings::IniFormat);
    const QString Configured = Settings.value(QStringLiteral("Magick/App")).toString();
    if (ExistingFile(Configured))
        return Configured;
    const QString Found = FindImageMagick();
    if (!Found.isEmpty())
        Settings.setValue(QStringLiteral("Magick/App"), Found);
    return Found;
}

// Looks beside the program first, then in the settings, then on the search path. Unlike MagickApp
// it stores nothing.
QString FindFfmpeg()
{
    const QString Beside = GetAppPath() + QStringLiteral("ffmpeg");
    if (ExistingFile(Beside) && QFileInfo(Beside).isExecutable())
        return Beside;
    const QString Configured =
        QSettings(GetSettingsFileName(), QSettings::IniFormat).value(QStringLiteral("Magick/Ffmpeg")).toString();
    if (ExistingFile(Configured))
        return Configured;
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

// ImageMagick 7 answers queries as "magick identify"; version 6 has its own
// "identify" beside "convert".
QStringList IdentifyCommand(const QString& MagickPath)
{
    const QFileInfo Info(MagickPath);
    if (Info.fileName().startsWith(QStringLiteral("magick"), Qt::CaseInsensitive))
        return {MagickPath, QStringLiteral("identify")};
    const QString Beside = Info.absolutePath() + QStringLiteral("/identify");
    if (QFileInfo(Beside).isExecutable())
        return {Beside};
    const QString OnPath = QStandardPaths::findExecutable(QStringLiteral("identify"));
    return OnPath.isEmpty() ? QStringList() : QStringList{OnPath};
}

// Frame files ImageMagick writes for an animation: <name>-<n><ext> beside Dest.
QMap<quint64, QString> FrameFiles(const QString& Dest)
{
    const QFileInfo Info(Dest);
    const QString Head = ExtractFileBaseName(Dest, false) + u'-';
    const QString Ext = ExtractFileExt(Dest);
    // Keyed by number, so that frame 2 comes before frame 10, which sorting by name would reverse.
    QMap<quint64, QString> Frames;
    const QStringList Names = QDir(Info.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& Name : Names) {
        if (!Name.startsWith(Head) || !Name.endsWith(Ext, Qt::CaseInsensitive))
            continue;
        // What lies between "<name>-" and the extension must be digits only: for "a.jxl",
        // "a-3.jxl" is frame 3 and "a-b.jxl" is skipped. At most 18 digits always fit a quint64.
        const QString Digits = Name.mid(Head.size(), Name.size() - Head.size() - Ext.size());
        const bool AllDigits =
            !Digits.isEmpty() && Digits.size() <= 18
            && std::all_of(Digits.cbegin(), Digits.cend(), [](QChar C) { return C >= u'0' && C <= u'9'; });
        if (AllDigits)
            Frames.insert(Digits.toULongLong(), Info.absolutePath() + u'/' + Name);
    }
    return Frames;
}

// An animated source written to a single-picture format leaves frame files:
// the first one becomes Dest, the others go.
bool TakeFirstFrame(const QString& Src, const QString& Dest, const QString& TargetExt,
                    const QMap<quint64, QString>& Before, int MinSize)
{
    // Only frame files that were not there before the run count as its output; a file that already
    // had such a name is neither taken nor deleted.
    QStringList Fresh;
    const QMap<quint64, QString> After = FrameFiles(Dest);
    for (auto It = After.cbegin(); It != After.cend(); ++It) {
        if (!Before.values().contains(It.value()))
            Fresh << It.value();
    }
    if (!Fresh.isEmpty() && GetFileSize64(Fresh.first()) > MinSize) {
        // QFile::rename does not overwrite, so Dest has to go first. Once renamed, the frame
        // leaves the list and escapes the deletion below; if the rename fails, the new frames are
        // all deleted and the size check reports the failure.
        QFile::remove(Dest);
        if (QFile::rename(Fresh.first(), Dest))
            Fresh.removeFirst();
    }
    for (const QString& Frame : Fresh)
        QFile::remove(Frame);
    if (GetFileSize64(Dest) <= MinSize)
        return false;
    AppendInfoFile(QStringLiteral("Animated source: the first frame was converted (") + TargetExt.toUpper()
                       + QStringLiteral(" holds a single picture) - ") + Src,
                   InfoTxtFileName);
    return true;
}

// Hands the notes the nested conversion left in the BMP's note file on to Src.
void ForwardBmpNotes(const QString& Bmp, const QString& Src)
{
    // The nested conversion knows only the temporary BMP, so its notes sit in "<bmp name>.info".
    // They are passed on one line at a time under the name of the real source, and the note file
    // is then deleted.
    const QString InfoFile = ChangeFileExt(Bmp, QStringLiteral(".info"));
    QFile Info(InfoFile);
    if (Info.open(QIODevice::ReadOnly)) {
        QStringList Lines = QString::fromUtf8(Info.readAll()).split(u'\n');
        // The first line may be a heading rather than a note.
        if (!Lines.isEmpty() && Lines.first().trimmed() == QStringLiteral("Try Image Magick"))
            Lines.removeFirst();
        for (const QString& Line : Lines) {
            if (!Line.trimmed().isEmpty())
                WriteInfoMessage(Line.trimmed(), Src);
        }
        Info.close();
        Info.remove();
    }
}

bool RetryThroughFfmpeg(const QString& Src, const QString& Dest, int Flag, const QString& PostOptions, int MinSize,
                        const QString& Extra)
{
    // The retry cannot repeat itself: the nested source is a BMP, for which JpegSamplePrecision
    // gives 0, so the nested Convert does not come back here.
    const QString Bmp = GetTempFileNameExt(QStringLiteral(".bmp"));
    bool Done = false;
    if (FfmpegJpegToBmp(Src, Bmp, MagickTimeoutMs.load())) {
        ConsoleLog(LogPrefix + QStringLiteral("retry through ffmpeg: ") + Src);
        Done = TryImageMagick(Bmp, Dest, Flag, PostOptions, MinSize, Extra);
    }
    ForwardBmpNotes(Bmp, Src);
    QFile::remove(Bmp);
    return Done;
}

bool Convert(const QString& Src, const QString& Dest, int Flag, const QString& PostOptions, int MinSize,
             const QString& Extra, const QString& SrcExtOverride, bool RotationOrdered, const QString& PreOptions)
{
    const QString Magick = MagickApp();
    if (Magick.isEmpty()) {
        ConsoleLog(LogPrefix + QStringLiteral("no ImageMagick found"));
        return false;
    }
    QString TargetExt = GetFileExtLower(Dest);
    QString TargetArg = Dest;
    // ImageMagick picks the output format from the extension, so for these two the format is named
    // outright with "JPEG:". The file keeps its name, while the encoder check asks about "jpg".
    if (TargetExt == QStringLiteral("jfif") || TargetExt == QStringLiteral("jif")) {
        TargetExt = QStringLiteral("jpg");
        TargetArg = QStringLiteral("JPEG:") + Dest;
    }
    if (MagickHasNoEncoder(Magick, TargetExt)) {
        AppendInfoFile(QStringLiteral("Skip Image Magick: no encoder for ") + TargetExt.toUpper()
                           + QStringLiteral(" - ") + Src,
                       InfoTxtFileName);
        return false;
    }

    // The override replaces the extension of Src and may carry a dot: ".HEIC" becomes "heic".
    QString SrcExt = SrcExtOverride.isEmpty() ? GetFileExtLower(Src) : SrcExtOverride.toLower();
    if (SrcExt.startsWith(u'.'))
        SrcExt.remove(0, 1);
    // Only camera RAW sources are turned upright here, and not when the caller has already ordered
    // a rotation. An orientation that cannot be read keeps -auto-orient on; only "Undefined" and
    // "TopLeft", which need no turning, switch it off.
    bool AutoOrient = CameraRawExts.contains(SrcExt) && !RotationOrdered;
    if (AutoOrient) {
        const QString Orientation = MagickOrientation(Magick, Src);
        if (Orientation == QStringLiteral("Undefined") || Orientation == QStringLiteral("TopLeft")) {
            AutoOrient = false;
        } else {
            AppendInfoFile(
                QStringLiteral("Image Magick -auto-orient: camera RAW .") + SrcExt + QStringLiteral(", orientation ")
                    + (Orientation.isEmpty() ? QStringLiteral("unknown") : Orientation) + QStringLiteral(" - ") + Src,
                InfoTxtFileName);
        }
    }
    if (SrcExt == QStringLiteral("eps") && EpsHasEmptyBoundingBox(Src)) {
        ConsoleLog(LogPrefix + QStringLiteral("empty bounding box: ") + Src);
        return false;
    }

    // Options placed before the input govern how it is read, which is where -density has to act;
    // PostOptions follow the input and work on the picture already loaded. The density is set for
    // EMF files above 1 MiB.
    QStringList Pre;
    if (SrcExt == QStringLiteral("emf") && GetFileSize64(Src) > LargeEmfSize)
        Pre << QStringLiteral("-density") << QStringLiteral("300");
    Pre << SplitCommandLine(PreOptions);
    QString Input = Src;
    // "[0]" selects the first picture of a file that may hold several.
    if (SrcExt == QStringLiteral("heif") || SrcExt == QStringLiteral("hif"))
        Input += QStringLiteral("[0]");
    const QStringList Post = SplitCommandLine(PostOptions);
    const QStringList Orient = AutoOrient ? QStringList{QStringLiteral("-auto-orient")} : QStringList();
    // For TIFF targets this comes after PostOptions, so LZW prevails over a -compress given there.
    const QStringList Lzw{QStringLiteral("-compress"), QStringLiteral("LZW")};
    const bool TiffTarget = TargetExt == QStringLiteral("tif") || TargetExt == QStringLiteral("tiff");
    QStringList Args;
    if (SrcExt == QStringLiteral("webp") || SrcExt == QStringLiteral("heic"))
        Args << Input + QStringLiteral("[0]") << Post << (TiffTarget ? Lzw : QStringList()) << Orient << TargetArg;
    else if (TiffTarget)
        Args << Pre << Input << Post << Orient << Lzw << TargetArg;
    else
        Args << Pre << Input << Post << Orient << TargetArg;

    const bool JxlTarget = TargetExt == QStringLiteral("jxl");
    // Taken before the run, so that TakeFirstFrame can tell new frame files from old ones.
    const QMap<quint64, QString> FramesBefore = JxlTarget ? FrameFiles(Dest) : QMap<quint64, QString>();

    // Read once, so that the run and the note about its limit agree even if SetMagickTimeout is
    // called meanwhile.
    const int TimeoutMs = MagickTimeoutMs.load();
    int ExitCode = 0;
    if (SrcExt == QStringLiteral("pcd")) {
        // Photo CD holds several resolutions; the largest ones may be missing.
        for (int Index = 5; Index >= 1; --Index) {
            ConsoleLog(LogPrefix + QStringLiteral("Photo CD resolution %1").arg(Index));
            ExitCode = RunHidden({Magick, Src + QStringLiteral("[%1]").arg(Index), TargetArg}, TimeoutMs);
            if (ExitCode == ExecStillActive || GetFileSize64(Dest) >= PcdMinSize)
                break;
        }
    } else {
        ConsoleLog(LogPrefix + Magick + u' ' + Args.join(u' '));
        ExitCode = RunHidden(QStringList{Magick} << Args, TimeoutMs);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const bool Killed = ExitCode == ExecStillActive;
    // A run stopped at the time limit may leave a partial file larger than MinSize. It is deleted
    // and the run counts as failed whatever the size; a size of 0 or more means the file exists.
    if (Killed) {
        if (GetFileSize64(Dest) >= 0) {
            AppendInfoFile(LogPrefix + QFileInfo(Magick).fileName() + QStringLiteral(" exceeded the ")
                               + QString::number(TimeoutMs / 1000)
                               + QStringLiteral(" s limit and was terminated - partial output discarded: ") + Dest,
                           InfoTxtFileName);
            QFile::remove(Dest);
        }
    }
    // A missing Dest has size -1, so it fails even with MinSize 0, as does an empty file.
    bool Success = !Killed && GetFileSize64(Dest) > MinSize;
    if (!Success && !Killed && JxlTarget)
        Success = TakeFirstFrame(Src, Dest, TargetExt, FramesBefore, MinSize);
    // Also reached after a timeout. The precision is 0 for anything but a JPEG with a readable
    // frame header, so other sources and ordinary 8-bit JPEGs stop here.
    if (!Success && JpegSamplePrecision(Src) > 8)
        Success = RetryThroughFfmpeg(Src, Dest, Flag, PostOptions, MinSize, Extra);
    ConsoleLog(LogPrefix + (Success ? QStringLiteral("done: ") : QStringLiteral("failed: ")) + Dest);
    return Success;
}

bool ImageMagickFallback(const QString& Src, const QString& Dest, int Flag)
{
    return TryImageMagick(Src, Dest, Flag, QString(), FallbackMinSize);
}

// The BMP of FfmpegJpegToBmp from a 16-bit binary PPM.
class TPpmToBmp
{
public:
    explicit TPpmToBmp(const QString& Ppm) : In(Ppm) {}

    bool Write(const QString& DestBmp)
    {
        if (!In.open(QIODevice::ReadOnly) || !ReadHeader())
            return false;
        // Both start at the opposite extreme, so the first sample replaces them.
        quint16 Low = 0xFFFF;
        quint16 High = 0;
        for (int Y = 0; Y < Height; ++Y) {
            const QByteArray Row = ReadRow(Y);
            if (Row.isEmpty())
                return false;
            for (int I = 0; I < Width * 3; ++I) {
                const quint16 Sample = SampleAt(Row, I);
                Low = std::min(Low, Sample);
                High = std::max(High, Sample);
            }
        }
        // A picture of one single value has no range to stretch, and WriteBmp would divide by
        // zero.
        if (Low >= High)
            return false;
        QFile Out(DestBmp);
        if (!Out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const bool Ok = WriteBmp(Out, Low, High);
        // Closed before a failed BMP is removed, so no partial file stays behind.
        Out.close();
        if (!Ok)
            Out.remove();
        return Ok;
    }

private:
    static quint16 SampleAt(const QByteArray& Row, int Index)
    {
        // Samples are two bytes, high byte first: 0x12 0x34 gives 0x1234.
        return quint16((quint8(Row[2 * Index]) << 8) | quint8(Row[2 * Index + 1]));
    }

    static void PutLE(QByteArray& Bytes, quint32 Value, int Size)
    {
        // Lowest byte first, as BMP wants: 54 in 4 bytes is 36 00 00 00 in hex.
        for (int I = 0; I < Size; ++I)
            Bytes.append(char((Value >> (8 * I)) & 0xFF));
    }

    bool SkipBlanks()
    {
        // Skips white space and "#" comments, which run to the end of their line, in any mix.
        // False means that the bytes held in Head are used up.
        for (;;) {
            while (Pos < Head.size() && std::isspace(quint8(Head[Pos])))
                ++Pos;
            if (Pos >= Head.size() || Head[Pos] != '#')
                return Pos < Head.size();
            while (Pos < Head.size() && Head[Pos] != '\n')
                ++Pos;
        }
    }

    bool ReadNumber(int& Value)
    {
        if (!SkipBlanks())
            return false;
        qint64 Number = 0;
        const qsizetype From = Pos;
        // Digits stop being taken once the number passes 1000000, so a long run of them cannot
        // overflow; such a number is then refused.
        while (Pos < Head.size() && Head[Pos] >= '0' && Head[Pos] <= '9' && Number <= 1000000)
            Number = Number * 10 + (Head[Pos++] - '0');
        if (Pos == From || Number > 1000000)
            return false;
        Value = int(Number);
        return true;
    }

    bool ReadHeader()
    {
        const qint64 Size = In.size();
        if (Size < 16)
            return false;
        // The header, comments included, has to fit in the first 4096 bytes.
        Head = In.read(std::min<qint64>(Size, 4096));
        if (!Head.startsWith("P6"))
            return false;
        Pos = 2;
        int MaxValue = 0;
        if (!ReadNumber(Width) || !ReadNumber(Height) || !ReadNumber(MaxValue))
            return false;
        // A PPM uses two bytes per sample only when its maximum value is above 255; SampleAt and
        // the 6 bytes per pixel rely on that. The side limit keeps the BMP size within 32 bits.
        if (Width < 1 || Width > MaxPpmSide || Height < 1 || Height > MaxPpmSide || MaxValue < 256 || MaxValue > 65535)
            return false;
        // Exactly one white-space byte separates the header from the pixels. SkipBlanks would be
        // wrong here, since the first pixel bytes may themselves look like blanks.
        if (Pos >= Head.size() || !std::isspace(quint8(Head[Pos])))
            return false;
        DataOffset = Pos + 1;
        // Refuses a truncated file before any row is read: 2 by 2 pixels need 24 bytes.
        return Size - DataOffset >= qint64(6) * Width * Height;
    }

    QByteArray ReadRow(int Y)
    {
        const qint64 RowBytes = qint64(6) * Width;
        if (!In.seek(DataOffset + RowBytes * Y))
            return QByteArray();
        const QByteArray Row = In.read(RowBytes);
        // An empty result stands for failure; Width is at least 1, so a real row is never empty.
        return Row.size() == RowBytes ? Row : QByteArray();
    }

    bool WriteBmp(QFile& Out, quint16 Low, quint16 High)
    {
        // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15, rounded up to 16.
        const quint32 RowSize = (quint32(Width) * 3 + 3) & ~3u;
        QByteArray Headers;
        Headers.append("BM");
        PutLE(Headers, quint32(BmpHeadersSize) + RowSize * quint32(Height), 4);
        PutLE(Headers, 0, 4);
        PutLE(Headers, quint32(BmpHeadersSize), 4);
        PutLE(Headers, 40, 4);
        PutLE(Headers, quint32(Width), 4);
        PutLE(Headers, quint32(Height), 4);
        PutLE(Headers, 1, 2);
        PutLE(Headers, 24, 2);
        // The remaining six 4-byte fields of the info header; zero means no compression and no
        // palette.
        Headers.append(24, '\0');
        if (Out.write(Headers) != Headers.size())
            return false;
        const int Range = High - Low;
        QByteArray Line(qsizetype(RowSize), '\0');
        // With a positive height a BMP stores its bottom row first, so the rows are read
        // backwards.
        for (int Y = Height - 1; Y >= 0; --Y) {
            const QByteArray Row = ReadRow(Y);
            if (Row.isEmpty())
                return false;
            for (int X = 0; X < Width; ++X) {
                for (int C = 0; C < 3; ++C) {
                    // PPM keeps red, green, blue and BMP blue, green, red, so C = 0 takes the
                    // third sample of the pixel.
                    const int Sample = SampleAt(Row, X * 3 + (2 - C));
                    // With Low 1000 and High 5000, a sample of 3000 becomes 2000 * 255 / 4000 =
                    // 127. The product stays below 2^24, well within int.
                    Line[3 * X + C] = char((Sample - Low) * 255 / Range);
                }
            }
            if (Out.write(Line) != Line.size())
                return false;
        }
        // Brings a failure to write buffered bytes to light here, while Write can still remove the
        // file.
        return Out.flush();
    }

    QFile In;
    QByteArray Head;
    qsizetype Pos = 0;
    qint64 DataOffset = 0;
    int Width = 0;
    int Height = 0;
};

}  // namespace

TImageConverterFallback ImageConverterFallback = &ImageMagickFallback;

bool TryImageMagick(const QString& Src, const QString& Dest, int Flag, const QString& PostOptions, int MinSize,
                    const QString& Extra, const QString& SrcExtOverride, bool RotationOrdered,
                    const QString& PreOptions)
{
    // Lives until Convert has returned, so the sweep runs after the result is settled.
    const TMagickScope Scope;
    return Convert(Src, Dest, Flag, PostOptions, MinSize, Extra, SrcExtOverride, RotationOrdered, PreOptions);
}

int SetMagickTimeout(int TimeoutMs)
{
    // Returns the former limit, so a caller can put it back.
    return MagickTimeoutMs.exchange(TimeoutMs);
}

QString FindImageMagick()
{
    // "magick" is the version 7 program; "convert" is the fallback for version 6.
    const QString Magick = QStandardPaths::findExecutable(QStringLiteral("magick"));
    return Magick.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("convert")) : Magick;
}

// True only when the lack is proven: a small test picture fails in format Ext but succeeds as PNG.
// Any doubt gives false, so the conversion is at least tried.
bool MagickHasNoEncoder(const QString& MagickPath, const QString& Ext)
{
    const QString Key = MagickPath.toLower() + u'|' + Ext;
    {
        // Held only around the lookup, not during the probes, so a slow program does not block
        // other threads. Two threads may then probe the same key.
        const std::lock_guard Guard(EncoderCacheLock);
        const auto Found = EncoderCache.constFind(Key);
        if (Found != EncoderCache.cend())
            return Found.value() == 0;
    }
    const QString Folder = MakeTempFolderName();
    // mkdir fails if the name is already taken, so the folder is new and, with mode 0700, private
    // to the user.
    if (::mkdir(QFile::encodeName(Folder).constData(), 0700) != 0)
        return false;
    const auto Probe = [&](const QString& Name) {
        const QString Out = Folder + u'/' + Name;
        const int Code =
            RunHidden({MagickPath, QStringLiteral("-size"), QStringLiteral("16x16"), QStringLiteral("xc:white"), Out},
                      ProbeTimeoutMs);
        return std::make_pair(Code, GetFileSize64(Out) > 0);
    };
    // -1 stands for undecided and is not cached.
    int Cached = -1;
    const auto [Code, Written] = Probe(QStringLiteral("probe.") + Ext);
    if (Written) {
        // The PNG control shows that the program works at all, so the failure belongs to Ext. A
        // timeout, a program that did not start or exit code 0 without a file proves nothing, and
        // PNG cannot be its own control.
        Cached = 1;
    } else if (Code != 0 && Code != ExecStillActive && Code != ExecExitCodeUnknown && Ext != QStringLiteral("png")) {
        if (Probe(QStringLiteral("control.png")).second)
            Cached = 0;
    }
    DeleteFolder(Folder, true, true);
    if (Cached >= 0) {
        const std::lock_guard Guard(EncoderCacheLock);
        EncoderCache.insert(Key, Cached);
    }
    return Cached == 0;
}

QString MagickOrientation(const QString& MagickPath, const QString& Src)
{
    QStringList Argv = IdentifyCommand(MagickPath);
    if (Argv.isEmpty())
        return QString();
    // -ping reads the picture's attributes without its pixels. The doubled backslash sends the two
    // characters "\n", which identify itself turns into a line break.
    Argv << QStringLiteral("-ping") << QStringLiteral("-format") << QStringLiteral("%[orientation]\\n")
         << Src + QStringLiteral("[0]");
    QStringList Output;
    RunHidden(Argv, OrientationTimeoutMs, &Output);
    // Other lines, such as warnings, may surround the answer, so only a line that equals a known
    // name counts. It is returned in the table's spelling, which lets Convert compare it exactly.
    for (const QString& Line : Output) {
        const QString Name = Line.trimmed();
        for (const QString& Known : OrientationNames) {
            if (Name.compare(Known, Qt::CaseInsensitive) == 0)
                return Known;
        }
    }
    return QString();
}

bool FfmpegJpegToBmp(const QString& Src, const QString& DestBmp, int TimeoutMs)
{
    const QString Ffmpeg = FindFfmpeg();
    if (Ffmpeg.isEmpty())
        return false;
    const QString Ppm = GetTempFileNameExt(QStringLiteral(".ppm"));
    // Made here first, so that no one else's file or link can take the name.
    const int Fd = ::open(QFile::encodeName(Ppm).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (Fd < 0)
        return false;
    ::close(Fd);
    // ffmpeg needs -y because the empty PPM made above already exists, and rgb48be gives the
    // high-byte-first 16-bit samples that TPpmToBmp reads.
    TExecOptions Options;
    Options.TimeoutMs = TimeoutMs;
    try {
        // "file:" keeps ffmpeg from reading a protocol out of the name.
        xWinExecArgv({Ffmpeg, QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"),
                      QStringLiteral("file:") + Src, QStringLiteral("-frames:v"), QStringLiteral("1"),
                      QStringLiteral("-pix_fmt"), QStringLiteral("rgb48be"), Ppm},
                     Options);
    } catch (const EExecError& E) {
        // No early return is needed: the PPM is then still empty, ReadHeader refuses it, and it is
        // removed below as usual.
        ConsoleLog(LogPrefix + E.Message());
    }
    const bool Written = TPpmToBmp(Ppm).Write(DestBmp);
    QFile::remove(Ppm);
    return Written && GetFileSize64(DestBmp) > BmpHeadersSize;
}

// Walks the JPEG segments to the first frame header and returns its bits per sample, such as 8 or
// 12. Gives 0 when the file cannot be opened, is no JPEG or has no frame header before its scan
// data.
int JpegSamplePrecision(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return 0;
    const auto Byte = [&File](quint8& Value) {
        char C;
        if (!File.getChar(&C))
            return false;
        Value = quint8(C);
        return true;
    };
    quint8 First = 0;
    quint8 Second = 0;
    if (!Byte(First) || !Byte(Second) || First != 0xFF || Second != 0xD8)
        return 0;
    for (;;) {
        quint8 Marker = 0;
        if (!Byte(Marker) || Marker != 0xFF)
            return 0;
        // Any number of FF fill bytes may stand before the marker code.
        do {
            if (!Byte(Marker))
                return 0;
        } while (Marker == 0xFF);
        // End of image or start of scan: a frame header would have come earlier.
        if (Marker == 0xD9 || Marker == 0xDA)
            return 0;
        // These markers stand alone, with no length field to read.
        if (Marker == 0x01 || (Marker >= 0xD0 && Marker <= 0xD7))
            continue;
        quint8 High = 0;
        quint8 Low = 0;
        if (!Byte(High) || !Byte(Low))
            return 0;
        const int Length = (High << 8) | Low;
        // The length counts its own two bytes, so a smaller value is invalid and would send the
        // seek below backwards.
        if (Length <= 1)
            return 0;
        // C4, C8 and CC lie in the range of the frame markers but do not start a frame.
        const bool StartOfFrame =
            Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC;
        if (StartOfFrame) {
            quint8 Precision = 0;
            return Byte(Precision) ? Precision : 0;
        }
        // The two length bytes are already read: a length of 16 leaves 14 to skip.
        if (!File.seek(File.pos() + Length - 2))
            return 0;
    }
}
