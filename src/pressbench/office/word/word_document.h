#pragma once
// The binary Word reader: Word 97 and later in full, Word 6 and Word 95 as
// preformatted text, and the text of Word 2 files. The reading steps live in
// the units beside this one; they share this document's tables and output
// tree.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"
#include "pressbench/office/word/word_fib.h"
#include "pressbench/office/word/word_line_height.h"
#include "pressbench/office/word/word_sections.h"
#include "pressbench/office/word/word_styles_runs.h"
#include "pressbench/office/word/word_text.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class QBuffer;
class THtmlNode;
class TStyleIndexer;

class TWordDocument : public THtOfficeBinaryDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TWordDocument)

public:
    static constexpr bool TextOnlySupport = true;

    TWordDocument();
    ~TWordDocument() override;

    void Parse() override;
    void GetText(QString& Text, const THtTextCallback& OnText) override;
    void GetFontName(int Index, QString& Name) override;
    int PartCount() override { return 0; }
    bool FixedLayout() override { return false; }

    // --- the file
    TWordFib Fib;
    unsigned CodePage = 0;
    std::unique_ptr<QBuffer> TableStream;
    QBuffer& GetDataStream();
    TWordText Text;

    // --- formatting tables
    std::vector<TWordFont> FontTable;
    TWordStyleSheet StyleSheet;
    std::vector<TWordPara> ParaRuns;
    std::vector<TWordPara> CharRuns;
    std::vector<std::unique_ptr<TWordParaStyle>> PropertyObjects;
    bool HasDeletedText = false;

    // --- sections
    std::vector<TWordSection> Sections;
    bool NumberingRestarts = false;
    bool HasEvenMarginSections = false;
    int MarginLeftPx = 16;
    int MarginTopPx = 16;
    int MarginRightPx = 16;
    int MarginBottomPx = 16;

    // --- document settings (DOP)
    bool FacingPages = false;
    bool DopRead = false;
    int DefaultTabTwips = 0;
    bool MirrorMargins = false;
    bool GutterAtTop = false;

    // --- state the property converters read
    bool SmallCapsAsVariant = false;
    bool NoToggleOff = false;
    bool BaseTogglesValid = false;
    bool BaseBold = false;
    bool BaseItalic = false;
    bool BaseShadow = false;
    bool BaseCaps = false;
    bool BaseHidden = false;
    // Header and footer stories, frames and wrapped tables.
    bool HeaderFooterMode = false;
    bool FooterMode = false;
    bool EvenPageStory = false;
    int FrameRunLength = 0;
    int HeaderDistancePx = 0;
    int HeaderTopMarginPx = 0;
    int HeaderLeftMarginPx = 0;
    int HeaderBottom = 0;
    int ColumnShift = 0;
    QString WrapPin;
    QString WrapDrop;

    // --- output
    std::unique_ptr<TStyleIndexer> StyleIndexer;
    QString DocumentCss;
    std::unique_ptr<THtmlNode> Root;
    THtmlNode* Current = nullptr;
    THtmlNode* BodyRoot = nullptr;
    std::unique_ptr<THtHeaderFooterList> Headers;
    std::unique_ptr<THtHeaderFooterList> Footers;
    bool InMainStory = false;
    // Lead-font metrics by lower-cased family, invalid results included.
    TWordLeadFontCache LeadFonts;

    THtmlNode* AddElement(const QString& Tag);
    void SetCurrent(THtmlNode* Element) { Current = Element; }
    void AddPlainText(const QString& AText);

    // --- formatting tables (word_styles_runs.cpp)
    void ReadFontTable();
    void ReadStyleSheet(quint32 Position, quint32 Size);
    void ReadParaRuns(quint32 Position, quint32 Size);
    void ReadCharRuns();
    int StyleByIstd(int Istd) const;
    int DefaultFontSize() const;
    bool NeedsDefaultSize() const;
    void AddDefaultSize(TWordPropertyList& List) const;
    // The CSS font-family list of a font-table entry.
    QString FontFamilyCss(int Index) const;
    // The style sheet's default font for the document's script; -1 outside
    // the font table.
    int DefaultFontIndex() const;

    // --- sections (word_sections.cpp)
    void ReadSections(quint32 Position, quint32 Size);
    bool HasRealColumns(int Index) const;
    bool ContinuousMarginDelta(int Index, int& Left, int& Right) const;
    void WriteColumnBounds(int Previous, int Next);
    void FinishColumns();

    // --- line height (word_line_height.cpp)
    void ApplyExtraLeading(THtmlNode* Element);

private:
    void ParseWord2Text();
    void ParseCompound();
    void ReadDop();
    void BuildDocumentCss();
    void StartBody();
    void WriteWord6Body();
    void AssembleEffective(TWordParaStyle& Object) const;

    std::unique_ptr<QBuffer> FDataStream;
};

// The converter registered for "DOC".
class TDOCConverterInt : public TOfficeConverterInt<TWordDocument>
{};
