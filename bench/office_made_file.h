#pragma once
// Documents the office package writes once from flat ODF text that a
// benchmark generates, so each run reads a file made by the format's own
// kind of tool.

#include "bench_support.h"

#include <QProcess>

// Folder/BaseName.Format converted from the flat ODF text; empty when the
// office package is missing or failed.
inline QString OfficeMadeFile(const TBenchFolder& Folder, const QString& BaseName, const QByteArray& FlatOdf,
                              const QString& FlatExtension, const QString& Format)
{
    QFile Flat(Folder.Root() + BaseName + QLatin1Char('.') + FlatExtension);
    if (!HasTool(QStringLiteral("soffice")) || !Flat.open(QIODevice::WriteOnly)
        || Flat.write(FlatOdf) != FlatOdf.size())
        return QString();
    Flat.close();
    QProcess Office;
    Office.setStandardOutputFile(QProcess::nullDevice());
    Office.setStandardErrorFile(QProcess::nullDevice());
    Office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + Folder.Root() + QStringLiteral("profile"),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), Format, QStringLiteral("--outdir"),
                  Folder.Root(), Flat.fileName()});
    Office.waitForFinished(-1);
    const QString Out = Folder.Root() + BaseName + QLatin1Char('.') + Format;
    return QFile::exists(Out) ? Out : QString();
}

// A flat ODF text document around Body (text:... elements).
inline QByteArray FlatOdfText(const QByteArray& Body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.3\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>\n"
           + Body + "</office:text></office:body></office:document>\n";
}
