#pragma once
// Text routines over paths and file names: path pieces, extensions, the
// collapsing of ".." segments, the cleaning of generated file names and the
// splitting of URLs. Nothing here touches the file system.
//
// "/" is the folder delimiter; "\" is accepted as one wherever a path is
// read. A path is absolute when it begins with "/"; drive letters and UNC
// forms are ordinary relative text.

#include "shared/file_name_parts.h"

#include <QFlags>
#include <QString>
#include <QStringList>

bool IsPathDelimiter(QChar Ch);
bool IsAbsolutePath(const QString& Path);

// Path without one trailing delimiter; a lone delimiter stays.
QString ExcludeTrailingPathSeparator(const QString& Path);
// The text up to and including the last delimiter (empty when there is none).
QString ExtractFolderPart(const QString& Path);

// FileName unchanged when it has an extension, else with Ext appended
// (a "." is put in front of Ext when it has none).
QString ForceFileExt(const QString& FileName, const QString& Ext);
// The extension equals Ext (with or without its dot), case-insensitive.
bool IsFileExt(const QString& FileName, const QString& Ext);
// The extension (with its dot when bWithDot) equals an entry of Exts,
// case-insensitive in the user's locale.
bool FileExtInArray(const QString& FileName, const QStringList& Exts, bool bWithDot);
// FileExtInArray with bWithDot taken from the first entry; false for no entries.
bool IsFileExtIn(const QString& FileName, const QStringList& Exts);

// Removes ".." segments together with the segment each one climbs out of
// ("a/b/../c" gives "a/c"; a leading ".." just disappears, the root stays).
// The result ends with a delimiter exactly when Path did.
QString CollapseRelativePath(const QString& Path);
// File systems here have no short names: Path unchanged.
QString GetShortPath(const QString& Path);

enum TPrepareFileNameOptionType
{
    pfnTrim = 0x1,                  // cut to the name length limit
    pfnSharepointCompatible = 0x2,  // also avoid what the SharePoint server refuses
    pfnAnsiOnly = 0x4,              // 7-bit ASCII only
};
Q_DECLARE_FLAGS(TPrepareFileNameOptions, TPrepareFileNameOptionType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPrepareFileNameOptions)

// Name limits of PrepareFileName in characters.
constexpr int MaxFileNameLength = 255;
constexpr int MaxSharepointFileNameLength = 123;

// Turns any text into a usable file name: blanks and control characters
// trimmed, forbidden characters replaced by "_", left-to-right marks and
// trailing "..." removed. With pfnTrim the name is cut in front of its
// extension so that Reserve more characters still fit the limit (and the
// file system's 255 bytes). "." and ".." become "_" and "__".
QString PrepareFileName(const QString& Name, TPrepareFileNameOptions Options, int Reserve);

// Splits "scheme://user:password@host:port/path". Nothing is assigned for an
// empty URL, nor to an output whose part is absent. Port is 0 when its text
// is not a number in 0..65535; Path keeps its leading "/".
void ParseURL(const QString& URL, QString& Host, quint16& Port, QString& Path, QString& Password, QString& User);

// axPressbench defines helpers of these names with rules of its own; ours
// live in a namespace so that the two never meet at link time.
namespace snippetry {

// Path unchanged when empty or ending with a delimiter, else with "/" appended.
QString IncludeTrailingPathSeparator(const QString& Path);

// FileName without its extension, and without its folder unless bKeepPath.
QString ExtractFileBaseName(const QString& FileName, bool bKeepPath);

// Long paths need no prefix here: Path unchanged.
QString AddLongPathPrefix(const QString& Path);

}  // namespace snippetry

using snippetry::IncludeTrailingPathSeparator;
using snippetry::ExtractFileBaseName;
using snippetry::AddLongPathPrefix;
