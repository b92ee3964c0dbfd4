#pragma once
// The dialog in which the user names the reporting servers, captioned "Server Connection": one
// field, "Servers", that takes HOST:PORT[,HOST:PORT...] as the command line's --server does (the
// same check and texts, ServerAddressList), focused, with OK and Cancel. OK is enabled while the
// field holds text; a list that is not well formed is refused in a "Server Connection" box that says
// what is wrong, and the dialog stays open with what was typed. The caller stores the addresses
// (Servers) after an OK. Servers that an administrator's file fixes are shown read-only, with "Set
// by your administrator (FILE)" under them and Close in place of OK and Cancel.
#include <string>

#include "core/ServerAddressList.h"
#include "toolkit/ActionList.h"
#include "toolkit/Form.h"

class Action;
class Edit;

class TServerConnectionForm : public Form {
public:
    // With the addresses in force shown (empty for none); fixedBy names the administrator's file
    // that fixes them (empty: the user may change them).
    TServerConnectionForm(QWidget* owner, const ServerAddressList& servers, const std::string& fixedBy = "");

    // The addresses after an OK.
    const ServerAddressList& Servers() const { return servers_; }

private:
    void OKActionExecute();

    bool mayClose_ = false;
    ServerAddressList servers_;
    Edit* edit_ = nullptr;
    Action* okAction_ = nullptr;
    ActionList actions_;
};
