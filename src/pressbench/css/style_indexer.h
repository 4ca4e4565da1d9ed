#pragma once
// Gives each distinct combination of text properties of a converted
// document a generated class ("f0", "f1", ...) and writes the classes as one
// CSS text for the document's style element. The values come from the
// documents being converted, so they are written escaped: nothing they hold
// can end a rule or the style element.

#include "pressbench/css/css_style_set.h"

#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_fast_string.h"

#include <QString>
#include <QStringView>

#include <array>

class TCSSStyleIndexerItem
{
public:
    QString Key;           // the identity of the style
    QString Declarations;  // the class body
    QString ClassName;
    // The values a text-style class was made from (font-family as stored).
    QString FontFamily;
    QString FontSize;
    QString Color;
    QString BackgroundColor;
    QString LineHeight;

    std::array<const QString*, 5> TextValues() const
    {
        return {&FontFamily, &FontSize, &Color, &BackgroundColor, &LineHeight};
    }
};

// An alias name and the class it stands for.
class TStringRec2
{
public:
    QString Name;
    QString Value;
};

class TStyleIndexer
{
public:
    TStyleIndexer();
    TStyleIndexer(const TStyleIndexer&) = delete;
    TStyleIndexer& operator=(const TStyleIndexer&) = delete;

    // Moves font-family, font-size, color, background-color and line-height
    // of Set into a class (emptying them in Set); ClassName is empty when Set
    // has none of them.
    void IndexTextStyle(TCSSStyleSet& Set, QString& ClassName);
    // The same for the SVG properties font-family, font-size, fill,
    // font-weight and font-style.
    void IndexSvgStyle(TCSSStyleSet& Set, QString& ClassName);
    // The class whose body is Text, made when missing (named Name when
    // given); a different Name for an existing body becomes an alias.
    void GetClass(const QString& Text, const QString& Name, QString& ClassName);
    // The class an alias stands for, or Name itself.
    QString MapName(const QString& Name) const;
    // A class combining ClassB over ClassA, or empty when ClassB changes no
    // value ClassA sets.
    void GetDelta(const QString& ClassA, const QString& ClassB, QString& ClassName);
    // The combined class whenever ClassB is given and differs; else ClassA.
    void GetDeltaOrSelf(const QString& ClassA, const QString& ClassB, QString& ClassName);

    // ".name{declarations}" CR LF per class.
    void WriteCSS(TFastString& Builder) const;
    QString AsString() const;

    int Counter = 0;  // number of the next generated name

private:
    struct TPropertyRow;
    void IndexStyle(TCSSStyleSet& Set, const TPropertyRow (&Rows)[5], bool TextStyle, QString& ClassName);
    void Delta(const QString& ClassA, const QString& ClassB, bool Force, QString& ClassName);
    QString NextName() { return u'f' + QString::number(Counter++); }

    THtObjectDictionary<TCSSStyleIndexerItem> ByText;
    THtObjectDictionary<TCSSStyleIndexerItem> ByClass;  // text-style items only; not owning
    THtObjectDictionary<TStringRec2> Aliases;
};
