#pragma once
// Helpers shared by the XML tests of this folder.

#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_tree.h"

#include <QBuffer>
#include <QByteArray>

#include <memory>

// The tree of an XML text, loaded through a stream as from a file.
inline std::unique_ptr<TxmlNode> Parse(const QByteArray& Xml)
{
    QBuffer Buffer;
    Buffer.setData(Xml);
    Buffer.open(QIODevice::ReadOnly);
    return LoadXmlStream(&Buffer);
}
