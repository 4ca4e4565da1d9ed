#pragma once
// The program's help menu: the help file beside the program, the interface
// language, links to the maker's pages and the about box; and the routine
// that opens web links. Created first at start-up, it lives until the end.

#include <QObject>
#include <QString>

#include <memory>

class IMessageBusEx;
class QAction;
class QMenu;

// The maker's contact page, the folder of its product pages and its
// page on a social network.
inline constexpr char ContactPageURL[] = "https://www.brevanta.com/contact/";
inline constexpr char ProductPagesURL[] = "https://www.brevanta.com/products/";
inline constexpr char SocialPageURL[] = "https://community.brevanta.com/";

class TDataModuleHelp : public QObject
{
    Q_OBJECT

public:
    // Registers itself as the help module (the first one made).
    explicit TDataModuleHelp(QObject* Owner = nullptr);
    ~TDataModuleHelp() override;

    // The help module of the program; null when none exists.
    static TDataModuleHelp* Instance();

    QMenu* pmHelp() const { return FMenu.get(); }
    QAction* miHelp() const { return FHelp; }
    QMenu* miLang() const { return FLang; }
    QAction* miWriteUs() const { return FWriteUs; }
    QAction* miWebSite() const { return FWebSite; }
    QAction* miSocial() const { return FSocial; }
    QAction* miAbout() const { return FAbout; }

    // <program folder>/<ProgramName>.pdf, else .chm; empty when neither exists.
    static QString HelpFileName();
    // The product page of ProgramName, with "?ID=" and the percent-encoded
    // content of the file "c" beside the program when it has any.
    static QString ProductPageLink();

    // Rebuilds the "Language" submenu from the program's language list.
    void FillLangMenu();
    // The language of the gettext catalogue in use: two letters.
    static QString CurrentLanguage();
    // Switches the interface to Code; nothing happens for the language
    // already in use.
    void SwitchLanguage(const QString& Code);

    void miHelpClick();
    void miWriteUsClick();
    void miWebSiteClick();
    // The about box, then the main window to the front.
    static void ShowAbout();
    // Opens Link in the browser, else through xdg-open, else tells the user
    // to open it.
    static void OpenLink(const QString& Link);

private:
    void Translate();
    void LanguageClick(QAction* Item);
    IMessageBusEx* Bus();

    std::unique_ptr<QMenu> FMenu;
    QAction* FHelp = nullptr;
    QMenu* FLang = nullptr;
    QAction* FVideoTutorial = nullptr;
    QAction* FWriteUs = nullptr;
    QAction* FWebSite = nullptr;
    QAction* FSocial = nullptr;
    QAction* FCmdParams = nullptr;
    QAction* FAbout = nullptr;
    IMessageBusEx* FBus = nullptr;
    bool FBusInit = false;
};
