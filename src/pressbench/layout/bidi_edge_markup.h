#pragma once
// The markup tests that decide whether an inline element's decorations
// follow content left at the end of a reordered line: attribute names and
// tags compared without case, inline styles read as compiled declarations.

#include <QHash>
#include <QString>
#include <QStringView>

class TElement;

// Whether E has the attribute Name, compared without case (documents read
// as XML keep names as written); its value goes to Value.
bool AttributeNoCase(const TElement* E, QStringView Name, QString* Value = nullptr);

// The declarations of a style attribute as the style compiler reads them.
struct THtInlineDeclarations
{
    QHash<QString, QString> Values;  // property name -> value, lower case, no priority
    bool HasVar = false;
    QString Value(const QString& Name) const { return Values.value(Name); }
};
THtInlineDeclarations InlineDeclarations(const TElement* E);

// No popover, hidden only until found, no template-like tag, and an inline
// style without var(), vertical writing, other floats, generated images
// or a block-like display.
bool IsPlainMarkup(const TElement* E);

// The element paints something of its own round its content: border,
// padding, background, outline, shadow, opacity or a filter.
bool IsDecorated(const TElement* E);
