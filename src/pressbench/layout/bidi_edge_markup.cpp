/*
 * Answers questions about an element's markup from its attributes, tag and inline style.
 * InlineDeclarations runs the style attribute through the CSS parser and compiler, and
 * IsPlainMarkup judges the resulting values as lower-case text. IsDecorated looks at the element's
 * computed style and box instead.
 */
#include "pressbench/layout/bidi_edge_markup.h"

#include "pressbench/css/css_parser.h"
#include "pressbench/dom/node_attributes.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace {

bool TagIs(const TElement* E, std::initializer_list<const char*> Tags)
{
    return std::any_of(Tags.begin(), Tags.end(),
                       [&](const char* T) { return E->Tag().compare(QLatin1String(T), Qt::CaseInsensitive) == 0; });
}

// "name:value !important;" -> "value", lower case.
QString DeclaredValue(const TCSSValue& V)
{
    // "float: LEFT !important;" becomes "left". Text without a colon is kept whole, since indexOf
    // then gives -1 and mid starts at 0.
    QString D = V.AsString();
    D = D.mid(D.indexOf(u':') + 1);
    if (D.endsWith(u';'))
        D.chop(1);
    if (const qsizetype Bang = D.indexOf(u'!'); Bang >= 0)
        D.truncate(Bang);
    return D.trimmed().toLower();
}

}  // namespace

bool AttributeNoCase(const TElement* E, QStringView Name, QString* Value)
{
    if (const THtAttributes* List = E->Attributes())
        for (const THtAttribute& A : List->List())
            if (A.Name.compare(Name, Qt::CaseInsensitive) == 0) {
                // The first match wins, and Value is left untouched when the attribute is missing,
                // so callers can preset it.
                if (Value)
                    *Value = A.Value;
                return true;
            }
    return false;
}

THtInlineDeclarations InlineDeclarations(const TElement* E)
{
    THtInlineDeclarations Result;
    QString Text;
    if (!AttributeNoCase(E, u"style", &Text) || Text.trimmed().isEmpty())
        return Result;
    try {
        TCSSParser Parser(Text, true);
        Parser.Section = std::make_unique<TCSSSection>(true);
        Parser.ReadDeclarations();
        Parser.Section->Compile();
        // Values are copied only after the whole style has been parsed and compiled, so a parser
        // error leaves Result empty, not half filled. HasVar stays set once any compiled value has
        // it, and a later value of the same name replaces an earlier one.
        for (const TCSSValue& V : Parser.Section->CompiledValues) {
            Result.HasVar = Result.HasVar || V.HasVar;
            Result.Values.insert(V.Name, DeclaredValue(V));
        }
    } catch (const ECSSParserError&) {
        // An unreadable style declares nothing.
    }
    return Result;
}

bool IsPlainMarkup(const TElement* E)
{
    // The mere presence of popover rules the element out, while hidden depends on its value:
    // "until-found" passes, an empty value doesn't.
    QString Hidden;
    if (AttributeNoCase(E, u"popover")
        || (AttributeNoCase(E, u"hidden", &Hidden) && Hidden.trimmed().toLower() != u"until-found")
        || TagIs(E, {"noscript", "template", "dialog", "audio", "rp", "noembed"}))
        return false;
    const THtInlineDeclarations D = InlineDeclarations(E);
    const QString Writing = D.Value(QStringLiteral("writing-mode"));
    const QString Float = D.Value(QStringLiteral("float"));
    const QString Content = D.Value(QStringLiteral("content"));
    const QString Display = D.Value(QStringLiteral("display"));
    const bool BlockLike = Display == u"block" || Display == u"list-item" || Display == u"flex" || Display == u"grid"
                           || Display == u"flow-root" || Display.startsWith(u"table");
    // A property that the style attribute doesn't declare comes back as an empty string and
    // passes. Only inline declarations count here: a float or display from a style sheet isn't
    // seen.
    return !D.HasVar && (Writing.isEmpty() || Writing.startsWith(u"horizontal"))
           && (Float.isEmpty() || Float == u"none" || Float == u"left" || Float == u"right")
           && !Content.contains(u"url(") && !Content.contains(u"image") && !Content.contains(u"gradient") && !BlockLike;
}

bool IsDecorated(const TElement* E)
{
    // These tags answer no before the style is looked at, whatever borders or background they
    // have.
    if (TagIs(E, {"slot", "area", "param", "basefont", "embed", "math"}))
        return false;
    TElementStyle* S = E->Style();
    if (!S)
        return false;
    return E->InnerDeltaX() > 0 || E->InnerDeltaY() > 0 || S->BackgroundPresent() || S->OutlineVisible()
           || !S->NoShadow() || S->Opacity() < 1 || S->Filter();
}
