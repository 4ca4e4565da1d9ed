#pragma once
// Binary presentations (97-2003): the persist directory and edit chain of
// the "PowerPoint Document" stream, the document container's fonts, master
// styles, picture store and embedded objects, and every slide as an
// absolutely positioned block of its master's and its own shapes.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"
#include "pressbench/office/slides/ppt/ppt_text_styles.h"
#include "pressbench/office/word/officeart_shape.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class TPowerPointDocument;

// What a HeadersFooters container switches on and its texts.
struct TPPTHeadersFooters
{
    enum : quint16
    {
        HasDate = 0x1,
        HasTodayDate = 0x2,
        HasUserDate = 0x4,
        HasSlideNumber = 0x8,
        HasFooter = 0x20
    };
    bool Present = false;
    quint16 Flags = 0;
    QString UserDate, Header, Footer;
};

struct TPPTPersistRec
{
    quint32 FirstId = 0;
    std::vector<quint32> Offsets;
};

class TPowerPointSlide : public TOfficeObject
{
public:
    explicit TPowerPointSlide(TPowerPointDocument* ADocument) : Owner(ADocument) {}

    void GetHTML(QString& HTML) override;
    quint32 GetSchemeColor(quint32 Value) override { return SchemeColor(Value); }
    const TOfficeImage* ImageData(int Index) override;
    void GetTextBlock(int Id, TOfficeText& Text) override;
    void ObjectToHTML(int Id, int AWidth, int AHeight, const QString& Name, QString& HTML) override;
    void GetFontName(int Index, QString& Name) override;
    void MakeTransparent(QByteArray& ImageBytes, QString& Extension, quint32 Color) override;
    bool GetImagesEnabled() override;
    THtOfficeDocument* Document() override;

    quint32 SchemeColor(quint32 Value, int Depth = 0) const;
    bool HasShapeForMaster(const TOfficeArtShape& MasterShape) const;
    // The text that a date, slide-number or footer placeholder shows on
    // this slide; false for other shapes and for switched-off fields.
    bool FieldText(const TOfficeArtShape& Shape, QString& Text) const;
    quint32 SlideId() const;
    quint32 MasterId() const;
    // The slide's flags say it takes its master's colours, whatever scheme
    // it carries itself.
    bool FollowsMasterScheme() const;
    // Likewise for the background: its own background shape is not shown.
    bool FollowsMasterBackground() const;
    quint32 PersistId() const;

    QByteArray SlideAtom = QByteArray(24, '\0');
    bool OwnScheme = false;
    std::array<quint32, 8> Scheme{};
    TPowerPointSlide* Master = nullptr;
    std::vector<TOfficeText> TextBlocks;
    QByteArray PersistAtom = QByteArray(20, '\0');
    TStyleTypeLevelArray ParagraphStyles;
    TStyleTypeLevelArray CharacterStyles;
    TPowerPointDocument* Owner = nullptr;
    TOfficeArtShapeList Shapes;
    TPPTHeadersFooters HeadersFooters;
    int Number = 0;
    bool Loaded = false;
    // The author hid the slide: left out of the show and of print.
    bool Hidden = false;
};

const TOfficeTextRun* ParagraphStyleAt(const TPowerPointSlide& Slide, int Type, int Level);
const TOfficeTextRun* CharacterStyleAt(const TPowerPointSlide& Slide, int Type, int Level);

class TPowerPointDocument : public THtOfficeBinaryDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TPowerPointDocument)

public:
    TPowerPointDocument();
    ~TPowerPointDocument() override;

    void Parse() override;
    void GetHTML(QString& AHTML) override;
    void GetStyles(QString& CSS) override;
    int PartCount() override { return int(Slides.size()); }
    TOfficeObject* GetPart(int Index) override;
    void GetFontName(int Index, QString& Name) override;
    const TOfficeImage* ImageData(int Index) override;
    // The text blocks of the slide being loaded, which its shapes name.
    void GetTextBlock(int Id, TOfficeText& Text) override;

    std::optional<quint32> FindPersistEntry(quint32 PersistId) const;
    void LoadSlide(TPowerPointSlide& Slide);
    // The HTML of an embedded object, empty when there is none to show.
    QString ObjectHTML(int ObjectId, int AWidth, int AHeight);

    int Storage = -1;
    QByteArray DocumentAtom = QByteArray(40, '\0');
    std::vector<std::unique_ptr<TPowerPointSlide>> Masters;
    std::vector<std::unique_ptr<TPowerPointSlide>> Slides;
    std::vector<TPPTPersistRec> PersistDirectory;
    std::vector<std::pair<qint32, quint32>> EmbeddedObjects;
    TPPTTextInfoContainer TextInfo;
    std::vector<TOfficeArtPicture> Pictures;
    TPPTHeadersFooters SlideHeadersFooters;

private:
    void DetectDualStorage();
    int StreamIndex(const QString& Name) const;
    void ReadPersistDirectory(qint64 Offset);
    void ReadDocumentContainer(qint64 Offset);
    void ReadSlideList(qint64 End, std::vector<std::unique_ptr<TPowerPointSlide>>& List);
    void ReadSlideDrawing(TPowerPointSlide& Slide, qint64 End);
    void ReadPictures(qint64 End);
    void ReadExObjList(qint64 End);
    void ReadHeadersFooters(qint64 End, TPPTHeadersFooters& Into);

    TPowerPointSlide* FLoading = nullptr;
};

class TPPTConverterInt : public TOfficeConverterInt<TPowerPointDocument>
{};
