#pragma once
// The generated pages of the benchmarks (generate_docs writes them as files,
// the parse benchmark parses them in memory): each from a fixed seed.

#include <QByteArray>

namespace pages {

// A documentation page of Sections sections: headings, paragraphs, code
// blocks, lists, tables, links to the sections and one picture.
QByteArray Document(quint64 Seed, int Sections, const char* Title);
// Tag soup of about Bytes bytes whose open blocks outnumber stray ends.
QByteArray Soup(quint64 Seed, qsizetype Bytes, const char* Title);
// Soup of links and highlights that open far more often than they close.
QByteArray LinkSoup(quint64 Seed, qsizetype Bytes);
// Inline tags with words, Depth deep and never closed.
QByteArray DeepInline(quint64 Seed, int Depth);
// Blocks with words, Depth deep, closed at the end.
QByteArray NestedBlocks(quint64 Seed, int Depth);
// Count short blocks under one parent.
QByteArray Siblings(quint64 Seed, int Count);
// The same blocks in a wrapper inside the one cell of a layout table, in a
// page without a doctype.
QByteArray OneCell(quint64 Seed, int Count);
// Count empty floats, a paragraph after every 100.
QByteArray EmptyFloats(quint64 Seed, int Count);
QByteArray OneParagraph(quint64 Seed, qsizetype Bytes);
// Paragraphs of random characters of ten scripts in a family without them.
QByteArray Scripts(quint64 Seed, int Paragraphs);
QByteArray SmallTables(quint64 Seed, int Count);
// Numbered sections and nested lists numbered by counters().
QByteArray Counters(quint64 Seed, int Sections, int Items);
// One table of four columns and Rows rows under a header row.
QByteArray Rows(quint64 Seed, int Rows, const char* Title);

}  // namespace pages
