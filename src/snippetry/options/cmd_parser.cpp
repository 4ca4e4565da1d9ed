#include "snippetry/options/cmd_parser.h"

#include <algorithm>

// ---- TToken ----

TToken::TToken(const QString& ASource, const TSysCharSet& ABlanks) : Blanks(ABlanks)
{
    SetSource(ASource);
}

void TToken::SetSource(const QString& ASource)
{
    FSource = ASource;
    L = int(FSource.size());
    N = 1;
    LastN = 1;
    Dest.clear();
}

QChar TToken::CurrentChar() const
{
    return N >= 1 && N <= L ? FSource[N - 1] : QChar();
}

QString TToken::MoveTo(int Pos)
{
    LastN = N;
    Pos = std::clamp(Pos, 1, L + 1);
    const QString Text = Pos > N ? FSource.mid(N - 1, Pos - N) : QString();
    N = Pos;
    return Text;
}

template <class TAccept>
QString TToken::SkipWhile(TAccept Accept, QChar BreakSymbol)
{
    int Pos = N;
    while (Pos <= L && Accept(FSource[Pos - 1])) {
        ++Pos;
        if (!BreakSymbol.isNull() && FSource[Pos - 2] == BreakSymbol)
            break;
    }
    return MoveTo(Pos);
}

QChar TToken::SkipChar()
{
    const QChar Ch = CurrentChar();
    MoveTo(N + 1);
    return Ch;
}

QString TToken::SkipBlanks(QChar BreakSymbol)
{
    return SkipWhile([this](QChar Ch) { return Blanks.Contains(Ch); }, BreakSymbol);
}

QString TToken::SkipToken()
{
    return SkipWhile([this](QChar Ch) { return !Blanks.Contains(Ch); });
}

QString TToken::SkipWord()
{
    SkipBlanks();
    return SkipToken();
}

QString TToken::SkipSymbol(int Length)
{
    if (N > L)
        return {};
    return MoveTo(N + std::max(Length, 0));
}

QString TToken::SkipSpace()
{
    return SkipWhile([](QChar Ch) { return Ch == u'\t' || Ch == u'\n' || Ch == u'\r' || Ch == u' '; });
}

QString TToken::SkipDigit()
{
    return SkipWhile([](QChar Ch) { return Ch == u'-' || Ch == u'.' || (Ch >= u'0' && Ch <= u'9'); });
}

QString TToken::SkipToTokenCase(const QString& Token, bool IncludeToken, Qt::CaseSensitivity Case, bool* Found)
{
    const qsizetype At = N <= L ? FSource.indexOf(Token, N - 1, Case) : -1;
    if (Found)
        *Found = At >= 0;
    if (At < 0)
        return MoveTo(L + 1);
    return MoveTo(int(At) + 1 + (IncludeToken ? int(Token.size()) : 0));
}

QString TToken::SkipToToken(const QString& Token, bool IncludeToken)
{
    return SkipToTokenCase(Token, IncludeToken, Qt::CaseSensitive, nullptr);
}

QString TToken::SkipToToken(const QString& Token, bool IncludeToken, bool& Found)
{
    return SkipToTokenCase(Token, IncludeToken, Qt::CaseSensitive, &Found);
}

QString TToken::SkipToTokenInsensitive(const QString& Token, bool IncludeToken)
{
    return SkipToTokenCase(Token, IncludeToken, Qt::CaseInsensitive, nullptr);
}

QString TToken::SkipToEOL()
{
    bool Found = false;
    QString Line = SkipToToken(tkEOL, true, Found);
    if (Found)
        Line.chop(tkEOL.size());
    return Line;
}

QString TToken::SkipToEOF()
{
    return MoveTo(L + 1);
}

void TToken::SkipHTMLTags()
{
    SkipBlanks();
    bool Found = true;
    while (CurrentChar() == u'<' && !Eof() && Found) {
        SkipToToken(QStringLiteral(">"), true, Found);
        SkipBlanks();
    }
}

bool TToken::PriorToToken(const QString& Token, bool IncludeToken)
{
    // The token must end before the cursor: it starts at N - 1 - length at
    // the latest (0-based).
    const int Latest = std::min(N, L + 1) - 1 - int(Token.size());
    const qsizetype At = Latest >= 0 && !Token.isEmpty() ? FSource.lastIndexOf(Token, Latest) : -1;
    if (At < 0)
        return false;
    N = int(At) + 1 + (IncludeToken ? 0 : int(Token.size()));
    return true;
}

QString TToken::PriorToken()
{
    const int End = std::min(N, L);
    while (N > 0 && (N > L || !IsBlank(N)))
        --N;
    return End > N ? FSource.mid(N, End - N) : QString();
}

QString TToken::Collect(const QString& Text)
{
    Dest += Text;
    return Text;
}

QString TToken::CopyBlanks(QChar BreakSymbol)
{
    return Collect(SkipBlanks(BreakSymbol));
}

QString TToken::CopyToken()
{
    return Collect(SkipToken());
}

QString TToken::CopySymbol()
{
    return Collect(SkipSymbol(1));
}

QString TToken::CopySpace()
{
    return Collect(SkipSpace());
}

QString TToken::CopyToToken(const QString& Token, bool IncludeToken)
{
    return Collect(SkipToToken(Token, IncludeToken));
}

QString TToken::CopyToEOL()
{
    return Collect(SkipToEOL());
}

QString TToken::CopyToEOF()
{
    return Collect(SkipToEOF());
}

QString TToken::CopyLast()
{
    return Collect(N > LastN ? FSource.mid(LastN - 1, N - LastN) : QString());
}

QString TToken::CopyLast(const QString& SPrior)
{
    Dest += SPrior;
    return CopyLast();
}

// ---- TCmdParser ----

TCmdParser::TCmdParser(const QStringList& Keys, const QString& Cmd) : FCmd(Cmd)
{
    for (const QString& Line : Keys) {
        const bool Switch = Line.startsWith(u'-');
        FKeys.push_back({Switch ? Line.mid(1) : Line, Switch});
    }
}

const TCmdParser::TKey* TCmdParser::FindKey(const QString& Name) const
{
    const auto It = std::find_if(FKeys.begin(), FKeys.end(),
                                 [&](const TKey& Key) { return Key.Name.compare(Name, Qt::CaseInsensitive) == 0; });
    return It != FKeys.end() ? &*It : nullptr;
}

// The longest leading part of Token that is a key name; its length in Length.
const TCmdParser::TKey* TCmdParser::FindKeyPrefix(const QString& Token, int& Length) const
{
    for (Length = int(Token.size()); Length > 0; --Length)
        if (const TKey* Key = FindKey(Token.left(Length)))
            return Key;
    return nullptr;
}

// A "/" starts a key only when a known key name follows it: "/" also starts
// every absolute path, and "/home/x.pdf" is a source, not a key.
bool TCmdParser::NextIsKey(const TToken& Token) const
{
    TToken Ahead(Token.Source(), Token.Blanks);
    Ahead.N = Token.N + 1;
    return FindKey(Ahead.SkipToken()) != nullptr;
}

namespace {

// The text up to the next double quote, which is consumed; without one, the
// rest. Two double quotes in a row stand for one inside the text.
QString ReadQuoted(TToken& Token)
{
    QString Result;
    for (;;) {
        bool Closed = false;
        const QString Text = Token.SkipToToken(QStringLiteral("\""), true, Closed);
        if (!Closed)
            return Result + Text;
        Result += Text.chopped(1);
        if (Token.CurrentChar() != u'"')
            return Result;
        Result += Token.SkipChar();
    }
}

}  // namespace

void TCmdParser::Execute()
{
    FParams.clear();
    FUnknowParams = -1;
    int Position = 0;  // the program name is position 0 and gives no line
    bool KeySeen = false;
    const auto AddPositional = [&](const QString& Value) {
        if (Position > 0 && !Value.isEmpty())
            FParams.append(u'%' + QString::number(Position) + u'=' + Value);
        ++Position;
        if (!KeySeen)
            ++FUnknowParams;
    };

    TToken Token(FCmd, TSysCharSet{' ', '"', '-'});
    while (!Token.Eof()) {
        QString Pre = Token.SkipBlanks();
        bool KeyLike = Pre.contains(u'-');
        if (Token.CurrentChar() == u'/' && NextIsKey(Token)) {
            Pre += Token.SkipChar();
            KeyLike = true;
        }

        if (Pre.contains(u'"')) {
            AddPositional(ReadQuoted(Token));
            continue;
        }

        const QString Name = Token.SkipToken();
        if (Token.Eof() && Name.isEmpty())
            break;

        if (const TKey* Key = FindKey(Name)) {
            KeySeen = true;
            if (Key->Switch) {
                // The blanks after a switch stay for the next argument: they
                // tell whether it is a key or a quoted value.
                FParams.append(u'-' + Name + u'=');
                continue;
            }
            const QString Blanks = Token.SkipBlanks(u'"').trimmed();
            if (Blanks.startsWith(u'"')) {
                FParams.append(Name + u'=' + ReadQuoted(Token));
                continue;
            }
            const QString Value = Blanks == u"-" ? u'-' + Token.SkipToken() : Token.SkipToken();
            FParams.append(Name + u'=' + Value);
            if (Key->Name.compare(QLatin1String("list"), Qt::CaseInsensitive) == 0
                || Key->Name.compare(QLatin1String("l"), Qt::CaseInsensitive) == 0) {
                KeySeen = false;
                ++FUnknowParams;
                ++Position;
            }
            continue;
        }

        if (KeyLike) {
            int Length = 0;
            if (FindKeyPrefix(Name, Length))
                FParams.append(Name.left(Length) + u'=' + Name.mid(Length));
            else if (FParams.isEmpty())
                throw EInvalidParam(QStringLiteral("Unknown param ") + Name);
            else
                FParams.last() += u'-' + Name;  // a value cut apart at its dashes
            continue;
        }

        AddPositional(Name);
    }
}
