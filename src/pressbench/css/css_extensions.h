#pragma once
// The registry of CSS extensions: style sheets that a document takes into
// its own sheet when it uses one of their key class names. Extensions are
// registered at start-up, before documents are styled, and only read after.

#include <QString>
#include <QStringList>

#include <memory>

class TCSSStyleSheet;

class TCSSExtension
{
public:
    TCSSExtension();
    ~TCSSExtension();
    TCSSExtension(const TCSSExtension&) = delete;
    TCSSExtension& operator=(const TCSSExtension&) = delete;

    // Appends an extension with CSSText parsed as an author sheet; the
    // first registration creates the registry.
    static void RegisterExtension(const QStringList& KeyClasses, const QString& CSSText);
    // Assigns to StyleSheet, in registration order and once each, every
    // extension with a key class among the document's ClassList.
    static void AddExtensions(const QStringList& ClassList, TCSSStyleSheet& StyleSheet);
    // Number of registered extensions.
    static int Count();
    // Frees the registry with its extensions and their sheets (unit
    // finalisation).
    static void FreeExtensions();

    QStringList KeyClasses;
    std::unique_ptr<TCSSStyleSheet> CSS;
};
