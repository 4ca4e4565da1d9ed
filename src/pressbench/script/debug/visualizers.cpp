/*
 * Turns script values and host object fields into HTML fragments. For an object, ObjectTable picks
 * one class of the inheritance chain and FieldRow renders each of its fields, going back to the
 * debugger's registry for a renderer by type name. Nested objects and ancestor classes are not
 * expanded in place but become links that carry an object handle. Names and plain text values pass
 * through Encoded on their way into the markup.
 */
#include "visualizers.h"

#include "script_debugger.h"

#include "pressbench/script/engine/object_handles.h"
#include "pressbench/script/engine/variables.h"

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_geometry.h"

#include "platform/strings/string_list.h"

#include <algorithm>

namespace {

QString Encoded(const QString& S)
{
    QString Result;
    EscapeHTMLEntities(S, -1, Result);
    return Result;
}

QString NameAndValue(const QString& Name, const QString& Value)
{
    return QStringLiteral("<b>") + Encoded(Name) + QStringLiteral("</b>: ") + Encoded(Value);
}

QObject* ObjectOf(TExVariable& EV)
{
    const Variant& V = EV.RawValue();
    return V.IsObject() ? ObjectHandles::Lookup(V.Handle()) : nullptr;
}

QString HandleText(QObject* Obj)
{
    return QString::number(ObjectHandles::HandleOf(Obj));
}

QString StringListLines(const TStringList* L)
{
    if (!L)
        return QStringLiteral("nil");
    constexpr int LastShown = 20;
    QString Result;
    for (int i = 0; i <= std::min(L->Count() - 1, LastShown); ++i)
        Result += QStringLiteral("<span style=\"color: blue\">%1 </span>").arg(i) + Encoded(L->Get(i))
                  + QStringLiteral("<br>");
    return Result;
}

// Kinds whose value is not shown as text (the host's arrays are all
// dynamic).
bool HasNoTextValue(THostTypeKind Kind)
{
    switch (Kind) {
    case THostTypeKind::Unknown:
    case THostTypeKind::Set:
    case THostTypeKind::Method:
    case THostTypeKind::Record:
    case THostTypeKind::DynArray:
    case THostTypeKind::Pointer: return true;
    default: return false;
    }
}

// A host getter that fails shows its message instead of the value.
QString FieldText(const THostField& F, QObject* Obj)
{
    try {
        return F.Read(Obj).toString();
    } catch (const std::exception& E) {
        return QString::fromUtf8(E.what());
    }
}

QString FieldRow(const THostField& F, QObject* Obj)
{
    const QString Name = Encoded(F.Name);
    const QString NameCell = QStringLiteral("<tr><td class=\"name\">") + Name + QStringLiteral("</td>");
    const THostType* Type = F.Type;
    // Tested ahead of the visualizer lookup, so a class-typed field becomes a link to its object
    // even when a visualizer is registered for its type name.
    if (Type && Type->Kind == THostTypeKind::Class) {
        QObject* Field = F.Read ? F.Read(Obj).value<QObject*>() : nullptr;
        if (!Field)
            return NameCell + QStringLiteral("<td>nil</td></tr>");
        return QStringLiteral("<tr><td class=\"name\"><a href=\"") + HandleText(Field)
               + QStringLiteral("\"><i class=\"fa fa-plus-square-o\"></i></a>&nbsp;") + Name
               + QStringLiteral("</td><td>(") + Encoded(QString::fromLatin1(Field->metaObject()->className()))
               + QStringLiteral(")</td></tr>");
    }
    // A visualizer is found by the declared type name, which is how a TColor field gets a swatch
    // rather than a number. Without one, the text is cut to 100 characters before it is escaped,
    // so the cut cannot fall inside an entity.
    QString Cell;
    if (THtScriptDebuggerVisualizer* V = Type ? THtScriptDebugger::GetTypeVisualizer(Type->Name) : nullptr)
        Cell = V->GetFieldValue(F, Obj);
    else if (!Type || !F.Read || HasNoTextValue(Type->Kind))
        return NameCell + QStringLiteral("</tr>");
    else
        Cell = Encoded(FieldText(F, Obj).left(100));
    return NameCell + QStringLiteral("<td>") + Cell + QStringLiteral("</td></tr>");
}

}  // namespace

QString THtScriptDebuggerVisualizer::GetVariableValue(TExVariable& EV, int)
{
    const Variant V = EV.IsTemp() ? EV.RawValue() : EV.Value();
    QString Text;
    // A value without a text form (no object, say) shows why.
    try {
        // Empty and null values leave the part after the colon blank; ToString is not tried on
        // them.
        Text = V.IsEmpty() || V.IsNull() ? QString() : V.ToString().left(200);
    } catch (const Exception& E) {
        Text = E.Message();
    }
    return NameAndValue(EV.Name(), Text);
}

QString THtScriptDebuggerVisualizer::GetFieldValue(const THostField& F, QObject* Value)
{
    return NameAndValue(F.Name, F.Read && Value ? F.Read(Value).toString() : QString());
}

QString THtScriptDebuggerObjectVisualizer::GetVariableValue(TExVariable& EV, int Level)
{
    QObject* Obj = ObjectOf(EV);
    return Obj ? ObjectTable(Obj, Level) : QStringLiteral("nil");
}

QString THtScriptDebuggerObjectVisualizer::ObjectTable(QObject* Obj, int Level)
{
    const THostClass* Shown = THostRegistry::Instance().Find(Obj->metaObject(), true);
    for (int i = 0; i < Level && Shown; ++i)
        Shown = Shown->Parent;
    // A class without fields of its own is passed over, and Level grows with it so that it still
    // counts steps from the class Find returned.
    while (Shown && Shown->Fields.empty()) {
        Shown = Shown->Parent;
        ++Level;
    }
    if (!Shown)
        return {};
    QString Result = QStringLiteral("<table>");
    // The link's level must bring a later ObjectTable call to the same ancestor. With TLeaf (no
    // fields), TMid (fields), TBase (no fields) and a root with fields, a call at level 0 shows
    // TMid and raises Level to 1; the count then starts at 2 for TBase and ends at 3 for the root.
    int AncestorLevel = Level + 1;
    const THostClass* Ancestor = Shown->Parent;
    while (Ancestor && Ancestor->Fields.empty()) {
        Ancestor = Ancestor->Parent;
        ++AncestorLevel;
    }
    if (Ancestor)
        Result += QStringLiteral("<tr><td class=\"name\"><a href=\"") + HandleText(Obj) + QStringLiteral("\" level=\"")
                  + QString::number(AncestorLevel) + QStringLiteral("\"><i class=\"fa fa-plus-square-o\"></i>&nbsp;<b>")
                  + Encoded(Ancestor->Name) + QStringLiteral("</b></td><td></td></tr>");
    for (const THostField& F : Shown->Fields)
        Result += FieldRow(F, Obj);
    return Result + QStringLiteral("</table>");
}

QString THtScriptDebuggerStringListVisualizer::GetVariableValue(TExVariable& EV, int)
{
    return StringListLines(qobject_cast<TStringList*>(ObjectOf(EV)));
}

QString THtScriptDebuggerStringListVisualizer::GetFieldValue(const THostField& F, QObject* Value)
{
    QObject* List = F.Read && Value ? F.Read(Value).value<QObject*>() : nullptr;
    return StringListLines(qobject_cast<TStringList*>(List));
}

QString THtScriptDebuggerColorVisualizer::GetFieldValue(const THostField& F, QObject* Value)
{
    // TColor holds red in its low byte while the style wants red first, so the two ends trade
    // places: 0x0000FF gives FF0000. System colours are turned into plain RGB before that. A
    // missing getter or object counts as colour 0.
    const TColor Color = F.Read && Value ? TColor(F.Read(Value).toInt()) : 0;
    const QString Hex = ColorToHex6(SwapRedBlue(quint32(SysColorToRGB(Color))));
    return QStringLiteral("<span style=\"display: inline-block; vertical-align: top; border: solid gray 1px; width: "
                          "10px; height: 11px; background: %1\"></span> $%1")
        .arg(Hex);
}

QString THtScriptDebuggerBooleanVisualizer::GetFieldValue(const THostField& F, QObject* Value)
{
    // A field without a getter, or no object at all, shows as unchecked.
    const bool Checked = F.Read && Value && F.Read(Value).toBool();
    return QStringLiteral("<input type=\"checkbox\" readonly ") + (Checked ? QStringLiteral(" checked ") : QString())
           + QStringLiteral("</input>");
}
