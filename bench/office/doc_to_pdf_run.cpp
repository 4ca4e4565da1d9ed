// doc_to_pdf_run [--format NAME] SRC DST: converts one document of any
// registered format to HTML through the program's converter registry, then
// the HTML to a paged PDF through HtmlToPdfHook. Exit codes as
// doc_to_html_run's.

#include "common/conversion_tool.h"
#include "office/document_conversion.h"
#include "platform/core/safe_save.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// The engine resolves relative references (pictures, style sheets, fonts,
// frames) against the folder of the HTML file. The HTML goes into a private
// temporary folder holding a symbolic link to every entry of the source's
// folder, so that they resolve as beside the source while nothing is
// written there. The path of the HTML file.
QString WriteLinkedHtml(const QTemporaryDir& AFolder, const QString& ASource, const QString& AHtml)
{
    const QFileInfo Source(ASource);
    const QString Name = Source.fileName() + QStringLiteral(".html");
    const QFileInfoList Entries =
        Source.absoluteDir().entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The private folder itself lies there when the source is in the
    // temporary folder.
    const QString Own = QFileInfo(AFolder.path()).absoluteFilePath();
    for (const QFileInfo& Entry : Entries)
        if (Entry.fileName() != Name && Entry.absoluteFilePath() != Own)
            QFile::link(Entry.absoluteFilePath(), AFolder.filePath(Entry.fileName()));
    const QString Html = AFolder.filePath(Name);
    SaveBytesReplacing(Html, QByteArray("\xEF\xBB\xBF") + AHtml.toUtf8());
    return Html;
}

const QString PrivateFolderPrefix = QStringLiteral("doc_to_pdf_run-");

// The private folder's name holds the process id, so that the folders of
// runs that were killed can be told from those of runs still going.
QString PrivateFolderTemplate()
{
    return QDir(QDir::tempPath())
        .filePath(PrivateFolderPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
}

// Removes the private folders that killed runs left in the temporary folder.
void RemoveStalePrivateFolders()
{
    const QFileInfoList Folders =
        QDir(QDir::tempPath()).entryInfoList({PrivateFolderPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& Folder : Folders) {
        const QString Rest = Folder.fileName().mid(PrivateFolderPrefix.size());
        bool IsNumber = false;
        const pid_t Pid = Rest.left(Rest.indexOf(u'-')).toInt(&IsNumber);
        if (IsNumber && Pid > 0 && !Folder.isSymLink() && ::kill(Pid, 0) != 0 && errno == ESRCH)
            QDir(Folder.absoluteFilePath()).removeRecursively();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const TToolOptions Options{QStringLiteral("doc_to_pdf_run"), {}, {QStringLiteral("--format")}};
    return RunConversionTool(argc, argv, Options, [](const TToolArguments& Args) {
        QElapsedTimer Timer;
        Timer.start();
        const auto Format = Args.Values.find(QStringLiteral("--format"));
        const TDocumentConversion Conversion =
            ConvertDocument(Args.Source, Format != Args.Values.end() ? Format->second : QString(), false);
        RemoveStalePrivateFolders();
        const QTemporaryDir Folder(PrivateFolderTemplate());
        if (!Folder.isValid())
            throw EToolFailure(
                QStringLiteral("%1 was not converted: no temporary folder: %2").arg(Args.Source, Folder.errorString()));
        const QString Html = WriteLinkedHtml(Folder, Args.Source, Conversion.Output);
        ConvertHtmlFileToPdf(Html, Args.Dest, Args.Source);
        return QStringLiteral("%1, %2 bytes of HTML, %3 bytes of PDF in %4 s")
            .arg(ConversionSummary(Args.Source, Conversion))
            .arg(ToolFileSize(Html))
            .arg(ToolFileSize(Args.Dest))
            .arg(Timer.elapsed() / 1000.0, 0, 'f', 3);
    });
}
