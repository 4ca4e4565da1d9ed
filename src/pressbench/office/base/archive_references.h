#pragma once
// References of pages that live inside an archive (books, compiled help).
// Whatever a page loads (pictures, style sheets, frames, objects, fonts)
// comes from the archive's own entries, embedded as data URIs or linked
// through the reader; every other reference (a scheme such as file: or
// http:, a network path, ".." above the archive root, an entry the archive
// lacks) is dropped and counted in the conversion report, so that laying
// the page out later reads nothing from the disk or the network. Links
// that are only followed (a and area) stay as they are.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

class THtNode;

// The entry a reference names from Folder (an entry folder ending in "/",
// or empty for the root): blanks, tabs and line breaks dropped, query and
// fragment cut, percent escapes decoded, backslashes read as "/", "." and
// ".." applied, a leading "/" counted from the root. Empty for a reference
// with a scheme, a network path ("//host"), ".." above the root, or nothing
// left.
QString ArchiveEntryName(const QString& Folder, const QString& Reference);

class TArchiveReferences
{
public:
    // The bytes of an entry by its name as ArchiveEntryName gives it
    // (readers match it as their archive matches names); empty when the
    // archive has none.
    std::function<QByteArray(const QString& Name)> ReadEntry;
    // When set, the address a picture entry is linked by instead of being
    // embedded.
    std::function<QString(const QString& Name)> LinkEntry;

    // Rewrites the loading references of Root and its descendants, which
    // resolve from Folder: base and link elements and scripts go (readers
    // turn the style sheets they keep into style elements first), style
    // elements and attributes are confined as style sheets.
    void ConfineTree(THtNode& Root, const QString& Folder);
    // The CSS with every url(), image-set() string and @import resolved:
    // archive pictures as data URIs, archive style sheets of @import put in
    // place of the rule, anything else dropped.
    QString ConfineStyleSheet(const QString& CSS, const QString& Folder);

private:
    // The address that replaces Reference, or empty when it is dropped (and
    // counted, unless it was empty).
    QString Resolve(const QString& Reference, const QString& Folder);
    // The entry's bytes from Folder, else from the root; Name is set to the
    // entry's name.
    QByteArray Lookup(const QString& Reference, const QString& Folder, QString& Name);
    // Markup (SVG, HTML) of the archive or of a data URI loads its own
    // references: it comes back confined, or empty past the nesting cap.
    QString ConfinedMarkup(const QString& Markup, const QString& Folder, bool& Picture);
    QString ConfinedMarkupURI(const QByteArray& Markup, const QString& Folder);
    // The confined data URI of the markup entry Name, once per nesting depth.
    QString MarkupEntryURI(const QString& Name, const QByteArray& Markup);
    // URI, or empty once the markup handed out would pass the page's bound.
    QString Charged(const QString& URI);
    QString ConfinedDataURI(const QString& URI);
    QString ConfineSourceSet(const QString& Value, const QString& Folder);
    QString ImportedSheet(const QString& Reference, const QString& Folder);
    void ConfineElement(THtNode& Element, const QString& Folder);
    void Drop(int Count = 1);

    int FDepth = 0;
    // References dropped so far.
    int FDropped = 0;
    // Characters of the markup data URIs handed out so far; past a bound,
    // markup is dropped, so that markup referring to itself many times over
    // cannot grow the page without end.
    qint64 FMarkupCharacters = 0;
    // A markup entry confined once at a nesting depth serves every later
    // reference to it at that depth, with the drops it made.
    struct TConfined
    {
        QString URI;
        int Dropped = 0;
    };
    QHash<QString, TConfined> FConfined;
};
