#pragma once
// The tree in one line, for comparing parsed trees in tests:
// tag[attributes]{content}(children), "*" after the tag of a JSON array;
// untagged nodes as 'text', !comment, ?instruction, [cdata.

#include "pressbench/dom/xml_node.h"

#include <QStringList>

inline QString XmlShape(const THtNode* N)
{
    if (N->Tag().isEmpty()) {
        switch (N->TagType) {
        case htComment: return "!" + N->Content();
        case htDirective: return "?" + N->Content();
        case htCData: return "[" + N->Content();
        default: return "'" + N->Content() + "'";
        }
    }
    const auto* Xml = dynamic_cast<const THtXMLNode*>(N);
    QString S = N->Tag() + (Xml && Xml->IsArray() ? "*" : "");
    if (N->Attributes() && N->Attributes()->Count() > 0) {
        QStringList Pairs;
        for (const THtAttribute& A : N->Attributes()->List())
            Pairs << A.Name + "=" + A.Value;
        S += "[" + Pairs.join(' ') + "]";
    }
    if (!N->Content().isEmpty())
        S += "{" + N->Content() + "}";
    if (N->Count() > 0) {
        QStringList Children;
        for (int i = 0; i < N->Count(); ++i)
            Children << XmlShape(N->GetNode(i));
        S += "(" + Children.join(',') + ")";
    }
    return S;
}
