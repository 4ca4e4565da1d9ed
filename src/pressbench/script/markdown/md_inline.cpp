// The inline converter: emphasis, code spans, links, images, references,
// footnotes, super- and subscript. Text it does not name is copied as it is.

#include "pressbench/dom/ht_entities.h"
#include "pressbench/script/markdown/md_blanks.h"
#include "pressbench/script/markdown/md_parser.h"

namespace {

void AppendEntities(QString& R, const QString& s)
{
    QString Escaped;
    EscapeHTMLEntities(s, -1, Escaped);
    R += Escaped;
}

void AppendHTMLText(QString& R, const QString& s)
{
    QString Escaped;
    EscapeHTMLText(s, -1, Escaped);
    R += Escaped;
}

// Whether the character at p follows a backslash that does not itself
// follow one.
bool IsEscapedAt(QStringView s, qsizetype p)
{
    // In "\]" the bracket at index 1 is escaped; in "\\]" the one at index 2 is not, as the first
    // backslash escapes the second.
    return p > 0 && s[p - 1] == u'\\' && !(p > 1 && s[p - 2] == u'\\');
}

// The index of the next c at or after From, s.size() when there is none.
qsizetype FindOrEnd(QStringView s, QChar c, qsizetype From)
{
    // Gives callers an end they can use when a closing mark is missing; those that step past it
    // must cap the result at s.size().
    const qsizetype p = s.indexOf(c, From);
    return p < 0 ? s.size() : p;
}

// A title as written: from its opening quotation mark, less both marks.
QString Unquoted(QStringView Title)
{
    Title = TrimMDBlanks(Title);
    // The size test keeps a lone quotation mark from counting as both opening and closing mark; it
    // yields an empty title.
    if (Title.size() >= 2 && Title.endsWith(u'"'))
        return Title.mid(1, Title.size() - 2).toString();
    return Title.mid(1).toString();
}

// An attribute with its leading space; the value is written as it is.
void AppendAttribute(QString& R, QStringView Name, const QString& Value)
{
    R.append(u' ').append(Name).append(u"=\"").append(Value).append(u'"');
}

QString ImageMarkup(const QString& URL, const QString& Title, const QString& Alt)
{
    QString R = QStringLiteral("<img");
    AppendAttribute(R, u"src", URL);
    if (!Title.isEmpty())
        AppendAttribute(R, u"title", Title);
    if (!Alt.isEmpty())
        AppendAttribute(R, u"alt", Alt);
    return R.append(u"/>");
}

QString LinkOpening(const QString& URL, const QString& Title)
{
    QString R = QStringLiteral("<a");
    AppendAttribute(R, u"href", URL);
    if (!Title.isEmpty())
        AppendAttribute(R, u"title", Title);
    return R.append(u'>');
}

}  // namespace

QString TMDParser::LinkFromReference(const QString& Text, const QString& Name, bool Image) const
{
    // The lookup relies on fLinks having lower-case keys. An unknown name gives an empty string,
    // so callers that must keep the text check first.
    const auto Found = fLinks.constFind(Name.toLower());
    if (Found == fLinks.constEnd())
        return {};
    const QString& Value = *Found;
    // A stored value is a URL, optionally followed by a space and a quoted title. For <a.html>
    // "Home" the space is at 8, the title loses its first and last character to become Home, and
    // the URL loses its angle brackets to become a.html.
    const qsizetype Space = Value.indexOf(u' ');
    QString URL = Space < 0 ? Value : Value.left(Space);
    QString Title;
    if (Space >= 0) {
        const QStringView Rest = TrimMDBlanks(QStringView(Value).mid(Space + 1));
        if (Rest.size() >= 2)
            Title = Rest.mid(1, Rest.size() - 2).toString();
    }
    if (URL.startsWith(u'<'))
        URL = URL.size() >= 2 ? URL.mid(1, URL.size() - 2) : QString();
    if (Image)
        return ImageMarkup(URL, Title, Text);
    return LinkOpening(URL, Title).append(Text).append(u"</a>");
}

// The construct starting with the "[" at i; answers the index after it.
qsizetype TMDParser::EscapeBracket(const QString& s, qsizetype i, QString& R)
{
    const qsizetype n = s.size();
    const bool Image = i > 0 && s[i - 1] == u'!';
    // Escape has already copied the "!" as ordinary text; it is taken back here and written again
    // by Literal if no image results.
    if (Image && R.endsWith(u'!'))
        R.chop(1);
    qsizetype p = i + 1;
    const bool Footnote = p < n && s[p] == u'^';
    if (Footnote)
        ++p;
    const qsizetype TextStart = p;
    // Stops at the first unescaped "]", so inner brackets are not paired. Without one, the text
    // runs to the end and Closed stays false.
    while (p < n && !(s[p] == u']' && !IsEscapedAt(s, p)))
        ++p;
    const QString Text = s.mid(TextStart, p - TextStart);
    const bool Closed = p < n;
    if (Closed)
        ++p;
    // Remembers where the blanks begin, because "(" or "[" may follow them; if neither does, the
    // caller resumes here and copies them.
    qsizetype BlanksStart = p;
    p = SkipMDBlanks(s, p);

    // "[![name]]": the reference image is the content.
    const bool HasNested = Text.startsWith(u"![");
    QString Nested;
    if (HasNested) {
        // For "[![logo]](a.html)" the text ended at the first "]" and is "![logo", so the name is
        // "logo". The step below passes the second "]" and leaves p at the "(".
        Nested = LinkFromReference(QString(), Text.mid(2), true);
        if (p < n)
            ++p;
        BlanksStart = p;
        p = SkipMDBlanks(s, p);
    }
    const QString Content = HasNested ? Nested : Text;

    if (p < n && s[p] == u'(') {
        // The first ")" ends the target. When it is missing, p becomes n + 1, hence the cap on
        // return.
        const qsizetype Close = FindOrEnd(s, u')', p + 1);
        const QStringView Target = QStringView(s).mid(p + 1, Close - p - 1);
        p = Close + 1;
        // For (a.html "Home") the quotation mark is at 7: the part before it is trimmed to a.html
        // and the rest gives the title Home.
        const qsizetype Quote = Target.indexOf(u'"');
        // The URL is trimmed: the blank before a title is no part of it.
        const QString URL = TrimMDBlanks(Quote < 0 ? Target : Target.left(Quote)).toString();
        const QString Title = Quote < 0 ? QString() : Unquoted(Target.mid(Quote));
        if (Image) {
            R += ImageMarkup(URL, Title, Text);
        } else {
            R += LinkOpening(URL, Title);
            // Nested is finished markup and goes in unescaped; plain text is escaped first.
            AppendEntities(R, HasNested ? QString() : Text);
            R.append(Nested).append(u"</a>");
        }
        return std::min(p, n);
    }
    // Brackets that name no reference are text, not a link that vanishes.
    const auto Literal = [&](const QString& Rest) {
        // Escape and EscapeBracket call each other for brackets inside literal text, so the depth
        // is bounded; beyond 32 levels the text is only escaped. "[a [b]" has the text "a [b",
        // whose inner bracket is literal and unclosed, and comes out unchanged.
        constexpr int MaxLiteralDepth = 32;
        if (Image)
            R += u'!';
        R += u'[';
        if (fLiteralDepth < MaxLiteralDepth) {
            ++fLiteralDepth;
            R += Escape(Text);
            --fLiteralDepth;
        } else {
            AppendEntities(R, Text);
        }
        if (Closed)
            R += u']';
        R += Rest;
    };
    if (p < n && s[p] == u'[') {
        const qsizetype Close = FindOrEnd(s, u']', p + 1);
        QString Name = s.mid(p + 1, Close - p - 1);
        // "[Docs][]" looks up "Docs" itself.
        if (Name.isEmpty())
            Name = Text;
        if (fLinks.contains(Name.toLower())) {
            R += LinkFromReference(Content, Name, Image);
        } else {
            // An unknown reference keeps its blanks and second bracket, so "[a] [b]" reads as
            // written.
            QString Rest;
            AppendEntities(Rest, s.mid(BlanksStart, std::min(Close + 1, n) - BlanksStart));
            Literal(Rest);
        }
        return std::min(Close + 1, n);
    }
    // Reached only when no "(" or "[" followed. "[^1]" becomes a link that shows [1] and has 1 as
    // its title.
    if (Footnote) {
        R += u"<a href=\"#\" title=\"";
        AppendHTMLText(R, Text);
        R += u"\">[";
        AppendEntities(R, Text);
        R += u"]</a>";
    } else if (fLinks.contains(Text.toLower()) || HasNested) {
        R += LinkFromReference(Content, Text, Image);
    } else {
        Literal(QString());
    }
    // Nothing followed that needed the blanks after "]": they stay.
    return BlanksStart;
}

QString TMDParser::Escape(const QString& s)
{
    QString R;
    R.reserve(s.size() + 16);
    // Superscript and subscript start closed in each call, nested ones included, while the flags
    // for emphasis, bold and strikeout are members and carry over between calls.
    bool Sup = false, Sub = false;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Copies the character at i without looking at it.
    const auto CopyNext = [&] {
        // Needs its own bounds check, because the mark before it may be the last character.
        if (i < n)
            R += s[i++];
    };
    while (i < n) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case u'\\': {
            ++i;
            if (i < n) {
                // A surrogate pair is taken whole, as half of one is no character. A backslash at
                // the very end writes nothing.
                const qsizetype Len = s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate() ? 2 : 1;
                AppendEntities(R, s.mid(i, Len));
                i += Len;
            }
            break;
        }
        case u'&': {
            qsizetype Semicolon = -1;
            // A ";" within the next eight characters marks an entity, which is copied as written:
            // "&copy;" stays, while the "&" of "AT&T" is escaped.
            for (qsizetype k = i + 1; k < n && k <= i + 8; ++k) {
                if (s[k] == u';') {
                    Semicolon = k;
                    break;
                }
            }
            if (Semicolon < 0) {
                R += u"&amp;";
                ++i;
            } else {
                R += QStringView(s).mid(i, Semicolon - i + 1);
                i = Semicolon + 1;
            }
            break;
        }
        case u'*':
        case u'_': {
            // Tested only while nothing is open, since a closing mark may well stand before a
            // space, as in "*a* b". An opening mark before a space, or an underscore inside a word
            // such as my_name, is plain text.
            if (!fEM && !fBold) {
                const QChar Next = i + 1 < n ? s[i + 1] : QChar();
                const bool SpaceAfter =
                    i + 1 < n && (Next == u'\r' || Next == u'\n' || Next == u' ' || Next == QChar(0xA0));
                const bool InWord = c == u'_' && i > 0 && (s[i - 1].isLetter() || s[i - 1].isDigit());
                if (SpaceAfter || InWord) {
                    R += c;
                    ++i;
                    break;
                }
            }
            // A doubled mark toggles bold, a single one emphasis. Both characters share the flags,
            // so "_" can close what "*" opened.
            if (i + 1 < n && s[i + 1] == c) {
                fBold = !fBold;
                R += fBold ? u"<strong>" : u"</strong>";
                i += 2;
            } else {
                fEM = !fEM;
                R += fEM ? u"<em>" : u"</em>";
                ++i;
            }
            break;
        }
        case u'<': {
            // Takes "a < b" as a comparison, not as the start of a tag.
            if (i + 1 < n && s[i + 1] == u' ') {
                R += u"&lt;";
                ++i;
                break;
            }
            const qsizetype Close = FindOrEnd(s, u'>', i + 1);
            const QString Tag = TrimMDBlanks(QStringView(s).mid(i + 1, Close - i - 1)).toString();
            // A dot decides: <a.html> becomes a link showing its own address, <br> is written back
            // as a tag.
            if (Tag.contains(u'.')) {
                R += LinkOpening(Tag, QString());
                AppendEntities(R, Tag);
                R += u"</a>";
            } else {
                R.append(u'<').append(Tag).append(u'>');
            }
            // Close is n when no ">" follows, so the step past it is capped.
            i = std::min(Close + 1, n);
            break;
        }
        case u'>':
            R += i > 0 && s[i - 1] == u' ' ? u"&gt;" : u">";
            ++i;
            break;
        // The returned index is past the "[", so the loop always advances.
        case u'[': i = EscapeBracket(s, i, R); break;
        case u'^':
            Sup = !Sup;
            R += Sup ? u"<sup>" : u"</sup>";
            ++i;
            // The character after either mark is copied unexamined: in "x^2^" the 2 goes straight
            // into the superscript, and the second mark closes it.
            CopyNext();
            break;
        case u'`': {
            const bool Double = i + 1 < n && s[i + 1] == u'`';
            qsizetype p = i + (Double ? 2 : 1);
            QString Code;
            if (!Double) {
                const qsizetype Close = FindOrEnd(s, u'`', p);
                Code = s.mid(p, Close - p);
                p = Close + 1;
            } else {
                // A single backtick inside is dropped; two in a row close.
                while (p < n) {
                    if (s[p] != u'`') {
                        Code += s[p++];
                    } else if (p + 1 < n && s[p + 1] == u'`') {
                        p += 2;
                        break;
                    } else {
                        ++p;
                    }
                }
            }
            R += u"<code>";
            // Code is only escaped, so marks inside it have no effect.
            AppendEntities(R, Code);
            R += u"</code>";
            i = std::min(p, n);
            break;
        }
        case u'~':
            if (i + 1 < n && s[i + 1] == u'~') {
                fStrikeout = !fStrikeout;
                R += fStrikeout ? u"<s>" : u"</s>";
                i += 2;
            } else {
                Sub = !Sub;
                R += Sub ? u"<sub>" : u"</sub>";
                ++i;
                // In "H~2~O" the first mark copies the 2 and the closing one the O.
                CopyNext();
            }
            break;
        default: R += c; ++i;
        }
    }
    return R;
}
