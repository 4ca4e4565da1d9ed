/*
 * Turns values into source text for Python, batch or VBScript. LiteralStyleOf maps a macro's
 * format part to a style; CodeLiteral then escapes a single value, and CodeCommandLine a whole
 * command line. Python builds its command line from the separate arguments, the other styles from
 * the finished line. The functions share no state.
 */
#include "snippetry/wizard/code_literals.h"

namespace {

// For example, it's becomes 'it\'s', and an empty value becomes ''.
QString PythonLiteral(const QString& Value)
{
    QString Result = QStringLiteral("'");
    for (const QChar C : Value) {
        switch (C.unicode()) {
        case '\\': Result += QStringLiteral("\\\\"); break;
        case '\'': Result += QStringLiteral("\\'"); break;
        case '\n': Result += QStringLiteral("\\n"); break;
        case '\r': Result += QStringLiteral("\\r"); break;
        case '\t': Result += QStringLiteral("\\t"); break;
        default:
            if (C.unicode() < 0x20 || C.unicode() == 0x7F || C.category() == QChar::Other_Control
                || C.category() == QChar::Separator_Line || C.category() == QChar::Separator_Paragraph)
                Result += QStringLiteral("\\u%1").arg(uint(C.unicode()), 4, 16, QChar(u'0'));
            else
                Result += C;
        }
    }
    return Result + u'\'';
}

// A batch line ends at a line break and expands "%" even inside quotes.
QString BatchText(const QString& Value)
{
    QString Result = Value;
    // The pair is replaced first so that CR LF gives one blank; handled singly it would give two.
    Result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    Result.replace(u'\r', u' ').replace(u'\n', u' ');
    return Result.replace(u'%', QStringLiteral("%%"));
}

QString BatchLiteral(const QString& Value)
{
    // The copy is needed because replace changes its string in place. The text say "5%" becomes
    // "say ""5%%""".
    return u'"' + BatchText(QString(Value).replace(u'"', QStringLiteral("\"\""))) + u'"';
}

// A string expression: runs of printable ASCII in double quotes (a quote
// doubled), every other character through ChrW(), so the script's own
// encoding does not matter.
QString VBScriptLiteral(const QString& Value)
{
    // bInRun tells whether Run holds text that still needs its quotes. For a, line feed, b the
    // parts are "a", ChrW(10) and "b", joined by " & ".
    QStringList Parts;
    QString Run;
    bool bInRun = false;
    for (const QChar C : Value) {
        if (C.unicode() < 0x20 || C.unicode() > 0x7E) {
            if (bInRun)
                Parts << u'"' + Run + u'"';
            Run.clear();
            bInRun = false;
            // A character outside the 16-bit range takes two calls, one for each surrogate:
            // U+1F600 gives ChrW(55357) & ChrW(56832).
            Parts << QStringLiteral("ChrW(%1)").arg(uint(C.unicode()));
            continue;
        }
        bInRun = true;
        Run += C == u'"' ? QStringLiteral("\"\"") : QString(C);
    }
    // An empty value has made no part yet and still needs one, so it becomes "" and remains a
    // valid expression.
    if (bInRun || Parts.isEmpty())
        Parts << u'"' + Run + u'"';
    return Parts.join(QStringLiteral(" & "));
}

QString JoinLiterals(TLiteralStyle Style, const QStringList& Arguments, const QString& Separator)
{
    // With Python style, the arguments a and b c give 'a', 'b c'. No arguments give empty text.
    QStringList Literals;
    for (const QString& Argument : Arguments)
        Literals << CodeLiteral(Style, Argument);
    return Literals.join(Separator);
}

}  // namespace

TLiteralStyle LiteralStyleOf(const QString& Format)
{
    const QString Name = Format.trimmed().toLower();
    if (Name == QLatin1String("py"))
        return TLiteralStyle::Python;
    if (Name == QLatin1String("bat"))
        return TLiteralStyle::Batch;
    if (Name == QLatin1String("vbs"))
        return TLiteralStyle::VBScript;
    return TLiteralStyle::Text;
}

QString CodeLiteral(TLiteralStyle Style, const QString& Value)
{
    switch (Style) {
    case TLiteralStyle::Python: return PythonLiteral(Value);
    case TLiteralStyle::Batch: return BatchLiteral(Value);
    case TLiteralStyle::VBScript: return VBScriptLiteral(Value);
    case TLiteralStyle::Text: break;
    }
    return Value;
}

QString CodeCommandLine(TLiteralStyle Style, const QStringList& Arguments, const QString& Line)
{
    switch (Style) {
    case TLiteralStyle::Python: return JoinLiterals(Style, Arguments, QStringLiteral(", "));
    case TLiteralStyle::Batch: return BatchText(Line);
    case TLiteralStyle::VBScript: return VBScriptLiteral(Line);
    case TLiteralStyle::Text: break;
    }
    return Line;
}
