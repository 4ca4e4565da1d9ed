#pragma once
// The options of a converter product that belong to the user rather than to
// one conversion: where logs go, whether the log dialog follows a
// conversion and how folder sources are ordered. The project data module
// makes one instance (a product may name a subclass with more options) and
// keeps it under the key "Options" of the per-user settings.

#include <QObject>
#include <QString>

class IXMLIni;

class TConverterOptions : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString LogPathCmd READ LogPathCmd WRITE SetLogPathCmd)
    Q_PROPERTY(bool ShowLogDialog READ ShowLogDialog WRITE SetShowLogDialog)
    Q_PROPERTY(TSortOrder SortOrder READ SortOrder WRITE SetSortOrder)
    Q_CLASSINFO("default:ShowLogDialog", "True")
    Q_CLASSINFO("default:SortOrder", "sotFilesAfterFolders")

public:
    // Whether files are listed after or before folders.
    enum TSortOrder
    {
        sotFilesAfterFolders,
        sotFilesBeforeFolders
    };
    Q_ENUM(TSortOrder)

    Q_INVOKABLE explicit TConverterOptions(QObject* Parent = nullptr);

    // Write or read the published options in the key open in Ini; the
    // caller opens "Options" first and flushes after Save.
    virtual void Save(IXMLIni& Ini);
    virtual void Load(IXMLIni& Ini);

    // LogPathCmd when set, else the system's temporary folder; always with a
    // trailing separator.
    QString LogPath() const;

    const QString& LogPathCmd() const { return FLogPath; }
    void SetLogPathCmd(const QString& Value) { FLogPath = Value; }
    bool ShowLogDialog() const { return FShowLogDialog; }
    void SetShowLogDialog(bool Value) { FShowLogDialog = Value; }
    TSortOrder SortOrder() const { return FSortOrder; }
    void SetSortOrder(TSortOrder Value) { FSortOrder = Value; }

private:
    QString FLogPath;
    bool FShowLogDialog = true;
    TSortOrder FSortOrder = sotFilesAfterFolders;
};
