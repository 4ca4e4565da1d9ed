/*
 * Keeps a PDF as a qpdf object inside TImpl and offers loading, saving, page editing, information
 * and encryption on it. Loading builds a new TImpl and puts it in place only once the file has
 * been read, so a failed load keeps the current document. Page and information edits change the
 * qpdf object at once, while version and encryption are only noted and reach the output through
 * Configure when saving. Many operations report failure by returning false with a code in
 * LastErrorCode; a page number that does not exist raises EPdfKitError from PageObject instead.
 */
#include "platform/pdfkit/pdf_kit_impl.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// Newer encryption takes UTF-8 passwords, older ones PDFDocEncoding, which
// Latin-1 matches for the characters people type.
QList<QByteArray> PasswordForms(const QString& Password)
{
    // An ASCII password has the same bytes in both encodings and is tried once; "é" is two bytes
    // in UTF-8 and one in Latin-1, so it is tried twice.
    QList<QByteArray> Forms{Password.toUtf8()};
    const QByteArray Latin = Password.toLatin1();
    if (Latin != Forms.first())
        Forms.append(Latin);
    return Forms;
}

// Opens a document through Open with each form of the password; null with
// Code set when it cannot be read.
template <class TOpen>
std::shared_ptr<QPDF> OpenPdf(TOpen&& Open, const QString& Password, int& Code)
{
    // Stands for the case below where a file opens but has no pages, as no exception sets the code
    // there.
    Code = pkeDamaged;
    for (const QByteArray& Form : PasswordForms(Password)) {
        // Each attempt gets a fresh object, so nothing read during a refused attempt carries over.
        auto Pdf = std::make_shared<QPDF>();
        Pdf->setSuppressWarnings(true);
        try {
            Open(*Pdf, Form.constData());
            // What survives of a truncated file may hold no page at all.
            if (Pdf->getAllPages().empty())
                return nullptr;
            return Pdf;
        } catch (const QPDFExc& E) {
            Code = E.getErrorCode() == qpdf_e_password ? pkeInvalidPassword
                   : E.getErrorCode() == qpdf_e_system ? pkeOpenInput
                                                       : pkeDamaged;
            // Only a refused password is worth another form; any other error would come back the
            // same.
            if (Code != pkeInvalidPassword)
                return nullptr;
        } catch (const std::exception&) {
            Code = pkeDamaged;
            return nullptr;
        }
    }
    return nullptr;
}

// Major and Minor are written only on success; CompareVersions relies on this to keep its zeros.
// "1.7" gives 1 and 7, while "1" and "1.7a" are refused.
bool ParseVersion(const QString& Text, int& Major, int& Minor)
{
    static const QRegularExpression Pattern(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})$"));
    const QRegularExpressionMatch Match = Pattern.match(Text);
    if (!Match.hasMatch())
        return false;
    Major = Match.captured(1).toInt();
    Minor = Match.captured(2).toInt();
    return true;
}

// Positive when A is the later version; texts that are no version count as 0.0.
int CompareVersions(const QString& A, const QString& B)
{
    int MajorA = 0, MinorA = 0, MajorB = 0, MinorB = 0;
    ParseVersion(A, MajorA, MinorA);
    ParseVersion(B, MajorB, MinorB);
    // Compared as numbers, so 1.10 is later than 1.9, which a text comparison would turn round.
    return MajorA != MajorB ? MajorA - MajorB : MinorA - MinorB;
}

// A key the information dictionary can hold: a PDF name without delimiters.
bool IsInformationKey(const QString& Key)
{
    if (Key.isEmpty())
        return false;
    // The range leaves out spaces, control characters and everything beyond ASCII; # is refused
    // because it starts a hex escape in a PDF name.
    for (QChar C : Key)
        if (C.unicode() < 0x21 || C.unicode() > 0x7E || QStringLiteral("()<>[]{}/%#").contains(C))
            return false;
    return true;
}

std::optional<TPdfKitBox> ReadBox(QPDFObjectHandle Page, const char* Key)
{
    // Looks in the parent nodes of the page tree too, since boxes can be inherited; false asks for
    // the value as it is, without making a private copy on the page.
    QPDFObjectHandle Box = QPDFPageObjectHelper(Page).getAttribute(Key, false);
    if (!Box.isRectangle())
        return std::nullopt;
    const QPDFObjectHandle::Rectangle R = Box.getArrayAsRectangle();
    if (!std::isfinite(R.llx) || !std::isfinite(R.lly) || !std::isfinite(R.urx) || !std::isfinite(R.ury))
        return std::nullopt;
    // PDF allows any two opposite corners, so [612 792 0 0] is read as 0, 0, 612, 792.
    return TPdfKitBox{std::min(R.llx, R.urx), std::min(R.lly, R.ury), std::max(R.llx, R.urx), std::max(R.lly, R.ury)};
}

std::string PdfKey(const QString& Key)
{
    // qpdf's dictionary keys carry the leading slash, the kit's keys do not; InformationKeys takes
    // it off again.
    return "/" + Key.toStdString();
}

}  // namespace

// --- TImpl

TPdfKitDocument::TImpl::TImpl() : Pdf(std::make_shared<QPDF>()), MinimumVersion(QStringLiteral("1.4"))
{
    Pdf->setSuppressWarnings(true);
    // Gives a valid document without pages, so the other methods work on a new document as on a
    // loaded one.
    Pdf->emptyPDF();
}

// To be called after each edit of the content, so that no View from before the edit stays in use.
// Encrypt, Decrypt and SetPdfVersion do not call it, as they only affect how the document is
// saved.
void TPdfKitDocument::TImpl::Changed()
{
    Modified = true;
    View.reset();
}

int TPdfKitDocument::TImpl::PageCount() const
{
    return Guard([&] { return int(Pdf->getAllPages().size()); });
}

// Pages count from 1. PageObject subtracts 1 for qpdf's list, so 0 has to be stopped here.
void TPdfKitDocument::TImpl::CheckPage(int Page) const
{
    if (Page < 1 || Page > PageCount())
        throw EPdfKitError(QStringLiteral("Page %1 does not exist").arg(Page));
}

QPDFObjectHandle TPdfKitDocument::TImpl::PageObject(int Page) const
{
    CheckPage(Page);
    return Guard([&] { return Pdf->getAllPages().at(size_t(Page - 1)); });
}

// Describes what the next save will produce, not only what was loaded: a loaded file's encryption
// counts until Decrypt drops it, and one set by Encrypt counts at once.
bool TPdfKitDocument::TImpl::IsEncrypted() const
{
    return (Pdf->isEncrypted() && !DropEncryption) || Encryption.has_value();
}

void TPdfKitDocument::TImpl::Configure(QPDFWriter& Writer) const
{
    // A forced version is written even when it is lower than the document's own; a minimum can
    // only raise it. PdfVersion follows the same order and must change along with this.
    if (!ForcedVersion.isEmpty())
        Writer.forcePDFVersion(ForcedVersion.toStdString());
    else if (!MinimumVersion.isEmpty())
        Writer.setMinimumPDFVersion(MinimumVersion.toStdString());
    // qpdf carries the input's encryption over to the output unless told not to.
    if (DropEncryption)
        Writer.setPreserveEncryption(false);
    Writer.setLinearization(Linearize);
    if (!Encryption)
        return;
    const TEncryption& E = *Encryption;
    const int P = E.Permissions;
    // High resolution counts only together with pkpPrint; alone it still gives no printing.
    const qpdf_r3_print_e Print = !(P & pkpPrint)         ? qpdf_r3p_none
                                  : (P & pkpHighResPrint) ? qpdf_r3p_full
                                                          : qpdf_r3p_low;
    // Up to 128 bits the passwords are PDFDocEncoding, for AES-256 UTF-8.
    const QByteArray User = E.Strength == pksAES256 ? E.UserPassword : QString::fromUtf8(E.UserPassword).toLatin1();
    const QByteArray Owner = E.Strength == pksAES256 ? E.OwnerPassword : QString::fromUtf8(E.OwnerPassword).toLatin1();
    switch (E.Strength) {
    case pksRC4_40:
        // This oldest scheme knows four permissions only, so accessibility, assembly, form filling
        // and print quality are not passed on.
        Writer.setR2EncryptionParametersInsecure(User.constData(), Owner.constData(), P & pkpPrint, P & pkpModify,
                                                 P & pkpCopy, P & pkpAnnotate);
        break;
    case pksRC4_128:
        Writer.setR3EncryptionParametersInsecure(User.constData(), Owner.constData(), P & pkpAccessibility, P & pkpCopy,
                                                 P & pkpAssemble, P & pkpAnnotate, P & pkpFillForms, P & pkpModify,
                                                 Print);
        break;
    case pksAES128:
        // The last two arguments encrypt the metadata as well and choose AES; with the second one
        // false the same call would use RC4.
        Writer.setR4EncryptionParametersInsecure(User.constData(), Owner.constData(), P & pkpAccessibility, P & pkpCopy,
                                                 P & pkpAssemble, P & pkpAnnotate, P & pkpFillForms, P & pkpModify,
                                                 Print, true, true);
        break;
    default:
        // Only pksAES256 gets here, as Encrypt refuses strengths outside the range.
        Writer.setR6EncryptionParameters(User.constData(), Owner.constData(), P & pkpAccessibility, P & pkpCopy,
                                         P & pkpAssemble, P & pkpAnnotate, P & pkpFillForms, P & pkpModify, Print,
                                         true);
        break;
    }
}

// --- loading and saving

TPdfKitDocument::TPdfKitDocument() : FImpl(std::make_unique<TImpl>())
{}

// Defaulted here because unique_ptr needs the complete TImpl to delete it.
TPdfKitDocument::~TPdfKitDocument() = default;

// The moved-from document is left as an empty one, still usable.
TPdfKitDocument::TPdfKitDocument(TPdfKitDocument&& Other) : FImpl(std::make_unique<TImpl>())
{
    // Other receives the empty TImpl made above, so FImpl is never null and no method has to test
    // it.
    FImpl.swap(Other.FImpl);
}

TPdfKitDocument& TPdfKitDocument::operator=(TPdfKitDocument&& Other) noexcept
{
    // Other ends up with this object's former document, which lives until Other is destroyed or
    // reassigned. Assigning an object to itself changes nothing.
    FImpl.swap(Other.FImpl);
    return *this;
}

int TPdfKitDocument::LastErrorCode() const
{
    return FImpl->LastError;
}

bool TPdfKitDocument::LoadFromFile(const QString& FileName, const QString& Password)
{
    const QFileInfo Info(FileName);
    if (!Info.exists())
        return FImpl->Fail(pkeFileNotFound);
    if (!Info.isFile() || !Info.isReadable())
        return FImpl->Fail(pkeOpenInput);
    // qpdf opens the file by a byte path, so the name is put into the file system's encoding
    // first.
    const QByteArray Path = QFile::encodeName(Info.absoluteFilePath());
    int Code = pkeNone;
    auto Pdf = OpenPdf([&](QPDF& Doc, const char* Pw) { Doc.processFile(Path.constData(), Pw); }, Password, Code);
    if (!Pdf)
        return FImpl->Fail(Code);
    auto Loaded = std::make_unique<TImpl>();
    Loaded->Pdf = std::move(Pdf);
    // The constructor's 1.4 is meant for new documents; cleared, it leaves a loaded file at its
    // own version.
    Loaded->MinimumVersion.clear();
    Loaded->FileName = FileName;
    FImpl = std::move(Loaded);
    return true;
}

bool TPdfKitDocument::LoadFromMemory(const QByteArray& Data, const QString& Password)
{
    const QByteArray Bytes = Data;  // qpdf reads these bytes for as long as the document lives
    int Code = pkeNone;
    auto Pdf =
        OpenPdf([&](QPDF& Doc,
                    const char* Pw) { Doc.processMemoryFile("memory", Bytes.constData(), size_t(Bytes.size()), Pw); },
                Password, Code);
    if (!Pdf)
        return FImpl->Fail(Code);
    auto Loaded = std::make_unique<TImpl>();
    Loaded->Pdf = std::move(Pdf);
    Loaded->MinimumVersion.clear();
    // QByteArray copies share one buffer, so this keeps alive the very bytes qpdf was given.
    // Memory must not be modified afterwards: that could move the data away from under qpdf.
    Loaded->Memory = Bytes;
    FImpl = std::move(Loaded);
    return true;
}

void TPdfKitDocument::NewDocument()
{
    // Drops the file name, forced version and encryption settings along with the pages.
    FImpl = std::make_unique<TImpl>();
}

QString TPdfKitDocument::FileName() const
{
    return FImpl->FileName;
}

// Writes to a temporary file and renames it over the target. qpdf reads a loaded file's objects on
// demand, so writing straight over that file would destroy input still needed, and a failed write
// leaves the old file whole.
bool TPdfKitDocument::SaveToFile(const QString& FileName)
{
    const QFileInfo Target(FileName);
    const bool Exists = Target.exists();
    if (Exists && !Target.isFile())
        return FImpl->Fail(pkeDeleteOutput);
    // A new name beside the target, created empty so no one else takes it.
    QString TempName;
    // NewOnly fails when the name is taken, and another random name is tried. After 16 failures
    // the folder is taken to be unwritable.
    for (int Try = 0;; ++Try) {
        if (Try == 16)
            return FImpl->Fail(pkeOpenOutput);
        TempName = Target.absolutePath() + QStringLiteral("/.") + Target.fileName() + QStringLiteral(".~")
                   + QString::number(QRandomGenerator::global()->generate(), 36);
        QFile Temp(TempName);
        if (Temp.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
    }
    const QByteArray TempPath = QFile::encodeName(TempName);
    try {
        // The writer lives inside the try block, so its output file is closed before the rename or
        // a removal.
        QPDFWriter Writer(*FImpl->Pdf);
        Writer.setOutputFilename(TempPath.constData());
        FImpl->Configure(Writer);
        Writer.write();
    } catch (const QPDFExc&) {
        QFile::remove(TempName);
        return FImpl->Fail(pkeDamaged);
    } catch (const std::exception&) {
        QFile::remove(TempName);
        return FImpl->Fail(pkeOpenOutput);
    }
    // The rename puts a new file in the target's place, which would otherwise lose the permissions
    // the old one had.
    if (Exists)
        QFile::setPermissions(TempName, QFile::permissions(FileName));
    // Both names are in one folder, so this needs no copying between file systems.
    if (std::rename(TempPath.constData(), QFile::encodeName(Target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(TempName);
        return FImpl->Fail(Exists ? pkeDeleteOutput : pkeOpenOutput);
    }
    FImpl->LastError = pkeNone;
    return true;
}

QByteArray TPdfKitDocument::SaveToMemory()
{
    try {
        QPDFWriter Writer(*FImpl->Pdf);
        Writer.setOutputMemory();
        FImpl->Configure(Writer);
        Writer.write();
        const std::shared_ptr<Buffer> Data = Writer.getBufferSharedPointer();
        FImpl->LastError = pkeNone;
        // Copies the bytes, since qpdf's buffer is released when Data goes out of scope.
        return QByteArray(reinterpret_cast<const char*>(Data->getBuffer()), qsizetype(Data->getSize()));
    } catch (const std::exception&) {
        FImpl->Fail(pkeDamaged);
        return {};
    }
}

// --- version, information and encryption

QString TPdfKitDocument::PdfVersion() const
{
    if (!FImpl->ForcedVersion.isEmpty())
        return FImpl->ForcedVersion;
    const QString Header = QString::fromStdString(FImpl->Pdf->getPDFVersion());
    // With a minimum of 1.4, a header of 1.3 gives 1.4 and one of 1.7 gives 1.7.
    return CompareVersions(FImpl->MinimumVersion, Header) > 0 ? FImpl->MinimumVersion : Header;
}

bool TPdfKitDocument::SetPdfVersion(const QString& Value)
{
    int Major = 0, Minor = 0;
    if (!ParseVersion(Value.trimmed(), Major, Minor))
        return false;
    // Built from the numbers rather than the text, so "01.07" is stored as 1.7.
    FImpl->ForcedVersion = QStringLiteral("%1.%2").arg(Major).arg(Minor);
    return true;
}

QString TPdfKitDocument::Information(const QString& Key) const
{
    return FImpl->Guard([&] {
        QPDFObjectHandle Info = FImpl->Pdf->getTrailer().getKey("/Info");
        if (!Info.isDictionary())
            return QString();
        QPDFObjectHandle Value = Info.getKey(PdfKey(Key));
        // A missing key and a value that is no string both read as an empty string.
        return Value.isString() ? QString::fromStdString(Value.getUTF8Value()) : QString();
    });
}

QStringList TPdfKitDocument::InformationKeys() const
{
    return FImpl->Guard([&] {
        QStringList Keys;
        QPDFObjectHandle Info = FImpl->Pdf->getTrailer().getKey("/Info");
        if (Info.isDictionary())
            for (const std::string& Key : Info.getKeys())
                Keys.append(QString::fromStdString(Key.substr(1)));
        return Keys;
    });
}

bool TPdfKitDocument::SetInformation(const QString& Key, const QString& Value)
{
    // Encryption has to be taken off with Decrypt before the information can change.
    if (FImpl->IsEncrypted())
        return FImpl->Fail(pkeInfoEncrypted);
    if (!IsInformationKey(Key))
        return FImpl->Fail(pkeInfoKeyOutOfRange);
    FImpl->Guard([&] {
        QPDFObjectHandle Trailer = FImpl->Pdf->getTrailer();
        QPDFObjectHandle Info = Trailer.getKey("/Info");
        if (!Info.isDictionary()) {
            // The trailer must refer to the information dictionary as an indirect object, so a
            // plain dictionary would not do.
            Info = FImpl->Pdf->makeIndirectObject(QPDFObjectHandle::newDictionary());
            Trailer.replaceKey("/Info", Info);
        }
        Info.replaceKey(PdfKey(Key), QPDFObjectHandle::newUnicodeString(Value.toStdString()));
    });
    FImpl->Changed();
    FImpl->LastError = pkeNone;
    return true;
}

bool TPdfKitDocument::IsEncrypted() const
{
    return FImpl->IsEncrypted();
}

// Only records the settings; the encrypting happens in Configure at each save. An encrypted
// document must go through Decrypt first.
bool TPdfKitDocument::Encrypt(const QString& OwnerPassword, const QString& UserPassword, int Strength, int Permissions)
{
    if (FImpl->IsEncrypted())
        return FImpl->Fail(pkeAlreadyEncrypted);
    if (Strength < pksRC4_40 || Strength > pksAES256)
        return FImpl->Fail(pkeInvalidStrength);
    // Any bit outside pkpAll is refused rather than ignored.
    if (Permissions < 0 || (Permissions & ~pkpAll))
        return FImpl->Fail(pkeInvalidPermissions);
    // Passwords are kept as UTF-8 whatever the strength; Configure converts them for the older
    // schemes.
    FImpl->Encryption = TImpl::TEncryption{OwnerPassword.toUtf8(), UserPassword.toUtf8(), Strength, Permissions};
    FImpl->LastError = pkeNone;
    return true;
}

bool TPdfKitDocument::Decrypt()
{
    if (!FImpl->IsEncrypted())
        return FImpl->Fail(pkeNotEncrypted);
    // Encryption set by Encrypt is simply forgotten. DropEncryption, once set for a loaded file,
    // stays set, so after Decrypt, Encrypt and Decrypt again the file is still saved without
    // encryption.
    if (FImpl->Encryption)
        FImpl->Encryption.reset();
    else
        FImpl->DropEncryption = true;
    FImpl->LastError = pkeNone;
    return true;
}

// --- pages

int TPdfKitDocument::PageCount() const
{
    return FImpl->PageCount();
}

TPdfKitBox TPdfKitDocument::MediaBox(int Page) const
{
    QPDFObjectHandle Object = FImpl->PageObject(Page);
    // US Letter stands in when the page has no readable box.
    return FImpl->Guard([&] { return ReadBox(Object, "/MediaBox").value_or(TPdfKitBox{0, 0, 612, 792}); });
}

TPdfKitBox TPdfKitDocument::CropBox(int Page) const
{
    const TPdfKitBox Media = MediaBox(Page);
    QPDFObjectHandle Object = FImpl->PageObject(Page);
    const std::optional<TPdfKitBox> Crop = FImpl->Guard([&] { return ReadBox(Object, "/CropBox"); });
    if (!Crop)
        return Media;
    // Cuts the crop box to the media box: a crop of 0, 0, 700, 400 on a 612 x 792 page gives 0, 0,
    // 612, 400. A crop wholly outside comes out with no positive size, and the media box is used.
    const TPdfKitBox Visible{std::max(Crop->Left, Media.Left), std::max(Crop->Bottom, Media.Bottom),
                             std::min(Crop->Right, Media.Right), std::min(Crop->Top, Media.Top)};
    return Visible.Width() > 0 && Visible.Height() > 0 ? Visible : Media;
}

double TPdfKitDocument::PageWidth(int Page) const
{
    // Measured before rotation; ViewedPageSize is the one that takes rotation into account.
    return std::clamp(CropBox(Page).Width(), MinPageSize, MaxPageSize);
}

double TPdfKitDocument::PageHeight(int Page) const
{
    return std::clamp(CropBox(Page).Height(), MinPageSize, MaxPageSize);
}

QSizeF TPdfKitDocument::ViewedPageSize(int Page) const
{
    const QSizeF Size(PageWidth(Page), PageHeight(Page));
    // A 612 x 792 page turned by 90 or 270 degrees is viewed as 792 x 612.
    return PageRotation(Page) % 180 == 0 ? Size : Size.transposed();
}

int TPdfKitDocument::PageRotation(int Page) const
{
    QPDFObjectHandle Object = FImpl->PageObject(Page);
    return FImpl->Guard([&] {
        QPDFObjectHandle Rotate = QPDFPageObjectHelper(Object).getAttribute("/Rotate", false);
        if (!Rotate.isNumber())
            return 0;
        const double Value = Rotate.getNumericValue();
        // The limit of 1e9 keeps the cast to int below in range; an angle such as 45 counts as no
        // rotation.
        if (!std::isfinite(Value) || std::fabs(Value) > 1e9 || std::fmod(Value, 90) != 0)
            return 0;
        // C++ remainders keep the sign, so 360 is added: -90 gives 270, and 450 gives 90.
        return ((int(Value) % 360) + 360) % 360;
    });
}

bool TPdfKitDocument::SetPageRotation(int Page, int Degrees)
{
    if (Degrees % 90 != 0)
        return false;
    QPDFObjectHandle Object = FImpl->PageObject(Page);
    FImpl->Guard([&] {
        FImpl->Pdf->pushInheritedAttributesToPage();
        Object.replaceKey("/Rotate", QPDFObjectHandle::newInteger(((Degrees % 360) + 360) % 360));
    });
    FImpl->Changed();
    return true;
}

bool TPdfKitDocument::RotatePage(int Page, int Degrees)
{
    // Reducing Degrees first keeps the sum from overflowing. A page at 270 turned by 180 gets 450,
    // stored as 90; 45 is refused by SetPageRotation.
    return SetPageRotation(Page, PageRotation(Page) + Degrees % 360);
}

void TPdfKitDocument::SetPageDimensions(int Page, double Width, double Height)
{
    const auto Size = [](double Value) {
        return std::isfinite(Value) ? std::clamp(Value, MinPageSize, MaxPageSize) : MinPageSize;
    };
    QPDFObjectHandle Object = FImpl->PageObject(Page);
    FImpl->Guard([&] {
        // Moves inherited values from the parent nodes down to the pages. Without it, removing
        // /CropBox below would leave an inherited one in force.
        FImpl->Pdf->pushInheritedAttributesToPage();
        Object.replaceKey("/MediaBox",
                          QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, Size(Width), Size(Height))));
        Object.removeKey("/CropBox");
    });
    FImpl->Changed();
}

void TPdfKitDocument::DeletePages(int First, int Count)
{
    // Summed in 64 bits so that a huge Count, meaning "to the end", cannot overflow. First 3 and
    // Count 10 on five pages give 5.
    const int Last = std::min(qint64(First) + Count - 1, qint64(PageCount()));
    FImpl->Guard([&] {
        // Goes backwards so that the numbers of the pages still to be removed stay valid. A Count
        // of 0 removes nothing.
        for (int Page = Last; Page >= std::max(First, 1); --Page)
            FImpl->Pdf->removePage(FImpl->Pdf->getAllPages().at(size_t(Page - 1)));
    });
    FImpl->Changed();
}

bool TPdfKitDocument::CopyPages(const TPdfKitDocument& Source, const QList<int>& Pages)
{
    return AddPages(Source, Pages, 0);
}

bool TPdfKitDocument::InsertPages(int Before, const TPdfKitDocument& Source, const QList<int>& Pages)
{
    if (Before < 1 || Before > PageCount() + 1)
        return FImpl->Fail(pkeInvalidPageRange);
    // There is no page to insert before at PageCount() + 1, so that position becomes 0, which
    // AddPages takes as appending.
    return AddPages(Source, Pages, Before > PageCount() ? 0 : Before);
}

bool TPdfKitDocument::AddPages(const TPdfKitDocument& Source, const QList<int>& Pages, int Before)
{
    const int SourceCount = Source.PageCount();
    // The whole list is checked before anything changes, so one bad number leaves the document as
    // it was.
    for (int Page : Pages)
        if (Page < 1 || Page > SourceCount)
            return FImpl->Fail(pkeInvalidPageRange);
    const std::shared_ptr<QPDF> From = Source.FImpl->Pdf;
    FImpl->Guard([&] {
        if (From != FImpl->Pdf) {
            // A page is copied without its parent nodes, so what it inherits from them must be on
            // the page itself first.
            From->pushInheritedAttributesToPage();
            // qpdf may read the streams of copied pages from their source only when saving, so the
            // source must outlive this call. Its own sources and memory are kept as well, because
            // its pages may have been copied from elsewhere.
            FImpl->Sources.push_back(From);
            FImpl->Sources.insert(FImpl->Sources.end(), Source.FImpl->Sources.begin(), Source.FImpl->Sources.end());
            if (!Source.FImpl->Memory.isEmpty())
                FImpl->SourceMemory.push_back(Source.FImpl->Memory);
            FImpl->SourceMemory.insert(FImpl->SourceMemory.end(), Source.FImpl->SourceMemory.begin(),
                                       Source.FImpl->SourceMemory.end());
        }
        QPDFPageDocumentHelper Target(*FImpl->Pdf);
        // Taken before anything is added: Source may be this document.
        std::vector<QPDFObjectHandle> Copies;
        for (int Page : Pages)
            Copies.push_back(From->getAllPages().at(size_t(Page - 1)));
        // Holds the page itself, not an index, so it stays the anchor while pages are added before
        // it: Before 2 with pages 5 and 7 gives 1, 5, 7, 2.
        const std::optional<QPDFPageObjectHelper> Next =
            Before > 0 ? std::optional(QPDFPageObjectHelper(FImpl->Pdf->getAllPages().at(size_t(Before - 1))))
                       : std::nullopt;
        for (QPDFObjectHandle& Copy : Copies) {
            if (Next)
                Target.addPageAt(QPDFPageObjectHelper(Copy), true, *Next);
            else
                Target.addPage(QPDFPageObjectHelper(Copy), false);
        }
    });
    // Copied pages may need features of a later version, so the minimum rises to Source's; a
    // version forced by SetPdfVersion stands.
    if (FImpl->ForcedVersion.isEmpty() && CompareVersions(Source.PdfVersion(), PdfVersion()) > 0)
        FImpl->MinimumVersion = Source.PdfVersion();
    FImpl->Changed();
    FImpl->LastError = pkeNone;
    return true;
}

QList<int> AllPages(int Count)
{
    // A Count of 3 gives 1, 2, 3; zero or less gives an empty list.
    QList<int> Pages;
    for (int Page = 1; Page <= Count; ++Page)
        Pages.append(Page);
    return Pages;
}

void CopyInformation(const TPdfKitDocument& From, TPdfKitDocument& To)
{
    // Entries of To that From lacks are kept. Results are not checked, so a key SetInformation
    // refuses is passed over, and an encrypted To receives nothing.
    for (const QString& Key : From.InformationKeys())
        To.SetInformation(Key, From.Information(Key));
}
