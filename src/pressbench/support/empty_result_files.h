#pragma once
// The result a converter still owes its caller when it cannot produce its
// output. The program runs in deferred mode: the request is only recorded
// for the calling thread. The immediate writers make, for the target's
// extension, a small valid file of that format holding the note.

#include <QString>
#include <QStringList>

class QFontMetricsF;

// Deferred mode: records Note and FileName for the calling thread, writes
// nothing and answers false (callers judge by the file's size). The third
// argument has no effect.
bool WriteEmptyResultFile(const QString& FileName, const QString& Note, bool Unused = false);

struct TEmptyResultRecord
{
    QString Note;
    QString FileName;
    QString ExpectedTarget;
};
// The calling thread's last request.
TEmptyResultRecord LastEmptyResultRequest();

// Immediate mode: the writer of FileName's extension; false for extensions
// without one and when writing fails. A pdf target the PDF kit cannot read
// or write raises EPdfKitError.
bool WriteEmptyResultFileNow(const QString& FileName, const QString& Note);

// The PDF note page (empty_result_pdf_note.cpp): Note drawn on the first
// page of the existing PDF FileName, or with AddPage on a page added to it
// (of the first page's size), or on the page of a new A4 document; the
// document is then saved to FileName. FontFile names a TrueType font to
// draw with (embedded); without it, or when it cannot be read, Helvetica is
// used. Raises EPdfKitError with the kit's text when the file cannot be
// read or written.
bool WritePdfNote(const QString& FileName, const QString& Note, bool AddPage = false, const QString& FontFile = {});
// The lines a wrapped note takes at Width: each of the note's lines at
// least one, its words (at single blanks) added while they fit after the
// previous ones.
QStringList WrapNoteText(const QString& Note, double Width, const QFontMetricsF& Metrics);

// The note's lines; an empty note, or one without lines, is "This is empty file".
QStringList EmptyResultLines(const QString& Note);

// Escapes of the single writers.
QString EscapeMarkupText(const QString& Text);
// & < > only.
QString EscapeXmlText(const QString& Text);
QString EscapeRtfText(const QString& Text);
QString EscapeLatexText(const QString& Text);
QString EscapeJsonText(const QString& Text);
QString EscapeSqlLine(const QString& Text);
// Quoted-printable with soft breaks keeping lines within 76 characters.
QByteArray QuotedPrintable(const QByteArray& Data);
// Note lines word-wrapped at blanks into lines of at most 58 characters.
QStringList WrapSvgLines(const QStringList& Lines);

// The ZIP-based writers (empty_result_office.cpp).
bool WriteEmptyDocx(const QString& FileName, const QStringList& Lines);
bool WriteEmptyXlsx(const QString& FileName, const QStringList& Lines);
bool WriteEmptyOdt(const QString& FileName, const QStringList& Lines);
bool WriteEmptyOds(const QString& FileName, const QStringList& Lines);
// FileName is deleted; the note is written to "<name>.txt", which is packed
// into "<name>.zip".
bool WriteZippedNote(const QString& FileName, const QString& Note);
