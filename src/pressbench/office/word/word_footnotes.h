#pragma once
// Footnotes of a Word document and the plain text of a story, which drops
// field instructions and control characters.

#include <QString>

#include <vector>

struct TWordFootnote
{
    qint64 RefCp = 0;
    QString PlainText;
    qint64 StartCp = 0;  // in the whole text, after the main story
    qint64 EndCp = 0;
};

// Map (optional) gives for each output character the input index it came
// from.
QString WordStoryPlainText(const QString& Text, bool TextBoxMode, std::vector<int>* Map = nullptr);
QString FootnotePlainText(const QString& Text);
// A single CR when nothing is left of a text that was not empty.
QString TextBoxPlainText(const QString& Text);
