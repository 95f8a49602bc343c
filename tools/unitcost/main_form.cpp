// unitcoster, the unit cost calculator. It keeps its settings beside its program file.
#include <QApplication>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/forms/application_form.h"
#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "tools/unitcost/unitmain_form.h"

int main(int argc, char** argv) {
    auto app = forms::StartFormsApplication(argc, argv, unitcost::kAppTitle);
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = "unitcoster";
    try {
        unitcost::TFormMain form(exe.replace_extension(".INI").string(), winsys::ProgramFolder());
        form.show();
        app->exec();
    } catch (const std::exception& e) {
        forms::ErrorBox(e.what(), unitcost::kAppTitle);
    }
    return 0;
}
