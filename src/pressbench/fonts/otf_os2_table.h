/*
 * Holds the OS/2 record as plain fields and lists them once, in VisitFields, for both reading and
 * writing. The order of the visits and the width of each field's type together define the byte
 * layout, so a change to either shifts what follows. Because later versions only append fields,
 * cutting the full record at a version's length yields that version's table.
 */
#pragma once
// The OS/2 table: the fields of version 5 in file order (100 bytes); fields
// a shorter version lacks are zero.

#include "pressbench/fonts/otf_tables.h"

class TOTFOS2Table : public TOTFTable
{
public:
    explicit TOTFOS2Table(TOTFFont* AFont) : TOTFTable(AFont, OTFTag("OS/2")) {}
    // 78 bytes, 8 more from version 1, 10 more from 2, 4 more above 4.
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    // xAvgCharWidth from hmtx when 0; 86 bytes for version 1, 100 from
    // version 5, 96 otherwise.
    void SaveToStream(QIODevice& S) override;

    // Takes the visitor by reference to the fields, so the same list can fill them or read them
    // out.
    template <class F>
    void VisitFields(F&& Visit)
    {
        Visit(version), Visit(xAvgCharWidth), Visit(usWeightClass), Visit(usWidthClass), Visit(fsType);
        Visit(ySubscriptXSize), Visit(ySubscriptYSize), Visit(ySubscriptXOffset), Visit(ySubscriptYOffset);
        Visit(ySuperscriptXSize), Visit(ySuperscriptYSize), Visit(ySuperscriptXOffset), Visit(ySuperscriptYOffset);
        Visit(yStrikeoutSize), Visit(yStrikeoutPosition), Visit(sFamilyClass);
        // Visited one byte at a time, so these ten values take exactly 10 bytes.
        for (quint8& P : panose)
            Visit(P);
        Visit(ulUnicodeRange1), Visit(ulUnicodeRange2), Visit(ulUnicodeRange3), Visit(ulUnicodeRange4);
        Visit(achVendID), Visit(fsSelection), Visit(usFirstCharIndex), Visit(usLastCharIndex);
        // The version 0 record ends here, at byte 78.
        Visit(sTypoAscender), Visit(sTypoDescender), Visit(sTypoLineGap), Visit(usWinAscent), Visit(usWinDescent);
        // Added by version 1: two 4-byte fields, bringing the record to 86 bytes.
        Visit(ulCodePageRange1), Visit(ulCodePageRange2);
        // Added by version 2: five 2-byte fields, bringing it to 96.
        Visit(sxHeight), Visit(sCapHeight), Visit(usDefaultChar), Visit(usBreakChar), Visit(usMaxContext);
        // Added by version 5: two 2-byte fields, bringing it to 100.
        Visit(usLowerOpticalPointSize), Visit(usUpperOpticalPointSize);
    }

    // Decides how many bytes are read and written, so changing it before a save changes which
    // fields reach the file.
    quint16 version = 0;
    // Zero asks SaveToStream to work out the average, if hmtx is there to supply it.
    qint16 xAvgCharWidth = 0;
    quint16 usWeightClass = 0;
    quint16 usWidthClass = 0;
    quint16 fsType = 0;
    qint16 ySubscriptXSize = 0;
    qint16 ySubscriptYSize = 0;
    qint16 ySubscriptXOffset = 0;
    qint16 ySubscriptYOffset = 0;
    qint16 ySuperscriptXSize = 0;
    qint16 ySuperscriptYSize = 0;
    qint16 ySuperscriptXOffset = 0;
    qint16 ySuperscriptYOffset = 0;
    qint16 yStrikeoutSize = 0;
    qint16 yStrikeoutPosition = 0;
    qint16 sFamilyClass = 0;
    quint8 panose[10] = {};
    quint32 ulUnicodeRange1 = 0;
    quint32 ulUnicodeRange2 = 0;
    quint32 ulUnicodeRange3 = 0;
    quint32 ulUnicodeRange4 = 0;
    quint32 achVendID = 0;  // the four letters, first in the top byte
    quint16 fsSelection = 0;
    quint16 usFirstCharIndex = 0;
    quint16 usLastCharIndex = 0;
    qint16 sTypoAscender = 0;
    qint16 sTypoDescender = 0;
    qint16 sTypoLineGap = 0;
    quint16 usWinAscent = 0;
    quint16 usWinDescent = 0;
    quint32 ulCodePageRange1 = 0;
    quint32 ulCodePageRange2 = 0;
    qint16 sxHeight = 0;
    qint16 sCapHeight = 0;
    quint16 usDefaultChar = 0;
    quint16 usBreakChar = 0;
    quint16 usMaxContext = 0;
    quint16 usLowerOpticalPointSize = 0;
    quint16 usUpperOpticalPointSize = 0;
};
