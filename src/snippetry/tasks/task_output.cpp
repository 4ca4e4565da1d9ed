/*
 * Guards and stream helpers of the mail tasks: a wrong option set or a file that cannot be created
 * raises, while an attachment that cannot be opened just yields no bytes.
 */
#include "snippetry/tasks/task_output.h"

#include "platform/core/errors.h"
#include "snippetry/mail/mail_interfaces.h"
#include "snippetry/options/formats/pdf/mail_properties.h"

#include <QFile>

TMailProperties* AsMailProperties(TCustomProperties* Properties)
{
    auto* Mail = qobject_cast<TMailProperties*>(Properties);
    if (!Mail)
        throw Exception(QStringLiteral("Invalid class typecast"));
    return Mail;
}

void CreateOutputFile(QFile& File)
{
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(File.fileName(), File.errorString()));
}

void RegisterMailTaskClass(int Index, TCustomTaskClass TaskClass)
{
    // The comparison makes a repeated registration of the same class change nothing.
    if (ConverterManager().GetTask(Index) != TaskClass)
        ConverterManager().SetTask(Index, TaskClass);
}

QByteArray ReadAttachContent(IMailAttach& Attach)
{
    QIODevice* Content = Attach.Content();
    if (!Content || (!Content->isOpen() && !Content->open(QIODevice::ReadOnly)))
        return {};
    Content->seek(0);
    const QByteArray Data = Content->readAll();
    // The device belongs to the attachment, so it is rewound for its next reader.
    Content->seek(0);
    return Data;
}
