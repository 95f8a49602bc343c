// unitcoster, the unit cost calculator. Its settings are the user's (seeded from the file beside the
// program on a first start), and so are its debug log and scale sets: the program's folder may not
// be written.
#include <QApplication>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/forms/application_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/userfolders.h"
#include "platform/winsys/files.h"
#include "tools/unitcost/unitmain_form.h"

int main(int argc, char** argv) {
    auto app = forms::StartFormsApplication(argc, argv, unitcost::kAppTitle);
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = "unitcoster";
    const std::string beside = exe.replace_extension(".INI").string();
    const std::string settings = forms::UserSettingsFile(exe.filename().string(), beside);
    const std::string work = forms::UserDataFolder("unitcoster");
    forms::MakeFolders(work);
    try {
        unitcost::TFormMain form(settings, winsys::ProgramFolder(), work);
        form.show();
        app->exec();
    } catch (const std::exception& e) {
        forms::ErrorBox(e.what(), unitcost::kAppTitle);
    }
    return 0;
}
