#pragma once
// Optional application components: parts of some converters that are not
// installed with the program (a browser engine, a reader of 3-D exchange
// formats, document readers). A product's scheme lists them in its
// "components" element; a file "<name>.cav" in the program's folder marks a
// component as present. A missing one can be fetched on demand, only over
// HTTPS from a configured endpoint and only when its detached signature
// verifies against a configured public key; without both, nothing is
// downloaded.

#include "snippetry/foundation/generic_hash.h"

#include <QByteArray>
#include <QFlags>
#include <QString>

#include <functional>
#include <memory>

class TxmlNode;

enum TDownloadOptionType
{
    dotShowProgress = 0x1,
    dotAskDownload = 0x2
};
Q_DECLARE_FLAGS(TDownloadOptions, TDownloadOptionType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDownloadOptions)

// Where components come from: an "https://" folder and the base64 Ed25519
// public key their signatures are checked with. Read from the settings
// registry ("Software/Brevanta/Converter/Components": "DownloadURL",
// "PublicKey").
struct TComponentSource
{
    QString Endpoint;
    QByteArray PublicKey;

    static TComponentSource FromSettings();
    bool IsConfigured() const;
};

// Fetches, verifies and unpacks one component into Folder; true when the
// component's marker file exists afterwards. Replaceable for tests.
using TComponentFetcher =
    std::function<bool(const QString& Name, const TComponentSource& Source, const QString& Folder)>;

class TAppComponentManager
{
public:
    // Components of the current scheme, marker files in the program folder.
    TAppComponentManager();
    // Components of Scheme (may be null) with marker files in Folder.
    TAppComponentManager(TxmlNode* Scheme, const QString& Folder);
    ~TAppComponentManager();

    // False for a name not in the list.
    bool IsAvailable(const QString& Name) const;
    // True when available, else Download.
    bool Ensure(const QString& Name, TDownloadOptions Options);
    // Asks first with dotAskDownload (no answer from a GUI means no);
    // false for unknown or invalid names and without a configured source.
    bool Download(const QString& Name, TDownloadOptions Options);
    // No component offers interfaces here.
    void* GetInterface(const QString& ProgID) const;

    const QString& Folder() const { return FFolder; }
    void SetSource(const TComponentSource& Value) { FSource = Value; }
    void SetFetcher(TComponentFetcher Value) { FFetcher = std::move(Value); }

    // A component name usable as a file name: no path separators, no "..".
    static bool IsValidName(const QString& Name);

private:
    struct TEntry
    {
        bool Available = false;
        TxmlNode* Node = nullptr;  // the scheme's; not owned
    };

    void ReadComponents(TxmlNode* Scheme);
    bool Fetch(const QString& Name);

    THash<QString, TEntry*> FList{true};  // owns the entries
    QString FFolder;
    TComponentSource FSource;
    TComponentFetcher FFetcher;
};

// The process-wide manager, made on first call from the current scheme.
TAppComponentManager& AppComponentManager();
// Replaces the process-wide manager (null: the next call makes a new one
// from the current scheme), e.g. after the scheme changed.
void ResetAppComponentManager(std::unique_ptr<TAppComponentManager> Manager = {});
