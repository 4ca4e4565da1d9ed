#pragma once
// The print dialog: the printer, the pages and the copies of a print run.
// Code reaches it only through the installed service; tests install one
// with scripted answers.

#include <memory>

struct TPrintDialogRequest
{
    int MinPage = 0;  // 0 with MaxPage 0: the page count is not known
    int MaxPage = 0;
    bool AllowPageNumbers = true;  // the user may pick a range of pages
    bool PageNumbers = false;      // false: all pages
    int FromPage = 0;
    int ToPage = 0;
    int Copies = 1;
    bool Collate = false;
};

class IPrintDialogService
{
public:
    virtual ~IPrintDialogService() = default;
    // Shows the dialog over Request and writes the answers back; false when
    // the user cancels. A printer chosen in the dialog becomes current.
    virtual bool Execute(TPrintDialogRequest& Request) = 0;
};

// The installed service, else the default one, which accepts the request as
// it is. Programs install the desktop's dialog at start-up
// (dialogs/desktop_print_dialog.h).
IPrintDialogService& PrintDialogService();

// Installs Service (null restores the default) and returns the one installed
// before (null when it was the default).
std::unique_ptr<IPrintDialogService> SetPrintDialogService(std::unique_ptr<IPrintDialogService> Service);
