#pragma once
// A program of its own for the start-up tests: a temporary folder as the
// program's folder (with an empty XML/ folder), a temporary settings home,
// a recorded scheme check, recorded messages and two stand-in option
// classes registered under the names of the product table.

#include "common/scoped_env.h"
#include "platform/ui/message_recorder.h"
#include "snippetry/app/snippetry_project_data.h"
#include "snippetry/options/custom_properties.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

class TxmlNode;

class TStandInPrintProperties : public TCustomProperties
{
public:
    using TCustomProperties::TCustomProperties;
};

class TStandInCADProperties : public TCustomProperties
{
public:
    using TCustomProperties::TCustomProperties;
};

class Startup : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // <program folder>/Name
    QString AppFile(const QString& Name) const { return FApp + Name; }
    // <program folder>/XML/Name
    QString XmlFile(const QString& Name) const { return FApp + QStringLiteral("XML/") + Name; }
    static void WriteFile(const QString& Path, const QByteArray& Text);

    // A module created from Arguments ([0] is the program).
    std::unique_ptr<TSnippetryProjectData> CreateModule(const QStringList& Arguments);

    // The pages of a scheme's wizard as "class|caption".
    static QStringList Pages(const TxmlNode* Scheme);

    // The class PropertiesClass is now, by the stand-in it makes.
    static QString CurrentClass();

    QTemporaryDir FDir;
    QString FApp;
    std::optional<TScopedEnv> FConfig;
    std::optional<TScopedMessageRecorder> FMessages;
    int FChecks = 0;
    bool FFailCheck = false;
    // the program's own scheme check, replaced by a recording one
    std::function<void(TProjectData&, TxmlNode*)> FSavedCheck;

private:
    TCustomPropertiesClass FSavedClass;
};
