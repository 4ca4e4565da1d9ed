#pragma once
// Shared pieces of the code wizard tests: a program folder of the test's
// own with language templates, option sets, a project data module with a
// scheme written by the test, and a shell that records instead of opening.

#include "common/test_files.h"
#include "platform/core/shell_service.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/main_wizard_form.h"
#include "snippetry/wizard/snippetry_properties.h"
#include "wizard_test_support.h"  // PrintTo, TScopedMessageRecorder

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

class TXMLIni;

// A temporary folder that AppPath() answers while the object lives.
class TProgramFolder
{
public:
    TProgramFolder();
    ~TProgramFolder();
    TProgramFolder(const TProgramFolder&) = delete;
    TProgramFolder& operator=(const TProgramFolder&) = delete;

    // The folder with a trailing "/".
    QString Path() const { return FDir.path() + u'/'; }
    // Writes Bytes to Path() + Name, making the folders on the way.
    void Write(const QString& Name, const QByteArray& Bytes) const;
    // A template Template/<Id>.txt.
    void WriteTemplate(const QString& Id, const QByteArray& Bytes) const;

private:
    QTemporaryDir FDir;
};

// Options of a product without target formats.
class TCodeTestProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TOrientation Orientation MEMBER Orientation)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(bool Duplex MEMBER Duplex)
    Q_PROPERTY(QString Password MEMBER Password)
    Q_PROPERTY(QString FileTemplate MEMBER FileTemplate)

public:
    enum TOrientation
    {
        orPortrait,
        orLandscape
    };
    Q_ENUM(TOrientation)

    explicit TCodeTestProperties(TPropertiesCreateMode Mode = pcmCreate) : TCustomProperties(Mode) {}

    TOrientation Orientation = orPortrait;
    QString Title;
    bool Duplex = false;
    QString Password;
    QString FileTemplate;
};

// Options of a product with three target formats.
class TConvertTestProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TConvertType ConvertType MEMBER ConvertType)

public:
    enum TConvertType
    {
        ctPDF,
        ctTIFF,
        ctJPG
    };
    Q_ENUM(TConvertType)

    explicit TConvertTestProperties(TPropertiesCreateMode Mode = pcmCreate) : TCustomProperties(Mode) {}

    TConvertType ConvertType = ctPDF;
};

// Options of a product with one target format.
class TSingleTargetProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TConvertType ConvertType MEMBER ConvertType)

public:
    enum TConvertType
    {
        ctPDF
    };
    Q_ENUM(TConvertType)

    explicit TSingleTargetProperties(TPropertiesCreateMode Mode = pcmCreate) : TCustomProperties(Mode) {}

    TConvertType ConvertType = ctPDF;
};

// The program's project data module over a scheme given as text; it is the
// process-wide module while it lives, and PropertiesClass is the class it
// is made with.
class TCodeTestProject : public TProjectData, public ICodeWizardProject
{
    Q_OBJECT

public:
    TCodeTestProject(const QByteArray& Scheme, const TCustomPropertiesClass& Class);
    ~TCodeTestProject() override;

    // Per-user settings in FileName.
    void OpenSettings(const QString& FileName);

    QString PreferredLanguage() const override { return FPreferredLanguage; }
    QString ProductName() const override { return FProductName; }
    QString ProductSrcExt() const override { return FProductSrcExt; }

    QString FPreferredLanguage;
    QString FProductName = QStringLiteral("Platen");
    QString FProductSrcExt = QStringLiteral("pdf");

private:
    TCustomPropertiesClass FOldClass;
};

// A shell that opens nothing and records what it was asked.
class TShellRecorder : public IShellLauncher
{
public:
    bool OpenUrl(const QUrl& Url) override;
    bool StartDetached(const QString& Program, const QStringList& Arguments, const QString& WorkingFolder) override;
    bool ShowItem(const QString& FileName) override;

    // "open <url>", "start <program> <arguments>", "show <file>".
    QStringList Calls;
    bool Accept = true;
};

// Installs a TShellRecorder for the life of the object.
class TScopedShellRecorder
{
public:
    TScopedShellRecorder();
    ~TScopedShellRecorder();
    TScopedShellRecorder(const TScopedShellRecorder&) = delete;
    TScopedShellRecorder& operator=(const TScopedShellRecorder&) = delete;

    TShellRecorder* operator->() const { return FRecorder; }

private:
    TShellRecorder* FRecorder;  // owned by the shell service while installed
    std::unique_ptr<IShellLauncher> FPrevious;
};

// Makes a main wizard form of class T; Script runs inside the wizard's
// modal loop with the form and must end the wizard. A watchdog closes a
// wizard still open after ten seconds, so a failing script cannot hang.
template <class T>
std::unique_ptr<T> RunMainWizard(const std::function<void(T&)>& Script)
{
    QTimer Watchdog;
    Watchdog.setSingleShot(true);
    QObject::connect(&Watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the wizard was still open";
        if (QWidget* Modal = QApplication::activeModalWidget())
            qobject_cast<QDialog*>(Modal)->done(QDialog::Rejected);
    });
    QTimer::singleShot(0, [&Script] {
        if (auto* Form = qobject_cast<T*>(QApplication::activeModalWidget()))
            Script(*Form);
        else
            ADD_FAILURE() << "no wizard is running";
    });
    Watchdog.start(10000);
    return TMainWizardForm::Create<T>();
}
