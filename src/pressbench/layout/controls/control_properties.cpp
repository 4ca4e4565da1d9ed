/*
 * Reads and writes widget properties by name, as text or as parsed values. TPropRef resolves a
 * name, first against the table of common properties and then against the Qt meta properties of
 * the program's own classes, and hides the difference behind one raw form. SetControlPropertyText
 * and ControlPropertyText convert between that form and strings, while WriteControlProperty takes
 * a TControlValue and insists on a matching kind. Names and keys are compared without case.
 */
#include "pressbench/layout/controls/control_properties.h"

#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QWidget>

#include <array>

namespace {

const QStringList BoolKeys{QStringLiteral("False"), QStringLiteral("True")};
const QStringList FontStyleKeys{QStringLiteral("fsBold"), QStringLiteral("fsItalic"), QStringLiteral("fsUnderline"),
                                QStringLiteral("fsStrikeOut")};

// VCL colours are $00BBGGRR.
QColor FromVclColor(qint64 V)
{
    // Red sits in the lowest byte: 0xD77800 gives red 0, green 0x78 and blue 0xD7. Bits above the
    // 24 are ignored.
    return QColor(int(V & 0xFF), int((V >> 8) & 0xFF), int((V >> 16) & 0xFF));
}

qint64 ToVclColor(const QColor& C)
{
    return qint64(C.red()) | (qint64(C.green()) << 8) | (qint64(C.blue()) << 16);
}

// A property every control has. Raw values: integers as qint64, booleans
// as 0/1, sets as bit masks over SetKeys, others as QString.
struct TCommonProperty
{
    const char* Name;
    THtControlPropertyKind Kind;
    bool IsSet;
    // Plain function pointers, so the lambdas in the table cannot capture anything.
    QVariant (*Get)(const QWidget* W);
    void (*Set)(QWidget* W, const QVariant& V);
};

void SetFont(QWidget* W, const std::function<void(QFont&)>& Change)
{
    QFont F = W->font();
    Change(F);
    W->setFont(F);
}

// Searched before a class's own properties, so these names win. An entry of kind cpkEnumeration
// must be a boolean, because Keys offers only False and True for it. The array size has to grow
// with the entries. Visible reads the control's own hidden flag, since isVisible would also be
// false while a parent is hidden.
const std::array<TCommonProperty, 19> CommonProperties{{
    {"Left", cpkInteger, false, [](const QWidget* W) { return QVariant(qint64(W->x())); },
     [](QWidget* W, const QVariant& V) { W->move(int(V.toLongLong()), W->y()); }},
    {"Top", cpkInteger, false, [](const QWidget* W) { return QVariant(qint64(W->y())); },
     [](QWidget* W, const QVariant& V) { W->move(W->x(), int(V.toLongLong())); }},
    {"Width", cpkInteger, false, [](const QWidget* W) { return QVariant(qint64(W->width())); },
     [](QWidget* W, const QVariant& V) { W->resize(std::max(int(V.toLongLong()), 0), W->height()); }},
    {"Height", cpkInteger, false, [](const QWidget* W) { return QVariant(qint64(W->height())); },
     [](QWidget* W, const QVariant& V) { W->resize(W->width(), std::max(int(V.toLongLong()), 0)); }},
    {"Name", cpkOther, false, [](const QWidget* W) { return QVariant(W->objectName()); },
     [](QWidget* W, const QVariant& V) { W->setObjectName(V.toString()); }},
    {"Visible", cpkEnumeration, false, [](const QWidget* W) { return QVariant(qint64(!W->isHidden())); },
     [](QWidget* W, const QVariant& V) { W->setVisible(V.toLongLong() != 0); }},
    {"Enabled", cpkEnumeration, false, [](const QWidget* W) { return QVariant(qint64(W->isEnabled())); },
     [](QWidget* W, const QVariant& V) { W->setEnabled(V.toLongLong() != 0); }},
    {"Hint", cpkOther, false, [](const QWidget* W) { return QVariant(W->toolTip()); },
     [](QWidget* W, const QVariant& V) { W->setToolTip(V.toString()); }},
    {"Color", cpkInteger, false,
     [](const QWidget* W) { return QVariant(ToVclColor(W->palette().color(W->backgroundRole()))); },
     [](QWidget* W, const QVariant& V) {
         QPalette P = W->palette();
         P.setColor(W->backgroundRole(), FromVclColor(V.toLongLong()));
         // Edit fields paint their background with Base, other widgets with their background role,
         // so both are set. Without autoFillBackground a plain widget would not paint the colour.
         P.setColor(QPalette::Base, FromVclColor(V.toLongLong()));
         W->setPalette(P);
         W->setAutoFillBackground(true);
     }},
    {"TabStop", cpkEnumeration, false,
     [](const QWidget* W) { return QVariant(qint64(W->focusPolicy() & Qt::TabFocus ? 1 : 0)); },
     [](QWidget* W, const QVariant& V) { W->setFocusPolicy(V.toLongLong() ? Qt::StrongFocus : Qt::ClickFocus); }},
    // Accepted for descriptions written by the class library; the layout
    // order of Qt decides.
    {"TabOrder", cpkInteger, false, [](const QWidget*) { return QVariant(qint64(0)); },
     [](QWidget*, const QVariant&) {}},
    {"ParentFont", cpkEnumeration, false, [](const QWidget*) { return QVariant(qint64(0)); },
     [](QWidget*, const QVariant&) {}},
    {"ParentColor", cpkEnumeration, false, [](const QWidget*) { return QVariant(qint64(0)); },
     [](QWidget*, const QVariant&) {}},
    {"ShowHint", cpkEnumeration, false, [](const QWidget*) { return QVariant(qint64(1)); },
     [](QWidget*, const QVariant&) {}},
    {"Font.Name", cpkOther, false, [](const QWidget* W) { return QVariant(W->font().family()); },
     [](QWidget* W, const QVariant& V) { SetFont(W, [&](QFont& F) { F.setFamily(V.toString()); }); }},
    {"Font.Size", cpkInteger, false,
     [](const QWidget* W) { return QVariant(qint64(std::lround(W->font().pointSizeF()))); },
     [](QWidget* W, const QVariant& V) {
         // The sign is dropped and the size kept from 1 to 1000, as Qt needs a size above zero.
         SetFont(W, [&](QFont& F) { F.setPointSize(std::clamp(int(std::abs(V.toLongLong())), 1, 1000)); });
     }},
    // Negative heights are pixels of the character height, as written.
    {"Font.Height", cpkInteger, false,
     [](const QWidget* W) { return QVariant(-qint64(QFontInfo(W->font()).pixelSize())); },
     [](QWidget* W, const QVariant& V) {
         // -16 and 16 both give 16 pixels. A pixel size replaces a point size in QFont and the
         // other way round, so of Font.Size and Font.Height the one written last decides.
         SetFont(W, [&](QFont& F) { F.setPixelSize(std::clamp(int(std::abs(V.toLongLong())), 1, 1000)); });
     }},
    {"Font.Color", cpkInteger, false,
     [](const QWidget* W) { return QVariant(ToVclColor(W->palette().color(W->foregroundRole()))); },
     [](QWidget* W, const QVariant& V) {
         QPalette P = W->palette();
         P.setColor(W->foregroundRole(), FromVclColor(V.toLongLong()));
         P.setColor(QPalette::Text, FromVclColor(V.toLongLong()));
         W->setPalette(P);
     }},
    {"Font.Style", cpkOther, true,
     [](const QWidget* W) {
         // The bits must match the order of FontStyleKeys: bold and underlined gives 1 + 4 = 5.
         const QFont F = W->font();
         return QVariant(
             qint64((F.bold() ? 1 : 0) | (F.italic() ? 2 : 0) | (F.underline() ? 4 : 0) | (F.strikeOut() ? 8 : 0)));
     },
     [](QWidget* W, const QVariant& V) {
         const qint64 M = V.toLongLong();
         // Sets all four flags, so a style missing from the mask is switched off.
         SetFont(W, [&](QFont& F) {
             F.setBold(M & 1);
             F.setItalic(M & 2);
             F.setUnderline(M & 4);
             F.setStrikeOut(M & 8);
         });
     }},
}};

// The outermost of the program's own classes in W's class chain: its
// properties and those of the classes below it are published.
const QMetaObject* PublishedBase(const QMetaObject* M)
{
    // Walks the chain to its top and keeps the last class whose name starts with T: for TA, TB,
    // QWidget, QObject that is TB. Null when there is none, and then only the common properties
    // exist.
    const QMetaObject* Base = nullptr;
    for (; M; M = M->superClass())
        if (M->className()[0] == 'T')
            Base = M;
    return Base;
}

// A name resolved for one widget: FCommon or FMeta is set, or neither when the name is unknown,
// which Valid reports.
class TPropRef
{
public:
    TPropRef(const QWidget* W, const QString& Name)
    {
        for (const TCommonProperty& C : CommonProperties)
            if (Name.compare(QLatin1String(C.Name), Qt::CaseInsensitive) == 0) {
                FCommon = &C;
                return;
            }
        const QMetaObject* M = W->metaObject();
        const QMetaObject* Base = PublishedBase(M);
        // Dotted names such as Font.Name exist only in the common table, so the meta properties
        // are not searched for them.
        if (!Base || Name.contains(QLatin1Char('.')))
            return;
        // propertyOffset is the index of the first property Base itself declares, and
        // propertyCount includes inherited ones. The range thus covers Base down to the widget's
        // class and leaves out what Qt's classes declare.
        for (int I = Base->propertyOffset(); I < M->propertyCount(); ++I)
            if (Name.compare(QLatin1String(M->property(I).name()), Qt::CaseInsensitive) == 0) {
                FMeta = M->property(I);
                return;
            }
    }

    bool Valid() const { return FCommon || FMeta.isValid(); }
    THtControlPropertyKind Kind() const
    {
        if (FCommon)
            return FCommon->Kind;
        if (!FMeta.isValid())
            return cpkNone;
        // Has to come before the enum test, because isEnumType is true for flag types as well.
        if (FMeta.isFlagType())
            return cpkOther;
        if (FMeta.isEnumType() || FMeta.metaType().id() == QMetaType::Bool)
            return cpkEnumeration;
        switch (FMeta.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort: return cpkInteger;
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return cpkInt64;
        case QMetaType::Double:
        case QMetaType::Float: return cpkFloat;
        default: return cpkOther;
        }
    }
    bool IsSet() const { return FCommon ? FCommon->IsSet : FMeta.isFlagType(); }
    bool IsStringList() const { return FMeta.isValid() && FMeta.metaType().id() == QMetaType::QStringList; }
    // Names and values of an enumeration or a set.
    QStringList Keys() const
    {
        if (FCommon)
            return FCommon->IsSet ? FontStyleKeys : BoolKeys;
        if (!FMeta.isEnumType())
            return BoolKeys;
        QStringList L;
        const QMetaEnum E = FMeta.enumerator();
        for (int I = 0; I < E.keyCount(); ++I)
            L << QString::fromLatin1(E.key(I));
        return L;
    }
    // Turns an index in Keys into the raw value. For font styles index 2 gives 4; the value of a
    // Qt enum key may differ from its index.
    qint64 KeyValue(int Index) const
    {
        if (FCommon)
            return FCommon->IsSet ? (qint64(1) << Index) : Index;
        return FMeta.isEnumType() ? FMeta.enumerator().value(Index) : Index;
    }
    QVariant Read(const QWidget* W) const
    {
        if (FCommon)
            return FCommon->Get(W);
        QVariant V = FMeta.read(W);
        if (FMeta.isEnumType() || FMeta.isFlagType() || V.metaType().id() == QMetaType::Bool)
            return QVariant(qint64(V.toInt()));
        return V;
    }
    void Write(QWidget* W, const QVariant& V) const
    {
        if (FCommon) {
            FCommon->Set(W, V);
            return;
        }
        QVariant Typed = V;
        // Turns the raw integer back into the bool or int the property takes. A write that Qt
        // refuses, as for a read-only property, raises.
        if (FMeta.metaType().id() == QMetaType::Bool)
            Typed = QVariant(V.toLongLong() != 0);
        else if (FMeta.isEnumType() || FMeta.isFlagType())
            Typed = QVariant(int(V.toLongLong()));
        if (!FMeta.write(W, Typed))
            throw EHtControlError(QStringLiteral("Invalid property value for %1").arg(QLatin1String(FMeta.name())));
    }
    // The value of the key named Name without case; false when none.
    bool KeyByName(const QString& Name, qint64& Value) const
    {
        const QStringList K = Keys();
        for (int I = 0; I < K.size(); ++I)
            if (K[I].compare(Name, Qt::CaseInsensitive) == 0) {
                Value = KeyValue(I);
                return true;
            }
        return false;
    }
    // A value without a key comes back as its number, so nothing is lost in the text.
    QString KeyName(qint64 Value) const
    {
        const QStringList K = Keys();
        for (int I = 0; I < K.size(); ++I)
            if (KeyValue(I) == Value)
                return K[I];
        return QString::number(Value);
    }
    QString SetText(qint64 Mask) const
    {
        QStringList Names;
        const QStringList K = Keys();
        // A key of value 0 is skipped because it would match every mask. A key of several bits is
        // listed only when all of them are set. Mask 5 of Font.Style gives [fsBold,fsUnderline].
        for (int I = 0; I < K.size(); ++I)
            if (KeyValue(I) != 0 && (Mask & KeyValue(I)) == KeyValue(I))
                Names << K[I];
        return QLatin1Char('[') + Names.join(QLatin1Char(',')) + QLatin1Char(']');
    }

private:
    const TCommonProperty* FCommon = nullptr;
    QMetaProperty FMeta;
};

// For callers that need the property to exist; ControlPropertyKind builds TPropRef directly and
// answers cpkNone for an unknown name.
TPropRef Published(const QWidget* W, const QString& Name)
{
    TPropRef P(W, Name);
    if (!P.Valid())
        throw EHtControlError(QStringLiteral("Property %1 does not exist").arg(Name));
    return P;
}

// An empty list gives 0 and repeated names do no harm. The trimming allows for blanks after the
// commas.
qint64 SetMask(const TPropRef& P, const QStringList& Names)
{
    qint64 Mask = 0;
    for (const QString& N : Names) {
        qint64 V = 0;
        if (!P.KeyByName(N.trimmed(), V))
            throw EHtControlError(QStringLiteral("Invalid property value %1").arg(N.trimmed()));
        Mask |= V;
    }
    return Mask;
}

}  // namespace

// Colours are in the $00BBGGRR order of ToVclColor, so clRed is 255. Value is left alone when the
// name is unknown.
bool ControlIdentToInt(const QString& Ident, qint64& Value)
{
    static const std::array<std::pair<const char*, qint64>, 24> Names{{
        {"clBlack", 0x000000},     {"clMaroon", 0x000080},        {"clGreen", 0x008000},   {"clOlive", 0x008080},
        {"clNavy", 0x800000},      {"clPurple", 0x800080},        {"clTeal", 0x808000},    {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},    {"clRed", 0x0000FF},           {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},      {"clFuchsia", 0xFF00FF},       {"clAqua", 0xFFFF00},    {"clWhite", 0xFFFFFF},
        {"clWindow", 0xFFFFFF},    {"clWindowText", 0},           {"clBtnFace", 0xF0F0F0}, {"clBtnText", 0},
        {"clHighlight", 0xD77800}, {"clHighlightText", 0xFFFFFF}, {"DEFAULT_CHARSET", 1},  {"ANSI_CHARSET", 0},
    }};
    for (const auto& [Name, V] : Names)
        if (Ident.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0) {
            Value = V;
            return true;
        }
    return false;
}

THtControlPropertyKind ControlPropertyKind(const QWidget* W, const QString& Name)
{
    return TPropRef(W, Name).Kind();
}

// The lenient way in, for plain strings: an unknown enumeration key leaves the property as it was,
// where WriteControlProperty raises. An unknown property or set element raises in both.
void SetControlPropertyText(QWidget* W, const QString& Name, const QString& Text)
{
    const TPropRef P = Published(W, Name);
    switch (P.Kind()) {
    case cpkInteger:
    case cpkInt64: P.Write(W, QVariant(qint64(HtStrToInt(Text)))); break;
    case cpkEnumeration: {
        qint64 V = 0;
        // Hyphens are ignored, so Tr-ue finds the key True. The copy is needed because remove
        // changes the string it is called on.
        if (P.KeyByName(QString(Text).remove(QLatin1Char('-')), V))
            P.Write(W, QVariant(V));
        break;
    }
    case cpkFloat: P.Write(W, QVariant(FastStrToFloat(Text))); break;
    default:
        if (P.IsSet()) {
            QString Inner = Text.trimmed();
            // The brackets are optional: [fsBold,fsItalic] and fsBold,fsItalic both give mask 3.
            if (Inner.startsWith(QLatin1Char('[')) && Inner.endsWith(QLatin1Char(']')))
                Inner = Inner.mid(1, Inner.size() - 2);
            P.Write(W, QVariant(SetMask(P, Inner.split(QLatin1Char(','), Qt::SkipEmptyParts))));
        } else if (P.IsStringList()) {
            P.Write(W, QVariant(Text.split(QLatin1Char('\n'))));
        } else {
            P.Write(W, QVariant(Text));
        }
    }
}

QString ControlPropertyText(const QWidget* W, const QString& Name)
{
    const TPropRef P = Published(W, Name);
    const QVariant V = P.Read(W);
    switch (P.Kind()) {
    case cpkInteger:
    case cpkInt64: return QString::number(V.toLongLong());
    case cpkEnumeration: return P.KeyName(V.toLongLong());
    // Fifteen digits keep rounding noise out of the text: 0.1 reads as 0.1, not
    // 0.10000000000000001.
    case cpkFloat: return QString::number(V.toDouble(), 'g', 15).replace(QLatin1Char(','), QLatin1Char('.'));
    default:
        if (P.IsSet())
            return P.SetText(V.toLongLong());
        if (P.IsStringList())
            return V.toStringList().join(QLatin1Char('\n'));
        return V.toString();
    }
}

void WriteControlProperty(QWidget* W, const QString& Name, const TControlValue& Value)
{
    // String lists are written as "Items.Strings = (...)".
    const QLatin1String ListSuffix(".Strings");
    // Items.Strings becomes Items. The suffix has to go before the lookup, since a dotted name is
    // not searched among the meta properties. Items without the suffix works too.
    const TPropRef P =
        Published(W, Name.endsWith(ListSuffix, Qt::CaseInsensitive) ? Name.chopped(ListSuffix.size()) : Name);
    const auto Wrong = [&] { return EHtControlError(QStringLiteral("Invalid property value for %1").arg(Name)); };
    switch (P.Kind()) {
    case cpkInteger:
    case cpkInt64: {
        // Stands for an integer value; an identifier replaces it with its constant, so Color =
        // clRed writes 255.
        qint64 V = Value.Integer;
        if (Value.Kind == TControlValue::cvIdentifier) {
            if (!ControlIdentToInt(Value.Text, V))
                throw Wrong();
        } else if (Value.Kind != TControlValue::cvInteger) {
            throw Wrong();
        }
        // Setters of this kind narrow to int, so 3000000000 is refused here instead of being cut;
        // a cpkInt64 property accepts it.
        if (P.Kind() == cpkInteger && (V < INT_MIN || V > INT_MAX))
            throw Wrong();
        P.Write(W, QVariant(V));
        break;
    }
    case cpkEnumeration: {
        qint64 V = 0;
        // Only the key itself will do: Visible = True is accepted, Visible = 1 raises.
        if (Value.Kind != TControlValue::cvIdentifier || !P.KeyByName(Value.Text, V))
            throw Wrong();
        P.Write(W, QVariant(V));
        break;
    }
    case cpkFloat:
        // A whole number arrives as an integer token, so 5 is accepted and written as 5.0.
        if (Value.Kind == TControlValue::cvInteger)
            P.Write(W, QVariant(double(Value.Integer)));
        else if (Value.Kind == TControlValue::cvFloat)
            P.Write(W, QVariant(Value.Float));
        else
            throw Wrong();
        break;
    default:
        if (P.IsSet()) {
            if (Value.Kind != TControlValue::cvSet)
                throw Wrong();
            P.Write(W, QVariant(SetMask(P, Value.Items)));
        } else if (P.IsStringList()) {
            if (Value.Kind != TControlValue::cvList)
                throw Wrong();
            P.Write(W, QVariant(Value.Items));
        } else if (Value.Kind == TControlValue::cvString || Value.Kind == TControlValue::cvIdentifier) {
            P.Write(W, QVariant(Value.Text));
        } else {
            throw Wrong();
        }
    }
}
