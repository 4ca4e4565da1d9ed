/*
 * Decides from the raw text of a document whether it is to be laid out in quirks mode.
 * IsQuirksDocument has FindDoctype walk the prologue and cut out the DOCTYPE, then passes that
 * text to IsQuirksDoctype, which reads the name and the public and system identifiers and compares
 * them with the tables. Both walk their text with a TScan cursor, whose position moves only
 * forward. A DOCTYPE that is absent or can't be read counts as quirks.
 */
#include "pressbench/layout/quirks_mode.h"

#include <array>

namespace {

// The public-identifier prefixes that select quirks mode, in the HTML
// standard's order.
constexpr std::array<QStringView, 55> QuirksPublicPrefixes{
    u"+//Silmaril//dtd html Pro v0r11 19970101//",
    u"-//AS//DTD HTML 3.0 asWedit + extensions//",
    u"-//AdvaSoft Ltd//DTD HTML 3.0 asWedit + extensions//",
    u"-//IETF//DTD HTML 2.0 Level 1//",
    u"-//IETF//DTD HTML 2.0 Level 2//",
    u"-//IETF//DTD HTML 2.0 Strict Level 1//",
    u"-//IETF//DTD HTML 2.0 Strict Level 2//",
    u"-//IETF//DTD HTML 2.0 Strict//",
    u"-//IETF//DTD HTML 2.0//",
    u"-//IETF//DTD HTML 2.1E//",
    u"-//IETF//DTD HTML 3.0//",
    u"-//IETF//DTD HTML 3.2 Final//",
    u"-//IETF//DTD HTML 3.2//",
    u"-//IETF//DTD HTML 3//",
    u"-//IETF//DTD HTML Level 0//",
    u"-//IETF//DTD HTML Level 1//",
    u"-//IETF//DTD HTML Level 2//",
    u"-//IETF//DTD HTML Level 3//",
    u"-//IETF//DTD HTML Strict Level 0//",
    u"-//IETF//DTD HTML Strict Level 1//",
    u"-//IETF//DTD HTML Strict Level 2//",
    u"-//IETF//DTD HTML Strict Level 3//",
    u"-//IETF//DTD HTML Strict//",
    u"-//IETF//DTD HTML//",
    u"-//Metrius//DTD Metrius Presentational//",
    u"-//Microsoft//DTD Internet Explorer 2.0 HTML Strict//",
    u"-//Microsoft//DTD Internet Explorer 2.0 HTML//",
    u"-//Microsoft//DTD Internet Explorer 2.0 Tables//",
    u"-//Microsoft//DTD Internet Explorer 3.0 HTML Strict//",
    u"-//Microsoft//DTD Internet Explorer 3.0 HTML//",
    u"-//Microsoft//DTD Internet Explorer 3.0 Tables//",
    u"-//Netscape Comm. Corp.//DTD HTML//",
    u"-//Netscape Comm. Corp.//DTD Strict HTML//",
    u"-//O'Reilly and Associates//DTD HTML 2.0//",
    u"-//O'Reilly and Associates//DTD HTML Extended 1.0//",
    u"-//O'Reilly and Associates//DTD HTML Extended Relaxed 1.0//",
    u"-//SQ//DTD HTML 2.0 HoTMetaL + extensions//",
    u"-//SoftQuad Software//DTD HoTMetaL PRO 6.0::19990601::extensions to HTML 4.0//",
    u"-//SoftQuad//DTD HoTMetaL PRO 4.0::19971010::extensions to HTML 4.0//",
    u"-//Spyglass//DTD HTML 2.0 Extended//",
    u"-//Sun Microsystems Corp.//DTD HotJava HTML//",
    u"-//Sun Microsystems Corp.//DTD HotJava Strict HTML//",
    u"-//W3C//DTD HTML 3 1995-03-24//",
    u"-//W3C//DTD HTML 3.2 Draft//",
    u"-//W3C//DTD HTML 3.2 Final//",
    u"-//W3C//DTD HTML 3.2//",
    u"-//W3C//DTD HTML 3.2S Draft//",
    u"-//W3C//DTD HTML 4.0 Frameset//",
    u"-//W3C//DTD HTML 4.0 Transitional//",
    u"-//W3C//DTD HTML Experimental 19960712//",
    u"-//W3C//DTD HTML Experimental 970421//",
    u"-//W3C//DTD W3 HTML//",
    u"-//W3O//DTD W3 HTML 3.0//",
    u"-//WebTechs//DTD Mozilla HTML 2.0//",
    u"-//WebTechs//DTD Mozilla HTML//",
};

// These are compared as whole identifiers, not as prefixes: "HTML" must not match a longer
// identifier that merely begins with it.
constexpr std::array<QStringView, 3> QuirksPublicIds{
    u"-//W3O//DTD W3 HTML Strict 3.0//EN//",
    u"-/W3C/DTD HTML 4.0 Transitional/EN",
    u"HTML",
};

// Limited quirks in the standard; quirks here.
constexpr std::array<QStringView, 4> LimitedQuirksPrefixes{
    u"-//W3C//DTD HTML 4.01 Frameset//",
    u"-//W3C//DTD HTML 4.01 Transitional//",
    u"-//W3C//DTD XHTML 1.0 Frameset//",
    u"-//W3C//DTD XHTML 1.0 Transitional//",
};

// Compared whole and ignoring ASCII case; it selects quirks mode whether it follows a public
// identifier or the SYSTEM keyword.
constexpr QStringView QuirksSystemId = u"http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd";

// Leaves characters outside a-z alone, so no locale or Unicode case rule can make two different
// identifiers equal.
constexpr char16_t AsciiUpper(char16_t C)
{
    return C >= u'a' && C <= u'z' ? char16_t(C - (u'a' - u'A')) : C;
}

constexpr bool IsDoctypeSpace(char16_t C)
{
    return C == u'\t' || C == u'\n' || C == u'\f' || C == u'\r' || C == u' ';
}

// A cursor over the text; every read is bounds-checked.
class TScan
{
public:
    // Keeps a view, not a copy: the characters must outlive the scanner.
    explicit TScan(QStringView AText) : Text(AText) {}

    bool AtEnd() const { return Pos >= Text.size(); }
    // At the end this gives a null character, which equals none of the quotes, spaces or brackets
    // tested for, so callers may peek without asking AtEnd first.
    char16_t Peek() const { return AtEnd() ? u'\0' : Text[Pos].unicode(); }
    void SkipSpace()
    {
        while (!AtEnd() && IsDoctypeSpace(Peek()))
            ++Pos;
    }
    // Exact match, used for markup punctuation; AtAscii ignores ASCII case and serves the
    // keywords.
    bool At(QStringView S) const { return Text.mid(Pos).startsWith(S); }
    bool AtAscii(QStringView Word) const { return StartsTextAscii(Word, Text.mid(Pos)); }
    // The position of S from Pos on, -1 when absent.
    qsizetype Find(QStringView S) const { return Text.indexOf(S, Pos); }
    // A quoted identifier; False when there is no quote or no closing one.
    bool ReadQuoted(QString& Value)
    {
        // Only the same kind of quote closes the value, so the other kind may stand inside it. On
        // failure neither Value nor Pos changes; on success Pos is just after the closing quote:
        // for "abc" at 0, Close is 4 and Pos becomes 5.
        const char16_t Quote = Peek();
        if (Quote != u'"' && Quote != u'\'')
            return false;
        const qsizetype Close = Text.indexOf(QChar(Quote), Pos + 1);
        if (Close < 0)
            return false;
        Value = Text.mid(Pos + 1, Close - Pos - 1).toString();
        Pos = Close + 1;
        return true;
    }

    QStringView Text;
    qsizetype Pos = 0;
};

// An empty prefix matches every string, so the declared size of a prefix table must equal its
// number of entries; a larger size would leave empty views at its end and make every identifier
// match.
template <std::size_t N>
bool StartsWithAny(const std::array<QStringView, N>& Prefixes, QStringView S)
{
    for (QStringView P : Prefixes)
        if (StartsTextAscii(P, S))
            return true;
    return false;
}

bool IsQuirksPublicId(QStringView Id)
{
    for (QStringView Q : QuirksPublicIds)
        if (SameTextAscii(Q, Id))
            return true;
    return StartsWithAny(QuirksPublicPrefixes, Id) || StartsWithAny(LimitedQuirksPrefixes, Id);
}

// Moves past a comment at "<!--"; False when it never ends.
bool SkipComment(TScan& S)
{
    // Steps over the four characters of the opening. The two short forms "<!-->" and "<!--->" are
    // complete comments whose dashes belong to the opening, so the search further down would miss
    // their end and run on.
    S.Pos += 4;
    if (S.At(u">")) {
        S.Pos += 1;
        return true;
    }
    if (S.At(u"->")) {
        S.Pos += 2;
        return true;
    }
    const qsizetype Plain = S.Find(u"-->");
    const qsizetype Bang = S.Find(u"--!>");
    if (Plain < 0 && Bang < 0)
        return false;
    // The nearer of the two endings wins: in "<!--a--!>b-->" the comment stops at "--!>", and the
    // text after it is scanned as prologue.
    if (Bang < 0 || (Plain >= 0 && Plain <= Bang))
        S.Pos = Plain + 3;
    else
        S.Pos = Bang + 4;
    return true;
}

}  // namespace

bool SameTextAscii(QStringView A, QStringView B)
{
    // Unequal lengths end the comparison here, which also keeps B[i] within range in the loop.
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (AsciiUpper(A[i].unicode()) != AsciiUpper(B[i].unicode()))
            return false;
    return true;
}

bool StartsTextAscii(QStringView Prefix, QStringView S)
{
    return S.size() >= Prefix.size() && SameTextAscii(Prefix, S.left(Prefix.size()));
}

bool FindDoctype(QStringView Text, QString& Doctype)
{
    // Cleared first so that each False return leaves Doctype empty, whatever the caller passed in.
    Doctype.clear();
    TScan S(Text);
    // A byte order mark is not among the characters SkipSpace accepts and would otherwise end the
    // prologue at once.
    if (S.Peek() == u'\uFEFF')
        ++S.Pos;
    // Each turn either returns or moves Pos past a whole construct, so the loop ends. The comment
    // test must come before the "<!" test, which a comment also satisfies.
    for (;;) {
        S.SkipSpace();
        if (S.At(u"<!--")) {
            if (!SkipComment(S))
                return false;
        } else if (S.At(u"<?")) {
            const qsizetype Close = S.Find(u">");
            if (Close < 0)
                return false;
            S.Pos = Close + 1;
        } else if (S.At(u"<!")) {
            const qsizetype Close = S.Find(u">");
            if (Close < 0)
                return false;
            // Leaves out "<!" and ">": for "<!DOCTYPE html>" at 0, Close is 14 and the 12
            // characters from 2 on are "DOCTYPE html".
            const QStringView Inner = Text.mid(S.Pos + 2, Close - S.Pos - 2);
            if (StartsTextAscii(u"DOCTYPE", Inner)) {
                Doctype = Inner.toString();
                return true;
            }
            S.Pos = Close + 1;
        } else {
            // A tag, plain text or the end of the text closes the prologue.
            return false;
        }
    }
}

bool IsQuirksDoctype(QStringView Doctype)
{
    TScan S(Doctype);
    S.SkipSpace();
    if (!S.AtAscii(u"DOCTYPE"))
        return true;
    S.Pos += 7;
    S.SkipSpace();
    const qsizetype NameStart = S.Pos;
    // AtEnd is needed here: past the end Peek keeps giving a null character, which is neither a
    // space nor ">", and the loop would not stop.
    while (!S.AtEnd() && !IsDoctypeSpace(S.Peek()) && S.Peek() != u'>')
        ++S.Pos;
    if (!SameTextAscii(u"html", Doctype.mid(NameStart, S.Pos - NameStart)))
        return true;
    S.SkipSpace();
    QString PublicId;
    QString SystemId;
    bool HasPublic = false;
    if (S.AtAscii(u"PUBLIC")) {
        S.Pos += 6;
        S.SkipSpace();
        if (!S.ReadQuoted(PublicId))
            return true;
        HasPublic = true;
        S.SkipSpace();
        // The system identifier is optional after a public one, but once its quote is opened it
        // must also be closed.
        if ((S.Peek() == u'"' || S.Peek() == u'\'') && !S.ReadQuoted(SystemId))
            return true;
    } else if (S.AtAscii(u"SYSTEM")) {
        S.Pos += 6;
        S.SkipSpace();
        if (!S.ReadQuoted(SystemId))
            return true;
    } else if (!S.AtEnd()) {
        // Text after the name that is neither keyword means quirks. A plain "DOCTYPE html" is at
        // its end here, falls through with both identifiers empty and is not quirks.
        return true;
    }
    if (SameTextAscii(QuirksSystemId, SystemId))
        return true;
    return HasPublic && IsQuirksPublicId(PublicId);
}

bool IsQuirksDocument(QStringView Text)
{
    QString Doctype;
    return !FindDoctype(Text, Doctype) || IsQuirksDoctype(Doctype);
}
