#pragma once
// Filters that decide which files take part in a conversion or a listing:
// by extension list (TFileFilter) or by include and exclude name masks with
// "*" and "?" (TRegExFileFilter).

#include "platform/core/errors.h"
#include "snippetry/foundation/hash_tables.h"

#include <QRegularExpression>
#include <QString>

#include <functional>
#include <optional>

// A mask list that does not make a valid expression (a "+" where nothing
// can be repeated, for one).
DECLARE_EXCEPTION(EFileMaskError, Exception)

// Further rules on top of the extension set: called with the file name and
// the set's answer, which it may change.
using TCustomFilterEvent = std::function<void(const QString& FileName, bool& Accept)>;

// Accepts files by extension from a ";"-separated list ("pdf;.doc").
class TFileFilter
{
public:
    explicit TFileFilter(const QString& Ext = QString());
    virtual ~TFileFilter() = default;

    const QString& Ext() const { return FExt; }
    // Clears the set and loads the pieces of Value; an empty text or "*"
    // leaves the set empty, which accepts every file.
    void SetExt(const QString& Value);

    const TCustomFilterEvent& OnCustomFilter() const { return FOnCustomFilter; }
    void SetOnCustomFilter(TCustomFilterEvent Value) { FOnCustomFilter = std::move(Value); }

    // True when the set is empty or holds Ext (given with its dot).
    bool IsValidExt(const QString& Ext) const;
    // IsValidExt of the file's extension, then OnCustomFilter.
    virtual bool IsValidFile(const QString& FileName) const;

private:
    QString FExt;
    TWideStringHash FHash;
    TCustomFilterEvent FOnCustomFilter;
};

// The case-insensitive expression of a mask list ("*.pdf;report?"): one
// alternative per mask, each matching whole names. A mask with neither "."
// nor "*" is an extension ("pdf" means "*.pdf"). Empty for "*", "*.*" and a
// blank list, which place no restriction.
QString FileMaskToRegEx(const QString& Masks);

// Accepts bare file names (no folder) that match the include masks and none
// of the exclude masks.
class TRegExFileFilter
{
public:
    // Raises EFileMaskError naming the mask that makes no valid expression.
    TRegExFileFilter(const QString& Filter, const QString& Exclude);

    bool IsValidFile(const QString& FileName) const;

private:
    std::optional<QRegularExpression> FFilter;   // none: every name
    std::optional<QRegularExpression> FExclude;  // none: nothing excluded
};
