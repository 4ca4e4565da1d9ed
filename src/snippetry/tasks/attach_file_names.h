#pragma once
// File names for saved attachments that no other attachment of the
// conversions alive at the same time has used.

#include "snippetry/mail/mail_interfaces.h"

#include <QChar>
#include <QSet>
#include <QString>

class IAttachFileNames : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{1687075E-A49E-4BBC-863C-37D8DA1FB20B}";

    // FileName itself when it was not handed out yet, else the first free
    // form with the separator and a counter at the end of the base name
    // (the base name loses as many characters as the suffix has). Only
    // names handed out are consulted, never the disk.
    virtual QString GetUnique(const QString& FileName) = 0;
};
using IAttachFileNamesPtr = std::shared_ptr<IAttachFileNames>;

class TAttachFileNames : public IAttachFileNames
{
public:
    explicit TAttachFileNames(QChar UniqueChar) : FUniqueChar(UniqueChar) {}

    QString GetUnique(const QString& FileName) override;

private:
    QSet<QString> FFiles;  // letter case matters
    QChar FUniqueChar;
};

// The process-wide registry: made with UniqueChar when no one holds one,
// else the existing one (UniqueChar ignored). It lives while held.
IAttachFileNamesPtr GetAttachFileNames(QChar UniqueChar);
