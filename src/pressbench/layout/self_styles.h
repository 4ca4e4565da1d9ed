#pragma once
// TSelfStyles: a cache of compiled style sheets keyed by the style text
// they were compiled from. Two process-wide caches exist: the element
// self-style cache ("style" attributes) and the document sheet cache.

#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>

class TCSSStyleSheet;

class TSelfStyles
{
public:
    // The stored sheet of Key, null when there is none.
    bool FindSS(const QString& Key, std::shared_ptr<TCSSStyleSheet>& Sheet);
    // Stores Sheet under Key unless one is stored already or the cache is
    // full; answers the sheet the cache keeps (its Key set), or Sheet.
    std::shared_ptr<TCSSStyleSheet> AddSS(const QString& Key, std::shared_ptr<TCSSStyleSheet> Sheet);

    // Hostile documents with endless distinct style texts stop filling it.
    // Frees every stored sheet (documents keep the ones they hold).
    void Clear();

    static constexpr int MaxEntries = 8191;

private:
    // Documents on several threads may share the caches.
    QMutex FLock;
    QHash<QString, std::shared_ptr<TCSSStyleSheet>> FSheets;
};

TSelfStyles& ElementSelfStyles();
TSelfStyles& DocumentSheetCache();
