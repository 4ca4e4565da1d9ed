/*
 * Compares the exact text written from XML trees, and the trees built from Qt objects and records.
 * The writer tests parse or build a tree and check Code against its UTF-8 and indented variants,
 * while the round-trip test sends random trees through writers, parser and files and uses Code as
 * the common form for comparison. The reflection tests fill TOptions and TPoint, whose properties
 * are found through the meta-objects moc generates. Those classes are defined in this source file,
 * so its own moc output has to be included after them at the end.
 */
#include "xml_test_support.h"

#include "pressbench/dom/xml_output.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/xml_node.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace xml_output_test {

// A record of the reflection tests.
class TPoint
{
    Q_GADGET
    Q_PROPERTY(int x MEMBER x)
    Q_PROPERTY(int y MEMBER y)
    Q_PROPERTY(TShape shape MEMBER shape)

public:
    enum TShape
    {
        shRound,
        shSquare
    };
    // Registers the enumerator names with the meta-object, so a value can be written as "shSquare"
    // instead of a number.
    Q_ENUM(TShape)

    friend bool operator==(const TPoint&, const TPoint&) = default;

    int x = 0;
    int y = 0;
    TShape shape = shSquare;
};

// Supplies inherited properties for TOptions and also serves as the nested child object.
class TBaseOptions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER FName)
    Q_PROPERTY(int count MEMBER FCount)

public:
    QString FName;
    int FCount = 0;
};

// Holds one property per kind of value, with defaults that the reflection test compares literally.
// Changing a default here means changing the expected text there.
class TOptions : public TBaseOptions
{
    Q_OBJECT
    Q_PROPERTY(bool enabled MEMBER FEnabled)
    Q_PROPERTY(TMode mode MEMBER FMode)
    Q_PROPERTY(TParts parts READ Parts)
    Q_PROPERTY(double ratio MEMBER FRatio)
    Q_PROPERTY(double huge MEMBER FHuge)
    Q_PROPERTY(qint64 big MEMBER FBig)
    Q_PROPERTY(QChar letter MEMBER FLetter)
    Q_PROPERTY(QDate day MEMBER FDay)
    Q_PROPERTY(QTime at MEMBER FAt)
    Q_PROPERTY(QDateTime stamp MEMBER FStamp)
    Q_PROPERTY(QStringList tags MEMBER FTags)
    Q_PROPERTY(QList<int> sizes MEMBER FSizes)
    Q_PROPERTY(TPoint origin MEMBER FOrigin)
    Q_PROPERTY(QObject* child MEMBER FChild)
    Q_PROPERTY(QObject* none MEMBER FNone)
    Q_PROPERTY(QVariant extra MEMBER FExtra)

public:
    enum TMode
    {
        mdFast,
        mdSafe
    };
    Q_ENUM(TMode)
    enum TPart
    {
        ptHead = 1,
        ptBody = 2
    };
    // A set of flags, exposed read-only. The reflection test expects an empty attribute for it
    // even though ptHead is set.
    Q_DECLARE_FLAGS(TParts, TPart)
    Q_FLAG(TParts)

    TParts Parts() const { return FParts; }

    bool FEnabled = true;
    TMode FMode = mdSafe;
    TParts FParts = ptHead;
    double FRatio = 0.5;
    double FHuge = 1e20;
    // 2^40 = 1099511627776 does not fit in 32 bits, so a narrowing conversion on the way would
    // show.
    qint64 FBig = 1LL << 40;
    QChar FLetter = QChar(u'\u00E9');
    QDate FDay = QDate(2024, 2, 29);
    QTime FAt = QTime(13, 5, 9);
    QDateTime FStamp = QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9));
    QStringList FTags = {"a", "b<"};
    QList<int> FSizes = {3, 4};
    // moc's setter for a MEMBER property compares old and new values with !=, so TPoint needs its
    // operator==.
    TPoint FOrigin;
    QObject* FChild = nullptr;
    // Stays null in the test, which expects no node named "none".
    QObject* FNone = nullptr;
    QVariant FExtra = 42;
};

}  // namespace xml_output_test

namespace {

using namespace xml_output_test;

std::string Std(const QByteArray& S)
{
    return S.toStdString();
}

// A random tree of elements, text, attributes and comments.
void Grow(THtXMLNode* Node, std::mt19937& Rng, int Depth)
{
    static const QString Texts[] = {"plain", "a<b & \"c\" 'd'", QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"),
                                    QString::fromUcs4(U"emoji \U0001F600"), "x > y"};
    // The root is grown at depth 0 and growth stops at depth 5, so elements lie at most five
    // levels below the root, each with up to three children.
    const int Children = Depth > 4 ? 0 : int(Rng() % 4);
    for (int i = 0; i < Children; ++i) {
        // Only the names e0 to e2 exist, so siblings often share a tag.
        THtXMLNode* Child = Node->AddElement(QString("e%1").arg(Rng() % 3));
        if (Rng() % 2)
            Child->SetAttribute(QString("k%1").arg(Rng() % 3), Texts[Rng() % 5]);
        // The recursion has to come before the text, because Count() below must see the finished
        // child to tell whether it is a leaf.
        Grow(Child, Rng, Depth + 1);
        // Text only in leaves: indented output puts line breaks into the
        // content of elements with children.
        if (Child->Count() == 0 && Rng() % 3 == 0)
            Child->SetValue(Texts[Rng() % 5]);
    }
}

// Code without the processing instructions in front.
QString Body(const THtXMLNode& Node)
{
    // Root trees carry no declaration, but their parsed UTF-8 forms do, so leading instructions
    // are cut before comparing. This relies on Code ending each of them with "?>\r\n", whose four
    // characters are the offset added below.
    QString Code = Node.Code();
    while (Code.startsWith("<?"))
        Code = Code.mid(Code.indexOf("?>\r\n") + 4);
    return Code;
}

}  // namespace

TEST(HtXmlOutput, CompactForms)
{
    auto Node = Parse(R"(<a x="1"/>)");
    EXPECT_EQ(Std(Node->Code()), R"(<a x="1"/>)");
    EXPECT_EQ(Std(Node->XML()), R"(<a x="1"/>)");
    // The compact UTF-8 form puts a bare "\n" after the declaration, where Code puts "\r\n" after
    // a leading instruction.
    EXPECT_EQ(Std(Node->UTF8Code(true)), std::string(HtXMLUTF8Declaration) + "\n" + R"(<a x="1"/>)");
    EXPECT_EQ(Std(Node->UTF8Code(false)), R"(<a x="1"/>)");

    auto WithPI = Parse(R"(<?xml version="1.0"?><r><!--c--><![CDATA[<&>]]><?pi a&b?>t</r>)");
    EXPECT_EQ(Std(WithPI->Code()), "<?xml version=\"1.0\"?>\r\n<r><!--c--><![CDATA[<&>]]><?pi a&b?>t</r>");
    // Passing false drops the leading declaration only; the instruction inside the element stays,
    // with its "&" unescaped.
    EXPECT_EQ(Std(WithPI->UTF8Code(false)), "<r><!--c--><![CDATA[<&>]]><?pi a&b?>t</r>");

    // Blank content beside children: left out by Code, kept by UTF8Code;
    // blank content alone is kept by both.
    auto Indented = Parse("<r>\n  <a>1</a>\n  <b>  </b>\n</r>");
    EXPECT_EQ(Std(Indented->Code()), "<r><a>1</a><b>  </b></r>");
    // The blank runs "\n  ", "\n  " and "\n" around the children are gathered into the content of
    // r, which is written ahead of the first child.
    EXPECT_EQ(Std(Indented->UTF8Code(false)), "<r>\n  \n  \n<a>1</a><b>  </b></r>");
    EXPECT_EQ(Std(Indented->InnerCode()), "\n  \n  \n<a>1</a><b>  </b>");
    EXPECT_EQ(Std(Parse("<r>t<a>1</a></r>")->InnerCode()), "t<a>1</a>");
    EXPECT_EQ(Std(THtXMLNode().InnerCode()), "");
    // Attribute values are escaped by the attribute list.
    EXPECT_EQ(Std(Parse(R"(<a v="&quot;&amp;&lt;"/>)")->Code()), R"(<a v="&quot;&amp;&lt;"/>)");
}

TEST(HtXmlOutput, EscapingUTF16AndUTF8)
{
    struct TCase
    {
        QString Text;
        const char* Written;
    };
    // Covers characters that are replaced, dropped or kept. U+0001 and U+001F vanish while tab,
    // line feed and carriage return stay, and the surrogate pair of U+1F600 becomes a single
    // hexadecimal reference.
    const std::vector<TCase> Cases = {
        {"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;"},
        {QString("x") + QChar(1) + "y" + QChar(0x1F) + "\t\n\r", "xy\t\n\r"},
        {QString("nb") + QChar(0xA0) + "sp", "nb&#160;sp"},
        {QString::fromUcs4(U"\U0001F600!"), "&#x01F600;!"},
        {QString("it's ") + QChar(0xFFFE) + QChar(0xFFFF) + "ok", "it's ok"},
        {QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xC3\xA9 \xE2\x82\xAC"},
        {"plain", "plain"},
    };
    for (const TCase& C : Cases) {
        THtXMLNode Node;
        Node.SetTag("t");
        Node.SetValue(C.Text);
        EXPECT_EQ(Std(Node.Code()), "<t>" + std::string(C.Written) + "</t>");
        EXPECT_EQ(Std(Node.UTF8Code(false)), "<t>" + std::string(C.Written) + "</t>");
        // The escaping functions are also called directly, so both the UTF-16 and the UTF-8 path
        // must agree with the node writers.
        TFastString FS;
        AddXMLEscaped(FS, C.Text);
        EXPECT_EQ(Std(FS.AsString()), C.Written);
        TFastRawString Raw;
        AddXMLEscapedUTF8(Raw, C.Text);
        EXPECT_EQ(Std(Raw.AsBytes()), C.Written);
    }
    // A lone surrogate is copied; UTF-8 output cannot carry it.
    THtXMLNode Lone;
    Lone.SetTag("t");
    Lone.SetValue(QString(QChar(0xD800)) + "x");
    EXPECT_EQ(Lone.Code(), QString("<t>") + QChar(0xD800) + "x</t>");
    // EF BF BD is U+FFFD, the replacement character, so the text changes here while Code above
    // keeps the surrogate.
    EXPECT_EQ(Std(Lone.UTF8Code(false)), "<t>\xEF\xBF\xBDx</t>");
}

TEST(HtXmlOutput, IndentedForms)
{
    auto Node = Parse("<r><a>1</a><b/></r>");
    EXPECT_EQ(Std(Node->FormattedCode()), "<r>\r\n  <a>1</a>\r\n  <b/>\r\n</r>");
    // The indented UTF-8 form starts with a line break even without a declaration; with one, the
    // same break separates it from the root.
    EXPECT_EQ(Std(Node->UTF8FormattedCode(false)), "\r\n<r>\r\n  <a>1</a>\r\n  <b/>\r\n</r>");
    EXPECT_EQ(Std(Node->UTF8FormattedCode(true)),
              std::string(HtXMLUTF8Declaration) + "\r\n<r>\r\n  <a>1</a>\r\n  <b/>\r\n</r>");

    // Indentation read from the text is replaced; text children stay inline.
    auto Mixed = Parse("<?xml version=\"1.0\"?><r>\n <p>one <b>two</b> three</p>\n <e>  </e>\n</r>");
    // The blank content of e is dropped, yet the element keeps separate start and end tags. A
    // break goes before b but not after it, so " three" follows directly.
    EXPECT_EQ(Std(Mixed->FormattedCode()),
              "<?xml version=\"1.0\"?>\r\n<r>\r\n  <p>one \r\n    <b>two</b> three\r\n  </p>"
              "\r\n  <e></e>\r\n</r>");
    EXPECT_EQ(Std(Mixed->UTF8FormattedCode(false)),
              "\r\n<r>\n \n \n\r\n  <p>one \r\n    <b>two</b> three\r\n  </p>\r\n  <e>  </e>\r\n</r>");

    // An inner node is written as a root.
    EXPECT_EQ(Std(Mixed->Nodes(0)->FormattedCode()), "<p>one \r\n  <b>two</b> three\r\n</p>");
}

TEST(HtXmlOutput, DeepTreesStayLinear)
{
    THtXMLNode Root;
    Root.SetTag("r");
    THtXMLNode* Node = &Root;
    constexpr int Depth = 3000;
    for (int i = 0; i < Depth; ++i)
        Node = Node->AddElement("e");
    const QString Formatted = Root.FormattedCode();
    // Each level has at most two lines, and 12 leaves room for the break and the tag. Indentation
    // growing with every level would need about 18 million spaces for 3000 levels.
    EXPECT_LT(Formatted.size(), qsizetype(Depth) * 2 * (2 * HtXMLMaxDepth + 12));
    // The leading line break pins the count: the innermost element is indented by exactly the
    // limit, not more.
    EXPECT_TRUE(Formatted.contains("\r\n" + QString(2 * HtXMLMaxDepth, ' ') + "<e/>"));
    // "<r>", "<e>" and "</e>" per level, the innermost "<e/>", "</r>".
    EXPECT_EQ(Root.Code().size(), 3 + 7 * qsizetype(Depth - 1) + 4 + 4);
}

TEST(HtXmlOutput, RoundTripsThroughEveryForm)
{
    // The fixed seed repeats the same trees on each run, so a failing round can be reproduced.
    std::mt19937 Rng(11);
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    for (int Round = 0; Round < 40; ++Round) {
        THtXMLNode Root;
        Root.SetTag("root");
        Grow(&Root, Rng, 0);
        const QString Code = Root.Code();
        EXPECT_EQ(Body(*Parse(Code)), Code);
        EXPECT_EQ(Body(*Parse(QString::fromUtf8(Root.UTF8Code(true)))), Code);
        // Indentation can be undone because Grow gives text only to leaves and Code leaves out
        // blank content beside children.
        EXPECT_EQ(Body(*Parse(Root.FormattedCode())), Code);
        EXPECT_EQ(Body(*Parse(QString::fromUtf8(Root.UTF8FormattedCode(true)))), Code);

        // Both files are overwritten in every round; the last utf8.xml is opened again after the
        // loop to check its first bytes.
        const QString Utf8 = Dir.filePath("utf8.xml"), Formatted = Dir.filePath("formatted.xml");
        Root.SaveToFileUTF8(Utf8);
        Root.SaveToFileUTF8Format(Formatted);
        for (const QString& File : {Utf8, Formatted})
            EXPECT_EQ(Body(*THtXMLNode::CreateFromFile(File, heDefault)), Code) << qPrintable(File);
    }
    // The file without a byte order mark is read back by the UTF-8 test.
    auto Accented = Parse(QString::fromUtf8("<r a=\"\xC3\xA9\">\xE2\x82\xAC &amp;</r>"));
    const QString Ansi = Dir.filePath("ansi.xml");
    Accented->SaveToFileANSI(Ansi);
    EXPECT_EQ(THtXMLNode::CreateFromFile(Ansi, heDefault)->Code(), Accented->Code());
    QFile Saved(Dir.filePath("utf8.xml"));
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Saved.readAll().startsWith(QByteArray("\xEF\xBB\xBF") + HtXMLUTF8Declaration + "\n<root"));
    // The directory "missing" does not exist, so the file cannot be created.
    EXPECT_THROW(THtXMLNode().SaveToFileUTF8(Dir.filePath("missing/x.xml")), EFCreateError);
}

TEST(HtXmlOutput, ObjectPropertiesByReflection)
{
    TBaseOptions Child;
    Child.FName = "inner";
    Child.FCount = 7;
    TOptions O;
    // A non-empty name is needed here: the empty objectName expected below then shows that the
    // property was skipped.
    O.setObjectName("not written");
    O.FName = "main";
    O.FCount = 3;
    O.FChild = &Child;
    O.FOrigin.x = 5;
    O.FOrigin.y = -6;

    THtXMLNode Root;
    // With false as third argument the object is written into Root itself, and the fourth lets
    // class properties such as child through. The last one keeps the case of the names.
    THtXMLNode* Target = Root.AddObject(&O, "Options", false, true, false);
    EXPECT_EQ(Target, &Root);
    EXPECT_EQ(Std(Root.Tag()), "Options");
    const std::vector<std::pair<const char*, const char*>> Attributes = {
        {"name", "main"},
        {"count", "3"},
        {"enabled", "True"},
        {"mode", "mdSafe"},
        {"ratio", "0.5"},
        {"huge", "1E20"},
        {"big", "1099511627776"},
        {"letter", "\xC3\xA9"},
        {"day", "2024-02-29"},
        {"at", "13:05:09"},
        {"stamp", "2024-02-29T13:05:09"},
        {"extra", "42"},
        {"parts", ""},
        {"objectName", ""},
    };
    for (const auto& [Name, Value] : Attributes)
        EXPECT_EQ(Std(Root.GetAttribute(QString::fromLatin1(Name))), Value) << Name;
    // Attributes come sorted by name, not in the declared order x, y, shape.
    EXPECT_EQ(Std(Root.NodebyName(u"origin")->Code()), R"(<origin shape="shSquare" x="5" y="-6"/>)");
    // List items become elements named after their upper-cased type, with the value in V.
    EXPECT_EQ(Std(Root.NodebyName(u"tags")->Code()), R"(<tags><QSTRING V="a"/><QSTRING V="b&lt;"/></tags>)");
    EXPECT_EQ(Std(Root.NodebyName(u"sizes")->Code()), R"(<sizes><INT V="3"/><INT V="4"/></sizes>)");
    // The nested object has upper-case names although the outer call keeps case, unlike the origin
    // record.
    EXPECT_EQ(Std(Root.NodebyName(u"child")->Code()), R"(<child COUNT="7" NAME="inner"/>)");
    EXPECT_EQ(Root.NodebyName(u"none"), nullptr);

    // Without class properties objects are left out; names upper-cased.
    THtXMLNode Upper;
    Upper.SetTag("keep");
    // Here true as third argument adds a new child node, and the empty name falls back to
    // "Object". Upper-casing also reaches Boolean and enum values.
    THtXMLNode* Written = Upper.AddObject(&O, "", true, false, true);
    EXPECT_EQ(Std(Written->Tag()), "Object");
    EXPECT_EQ(Written->Parent(), &Upper);
    EXPECT_EQ(Std(Written->GetAttribute(u"ENABLED")), "TRUE");
    EXPECT_EQ(Std(Written->GetAttribute(u"MODE")), "MDSAFE");
    EXPECT_EQ(Written->NodebyName(u"CHILD"), nullptr);
    EXPECT_NE(Written->NodebyName(u"ORIGIN"), nullptr);
    EXPECT_EQ(Std(Written->NodebyName(u"ORIGIN")->GetAttribute(u"SHAPE")), "SHSQUARE");

    std::unique_ptr<THtXMLNode> Made = ObjectToXMLNode(&Child, false, false);
    EXPECT_EQ(Std(Made->Code()), R"(<Object count="7" name="inner"/>)");
    THtXMLNode Named;
    Named.SetTag("opts");
    // This overload fills a node the caller owns and returns its address, keeping the existing
    // tag; a null node yields null. The overload above returns a new node owned by the caller.
    EXPECT_EQ(ObjectToXMLNode(&Child, false, &Named, true), &Named);
    EXPECT_EQ(Std(Named.Code()), R"(<opts COUNT="7" NAME="inner"/>)");
    EXPECT_EQ(ObjectToXMLNode(&Child, false, nullptr, true), nullptr);
}

TEST(HtXmlOutput, RecordPropertiesByReflection)
{
    xml_output_test::TPoint P;
    P.x = 3;
    P.y = 4;
    P.shape = xml_output_test::TPoint::shRound;
    THtXMLNode Root;
    EXPECT_EQ(Root.AddRecord(P, "Pt", false, false), &Root);
    // Names and the enum value are expected in upper case with both flags false.
    EXPECT_EQ(Std(Root.Code()), R"(<Pt SHAPE="SHROUND" X="3" Y="4"/>)");
    THtXMLNode* Child = Root.AddRecord(P, "", true, false);
    EXPECT_EQ(Std(Child->Tag()), "Object");
    EXPECT_EQ(Child->Parent(), &Root);
    // With neither a tag on the node nor a name in the call, the record falls back to "Object"
    // too.
    THtXMLNode Untagged;
    Untagged.AddRecord(P, "", false, false);
    EXPECT_EQ(Std(Untagged.Tag()), "Object");
}

#include "xml_output_test.moc"
