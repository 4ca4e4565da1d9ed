#pragma once
// Tells a stream's document format from its first 512 bytes and, for
// compound files and ZIP packages, from the names inside the container.

#include "pressbench/canvas/document_converters.h"

#include <QString>

class QIODevice;

// "DOC", "XLS", "PPT", "MSG", "RTF", "XLSX", "PPTX", "DOCX", "EPUB", "SXC",
// "PDF", "HTML", "TXT", "EML", or empty; OpenDocument packages other than
// spreadsheets are named ("ODT", "ODP", "ODG", "SXW") but have no reader. Never raises; the stream's position
// is the same afterwards. Fewer than 512 bytes left give an empty format.
QString DetectFormat(QIODevice& Stream);

class THtFormatQualifier : public IHtDocumentFormatQualifier
{
public:
    QString GetStreamFormat(QIODevice& Stream) override { return DetectFormat(Stream); }
};
