#pragma once
// The code environment of the code wizard: the language templates beside
// the program (Template/<id>.txt) and the option set that holds the chosen
// one. A template's optional first line is a JSON header such as
// {"name":"Windows batch","ext":"bat"} giving its caption and the extension
// of the code it produces.

#include "platform/core/errors.h"
#include "snippetry/options/custom_properties.h"

#include <QString>
#include <QStringList>

#include <memory>

// A template header that is not a JSON object with string "name" and "ext".
DECLARE_EXCEPTION(EJsonError, Exception)

// The folder of the language templates, with a trailing "/".
QString TemplateFolder();

// The file of the template Id: Template/<Id>.txt, the letter case of the
// file name ignored (ids compare without regard to case).
QString TemplateFileName(const QString& Id);

// The lines of Text: CR LF, LF and CR end lines; a line end after the last
// line opens no empty line.
QStringList SplitTextLines(const QString& Text);

// The lines of a template file: a byte-order mark selects UTF-8 or UTF-16,
// otherwise the text is UTF-8; lines as SplitTextLines gives them. Raises
// EFOpenError when the file cannot be read.
QStringList ReadTemplateLines(const QString& FileName);

// Line 1 of a template is its header when it holds "{" anywhere.
bool IsTemplateHeader(const QStringList& Lines);

// One template: its file, caption and code extension.
class TLanguageOptions
{
public:
    // Reads the header of FileName. Raises EFOpenError when the file cannot
    // be read and EJsonError for a malformed header.
    explicit TLanguageOptions(const QString& FileName);

    const QString& FileName() const { return FFileName; }
    // The header's "name", else the file name without its extension.
    const QString& Caption() const { return FCaption; }
    // The header's "ext" as written (with or without a leading "."), else empty.
    const QString& Ext() const { return FExt; }

    // Name with the template's extension forced: a name that has an
    // extension stays as it is; an empty "ext" adds nothing.
    QString ForceExt(const QString& Name) const;

private:
    QString FFileName;
    QString FCaption;
    QString FExt;
};

// What the code wizard asks of the program's project data module: the
// template named on the command line and the built-in product row that
// start-up chose (empty texts when no row matched).
class ICodeWizardProject
{
public:
    virtual ~ICodeWizardProject() = default;
    virtual QString PreferredLanguage() const = 0;
    virtual QString ProductName() const = 0;
    virtual QString ProductSrcExt() const = 0;
};

// The process-wide project data module as ICodeWizardProject; null when
// there is none or it is of another kind.
ICodeWizardProject* CodeWizardProject();

class TSnippetryProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(QString Language READ Language WRITE SetLanguage)
    Q_CLASSINFO("default:Language", "MSCMD")

public:
    // Selects the template "MSCMD"; raises as SetLanguage does.
    explicit TSnippetryProperties(TPropertiesCreateMode Mode = pcmCreate);
    ~TSnippetryProperties() override;

    // The template's file name without folder and extension.
    const QString& Language() const { return FLanguage; }
    // Stores Value and reads the header of its template file. On failure
    // the exception passes on and no template options are left.
    void SetLanguage(const QString& Value);

    // The options of the current template; null after a failed SetLanguage.
    const TLanguageOptions* Options() const { return FOptions.get(); }

private:
    QString FLanguage;
    std::unique_ptr<TLanguageOptions> FOptions;
};
