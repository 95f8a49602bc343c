// TRV_VORuzo, the armour penetration calculator. Its working folder must be the game folder: the
// nations' files are read from there, and HEATDUMP.DAT is written there.
#include <QApplication>
#include <exception>

#include "platform/forms/application_form.h"
#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "tools/voruzo/unitapcalc_form.h"

int main(int argc, char** argv) {
    auto app = forms::StartFormsApplication(argc, argv, voruzo::kAppTitle);
    try {
        voruzo::TFormVoRuzo form(winsys::GetCurrentDirectory());
        form.show();
        app->exec();
    } catch (const std::exception& e) {
        forms::ErrorBox(e.what(), voruzo::kAppTitle);
    }
    return 0;
}
