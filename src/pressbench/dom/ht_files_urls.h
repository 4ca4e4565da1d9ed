#pragma once
// Text files and URLs of the HTML engine: whole-file reads with the encoding
// decided from the first bytes, file writes, URL scheme tests, reference
// resolution against a base and form-URL encoding.

#include "pressbench/dom/ht_text.h"

// Reads a text file: FF FE UTF-16 LE, FE FF UTF-16 BE, a zero second byte
// UTF-16 LE without mark, EF BB UTF-8 (malformed UTF-8 gives ""), else 8-bit
// text in the system code page. Raises EFOpenError.
QString LoadTextFile(const QString& FileName);
THtBytes LoadFileAsRaw(const QString& FileName);  // raises EFOpenError
// These replace an existing file; they raise EFCreateError or EWriteError.
void SaveStringToFileUTF16(const QString& Text, const QString& FileName);  // FF FE, UTF-16 LE
void SaveRawToFile(const THtBytes& Raw, const QString& FileName);
void SaveAnsiToFile(const QString& Text, const QString& FileName);  // system code page, no mark

// A letter, then letters, digits, "+", "-" or ".", then ":".
bool HasURLScheme(QStringView S);
// Resolves Ref against Base; no dot segments, queries or fragments.
QString CombineURL(const QString& Base, const QString& Ref);
// False when S (after leading characters up to U+0020 and U+FEFF) starts
// with "<!doctype", "<html", "<head", "<body" or "<?xml", in any case.
bool IsNotMarkupText(QStringView S);

// Form encoding: letters, digits and - _ . ! * ~ \ ( ) kept, blank as "+",
// the rest as %xx of its UTF-8 bytes (lower-case hex, per code unit).
QString EncodeFormURL(QStringView S);
// "+" gives a blank, "%%" a "%", %xx a byte; the bytes are read as UTF-8
// (malformed gives ""). DecodeURLPercent keeps "+".
QString DecodeFormURL(const QString& S);
QString DecodeURLPercent(const QString& S);
