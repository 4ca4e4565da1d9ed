// Our parser against html5lib on well-formed HTML that the test generates.
// On such input both must build the same elements, attributes, texts and
// comments; the differences allowed are listed in AllowedDifferences.

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/node_model.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

// Writes the documents of a JSON array as trees: an element is
// [tag, {attributes}, [children]], a text a string (adjacent texts merged),
// a comment {"!": text}.
constexpr char Html5libDump[] = R"PY(
import json, sys
import html5lib
from xml.dom import Node

def convert(n):
    if n.nodeType == Node.ELEMENT_NODE:
        kids = []
        for c in n.childNodes:
            v = convert(c)
            if v is None:
                continue
            if isinstance(v, str) and kids and isinstance(kids[-1], str):
                kids[-1] += v
            else:
                kids.append(v)
        attrs = {a.name: a.value for a in n.attributes.values()}
        return [n.tagName, attrs, kids]
    if n.nodeType == Node.TEXT_NODE:
        return n.data
    if n.nodeType == Node.COMMENT_NODE:
        return {"!": n.data}
    return None

with open(sys.argv[1], encoding="utf-8") as f:
    docs = json.load(f)
out = [convert(html5lib.parse(d, treebuilder="dom", namespaceHTMLElements=False).documentElement) for d in docs]
json.dump(out, sys.stdout, ensure_ascii=True)
)PY";

// Builds the same JSON form as the Python script, so that two trees can be compared with one
// operator. The kind of JSON value tells the nodes apart: a string is text, an object a comment,
// an array an element. MapTexts relies on this and on the order tag, attributes, children.
QJsonValue Convert(const THtNode* Node)
{
    if (Node->TagType == htString)
        return Node->Content();
    if (Node->TagType == htComment)
        return QJsonObject{{"!", Node->Content()}};
    // QJsonObject is keyed by name, so the order in which attributes were written plays no part in
    // the comparison. A bare attribute name counts as an empty value.
    QJsonObject Attrs;
    if (const THtAttributes* List = Node->Attributes())
        for (const THtAttribute& A : List->List())
            Attrs.insert(A.Name, A.Valueless ? QString() : A.Value);
    QJsonArray Kids;
    for (int i = 0; i < Node->Count(); ++i) {
        const QJsonValue Kid = Convert(Node->GetNode(i));
        // Where a parser cuts a run of text says nothing about the document, so "a" followed by
        // "b" becomes one child "ab", as in the Python script. A comment or element in between
        // leaves an object or array last and so keeps the texts apart.
        if (Kid.isString() && !Kids.isEmpty() && Kids.last().isString())
            Kids[Kids.size() - 1] = Kids.last().toString() + Kid.toString();
        else
            Kids.append(Kid);
    }
    return QJsonArray{Node->Tag(), Attrs, Kids};
}

// Applies Change to every text of a converted tree; Parent is the tag of the
// element holding it and First whether it is that element's first child.
using TTextChange = std::function<void(QString& Text, const QString& Parent, bool First)>;

// Walks the tree and returns a changed copy; the argument stays as it was. A text is changed by
// the call for its parent, because Change needs the parent's tag and the text's place. A comment,
// or a text passed in by itself, comes back unchanged.
QJsonValue MapTexts(const QJsonValue& Value, const TTextChange& Change)
{
    if (!Value.isArray())
        return Value;
    QJsonArray Element = Value.toArray();
    const QString Tag = Element[0].toString();
    QJsonArray Kids = Element[2].toArray();
    for (qsizetype i = 0; i < Kids.size(); ++i) {
        if (Kids[i].isString()) {
            QString Text = Kids[i].toString();
            Change(Text, Tag, i == 0);
            Kids[i] = Text;
        } else {
            Kids[i] = MapTexts(Kids[i], Change);
        }
    }
    // Kids is a separate copy of the child list, so without this assignment the changed texts
    // would be lost.
    Element[2] = Kids;
    return Element;
}

struct TAllowedDifference
{
    const char* Why;
    TTextChange Normalise;  // applied to both trees
};

// The written list of differences between our parser and html5lib on
// well-formed input.
const std::vector<TAllowedDifference>& AllowedDifferences()
{
    static const std::vector<TAllowedDifference> List = {
        {"Numeric references 128 to 159 are Windows-1252 characters only in browser mode; html5lib always maps them.",
         [](QString& Text, const QString&, bool) {
             static constexpr char16_t Map[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
             // "&#150;" is U+0096 before this step; 0x96 - 0x80 is 22, and Map[22] is U+2013. Five
             // entries map to themselves and the others lead out of the range, so a text that
             // html5lib has already mapped passes through unchanged.
             for (QChar& c : Text)
                 if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
                     c = QChar(Map[c.unicode() - 0x80]);
         }},
        {"A line feed right after a pre start tag: html5lib drops it (though not inside table cells), we keep it.",
         [](QString& Text, const QString& Parent, bool First) {
             // One line feed at most is taken. This changes nothing in html5lib's tree where the
             // line feed was dropped, since the generated text never starts with another, and it
             // is needed inside table cells, where html5lib kept it.
             if (Parent == u"pre" && First && Text.startsWith(u'\n'))
                 Text.remove(0, 1);
         }},
    };
    return List;
}

// Well-formed documents: nested blocks and inlines, lists, tables with
// explicit sections and rows, references, comments.
class TCorpusGenerator
{
public:
    // FRandom is the one source of chance, so a fixed seed repeats the corpus for a given build.
    // Another standard library or compiler may produce other documents, since C++ fixes neither
    // the algorithm of the distribution nor the order in which the operands of + are evaluated.
    // The comparison does not depend on it: both parsers read the same text.
    explicit TCorpusGenerator(unsigned Seed) : FRandom(Seed) {}

    QString Document(int Index)
    {
        QString Body;
        const int Blocks = Pick(3, 8);
        for (int i = 0; i < Blocks; ++i)
            Body += Block(0);
        return QStringLiteral("<!DOCTYPE html><html><head><title>Doc %1</title></head><body>").arg(Index) + Body
               + QStringLiteral("</body></html>");
    }

private:
    // Both bounds are included and Low must not exceed High. Chance(20) therefore holds for the
    // draws 1 to 20 out of 100.
    int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }
    bool Chance(int Percent) { return Pick(1, 100) <= Percent; }
    template <class T>
    const T& OneOf(const std::vector<T>& Items)
    {
        // Items must not be empty, or the upper bound would be -1. The result refers into Items,
        // so a caller that passes a temporary list has to copy the string within the same
        // statement, as Block does.
        return Items[std::size_t(Pick(0, int(Items.size()) - 1))];
    }

    // Covers double-quoted, unquoted and single-quoted values. The result is empty or starts with
    // a blank, so it can follow a tag name directly. A name occurs at most once, which keeps the
    // rules for duplicate attributes out of the comparison.
    QString Attributes()
    {
        QString Result;
        if (Chance(30))
            Result += QStringLiteral(" class=\"c%1 x\"").arg(Pick(1, 9));
        if (Chance(15))
            Result += QStringLiteral(" id=i%1").arg(Pick(1, 999));
        if (Chance(10))
            Result += QStringLiteral(" title='a &amp; b'");
        return Result;
    }

    // Starts and ends with a word, so the result is never empty and never begins with a line feed.
    // A "<" or "&" meant as text is written as a reference with its semicolon, which leaves
    // nothing for error recovery to decide.
    QString Text()
    {
        static const std::vector<QString> Words = {"alpha",  "beta",      "gamma",    "été",    "Жук",      "€",
                                                   "x=1",    "a/b",       "&amp;",    "&lt;",   "&gt;",     "&quot;",
                                                   "&copy;", "&#169;",    "&#x263A;", "&nbsp;", "&eacute;", "&euro;",
                                                   "&#150;", "&#x1F600;", "\"q\"",    "'s'"};
        QString Result;
        const int Count = Pick(1, 5);
        for (int i = 0; i < Count; ++i)
            Result += (i > 0 ? (Chance(10) ? "\n  " : " ") : "") + OneOf(Words);
        return Result;
    }

    QString Inlines(int Depth)
    {
        QString Result;
        const int Count = Pick(1, 4);
        for (int i = 0; i < Count; ++i) {
            // Beyond depth 4 only text is produced, which ends the recursion; starting from depth
            // 0 that allows five nested tags.
            const int Kind = Depth > 4 ? 0 : Pick(0, 9);
            if (Kind <= 3) {
                Result += Text();
            } else if (Kind <= 7) {
                static const std::vector<QString> Tags = {"b", "i", "em", "strong", "span", "small", "code", "u"};
                const QString& Tag = OneOf(Tags);
                Result += "<" + Tag + Attributes() + ">" + Inlines(Depth + 1) + "</" + Tag + ">";
            } else if (Kind == 8) {
                // A link holds text alone, because an HTML parser closes an open link when another
                // one starts inside it.
                Result += Chance(50) ? QStringLiteral("<a href=\"/doc/%1.html\">").arg(Pick(1, 99))
                                     : QStringLiteral("<a href=/x/y%1.html>").arg(Pick(1, 99));
                Result += Text() + "</a>";
            } else {
                Result += Chance(50) ? QStringLiteral("<br>") : QStringLiteral("<img src=\"p.png\" alt=\"pic\">");
            }
        }
        return Result;
    }

    // Adds the level itself, so Block passes its own Depth here but Depth + 1 where it calls
    // itself directly.
    QString Blocks(int Depth)
    {
        QString Result;
        const int Count = Pick(1, 3);
        for (int i = 0; i < Count; ++i)
            Result += Block(Depth + 1);
        return Result;
    }

    QString Block(int Depth)
    {
        // Past depth 4 the kind is forced to 0, a paragraph. It holds inlines and no blocks, so
        // the nesting ends there; a block start tag inside it would also close it early.
        const int Kind = Depth > 4 ? 0 : Pick(0, 9);
        const QString Space = Chance(20) ? QStringLiteral("\n") : QString();
        switch (Kind) {
        case 0:
        case 1: return "<p" + Attributes() + ">" + Inlines(0) + "</p>" + Space;
        case 2: {
            const QString Tag = OneOf(std::vector<QString>{"div", "section", "blockquote", "article"});
            return "<" + Tag + Attributes() + ">" + Space + Blocks(Depth) + "</" + Tag + ">";
        }
        case 3: {
            const QString Tag = QStringLiteral("h%1").arg(Pick(1, 3));
            return "<" + Tag + ">" + Inlines(0) + "</" + Tag + ">";
        }
        case 4:
        case 5: {
            const QString Tag = Chance(50) ? "ul" : "ol";
            QString Items;
            const int Count = Pick(1, 4);
            for (int i = 0; i < Count; ++i)
                Items += "<li>" + Inlines(1) + (Chance(20) ? Block(Depth + 1) : QString()) + "</li>" + Space;
            return "<" + Tag + ">" + Items + "</" + Tag + ">";
        }
        case 6: {
            QString Rows;
            const int RowCount = Pick(1, 3);
            const int Cols = Pick(1, 3);
            for (int r = 0; r < RowCount; ++r) {
                Rows += "<tr>";
                for (int c = 0; c < Cols; ++c) {
                    const QString Cell = Chance(20) ? "th" : "td";
                    Rows += "<" + Cell + ">" + (Chance(25) ? Block(Depth + 1) : Inlines(1)) + "</" + Cell + ">";
                }
                Rows += "</tr>";
            }
            // The tbody is written out because html5lib would insert one where a row stands
            // directly in a table.
            return "<table" + Attributes() + "><tbody>" + Rows + "</tbody></table>";
        }
        case 7: return "<!-- note " + QString::number(Pick(1, 99)) + " -->";
        case 8: return "<pre>" + QString(Chance(50) ? "\n" : "") + Text() + "</pre>";
        default: return "<div>" + Inlines(0) + "</div>";
        }
    }

    std::mt19937 FRandom;
};

QString PythonProgram()
{
    // The Debian package installs html5lib for the system interpreter.
    return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

TEST(HtmlDifferential, WellFormedDocumentsMatchHtml5lib)
{
    InitHtUtilities();
    TCorpusGenerator Generator(20240601);
    QJsonArray Documents;
    for (int i = 0; i < 300; ++i)
        Documents.append(Generator.Document(i));

    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Input = Dir.filePath("corpus.json");
    {
        // The scope closes the file, which writes out its buffer before Python opens it.
        QFile File(Input);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(QJsonDocument(Documents).toJson(QJsonDocument::Compact));
    }
    QProcess Python;
    Python.start(PythonProgram(), {"-c", QString::fromLatin1(Html5libDump), Input});
    // waitForFinished also returns false when the program could not be started. The limit is two
    // minutes for the whole corpus.
    ASSERT_TRUE(Python.waitForFinished(120000)) << "python3 did not finish";
    ASSERT_EQ(Python.exitCode(), 0) << "html5lib (python3-html5lib) failed: "
                                    << Python.readAllStandardError().toStdString();
    // Output that is not valid JSON gives an empty array here, which the size check then reports.
    const QJsonArray Theirs = QJsonDocument::fromJson(Python.readAllStandardOutput()).array();
    ASSERT_EQ(Theirs.size(), Documents.size());

    int Mismatches = 0;
    for (qsizetype i = 0; i < Documents.size(); ++i) {
        THtmlNode Root;
        Root.Parse(Documents[i].toString());
        const THtNode* Html = Root.NodebyName(u"html");
        ASSERT_NE(Html, nullptr) << Documents[i].toString().toStdString();
        QJsonValue Ours = Convert(Html);
        QJsonValue Reference = Theirs[i];
        for (const TAllowedDifference& Allowed : AllowedDifferences()) {
            Ours = MapTexts(Ours, Allowed.Normalise);
            Reference = MapTexts(Reference, Allowed.Normalise);
        }
        // The && raises the count for differing trees only, while details are printed for the
        // first three. With five mismatches there are three reports, and the final check names 5.
        if (Ours != Reference && ++Mismatches <= 3)
            ADD_FAILURE() << "document " << i << ":\n"
                          << Documents[i].toString().toStdString() << "\nours:\n"
                          << QJsonDocument(Ours.toArray()).toJson(QJsonDocument::Compact).toStdString()
                          << "\nhtml5lib:\n"
                          << QJsonDocument(Reference.toArray()).toJson(QJsonDocument::Compact).toStdString();
    }
    EXPECT_EQ(Mismatches, 0);
}

}  // namespace
