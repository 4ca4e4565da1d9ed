#include "snippetry/wizard/snippetry_properties.h"

#include "platform/core/app_path.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/options/project_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringDecoder>

namespace {

const QString DefaultLanguage = QStringLiteral("MSCMD");

QString DecodeText(const QByteArray& Bytes)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(Bytes.mid(3));
    if (Bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(Bytes.mid(2));
    if (Bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(Bytes.mid(2));
    return QString::fromUtf8(Bytes);
}

QString HeaderMember(const QJsonObject& Header, const QString& Name)
{
    const QJsonValue Value = Header.value(Name);
    if (Value.isUndefined())
        throw EJsonError(QStringLiteral("Value '%1' not found").arg(Name));
    if (!Value.isString())
        throw EJsonError(QStringLiteral("Value '%1' is not a string").arg(Name));
    return Value.toString();
}

}  // namespace

QString TemplateFolder()
{
    return AppPath() + QStringLiteral("Template/");
}

QStringList SplitTextLines(const QString& Text)
{
    QStringList Lines;
    qsizetype Start = 0;
    const qsizetype Size = Text.size();
    for (qsizetype I = 0; I < Size; ++I) {
        const QChar C = Text.at(I);
        if (C != u'\r' && C != u'\n')
            continue;
        Lines << Text.mid(Start, I - Start);
        if (C == u'\r' && I + 1 < Size && Text.at(I + 1) == u'\n')
            ++I;
        Start = I + 1;
    }
    // A line end closes the last line; it does not open an empty one.
    if (Start < Size)
        Lines << Text.mid(Start);
    return Lines;
}

QStringList ReadTemplateLines(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    return SplitTextLines(DecodeText(File.readAll()));
}

QString TemplateFileName(const QString& Id)
{
    const QFileInfo Exact(TemplateFolder() + Id + QStringLiteral(".txt"));
    if (Exact.exists())
        return Exact.filePath();
    const QString Wanted = Exact.fileName();
    for (const QString& Name : Exact.dir().entryList(QDir::Files | QDir::Hidden)) {
        if (Name.compare(Wanted, Qt::CaseInsensitive) == 0)
            return Exact.dir().filePath(Name);
    }
    return Exact.filePath();
}

bool IsTemplateHeader(const QStringList& Lines)
{
    return !Lines.isEmpty() && Lines.constFirst().contains(u'{');
}

ICodeWizardProject* CodeWizardProject()
{
    return dynamic_cast<ICodeWizardProject*>(ProjectData);
}

// ------------------------------------------------------------ TLanguageOptions

TLanguageOptions::TLanguageOptions(const QString& FileName) : FFileName(FileName)
{
    const QStringList Lines = ReadTemplateLines(FileName);
    if (!IsTemplateHeader(Lines)) {
        FCaption = QFileInfo(FileName).completeBaseName();
        return;
    }
    QJsonParseError Error;
    const QJsonDocument Header = QJsonDocument::fromJson(Lines.constFirst().toUtf8(), &Error);
    if (Error.error != QJsonParseError::NoError)
        throw EJsonError(QStringLiteral("%1 at offset %2").arg(Error.errorString()).arg(Error.offset));
    if (!Header.isObject())
        throw EJsonError(QStringLiteral("JSON object expected"));
    FCaption = HeaderMember(Header.object(), QStringLiteral("name"));
    FExt = HeaderMember(Header.object(), QStringLiteral("ext"));
}

QString TLanguageOptions::ForceExt(const QString& Name) const
{
    // "name." would only be the same file with a stray dot.
    if (FExt.isEmpty() || FExt == QStringLiteral("."))
        return Name;
    return ForceFileExt(Name, FExt);
}

// ------------------------------------------------------------ TSnippetryProperties

TSnippetryProperties::TSnippetryProperties(TPropertiesCreateMode Mode) : TCustomProperties(Mode)
{
    SetLanguage(DefaultLanguage);
}

TSnippetryProperties::~TSnippetryProperties() = default;

void TSnippetryProperties::SetLanguage(const QString& Value)
{
    FLanguage = Value;
    FOptions.reset();
    FOptions = std::make_unique<TLanguageOptions>(TemplateFileName(Value));
}
