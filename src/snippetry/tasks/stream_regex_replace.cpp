/*
 * Reads the input whole into memory, walks the matches of one compiled PCRE2 pattern from left to
 * right, and writes the bytes between them and the replacement text to the output. Two positions
 * drive the loop: Resume is the first input byte not yet copied, Search the byte where the next
 * match may begin. They are kept apart because a replacement procedure may move the copy position
 * away from the end of its match.
 */
#include "snippetry/tasks/stream_regex_replace.h"

#include "platform/core/errors.h"

// Must stand before the include, as pcre2.h maps its generic names to the 8-bit functions by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QIODevice>

#include <memory>

namespace {

struct TCodeFree
{
    void operator()(pcre2_code* Code) const { pcre2_code_free(Code); }
};
struct TMatchDataFree
{
    void operator()(pcre2_match_data* Data) const { pcre2_match_data_free(Data); }
};

std::unique_ptr<pcre2_code, TCodeFree> Compile(const TReplaceParams& Params)
{
    // Without auto capture plain parentheses only group; a named group still captures.
    const uint32_t Options = PCRE2_NO_AUTO_CAPTURE | (Params.IgnoreCase ? PCRE2_CASELESS : 0);
    int Error = 0;
    PCRE2_SIZE Offset = 0;
    pcre2_code* Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Params.RegExp.constData()),
                                     PCRE2_SIZE(Params.RegExp.size()), Options, &Error, &Offset, nullptr);
    if (!Code) {
        PCRE2_UCHAR Message[256];
        pcre2_get_error_message(Error, Message, sizeof(Message));
        throw Exception(QString::fromLatin1(reinterpret_cast<const char*>(Message)) + QStringLiteral(" at ")
                        + QString::number(Offset));
    }
    return std::unique_ptr<pcre2_code, TCodeFree>(Code);
}

bool IsQuote(char C)
{
    return C == '"' || C == '\'';
}

}  // namespace

void StreamRegExReplace(QIODevice& InStream, QIODevice& OutStream, const TReplaceParams& Params)
{
    const auto Code = Compile(Params);
    const std::unique_ptr<pcre2_match_data, TMatchDataFree> Match(
        pcre2_match_data_create_from_pattern(Code.get(), nullptr));
    InStream.seek(0);
    const QByteArray In = InStream.readAll();
    const auto* Subject = reinterpret_cast<PCRE2_SPTR>(In.constData());
    const auto Length = PCRE2_SIZE(In.size());

    qint64 Resume = 0;
    PCRE2_SIZE Search = 0;
    while (Search <= Length) {
        const int Found = pcre2_match(Code.get(), Subject, Length, Search, 0, Match.get(), nullptr);
        // Any negative result ends the loop, and the input from Resume on is then copied as it is.
        if (Found < 0)
            break;
        const PCRE2_SIZE* Vector = pcre2_get_ovector_pointer(Match.get());
        const auto Start = qint64(Vector[0]);
        const auto End = qint64(Vector[1]);
        if (Start > Resume)
            OutStream.write(In.constData() + Resume, Start - Resume);
        QByteArray NewPattern;
        if (Params.ReplaceProc) {
            TReplaceInfo Info{&InStream, &OutStream, {}, Start, End - Start};
            Params.ReplaceProc(Info, NewPattern);
            // ByteStart comes in as the match start, so a procedure that leaves it alone keeps the
            // matched bytes, which follow its new text. The clamp keeps the copies below inside
            // the buffer.
            Resume = qBound(qint64(0), Info.ByteStart, qint64(Length));
        } else {
            Resume = End;
        }
        if (!NewPattern.isEmpty()) {
            const bool Quote = NewPattern.startsWith("data:image") && !(Start > 0 && IsQuote(In[Start - 1]));
            OutStream.write(Quote ? '"' + NewPattern + '"' : NewPattern);
        }
        // The search goes on after the match and after what the procedure took.
        Search = PCRE2_SIZE(std::max(End, Resume));
        // An empty match that took nothing would be found again at the same place for ever. Only
        // Search steps on; Resume stays, so the skipped byte is still copied.
        if (End == Start && Search == PCRE2_SIZE(Start))
            ++Search;
    }
    if (Resume < qint64(Length))
        OutStream.write(In.constData() + Resume, qint64(Length) - Resume);
}
