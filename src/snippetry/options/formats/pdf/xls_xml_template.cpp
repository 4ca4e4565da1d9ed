/*
 * Turns a sample XML tree into an export template by copying its element paths and attributes and
 * putting column macros where a name matches a field. The field names go into a hash first, then
 * one loop walks the sample with its own stack and writes to the target as it goes. Sample text
 * that matches no field is dropped, whereas unmatched attributes keep their sample value.
 */
#include "snippetry/options/formats/pdf/xls_xml_template.h"

#include "snippetry/foundation/hash_tables.h"
#include "snippetry/foundation/xml_tree.h"

namespace {

QString ColumnMacro(const QString& Name)
{
    // A field "Price" becomes "[col:Price]".
    return QStringLiteral("[col:") + Name + u']';
}

// The sample's element names become paths joined by "\"; the walk keeps
// an explicit stack so that deep samples cannot exhaust the call stack.
void WalkSample(const TWideStringHash& FieldNames, const TxmlNode* Sample, TxmlNode* Target)
{
    struct TItem
    {
        const TxmlNode* Node;
        QByteArray Path;
        int Depth;
    };
    std::vector<TItem> Stack;
    // Children are pushed last to first, so that they are popped, and created in the target, in
    // document order.
    for (int I = Sample->Count() - 1; I >= 0; --I)
        Stack.push_back({Sample->GetNodes(I), {}, 0});
    while (!Stack.empty()) {
        // This has to be a copy: the pop destroys the stack entry, and later pushes may move the
        // storage.
        const TItem Item = Stack.back();
        Stack.pop_back();
        const TxmlNode* Node = Item.Node;
        // Skipping a node here also skips everything below it, as its children are never pushed.
        if (Node->NodeType() != xnText || Node->Name().isEmpty())
            continue;
        const QByteArray Path = Item.Path + Node->Name();
        TxmlNode* Found = Target->GetNode(Path, true);
        const QString Name = QString::fromUtf8(Node->Name());
        if (FieldNames.Exists(Name) && !Node->Value().isEmpty())
            Found->SetValue(ColumnMacro(Name).toUtf8());
        if (const TStrAttrHash* Attributes = Node->Attr())
            for (int I = 0; I < Attributes->Count(); ++I) {
                const TAttrRec* Attribute = Attributes->GetItem(I);
                // Repeated sample elements share one path, so the first value given to an
                // attribute stays.
                if (Found->ValueExists(Attribute->Name))
                    continue;
                const QString AttrName = QString::fromUtf8(Attribute->Name);
                Found->SetValues(Attribute->Name,
                                 FieldNames.Exists(AttrName) ? ColumnMacro(AttrName) : Attribute->Value);
            }
        // Top-level nodes have depth 0, so the deepest level handled is 255, which makes 256
        // levels.
        if (Item.Depth + 1 >= MaxXMLTemplateDepth)
            continue;
        for (int I = Node->Count() - 1; I >= 0; --I)
            Stack.push_back({Node->GetNodes(I), Path + '\\', Item.Depth + 1});
    }
}

}  // namespace

void MakeXMLTemplate(const QStringList& Fields, const TxmlNode* Sample, TxmlNode* Target)
{
    TWideStringHash FieldNames;
    FieldNames.LoadStrings(Fields);
    if (Sample && Target)
        WalkSample(FieldNames, Sample, Target);
}
