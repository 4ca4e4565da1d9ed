#pragma once
// Protection of secrets (passwords) for the current user: text is encrypted
// with a key that only this user can read, so a stored settings file does not
// reveal it. The key lives in a per-user key file under the XDG config folder
// (mode 0600, created on first use). The protected form is a text marker
// followed by base64 of nonce and ciphertext, so it can be stored as text.

#include "platform/core/errors.h"

#include <QString>

// The key file could not be read, created or has the wrong form.
DECLARE_EXCEPTION(EDataProtectionError, Exception)

// Marker that begins every protected text.
inline constexpr char ProtectedDataMarker[] = "<#protected>";

// Encrypts Plain for the current user and returns the protected text.
// Raises EDataProtectionError when the user's key cannot be had.
QString ProtectData(const QString& Plain);

// True when Stored begins with the protection marker.
bool IsProtectedData(const QString& Stored);

// Decrypts Stored into Plain. False (Plain untouched) for a text without the
// marker, with a damaged body, or that does not decrypt with this user's key;
// callers then take Stored as a plain value written before.
bool UnprotectData(const QString& Stored, QString& Plain);

// Path of the current user's key file (under XDG_CONFIG_HOME).
QString DataProtectionKeyFile();
