#pragma once
// Output of the XML node: the escaping of text content shared by its four XML
// writers (compact and indented, UTF-16 text or UTF-8 bytes) and the free
// reflection entry. The writers themselves are members of THtXMLNode
// (xml_node.h: Code, FormattedCode, UTF8Code, UTF8FormattedCode, InnerCode,
// the file savers, JSON, AddObject, AddRecord).

#include "pressbench/dom/xml_node.h"

#include <QStringView>

#include <memory>

class QObject;
class TFastRawString;
class TFastString;

// The declaration the UTF-8 writers put first.
inline constexpr char HtXMLUTF8Declaration[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// Text content escaped for XML: "&", "<", ">", the double quote and U+00A0 as
// references, a surrogate pair as "&#xHHHHHH;", controls other than TAB, LF
// and CR and U+FFFE/U+FFFF removed. Text that needs none of it is copied as
// it stands.
void AddXMLEscaped(TFastString& FS, QStringView S);
void AddXMLEscapedUTF8(TFastRawString& FS, QStringView S);

// AddObject(O, Node's tag, AsChild False) on Node; null for a null Node.
THtXMLNode* ObjectToXMLNode(const QObject* O, bool ClassProp, THtXMLNode* Node, bool UpperCaseName);
// The same on a new node.
std::unique_ptr<THtXMLNode> ObjectToXMLNode(const QObject* O, bool ClassProp, bool UpperCaseName);
