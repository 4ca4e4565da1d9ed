// TStyledHTMLNode::ParseAttribute: presentational attributes become
// declarations (hints while the node is parsing them as hints).

#include "pressbench/css/presentational_hints.h"

#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/css_value_readers.h"
#include "pressbench/css/styled_node.h"

#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_tokenizer.h"

#include <QMetaEnum>
#include <QStringList>

#include <array>

namespace {

// Lower must already be in lower case, as the comparison is exact. Generic names have to stay
// unquoted in CSS, where a quoted "serif" would mean a font of that name.
bool IsGenericFamily(const QString& Lower)
{
    static const std::array<QStringView, 6> Generic{u"serif",   u"sans-serif", u"monospace",
                                                    u"cursive", u"fantasy",    u"system-ui"};
    return std::find(Generic.begin(), Generic.end(), QStringView(Lower)) != Generic.end();
}

QString Quoted(const QString& Name, QChar Quote)
{
    return Quote + Name + Quote;
}

// Removes one matching pair of quotes and trims on both sides of it. A single quote character or
// an unequal pair stays in the name.
QString UnquotedItem(QString Item)
{
    Item = Item.trimmed();
    if (Item.size() >= 2 && (Item.front() == u'\'' || Item.front() == u'"') && Item.back() == Item.front())
        Item = Item.mid(1, Item.size() - 2).trimmed();
    return Item;
}

}  // namespace

// Builds a CSS family list from a face attribute: Arial, "Times New Roman", SERIF becomes 'Arial',
// 'Times New Roman', serif. A value without a comma is quoted as a whole, except for monospace.
QString FaceAttrToFontFamily(const QString& Value)
{
    if (!Value.contains(u',')) {
        if (HtAsciiLower(Value.trimmed()) == u"monospace")
            return QStringLiteral("monospace");
        return Quoted(Value, u'\'');
    }
    QStringList Names;
    for (const QString& Part : Value.split(u',')) {
        const QString Item = UnquotedItem(Part);
        // Skips the gaps that doubled or trailing commas leave.
        if (Item.isEmpty())
            continue;
        const QString Lower = HtAsciiLower(Item);
        if (IsGenericFamily(Lower))
            Names << Lower;
        else
            Names << Quoted(Item, Item.contains(u'\'') ? u'"' : u'\'');
    }
    // A value of nothing but commas and blanks yields no names and is quoted whole, so the
    // declaration never ends up empty.
    return Names.isEmpty() ? Quoted(Value, u'\'') : Names.join(QStringLiteral(", "));
}

// Param is compared exactly and so has to arrive in lower case; an attribute without a branch is
// ignored. Most branches add declarations, while class, id and style update the node itself.
void TStyledHTMLNode::ParseAttribute(const QString& Param, const QString& Value)
{
    auto Declare = [this](const QString& Name, const QString& V) { AddVirtualCSS2(Name, V); };
    const bool Body = Tag() == u"body";
    const QString Px = Value + QStringLiteral("px");
    if (Param == u"align") {
        // A table is left out because its align attribute places the table and not its text. A
        // value starting with "c" becomes the separate keyword "xcenter", so it can be told from a
        // text-align of "center".
        if (Tag() != u"table" && !Value.isEmpty())
            Declare(QStringLiteral("text-align"), Value.front().toLower() == u'c' ? QStringLiteral("xcenter") : Value);
    } else if (Param == u"background") {
        if (!Value.isEmpty())
            Declare(QStringLiteral("background-image"), QStringLiteral("url(\"") + Value + QStringLiteral("\")"));
    } else if (Param == u"bgcolor" || Param == u"color") {
        if (!Value.isEmpty())
            Declare(Param == u"color" ? QStringLiteral("color") : QStringLiteral("background-color"), Value);
    } else if (Param == u"class") {
        if (Value.contains(u' '))
            Flags.Include(efMultiClass);
        UpdateClasses();
        // A changed class list can alter which rules match, so the style is marked as changed
        // although nothing is declared.
        StyleChanged(true);
    } else if (Param == u"contenteditable") {
        Declare(QStringLiteral("contenteditable"), Value);
    } else if (Param == u"dir") {
        if (!Value.isEmpty())
            Declare(QStringLiteral("direction"), Value.toLower());
    } else if (Param == u"face" || Param == u"family") {
        Declare(QStringLiteral("font-family"), FaceAttrToFontFamily(Value));
    } else if (Param == u"height" || Param == u"width") {
        const bool IsWidth = Param == u"width";
        Declare(Param, HtmlLengthAttrToCSS(Value, Tag(), IsWidth));
    } else if (Param == u"id") {
        SetId(Value);
    } else if (Body
               && (Param == u"bottommargin" || Param == u"leftmargin" || Param == u"rightmargin"
                   || Param == u"topmargin")) {
        // Cutting the six letters of "margin" off "leftmargin" leaves "left", which gives
        // "margin-left".
        Declare(QStringLiteral("margin-") + Param.chopped(6), Px);
    } else if (Body && Param == u"marginwidth") {
        Declare(QStringLiteral("margin-left"), Px);
        Declare(QStringLiteral("margin-right"), Px);
    } else if (Body && Param == u"marginheight") {
        Declare(QStringLiteral("margin-top"), Px);
        Declare(QStringLiteral("margin-bottom"), Px);
    } else if (Param == u"nowrap") {
        Declare(QStringLiteral("white-space"), QStringLiteral("nowrap"));
    } else if (Param == u"size") {
        // On other elements size does not mean a font size, so it is ignored there.
        if (Tag() == u"font") {
            const QString Size = LegacyFontSizeKeyword(Value);
            if (!Size.isEmpty())
                Declare(QStringLiteral("font-size"), Size);
        }
    } else if (Param == u"style") {
        // The style text is not read here; clearing the flag leaves it to be processed again
        // later.
        Flags.Exclude(efSelfStyleProcessed);
        StyleChanged(true);
    } else if (Param == u"text") {
        if (Body)
            Declare(QStringLiteral("color"), Value);
    } else if (Param == u"valign") {
        int Ordinal = 0;
        // The lookup serves as a check only: a value that names no TVAlign member is dropped, and
        // Ordinal is not used further.
        if (TryEnumValueFromName(QStringLiteral("va"), Value, QMetaEnum::fromType<TVAlign>(), Ordinal))
            Declare(QStringLiteral("vertical-align"), Value.toLower());
    } else if (Param == u"wrap") {
        if (Value == u"soft")
            Declare(QStringLiteral("white-space"), QStringLiteral("pre-wrap"));
    }
}

void TStyledHTMLNode::DropHintStyle(const QString& PropName)
{
    // A quick substring test that may let too much through, as "color" is also found in
    // "background-color"; RemoveProperty then goes by the property name.
    if (!FSelfStyleTexts || !FSelfStyleTexts->Hint.contains(PropName))
        return;
    QString& Hint = FSelfStyleTexts->Hint;
    TCSSStyleSheet Sheet;
    // The hint text is a bare declaration list, so it is wrapped in a rule to parse as a sheet.
    Sheet.Parse(QStringLiteral("*{") + Hint + u'}', CSSWeightSpecificity);
    Sheet.RemoveProperty(PropName);
    // Hint refers to the stored text, so this replaces it in place with what is left after the
    // removal.
    Hint = Sheet.AsInlineString();
    // The next style pass builds the sheet again from the texts; values
    // computed from the dropped declarations go with it.
    SnapshotLastValues();
    // Comes after SnapshotLastValues, which runs while the sheet and the computed values still
    // exist.
    FreeSelfStyleSheet();
    ForgetComputedValues();
}
