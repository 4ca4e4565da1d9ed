#pragma once
// The XMP metadata packet of PDF/A files.

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct TXmpFields
{
    QDateTime CreationDate, ModDate;
    QString Creator, Title, Author, Subject, Keywords, Producer;
    int Part = 1;
    char Conformance = 'B';
};

QByteArray XmpPacket(const TXmpFields& Fields);

// XML text: drops U+0000, turns other forbidden characters (unpaired
// surrogates, U+FFFE, U+FFFF, C0 controls but tab, LF, CR) into spaces,
// escapes &, < and >; UTF-8.
QByteArray XmlTextFilter(QStringView Text);
