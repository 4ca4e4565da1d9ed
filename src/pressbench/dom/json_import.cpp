/*
 * Builds an XML node tree from JSON text by recursive descent, with one reader object per call.
 * ReadValue looks at the current token and either stores a scalar or passes the container to
 * ReadArray or ReadObject, which call it again for nested containers. All of them share one
 * parser's cursor and depth counter, so each method depends on the token its caller left current.
 * After a value the tokenizer still stands on that value's last token, and the caller fetches the
 * separator. A comma after the top-level value makes Read wrap what it has and continue with
 * further objects.
 */
#include "pressbench/dom/json_import.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void TokenExpected()
{
    throw EHtJSONParserException(QStringLiteral("Incorrect JSON, token expected."));
}

[[noreturn]] void NotTerminated()
{
    throw EHtJSONParserException(QStringLiteral("JSON is not terminated properly"));
}

bool IsScalar(THtJSONTokenType Type)
{
    return Type == jtString || Type == jtValue || Type == jtIdent || Type == jtInt || Type == jtFloat;
}

using TPendingAttributes = std::vector<std::pair<QString, QString>>;

}  // namespace

// Reads one JSON text into a node, one value per call of ReadValue.
class THtJSONNodeReader
{
public:
    explicit THtJSONNodeReader(const QString& JSON) : FParser(JSON) {}

    void Read(THtXMLNode* Node)
    {
        // The null test has to come first because T() dereferences the tokenizer; all later calls
        // in the reader rely on it having passed.
        if (!FParser.Tokenizer || !T().NextNSToken())
            throw EHtJSONParserException(QStringLiteral("JSON is empty"));
        ReadValue(Node);
        if (!NextAfterValue())
            return;
        if (T().TokenType != jtComma)
            NotTerminated();
        // The node is rebuilt before the next token is read, so {"a":1}, with nothing after the
        // comma raises an error but already leaves an "array" holding the first object.
        StartSequence(Node);
        for (;;) {
            // A comma with nothing after it leaves the text unfinished.
            if (!NextAfterValue())
                NotTerminated();
            if (T().TokenType != jtObjectStart)
                TokenExpected();
            ReadValue(Node->AddElement(QStringLiteral("object")));
            if (!NextAfterValue())
                return;
            if (T().TokenType != jtComma)
                NotTerminated();
        }
    }

private:
    THtJSONTokenizer& T() { return *FParser.Tokenizer; }

    void NextRequired()
    {
        if (!T().NextNSToken())
            TokenExpected();
    }

    // The next token after white space and "//" comments.
    bool NextAfterValue()
    {
        TStringParser& Cursor = T().Parser;
        for (;;) {
            Cursor.SkipBlanks();
            if (Cursor.Empty())
                return false;
            // The bound on p + 1 keeps the look-ahead inside the text when a slash is its last
            // character. The loop then takes several comments in a row.
            if (*Cursor.p == u'/' && Cursor.p + 1 < Cursor.pend && Cursor.p[1] == u'/') {
                T().ReadComment();
                continue;
            }
            return T().NextNSToken();
        }
    }

    // The tokenizer stands on the value's first token.
    void ReadValue(THtXMLNode* Node)
    {
        const THtJSONTokenType Type = T().TokenType;
        if (IsScalar(Type)) {
            Node->SetValue(T().Value);
            return;
        }
        if (Type != jtArrayStart && Type != jtObjectStart)
            TokenExpected();
        if (Type == jtArrayStart)
            Node->FIsArray = true;
        // Fetched before the depth test, so a text ending right after an opening bracket raises
        // "token expected" at any depth.
        NextRequired();
        // Counting from 0, 1024 nested containers are read and the next one raises. The limit also
        // bounds the recursion through ReadArray and ReadObject.
        if (FParser.Depth >= HtJSONMaxDepth)
            throw EHtJSONParserException(QStringLiteral("JSON contains too many nested nodes"));
        ++FParser.Depth;
        if (Type == jtArrayStart)
            ReadArray(Node);
        else
            ReadObject(Node);
        --FParser.Depth;
    }

    // The tokenizer stands on the token after "[".
    void ReadArray(THtXMLNode* Node)
    {
        // A node that already has a name keeps it: in {"a":[1]} the child stays "a" and only
        // FIsArray tells that it was an array.
        if (Node->FTag.isEmpty())
            Node->SetTag(QStringLiteral("array"));
        if (T().TokenType == jtArrayEnd)
            return;
        for (;;) {
            const THtJSONTokenType Type = T().TokenType;
            // A nested container gets its element first and is then read into it, so a failure
            // inside leaves the partly filled child in the tree. A comma or a closing brace here
            // raises.
            if (IsScalar(Type))
                Node->AddElement(QStringLiteral("value"))->SetValue(T().Value);
            else if (Type == jtObjectStart)
                ReadValue(Node->AddElement(QStringLiteral("object")));
            else if (Type == jtArrayStart)
                ReadValue(Node->AddElement(QStringLiteral("array")));
            else
                TokenExpected();
            NextRequired();
            if (T().TokenType == jtArrayEnd)
                return;
            if (T().TokenType != jtComma)
                TokenExpected();
            NextRequired();
            // A trailing comma is refused: [1,] raises here, while the empty array [] has already
            // returned above.
            if (T().TokenType == jtArrayEnd)
                TokenExpected();
        }
    }

    // The tokenizer stands on the token after "{". Scalar members are
    // gathered and set at the end in name order, so that a wide object
    // never inserts into the middle of its attribute list.
    void ReadObject(THtXMLNode* Node)
    {
        if (Node->FTag.isEmpty())
            Node->SetTag(QStringLiteral("object"));
        if (T().TokenType == jtObjectEnd)
            return;
        TPendingAttributes Pending;
        try {
            for (;;) {
                const THtJSONTokenType Type = FParser.NextNameValue();
                // A reference into the parser, which nested objects overwrite. It is used up by
                // AddElement before ReadValue recurses, and must not be read after that call.
                const QString& Name = FParser.Name;
                if (Name.isEmpty())
                    TokenExpected();
                // Containers become children at once, in text order; scalars wait in Pending, so
                // the two kinds do not keep their order relative to each other.
                if (Type == jtObjectStart || Type == jtArrayStart)
                    ReadValue(Node->AddElement(Name));
                else
                    Pending.emplace_back(Name, T().Value);
                if (!T().NextNSToken())
                    TokenExpected();
                if (T().TokenType == jtObjectEnd)
                    break;
                if (T().TokenType != jtComma)
                    TokenExpected();
                if (!T().NextNSToken() || T().TokenType == jtObjectEnd)
                    throw EHtJSONParserException(QStringLiteral("Name/Value expected after comma"));
            }
        } catch (...) {
            // Scalars read before the failure still reach the node, then the same exception goes
            // on to the caller.
            SetAttributes(Node, Pending);
            throw;
        }
        SetAttributes(Node, Pending);
    }

    // A repeated name keeps its last value.
    static void SetAttributes(THtXMLNode* Node, TPendingAttributes& Pending)
    {
        if (Pending.empty())
            return;
        // The sort must be stable: a=1, b=2, a=3 becomes a=1, a=3, b=2, so the last entry of a run
        // of equal names is the one read last.
        std::stable_sort(Pending.begin(), Pending.end(),
                         [](const auto& A, const auto& B) { return A.first < B.first; });
        if (!Node->FAttributes)
            Node->CreateAttributes();
        THtAttributes& List = *Node->FAttributes;
        for (std::size_t i = 0; i < Pending.size(); ++i) {
            if (i + 1 < Pending.size() && Pending[i + 1].first == Pending[i].first)
                continue;
            // Names greater than the last one are appended. The other branch serves a node that
            // had attributes before the read, where a name may already exist or belong further
            // forward.
            if (List.Count() == 0 || List.GetName(List.Count() - 1) < Pending[i].first)
                List.Add(Pending[i].first, Pending[i].second);
            else
                List.SetAttribute(Pending[i].first, Pending[i].second);
        }
    }

    // A comma after the top-level value: what was read becomes the first
    // item of an "array" that takes the further objects. Its content moves
    // over whole, so nested arrays stay arrays.
    void StartSequence(THtXMLNode* Node)
    {
        // The new node has the same class as Node, which the cast below relies on. Owner holds it
        // until Node's child list takes it over.
        std::unique_ptr<THtNode> Owner = Node->ClassType()->Create();
        auto* First = static_cast<THtXMLNode*>(Owner.get());
        // The tag and the array mark have to be copied before Node receives its own new ones
        // below.
        First->SetTag(Node->FTag);
        First->FContent = std::exchange(Node->FContent, QString());
        First->FIsArray = Node->FIsArray;
        First->ReplaceAttributes(std::exchange(Node->FAttributes, nullptr));
        if (Node->FNodes)
            for (THtNode* Child : Node->FNodes->ExtractAll()) {
                // Each child needs both steps, the entry in the new list and the new parent;
                // otherwise it would still point to Node.
                First->GetNodes()->Add(Child);
                Child->SetParent(First);
            }
        Node->SetTag(QStringLiteral("array"));
        Node->FIsArray = true;
        Node->GetNodes()->Add(Owner.release());
        First->SetParent(Node);
    }

    THtJSONParser FParser;
};

void ReadJSONIntoNode(THtXMLNode* Node, const QString& JSON)
{
    THtJSONNodeReader(JSON).Read(Node);
}

void THtXMLNode::InitFromJSON(const QString& JSON)
{
    ReadJSONIntoNode(this, JSON);
}
