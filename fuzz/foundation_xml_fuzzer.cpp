// The program's own XML file reader over hostile bytes (scheme, settings
// and log files pass through it), the values read from the tree, then the
// writer and a second read of what it wrote.

#include "fuzz_support.h"

#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_tree.h"

#include <QBuffer>
#include <QStringList>

#include <memory>
#include <vector>

namespace {

// Every node's values as the program's readers ask for them, without
// recursion and within a fixed budget of nodes.
void ReadValues(TxmlNode* Top)
{
    std::vector<TxmlNode*> Pending{Top};
    int Budget = 20000;
    int Leaves = 100;  // a path costs its depth: only some leaves are asked
    while (!Pending.empty() && --Budget > 0) {
        TxmlNode* Node = Pending.back();
        Pending.pop_back();
        Node->Value();
        if (Node->Count() == 0 && --Leaves > 0)
            Node->Path();
        Node->AttrText();
        if (TStrAttrHash* Attr = Node->Attr()) {
            // Each attribute read in every typed form.
            for (int i = 0; i < Attr->Count() && i < 64; ++i) {
                const QByteArray Name = Attr->GetItem(i)->Name;
                Node->GetValues(Name);
                Node->GetValueInt(Name);
                Node->GetValueBool(Name);
                Node->GetValueDate(Name);
                Node->GetOrdValue(Name, QStringLiteral("one,two,three"), 0);
                Node->GetEnumValue(Name, QStringLiteral("a,b,c"), 0);
            }
        }
        QStringList Items;
        Node->ReadList(Items);
        for (int i = Node->Count() - 1; i >= 0; --i)
            Pending.push_back(Node->GetNodes(i));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    try {
        TxmlParser Parser;
        Parser.LoadFromBytes(fuzz::Bytes(Data, Size));
        std::unique_ptr<TxmlNode> Root = Parser.ReleaseRoot();
        ReadValues(Root.get());
        Root->Check();

        QBuffer Out;
        Out.open(QIODevice::WriteOnly);
        Root->SaveToStream(&Out, Parser.Encoding(), StdXMLFileOptions);
        Out.close();

        TxmlParser Again;
        Again.LoadFromBytes(Out.data());
        std::unique_ptr<TxmlNode> Second = Again.ReleaseRoot();
        ReadValues(Second.get());
    } catch (const Exception&) {
    }
    return 0;
}
