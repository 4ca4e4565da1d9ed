#pragma once
// Emoji in the PDF. The writer embeds outline glyphs only, and colour
// emoji fonts carry pictures, so a run of emoji is painted by the screen's
// text stack into a transparent picture that the page draws with a soft
// mask; the run's characters go to text extraction through a span.

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

struct TPdfTextSegment
{
    QString Text;
    bool Emoji = false;  // a run of emoji clusters
};

// True when Text holds an emoji cluster.
bool HasEmoji(const QString& Text);
// Text cut into runs of ordinary text and runs of emoji clusters (a
// pictograph with its variation selectors, skin tones, joiners and tags),
// in order.
std::vector<TPdfTextSegment> SplitEmoji(const QString& Text);

// The clusters of a run of emoji, one by one.
QStringList EmojiClusters(const QString& Run);

// The advance of Text shaped as the screen shapes it, in Family at
// PixelSize with the system's fallback fonts; 0 for a size out of range.
float ShapedTextWidth(const QString& Text, const QString& Family, bool Bold, bool Italic, float PixelSize);

struct TPdfEmojiRaster
{
    QImage Image;      // ARGB; null when nothing can be drawn
    float Width = 0;   // advance, pixels
    float Ascent = 0;  // picture top above the baseline, pixels
    float Height = 0;  // picture height, pixels
};

// The cluster painted as the screen paints it: in Family at PixelSize, with
// the fonts the system falls back to for its characters, finer than a
// page pixel so that it stays sharp when the page is zoomed.
TPdfEmojiRaster RasterizeEmoji(const QString& Cluster, const QString& Family, bool Bold, bool Italic, float PixelSize);
