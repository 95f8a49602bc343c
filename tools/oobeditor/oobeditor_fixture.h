// A temporary game folder with an OOB folder, and the editor's tables, image and state fresh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/messages.h"
#include "testkit/testkit.h"
#include "tools/oobeditor/oobfile.h"

namespace oobeditor {

class OobEditorFixture {
  public:
    OobEditorFixture() {
        gTables = OobTables{};
        gImage = OobImage{};
        fileLoaded = false;
        loadedNation = 0;
        oobFolder = folder.Path() + "/game data/oobs";
        folder.Write("game data/oobs/.keep", std::string());
    }
    // Writes an OOB file into the OOB folder.
    void PutFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
        folder.Write("game data/oobs/" + name, bytes);
    }
    std::vector<uint8_t> File(const std::string& name) const {
        const std::string s = folder.Read("game data/oobs/" + name);
        return std::vector<uint8_t>(s.begin(), s.end());
    }

    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
};

} // namespace oobeditor
