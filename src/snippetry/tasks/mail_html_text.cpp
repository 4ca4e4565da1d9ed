#include "snippetry/tasks/mail_html_text.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype MaxBlankRun = 1000;
const QString PageBreak = QStringLiteral("<div style=\"page-break-before: always\" />");
const QString LinkDelimiters = QStringLiteral("\t\n\r \"'<>");

void AppendPercent(QString& Out, uchar Byte)
{
    static const char Hex[] = "0123456789ABCDEF";
    Out += u'%';
    Out += QLatin1Char(Hex[Byte >> 4]);
    Out += QLatin1Char(Hex[Byte & 15]);
}

bool IsHex(char C)
{
    return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}

bool IsBlankLine(const QString& Line)
{
    for (QChar C : Line)
        if (C != u' ' && C != u'\t')
            return false;
    return true;
}

qsizetype SkipWhile(const QString& S, qsizetype From, bool Delimiter)
{
    while (From < S.size() && LinkDelimiters.contains(S[From]) == Delimiter)
        ++From;
    return From;
}

QString LinkPass(const QString& Body, const QString& Prefix)
{
    QString Out;
    qsizetype Pos = 0;
    for (qsizetype At; (At = Body.indexOf(Prefix, Pos, Qt::CaseSensitive)) >= 0;) {
        Out += QStringView(Body).mid(Pos, At - Pos);
        const qsizetype End = SkipWhile(Body, At + Prefix.size(), false);
        const QChar Before = At > 0 ? Body[At - 1] : QChar();
        if (Before == u'"' || Before == u'\'' || Before == u'=') {
            Out += QStringView(Body).mid(At, End - At);
            Pos = End;
            continue;
        }
        const qsizetype RunEnd = SkipWhile(Body, End, true);
        const QString Address = Body.mid(At, End - At);
        const QString Run = Body.mid(End, RunEnd - End);
        if (!Run.contains(u'>')) {
            Out +=
                QStringLiteral("<A HRef='") + Address + QStringLiteral("'>") + Address + QStringLiteral("</A>") + Run;
            Pos = RunEnd;
            continue;
        }
        qsizetype Next = Body.indexOf(u'<', RunEnd);
        if (Next < 0)
            Next = Body.size();
        Out += QStringView(Body).mid(At, Next - At);
        Pos = Next;
    }
    Out += QStringView(Body).mid(Pos);
    return Out;
}

}  // namespace

QString FileURLEncode(const QString& Text)
{
    static const QByteArray Reserved = QByteArrayLiteral("%\"`#&+-<>?^{|}");
    QString Out;
    for (const char C : Text.toUtf8()) {
        const auto Byte = static_cast<uchar>(C);
        if (Byte < '!' || Byte > '~' || Reserved.contains(C))
            AppendPercent(Out, Byte);
        else
            Out += QLatin1Char(C);
    }
    return Out;
}

QString MailLink(const QString& Text)
{
    static const QByteArray Unsafe = QByteArrayLiteral(" \"<>#{}|\\^[]`");
    const QByteArray Bytes = Text.toUtf8();
    QString Out = QStringLiteral("mailto:");
    for (qsizetype I = 0; I < Bytes.size(); ++I) {
        const char C = Bytes[I];
        const auto Byte = static_cast<uchar>(C);
        const bool Escaped = C == '%' && I + 2 < Bytes.size() && IsHex(Bytes[I + 1]) && IsHex(Bytes[I + 2]);
        if (Byte < '!' || Byte > '~' || Unsafe.contains(C) || (C == '%' && !Escaped))
            AppendPercent(Out, Byte);
        else
            Out += QLatin1Char(C);
    }
    return Out;
}

QString HTMLEncodeText(const QString& Text)
{
    const qsizetype Nul = Text.indexOf(QChar(0));
    QString Out;
    Out.reserve(Text.size());
    for (QChar C : QStringView(Text).left(Nul < 0 ? Text.size() : Nul)) {
        switch (C.unicode()) {
        case u'"': Out += QStringLiteral("&quot;"); break;
        case u'&': Out += QStringLiteral("&amp;"); break;
        case u'<': Out += QStringLiteral("&lt;"); break;
        case u'>': Out += QStringLiteral("&gt;"); break;
        default: Out += C;
        }
    }
    return Out;
}

QString RemoveBackslashes(const QString& Text)
{
    QString Out = Text;
    for (qsizetype I = 0; I + 1 < Out.size(); ++I)
        if (Out[I] == u'\\')
            Out.remove(I, 1);  // a backslash moving into place is kept and passed
    return Out;
}

QString PrepareMeta(const QString& Body)
{
    static const QRegularExpression Fonts(QStringLiteral("([:,][\\s]*)(Arial|Verdana|Helvetica)([\\s]*[},])"));
    QString Out = Body;
    const qsizetype Meta = Out.indexOf(QStringLiteral("<meta http-equiv=\"Content-Type\""), 0, Qt::CaseInsensitive);
    if (Meta >= 0) {
        const qsizetype Close = Out.indexOf(u'>', Meta);
        Out.remove(Meta, (Close < 0 ? Out.size() : Close + 1) - Meta);
    }
    Out.replace(Fonts, QStringLiteral("\\1Arial Unicode MS\\3"));
    return Out;
}

QString InsertWebLinks(const QString& Body)
{
    return LinkPass(LinkPass(Body, QStringLiteral("http://")), QStringLiteral("https://"));
}

QString InsertPageBreaks(const QString& Body, const QString& Pattern, bool After)
{
    if (Pattern.isEmpty())
        return Body;
    const QRegularExpression Breaks(u'(' + Pattern + u')');
    if (!Breaks.isValid())
        return Body;
    QString Out;
    qsizetype Pos = 0;
    for (QRegularExpressionMatchIterator It = Breaks.globalMatch(Body); It.hasNext();) {
        const QRegularExpressionMatch Match = It.next();
        if (Match.capturedLength() == 0)
            continue;
        Out += QStringView(Body).mid(Pos, Match.capturedStart() - Pos);
        Out += After ? Match.captured() + PageBreak : PageBreak + Match.captured();
        Pos = Match.capturedEnd();
    }
    Out += QStringView(Body).mid(Pos);
    return Out;
}

QString ReplaceImageReference(const QString& Body, const QString& Reference, const QString& Target)
{
    if (Reference.isEmpty())
        return Body;
    const QString Quoted = u'"' + QString(Target).replace(u'"', QStringLiteral("\"\"")) + u'"';
    QString Out;
    qsizetype Pos = 0;
    for (qsizetype At; (At = Body.indexOf(Reference, Pos, Qt::CaseInsensitive)) >= 0;) {
        Out += QStringView(Body).mid(Pos, At - Pos);
        Out += At == 0 || Body[At - 1] == u'"' ? Target : Quoted;
        Pos = At + Reference.size();
    }
    Out += QStringView(Body).mid(Pos);
    return Out;
}

QString TextLinesToHTML(const QStringList& Lines)
{
    QStringList Kept;
    qsizetype Run = 0;
    auto CutRun = [&] {
        // The run's first line stays; the rest were never kept past the limit.
        Kept.resize(Kept.size() - (std::min(Run, MaxBlankRun) - 1));
    };
    for (const QString& Line : Lines) {
        if (IsBlankLine(Line)) {
            if (++Run <= MaxBlankRun)
                Kept.append(HTMLEncodeText(Line));
            continue;
        }
        if (Run > MaxBlankRun)
            CutRun();
        Run = 0;
        Kept.append(HTMLEncodeText(Line));
    }
    if (Run >= 2)
        CutRun();
    QString Out;
    for (const QString& Line : std::as_const(Kept))
        Out += Line + QStringLiteral("<br>\r\n");
    return Out;
}
