/*
 * Turns a language template into program text and writes such text to disk. Constructing the
 * generator runs Generate at once, which reads the template, drops a header line, gives the macros
 * their values and stores the joined result in FText. A macro's format part selects the literal
 * style and its name selects the source of the value: the wizard project, a published property of
 * the option set, or the command keys. Without language options, or with no template lines left,
 * FText stays empty; failures leave as exceptions.
 */
#include "snippetry/wizard/code_generator.h"

#include "platform/core/errors.h"
#include "snippetry/foundation/template.h"
#include "snippetry/options/converter_command_keys.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/property_walker.h"
#include "snippetry/wizard/code_literals.h"
#include "snippetry/wizard/property_manager.h"
#include "snippetry/wizard/snippetry_properties.h"

#include <QFile>
#include <QHash>
#include <QMetaProperty>

namespace {

const QString PropPrefix = QStringLiteral("prop.");

// Lends Properties to the command keys for the life of the object.
class TLentProperties
{
public:
    // FOld is read in the initializer list, before the body installs the new pointer. The
    // destructor puts it back even when building the command line throws, so the shared keys do
    // not keep a borrowed option set.
    TLentProperties(TConverterCommandKeys& Keys, TCustomProperties* Properties) : FKeys(Keys), FOld(Keys.Properties())
    {
        FKeys.SetProperties(Properties);
    }
    ~TLentProperties() { FKeys.SetProperties(FOld); }
    TLentProperties(const TLentProperties&) = delete;
    TLentProperties& operator=(const TLentProperties&) = delete;

private:
    TConverterCommandKeys& FKeys;
    TCustomProperties* FOld;
};

QString ProductName()
{
    const ICodeWizardProject* Project = CodeWizardProject();
    return Project ? Project->ProductName() : QString();
}

}  // namespace

TCodeGenerator::TCodeGenerator(TCustomProperties* AProperties, const TLanguageOptions* AOptions)
    : FProperties(AProperties), FOptions(AOptions)
{
    Generate();
}

void TCodeGenerator::Generate()
{
    if (!FOptions)
        return;
    QStringList Lines = ReadTemplateLines(FOptions->FileName());
    if (IsTemplateHeader(Lines))
        Lines.removeFirst();
    if (Lines.isEmpty())
        return;
    const QString CrLf = QStringLiteral("\r\n");
    TTemplate Template(Lines.join(CrLf) + CrLf, {}, QStringLiteral("[]:"));
    // A value depends on the macro's name and style alone: each is looked up once.
    QHash<QString, QString> Values;
    for (TMacro& Macro : Template) {
        const TLiteralStyle Style = LiteralStyleOf(Macro.Format);
        // Lower case makes "[CMD:py]" and "[cmd:py]" share the key "cmd:1", while "[cmd:bat]" gets
        // "cmd:2" because its text is escaped differently.
        const QString Key = Macro.Name.toLower() + u':' + QString::number(int(Style));
        auto Found = Values.constFind(Key);
        if (Found == Values.constEnd())
            Found = Values.insert(Key, MacroValue(Macro, Style));
        Macro.Value = *Found;
    }
    FText = Template.Value();
}

QString TCodeGenerator::MacroValue(const TMacro& Macro, TLiteralStyle Style)
{
    if (Macro.IsName(QStringLiteral("cmd")))
        return CommandLine(Style);
    if (Macro.IsName(QStringLiteral("com")))
        return CodeLiteral(Style, ProductName() + QStringLiteral(".dll"));
    if (Macro.IsName(QStringLiteral("app")))
        return CodeLiteral(Style, ProductName() + QStringLiteral("X.exe"));
    if (Macro.IsName(QStringLiteral("srcext"))) {
        const ICodeWizardProject* Project = CodeWizardProject();
        return CodeLiteral(Style, Project ? Project->ProductSrcExt() : QString());
    }
    if (Macro.Name.startsWith(PropPrefix, Qt::CaseInsensitive))
        return CodeLiteral(Style, PropertyValue(Macro.Name.mid(PropPrefix.size())));
    return {};
}

QString TCodeGenerator::PropertyValue(const QString& Name) const
{
    QMetaProperty Prop;
    // A missing option set is reported like an unknown property. The null test comes first because
    // metaObject() is called on the pointer.
    if (!FProperties || !FindPublishedProperty(FProperties->metaObject(), Name, Prop))
        throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(Name));
    return GetPropertyText(FProperties, Prop);
}

QString TCodeGenerator::CommandLine(TLiteralStyle Style)
{
    // With nothing to describe, the style still decides the result: VBScript yields an empty
    // quoted string, the other styles yield empty text.
    if (!ProjectData || !FProperties)
        return CodeCommandLine(Style, {}, {});
    ProjectData->CheckCommandKeys();
    // The cast of a null pointer gives null too, so absent keys and keys of another kind both end
    // in the empty command line below.
    auto* Keys = dynamic_cast<TConverterCommandKeys*>(ProjectData->CommandKeys.get());
    if (!Keys)
        return CodeCommandLine(Style, {}, {});
    // Lent must outlive both Generate calls. The return value is built before the destructor
    // restores the old properties.
    const TLentProperties Lent(*Keys, FProperties);
    return CodeCommandLine(Style, Keys->GenerateCommandArguments(), Keys->GenerateCommandLine());
}

void WriteCodeFile(const QString& FileName, const QString& Text)
{
    QString Lines;
    for (const QString& Line : SplitTextLines(Text))
        Lines += Line + QStringLiteral("\r\n");
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    // The result of write is a byte count, so it is compared with the encoded size: "é" is one
    // character but two bytes. The flush makes a late disk error show up here, where it can still
    // be raised.
    const QByteArray Bytes = Lines.toUtf8();
    if (File.write(Bytes) != Bytes.size() || !File.flush())
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(File.errorString()));
}
