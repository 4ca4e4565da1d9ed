#pragma once
// Presentation paragraphs: the list-style chain of a paragraph level
// (text body, layout and master placeholders, master text styles,
// presentation defaults), bullets and numbering, spacing under autofit,
// hanging indents with tab stops, and the paragraph as a block div.

#include <QString>

#include <vector>

class THtXMLNode;

struct TPptxBullet
{
    int Kind = 0;  // 0 none, 1 character, 2 auto-number, 3 picture
    QString Char;
    QString Scheme;
    int StartAt = 1;
    const THtXMLNode* Font = nullptr;
    const THtXMLNode* Color = nullptr;
    int SizePct = 0;
    int SizePts = 0;
    const THtXMLNode* Blip = nullptr;  // the picture of kind 3
};

// The "lvl" of the paragraph's a:pPr, 0..8.
int ParagraphLevel(const THtXMLNode* Paragraph);
bool IsEmptyParagraph(const THtXMLNode* Paragraph);
// The bullet of a paragraph from its a:pPr and its list-style chain.
TPptxBullet ResolveBullet(const THtXMLNode* PPr, const std::vector<const THtXMLNode*>& Chain);
