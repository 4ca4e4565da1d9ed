#pragma once
// How attachments of one kind (those that fail to convert, those of an
// unsupported type) are named and whether they are saved or attached to
// the target PDF.

#include "snippetry/options/formats/pdf/mail_properties_types.h"

#include <QObject>
#include <QString>

class TMailAttachProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FileNameTemplate READ FileNameTemplate WRITE SetFileNameTemplate)
    Q_PROPERTY(TMailTypes::TAttachOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(bool cmdSave READ cmdSave WRITE SetcmdSave STORED false)
    Q_PROPERTY(bool cmdAttachPDF READ cmdAttachPDF WRITE SetcmdAttachPDF STORED false)
    Q_CLASSINFO("default:cmdSave", "True")

public:
    explicit TMailAttachProperties(QObject* Parent = nullptr) : QObject(Parent) {}

    const QString& FileNameTemplate() const { return FFileNameTemplate; }
    void SetFileNameTemplate(const QString& Value) { FFileNameTemplate = Value; }
    TAttachOptions Options() const { return FOptions; }
    void SetOptions(TAttachOptions Value) { FOptions = Value; }
    bool cmdSave() const { return FOptions.testFlag(aotSave); }
    void SetcmdSave(bool Value) { FOptions.setFlag(aotSave, Value); }
    bool cmdAttachPDF() const { return FOptions.testFlag(aotAttachPDF); }
    void SetcmdAttachPDF(bool Value) { FOptions.setFlag(aotAttachPDF, Value); }

private:
    QString FFileNameTemplate = QStringLiteral("[mail]\\[attach]");
    TAttachOptions FOptions = aotSave;
};
