#include "pressbench/office/base/link_safety.h"

#include <QString>

bool IsScriptURLScheme(QStringView URL)
{
    QString Scheme;
    for (const QChar C : URL) {
        const char16_t U = C.unicode();
        if (U == u'\t' || U == u'\r' || U == u'\n')
            continue;
        if (U == u' ' && Scheme.isEmpty())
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
            return Scheme == u"javascript" || Scheme == u"vbscript" || Scheme == u"data";
        return false;
    }
    return false;
}
