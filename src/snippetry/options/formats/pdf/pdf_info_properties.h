#pragma once
// The document information a PDF output carries (author, title ...), and
// writing it into a finished PDF file.

#include <QObject>
#include <QString>

// The "Info" group of the PDF file options.
class TPDFInfoProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Author MEMBER Author)
    Q_PROPERTY(QString Creator MEMBER Creator)
    Q_PROPERTY(QString Keywords MEMBER Keywords)
    Q_PROPERTY(QString Subject MEMBER Subject)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(QString Producer MEMBER Producer)
    Q_CLASSINFO("default:Author", "Brevanta")
    Q_CLASSINFO("default:Creator", "Brevanta")
    Q_CLASSINFO("default:Producer", "Brevanta")

public:
    using QObject::QObject;

    // Whether anything beyond the defaults is set; the producer does not count.
    bool IsInfo() const;

    QString Author = QStringLiteral("Brevanta");
    QString Creator = QStringLiteral("Brevanta");
    QString Keywords;
    QString Subject;
    QString Title;
    QString Producer = QStringLiteral("Brevanta");
};

// Files this large or larger are left as they are.
inline constexpr qint64 MaxInfoFileSize = 1048576;

// Writes the creator (this program's name) and the producer and, with
// Info, every entry of Info into the PDF file FileName. The new file is
// written beside the old one and renamed over it: the document keeps its
// name whatever happens. With Wait it first pauses 700 ms (the writer of the
// file may still hold it). Files of MaxInfoFileSize or more, files the kit
// cannot open without a password and encrypted files are left unchanged.
// Never raises.
void SetPDFDocumentInfo(const QString& FileName, const TPDFInfoProperties* Info, bool Wait);
// The "Producer" entry of the file; empty when it cannot be opened.
QString ReadPDFProducer(const QString& FileName);
