/*
 * Extracts the HTML carried inside an RTF body by moving one cursor over the text and copying out
 * what is not RTF control. Two look-ups near the start of the document, the default code page and
 * the font table, are done first, because the later byte runs are decoded with them. The main loop
 * collects escaped bytes, flushes them as one run, and hands every other construct to a step
 * function that either consumes it or declares it plain text. The result is then reduced to ASCII
 * with numeric character references and put after a fixed style block.
 */
#include "snippetry/mail/rtf_html_decoder.h"

#include "platform/charset/char_decoder.h"
#include "snippetry/mail/charset_map.h"

#include <QHash>

namespace {

constexpr int AnsiCodePageSearch = 100;
constexpr int FontTableSearch = 1000;
constexpr unsigned AnsiFallbackCodePage = 1252;

const char* const StyleBlock = "<STYLE>\r\n"
                               "pre {\r\n"
                               "white-space: pre-wrap; /* css-3 */\r\n"
                               "white-space: -moz-pre-wrap !important; /* Mozilla, since 1999 */\r\n"
                               "white-space: -pre-wrap; /* Opera 4-6 */\r\n"
                               "white-space: -o-pre-wrap; /* Opera 7 */\r\n"
                               "word-wrap: break-word; /* Internet Explorer 5.5+ */\r\n"
                               "}\r\n"
                               "</STYLE>\r\n";

// A code page the platform can decode, else 0 (bytes are then read as ANSI).
unsigned KnownCodePage(int CodePage)
{
    return CodePage > 0 && !IconvNameOfCodePage(unsigned(CodePage)).isEmpty() ? unsigned(CodePage) : 0;
}

// "\ansicpg" within the first characters; 0 without a usable one.
unsigned DefaultCodePage(const QString& S)
{
    const QString Head = S.left(AnsiCodePageSearch);
    const qsizetype p = Head.indexOf(QStringLiteral("\\ansicpg"));
    if (p < 0)
        return 0;
    // The word has to lie wholly inside the searched head, but its number is read from the full
    // text, so it is not cut at the limit. "\ansicpg1252\deff0" gives 1252; anything that is not a
    // plain number converts to 0.
    const qsizetype Start = p + 8;
    const qsizetype End = S.indexOf(u'\\', Start);
    return KnownCodePage(S.mid(Start, End < 0 ? -1 : End - Start).trimmed().toInt());
}

// Font keys ("f1") of the font table with the code pages of their charsets.
QHash<QString, unsigned> FontCodePages(const QString& S)
{
    QHash<QString, unsigned> Fonts;
    const QString Head = S.left(FontTableSearch);
    const qsizetype Table = Head.indexOf(QStringLiteral("{\\fonttbl"));
    if (Table < 0)
        return Fonts;
    const qsizetype Start = Table + 9;
    const qsizetype End = Head.indexOf(QStringLiteral("}}"), Start);
    // Keeps the first of the two closing braces, so that the last font entry still ends with its
    // own brace.
    const QString Text = Head.mid(Start, End < 0 ? -1 : End + 1 - Start);
    for (qsizetype p = Text.indexOf(QStringLiteral("{\\f")); p >= 0; p = Text.indexOf(QStringLiteral("{\\f"), p + 4)) {
        const qsizetype KeyEnd = Text.indexOf(u'\\', p + 2);
        // In "{\f1\fswiss\fcharset204 Name;}" the key is "f1", from after the backslash to the
        // next one, and the charset number below is 204.
        const QString Key = Text.mid(p + 2, KeyEnd < 0 ? -1 : KeyEnd - p - 2);
        const qsizetype EntryEnd = Text.indexOf(u'}', p);
        const QString Entry = Text.mid(p, EntryEnd < 0 ? -1 : EntryEnd - p);
        const qsizetype Charset = Entry.indexOf(QStringLiteral("\\fcharset"));
        if (Charset < 0)
            continue;
        qsizetype d = Charset + 9;
        while (d < Entry.size() && Entry[d].isDigit())
            ++d;
        if (d > Charset + 9) {
            const unsigned CodePage = KnownCodePage(CharsetToCodePage(Entry.mid(Charset + 9, d - Charset - 9).toInt()));
            // A charset without a known code page is stored as 1252. A font without a charset
            // number is not stored at all, so looking it up later gives the document's default
            // instead.
            Fonts.insert(Key, CodePage != 0 ? CodePage : AnsiFallbackCodePage);
        }
    }
    return Fonts;
}

// Characters that are neither digits nor ASCII letters count as 0, including the null character
// that Char returns past the end of the text.
int HexDigit(QChar C)
{
    if (C.isDigit())
        return C.unicode() - '0';
    if (C.isLetter() && C.unicode() < 0x80)
        return C.toUpper().unicode() - 'A' + 10;
    return 0;
}

// A single-use reader: R is the cursor that the helpers advance, Out the HTML so far, and FPending
// the bytes not decoded yet.
class THtmlFromRtf
{
public:
    explicit THtmlFromRtf(const QString& S)
        : S(S), FDefault(DefaultCodePage(S)), FCurrent(FDefault), FFonts(FontCodePages(S))
    {
        Out.reserve(S.size());
    }

    QString Run();

private:
    bool At(const char* Token) const { return QStringView(S).mid(R).startsWith(QLatin1String(Token)); }
    QChar Char(qsizetype i) const { return i < S.size() ? S[i] : QChar(); }
    void SkipDigits()
    {
        while (R < S.size() && S[R].isDigit())
            ++R;
    }
    void SkipSpace()
    {
        if (Char(R) == u' ')
            ++R;
    }
    // The length of a control word skipped with its digits; 0 for others.
    qsizetype DigitWordLength() const
    {
        for (const char* Word : {"\\cbpat", "\\ri", "\\itap", "\\sb"})
            if (At(Word))
                return qsizetype(qstrlen(Word));
        return 0;
    }
    void Flush();
    bool Step();
    void SkipGroup();
    bool UnicodeChar();
    void HtmlRtf();

    // Held by reference, so the string has to outlive the reader and stay unchanged while Run
    // works.
    const QString& S;
    const unsigned FDefault;
    // Initialised from FDefault, which therefore has to be declared before it.
    unsigned FCurrent;
    const QHash<QString, unsigned> FFonts;
    qsizetype R = 0;
    QString Out;
    QByteArray FPending;
};

QString THtmlFromRtf::Run()
{
    // Everything before the first tag group, such as the header and font table, is passed over.
    // Without such a group the result is empty.
    R = S.indexOf(QStringLiteral("{\\*\\htmltag"));
    if (R < 0)
        R = S.size();
    while (R < S.size()) {
        if (At("\\'")) {
            // Bytes are gathered rather than decoded singly, because a multi-byte code page may
            // need several for one character. "\'e9" adds 14 * 16 + 9 = 233.
            FPending += char(HexDigit(Char(R + 2)) * 16 + HexDigit(Char(R + 3)));
            R = std::min(R + 4, S.size());
            continue;
        }
        // Has to come before Step, which may write to Out or switch the code page; the gathered
        // bytes belong before that text and to the old code page.
        Flush();
        if (!Step()) {
            Out += S[R];
            ++R;
        }
    }
    Flush();
    return Out;
}

void THtmlFromRtf::Flush()
{
    if (FPending.isEmpty())
        return;
    Out += DecodeCodePage(FPending, FCurrent != 0 ? FCurrent : AnsiFallbackCodePage);
    FPending.clear();
}

// Handles the construct at the cursor; false when the character is text.
bool THtmlFromRtf::Step()
{
    // The tests compare prefixes, so their order matters: "\line" has to be tried before "\li",
    // and "\fi-" before "\f".
    const QChar C = S[R];
    if (C == u'{' || C == u'}' || C == u'\r' || C == u'\n') {
        ++R;
    } else if (C != u'\\') {
        return false;
    } else if (At("\\*\\htmltag")) {
        // Only the marker is passed over. The markup in the group then reaches Out as ordinary
        // text, and the closing brace is dropped.
        R += 10;
        SkipDigits();
        SkipSpace();
        if (Char(R) == u'}')
            ++R;
    } else if (At("\\*\\mhtmltag")) {
        SkipGroup();
    } else if (At("\\par")) {
        Out += QStringLiteral("\r\n");
        R += 4;
        // The "d" case makes "\pard" count as "\par" instead of leaving a stray letter in the
        // text.
        if (Char(R) == u' ' || Char(R) == u'd')
            ++R;
    } else if (At("\\tab")) {
        Out += QStringLiteral("   ");
        R += 4;
        SkipSpace();
    } else if (At("\\line")) {
        Out += QStringLiteral("<br>");
        R += 5;
    } else if (At("\\li") || At("\\fi-")) {
        R += At("\\li") ? 3 : 4;
        SkipDigits();
        SkipSpace();
    } else if (const qsizetype Skip = DigitWordLength(); Skip > 0) {
        R += Skip;
        SkipDigits();
    } else if (At("\\\n")) {
        Out += QStringLiteral("\r\n");
        R += 2;
    } else if (At("\\\t")) {
        Out += u'\t';
        R += 2;
    } else if (At("\\u")) {
        return UnicodeChar();
    } else if (At("\\rtlch") || At("\\ltrch")) {
        Out += QChar(At("\\rtlch") ? 0x200F : 0x200E);
        R += 6;
    } else if (At("\\plain") || At("\\intbl")) {
        R += 6;
    } else if (At("\\objattph")) {
        R += 9;
    } else if (At("\\q")) {
        const QChar Kind = Char(R + 2);
        if (Kind != u'c' && Kind != u'j' && Kind != u'l' && Kind != u'r')
            return false;
        R += 3;
    } else if (At("\\pntext")) {
        const qsizetype End = S.indexOf(u'}', R);
        // Stops on the brace, which the next step drops.
        R = End < 0 ? S.size() : End;
    } else if (At("\\htmlrtf")) {
        HtmlRtf();
    } else if (At("\\f")) {
        R += 2;
        while (R < S.size() && S[R] != u' ' && S[R] != u'\\')
            ++R;
    } else if (At("\\{") || At("\\}")) {
        Out += S[R + 1];
        R += 2;
    } else {
        return false;
    }
    return true;
}

// Skips the rest of the group at the cursor through its closing brace.
void THtmlFromRtf::SkipGroup()
{
    // The group's opening brace is already behind the cursor, hence the start at 1. A backslash
    // takes the next character with it, so "\}" does not close the group; at the end of the text
    // this can overshoot, which the final limit corrects.
    int Depth = 1;
    for (++R; R < S.size() && Depth > 0; ++R) {
        if (S[R] == u'\\')
            ++R;
        else if (S[R] == u'{')
            ++Depth;
        else if (S[R] == u'}')
            --Depth;
    }
    R = std::min(R, S.size());
}

bool THtmlFromRtf::UnicodeChar()
{
    qsizetype j = R + 2;
    int Digits = 0;
    quint32 Code = 0;
    for (; j < R + 7 && j < S.size() && (S[j].isDigit() || S[j] == u' '); ++j) {
        if (S[j] != u' ') {
            Code = Code * 10 + quint32(S[j].unicode() - '0');
            ++Digits;
        }
    }
    if (Char(j) != u'?' || Digits == 0)
        return false;  // the backslash is text, and so is the rest
    Out += QChar(char16_t(Code & 0xFFFF));
    R = j + 1;
    return true;
}

void THtmlFromRtf::HtmlRtf()
{
    const qsizetype After = R + 8;
    ++R;
    // The font named at this fence stays in force for the bytes after it, until the next fence
    // chooses again.
    FCurrent = FDefault;
    if (Char(After) == u'{' && Char(After + 1) == u'\\') {
        const qsizetype KeyEnd = S.indexOf(u'\\', After + 2);
        FCurrent = FFonts.value(S.mid(After + 2, KeyEnd < 0 ? -1 : KeyEnd - After - 2), FDefault);
    }
    // The search starts one character further on, so it cannot find the word at the cursor itself.
    // Without an end mark the rest of the text is dropped.
    const qsizetype End = S.indexOf(QStringLiteral("\\htmlrtf0"), R);
    if (End < 0) {
        R = S.size();
        return;
    }
    R = End + 9;
    // The first space only delimits the control word; a second one is content and is kept as a
    // non-breaking space.
    SkipSpace();
    if (Char(R) == u' ') {
        Out += QStringLiteral("&nbsp;");
        ++R;
    }
}

}  // namespace

void DecodeHTMLFromRTF(QString& S)
{
    // The right side is complete before S is assigned, which matters because the reader refers to
    // S.
    S = QString::fromLatin1(StyleBlock) + EscapeNonASCII(THtmlFromRtf(S).Run());
}

QString EscapeNonASCII(const QString& S)
{
    QString Result;
    Result.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar C = S[i];
        if (C.unicode() < 0x80) {
            Result += C;
        } else if (C.isHighSurrogate() && i + 1 < S.size() && S[i + 1].isLowSurrogate()) {
            // The halves 55357 and 56832 become the one reference 128512. A half without its
            // partner falls to the branch below and gets its own number.
            Result += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(C, S[i + 1]));
            ++i;
        } else {
            Result += QStringLiteral("&#%1;").arg(C.unicode());
        }
    }
    return Result;
}
