#include "pressbench/office/base/link_safety.h"

#include "pressbench/dom/ht_entities.h"

QString URLScheme(QStringView URL)
{
    QString Scheme;
    for (const QChar C : URL) {
        const char16_t U = C.unicode();
        if (U == u'\t' || U == u'\r' || U == u'\n')
            continue;
        if (U <= u' ' && Scheme.isEmpty())
            continue;
        if ((U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z')) {
            Scheme += QChar(U | 0x20);
            continue;
        }
        if (!Scheme.isEmpty() && ((U >= u'0' && U <= u'9') || U == u'+' || U == u'-' || U == u'.')) {
            Scheme += C;
            continue;
        }
        if (U == u':')
            return Scheme;
        return QString();
    }
    return QString();
}

bool IsScriptURLScheme(QStringView URL)
{
    const QString Scheme = URLScheme(URL);
    return Scheme == u"javascript" || Scheme == u"vbscript" || Scheme == u"data";
}

QString SafeLinkTarget(QStringView Target)
{
    const QString Scheme = URLScheme(Target);
    if (!Scheme.isEmpty() && Scheme != u"http" && Scheme != u"https" && Scheme != u"mailto" && Scheme != u"tel"
        && Scheme != u"ftp")
        return QString();
    QString Clean;
    for (const QChar C : Target)
        if (C != u'\t' && C != u'\n' && C != u'\r')
            Clean += C;
    QString Result;
    EscapeHTMLText(Clean, -1, Result);
    return Result;
}
