// MarchwrightTRV, the campaign utility. Its working folder must be the game folder.
#include <QApplication>
#include <cstdio>
#include <exception>

#include "platform/forms/application_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"
#include "tools/camputil/campmain_form.h"
#include "tools/camputil/slots.h"
#include "tools/camputil/startup.h"

int main(int argc, char** argv) {
    auto app = forms::StartFormsApplication(argc, argv, camputil::kAppTitle);
    // The game's resource start-up first: a missing resource ends the program before any window.
    camputil::StartGameData();
    int code = 0;
    try {
        camputil::TFormcampUtils form(camputil::UserToolIniPath(camputil::ProgramPath()));
        form.show();
        app->exec();
    } catch (const std::exception& e) {
        forms::ErrorBox(e.what(), camputil::kAppTitle);
    }
    camputil::StopGameData();
    return code;
}
