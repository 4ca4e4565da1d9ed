#pragma once
// The document written back as HTML: indented text, and files or streams in
// UTF-8 (with EF BB BF), UTF-16 LE (with FF FE), a Windows code page, or
// ASCII with numeric character references. Every save sets the document's
// Encoding and Codepage for the writers (a content-type meta then names the
// charset) and restores them afterwards, also on failure; file and stream
// errors reach the caller.

#include "pressbench/dom/html_encodings.h"

#include <QString>

class QIODevice;
class THtDocument;

// The public CSS reference that SupportedCSSProperties links each property
// name to, followed by the name.
inline const QString DefaultCSSReferenceBase = QStringLiteral("https://developer.mozilla.org/docs/Web/CSS/");

// The outer HTML with the children indented Spaces blanks per level.
QString FormattedHTML(THtDocument& Doc, int Spaces);

// heDefault and heUTF8: SaveToFileUTF8; heANSI: SaveToFileANSI with code
// page 0; heUTF16: SavetoFileUnicode.
void SavetoFile(THtDocument& Doc, const QString& FileName, THtmlEncoding AEncoding);
void SaveToFileUTF8(THtDocument& Doc, const QString& FileName);
void SavetoFileUnicode(THtDocument& Doc, const QString& FileName);
// Code page 0 means the document's ANSI code page; characters the code page
// lacks become "?".
void SaveToFileANSI(THtDocument& Doc, const QString& FileName, unsigned ACodePage);
// ASCII 1..127 as bytes, every other UTF-16 unit as "&#n;".
void SaveToFileANSIEncoded(THtDocument& Doc, const QString& FileName);
// The same at the stream's position, without the "html" wrapper.
void SaveToStreamANSIEncoded(THtDocument& Doc, QIODevice* AStream);
void SavetoStream(THtDocument& Doc, QIODevice* AStream, THtmlEncoding AEncoding);
// Saves the page with copies of its linked style sheets and (through the
// document's OnGetImage) images in the folder FileName + ".files"; the
// "href" and "src" attributes then point there. A resource that cannot be
// fetched or written is skipped. Names made from the addresses never leave
// the folder.
void SavetoLocalFile(THtDocument& Doc, const QString& FileName, THtmlEncoding AEncoding);

// The file name under which SavetoLocalFile keeps the resource of the
// address Value, the Index-th of its kind.
QString LocalResourceName(const QString& Value, int Index);

// An HTML table of the CSS properties the engine knows, sorted by name:
// name (linked to ReferenceBase + name), value type, inheritance and the
// keywords.
QString SupportedCSSProperties(const QString& ReferenceBase = DefaultCSSReferenceBase);
