// A conversion tool killed while it writes its destination leaves the
// folder as it was: the source and the older destination, nothing else.

#include "conversion_tool_runs.h"

#include <QDir>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Whether the process APid has a file of AFolder open that is neither
// ASource nor ADest: the file its save writes. With AUnnamedOnly, only a
// file without a name counts; the save names it for the moment before it
// renames it into place, and a kill in that moment leaves the name for the
// next save to remove.
bool WritesInto(pid_t APid, const QString& AFolder, const QString& ASource, const QString& ADest,
                bool AUnnamedOnly = false)
{
    std::error_code Error;
    const std::filesystem::path Fds = "/proc/" + std::to_string(APid) + "/fd";
    for (const auto& Fd : std::filesystem::directory_iterator(Fds, Error)) {
        const QString Target = QString::fromStdString(std::filesystem::read_symlink(Fd.path(), Error).string());
        if (!Error && Target.startsWith(AFolder + u'/') && Target != ASource && Target != ADest
            && (!AUnnamedOnly || Target.endsWith(QLatin1String(" (deleted)"))))
            return true;
    }
    return false;
}

// Runs AProgram on AArguments and kills it with SIGKILL the moment it
// writes into AFolder; whether it was caught writing rather than ending
// first.
bool KillWhileSaving(const QString& AProgram, const QStringList& AArguments, const QString& AFolder,
                     const QString& ASource, const QString& ADest)
{
    std::vector<std::string> Words{AProgram.toStdString()};
    for (const QString& Argument : AArguments)
        Words.push_back(Argument.toStdString());
    std::vector<char*> Argv;
    for (std::string& Word : Words)
        Argv.push_back(Word.data());
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pid_t Pid = 0;
    const int Spawned = posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Spawned != 0) {
        ADD_FAILURE() << "cannot start " << Words[0];
        return false;
    }
    bool Caught = false;
    int Status = 0;
    while (!Caught && ::waitpid(Pid, &Status, WNOHANG) == 0) {
        if (!WritesInto(Pid, AFolder, ASource, ADest))
            continue;
        // Stopped first and looked at again: between the look and the kill
        // the save may have named its file or renamed it into place.
        ::kill(Pid, SIGSTOP);
        if (::waitpid(Pid, &Status, WUNTRACED) != Pid || !WIFSTOPPED(Status))
            break;
        Caught = WritesInto(Pid, AFolder, ASource, ADest, true);
        ::kill(Pid, Caught ? SIGKILL : SIGCONT);
    }
    if (Caught)
        ::waitpid(Pid, &Status, 0);
    return Caught;
}

// A long text: thousands of paragraphs, enough for a save that takes a
// while.
QByteArray LongText(int ALines)
{
    QByteArray Text;
    for (int i = 0; i < ALines; ++i)
        Text += "Line " + QByteArray::number(i) + " of a long text that the tool converts and saves.\n\n";
    return Text;
}

QByteArray LongPage(int AParagraphs)
{
    QByteArray Page = "<!DOCTYPE html><html><body>";
    for (int i = 0; i < AParagraphs; ++i)
        Page += "<p>Paragraph " + QByteArray::number(i) + " of a long page, <b>bold</b> and <i>italic</i>.</p>";
    return Page + "</body></html>";
}

TEST_F(DocumentConversionTools, KilledSaveLeavesOnlyTheSourceAndTheOlderFile)
{
    struct TCase
    {
        QString Program;
        QStringList Switches;
        QString Source;
        QByteArray Content;
        QString Dest;
    };
    const TCase Cases[] = {
        {DocToHtml, {}, "long.txt", LongText(200000), "out.html"},
        {DocToPdf, {}, "long.txt", LongText(4000), "out.pdf"},
        {HtmlToPdf, {}, "long.html", LongPage(4000), "out.pdf"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Program.toStdString());
        QTemporaryDir Dir;
        const QString Source = Dir.filePath(C.Source);
        const QString Dest = Dir.filePath(C.Dest);
        WriteTestFile(Source, C.Content);
        WriteTestFile(Dest, "older content");
        // A save can be quicker than the watch; a few tries catch one.
        bool Caught = false;
        for (int Try = 0; Try < 10 && !Caught; ++Try) {
            Caught = KillWhileSaving(C.Program, C.Switches + QStringList{Source, Dest}, Dir.path(), Source, Dest);
            if (!Caught)
                WriteTestFile(Dest, "older content");
        }
        EXPECT_TRUE(Caught) << "never caught saving";
        const QStringList Left =
            QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_EQ(Left.join(u' ').toStdString(), (C.Source + u' ' + C.Dest).toStdString());
        EXPECT_EQ(ReadTestFile(Dest), "older content");
    }
}

// doc_to_pdf_run hands the reader's HTML to the PDF driver in memory: a
// run writes nothing but its destination, neither beside the source nor in
// the temporary folder, so a killed run has nothing to leave there.
TEST_F(DocumentConversionTools, DocToPdfWritesOnlyItsDestination)
{
    const QString Temp = Path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(Temp));
    const QString Src = Source(QStringLiteral("note.md"), "# Note\n\nWords.\n");
    const QByteArray SavedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(Temp));
    const TToolResult Run = RunTool(DocToPdf, {Src, Path(QStringLiteral("note.pdf"))});
    qputenv("TMPDIR", SavedTemp);
    ASSERT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    // Qt's own runtime folder (made when XDG_RUNTIME_DIR is unset) aside.
    QStringList Left = QDir(Temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    Left.removeIf([](const QString& Name) { return Name.startsWith(QLatin1String("runtime-")); });
    EXPECT_EQ(Left, QStringList{});
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("note.md"), QStringLiteral("note.pdf")}));
}

}  // namespace
