#pragma once
// Numbers wider than their cell, shown as the spreadsheets show them: a
// number never runs into the next cell nor is cut, a General number drops
// decimals or turns scientific, any other fills its cell with number signs.

#include <QHash>
#include <QString>

#include <array>
#include <map>

class TCSSStyleSet;

// The face a cell's text is measured in, from the cell's CSS.
struct TCellFont
{
    QString Family;
    double Points = 0;
    bool Bold = false;
    bool Italic = false;
};

// Reads the family, size and style of Set over those of Base.
TCellFont CellFontOf(const TCSSStyleSet& Set, const TCellFont& Base);

class TCellFitter
{
public:
    // The text Text (the value Value, in the General format when General)
    // shows in Width pixels of Font; Text itself when it fits or when the
    // face is not installed.
    QString Fit(const QString& Text, double Value, bool General, const TCellFont& Font, double Width);

private:
    // Pixels per point of each ASCII character of a face (NaN: not
    // measured yet); 0 when the face is not installed.
    using TWidths = std::array<float, 128>;
    TWidths& WidthsOf(const TCellFont& Font);
    // Width of Text at Font's size; negative when a character is outside
    // ASCII or the face is missing.
    double TextWidth(const QString& Text, const TCellFont& Font);

    QHash<QString, TWidths> FWidths;
};

// What one sheet's numbers are fitted with: the face of cells that name
// none, the face of each cell format, the measures.
struct TNumberFit
{
    TCellFont Base{QString(), 8.25};
    std::map<int, TCellFont> Fonts;
    TCellFitter Fitter;
};
