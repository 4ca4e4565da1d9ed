/*
 * Turns a spreadsheet format code and a value into the text a cell shows. FormatNumberValue splits
 * the code into sections, lets SelectFormatSection choose one by sign or condition, and has
 * BuildFormatPicture translate its tokens into a picture. The flags gathered on the way decide
 * whether that picture goes to the date formatter or the number formatter, or whether the text
 * built beside it is the answer. FormatTextValue uses the same sections and tokens for text cells.
 * Fraction sections are formatted from the section itself, not from the picture.
 */
#include "pressbench/office/base/sheet_number_format.h"

#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/sheet_fraction_format.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Used for General, and as the fallback where a section cannot be applied to the value.
const QString NumberPicture = QStringLiteral("0.#####");

bool IsDigits(QStringView Text)
{
    if (Text.isEmpty())
        return false;
    for (QChar C : Text)
        if (C < u'0' || C > u'9')
            return false;
    return true;
}

// Whether Text holds "@" outside double quotes.
bool HasTextPlaceholder(const QString& Text)
{
    bool Quoted = false;
    for (QChar C : Text) {
        if (C == u'"')
            Quoted = !Quoted;
        else if (C == u'@' && !Quoted)
            return true;
    }
    return false;
}

// Finds the first bracket that holds a condition; Op 0 in the answer means there is none.
TXlsxCondition SectionCondition(const QString& Section)
{
    for (qsizetype i = 0; i < Section.size(); ++i) {
        const QChar C = Section[i];
        if (C == u'"') {
            const qsizetype End = Section.indexOf(u'"', i + 1);
            if (End < 0)
                break;
            i = End;
        } else if ((C == u'\\' || C == u'*' || C == u'_') && i + 1 < Section.size()) {
            // The next character belongs to this one, so the "[" in "\[" opens no bracket.
            ++i;
        } else if (C == u'[') {
            const qsizetype End = Section.indexOf(u']', i + 1);
            const QString Inside = Section.mid(i + 1, End < 0 ? -1 : End - i - 1);
            TXlsxCondition Condition;
            if (ParseFormatBracket(Inside, &Condition) == xbCondition)
                return Condition;
            if (End < 0)
                break;
            i = End;
        }
    }
    return {};
}

// Picks the quote mark that does not occur in the text. When both kinds occur, the double quotes
// are dropped, as they would end the literal early.
QString QuoteFormatLiteral(const QString& Text)
{
    if (!Text.contains(u'"'))
        return u'"' + Text + u'"';
    if (Text.contains(u'\''))
        return u'"' + QString(Text).remove(u'"') + u'"';
    return u'\'' + Text + u'\'';
}

bool MatchesAt(const QString& Text, qsizetype At, QLatin1String Word)
{
    return Text.mid(At, Word.size()).compare(Word, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Token kinds are "l" literal, "$" currency symbol, "e" elapsed time, "g" General, "p" day-half
// marker and "c" a single character. Quotes and escapes are tested first, so a quoted "General"
// stays a literal.
std::vector<TXlsxTok> TokenizeFormatSection(const QString& Section, double X, quint8& Flags)
{
    std::vector<TXlsxTok> Tokens;
    auto Add = [&Tokens](QChar Kind, const QString& Text, int Number = 0) {
        Tokens.push_back(TXlsxTok{Kind, Text, Number});
    };
    const qsizetype N = Section.size();
    for (qsizetype i = 0; i < N;) {
        const QChar C = Section[i];
        if (C == u'"') {
            const qsizetype End = Section.indexOf(u'"', i + 1);
            // A quote that is never closed takes the rest of the section.
            Add(u'l', Section.mid(i + 1, End < 0 ? -1 : End - i - 1));
            i = End < 0 ? N : End + 1;
        } else if (C == u'\\' && i + 1 < N) {
            Add(u'l', Section.mid(i + 1, 1));
            i += 2;
        } else if (C == u'*' && i + 1 < N) {
            // The fill character is dropped, as text has no column width to fill. Only a blank
            // fill right after a currency symbol leaves one blank.
            if (Section[i + 1] == u' ' && !Tokens.empty() && Tokens.back().Kind == u'$')
                Add(u'l', QStringLiteral(" "));
            i += 2;
        } else if (C == u'_' && i + 1 < N) {
            // The blank as wide as the next character is left out altogether.
            i += 2;
        } else if (C == u'[') {
            const qsizetype End = Section.indexOf(u']', i + 1);
            const QString Inside = Section.mid(i + 1, End < 0 ? -1 : End - i - 1);
            i = End < 0 ? N : End + 1;
            QString Symbol;
            switch (ParseFormatBracket(Inside, nullptr, &Symbol)) {
            case xbUnknown: Flags |= XlsxFlagUnknown; break;
            case xbCurrency: Add(u'$', Symbol); break;
            case xbElapsed: {
                const QString Letters = Inside.trimmed().toLower();
                // For larger values the bracket becomes plain characters. Its letters still set
                // the date flag, and FormatNumberValue then finds the value out of range and shows
                // it as a number.
                if (std::fabs(X) < 1e11) {
                    Add(u'e', Letters.left(1), int(Letters.size()));
                } else {
                    Add(u'c', QStringLiteral("["));
                    for (QChar L : Letters)
                        Add(u'c', QString(L));
                    Add(u'c', QStringLiteral("]"));
                }
                break;
            }
            default: break;
            }
        } else if (MatchesAt(Section, i, QLatin1String("General"))) {
            Add(u'g', QString());
            i += 7;
        } else if (MatchesAt(Section, i, QLatin1String("AM/PM"))) {
            Add(u'p', Section.mid(i, 5));
            i += 5;
        } else if (MatchesAt(Section, i, QLatin1String("A/P"))) {
            Add(u'p', Section.mid(i, 3));
            i += 3;
        } else {
            // The case stays for the picture ("E+" exponents); letters are
            // compared in lower case.
            Add(u'c', QString(C));
            ++i;
        }
    }
    return Tokens;
}

namespace {

// Removes the commas that end the digits of Picture ("#,##0," "0.0,,"), each
// of which scales the value by a thousand; answers how many there were.
int DropScalingCommas(QString& Picture)
{
    int Count = 0;
    QChar Quote;
    for (qsizetype i = 0; i < Picture.size(); ++i) {
        const QChar C = Picture[i];
        // Commas in quotes are text. Quote remembers which mark opened the literal, so the other
        // kind inside does not close it.
        if (!Quote.isNull()) {
            if (C == Quote)
                Quote = QChar();
            continue;
        }
        if (C == u'"' || C == u'\'')
            Quote = C;
        if (C != u',' || i == 0 || (Picture[i - 1] != u'0' && Picture[i - 1] != u'#'))
            continue;
        qsizetype End = i;
        while (End < Picture.size() && Picture[End] == u',')
            ++End;
        // A comma with digit marks on both sides is for grouping and stays. In "#,##0,," the first
        // comma stays and the last two go, so the answer is 2 and the value is divided by a
        // million.
        if (End < Picture.size() && (Picture[End] == u'0' || Picture[End] == u'#'))
            continue;
        Count += int(End - i);
        Picture.remove(i, End - i);
    }
    return Count;
}

bool IsMonthLetter(const TXlsxTok& Tok)
{
    return Tok.Kind == u'c' && Tok.Text.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0;
}

// The date or time letter of a token, or 0 when the search stops there;
// Skip for tokens that are no letters.
QChar TokenLetter(const TXlsxTok& Tok, bool& Skip)
{
    Skip = false;
    if (Tok.Kind == u'e')
        return Tok.Text.isEmpty() ? QChar() : Tok.Text[0];
    if (Tok.Kind == u'c' && !Tok.Text.isEmpty() && Tok.Text[0].isLetter()) {
        const QChar L = Tok.Text[0].toLower();
        return L == u'd' || L == u'h' || L == u'm' || L == u's' || L == u'y' ? L : QChar();
    }
    // General and the day-half marker end the search without a letter, whereas literals and
    // punctuation are passed over.
    if (Tok.Kind == u'g' || Tok.Kind == u'p')
        return QChar();
    Skip = true;
    return QChar();
}

// Walks by Step from From, which may lie just outside the tokens; the answer is then null, as it
// is when the search is stopped.
QChar NearestLetter(const std::vector<TXlsxTok>& Tokens, qsizetype From, int Step)
{
    for (qsizetype k = From; k >= 0 && k < qsizetype(Tokens.size()); k += Step) {
        bool Skip = false;
        const QChar L = TokenLetter(Tokens[std::size_t(k)], Skip);
        if (!Skip)
            return L;
    }
    return QChar();
}

// How many digits of a second the "." at At shows: the "0"s after it, when
// the nearest date letter before it is the seconds'.
int SecondDigits(const std::vector<TXlsxTok>& Tokens, qsizetype At)
{
    if (Tokens[std::size_t(At)].Kind != u'c' || Tokens[std::size_t(At)].Text != u"."
        || NearestLetter(Tokens, At - 1, -1) != u's')
        return 0;
    int Count = 0;
    // Stops at three digits, which is milliseconds.
    while (Count < 3 && At + 1 + Count < qsizetype(Tokens.size()) && Tokens[std::size_t(At + 1 + Count)].Kind == u'c'
           && Tokens[std::size_t(At + 1 + Count)].Text == u"0")
        ++Count;
    return Count;
}

QString ElapsedText(const TXlsxTok& Tok, double X)
{
    // Rounded to milliseconds first, so that a tiny error in the day fraction does not cost a
    // whole unit when the division is cut off. 1.5 days are 129,600,000 ms, which "[h]" shows as
    // 36. The sign is lost here and put back by FormatNumberValue.
    const double Ms = std::round(std::fabs(X) * 86400000.0);
    const qint64 Value = qint64(Tok.Text == u"h" ? Ms / 3600000.0 : Tok.Text == u"m" ? Ms / 60000.0 : Ms / 1000.0);
    return QString::number(Value).rightJustified(Tok.Number, u'0');
}

}  // namespace

bool TXlsxCondition::Holds(double X) const
{
    switch (Op) {
    case 1: return X < Value;
    case 2: return X <= Value;
    case 3: return X > Value;
    case 4: return X >= Value;
    case 5: return X == Value;
    case 6: return X != Value;
    // Without a condition every value fits.
    default: return true;
    }
}

QStringList XlsxSplitSections(const QString& Code)
{
    QStringList Sections;
    QString Current;
    // A semicolon within quotes or brackets, or after an escape, does not separate sections.
    bool Quoted = false, Bracket = false;
    for (qsizetype i = 0; i < Code.size(); ++i) {
        const QChar C = Code[i];
        if (Quoted) {
            Quoted = C != u'"';
        } else if (Bracket) {
            Bracket = C != u']';
        } else if (C == u'"') {
            Quoted = true;
        } else if (C == u'[') {
            Bracket = true;
        } else if ((C == u'*' || C == u'\\' || C == u'_') && i + 1 < Code.size()) {
            // Both characters are kept, because the tokenizer reads the pair again.
            Current += C;
            Current += Code[++i];
            continue;
        } else if (C == u';') {
            Sections << Current;
            Current.clear();
            continue;
        }
        Current += C;
    }
    // Added even when empty, so there is always at least one section and callers may take the
    // last.
    Sections << Current;
    return Sections;
}

// Sorts the inside of a bracket into one kind. Condition is written only for xbCondition, and
// Symbol only for brackets that start with "$".
TXlsxBracketKind ParseFormatBracket(const QString& Inside, TXlsxCondition* Condition, QString* Symbol)
{
    const QString Trimmed = Inside.trimmed();
    const QString Text = Trimmed.toLower();
    static const char* const Colors[] = {"black", "blue", "cyan", "green", "magenta", "red", "white", "yellow"};
    for (const char* Name : Colors)
        if (Text == QLatin1String(Name))
            return xbColor;
    if (Text.startsWith(QLatin1String("color")) && IsDigits(QStringView(Text).mid(5)))
        return xbColor;
    // The two-character operators come first; otherwise "<=5" would match "<" and fail on "=5".
    static const std::pair<const char*, int> Operators[] = {{"<=", 2}, {">=", 4}, {"<>", 6},
                                                            {"<", 1},  {">", 3},  {"=", 5}};
    for (const auto& [Name, Op] : Operators) {
        if (!Text.startsWith(QLatin1String(Name)))
            continue;
        double Value = 0;
        if (!TryParseFormatNumber(QStringView(Text).mid(qsizetype(std::strlen(Name))), Value))
            return xbUnknown;
        if (Condition)
            *Condition = TXlsxCondition{Op, Value};
        return xbCondition;
    }
    if (Text.startsWith(u'$')) {
        // "$€-407" gives the symbol "€", while "$-409" gives none and is just a locale. The symbol
        // is cut from Trimmed, not from Text, to keep its case.
        const qsizetype Dash = Trimmed.indexOf(u'-');
        const QString Found = Trimmed.mid(1, Dash < 0 ? -1 : Dash - 1);
        if (Symbol)
            *Symbol = Found;
        return Found.isEmpty() ? xbLocale : xbCurrency;
    }
    if ((Text.startsWith(QLatin1String("dbnum")) || Text.startsWith(QLatin1String("natnum")))
        && IsDigits(QStringView(Text).mid(Text.startsWith(u'd') ? 5 : 6)))
        return xbNumberSystem;
    // Only a run of one letter counts: "hh" is elapsed time, "hm" is unknown.
    if (!Text.isEmpty() && (Text[0] == u'h' || Text[0] == u'm' || Text[0] == u's')
        && Text.count(Text[0]) == Text.size())
        return xbElapsed;
    return xbUnknown;
}

// Checks the number while copying it to plain ASCII, with either "." or "," as the decimal mark.
// Characters left over make it fail, and Value is untouched on failure.
bool TryParseFormatNumber(QStringView Text, double& Value)
{
    qsizetype i = 0;
    const qsizetype N = Text.size();
    while (i < N && Text[i] == u' ')
        ++i;
    QByteArray Number;
    if (i < N && (Text[i] == u'+' || Text[i] == u'-'))
        Number += char(Text[i++].unicode());
    int Digits = 0;
    // isDigit also accepts digits of other scripts; the bound keeps to those that fit a char
    // unchanged.
    while (i < N && Text[i].isDigit() && Text[i].unicode() < 128) {
        Number += char(Text[i++].unicode());
        ++Digits;
    }
    if (i < N && (Text[i] == u'.' || Text[i] == u',')) {
        Number += '.';
        ++i;
        while (i < N && Text[i] >= u'0' && Text[i] <= u'9') {
            Number += char(Text[i++].unicode());
            ++Digits;
        }
    }
    // Digits on one side of the decimal mark are enough: ".5" passes, "." does not.
    if (Digits == 0)
        return false;
    bool Exponent = false;
    if (i < N && (Text[i] == u'e' || Text[i] == u'E')) {
        Exponent = true;
        Number += 'e';
        ++i;
        if (i < N && (Text[i] == u'+' || Text[i] == u'-'))
            Number += char(Text[i++].unicode());
        int ExponentDigits = 0;
        while (i < N && Text[i] >= u'0' && Text[i] <= u'9') {
            Number += char(Text[i++].unicode());
            ++ExponentDigits;
        }
        if (ExponentDigits == 0)
            return false;
    }
    if (i != N)
        return false;
    bool Ok = false;
    const double Result = Number.toDouble(&Ok);
    // The 1e17 bound holds only for numbers written with an exponent: "1e17" fails, the same value
    // in plain digits passes.
    if (!Ok || !std::isfinite(Result) || (Exponent && std::fabs(Result) >= 1e17))
        return false;
    Value = Result;
    return true;
}

// Replaces "G/" followed by Word, bare or in double quotes, with "General", so that the tokenizer
// recognises it.
QString NormalizeJapaneseGeneral(const QString& Code)
{
    const QChar Hyo(0x6A19), Jun(0x6E96);
    if (!Code.contains(Hyo))
        return Code;
    const QString Word = QString(Hyo) + Jun;
    QString Out;
    const qsizetype N = Code.size();
    for (qsizetype i = 0; i < N;) {
        const QChar C = Code[i];
        if (C == u'"' || C == u'[') {
            // Quoted text and brackets are copied unchanged, so a match inside them is not
            // replaced.
            const qsizetype End = Code.indexOf(C == u'"' ? u'"' : u']', i + 1);
            const qsizetype Stop = End < 0 ? N : End + 1;
            Out += Code.mid(i, Stop - i);
            i = Stop;
            continue;
        }
        if ((C == u'*' || C == u'\\' || C == u'_') && i + 1 < N) {
            Out += Code.mid(i, 2);
            i += 2;
            continue;
        }
        // A "G" right after another "G" does not start the word.
        const bool AfterG = i > 0 && (Code[i - 1] == u'G' || Code[i - 1] == u'g');
        if ((C == u'G' || C == u'g') && !AfterG && i + 1 < N && Code[i + 1] == u'/') {
            if (Code.mid(i + 2, 2) == Word) {
                Out += QStringLiteral("General");
                i += 4;
                continue;
            }
            if (Code.mid(i + 2, 4) == u'"' + Word + u'"') {
                Out += QStringLiteral("General");
                i += 6;
                continue;
            }
        }
        Out += C;
        ++i;
    }
    return Out;
}

// Blanks, and "*" or "_" with the character after it, do not change the meaning: "_-General_-" is
// still General.
bool IsGeneralFormatCode(const QString& Code)
{
    QString Rest;
    for (qsizetype i = 0; i < Code.size(); ++i) {
        const QChar C = Code[i];
        if ((C == u'*' || C == u'_') && i + 1 < Code.size())
            ++i;
        else if (C != u' ')
            Rest += C;
    }
    return Rest.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
}

bool IsGeneralWithBrackets(const QString& Code)
{
    // Plain "General" answers false here; IsGeneralFormatCode covers it.
    if (!Code.contains(u'['))
        return false;
    QString Rest;
    for (qsizetype i = 0; i < Code.size(); ++i) {
        if (Code[i] != u'[') {
            Rest += Code[i];
            continue;
        }
        const qsizetype End = Code.indexOf(u']', i + 1);
        if (End < 0)
            return false;
        const TXlsxBracketKind Kind = ParseFormatBracket(Code.mid(i + 1, End - i - 1));
        // Colour, locale and number-system brackets leave the digits alone. A condition, currency
        // symbol or elapsed time would change the result, so it rules General out.
        if (Kind != xbColor && Kind != xbLocale && Kind != xbNumberSystem)
            return false;
        i = End;
    }
    return IsGeneralFormatCode(Rest);
}

int SelectFormatSection(const QStringList& Sections, double X, bool& MinusNeeded)
{
    MinusNeeded = false;
    int N = int(std::min<qsizetype>(Sections.size(), 4));
    // A closing section with "@" is for text and takes no number. If it is the only one, the
    // answer is -1. Of four sections the last is never chosen either, since F ends at 2.
    if (N >= 1 && N <= 3 && HasTextPlaceholder(Sections[N - 1]))
        --N;
    if (N < 1)
        return -1;
    TXlsxCondition E = SectionCondition(Sections[0]), S;
    if (N > 1 && E.Op != 0)
        S = SectionCondition(Sections[1]);
    // Sections without conditions mean above zero, below zero and the rest, so with three sections
    // zero goes to the third.
    if (N > 1 && E.Op == 0)
        E = TXlsxCondition{3, 0};
    if (N > 2 && S.Op == 0)
        S = TXlsxCondition{1, 0};
    const bool BothZero = E.Value == 0 && S.Value == 0;
    // With two sections and no conditions there is no third for zero, so the first takes it.
    if (N == 2 && E.Op == 3 && S.Op == 0 && BothZero)
        E.Op = 4;
    // 2 means that neither condition held; where there is no third section, the first is used.
    const int F = E.Holds(X) ? 0 : S.Holds(X) ? 1 : 2;
    const int Section = F < N ? F : 0;
    // True when the first section is limited to values below zero, as by "[<0]", or to those up to
    // zero, and the second does not overlap it. Such a section is taken to show the sign itself.
    const bool SignShown = BothZero
                           && ((E.Op == 1 && (S.Op == 0 || S.Op == 3 || S.Op == 4 || S.Op == 5))
                               || (E.Op == 2 && (S.Op == 0 || S.Op == 3)));
    // -5 in "0.00" needs a minus, but in "0;(0)" it goes to the second section, whose brackets
    // replace the sign.
    MinusNeeded = X < 0 && Section == 0 && F < N && !SignShown;
    return Section;
}

// Works in two passes over the tokens. The first gathers the flags, since whether "m" can be a
// date letter depends on the whole section; the second writes Picture for the formatters and Text
// for direct display.
TXlsxPicture BuildFormatPicture(const QString& Section, const QString& ValueText, double X)
{
    TXlsxPicture Result;
    quint8& Flags = Result.Flags;
    const std::vector<TXlsxTok> Tokens = TokenizeFormatSection(Section, X, Flags);
    bool OnlyCurrencyAndBlanks = !Tokens.empty();
    for (const TXlsxTok& Tok : Tokens) {
        const QChar K = Tok.Kind;
        if (K == u'c') {
            const QChar C = Tok.Text.isEmpty() ? QChar() : Tok.Text[0].toLower();
            if (C == u'@')
                Flags |= XlsxFlagText;
            else if (C == u'%')
                Flags |= XlsxFlagPercent;
            else if (C == u'#' || C == u'0' || C == u'?')
                Flags |= XlsxFlagNumeric;
            else if (C == u'd' || C == u'h' || C == u'm' || C == u's' || C == u'y')
                Flags |= XlsxFlagDate;
            if (C != u' ')
                OnlyCurrencyAndBlanks = false;
        } else if (K == u'e') {
            Flags |= XlsxFlagDate | XlsxFlagElapsed;
            OnlyCurrencyAndBlanks = false;
        } else if (K == u'g') {
            Flags |= XlsxFlagGeneral | XlsxFlagNumeric;
            OnlyCurrencyAndBlanks = false;
        } else if (K == u'p') {
            Flags |= XlsxFlagDate;
            OnlyCurrencyAndBlanks = false;
        } else if (K != u'$') {
            OnlyCurrencyAndBlanks = false;
        }
    }
    // A section of just currency symbols and blanks would hide the value, so a "#" placed in front
    // shows it.
    if (OnlyCurrencyAndBlanks && !(Flags & (XlsxFlagText | XlsxFlagDate | XlsxFlagNumeric))) {
        Flags |= XlsxFlagNumeric;
        Result.Picture = QStringLiteral("#");
    }
    // With "@" or General present, letters such as "d" or "s" do not make the section a date.
    if (Flags & (XlsxFlagText | XlsxFlagGeneral))
        Flags &= quint8(~(XlsxFlagDate | XlsxFlagElapsed));
    if (Tokens.empty())
        Flags |= XlsxFlagEmpty;

    // The bound keeps the count of units further down within 64 bits: 1e11 days in milliseconds
    // are 8.64e18.
    const bool DateMonths = (Flags & XlsxFlagDate) && std::fabs(X) < 1e11;
    // Fractions of a second are shown rounded, and the rounding may carry
    // into the seconds and beyond.
    int Digits = 0;
    for (qsizetype k = 0; DateMonths && Digits == 0 && k < qsizetype(Tokens.size()); ++k)
        Digits = SecondDigits(Tokens, k);
    const double SecondScale = 86400.0 * std::pow(10.0, Digits);
    if (Digits > 0)
        X = std::round(X * SecondScale) / SecondScale;
    // The date must be formatted from this rounded value. With one digit, 59.96 seconds become
    // 60.0, so the fraction reads 0 and the minute has to move on with it.
    Result.DateValue = X;
    for (qsizetype k = 0; k < qsizetype(Tokens.size()); ++k) {
        const TXlsxTok& Tok = Tokens[std::size_t(k)];
        const QChar K = Tok.Kind;
        if (K == u'l' || K == u'$') {
            Result.Picture += QuoteFormatLiteral(Tok.Text);
            Result.Text += Tok.Text;
        } else if (const int Shown = DateMonths ? SecondDigits(Tokens, k) : 0; Shown > 0) {
            // 12.34 seconds after midnight with "ss.00" are 1234 units, and the remainder by 100
            // gives ".34".
            const qint64 Units = std::llround(std::fabs(X) * SecondScale) % qint64(std::pow(10.0, Shown));
            const QString Fraction = u'.' + QString::number(Units).rightJustified(Shown, u'0');
            Result.Picture += u'"' + Fraction + u'"';
            Result.Text += Fraction;
            // Passes over the zeros; the loop's own step passes the point.
            k += Shown;
        } else if (K == u'c' && IsMonthLetter(Tok) && DateMonths) {
            qsizetype End = k;
            while (End < qsizetype(Tokens.size()) && IsMonthLetter(Tokens[std::size_t(End)]))
                ++End;
            const int Run = int(End - k);
            // One or two "m" are minutes when the nearest letter before is "h" or the nearest
            // after is "s", as in "h:mm" and "mm:ss". In "yyyy-mm" they are months, and three or
            // more always are.
            const bool Months =
                Run > 2 || (NearestLetter(Tokens, k - 1, -1) != u'h' && NearestLetter(Tokens, End, 1) != u's');
            Result.Picture += QString(Run, Months ? u'm' : u'n');
            Result.Text += QString(Run, u'm');
            k = End - 1;
        } else if (K == u'c') {
            // The float formatter has no blank-padding digit.
            const QString Char = Tok.Text == u"?" ? QStringLiteral("#") : Tok.Text;
            Result.Picture += Char;
            Result.Text += Tok.Text == u"@" ? ValueText : Char;
        } else if (K == u'e') {
            const QString Elapsed = ElapsedText(Tok, X);
            // Quoted, so that the date formatter copies the finished count as it stands.
            Result.Picture += u'"' + Elapsed + u'"';
            Result.Text += Elapsed;
        } else if (K == u'g') {
            Result.Picture += NumberPicture;
            Result.Text += ValueText;
        } else if (K == u'p') {
            Result.Picture += Tok.Text;
            Result.Text += Tok.Text;
        }
    }
    return Result;
}

QString FormatNumberValue(const QString& Code, double X, const QString& ValueText, const TFormatSettings& Settings,
                          int DateBase)
{
    const QStringList Sections = XlsxSplitSections(Code);
    bool MinusNeeded = false;
    int Index = SelectFormatSection(Sections, X, MinusNeeded);
    // Reached when "@" is the only section, for example; its text flag then returns ValueText in
    // place of the "@".
    if (Index < 0)
        Index = Sections.size() >= 4 ? 3 : int(Sections.size()) - 1;
    const TXlsxPicture P = BuildFormatPicture(Sections[Index], ValueText, X);
    // The order of these tests matters: an unknown bracket makes the other flags unreliable, and
    // text overrides a number or date.
    if (P.Flags & XlsxFlagUnknown)
        return FormatFloatDot(NumberPicture, X);
    if (P.Flags & XlsxFlagEmpty)
        return {};
    if (P.Flags & XlsxFlagText)
        return P.Text;
    if (P.Flags & XlsxFlagDate) {
        const bool Elapsed = P.Flags & XlsxFlagElapsed;
        // Elapsed time is a length, not a day in the calendar, so DateBase is not added.
        const double Date = Elapsed ? P.DateValue : P.DateValue + DateBase;
        // Beyond 9999-12-31, or not a number at all.
        if (!(std::fabs(Elapsed ? X : X + DateBase) < 2958466))
            return FormatFloatDot(NumberPicture, X);
        // The duration is formatted as a positive one with the minus in front, since the elapsed
        // count carries no sign.
        if (Elapsed && X < 0)
            return u'-' + FormatDateTime(P.Picture, -Date, Settings);
        return FormatDateTime(P.Picture, Date, Settings);
    }
    double V = X;
    if (P.Flags & XlsxFlagPercent)
        V *= 100;
    // The sign is dropped unless the section needs a minus, so -5 in "0;(0)" shows as "(5)".
    if (!(MinusNeeded && (P.Flags & XlsxFlagNumeric)))
        V = std::fabs(V);
    QString Fraction;
    // Tried with the original section, because the picture no longer tells "?" from "#".
    if (FormatFractionSection(Sections[Index], V, Fraction))
        return Fraction;
    QString Picture = P.Picture;
    // The commas have to leave the picture before it is used: 1,500,000 in "0.0,," is formatted as
    // 1.5 with "0.0".
    V /= std::pow(1000.0, DropScalingCommas(Picture));
    return FormatFloatDot(Picture, V);
}

QString SheetGeneralText(double Value, int Decimals)
{
    const QString Text = FormatFloatDot(QStringLiteral("0.") + QString(Decimals, u'#'), Value);
    // A small value that would round to zero is shown with an exponent, so a cell that is not zero
    // does not look like zero.
    if (Value != 0 && std::isfinite(Value) && (Text == u"0" || Text == u"-0"))
        return FormatFloatDot(QStringLiteral("0.####E+00"), Value);
    return Text;
}

QString FormatTextValue(const QString& Code, const QString& Text)
{
    const QStringList Sections = XlsxSplitSections(Code);
    const QString& Section = Sections.size() >= 4 ? Sections[3] : Sections.back();
    // Of four sections the last is for text. With fewer, the last one applies only if it holds
    // "@"; otherwise the text is shown as it is.
    if (Sections.size() < 4 && !HasTextPlaceholder(Section))
        return Text;
    // The 0 only fills the value argument; the result is read from P.Text, where "@" has become
    // the cell's text.
    const TXlsxPicture P = BuildFormatPicture(Section, Text, 0);
    return P.Flags & XlsxFlagUnknown ? Text : P.Text;
}
