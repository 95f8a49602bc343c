// MissionwrightTRV, the scenario utility: started in the game folder, it opens its main window, which
// starts the game's data and makes the program's other windows.
#include "platform/forms/application_form.h"
#include "tools/scenutil/scenutilmain_form.h"
#include "tools/scenutil/startup.h"

int main(int argc, char** argv) {
    auto app = forms::StartFormsApplication(argc, argv, scenutil::kAppTitle);
    scenutil::TFormScenutilMain main;
    main.show();
    return app->exec();
}
