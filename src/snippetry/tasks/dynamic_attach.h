#pragma once
// Attachments as the mail tasks see them: a dynamic attachment wraps an
// attachment of a message reader, or stands for data the task made itself
// (an unpacked archive entry, a picture re-encoded as PNG, a TIFF page).
// Dynamic attachment lists give every member a distinct file name.

#include "snippetry/mail/mail_interfaces.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

// Names an attachment that has no file name.
class IEmptyNameGenerator : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{0831CCE7-4708-4A7F-8440-7FFE5841B552}";

    virtual QString GenerateAttachName(IMailAttach& Attach) = 0;
};
using IEmptyNameGeneratorPtr = std::shared_ptr<IEmptyNameGenerator>;

class IDynamicAttach : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{E2454D3D-4082-456E-9940-81936ADB3BB3}";

    // The wrapped attachment, or this one when it wraps none.
    virtual IMailAttachPtr Source() = 0;
    virtual void SetFileName(const QString& FileName) = 0;
};
using IDynamicAttachPtr = std::shared_ptr<IDynamicAttach>;

class IDynamicAttachList : public IMailAttachList
{
public:
    static constexpr std::string_view IID = "{E171F3E2-AA96-4254-A709-BF62C90A8AC2}";

    // Src wrapped into a new member.
    virtual IMailAttachPtr Add(const IMailAttachPtr& Src) = 0;
    // A new member that owns Data (may be null: no content).
    virtual IMailAttachPtr Add(const QString& FileName, std::unique_ptr<QIODevice> Data) = 0;
    virtual void Delete(int Index) = 0;
    // Gives equal names " (n)" before the extension; members without a
    // name become "Attach <position>". Only this list is consulted.
    virtual void UniqueFileNames() = 0;
};
using IDynamicAttachListPtr = std::shared_ptr<IDynamicAttachList>;

// Must be owned by a std::shared_ptr (use the Create functions).
class TDynamicAttach final : public IMailAttach, public IDynamicAttach
{
public:
    // Src's file name, else the generator's name for Src.
    static std::shared_ptr<TDynamicAttach> Create(const IEmptyNameGeneratorPtr& Generator, const IMailAttachPtr& Src);
    // Own data (null: no content); Pattern lends content ID, disposition and
    // location. An empty FileName becomes the generator's name.
    static std::shared_ptr<TDynamicAttach> Create(const IEmptyNameGeneratorPtr& Generator,
                                                  const IMailAttachPtr& Pattern, std::unique_ptr<QIODevice> Data,
                                                  const QString& FileName);

    QString FileName() override { return FFileName; }
    QIODevice* Content() override;
    QString ContentID() override;
    QString ContentType() override;
    QString ContentDisposition() override;
    QString ContentLocation() override;
    // Without a source, data named .msg, .eml, .emlx or .mim (any case) is
    // opened as a message once and kept.
    IMailMessagePtr AsMailMessage() override;

    IMailAttachPtr Source() override;
    void SetFileName(const QString& FileName) override { FFileName = FileName; }

private:
    TDynamicAttach() = default;
    // The generator's name when FFileName is empty.
    void NameIfEmpty();

    IMailAttachPtr FSrc;
    IMailAttachPtr FPattern;
    QString FFileName;
    std::unique_ptr<QIODevice> FData;
    IMailMessagePtr FMailMsg;
    bool FMailMsgAsked = false;
    IEmptyNameGeneratorPtr FGenerator;
};

// Must be owned by a std::shared_ptr (its cursors keep it alive). Uses the
// cursor of the attachment list base directly: deriving from that base as
// well would give two list bases.
class TDynamicAttachList final : public IDynamicAttachList
{
public:
    explicit TDynamicAttachList(IEmptyNameGeneratorPtr Generator) : FGenerator(std::move(Generator)) {}

    std::shared_ptr<IEnumerator> GetEnumerator() override { return GetGenericEnumerator(); }
    std::shared_ptr<IEnumeratorOf<IMailAttach>> GetGenericEnumerator() override;
    IMailAttachPtr GetAttach(int Index) override;
    int Count() override { return static_cast<int>(FList.size()); }

    IMailAttachPtr Add(const IMailAttachPtr& Src) override;
    IMailAttachPtr Add(const QString& FileName, std::unique_ptr<QIODevice> Data) override;
    void Delete(int Index) override;
    void UniqueFileNames() override;

private:
    std::vector<std::shared_ptr<TDynamicAttach>> FList;
    IEmptyNameGeneratorPtr FGenerator;
};

// A new empty list over Generator.
IDynamicAttachListPtr NewDynamicAttachList(const IEmptyNameGeneratorPtr& Generator);
