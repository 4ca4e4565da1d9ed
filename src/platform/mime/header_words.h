#pragma once
// Encoded words of header text (RFC 2047), read one by one: GMime joins a
// run of base64 words before decoding it, and a padded word in the middle
// of the run then cuts off the words after it.

#include <QByteArray>
#include <QString>

// Unstructured header text (a subject): each encoded word becomes its text,
// the white space between two adjacent encoded words is dropped, all other
// text and white space is kept, folds unfolded. Text outside encoded words
// is UTF-8, else Windows-1252.
QString DecodeHeaderText(const QByteArray& Raw);

// An address header's text with each run of encoded words outside angle
// brackets turned into the quoted string of its text (UTF-8), so that the
// address parser reads a name whole, with its commas and colons.
QByteArray QuoteHeaderWords(const QByteArray& Raw);
