/*
 * Reads the automatic paragraph numbers that binary presentations keep in their ___PPT9 tags and
 * turns them into list labels. ForEachPPT9Tag finds the tag data, ReadStyleTextProp9 decodes a run
 * of entries into a list, and AutoNumberOf picks the entry a text run points to by position. The
 * counter then makes the label, keeping one count per level, so paragraphs must reach it in
 * reading order. The entries have no length field: each reader must consume exactly the fields its
 * mask announces, or all later entries are misread.
 */
#include "pressbench/office/word/officeart_autonumbers.h"

#include "pressbench/office/shapes/text_bodies.h"
#include "pressbench/office/word/officeart_properties.h"

#include <QIODevice>

#include <algorithm>
#include <array>

namespace {

constexpr quint16 ProgBinaryTag = 0x138A;
constexpr quint16 ProgTagName = 0x0FBA;
constexpr quint16 BinaryTagData = 0x138B;
// A level past this one shares its count.
constexpr int MaxLevel = 9;

// Never backwards: every entry moves the reader on.
void Skip(QIODevice& Stream, qint64 Count)
{
    Stream.seek(std::min(Stream.pos() + std::max<qint64>(0, Count), Stream.size()));
}

// The file's scheme numbers 0 to 20 by the names of DrawingML's schemes;
// the rest (East Asian, Hebrew and Arabic scripts) count in Arabic digits.
QString SchemeName(int Scheme)
{
    static const std::array<const char16_t*, 21> Names{
        u"alphaLcPeriod",        u"alphaUcPeriod", u"arabicParenR",    u"arabicPeriod",     u"romanLcParenBoth",
        u"romanLcParenR",        u"romanLcPeriod", u"romanUcPeriod",   u"alphaLcParenBoth", u"alphaLcParenR",
        u"alphaUcParenBoth",     u"alphaUcParenR", u"arabicParenBoth", u"arabicPlain",      u"romanUcParenBoth",
        u"romanUcParenR",        u"arabicPlain",   u"arabicPeriod",    u"circleNumDbPlain", u"circleNumDbPlain",
        u"circleNumWdBlackPlain"};
    // Numbers outside the table, negative ones included, fall back to digits with a period.
    return Scheme >= 0 && Scheme < int(Names.size()) ? QString::fromUtf16(Names[std::size_t(Scheme)])
                                                     : QStringLiteral("arabicPeriod");
}

// One TextPFException9; the masks' bits 23 to 25 name its fields.
TOfficeAutoNumber ReadParagraphException9(QIODevice& Stream)
{
    const quint32 Masks = ReadOfficeArtU32(Stream);
    if (Masks & 0x00800000u)
        Skip(Stream, 2);  // picture bullet
    bool Numbered = false;
    if (Masks & 0x02000000u)
        Numbered = ReadOfficeArtU16(Stream) != 0;
    TOfficeAutoNumber Result;
    int Scheme = 3;  // Arabic digits and a period when the entry names none
    // Scheme and start are read even when the paragraph is not numbered, to keep the stream in
    // step. The start is signed: 0xFFFF reads as -1 and is raised to 1.
    if (Masks & 0x01000000u) {
        Scheme = ReadOfficeArtU16(Stream);
        Result.Start = std::max<int>(1, qint16(ReadOfficeArtU16(Stream)));
    }
    if (Numbered)
        Result.Scheme = Scheme;
    return Result;
}

// Nothing here is kept, but the fields must be passed to reach the next mask. A mask of
// 0x05000000, for example, skips 2 + 4 bytes.
void SkipCharacterException9(QIODevice& Stream)
{
    const quint32 Masks = ReadOfficeArtU32(Stream);
    if (Masks & 0x00100000u)
        Skip(Stream, 4);
    if (Masks & 0x01000000u)
        Skip(Stream, 2);
    if (Masks & 0x02000000u)
        Skip(Stream, 2);
    if (Masks & 0x04000000u)
        Skip(Stream, 4);
}

void SkipSpecialInfoException(QIODevice& Stream, qint64 End)
{
    const quint32 Masks = ReadOfficeArtU32(Stream);
    for (const quint32 Bit : {0x1u, 0x2u, 0x4u, 0x40u})  // spelling, language, other language, direction
        if (Masks & Bit)
            Skip(Stream, 2);
    if (Masks & 0x20u)
        Skip(Stream, 4);
    if (Masks & 0x200u) {
        // This field comes last because its count is read from the stream. The count is capped by
        // the bytes left before End, so a huge value can't carry the reader far off.
        const qint64 Tags = ReadOfficeArtU32(Stream);
        Skip(Stream, std::min<qint64>(Tags, std::max<qint64>(0, End - Stream.pos())) * 4);
    }
}

}  // namespace

TOfficeAutoNumbers ReadStyleTextProp9(QIODevice& Stream, qint64 End)
{
    TOfficeAutoNumbers Result;
    // An entry is twelve bytes at least: three masks.
    while (Stream.pos() + 12 <= End) {
        // Entries without a number are stored as well, since AutoNumberOf looks them up by their
        // place in the list.
        Result.push_back(ReadParagraphException9(Stream));
        SkipCharacterException9(Stream);
        SkipSpecialInfoException(Stream, End);
    }
    return Result;
}

// The name record must come before the data it labels, and a name counts only within its own tag.
// Every length is cut to the enclosing record. Each may leave the stream anywhere, as the position
// is set again after it.
void ForEachPPT9Tag(QIODevice& Stream, qint64 End, const std::function<void(qint64 DataEnd)>& Each)
{
    End = std::min(End, Stream.size());
    while (Stream.pos() + 8 <= End) {
        const TOfficeArtRecordHeader Tag = ReadOfficeArtHeader(Stream);
        const qint64 TagEnd = std::min<qint64>(Stream.pos() + Tag.Length, End);
        QString Name;
        while (Tag.Type == ProgBinaryTag && Stream.pos() + 8 <= TagEnd) {
            const TOfficeArtRecordHeader H = ReadOfficeArtHeader(Stream);
            const qint64 REnd = std::min<qint64>(Stream.pos() + H.Length, TagEnd);
            if (H.Type == ProgTagName) {
                const QByteArray B = Stream.read(REnd - Stream.pos());
                Name = QString::fromUtf16(reinterpret_cast<const char16_t*>(B.constData()), B.size() / 2);
            } else if (H.Type == BinaryTagData && Name == u"___PPT9")
                Each(REnd);
            Stream.seek(REnd);
        }
        Stream.seek(TagEnd);
    }
}

TOfficeAutoNumber AutoNumberOf(const TOfficeTextRun* Run, const TOfficeAutoNumbers& Numbers)
{
    // A run without an entry gets a default number instead of an error.
    if (!Run || Run->Extension < 0 || std::size_t(Run->Extension) >= Numbers.size())
        return {};
    return Numbers[std::size_t(Run->Extension)];
}

QString TOfficeAutoNumberCounter::Next(int Level, const TOfficeAutoNumber& Number, bool Empty)
{
    // Empty paragraphs get no label and leave all counts as they were, so the list runs on past
    // them.
    if (Empty)
        return {};
    Level = std::clamp(Level, 0, MaxLevel);
    if (FLevels.size() <= std::size_t(Level))
        FLevels.resize(std::size_t(Level) + 1);
    // A paragraph ends the lists below its level, so the next deeper one starts afresh.
    for (std::size_t i = std::size_t(Level) + 1; i < FLevels.size(); ++i)
        FLevels[i].Next = 0;
    TCount& Count = FLevels[std::size_t(Level)];
    if (Number.Scheme < 0) {
        Count.Next = 0;
        return {};
    }
    // A Next of 0 marks a level that isn't counting; starts read from the file are at least 1, so
    // the two can't be confused. With start 3 the labels run 3, 4, and after a deeper paragraph 5.
    // Another scheme or start begins a new list, as does an unnumbered paragraph of the same
    // level.
    if (Count.Next == 0 || Count.Number.Scheme != Number.Scheme || Count.Number.Start != Number.Start)
        Count = {Number, Number.Start};
    return AutoNumberText(SchemeName(Number.Scheme), Count.Next++);
}
