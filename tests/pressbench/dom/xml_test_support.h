#pragma once
// Shared by the XML and JSON reading and writing tests.

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/xml_node.h"

#include <QString>

#include <memory>
#include <string>

inline std::string Std(const QString& S)
{
    return S.toStdString();
}

inline std::unique_ptr<THtXMLNode> Parse(const QString& XML)
{
    InitHtUtilities();
    return THtXMLNode::Create(XML);
}
