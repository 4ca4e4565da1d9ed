// The HTML converter's built-in scheme binds its command keys to options
// that THTMLConvertProperties publishes.
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/property_walker.h"
#include "snippetry/options/scheme_xml.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace {

// The `property` texts of every key below Root.
QStringList KeyProperties(TxmlNode* Root)
{
    QStringList Result;
    std::vector<TxmlNode*> Todo{Root};
    while (!Todo.empty()) {
        TxmlNode* Node = Todo.back();
        Todo.pop_back();
        if (Node->Name().compare("key", Qt::CaseInsensitive) == 0 && !Node->GetValues("property").isEmpty())
            Result.append(Node->GetValues("property"));
        for (int I = 0; I < Node->Count(); ++I)
            Todo.push_back(Node->GetNodes(I));
    }
    return Result;
}

// Walks a dotted property path ("PDF.Encrypt.OwnerPassword") from Object.
bool Resolves(QObject* Object, const QString& Path)
{
    const QStringList Parts = Path.split(u'.');
    for (int I = 0; I < Parts.size(); ++I) {
        QMetaProperty Prop;
        if (!Object || !FindPublishedProperty(Object->metaObject(), Parts[I], Prop))
            return false;
        if (I + 1 < Parts.size())
            Object = GetPropertyObject(Object, Prop);
    }
    return true;
}

TEST(HtmlConvertOptions, WeftmarkKeysBindPublishedOptions)
{
    const std::unique_ptr<TxmlNode> Scheme = LoadSchemeXml(QStringLiteral(":/xml/Weftmark.xml"));
    ASSERT_NE(Scheme->FindNode("cmd"), nullptr);
    const QStringList Paths = KeyProperties(Scheme->FindNode("cmd"));
    for (const char* Expected : {"Zoom", "PDF.Encrypt.OwnerPassword", "Watermark.MarginsCmd", "Format.CmdMakeOneFile"})
        EXPECT_TRUE(Paths.contains(QLatin1String(Expected))) << Expected;
    for (const QString& Path : Paths) {
        // "Format" is the group of the target: the image keys bind it for
        // image targets.
        THTMLConvertProperties Props;
        Props.SetConvertType(Path == u"Format.ColorSpace" ? THTMLConvertProperties::htJPG
                                                          : THTMLConvertProperties::htTIFF);
        EXPECT_TRUE(Resolves(&Props, Path)) << Path.toStdString();
    }
}

}  // namespace
