#pragma once
// Trees of the document model built by hand or parsed, for the node tests.

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/node_model.h"

#include <QString>

#include <memory>

// An element child of Parent with the tag, of the class.
inline THtNode* AddElement(THtNode* Parent, const QString& Tag, THtNodeClass Class = THtmlNode::StaticClass())
{
    THtNode* Node = Parent->AddChild(Class);
    Node->SetTag(Tag);
    Node->TagType = htIdent;
    return Node;
}

inline std::unique_ptr<THtmlNode> Parsed(const QString& HTML)
{
    InitHtUtilities();
    auto Root = std::make_unique<THtmlNode>();
    Root->Parse(HTML);
    return Root;
}
