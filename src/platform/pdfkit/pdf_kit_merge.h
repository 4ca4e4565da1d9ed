#pragma once
// Merging whole PDF files into one, with a status text per file.

#include <QString>
#include <QStringList>

// Text of a status that reports a merged file; failures never contain it.
inline const QString PdfKitMergeSuccess = QStringLiteral("File merged successfully");

// Appends the pages of each of Files, in order, to one document written to
// Dest. A file that cannot be read (missing, damaged, locked by a password)
// is left out and the merge goes on. Statuses gets one text per file. The
// full merge also decodes every page's content first and leaves out files
// whose content is broken; Fast takes files as they open. Answers the number
// of files merged; with none, or when Dest cannot be written, nothing is
// written and the answer is 0.
int MergePdfFiles(const QStringList& Files, const QString& Dest, QStringList& Statuses, bool Fast = false);
