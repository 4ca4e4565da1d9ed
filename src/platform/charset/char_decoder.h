#pragma once
// Character decoders over glibc iconv that step one character at a time,
// as libiconv's byte-to-character converters do: each call answers how many
// bytes the next character took, so invalid and truncated sequences can be
// skipped byte by byte.

#include <QByteArray>
#include <QString>

#include <memory>

class TCharDecoder
{
public:
    // Next answers this code point for bytes that change the decoder's
    // state without giving a character (shift sequences, byte-order marks).
    static constexpr char32_t NoChar = 0xFFFFFFFF;

    virtual ~TCharDecoder() = default;
    // Decodes the character at In (Len > 0 bytes): the bytes consumed, with
    // Out set; 0 or less for an invalid or incomplete sequence.
    virtual int Next(const char* In, int Len, char32_t& Out) = 0;
    // Back to the initial shift state.
    virtual void Reset() = 0;
};
using TCharDecoderPtr = std::unique_ptr<TCharDecoder>;

// Decodes all of Bytes from the initial state: a character per step,
// invalid and truncated sequences dropped byte by byte, code points above
// U+FFFF as surrogate pairs.
QString DecodeBytes(TCharDecoder& Decoder, const QByteArray& Bytes);

// A decoder of an iconv charset ("CP1252", "UTF-8", ...); null when iconv
// does not know it.
TCharDecoderPtr CreateIconvDecoder(const char* IconvName);
// The two-byte BIG5 set alone: single bytes below 0x80 are invalid.
TCharDecoderPtr CreateBig5OnlyDecoder();

// Whole-text conversion of Bytes in a Windows code page: false when iconv
// lacks the code page or the bytes are invalid in it.
bool TryDecodeCodePage(const QByteArray& Bytes, unsigned CodePage, QString& Text);
// Lenient form: invalid bytes and unknown code pages fall back to
// Windows-1252.
QString DecodeCodePage(const QByteArray& Bytes, unsigned CodePage);
// The iconv name of a Windows code page ("CP1252", "UTF-8", "ISO-8859-2",
// ...); empty when none is known.
QByteArray IconvNameOfCodePage(unsigned CodePage);
