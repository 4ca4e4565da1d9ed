#include "snippetry/options/formats/pdf/pdf_info_properties.h"

#include "platform/pdfkit/pdf_kit_document.h"
#include "snippetry/foundation/file_routines.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <exception>
#include <utility>
#include <vector>

namespace {

const QString DefaultName = QStringLiteral("Brevanta");

}  // namespace

bool TPDFInfoProperties::IsInfo() const
{
    const auto IsSet = [](const QString& Value) { return !Value.isEmpty() && Value != DefaultName; };
    return IsSet(Author) || !Title.isEmpty() || !Subject.isEmpty() || !Keywords.isEmpty() || IsSet(Creator);
}

void SetPDFDocumentInfo(const QString& FileName, const TPDFInfoProperties* Info, bool Wait)
{
    const qint64 Size = GetFileSize64(FileName);
    if (Size < 0)
        return;
    if (Wait)
        QThread::msleep(700);
    if (Size >= MaxInfoFileSize)
        return;
    try {
        TPdfKitDocument Doc;
        if (!Doc.LoadFromFile(FileName))
            return;
        // Later entries of the same key win, as when they are written in turn.
        std::vector<std::pair<QString, QString>> Entries{
            {QStringLiteral("Creator"), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()},
            {QStringLiteral("Producer"), DefaultName},
        };
        if (Info) {
            Entries.insert(Entries.end(),
                           {{QStringLiteral("Author"), Info->Author},
                            {QStringLiteral("Creator"), Info->Creator.isEmpty() ? DefaultName : Info->Creator},
                            {QStringLiteral("Keywords"), Info->Keywords},
                            {QStringLiteral("Subject"), Info->Subject},
                            {QStringLiteral("Title"), Info->Title},
                            {QStringLiteral("Producer"), Info->Producer.isEmpty() ? DefaultName : Info->Producer}});
        }
        for (const auto& [Key, Value] : Entries)
            if (!Doc.SetInformation(Key, Value))
                return;  // encrypted: the file stays as it is
        // The kit writes beside the file and renames over it.
        Doc.SaveToFile(FileName);
    } catch (const std::exception&) {
        // The document keeps its name and its old content.
    }
}

QString ReadPDFProducer(const QString& FileName)
{
    try {
        TPdfKitDocument Doc;
        return Doc.LoadFromFile(FileName) ? Doc.Information(QStringLiteral("Producer")) : QString();
    } catch (const std::exception&) {
        return {};
    }
}
