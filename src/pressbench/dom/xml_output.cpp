/*
 * Turns a node tree into XML text, XML in UTF-8 bytes or JSON, and fills nodes from the properties
 * of QObjects and gadgets. The XML methods differ in their string builder and in a TWriteForm; one
 * template walk serves both builders, so tags and escapes come out alike. The XML and JSON walks
 * run an enter and a leave step per node through HtWalkSubtree and keep their state in a frame
 * that children can reach. The reflection methods pick a target node first, then send each
 * readable property through WriteMember, which chooses by type and recurses for gadgets, lists and
 * objects.
 */
#include "pressbench/dom/xml_output.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"

#include <QDateTime>
#include <QMetaEnum>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QSequentialIterable>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace {

// --- escaping of text content

constexpr quint8 RemoveChar = 255;

// Per character code below 256: the characters its escape adds, or
// RemoveChar.
constexpr std::array<quint8, 256> MakeEscapeTable()
{
    std::array<quint8, 256> Table{};
    for (int c = 0; c < 0x20; ++c)
        if (c != 0x09 && c != 0x0A && c != 0x0D)
            Table[std::size_t(c)] = RemoveChar;
    // An entry counts the characters added: "&" grows to the five of "&amp;", hence 4. The code
    // below asks only whether an entry is zero, RemoveChar or something else, but a new entry of
    // the last kind also needs its case in EscapeOf.
    Table['&'] = 4;
    Table['"'] = 5;
    Table['<'] = 3;
    Table['>'] = 3;
    Table[0xA0] = 5;
    return Table;
}

constexpr std::array<quint8, 256> EscapeExtra = MakeEscapeTable();

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The measuring pass: whether escaping changes anything.
bool NeedsEscape(QStringView S)
{
    const char16_t* P = S.utf16();
    for (qsizetype i = 0, n = S.size(); i < n; ++i) {
        const char16_t c = P[i];
        // These tests must agree with those in AddEscapedTo, since a false answer here makes it
        // copy the text unchanged. A surrogate without its partner does not count in either place
        // and stays in the text.
        if (c < 256) {
            if (EscapeExtra[c])
                return true;
        } else if (c >= 0xFFFE || (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(P[i + 1]))) {
            return true;
        }
    }
    return false;
}

// Called for codes whose table entry is neither zero nor RemoveChar, so the default case stands
// for 0xA0.
std::string_view EscapeOf(char16_t c)
{
    switch (c) {
    case u'&': return "&amp;";
    case u'"': return "&quot;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    default: return "&#160;";
    }
}

// This overload and the next give the templates one name for both builders: UTF-16 text is added
// as it is here and through AddUTF8 there.
void AddRun(TFastString& FS, QStringView S)
{
    FS.Add(S);
}

void AddRun(TFastRawString& FS, QStringView S)
{
    FS.AddUTF8(S);
}

// For ASCII only: each char becomes one QChar, so a multi-byte sequence would fall apart into
// separate characters.
void AddAscii(TFastString& FS, std::string_view A)
{
    for (const char c : A)
        FS.AddChar(QChar(c));
}

void AddAscii(TFastRawString& FS, std::string_view A)
{
    FS.Add(A.data(), qsizetype(A.size()));
}

// Copies unchanged stretches in one piece and interrupts them only at characters to replace or
// remove. For "a<b" the loop stops at index 1, adds "a" and "&lt;", sets RunStart to 2, and the
// last line adds "b".
template <class TBuilder>
void AddEscapedTo(TBuilder& FS, QStringView S)
{
    if (!NeedsEscape(S)) {
        AddRun(FS, S);
        return;
    }
    const char16_t* P = S.utf16();
    const qsizetype n = S.size();
    qsizetype RunStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = P[i];
        // Stays empty for a character to be removed: the run before it is written and nothing
        // takes its place.
        std::string_view Replacement;
        char Buffer[16];
        qsizetype Width = 1;
        if (c < 256) {
            if (!EscapeExtra[c])
                continue;
            if (EscapeExtra[c] != RemoveChar)
                Replacement = EscapeOf(c);
        } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(P[i + 1])) {
            // A surrogate pair becomes one numeric reference. D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600, written as "&#x01F600;". The highest pair gives 10FFFF, still six
            // digits, so ten characters and the terminating zero fit the buffer.
            const unsigned Code = 0x10000u + ((unsigned(c) - 0xD800u) << 10) + (unsigned(P[i + 1]) - 0xDC00u);
            const int Len = std::snprintf(Buffer, sizeof Buffer, "&#x%06X;", Code);
            Replacement = std::string_view(Buffer, std::size_t(Len));
            Width = 2;
        } else if (c < 0xFFFE) {
            continue;
        }
        AddRun(FS, S.sliced(RunStart, i - RunStart));
        AddAscii(FS, Replacement);
        // Skips the low surrogate of a pair; the loop's own step covers the first unit. RunStart
        // must be set after this, or the low surrogate would be copied as text.
        i += Width - 1;
        RunStart = i + 1;
    }
    AddRun(FS, S.sliced(RunStart));
}

// --- XML writers

enum TBlankContent
{
    // These values matter only for own content that is blank; other content is written in every
    // form.
    bcKeep,
    bcDropWithChildren,
    // Drops it even without children, yet the element keeps both tags: content of one blank gives
    // "<a></a>", not "<a/>".
    bcDropAlways
};

struct TWriteForm
{
    bool Indented;         // a line break and indentation before elements
    bool BreakBeforeRoot;  // the written node gets its line break too
    TBlankContent BlankContent;
};

constexpr TWriteForm CompactForm{false, false, bcDropWithChildren};
constexpr TWriteForm IndentedForm{true, false, bcDropAlways};
// Blank content survives here, unlike in CompactForm. With a line break as content and one child
// b, Code gives "<a><b/></a>", while UTF8Code keeps the line break before "<b/>".
constexpr TWriteForm CompactUTF8Form{false, false, bcKeep};
constexpr TWriteForm IndentedUTF8Form{true, true, bcKeep};

// Output chunk sizes of the writers.
constexpr int CodeDelta = 65531;
constexpr int TextDelta = 65535;
constexpr int UTF8CodeDelta = 65530;

void AddAttributes(TFastString& FS, const THtAttributes& A)
{
    A.FastAsString(FS);
}

void AddAttributes(TFastRawString& FS, const THtAttributes& A)
{
    A.FastAsUTF8String(FS);
}

template <class TBuilder>
void AddLineBreak(TBuilder& FS, int Depth)
{
    AddAscii(FS, "\r\n");
    // Deeper levels than the parser accepts keep the deepest indentation,
    // so that output stays linear in the size of the tree.
    FS.AddSpaces(2 * std::min(Depth, HtXMLMaxDepth));
}

template <class TBuilder>
void WriteUntagged(TBuilder& FS, const THtNode& Node)
{
    const QString& Text = Node.Content();
    switch (Node.TagType) {
    case htComment:
        AddAscii(FS, "<!--");
        AddRun(FS, Text);
        AddAscii(FS, "-->");
        break;
    case htDirective:
        AddAscii(FS, "<?");
        AddRun(FS, Text);
        AddAscii(FS, "?>");
        break;
    case htCData:
        AddAscii(FS, "<![CDATA[");
        AddRun(FS, Text);
        AddAscii(FS, "]]>");
        break;
    // Only plain text is escaped. XML expands no entities inside comments, instructions and CDATA
    // sections, so an escape there would change their content.
    default: AddEscapedTo(FS, Text); break;
    }
}

template <class TBuilder>
void WriteNode(TBuilder& FS, const THtXMLNode* Top, const TWriteForm& Form)
{
    struct TFrame
    {
        int Depth = 0;
        bool Open = false;          // an end tag follows
        bool ElementChild = false;  // a tagged child was written
    };
    // The walk takes non-const nodes, hence the cast; the steps below change frames and output,
    // not the nodes.
    HtWalkSubtree<TFrame>(
        const_cast<THtXMLNode*>(Top),
        [&](THtNode* Node, TFrame* Parent, TFrame& Frame) {
            const QString& Tag = Node->Tag();
            // Untagged nodes leave before the parent is marked, so an element holding only text
            // gets its end tag on the same line.
            if (Tag.isEmpty()) {
                WriteUntagged(FS, *Node);
                return false;
            }
            Frame.Depth = Parent ? Parent->Depth + 1 : 0;
            if (Parent)
                Parent->ElementChild = true;
            if (Form.Indented && (Parent || Form.BreakBeforeRoot))
                AddLineBreak(FS, Frame.Depth);
            AddAscii(FS, "<");
            AddRun(FS, Tag);
            if (Node->Attributes())
                AddAttributes(FS, *Node->Attributes());
            const QString& Content = Node->Content();
            const bool HasChildren = Node->Count() > 0;
            // Count includes untagged children, so an element with just a comment or text child is
            // written with an end tag.
            if (!HasChildren && Content.isEmpty()) {
                AddAscii(FS, "/>");
                return false;
            }
            AddAscii(FS, ">");
            const bool DropContent =
                Form.BlankContent == bcDropAlways || (Form.BlankContent == bcDropWithChildren && HasChildren);
            if (!(DropContent && IsBlankStr(Content)))
                AddEscapedTo(FS, Content);
            // Set for childless elements with content as well. They answer false below, so their
            // end tag depends on the leave step running for nodes that were not descended into.
            Frame.Open = true;
            return HasChildren;
        },
        [&](THtNode* Node, TFrame& Frame) {
            if (!Frame.Open)
                return;
            // The end tag moves to its own line only after a tagged child. Indented, an element a
            // with child b gives "<a>", then "<b/>" two blanks in, then "</a>" at the depth of its
            // start tag.
            if (Form.Indented && Frame.ElementChild)
                AddLineBreak(FS, Frame.Depth);
            AddAscii(FS, "</");
            AddRun(FS, Node->Tag());
            AddAscii(FS, ">");
        });
}

void WriteInstructions(TFastString& FS, const QStringList* Instructions)
{
    if (!Instructions)
        return;
    // Instructions are stored without their delimiters, which are added here. Each one ends its
    // line, in the compact form too.
    for (const QString& PI : *Instructions) {
        AddAscii(FS, "<?");
        FS.Add(PI);
        AddAscii(FS, "?>\r\n");
    }
}

// --- JSON writer

void AddJSONString(TFastString& FS, QStringView S)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    FS.AddChar(QChar(u'"'));
    const char16_t* P = S.utf16();
    qsizetype RunStart = 0;
    for (qsizetype i = 0, n = S.size(); i < n; ++i) {
        const char16_t c = P[i];
        // Everything else, non-ASCII characters included, goes out unchanged as part of a run.
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        FS.Add(P + RunStart, i - RunStart);
        RunStart = i + 1;
        switch (c) {
        case u'"': AddAscii(FS, "\\\""); break;
        case u'\\': AddAscii(FS, "\\\\"); break;
        case 0x08: AddAscii(FS, "\\b"); break;
        case 0x09: AddAscii(FS, "\\t"); break;
        case 0x0A: AddAscii(FS, "\\n"); break;
        case 0x0D: AddAscii(FS, "\\r"); break;
        default: {
            // Other controls cannot stand raw in a JSON string.
            const char Escape[] = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 0xF]};
            AddAscii(FS, std::string_view(Escape, sizeof Escape));
            break;
        }
        }
    }
    FS.Add(P + RunStart, S.size() - RunStart);
    FS.AddChar(QChar(u'"'));
}

// Text, comments, instructions and CDATA sections have no place in the JSON output; a top node
// without a tag gives an empty string.
bool HasJSONForm(const THtNode& Node)
{
    return !Node.Tag().isEmpty();
}

bool HasTaggedChild(const THtNode& Node)
{
    for (int i = 0, n = Node.Count(); i < n; ++i)
        if (HasJSONForm(*Node.GetNode(i)))
            return true;
    return false;
}

void WriteJSON(TFastString& FS, const THtXMLNode* Top)
{
    struct TFrame
    {
        bool Array = false;
        bool Closes = false;  // a "]" or "}" follows the children
        int Items = 0;        // members or items written so far
    };
    HtWalkSubtree<TFrame>(
        const_cast<THtXMLNode*>(Top),
        [&](THtNode* Node, TFrame* Parent, TFrame& Frame) {
            if (!HasJSONForm(*Node))
                return false;
            const auto* X = static_cast<const THtXMLNode*>(Node);
            if (Parent) {
                // Attributes were counted in the same Items, so the first child after them gets
                // its comma. An element with attribute id="1" and a child q holding x gives a
                // brace and line break, then "id":"1","q":"x" and the closing brace. The top
                // node's own tag is not written.
                if (Parent->Items++ > 0)
                    AddAscii(FS, Parent->Array ? ",\r\n" : ",");
                if (!Parent->Array) {
                    AddJSONString(FS, X->Tag());
                    FS.AddChar(QChar(u':'));
                }
            }
            const THtAttributes* Attributes = X->Attributes();
            const bool HasAttributes = Attributes && Attributes->Count() > 0;
            // Own content is written in this case only. An element with no content, attributes or
            // children fails the test and becomes an empty object, not an empty string.
            if (!X->IsArray() && !HasAttributes && !X->Content().isEmpty() && !HasTaggedChild(*X)) {
                // An element that holds only text is that text (array items
                // read from JSON are such elements).
                AddJSONString(FS, X->Content());
                return false;
            }
            Frame.Closes = true;
            Frame.Array = X->IsArray();
            // Arrays return before the attribute loop, and their items are written without their
            // tags.
            if (Frame.Array) {
                AddAscii(FS, "[\r\n");
                return true;
            }
            AddAscii(FS, "{\r\n");
            if (HasAttributes)
                for (const THtAttribute& A : Attributes->List()) {
                    if (Frame.Items++ > 0)
                        FS.AddChar(QChar(u','));
                    AddJSONString(FS, A.Name);
                    FS.AddChar(QChar(u':'));
                    AddJSONString(FS, A.Value);
                }
            return true;
        },
        [&](THtNode*, TFrame& Frame) {
            if (Frame.Closes)
                AddAscii(FS, Frame.Array ? "]\r\n" : "}");
        });
}

// --- reflection writers

QString AsciiUpper(const QString& S)
{
    // The loop detaches this copy, so S keeps its text. Letters outside a to z stay as they are,
    // whatever the locale.
    QString Result = S;
    for (QChar& c : Result)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return Result;
}

// Day counts from 1899-12-30, the fraction the time of day; invalid values
// give 0.
TDateTime DateValue(const QDate& D)
{
    // For example, 1900-01-01 gives 2, and dates before 1899-12-30 give negative counts.
    return D.isValid() ? TDateTime(QDate(1899, 12, 30).daysTo(D)) : 0;
}

TDateTime TimeValue(const QTime& T)
{
    // Milliseconds over the length of a day: 18:00 is 64800000 / 86400000 = 0.75.
    return T.isValid() ? T.msecsSinceStartOfDay() / 86400000.0 : 0;
}

TDateTime DateTimeValue(const QDateTime& DT)
{
    if (!DT.isValid())
        return 0;
    const TDateTime Day = DateValue(DT.date());
    const TDateTime Time = TimeValue(DT.time());
    // The fraction is the time of day whatever the sign of the day, so before day 0 it is taken
    // away: 1899-12-29 06:00 gives -1 - 0.25 = -1.25, not -0.75.
    return Day < 0 ? Day - Time : Day + Time;
}

// The node the reflection writers fill: a new child, or Node itself with the
// tag given (or "Object" when it has none).
THtXMLNode* ReflectionTarget(THtXMLNode* Node, const QString& TagName, bool AsChild)
{
    // Add splits TagName at "/", so a path creates nested children and the deepest one is filled.
    if (AsChild)
        return Node->Add(TagName.isEmpty() ? QStringLiteral("Object") : TagName);
    if (!TagName.isEmpty())
        Node->SetTag(TagName);
    else if (Node->Tag().isEmpty())
        Node->SetTag(QStringLiteral("Object"));
    return Node;
}

// Writes the properties of objects and gadgets into nodes. Object mode
// (AddObject) upper-cases member and enumeration names in ASCII when asked;
// record mode (AddRecord) always upper-cases member names, and enumeration
// names with the locale's rules.
class THtXMLPropertyWriter
{
public:
    THtXMLPropertyWriter(bool AClassProp, bool AUpperCaseName, bool ARecordMode)
        : ClassProp(AClassProp), UpperCaseName(AUpperCaseName || ARecordMode), RecordMode(ARecordMode)
    {}

    // O must not be null; AddObject tests it. Running from propertyOffset to propertyCount takes
    // just the properties a class declares itself, so none is visited twice on the way up.
    void WriteObject(THtXMLNode* Target, const QObject* O) const
    {
        // The class first, then each base class; QObject's own properties
        // are the framework's, not the object's.
        for (const QMetaObject* Meta = O->metaObject(); Meta && Meta != &QObject::staticMetaObject;
             Meta = Meta->superClass())
            for (int i = Meta->propertyOffset(); i < Meta->propertyCount(); ++i) {
                const QMetaProperty Prop = Meta->property(i);
                if (Prop.isReadable() && (ClassProp || !IsObjectType(Prop.metaType())))
                    WriteMember(Target, Prop, Prop.read(O));
            }
    }

    // Counts from 0, so inherited properties are included and come first, the reverse of
    // WriteObject. R must point to a value of the type that Meta describes.
    void WriteGadget(THtXMLNode* Target, const void* R, const QMetaObject& Meta) const
    {
        for (int i = 0; i < Meta.propertyCount(); ++i) {
            const QMetaProperty Prop = Meta.property(i);
            if (Prop.isReadable() && (ClassProp || !IsObjectType(Prop.metaType())))
                WriteMember(Target, Prop, Prop.readOnGadget(R));
        }
    }

private:
    static bool IsObjectType(QMetaType Type) { return Type.flags().testFlag(QMetaType::PointerToQObject); }

    QString MemberName(const char* Name) const
    {
        const QString S = QString::fromLatin1(Name);
        return UpperCaseName ? AsciiUpper(S) : S;
    }

    QString EnumName(const char* Key) const
    {
        const QString S = QString::fromLatin1(Key);
        if (RecordMode)
            return S.toUpper();
        return UpperCaseName ? AsciiUpper(S) : S;
    }

    void WriteMember(THtXMLNode* Target, const QMetaProperty& Prop, const QVariant& Value) const
    {
        const QString Name = MemberName(Prop.name());
        // Must come before the enumeration test, because Qt counts a flag type as an enumeration
        // type too. Flag properties are not written.
        if (Prop.isFlagType())
            return;
        if (Prop.isEnumType()) {
            WriteEnum(Target, Name, Prop.enumerator(), Value);
            return;
        }
        // Must come before WriteValue, which would choose by the type held inside. The text is
        // whatever QVariant converts to, empty when there is no conversion.
        if (Prop.metaType().id() == QMetaType::QVariant) {
            Target->SetAttribute(Name, Value.toString());
            return;
        }
        WriteValue(Target, Name, Value);
    }

    void WriteEnum(THtXMLNode* Target, const QString& Name, const QMetaEnum& Enum, const QVariant& Value) const
    {
        const int Number = Value.toInt();
        const char* Key = Enum.isValid() ? Enum.valueToKey(Number) : nullptr;
        // A number that matches no single key, or an enumeration without meta information, is
        // written in decimal.
        Target->SetAttribute(Name, Key ? EnumName(Key) : QString::number(Number));
    }

    // The enumeration of an enumeration type, found through the class or
    // namespace that declares it.
    static QMetaEnum EnumOf(QMetaType Type)
    {
        const QMetaObject* Scope = Type.metaObject();
        if (!Scope)
            return QMetaEnum();
        QByteArray Name = Type.name();
        // Enumerators are looked up by their bare name: "Ns::TKind" becomes "TKind". Without a
        // colon lastIndexOf gives -1, and the whole name is kept.
        Name = Name.mid(Name.lastIndexOf(':') + 1);
        const int Index = Scope->indexOfEnumerator(Name.constData());
        return Index >= 0 ? Scope->enumerator(Index) : QMetaEnum();
    }

    void WriteValue(THtXMLNode* Target, const QString& Name, const QVariant& Value) const
    {
        const QMetaType Type = Value.metaType();
        switch (Type.id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::QString:
        case QMetaType::QChar: Target->SetAttribute(Name, Value.toString()); return;
        // The cast to uchar keeps codes from 128 up positive where char is signed, so each byte
        // maps to the character of the same code.
        case QMetaType::Char: Target->SetAttribute(Name, QString(QChar(uchar(Value.value<char>())))); return;
        case QMetaType::QByteArray: Target->SetAttribute(Name, QString::fromUtf8(Value.toByteArray())); return;
        // Follows the case rule of enumeration names: "TRUE" in record mode or with upper-casing
        // asked for, else "True".
        case QMetaType::Bool: Target->SetAttribute(Name, EnumName(Value.toBool() ? "True" : "False")); return;
        case QMetaType::Double:
        case QMetaType::Float: Target->SetAttribute(Name, HtFloatToStr(Value.toDouble(), QLatin1Char('.'))); return;
        case QMetaType::QDateTime: Target->SetDateTime(Name, DateTimeValue(Value.toDateTime())); return;
        case QMetaType::QDate: Target->SetDate(Name, DateValue(Value.toDate())); return;
        case QMetaType::QTime: Target->SetTime(Name, TimeValue(Value.toTime())); return;
        default: break;
        }
        // Types that match none of these branches are left out without an error.
        const QMetaType::TypeFlags Flags = Type.flags();
        if (Flags.testFlag(QMetaType::IsEnumeration)) {
            WriteEnum(Target, Name, EnumOf(Type), Value);
        } else if (Flags.testFlag(QMetaType::PointerToQObject)) {
            // The nested call passes false for ClassProp, so objects are followed one level deep
            // and two that point at each other cannot recurse without end. Member names of the
            // nested object are upper-cased whatever this writer's setting. A null pointer writes
            // nothing.
            if (const QObject* O = ClassProp ? Value.value<QObject*>() : nullptr)
                Target->AddObject(O, Name, true, false, true);
        } else if (Flags.testFlag(QMetaType::IsGadget) && Type.metaObject()) {
            WriteGadget(Target->AddElement(Name), Value.constData(), *Type.metaObject());
        } else if (Value.canConvert<QSequentialIterable>()) {
            WriteArray(Target, Name, Value.value<QSequentialIterable>());
        }
    }

    void WriteArray(THtXMLNode* Target, const QString& Name, const QSequentialIterable& Items) const
    {
        // Checked before the list element is created, so an unknown item type leaves no empty
        // element behind.
        const QMetaType ItemType = Items.metaContainer().valueMetaType();
        if (!ItemType.isValid() || !ItemType.name())
            throw EHtXML(QStringLiteral("Unknown array type"));
        const QString ItemName = AsciiUpper(QString::fromLatin1(ItemType.name()));
        // A list of the ints 3 and 4 named Ids becomes an element Ids with two INT children, V="3"
        // and V="4". Gadget items get a child element V instead of the attribute. An empty list
        // still leaves its element.
        THtXMLNode* List = Target->AddElement(Name);
        for (const QVariant& Item : Items)
            WriteValue(List->AddElement(ItemName), QStringLiteral("V"), Item);
    }

    bool ClassProp;
    bool UpperCaseName;
    bool RecordMode;
};

}  // namespace

// --- escaping entries

void AddXMLEscaped(TFastString& FS, QStringView S)
{
    AddEscapedTo(FS, S);
}

void AddXMLEscapedUTF8(TFastRawString& FS, QStringView S)
{
    AddEscapedTo(FS, S);
}

// --- XML text

QString THtXMLNode::Code() const
{
    TFastString FS(CodeDelta);
    WriteInstructions(FS, FProcessingInstructions.get());
    WriteNode(FS, this, CompactForm);
    return FS.AsString();
}

QString THtXMLNode::FormattedCode() const
{
    TFastString FS(TextDelta);
    WriteInstructions(FS, FProcessingInstructions.get());
    WriteNode(FS, this, IndentedForm);
    return FS.AsString();
}

QByteArray THtXMLNode::UTF8Code(bool AddHeader) const
{
    // Unlike Code, this output does not include the stored processing instructions; the same holds
    // for UTF8FormattedCode.
    TFastRawString FS(UTF8CodeDelta);
    if (AddHeader) {
        AddAscii(FS, HtXMLUTF8Declaration);
        AddAscii(FS, "\n");
    }
    WriteNode(FS, this, CompactUTF8Form);
    return FS.AsBytes();
}

QByteArray THtXMLNode::UTF8FormattedCode(bool AddHeader) const
{
    TFastRawString FS(TextDelta);
    // No line break is added here because IndentedUTF8Form starts the root on a new line. Without
    // the header, the output of a tagged node therefore begins with that line break.
    if (AddHeader)
        AddAscii(FS, HtXMLUTF8Declaration);
    WriteNode(FS, this, IndentedUTF8Form);
    return FS.AsBytes();
}

QString THtXMLNode::InnerCode() const
{
    if (FTag.isEmpty())
        return QString();
    TFastString FS(TextDelta);
    // Content "a&b" with an empty child c gives "a&b<c/>": the own content goes out raw, while
    // text inside the children is escaped.
    FS.Add(FContent);
    for (int i = 0, n = Count(); i < n; ++i)
        WriteNode(FS, static_cast<const THtXMLNode*>(GetNode(i)), CompactForm);
    return FS.AsString();
}

void THtXMLNode::SaveToFileANSI(const QString& FileName) const
{
    SaveAnsiToFile(Code(), FileName);
}

void THtXMLNode::SaveToFileUTF8(const QString& FileName) const
{
    // The byte order mark must come first in the file, ahead of the XML declaration.
    SaveRawToFile(QByteArray("\xEF\xBB\xBF") + UTF8Code(true), FileName);
}

void THtXMLNode::SaveToFileUTF8Format(const QString& FileName) const
{
    SaveRawToFile(QByteArray("\xEF\xBB\xBF") + UTF8FormattedCode(true), FileName);
}

QString THtXMLNode::JSON() const
{
    TFastString FS(TextDelta);
    WriteJSON(FS, this);
    return FS.AsString();
}

// --- reflection

THtXMLNode* THtXMLNode::AddObject(const QObject* O, const QString& TagName, bool AsChild, bool ClassProp,
                                  bool UpperCaseName)
{
    // The target is created or tagged even when O is null, so the caller gets an empty element
    // back. It belongs to the tree. If a list raises EHtXML, the properties written before it stay
    // in the target.
    THtXMLNode* Target = ReflectionTarget(this, TagName, AsChild);
    if (O)
        THtXMLPropertyWriter(ClassProp, UpperCaseName, false).WriteObject(Target, O);
    return Target;
}

THtXMLNode* THtXMLNode::AddRecord(const void* R, const QMetaObject& RecType, const QString& TagName, bool AsChild,
                                  bool ClassProp)
{
    THtXMLNode* Target = ReflectionTarget(this, TagName, AsChild);
    // The second argument asks for upper case, which record mode forces anyway.
    if (R)
        THtXMLPropertyWriter(ClassProp, true, true).WriteGadget(Target, R, RecType);
    return Target;
}

THtXMLNode* ObjectToXMLNode(const QObject* O, bool ClassProp, THtXMLNode* Node, bool UpperCaseName)
{
    if (!Node)
        return nullptr;
    // Passing the node's own tag keeps it; a node without one becomes "Object".
    return Node->AddObject(O, Node->Tag(), false, ClassProp, UpperCaseName);
}

std::unique_ptr<THtXMLNode> ObjectToXMLNode(const QObject* O, bool ClassProp, bool UpperCaseName)
{
    // The new node has no tag, so the result is tagged "Object", also for a null O. The caller
    // owns it.
    auto Node = std::make_unique<THtXMLNode>();
    ObjectToXMLNode(O, ClassProp, Node.get(), UpperCaseName);
    return Node;
}
