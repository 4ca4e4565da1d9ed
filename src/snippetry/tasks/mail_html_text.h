#pragma once
// Text pieces of the mail page: encoders for links and file URLs, and the
// rewrites of the message body (meta element and fonts, web links, page
// breaks, image references, text lines).

#include <QByteArray>
#include <QString>
#include <QStringList>

// "%" and two upper-case hex digits for every UTF-8 byte below "!" or above
// "~", for "%", the double quote, the grave accent and each of #&+-<>?^{|}.
QString FileURLEncode(const QString& Text);
// "mailto:" and Text URL-encoded as UTF-8: bytes outside printable ASCII
// and the characters unsafe in a URL as %XX; an existing %XX stays.
QString MailLink(const QString& Text);
// The double quote, "&", "<" and ">" as entities; the text ends at its
// first NUL character.
QString HTMLEncodeText(const QString& Text);
// Backslashes deleted from the first character on; the second of a pair
// stays, and the last character is never examined.
QString RemoveBackslashes(const QString& Text);

// The first content-type meta element removed and the font names Arial,
// Verdana and Helvetica in font lists replaced by Arial Unicode MS.
QString PrepareMeta(const QString& Body);
// Bare http:// and https:// addresses in running text become A elements;
// addresses that are attribute values stay as they are.
QString InsertWebLinks(const QString& Body);
// A page-break division before (or after) every non-empty match of the
// regular expression Pattern; an invalid or empty pattern changes nothing.
QString InsertPageBreaks(const QString& Body, const QString& Pattern, bool After);
// Every occurrence of Reference (letter case ignored) replaced by Target,
// in double quotes (inner ones doubled) unless it stands at the start of
// the body or right after a double quote. An empty Reference changes
// nothing.
QString ReplaceImageReference(const QString& Body, const QString& Reference, const QString& Target);
// The lines HTML-encoded, each followed by "<br>" CR LF. A run of more than
// 1000 blank lines before a text line, and a run of two or more at the end,
// keep only their first line.
QString TextLinesToHTML(const QStringList& Lines);
