#pragma once
// Path texts of EPUB packages: manifest hrefs and image sources are
// relative, percent-encoded and written by many tools, so they are
// normalised before they are looked up. No path ever climbs above the
// package root.

#include <QString>

// Backslashes become "/", leading "/" go; a path without "/" comes back as
// it is; otherwise empty and "." segments are dropped and ".." removes the
// segment before it (never below the root); a trailing "/" stays when
// something is left.
QString EPUBNormalizePath(const QString& Path);
// Runs of %XX escapes decode together as UTF-8; a run that is no UTF-8 stays
// as written.
QString EPUBPercentDecode(const QString& Text);
// Empty texts and data:, http://, https://, cid:, file: and // addresses
// (any case).
bool IsExternalReference(const QString& Text);
// The folder of FoundName relative to PackageFolder: shared leading folders
// (any case) are dropped and "../" climbs once per folder left in
// PackageFolder.
QString EPUBRelativeFolder(const QString& PackageFolder, const QString& FoundName);
// Everything up to and including the last "/"; empty without one.
QString EPUBFolderOf(const QString& Path);
