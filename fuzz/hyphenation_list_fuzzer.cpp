// Hyphenation word lists a host loads from files: the bytes are read as a
// list into a language of its own, then every word of the text is asked for
// its break positions, from the list and from the built-in Russian rule;
// the rule's positions must rise strictly and lie inside the word.

#include "fuzz_support.h"

#include "pressbench/canvas/hyphenation.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr qsizetype MaxWords = 256;

void CheckRule(const QString& Word, const TCardinalArray& Positions)
{
    quint32 Last = 1;
    for (const quint32 P : Positions) {
        if (P <= Last || P >= quint32(Word.size())) {
            std::fprintf(stderr, "rule position %u after %u in a word of %lld\n", P, Last,
                         static_cast<long long>(Word.size()));
            std::abort();
        }
        Last = P;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    QByteArray Bytes = fuzz::Bytes(Data, Size);
    THtLanguage Listed(QStringLiteral("en"));
    {
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::ReadOnly);
        Listed.LoadHyphenationfromStream(&Buffer);
    }
    const THtLanguage Rule(QStringLiteral("ru"));
    QStringDecoder Decoder(QStringConverter::encodingForData(Bytes).value_or(QStringConverter::Utf8));
    const QString Text = Decoder.decode(Bytes);
    const QStringList Words = Text.split(QRegularExpression(QStringLiteral("[\\s-]+")), Qt::SkipEmptyParts);
    for (qsizetype I = 0; I < std::min(Words.size(), MaxWords); ++I) {
        Listed.GetHyphenationPositions(Words[I]);
        CheckRule(Words[I], Rule.GetHyphenationPositions(Words[I]));
    }
    return 0;
}
