// The command line of every product leaves out the Booleans that are at
// their default, and writes them once they are changed.

#include "platform/core/app_path.h"
#include "snippetry/app/option_classes.h"
#include "snippetry/app/snippetry_project_data.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/property_walker.h"
#include "snippetry/options/scheme_xml.h"
#include "snippetry/options/xml_command_keys.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vector>

namespace {

// Swaps process-wide state, the program path and PropertiesClass, and puts it back so that later
// tests do not inherit it.
class BooleanKeys : public ::testing::Test
{
protected:
    // An empty program folder: the schemes come from the built-in resources.
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // The override must be in force before InitProjectFolders sets up the folders.
        SetAppPathOverride(FDir.path() + u'/');
        InitProjectFolders();
        FSavedClass = PropertiesClass;
        RegisterOptionClasses();
    }
    void TearDown() override
    {
        PropertiesClass = FSavedClass;
        SetAppPathOverride({});
    }

    QTemporaryDir FDir;
    TCustomPropertiesClass FSavedClass;
};

// For each product, takes the command line of untouched options, then flips one writable Boolean
// at a time, looks for its key, and flips it back.
TEST_F(BooleanKeys, BooleansAtTheirDefaultStayOffEveryCommandLine)
{
    std::vector<TProjectScheme> Products(ProjectSchemes.begin(), ProjectSchemes.end());
    Products.insert(Products.end(), FurtherProductSchemes.begin(), FurtherProductSchemes.end());
    int Checked = 0;
    for (const TProjectScheme& Product : Products) {
        // its command keys are not part of the program
        if (Product.Name == QLatin1String("Draftmere"))
            continue;
        SCOPED_TRACE(Product.Name.toStdString());
        // The key table is not handed an options class, so this global has to be set before the
        // table is built.
        PropertiesClass = OptionClasses().Find(Product.Props);
        ASSERT_TRUE(PropertiesClass);
        // Declared before Keys so that the tree outlives the table, which is given raw nodes of
        // it.
        const std::unique_ptr<TxmlNode> Scheme = LoadSchemeXml(XmlFolder + Product.Name + QStringLiteral(".xml"));
        ASSERT_NE(Scheme->FindNode("cmd"), nullptr);
        TXMLCommandKeys Keys(Scheme->FindNode("cmd"), Scheme->FindNode("filter"), Scheme->FindNode("converters"));
        TCustomProperties* Options = Keys.Properties();
        const QStringList Fresh = Keys.GenerateCommandArguments();
        for (int I = 0; I < Keys.CommandCount(); ++I) {
            const TCommandRecord& Record = *Keys.GetCommands(I);
            // LongName can be a dotted path. The object is looked up by the whole path, the
            // property by its last part.
            QObject* Object = Keys.GetKeyObject(Record.LongName);
            QMetaProperty Prop;
            // switches are written by their own rule
            if (Record.ShortName.startsWith(u'-') || !Object
                || !FindPublishedProperty(Object->metaObject(), Record.LongName.section(u'.', -1), Prop)
                || PropertyKind(Prop) != pkBoolean || !Prop.isWritable())
                continue;
            SCOPED_TRACE(Record.ShortName.toStdString());
            const QString Key = u'-' + Record.ShortName;
            // Compares whole arguments, so a longer key with the same beginning does not count as
            // a match.
            EXPECT_FALSE(Fresh.contains(Key)) << Fresh.join(u' ').toStdString();
            const bool Value = Prop.read(Object).toBool();
            Prop.write(Object, !Value);
            // A key that is hidden or not generated is checked at its default only. Visibility is
            // asked while the changed value is in place.
            if (Options->IsCmdKeyVisible(Record.LongName) && Keys.CanGenerateKey(QString::fromLatin1(Prop.name()))) {
                EXPECT_TRUE(Keys.GenerateCommandArguments().contains(Key)) << "a changed Boolean is written";
                ++Checked;
            }
            // Restored so that the next key is again tested against default options.
            Prop.write(Object, Value);
        }
    }
    // Guards against a pass in which every key was skipped.
    EXPECT_GT(Checked, 0);
}

}  // namespace
