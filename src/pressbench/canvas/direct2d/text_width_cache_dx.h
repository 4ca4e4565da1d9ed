#pragma once
// The process-wide cache of widths measured by the Direct2D canvas. Image
// converters measure on worker threads, so every access takes the cache's
// lock. The cache is never trimmed entry by entry: it is emptied wholesale
// once it grows past MaxEntries.

#include <QHash>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <mutex>
#include <optional>

class TDXTextWidthCache
{
public:
    static constexpr qsizetype MaxEntries = 262143;

    std::optional<float> Find(const QString& Key) const;
    // Empties the cache first when it holds more than MaxEntries.
    void Add(const QString& Key, float Width);
    qsizetype Count() const;
    void Clear();

private:
    mutable std::mutex FLock;
    QHash<QString, float> FWidths;
};

TDXTextWidthCache& TextWidthCache();

// What a measured width depends on besides the text: the identity of the
// text format (a serial number, since a freed format's address can be
// reused by another), the height, the style flags and the family.
struct TDXWidthKeyParts
{
    quint64 FormatSerial = 0;
    float Height = 0;
    bool Bold = false;
    bool Italic = false;
    bool IsTimes = false;
    bool EditorMode = false;
    QStringView Family;
};

QString DXWidthCacheKey(const TDXWidthKeyParts& Parts, QStringView Text);

// The text a measuring layout gets for ALength characters from the 1-based
// AFirstChar: carriage returns measure as spaces and, for an italic Times
// face, straight double quotes as the curly quote it shows; the range is
// copied only when such a character lies in it or directly after it.
QString DXMeasureLayoutText(const QString& s, qint32 AFirstChar, qint32 ALength, bool TimesItalic);
