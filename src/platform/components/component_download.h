#pragma once
// Fetching an optional program component: "<name>.cab" and its detached
// Ed25519 signature "<name>.cab.sig" are downloaded over HTTPS from a
// configured folder, the signature is checked against a configured public
// key, and the cabinet is unpacked into the program's folder (confined to
// it) - directly when that folder is writable, else through pkexec of the
// small extractor installed beside the program.

#include <QByteArray>
#include <QString>

// A component name that is a plain file name: not empty, no path
// separators, no "..", no control characters.
bool IsValidComponentName(const QString& Name);
// Whether a file can be created and removed in Folder.
bool IsFolderWritable(const QString& Folder);
// Signature: 64 bytes; PublicKey: 32 bytes.
bool VerifyComponentSignature(const QByteArray& Data, const QByteArray& Signature, const QByteArray& PublicKey);
// The extractor's file name beside the program.
QString ComponentExtractorName();

// True when "<Name>.cav" exists in Folder afterwards. A non-HTTPS endpoint,
// a bad key, a failed download or a signature that does not verify answer
// false; a cabinet that fails the check is deleted. Never raises.
bool DownloadComponent(const QString& Name, const QString& Endpoint, const QByteArray& PublicKey,
                       const QString& Folder);
