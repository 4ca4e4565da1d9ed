/*
 * Shared helpers for the font tests: they read and write files, run the Python fixture script, and
 * move tables or whole fonts between byte arrays and the stream interface. MakeFixture runs the
 * script through RunFixtures and RunTool and then reads the produced file back. TableBytes looks
 * tables up through DirectoryOf, which parses the sfnt directory apart from TOTFFont, so saved
 * bytes can be compared without the loader under test.
 */
#include "font_test_support.h"
#include "common/source_folder.h"

#include "pressbench/fonts/otf_font.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace fonttest {

QByteArray ReadFile(const QString& Path)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) {
        // The failure is recorded but not fatal: the caller goes on with an empty array and has to
        // check for it where that matters.
        ADD_FAILURE() << "missing file " << Path.toStdString();
        return {};
    }
    return File.readAll();
}

void WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile File(Path);
    // A fatal assertion leaves this function only; the calling test continues.
    ASSERT_TRUE(File.open(QIODevice::WriteOnly)) << Path.toStdString();
    File.write(Bytes);
}

TToolResult RunTool(const QString& Program, const QStringList& Args)
{
    TToolResult Result;
    QProcess Process;
    // Error output is merged in so that a failing script's message reaches Output.
    Process.setProcessChannelMode(QProcess::MergedChannels);
    Process.start(Program, Args);
    Result.Started = Process.waitForStarted(10000);
    // On a timeout Started is already true, while ExitCode keeps its initial value and Output
    // stays empty.
    if (!Result.Started || !Process.waitForFinished(120000))
        return Result;
    // A crashed process has no meaningful exit code and is reported as -1.
    Result.ExitCode = Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
    Result.Output = QString::fromUtf8(Process.readAll());
    return Result;
}

TToolResult RunFixtures(const QStringList& Args)
{
    const QString Script = SourceFolderOf(__FILE__) + QStringLiteral("/font_fixtures.py");
    return RunTool(QStringLiteral("/usr/bin/python3"), QStringList{Script} + Args);
}

QByteArray MakeFixture(const QTemporaryDir& Dir, const QString& Command, const QStringList& Extra)
{
    // The arguments are part of the name, as in colr0.font and colr1.font, so variants made in one
    // directory do not overwrite each other.
    const QString Path = Dir.filePath(Command + Extra.join(QString()) + QStringLiteral(".font"));
    const TToolResult Result = RunFixtures(QStringList{Command, Path} + Extra);
    if (!Result.Started || Result.ExitCode != 0) {
        ADD_FAILURE() << "font_fixtures.py " << Command.toStdString() << " failed: " << Result.Output.toStdString();
        return {};
    }
    return ReadFile(Path);
}

void LoadTable(TOTFTable& Table, const QByteArray& Bytes)
{
    // QBuffer needs a pointer to a non-const array, and this copy must live as long as the buffer.
    QByteArray Data(Bytes);
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    Table.LoadFromStream(Buffer, quint32(Bytes.size()), Table.Tag);
}

QByteArray SaveTable(TOTFTable& Table)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    Table.SaveToStream(Buffer);
    return Buffer.data();
}

std::vector<TOTFTableRec> DirectoryOf(const QByteArray& Sfnt)
{
    TOTFReader R(Sfnt);
    R.Skip(4);
    std::vector<TOTFTableRec> Entries(R.Bounded(R.U16(), 16));
    // The signature and count take 6 bytes; the three search fields after them are skipped, and
    // entries begin at 12.
    R.Seek(12);
    for (TOTFTableRec& E : Entries)
        E = {R.U32(), R.U32(), R.U32(), R.U32()};
    return Entries;
}

QByteArray TableBytes(const QByteArray& Sfnt, quint32 Tag)
{
    // With duplicate tags the first entry wins, and mid cuts a length that runs past the end.
    for (const TOTFTableRec& E : DirectoryOf(Sfnt))
        if (E.Tag == Tag)
            return Sfnt.mid(E.Offset, E.Length);
    return {};
}

QByteArray SaveFont(TOTFFont& Font)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    Font.SaveToStream(Buffer);
    return Buffer.data();
}

QByteArray RoundTrip(const QByteArray& Bytes, int FaceIndex)
{
    TOTFFont Font;
    Font.LoadFromBytes(Bytes, FaceIndex);
    return SaveFont(Font);
}

}  // namespace fonttest
