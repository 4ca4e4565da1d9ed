// The settings store over a hostile settings file: every element is opened
// as a key by its path and its attributes are read in every typed form.

#include "fuzz_support.h"

#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"

#include <QBuffer>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// Control runs from bytes to node tree, then to a read-only store over that tree, then through a
// queue that both walks the nodes and opens each by path. One try block spans it all, so an
// exception anywhere ends the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    try {
        QBuffer Stream;
        Stream.setData(fuzz::Bytes(Data, Size));
        Stream.open(QIODevice::ReadOnly);
        const std::unique_ptr<TxmlNode> Tree = LoadXmlStream(&Stream);
        TxmlNode* Top = Tree.get();
        // Tree stays the owner and the store gets a raw pointer; declared later, the store is
        // destroyed first.
        TXMLIni Ini(Top);
        Ini.SetReadOnly(true);
        // Keys by their "\"-paths, breadth first within a fixed budget.
        std::vector<std::pair<TxmlNode*, QString>> Pending{{Top, QString()}};
        // The decrement comes before the test, so at most 1999 queued nodes are visited.
        int Budget = 2000;
        for (std::size_t Next = 0; Next < Pending.size() && --Budget > 0; ++Next) {
            // Copied, not bound by reference: emplace_back below may reallocate Pending.
            const auto [Node, Path] = Pending[Next];
            for (int i = 0; i < Node->Count() && Pending.size() < 4000; ++i) {
                const QString Name = QString::fromUtf8(Node->GetNodes(i)->Name());
                Pending.emplace_back(Node->GetNodes(i), Path.isEmpty() ? Name : Path + u'\\' + Name);
            }
            // The top node has an empty path and is skipped only after its children are queued.
            // Under it, node b in a is queued as "a\b" and opened as "\a\b".
            if (Path.isEmpty() || !Ini.OpenKey(u'\\' + Path, false))
                continue;
            if (TStrAttrHash* Attr = Node->Attr()) {
                for (int i = 0; i < Attr->Count() && i < 64; ++i) {
                    // Names come from the walked node, values from the key opened by path;
                    // siblings with equal names share one path.
                    const QString Name = QString::fromUtf8(Attr->GetItem(i)->Name);
                    Ini.ReadString(Name, {});
                    Ini.ReadInteger(Name, 0);
                    Ini.ReadBool(Name, false);
                    TRect Rect;
                    Ini.ReadRect(Name, TRect(), Rect);
                    TPoint Point;
                    Ini.ReadPoint(Name, TPoint(), Point);
                    Ini.ReadOrdValue(Name, QStringLiteral("one,two,three"), 0);
                }
            }
            Ini.ReadList(QStringLiteral("Items"));
            Ini.SectionCount();
            Ini.GetBookmark();
        }
        Ini.Check();
    } catch (const Exception&) {
    }
    return 0;
}
