/*
 * Formats and checks numbers for the VML classes' CSS, and keeps per-document results that are
 * costly to work out. VmlCaches hands out one shared record per document, so page widths found for
 * one shape serve the next, and CollectShapeTypes fills a set of texts that can be looked up by
 * tree and shape type.
 */
#include "pressbench/office/docx/vml/vml_support.h"

#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/vml/vml_nodes.h"

#include "platform/core/errors.h"

#include <cmath>

QString VmlPx(double Value, int Digits)
{
    return FloatToStrDec(Digits, Value) + QStringLiteral("px");
}

QString VmlCutAtBracket(const QString& Text, bool Trim)
{
    const qsizetype Bracket = Text.indexOf(u'[');
    if (Bracket < 0)
        return Text;
    return Trim ? Text.left(Bracket).trimmed() : Text.left(Bracket);
}

bool IsVmlCssNumber(const QString& Text)
{
    const QString T = Text.trimmed();
    if (T.isEmpty() || !IsSafeCssValue(T))
        return false;
    bool Ok = false;
    const double Value = T.toDouble(&Ok);
    return Ok && std::isfinite(Value);
}

double VmlStrictFloat(const QString& Text)
{
    bool Ok = false;
    const double Value = Text.trimmed().toDouble(&Ok);
    if (!Ok || !std::isfinite(Value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
    return Value;
}

TDOCXVmlCaches& VmlCaches(TDOCXDocument& Document)
{
    if (!Document.VmlState)
        Document.VmlState = std::make_shared<TDOCXVmlCaches>();
    // The cast is unchecked, so VmlState must hold nothing but a TDOCXVmlCaches.
    return *static_cast<TDOCXVmlCaches*>(Document.VmlState.get());
}

void CollectShapeTypes(const THtNode* Root, const QString& Key, QSet<QString>& Cache)
{
    // The tree's depth is bounded by the XML parser's cap.
    for (int i = 0, n = Root->Count(); i < n; ++i) {
        const THtNode* Child = Root->GetNode(i);
        if (Child->Tag() != u"v:shapetype") {
            if (Child->Count() > 0)
                CollectShapeTypes(Child, Key, Cache);
            continue;
        }
        const QString Prefix = Key + u'|' + Child->GetAttribute(u"id") + u'|';
        // The first shape type with an id wins. Both endings are tested, since a second one may
        // differ in "filled"; "1" records an unfilled type.
        if (!Cache.contains(Prefix + u'1') && !Cache.contains(Prefix + u'0'))
            Cache.insert(Prefix + (IsVmlFalse(Child->GetAttribute(u"filled")) ? u'1' : u'0'));
    }
}
