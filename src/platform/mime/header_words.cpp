/*
 * Finds the encoded words in raw header bytes and replaces them with their text. SplitPieces
 * unfolds the header and cuts it into runs of encoded words and the text between them, with
 * TWordReader testing one position after another; RunText decodes a run. DecodeHeaderText simply
 * joins the pieces. QuoteHeaderWords keeps plain pieces as they are, but follows quotes, comments
 * and angle brackets through them to know how the next run has to be written.
 */
#include "platform/mime/header_words.h"

#include "platform/mime/mime_message.h"
#include "platform/mime/quoted_printable.h"

#include <QStringDecoder>

#include <cstring>
#include <vector>

namespace {

bool IsBlank(char C)
{
    return C == ' ' || C == '\t';
}

// The first position from Pos on where Match holds, for positions asked in
// rising order: each byte is looked at once, so a header full of "=?" is
// read in linear time.
template <class TMatch>
class TNextMatch
{
public:
    TNextMatch(const QByteArray& Text, TMatch Match) : FText(Text), FMatch(Match) {}
    qsizetype From(qsizetype Pos)
    {
        // The last answer still holds while it is not before Pos, and -1 holds for good, as
        // positions only rise. If a search from 10 found 40, a question from 25 gets 40 without a
        // new scan.
        if (FAsked && (FFound >= Pos || FFound < 0))
            return FFound;
        FAsked = true;
        for (FFound = Pos; FFound < FText.size(); ++FFound)
            if (FMatch(FText, FFound))
                return FFound;
        FFound = -1;
        return FFound;
    }

private:
    // Kept by reference, so the text must outlive the matcher and must not change while it is
    // used.
    const QByteArray& FText;
    TMatch FMatch;
    bool FAsked = false;
    qsizetype FFound = -1;
};

auto IsQuestion = [](const QByteArray& S, qsizetype I) { return S[I] == '?'; };
auto IsWordEnd = [](const QByteArray& S, qsizetype I) { return S[I] == '?' && I + 1 < S.size() && S[I + 1] == '='; };
auto IsBlankAt = [](const QByteArray& S, qsizetype I) { return IsBlank(S[I]); };

struct TWord
{
    QByteArray Charset;
    QByteArray Bytes;
};

// A run of adjacent encoded words, or the text between runs.
struct TPiece
{
    bool Encoded = false;
    QByteArray Raw;
    std::vector<TWord> Words;
};

class TWordReader
{
public:
    explicit TWordReader(const QByteArray& Text)
        : FText(Text), FQuestion(Text, IsQuestion), FWordEnd(Text, IsWordEnd), FBlank(Text, IsBlankAt)
    {}

    // The encoded word "=?charset?B|Q?text?=" at Pos, its end in End.
    bool Read(qsizetype Pos, TWord& Word, qsizetype& End)
    {
        if (Pos + 1 >= FText.size() || FText[Pos] != '=' || FText[Pos + 1] != '?')
            return false;
        const qsizetype CharsetEnd = FQuestion.From(Pos + 2);
        // CharsetEnd is -1 when no '?' is left and Pos + 2 when the charset is empty; both are
        // refused. The encoding must be a single character with a '?' right after it.
        if (CharsetEnd <= Pos + 2 || CharsetEnd + 2 >= FText.size() || FText[CharsetEnd + 2] != '?')
            return false;
        const char Encoding = char(QChar::toUpper(uint(uchar(FText[CharsetEnd + 1]))));
        // The search starts after the '?' that follows the encoding letter. In "=?x?Q?=41?=" that
        // '?' and the '=' of "=41" would otherwise pass for the end of the word.
        const qsizetype TextEnd = FWordEnd.From(CharsetEnd + 3);
        // A blank before the end means this is ordinary text, not an encoded word.
        const qsizetype Blank = FBlank.From(Pos);
        if ((Encoding != 'B' && Encoding != 'Q') || TextEnd < 0 || (Blank >= 0 && Blank < TextEnd))
            return false;
        Word.Charset = FText.mid(Pos + 2, CharsetEnd - Pos - 2);
        if (const qsizetype Language = Word.Charset.indexOf('*'); Language >= 0)
            Word.Charset.truncate(Language);  // RFC 2231 language
        QByteArray Encoded = FText.mid(CharsetEnd + 3, TextEnd - CharsetEnd - 3);
        // In Q encoding '_' stands for a space, while a real underscore is written "=5F".
        // Replacing before decoding therefore leaves real underscores alone.
        Word.Bytes =
            Encoding == 'B' ? QByteArray::fromBase64(Encoded) : DecodeQuotedPrintable(Encoded.replace('_', ' '));
        End = TextEnd + 2;
        return true;
    }

private:
    const QByteArray& FText;
    TNextMatch<decltype(IsQuestion)> FQuestion;
    TNextMatch<decltype(IsWordEnd)> FWordEnd;
    TNextMatch<decltype(IsBlankAt)> FBlank;
};

// "a =?x?Q?b?= =?x?Q?c?= d" gives three pieces: "a ", a run of two words, and " d".
std::vector<TPiece> SplitPieces(const QByteArray& Raw)
{
    QByteArray Text = Raw;
    Text.replace('\r', QByteArray()).replace('\n', QByteArray());  // unfolded: the blank after a fold stays
    std::vector<TPiece> Pieces;
    TWordReader Reader(Text);
    // Start of the text not yet put into a piece; it moves on only when a run has been stored.
    qsizetype Plain = 0;
    qsizetype Pos = 0;
    while (Pos < Text.size()) {
        TWord Word;
        qsizetype End = 0;
        if (!Reader.Read(Pos, Word, End)) {
            ++Pos;
            continue;
        }
        if (Pos > Plain)
            Pieces.push_back({false, Text.mid(Plain, Pos - Plain), {}});
        TPiece Run{true, {}, {}};
        const qsizetype Start = Pos;
        Run.Words.push_back(std::move(Word));
        Pos = End;
        // Blanks between adjacent encoded words belong to neither.
        for (;;) {
            qsizetype Next = Pos;
            while (Next < Text.size() && IsBlank(Text[Next]))
                ++Next;
            // On failure Pos still stands before the blanks, so they stay with the plain text that
            // follows the run.
            if (!Reader.Read(Next, Word, End))
                break;
            Run.Words.push_back(std::move(Word));
            Pos = End;
        }
        Run.Raw = Text.mid(Start, Pos - Start);
        Pieces.push_back(std::move(Run));
        Plain = Pos;
    }
    if (Plain < Text.size())
        Pieces.push_back({false, Text.mid(Plain), {}});
    return Pieces;
}

// Words of one charset are joined before they are decoded, so that a
// character split over two words comes out whole.
QString RunText(const std::vector<TWord>& Words)
{
    QString Result;
    for (size_t i = 0; i < Words.size();) {
        QByteArray Bytes = Words[i].Bytes;
        size_t j = i + 1;
        // Charset names differ in case only by habit, so "UTF-8" and "utf-8" join. Words in UTF-8,
        // utf-8 and ISO-8859-1 are decoded in two steps.
        for (; j < Words.size() && Words[j].Charset.compare(Words[i].Charset, Qt::CaseInsensitive) == 0; ++j)
            Bytes += Words[j].Bytes;
        Result += MimeTextToUnicode(Bytes, QString::fromLatin1(Words[i].Charset));
        i = j;
    }
    return Result;
}

QString PlainText(const QByteArray& Bytes)
{
    QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion happens in this assignment, so hasError can be asked only after it.
    const QString Text = Utf8(Bytes);
    return Utf8.hasError() ? MimeTextToUnicode(Bytes, QString()) : Text;
}

QByteArray Escaped(const QString& Text, const char* Specials)
{
    QByteArray Result;
    for (const char C : Text.toUtf8()) {
        // strchr also finds the terminating zero of Specials, so a zero byte has to be excluded or
        // it would get a backslash.
        if (C != '\0' && std::strchr(Specials, C))
            Result += '\\';
        Result += C;
    }
    return Result;
}

}  // namespace

QString DecodeHeaderText(const QByteArray& Raw)
{
    QString Result;
    for (const TPiece& Piece : SplitPieces(Raw))
        Result += Piece.Encoded ? RunText(Piece.Words) : PlainText(Piece.Raw);
    return Result;
}

// The four state variables live across pieces, because a quote or comment opened in one plain
// piece may close in a later one, with encoded runs in between.
QByteArray QuoteHeaderWords(const QByteArray& Raw)
{
    QByteArray Result;
    bool Quoted = false;
    bool Escape = false;
    int Angle = 0;
    int Comment = 0;
    for (const TPiece& Piece : SplitPieces(Raw)) {
        // Inside angle brackets a run is part of the address and stays in its raw form.
        if (Piece.Encoded && Angle == 0) {
            const QString Text = RunText(Piece.Words);
            // Within a quoted string or comment only the characters special there are escaped, as
            // the delimiters are already in the text. Elsewhere the run gets its own quotes:
            // "=?utf-8?Q?Sales,_North?=" becomes "Sales, North" in quotes, which the comma no
            // longer splits.
            if (Quoted)
                Result += Escaped(Text, "\"\\");
            else if (Comment > 0)
                Result += Escaped(Text, "()\\");
            else
                Result += '"' + Escaped(Text, "\"\\") + '"';
            continue;
        }
        for (const char C : Piece.Raw) {
            // The character after a backslash is passed over, so an escaped quote or parenthesis
            // does not change the state. Backslashes count only inside quotes and comments.
            if (Escape)
                Escape = false;
            else if (C == '\\')
                Escape = Quoted || Comment > 0;
            else if (C == '"' && Comment == 0)
                Quoted = !Quoted;
            else if (!Quoted && C == '(')
                ++Comment;
            else if (!Quoted && C == ')' && Comment > 0)
                --Comment;
            else if (!Quoted && Comment == 0 && C == '<')
                ++Angle;
            else if (!Quoted && Comment == 0 && C == '>' && Angle > 0)
                --Angle;
        }
        // The scan above only updates the state; the piece itself is copied unchanged.
        Result += Piece.Raw;
    }
    return Result;
}
