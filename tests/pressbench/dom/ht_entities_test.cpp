#include "pressbench/dom/ht_entities.h"

#include <gtest/gtest.h>

#include <QString>

#include <set>
#include <vector>

namespace {

int RowIndex(QStringView Name)
{
    for (int i = 0; i < HtmlEntityCount; ++i)
        if (HtmlEntities[i].Name == Name)
            return i;
    return -1;
}

QString Escaped(void (*Escape)(const QString&, qsizetype, QString&), const QString& s, qsizetype ExtraLen)
{
    QString Result;
    Escape(s, ExtraLen, Result);
    return Result;
}

struct TEscapeCase
{
    QString Input;
    QString Expected;
};

// Each routine with its own count, with the exact growth, and with a growth
// too small (which must not overrun the result).
void CheckEscapes(void (*Escape)(const QString&, qsizetype, QString&), const std::vector<TEscapeCase>& Cases)
{
    for (const TEscapeCase& C : Cases) {
        SCOPED_TRACE(C.Input.toStdString());
        EXPECT_EQ(Escaped(Escape, C.Input, -1), C.Expected);
        const qsizetype Growth = C.Expected.size() - C.Input.size();
        if (Growth > 0) {
            EXPECT_EQ(Escaped(Escape, C.Input, Growth), C.Expected);
            EXPECT_EQ(Escaped(Escape, C.Input, 1), C.Expected);
        }
    }
}

}  // namespace

TEST(HtEntities, TableRowsAndOrder)
{
    // Case-insensitive order, names equal but for case in ordinal order.
    for (int i = 1; i < HtmlEntityCount; ++i) {
        const QString A = HtmlEntities[i - 1].Name.toString();
        const QString B = HtmlEntities[i].Name.toString();
        const int c = A.compare(B, Qt::CaseInsensitive);
        EXPECT_TRUE(c < 0 || (c == 0 && A.compare(B) < 0)) << A.toStdString() << " / " << B.toStdString();
    }
    EXPECT_EQ(RowIndex(u"trade"), RowIndex(u"TRADE") + 1);
    EXPECT_EQ(RowIndex(u"aacute"), RowIndex(u"Aacute") + 1);
    EXPECT_EQ(HtmlEntities[0].Name, u"Aacute");
    std::set<QString> Names;
    for (const THtmlEntity& Row : HtmlEntities)
        Names.insert(Row.Name.toString());
    EXPECT_EQ(Names.size(), std::size_t(HtmlEntityCount));
}

TEST(HtEntities, ForwardDictionary)
{
    struct TCase
    {
        QString Name;
        std::uint32_t Value;
    };
    const std::vector<TCase> Cases = {
        {"copy", 0xA9},     {"COPY", 0xA9},    {"amp", 0x26},
        {"nbsp", 0xA0},     {"fjlig", 0x66},   {"NotEqualTilde", 0x2242},
        {"Afr", 0x1D504},   {"TRADE", 0x2122}, {"Copy", 0},
        {"copy;", 0},       {"", 0},           {"CounterClockwiseContourIntegral", 0x2233},
        {"notanentity", 0},
    };
    const THtEntityDictionary& D = HtEntityDictionary();
    EXPECT_EQ(D.Count(), HtmlEntityCount);
    for (const TCase& C : Cases)
        EXPECT_EQ(D.FindEntity(C.Name.constData(), int(C.Name.size())), C.Value) << C.Name.toStdString();
    // The name may sit inside a longer buffer.
    const QString Text = "&copy;";
    EXPECT_EQ(D.FindEntity(Text.constData() + 1, 4), 0xA9u);
}

TEST(HtEntities, ReverseDictionaryKeepsTheFirstNameOutsideTheLiteralBlocks)
{
    struct TCase
    {
        char16_t Code;
        const char16_t* Name;  // null: no entry
    };
    const std::vector<TCase> Cases = {
        {0x2192, u"rarr"}, {0x2122, u"TRADE"}, {0x20AC, u"euro"}, {0x221E, u"infin"}, {0x00A0, nullptr},
        {0x00E9, nullptr}, {0x0101, nullptr},  {0x03B1, nullptr}, {0x0416, nullptr},  {0x05D0, nullptr},
        {0x2014, nullptr}, {0x2026, nullptr},  {0x4E00, nullptr},
    };
    const THtEntityReverseDictionary& R = HtEntityReverseDictionary();
    for (const TCase& C : Cases) {
        const THtmlEntity* Row = R.FindEntity(QChar(C.Code));
        if (C.Name)
            EXPECT_TRUE(Row && Row->Name == QStringView(C.Name)) << std::hex << unsigned(C.Code);
        else
            EXPECT_EQ(Row, nullptr) << std::hex << unsigned(C.Code);
    }
    std::set<std::uint32_t> Named;
    for (const THtmlEntity& Row : HtmlEntities)
        if (THtEntityReverseDictionary::IsNamedRange(Row.Value))
            Named.insert(Row.Value);
    EXPECT_EQ(R.Count(), int(Named.size()));
}

TEST(HtEntities, EscapeHTMLText)
{
    CheckEscapes(&EscapeHTMLText, {
                                      {"a\tb", "a&#9;b"},
                                      {"line\nbreak\r", "line\nbreak\r"},
                                      {QString(QChar(0)) + "x", "&#0;x"},
                                      {"\"q\" & <t> \u00A0", "&quot;q&quot; &amp; &lt;t&gt; &nbsp;"},
                                      {"\u20AC \u2014 \u00E9", "\u20AC \u2014 \u00E9"},
                                      {"", ""},
                                  });
}

TEST(HtEntities, EscapeXMLText)
{
    const QChar Bad[] = {QChar(0x01), QChar(0x0B), QChar(0x1F), QChar(0xFFFE), QChar(0xFFFF)};
    QString WithInvalid = "a";
    for (QChar c : Bad)
        WithInvalid += QString(c) + "b";
    CheckEscapes(&EscapeXMLText, {
                                     {"a\tb\nc\rd", "a&#9;b\nc\rd"},
                                     {"\"x\" & <y> \u00A0", "&quot;x&quot; &amp; &lt;y&gt; &#160;"},
                                     {WithInvalid, "abbbbb"},
                                     {QString(QChar(0x01)) + "&", "&amp;"},
                                 });
    // Nothing but left-out characters: a copy without them.
    EXPECT_EQ(Escaped(&EscapeXMLText, QString(QChar(0x01)) + "k", -1), "k");

    struct TCase
    {
        QString Text;
        qsizetype Extra;
    };
    const std::vector<TCase> Extras = {
        {"plain", 0},
        {"a&b", 4},
        {"<\t>", 9},
        {"\u00A0", 5},
        {QString("ok") + QChar(0x01), -1},
        {QString(QChar(0xFFFF)), -1},
        {"\n\r", 0},
    };
    for (const TCase& C : Extras)
        EXPECT_EQ(XMLEscapeExtra(C.Text), C.Extra) << C.Text.toStdString();
}

TEST(HtEntities, EscapeHTMLEntities)
{
    CheckEscapes(&EscapeHTMLEntities, {
                                          {"\u20AC", "&euro;"},
                                          {"\u2014", "\u2014"},
                                          {"\u00E9", "\u00E9"},
                                          {"\u0416", "\u0416"},
                                          {"\u0101\u03B1\u0531", "\u0101\u03B1\u0531"},
                                          {QString::fromUcs4(U"\U0001F600"), "&#x01F600;"},
                                          {"say \"hi\"\t", "say \"hi\"\t"},
                                          {"a & b < c > d\u00A0", "a &amp; b &lt; c &gt; d&nbsp;"},
                                          {QString(QChar(0x08)) + QChar(0x09), QString("&#8;") + QChar(0x09)},
                                          {"\u2192\u2122", "&rarr;&TRADE;"},
                                          {QString(QChar(0xD800)) + "x", QString(QChar(0xD800)) + "x"},
                                      });
}

TEST(HtEntities, UnchangedTextIsSharedNotCopied)
{
    const QString Plain = QStringLiteral("nothing to escape here").repeated(3);
    for (auto Escape : {&EscapeHTMLText, &EscapeXMLText, &EscapeHTMLEntities}) {
        QString Result;
        Escape(Plain, -1, Result);
        EXPECT_EQ(Result.constData(), Plain.constData());
        Escape(Plain, 0, Result);
        EXPECT_EQ(Result.constData(), Plain.constData());
    }
    // The result may be the source itself.
    QString Text = "a<b";
    EscapeHTMLText(Text, -1, Text);
    EXPECT_EQ(Text, "a&lt;b");
}
