#include "pressbench/dom/json_import.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/node_attributes.h"
#include "pressbench/dom/xml_node.h"

#include <QProcess>

#include "xml_shape.h"
#include "xml_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// The tree in one line, arrays marked with "*".
std::unique_ptr<THtXMLNode> Read(const QString& JSON)
{
    InitHtUtilities();
    return THtXMLNode::CreatefromJSON(JSON);
}

std::optional<std::string> ErrorOf(const QString& JSON)
{
    try {
        Read(JSON);
    } catch (const EHtJSONParserException& E) {
        return Std(E.Message());
    }
    return std::nullopt;
}

// jq's compact, key-sorted form of the text; scalars as strings when
// Stringify (the XML form keeps every scalar as text).
std::string Jq(const QByteArray& JSON, bool Stringify)
{
    QProcess Jq;
    const QString Filter = Stringify ? "walk(if type == \"number\" or type == \"boolean\" or type == \"null\" "
                                       "then tostring else . end)"
                                     : ".";
    Jq.start("jq", {"-cS", Filter});
    if (!Jq.waitForStarted())
        throw Exception("jq cannot be started");
    Jq.write(JSON);
    Jq.closeWriteChannel();
    Jq.waitForFinished();
    if (Jq.exitStatus() != QProcess::NormalExit || Jq.exitCode() != 0)
        return "jq rejected: " + Jq.readAllStandardError().toStdString();
    return Jq.readAllStandardOutput().trimmed().toStdString();
}

QString NestedArrays(int Depth)
{
    return QString("[").repeated(Depth) + QString("]").repeated(Depth);
}

// A random JSON value: objects with unique names, arrays, non-empty strings
// with characters that need escapes, integers and plain decimals.
QString RandomValue(std::mt19937& Rng, int Depth)
{
    static const QString Strings[] = {
        "\"plain\"",       "\"tab\\there\"", "\"line\\nbreak\\r\"", "\"q\\\"uote\\\\\"", "\"\\u00e9t\\u00e9 \\u20ac\"",
        "\"ctl\\u0001x\"", "\"a/b <c> & d\""};
    const unsigned Kind = Depth > 4 ? Rng() % 3 : Rng() % 5;
    switch (Kind) {
    case 0: return Strings[Rng() % 7];
    case 1: return QString::number(int(Rng() % 20001) - 10000);
    case 2: return QString::number(int(Rng() % 1000)) + "." + QString::number(1 + Rng() % 9);
    case 3: {
        QStringList Members;
        for (unsigned i = 0, n = Rng() % 5; i < n; ++i)
            Members << QString("\"m%1\":").arg(i) + RandomValue(Rng, Depth + 1);
        return "{" + Members.join(',') + "}";
    }
    default: {
        QStringList Items;
        for (unsigned i = 0, n = Rng() % 5; i < n; ++i)
            Items << RandomValue(Rng, Depth + 1);
        return "[" + Items.join(", ") + "]";
    }
    }
}

}  // namespace

TEST(HtJsonImport, ObjectsArraysAndScalars)
{
    struct TCase
    {
        const char* JSON;
        const char* Shape;
    };
    const std::vector<TCase> Cases = {
        {R"({"a":1,"b":{"c":"x"},"d":[1,{"e":2}]})", "object[a=1](b[c=x],d*(value{1},object[e=2]))"},
        {R"({"a":1},{"a":2})", "array*(object[a=1],object[a=2])"},
        {R"({"k":[[1],[]]}, {"n":null})", "array*(object(k*(array*(value{1}),array*)),object[n=null])"},
        {R"([true, "s", 1.5e3, -2])", "array*(value{true},value{s},value{1.5e3},value{-2})"},
        {R"({"z":"1","a":"2","z":"3","m":true})", "object[a=2 m=true z=3]"},
        {R"({"path/with/slash":{"x":"1"}})", "object(path/with/slash[x=1])"},
        {"  {} // the end\n", "object"},
        {"[]", "array*"},
        {R"("just text")", "'just text'"},
        {"{'single':'quotes', bare:word}", "object[bare=word single=quotes]"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Std(XmlShape(Read(C.JSON).get())), C.Shape) << C.JSON;
}

TEST(HtJsonImport, Errors)
{
    struct TCase
    {
        QString JSON;
        const char* Message;
    };
    const std::vector<TCase> Cases = {
        {"[1,]", "Incorrect JSON, token expected."},
        {"[1 2]", "Incorrect JSON, token expected."},
        {"[1,", "Incorrect JSON, token expected."},
        {"[", "Incorrect JSON, token expected."},
        {R"({"a":1)", "Incorrect JSON, token expected."},
        {R"({"":1})", "Incorrect JSON, token expected."},
        {R"({"":{}})", "Incorrect JSON, token expected."},
        {R"({"a":1} x)", "JSON is not terminated properly"},
        {R"({"a":1},)", "JSON is not terminated properly"},
        {R"({"a":1},{"b":2}])", "JSON is not terminated properly"},
        {R"({"a":1},[1])", "Incorrect JSON, token expected."},
        {R"({"a":1,})", "Name/Value expected after comma"},
        {R"({"a":1,)", "Name/Value expected after comma"},
        {R"({"a" 1})", "Name expected"},
        {R"({"a":]})", "Value expected"},
        {"", "JSON is empty"},
        {" \r\n\t", "JSON is empty"},
        {"]", "Incorrect JSON, token expected."},
        {NestedArrays(HtJSONMaxDepth + 1), "JSON contains too many nested nodes"},
        {NestedArrays(100000), "JSON contains too many nested nodes"},
        {R"({"a":"x)", "Unterminated string"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(ErrorOf(C.JSON), std::optional<std::string>(C.Message)) << Std(C.JSON.left(40));
    EXPECT_EQ(ErrorOf(NestedArrays(HtJSONMaxDepth)), std::nullopt);
    EXPECT_THROW(Read("[1.e5]"), EConvertError);
}

TEST(HtJsonImport, PartlyBuiltNodeStays)
{
    InitHtUtilities();
    THtXMLNode Node;
    EXPECT_THROW(Node.InitFromJSON(R"({"b":"2","a":"1","o":{"x":"y"},"c":})"), EHtJSONParserException);
    EXPECT_EQ(Std(XmlShape(&Node)), "object[a=1 b=2](o[x=y])");
}

TEST(HtJsonImport, WriterForms)
{
    InitHtUtilities();
    THtXMLNode O;
    O.SetTag("o");
    O.SetAttribute("k", "v");
    EXPECT_EQ(Std(O.JSON()), "{\r\n\"k\":\"v\"}");
    O.SetAttribute("t", QString("a\nb\rc\td\"e\\f") + QChar(8) + QChar(1) + "/");
    EXPECT_EQ(Std(O.JSON()), "{\r\n\"k\":\"v\",\"t\":\"a\\nb\\rc\\td\\\"e\\\\f\\b\\u0001/\"}");

    auto Tree = Read(R"({"a":"1","list":[{"b":"2"},["x"]],"empty":{}})");
    EXPECT_EQ(Std(Tree->JSON()),
              "{\r\n\"a\":\"1\",\"list\":[\r\n{\r\n\"b\":\"2\"},\r\n[\r\n\"x\"]\r\n]\r\n,\"empty\":{\r\n}}");

    // Nodes without a JSON form are left out; an element holding only text
    // is that text.
    auto Xml = THtXMLNode::Create(R"(<r a="1"><!--c--><n>text</n><e/>tail</r>)");
    EXPECT_EQ(Std(Xml->JSON()), "{\r\n\"a\":\"1\",\"n\":\"text\",\"e\":{\r\n}}");
    Xml->SetIsArray(true);
    EXPECT_EQ(Std(Xml->JSON()), "[\r\n\"text\",\r\n{\r\n}]\r\n");
    EXPECT_EQ(Std(THtXMLNode().JSON()), "");
}

TEST(HtJsonImport, RoundTripValidatedByJq)
{
    std::mt19937 Rng(5);
    for (int Round = 0; Round < 30; ++Round) {
        QStringList Members;
        for (unsigned i = 0, n = 1 + Rng() % 6; i < n; ++i)
            Members << QString("\"k%1\":").arg(i) + RandomValue(Rng, 0);
        const QString Input = "{" + Members.join(',') + "}";
        auto Node = Read(Input);
        const QString Output = Node->JSON();
        const std::string Expected = Jq(Input.toUtf8(), true);
        ASSERT_EQ(Jq(Output.toUtf8(), false), Expected) << Std(Input);
        // Reading the output again gives the same tree.
        EXPECT_EQ(XmlShape(Read(Output).get()), XmlShape(Node.get())) << Std(Input);
    }
    // A run of top-level objects reads as one array.
    auto Run = Read(R"({"a":"1"}, {"b":{"c":["d"]}})");
    EXPECT_EQ(Jq(Run->JSON().toUtf8(), false), R"([{"a":"1"},{"b":{"c":["d"]}}])");
}

TEST(HtJsonImport, WideAndDeepInputs)
{
    QStringList Members;
    for (int i = 100000; i > 0; --i)
        Members << QString("\"m%1\":%1").arg(i);
    auto Wide = Read("{" + Members.join(',') + "}");
    ASSERT_EQ(Wide->Attributes()->Count(), 100000);
    EXPECT_EQ(Std(Wide->GetAttribute(u"m777")), "777");

    const QString Deep =
        QString("{\"a\":").repeated(HtJSONMaxDepth - 1) + "{}" + QString("}").repeated(HtJSONMaxDepth - 1);
    auto Node = Read(Deep);
    int Depth = 0;
    for (const THtXMLNode* N = Node.get(); N->Count() > 0; N = N->Nodes(0))
        ++Depth;
    EXPECT_EQ(Depth, HtJSONMaxDepth - 1);
    EXPECT_EQ(XmlShape(Read(Node->JSON()).get()), XmlShape(Node.get()));
}
