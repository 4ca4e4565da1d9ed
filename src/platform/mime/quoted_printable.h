#pragma once
// Quoted-printable decoding for readers outside the MIME model (vCards).

#include <QByteArray>

// The bytes that Text encodes: "=XX" escapes and soft line breaks are
// resolved, malformed escapes kept as they stand, and an escape cut short
// by the end of Text dropped.
QByteArray DecodeQuotedPrintable(const QByteArray& Text);
